/*
 * Pulls one sentence at a time from a COM source, has the engine translate it and passes the
 * result to a virtual EmitSentence. Step reads, then goes through TranslateAndEmit to
 * TranslateSentence, EmitSentence and the AfterSentence hook. The derived classes add layers to
 * EmitSentence, first progress notes, then writing to the sink. The engine is held just for the
 * translation and released before a sink or progress object is called.
 */
#include "je-server/chains/simple_piggy_translate_helper.h"

#include <climits>
#include <vector>

#include "framework/document-model/alignment_arrays.h"
#include "je-server/chains/document_input_settings.h"
#include "je-server/engine/halvorn_engine_wrapper.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"

namespace {

constexpr int kChainDictionary = 30003;

bool IsWhiteSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' ||
           c == u'\u3000';
}

void Check(HRESULT hr) {
    if (FAILED(hr)) throw HResultError(hr);
}

}  // namespace

// ---- SimplePiggyTranslateHelper

SimplePiggyTranslateHelper::SimplePiggyTranslateHelper(IUnknown* source, IUnknown* preferences,
                                                       IUnknown* errorObject)
    : reader_(preferences, errorObject),
      source_(source),
      preferences_(preferences),
      errorObject_(errorObject) {}

SimplePiggyTranslateHelper::~SimplePiggyTranslateHelper() = default;

bool SimplePiggyTranslateHelper::Step() {
    std::u16string sentence;
    // A source that delivers whole sentences marks its end with an empty one. For other sources
    // the lexer cuts the text and throws EOFException at the end.
    if (auto sentences = source_.As<IPOSSettingTranslationSource>()) {
        BStr data;
        Variant starts, lengths, names;
        Check(sentences->ReadSentence(data.put(), &starts, &lengths, &names));
        sentence = bstr_view(data.get());
    } else {
        if (!stream_) stream_ = reader_.OpenSource(source_.get(), 0);
        try {
            sentence = reader_.ReadNextSentence(*stream_);
        } catch (const SentenceLexer::EOFException&) {
            return false;
        }
    }
    if (ReadDocumentInputSettings(preferences_.get()).handleInputEMailPrefixes)
        BlankEMailPrefixes(sentence);
    if (sentence.empty()) return false;
    TranslateAndEmit(sentence);
    return true;
}

void SimplePiggyTranslateHelper::TranslateSentence(std::u16string_view sentence,
                                                   std::u16string& translation,
                                                   SharedWordEntries& wordEntries) {
    // Built in a local string, so translation keeps its old value if the engine throws. An empty
    // sentence makes no engine call and gets no blank. "The cat sleeps." becomes "The cat sleeps.
    // "; the blank goes at the end, so the word ranges stay valid.
    std::u16string text;
    {
        EngineAccess access(preferences_.get());
        if (!sentence.empty()) access.TranslateSentence(sentence, text, wordEntries);
    }
    if (!text.empty() && !IsWhiteSpace(text.back())) text += u' ';
    translation = std::move(text);
}

void SimplePiggyTranslateHelper::TranslateAndEmit(std::u16string_view sentence) {
    std::u16string translation;
    SharedWordEntries entries;
    TranslateSentence(sentence, translation, entries);
    EmitSentence(entries, sentence.size(), translation);
    AfterSentence(sentence);
}

void SimplePiggyTranslateHelper::TranslateForChain(std::u16string_view sentence,
                                                   std::u16string& translation,
                                                   SharedWordEntries& wordEntries) {
    TranslateSentence(sentence, translation, wordEntries);
    // Words that already have a dictionary keep it. AfterSentence still runs although EmitSentence
    // does not, so a subclass sees the sentences of this path too.
    for (SharedWordEntry& entry : wordEntries)
        if (entry.GetDictID() == kNoDictionary) entry.SetDictID(kChainDictionary);
    AfterSentence(sentence);
}

