/*
 * Hosts one presentation of a document at a time and answers its questions about sentences, fonts,
 * languages and ranges from the document. Commands that name a presentation swap the hosted one;
 * other ids are passed down to it. A selection change travels up through SelectionChanged to the
 * document and comes back down as PrefsChanged, on which the presentation can ask again for the
 * ranges to highlight. The hosted presentation may be absent, so the methods that use it test for
 * it first.
 */
#include "translation-editor/ui/translator_assistant_view.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QResizeEvent>
#include <cstring>

#include "platform/win32/codepage.h"
#include "translation-editor/document/translator_assistant_doc.h"
#include "translation-editor/ui/interlinear_view.h"
#include "translation-editor/ui/raw_views.h"
#include "translation-editor/ui/side_by_side_view.h"

std::string_view ViewKindName(int viewKind) {
    const std::string_view name = PresentationName(viewKind);
    return name.empty() ? std::string_view("SideBySide") : name;
}

int ViewKindFromName(std::string_view name) {
    const int command = PresentationCommand(name);
    return command == 0 ? view_command::kRawSource : command;
}

// A kind outside the listed ones gives the side-by-side presentation, the same fallback that
// ViewKindName uses, so the result is never null.
std::unique_ptr<TADocView> MakeDocView(int viewKind) {
    switch (viewKind) {
        case view_command::kRawSource:
            return std::make_unique<TADocView_Raw_Src>();
        case view_command::kRawTranslation:
            return std::make_unique<TADocView_Raw_Trans>();
        case view_command::kInterlinear:
            return std::make_unique<TADocView_Interlinear>();
        default:
            return std::make_unique<TADocView_SideBySide>();
    }
}

// Looks up the selection's start offset among the word ranges of the selected side, then takes the
// first range of the same entry on the side asked for. Word ranges count from the start of their
// sentence, so the sentence's start is added: a sentence at 100 with the word range {4, 3} gives
// {104, 3}. Anything but exactly one selected sentence gives the default range.
TextRange CorrespondingWordRange(const SentenceDatabase& db, const SentenceSelection& selection,
                                 bool sourceSide) {
    if (selection.sentenceCount != 1 || selection.startOffset == -1 ||
        (selection.side != 0 && selection.side != 1) || selection.firstSentence < 0 ||
        static_cast<std::size_t>(selection.firstSentence) >= db.GetSentenceCount())
        return {};
    const SentenceInfo& info = db.GetSentence(static_cast<std::size_t>(selection.firstSentence));
    const SharedWordEntries entries = info.GetSharedWordEntries();
    auto containing = [&](std::int32_t at) -> const SharedWordEntry* {
        for (const SharedWordEntry& entry : entries)
            for (const WordRange& range :
                 selection.side == 0 ? entry.sourceRanges : entry.targetRanges)
                if (at >= range.start && at < range.start + range.length) return &entry;
        return nullptr;
    };
    const SharedWordEntry* entry = containing(selection.startOffset);
    // A caret just behind a word still belongs to it. The word {4, 3} covers offsets 4 to 6, so a
    // caret at 7 finds nothing unless another word starts there, and the second try at 6 finds the
    // word.
    if (entry == nullptr && selection.startOffset > 0)
        entry = containing(selection.startOffset - 1);
    if (entry == nullptr) return {};
    const std::vector<WordRange>& ranges = sourceSide ? entry->sourceRanges : entry->targetRanges;
    if (ranges.empty()) return {};
    const std::size_t start = sourceSide ? info.GetSourceStart() : info.GetTranslationStart();
    const std::size_t end = sourceSide ? info.GetSourceEnd() : info.GetTranslationEnd();
    const WordRange& range = ranges.front();
    // An alignment that reaches past the end of its sentence gives no range, so a highlight can't
    // run into the next sentence.
    if (range.start < 0 || range.length < 0 ||
        start + static_cast<std::size_t>(range.start) + static_cast<std::size_t>(range.length) >
            end)
        return {};
    return {static_cast<std::int64_t>(start) + range.start, range.length};
}

