// The commands with which the user asks the document to translate, and the start of one
// sentence's background translation with the context the engine may want for it.
#include "framework/translator_assistant_prefs.h"
#include "translation-editor/document/background_context_builder.h"
#include "translation-editor/document/background_translator.h"
#include "translation-editor/document/translator_assistant_doc.h"
#include "translation-editor/sentences/sentence_exceptions.h"

namespace {

constexpr int kAskOverwritePrecious = 107;
// How long one wait for the context builder serves the apartment before looking again.
constexpr DWORD kContextWaitMilliseconds = 100;

}  // namespace

// Turns a selection into an inclusive index range within the document. No selection or an empty
// document gives {1, 0}, whose first lies above its last, so that loops up to last do not run.
std::pair<std::size_t, std::size_t> TranslatorAssistantDoc::SelectedRange(
    const SentenceSelection& selection) const {
    if (selection.side == 3 || selection.firstSentence < 0 || database_.GetSentenceCount() == 0)
        return {1, 0};
    const std::size_t top = database_.GetSentenceCount() - 1;
    const std::size_t first = std::min(static_cast<std::size_t>(selection.firstSentence), top);
    // A count of 0 is taken as one sentence.
    const std::size_t count = static_cast<std::size_t>(std::max(selection.sentenceCount, 1));
    // With 10 sentences, a selection of 5 from sentence 8 gives {8, 9}.
    return {first, std::min(static_cast<std::size_t>(selection.firstSentence) + count - 1, top)};
}

// Translates nothing itself: it flags the selected sentences, sets the run to their range and
// leaves the work to idle time.
void TranslatorAssistantDoc::OnTranslateSelection() {
    CheckEngineNotInError();
    ui_.ClearErrorLog();
    try {
        const SentenceSelection selection = ui_.CurrentSelection();
        if (selection.side == 3) throw NoAcceptableSelectionForThatOperation();
        const auto [first, last] = SelectedRange(selection);
        translateRun_.first = static_cast<std::uint32_t>(first);
        translateRun_.last = static_cast<std::uint32_t>(last);
        for (std::size_t i = first; i <= last; ++i) {
            SentenceInfo& sentence = database_.GetSentence(i);
            if (sentence.Has(SentenceInfo::NeedsMachineTranslation)) continue;
            // Each post-edited sentence is asked about separately; a refusal spares that one and
            // the loop goes on.
            if (sentence.Has(SentenceInfo::PostEdited) &&
                !ui_.AskBeforeWithPostEdited(kAskOverwritePrecious,
                                             "AskBeforeAllowTranslateToOverwritePrecious"))
                continue;
            sentence.SetStateBit6(true);
        }
        // Set last, so the run does not become active before the questions are answered and the
        // flags are set.
        translateRun_.running = true;
    } catch (const NoAcceptableSelectionForThatOperation&) {
        // A missing selection is the user's mistake, not the engine's: the run ends but
        // engineError_ stays unset, unlike in the handler below.
        translateRun_.running = false;
        throw;
    } catch (...) {
        ResetAfterBackgroundFailure();
        engineError_ = true;
        throw;
    }
    ui_.KickIdle();
}

void TranslatorAssistantDoc::OnTranslateAllRemaining() {
    CheckEngineNotInError();
    ui_.ClearErrorLog();
    // kToEnd as the last sentence covers the whole document and is also how
    // CanTranslateAllRemaining recognises such a run.
    translateRun_ = {true, 0, kToEnd};
    ui_.KickIdle();
}

void TranslatorAssistantDoc::OnStopTranslation() {
    translateRun_.running = false;
    StopBackgroundWork();
}

bool TranslatorAssistantDoc::CanTranslateSelection() {
    if (translateRun_.running) return false;
    const SentenceSelection selection = ui_.CurrentSelection();
    if (selection.side == 3) return false;
    const auto [first, last] = SelectedRange(selection);
    for (std::size_t i = first; i <= last; ++i)
        if (!database_.GetSentence(i).IsEmpty()) return true;
    return false;
}

bool TranslatorAssistantDoc::CanTranslateAllRemaining() const {
    // A run over a selection does not block this command, which then widens it to the whole
    // document.
    if (translateRun_.running && translateRun_.last == kToEnd) return false;
    for (std::size_t i = 0; i < database_.GetSentenceCount(); ++i)
        if (database_.GetSentence(i).Has(SentenceInfo::NeedsMachineTranslation)) return true;
    return false;
}

bool TranslatorAssistantDoc::CanStopTranslation() const {
    // A sentence still in the background translator can be stopped even when no run is active.
    return backgroundTranslator_ != nullptr || translateRun_.running;
}