void SimplePiggyTranslateHelper::EmitAlternatives(std::u16string_view sentence,
                                                  unsigned maxAlternates) {
    std::vector<std::u16string> texts;
    std::vector<SharedWordEntries> entries;
    {
        EngineAccess access(preferences_.get());
        // The limit is capped at 4 before the cast, so a huge unsigned value cannot turn into a
        // negative int. A request for 10 is passed on as 4.
        access.Wrapper().TranslateAlternatives(static_cast<int>(std::min(maxAlternates, 4u)),
                                               sentence, texts, entries);
    }
    // The sink is called with the engine free: a client in another process that calls the
    // engine from its sink would wait for it for ever.
    for (std::size_t i = 0; i < texts.size(); ++i)
        EmitSentence(entries[i], sentence.size(), texts[i]);
}

// ---- SimplePiggyTranslateHelperWithProgress

SimplePiggyTranslateHelperWithProgress::SimplePiggyTranslateHelperWithProgress(
    IUnknown* source, IUnknown* progress, IUnknown* preferences, IUnknown* errorObject)
    : SimplePiggyTranslateHelper(source, preferences, errorObject) {
    if (progress) progress_ = ComPtr<IUnknown>(progress).As<ISimpleTranslationProgress>();
    if (progress_) {
        // Starts negative so that an object which succeeds without setting a value leaves the
        // default interval.
        float seconds = -1.0f;
        // Converting a float that does not fit into an unsigned integer is undefined, so the range
        // is checked first; a NaN fails too. 0.25 seconds becomes 250 ms, and 0 allows a note
        // after each sentence.
        if (SUCCEEDED(progress_->get_NotificationFrequency(&seconds)) && seconds >= 0.0f &&
            seconds * 1000.0f < static_cast<float>(UINT_MAX))
            noteIntervalMs_ = static_cast<std::uint32_t>(seconds * 1000.0f);
    }
    lastNote_ = std::chrono::steady_clock::now();
}

void SimplePiggyTranslateHelperWithProgress::EmitSentence(const SharedWordEntries&, std::size_t,
                                                          const std::u16string&) {
    if (!progress_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastNote_ < std::chrono::milliseconds(noteIntervalMs_)) return;
    const std::uint64_t consumed = CharactersConsumed();
    Check(progress_->NoteBytesProcessed(
        static_cast<LONG>(std::min<std::uint64_t>(consumed, INT32_MAX))));
    // Set to the time taken before the call, so the time the client spends in it counts towards
    // the next interval. A failed note throws before this.
    lastNote_ = now;
}

// ---- SimplePiggyTranslateHelperWithProgressAndNormalSink

SimplePiggyTranslateHelperWithProgressAndNormalSink::
    SimplePiggyTranslateHelperWithProgressAndNormalSink(IUnknown* source, IUnknown* sink,
                                                        IUnknown* progress, IUnknown* preferences,
                                                        IUnknown* errorObject)
    : SimplePiggyTranslateHelperWithProgress(source, progress, preferences, errorObject),
      sink_(sink) {
    // Checked once here, so EmitSentence can query sink_ without a null test.
    if (!sink) throw HResultError(E_INVALIDARG);
}

void SimplePiggyTranslateHelperWithProgressAndNormalSink::EmitSentence(
    const SharedWordEntries& wordEntries, std::size_t consumedLength,
    const std::u16string& translation) {
    // Progress comes first: if the client fails the note, the sentence is not written.
    SimplePiggyTranslateHelperWithProgress::EmitSentence(wordEntries, consumedLength, translation);
    BStr text(translation);
    if (auto fancy = sink_.As<IFancyTranslationSink>()) {
        AlignmentArrays a;
        SharedWordEntriesToSafeArrays(wordEntries, &a);
        Check(fancy->WriteSentence(a.entryDictIDs, a.entryDictWordLens, a.sourceStarts,
                                   a.sourceLengths, a.sourcePartsOfSpeech, a.sourceEntries,
                                   a.targetStarts, a.targetLengths, a.targetPartsOfSpeech,
                                   a.targetEntries, static_cast<LONG>(consumedLength), text.get()));
        return;
    }
    auto plain = sink_.As<ITranslationSink>();
    // A sink with neither interface is noticed at the first sentence, not at construction.
    if (!plain) throw HResultError(E_NOINTERFACE);
    Check(plain->WriteCharacters(text.get()));
}