TextRange SelectedSentencesRange(const SentenceDatabase& db, const SentenceSelection& selection,
                                 bool sourceSide) {
    if (selection.side == kNoSelectionSide || db.GetSentenceCount() == 0 ||
        selection.firstSentence < 0)
        return {};
    // Both ends are clamped to existing sentences, and a count below 1 is taken as 1. With 5
    // sentences, a first of 3 and a count of 4, the last would be 6 and becomes 4, so the range
    // covers sentences 3 and 4.
    const std::size_t first =
        std::min(static_cast<std::size_t>(selection.firstSentence), db.GetSentenceCount() - 1);
    const std::size_t last =
        std::min(first + static_cast<std::size_t>(std::max(selection.sentenceCount, 1)) - 1,
                 db.GetSentenceCount() - 1);
    const std::size_t start = sourceSide ? db.GetSentence(first).GetSourceStart()
                                         : db.GetSentence(first).GetTranslationStart();
    const std::size_t end =
        sourceSide ? db.GetSentence(last).GetSourceEnd() : db.GetSentence(last).GetTranslationEnd();
    return {static_cast<std::int64_t>(start), static_cast<std::int64_t>(end - start)};
}

TranslatorAssistantView::TranslatorAssistantView(TranslatorAssistantDoc& document, int viewKind,
                                                 QWidget* parent)
    : QWidget(parent), document_(document), viewKind_(viewKind) {
    setObjectName("translatorAssistantView");
}

// The presentation goes first, while this object is still whole and before the QWidget base
// deletes the child widgets that remain.
TranslatorAssistantView::~TranslatorAssistantView() { currentView_.reset(); }

bool TranslatorAssistantView::CreateDocView(const SentenceSelection* selection) {
    if (currentView_) return true;
    try {
        std::unique_ptr<TADocView> view = makeView(viewKind_);
        view->SetController(this, selection);
        // Stored only once SetController has succeeded: a failure leaves no half-made presentation
        // behind, and calls that come back during SetController still find none.
        currentView_ = std::move(view);
    } catch (const std::exception& failure) {
        // An empty window would hide the failure: say what went wrong.
        if (reportFailure) reportFailure(failure);
        return false;
    }
    // Must follow the assignment above, since it returns at once while there is no current
    // presentation.
    FitDocViewToClient();
    // The restored selection was made before the view was current: its highlights now.
    currentView_->PrefsChanged();
    if (QWidget* window = currentView_->GetWnd()) window->setFocus();
    return true;
}

// The selection is read before the old presentation is destroyed, and the old one must be gone
// before CreateDocView, which does nothing while one exists. Picking the present kind again
// returns early and so doesn't mark the document modified.
void TranslatorAssistantView::SetViewKind(int viewKind) {
    if (viewKind == viewKind_) return;
    const SentenceSelection selection = CurrentSelection();
    currentView_.reset();
    viewKind_ = viewKind;
    CreateDocView(&selection);
    document_.SetModifiedFlag(true);
}

bool TranslatorAssistantView::OnCommand(int id) {
    if (PresentationName(id).empty()) return currentView_ && currentView_->OnCommand(id);
    SetViewKind(id);
    return true;
}

// Presentation commands are enabled even with no presentation up, as OnCommand can then still make
// one. nullopt leaves the answer to the caller.
std::optional<bool> TranslatorAssistantView::IsCommandEnabled(int id) const {
    if (!PresentationName(id).empty()) return true;
    return currentView_ ? currentView_->IsCommandEnabled(id) : std::nullopt;
}

void TranslatorAssistantView::FindNextUndefinedWord() {
    if (currentView_) document_.OnFindNextUndefinedWord();
}

void TranslatorAssistantView::contextMenuEvent(QContextMenuEvent* event) {
    if (showContextMenu) showContextMenu(event->globalPos());
}

std::optional<bool> TranslatorAssistantView::IsCommandChecked(int id) const {
    if (PresentationName(id).empty()) return std::nullopt;
    return id == viewKind_;
}