void TranslatorAssistantDoc::TranslateSentence(std::size_t index) {
    CheckEngineNotInError();
    if (index >= database_.FindFirstUnlockedFlaggedSentence()) return;
    // While the context is still being built, nothing is started; the call has to be repeated
    // later.
    if (!EnsureTranslationContext(index)) return;
    const ComPtr<IDispatch> context = GetTranslationContext();
    bool scroll = false;
    TranslatorAssistantPrefFile().ReadBool("ScrollActiveViewToShowCurXlate", scroll);
    if (scroll) ui_.ShowSentence(index);
    const ComPtr<ITranslationEngine3> engine = GetTranslationEngine();
    auto translator = std::make_unique<BackgroundTranslator>(engine.get(), ui_.WorkHost());
    translator->SentenceIndex = static_cast<int>(index);
    const SentenceInfo& sentence = database_.GetSentence(index);
    translator->SetSource(sentence.GetSourceText(), sentence.GetPOSSettings());
    translator->SetCopySource(sentence.Has(SentenceInfo::TranslateAsSrc));
    translator->SetContext(context.get());
    translator->Start();
    // Stored only after a successful start, so an exception above leaves no half-prepared
    // translator in the member.
    backgroundTranslator_ = std::move(translator);
}

// One step towards the context, without waiting. True means that the matter is settled for this
// sentence, possibly with no context at all; false means that a builder is at work and the caller
// must ask again.
bool TranslatorAssistantDoc::EnsureTranslationContext(std::size_t index) {
    // A builder for another sentence has the wrong preceding text.
    if (contextBuilder_ && contextBuilder_->SentenceIndex != static_cast<int>(index))
        StopContextBuilder();
    if (contextPreparedFor_ == static_cast<std::int64_t>(index)) return true;
    if (contextBuilder_) {
        switch (contextBuilder_->GetState()) {
            // A failed build counts as settled without a context, so the sentence can still be
            // translated and the build is not tried again and again.
            case BackgroundContextBuilder::Failed:
                contextPreparedFor_ = static_cast<std::int64_t>(index);
                translationContext_.reset();
                StopContextBuilder();
                return true;
            case BackgroundContextBuilder::Built:
                contextPreparedFor_ = static_cast<std::int64_t>(index);
                translationContext_ = contextBuilder_->GetContext();
                StopContextBuilder();
                return true;
            default:
                return false;
        }
    }
    const ComPtr<ITranslationEngine3> engine = GetTranslationEngine();
    bool hasContext = false;
    ComPtr<ITranslationContextProducer> producer;
    if (engine &&
        SUCCEEDED(engine->QueryInterface(IID_ITranslationContextProducer, producer.put_void())) &&
        producer) {
        LONG answer = 0;
        hasContext = SUCCEEDED(producer->HasContext(&answer)) && answer != 0;
    }
    // Engines that offer no context producer, or whose producer wants none, are settled at once.
    if (!hasContext) {
        contextPreparedFor_ = static_cast<std::int64_t>(index);
        translationContext_.reset();
        return true;
    }
    // The context text is the source of the sentences before this one: for index 3, those of 0, 1
    // and 2.
    std::u16string before;
    for (std::size_t i = 0; i < index && i < database_.GetSentenceCount(); ++i)
        before += database_.GetSentence(i).GetSourceText();
    auto builder = std::make_unique<BackgroundContextBuilder>(engine.get(), ui_.WorkHost());
    builder->SentenceIndex = static_cast<int>(index);
    builder->SetText(std::move(before), nullptr);
    builder->Start();
    contextBuilder_ = std::move(builder);
    return false;
}

// The blocking counterpart of EnsureTranslationContext. Messages are served during the wait, so
// other commands can run and stop the builder in the middle of it.
ComPtr<IDispatch> TranslatorAssistantDoc::WaitForTranslationContext(std::size_t index) {
    while (!EnsureTranslationContext(index)) {
        // A builder stopped meanwhile (an edit) is made again by the next look; one stopped
        // during the wait is deleted only once the wait is over.
        if (!contextBuilder_) continue;
        BackgroundContextBuilder* waitedOn = contextBuilder_.get();
        waitingOnBuilder_ = true;
        waitedOn->WaitPumpingMessages(kContextWaitMilliseconds);
        waitingOnBuilder_ = false;
        retiredBuilder_.reset();
    }
    return GetTranslationContext();
}

// Safe to call without a builder. While WaitForTranslationContext is inside the builder's own
// method, the object is moved to retiredBuilder_ instead of being deleted under it.
void TranslatorAssistantDoc::StopContextBuilder() {
    if (!contextBuilder_) return;
    contextBuilder_->Stop();
    if (waitingOnBuilder_)
        retiredBuilder_ = std::move(contextBuilder_);
    else
        contextBuilder_.reset();
    ui_.KickIdle();
}