SentenceSelection TranslatorAssistantView::CurrentSelection() const {
    return currentView_ ? currentView_->GetSelection() : EmptySentenceSelection();
}

void TranslatorAssistantView::ShowSentence(std::size_t index) {
    if (currentView_ && index < document_.Sentences().GetSentenceCount())
        currentView_->SelectSentence(index);
}

void TranslatorAssistantView::SelectRange(std::size_t index, std::size_t start, std::size_t end,
                                          bool sourceSide) {
    if (!currentView_ || index >= document_.Sentences().GetSentenceCount()) return;
    if (sourceSide)
        currentView_->SelectSourceRange(index, start, end, true);
    else
        currentView_->SelectTranslationRange(index, start, end, true);
}

void TranslatorAssistantView::FitDocViewToClient() {
    if (!currentView_) return;
    if (QWidget* window = currentView_->GetWnd()) {
        const QSize old = window->size();
        window->setGeometry(rect());
        // A hidden window hears of its size only when shown; the presentation lays out now.
        if (!window->isVisible() && old != window->size()) {
            QResizeEvent resized(window->size(), old);
            // sendEvent delivers at once, so the hidden window has handled its new size before
            // this method returns. A visible window is left out because Qt sends it a resize event
            // itself.
            QCoreApplication::sendEvent(window, &resized);
        }
        window->update();
    }
}

void TranslatorAssistantView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitDocViewToClient();
}

SentenceDatabase& TranslatorAssistantView::GetSentenceDatabase() { return document_.Sentences(); }

void TranslatorAssistantView::SelectionChanged(const SentenceSelection&) {
    // The windows that follow the selection catch up at the next idle step.
    document_.NoteSelectionChanged();
    // While CreateDocView is still setting up a presentation there is no current one, so this is
    // skipped; CreateDocView makes the same call afterwards.
    if (currentView_) currentView_->PrefsChanged();
}

namespace {

// A font counts as unset only when every byte of the record is zero. One non-zero byte, such as
// the first letter of a face name, makes it the document's own choice.
bool IsUnset(const LOGFONTA& font) {
    const LOGFONTA zero{};
    return std::memcmp(&font, &zero, sizeof font) == 0;
}

}  // namespace

// The document's own font wins; otherwise the language of this side decides, so an unset font
// follows a change of the language pair.
LOGFONTA TranslatorAssistantView::GetSourceFont() {
    const LOGFONTA font = document_.GetSourceFont();
    return IsUnset(font) ? GetPreferredLogFontFor(GetSourceLanguage()) : font;
}

LOGFONTA TranslatorAssistantView::GetTranslationFont() {
    const LOGFONTA font = document_.GetTranslationFont();
    return IsUnset(font) ? GetPreferredLogFontFor(GetTranslationLanguage()) : font;
}

// Takes the part before the first " to " of the pair: "German to English" has it at 6, which gives
// "German". A pair without the separator, an empty one included, falls back to English.
std::u16string TranslatorAssistantView::GetSourceLanguage() {
    std::string pair;
    document_.GetCurrentLanguagePair(pair);
    const std::size_t to = pair.find(" to ");
    return to == std::string::npos ? u"English" : Utf8ToUtf16(pair.substr(0, to));
}

std::u16string TranslatorAssistantView::GetTranslationLanguage() {
    std::string pair;
    document_.GetCurrentLanguagePair(pair);
    const std::size_t to = pair.find(" to ");
    // The separator is 4 characters long, so for "German to English" the name starts at 6 + 4 =
    // 10.
    return to == std::string::npos ? u"English" : Utf8ToUtf16(pair.substr(to + 4));
}

bool TranslatorAssistantView::GetShowPOSSettings() { return document_.GetShowPOSSettings(); }

TextRange TranslatorAssistantView::GetCorrespondingWordRange(bool source) {
    return CorrespondingWordRange(document_.Sentences(), CurrentSelection(), source);
}

TextRange TranslatorAssistantView::GetSelectedSentencesRange(bool source) {
    return SelectedSentencesRange(document_.Sentences(), CurrentSelection(), source);
}
