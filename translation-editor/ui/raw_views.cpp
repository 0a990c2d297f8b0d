/*
 * Shows one side of a document as editable text directly on the sentence database's store. Attach
 * puts the highlight markers into the store, creates the text view on it and connects the view's
 * signals; Detach takes all of that away again. A change in the text view reaches TextChanged,
 * which repairs the sentences first and then reports the new selection to the controller.
 * Highlights travel the other way: PrefsChanged asks the controller for ranges, moves the markers
 * and repaints. Small helpers convert between store offsets and sentence numbers for the side in
 * use.
 */
#include "translation-editor/ui/raw_views.h"

#include <QCursor>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/translator_assistant_prefs.h"
#include "framework/ui/drawing_helpers.h"
#include "framework/ui/log_font_qfont.h"
#include "platform/win32/codepage.h"
#include "translation-editor/ui/raw_text_printing.h"
#include "translation-editor/ui/styled_word_wrapped_interactor.h"

namespace {

constexpr int kRawViewId = 666;

// The value starts as true, so a preference counts as on unless the read turns it off.
bool ReadPref(const char* name) {
    TranslatorAssistantPrefFile prefs;
    bool value = true;
    prefs.ReadBool(name, value);
    return value;
}

}  // namespace

TADocView_RawImpl::TADocView_RawImpl(bool sourceSide) : sourceSide_(sourceSide) {
    setObjectName(sourceSide ? "rawSourceView" : "rawTranslationView");
    auto* layout = new QVBoxLayout(this);
    // Top 2, left 2, bottom 0, right 2.
    layout->setContentsMargins(2, 2, 2, 0);
}

// Done here and not left to a base class: the markers are still alive, and virtual calls still
// reach this class's overrides, Detach among them.
TADocView_RawImpl::~TADocView_RawImpl() { SetController(nullptr, nullptr); }

// Needs fController to be set already, since the database, the parent widget, the fonts and the
// language are all reached through it.
void TADocView_RawImpl::Attach(const SentenceSelection* initial) {
    SentenceDatabase& db = Database();
    setParent(fController->GetControllerView());
    setProperty("controlId", kRawViewId);
    db.Watchers().push_back(this);
    store_ = sourceSide_ ? &db.SourceStore() : &db.TranslationStore();
    // The owner is registered before its markers; Detach removes them in the opposite order.
    store_->AddMarkerOwner(this);
    // Both markers start with length 0, which highlightFormats skips, so nothing is highlighted
    // until a range is placed.
    store_->AddMarker(&sentenceMarker_, 0, 0, this);
    store_->AddMarker(&wordMarker_, 0, 0, this);
    wordMarker_.MergeFrom(sentenceMarker_);
    // The view edits the database's own store and records into that side's undo history, so there
    // is no copy to write back.
    text_ = new TAStyledWordWrappedInteractor(*store_,
                                              sourceSide_ ? db.SourceUndo() : db.TranslationUndo());
    text_->setObjectName(sourceSide_ ? "sourceView" : "translationView");
    layout()->addWidget(text_);
    setFocusProxy(text_);
    connect(text_, &TAStyledWordWrappedInteractor::SelectionChanged, this,
            &TADocView_RawImpl::TextChanged);
    text_->printCommand = [this](int command) { Print(command); };
    text_->showSeparatorSigns = true;
    connect(text_, &TAStyledWordWrappedInteractor::ContextMenuRequested, this,
            [this](QPoint at) { PostContextMenu(fController, at); });
    // The markers are read on each call, so after moving one a repaint is enough and no format
    // list has to be kept up to date.
    text_->highlightFormats = [this] {
        // The sentences first: the word's format (which has theirs too) wins where they meet.
        QList<QTextLayout::FormatRange> formats;
        for (const TAHilightStyleMarker* marker :
             {static_cast<const TAHilightStyleMarker*>(&sentenceMarker_),
              static_cast<const TAHilightStyleMarker*>(&wordMarker_)})
            if (marker->GetLength() > 0)
                formats.append({static_cast<int>(marker->GetStart()),
                                static_cast<int>(marker->GetLength()), marker->Format()});
        return formats;
    };
    FontsChanged();
    show();

    // The sentence count is tested first because the clamp below subtracts 1 from an unsigned
    // count. In a document of 5 sentences, a first sentence of 12 becomes 4 and a negative one
    // becomes 0.
    if (initial != nullptr && initial->side != kNoSelectionSide && db.GetSentenceCount() > 0) {
        const auto first =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(0, initial->firstSentence)),
                                  db.GetSentenceCount() - 1);
        const std::size_t start = SentenceStart(first);
        const std::size_t end = SentenceEnd(first);
        // Offsets mean something only for a single sentence; a selection over several carries -1
        // and becomes a caret at the first one's start. Offsets are cut at the sentence's end,
        // since they may come from a longer text.
        if (initial->sentenceCount == 1 && initial->startOffset >= 0 && initial->endOffset >= 0)
            text_->SetSelection(
                std::min(start + static_cast<std::size_t>(initial->startOffset), end),
                std::min(start + static_cast<std::size_t>(initial->endOffset), end));
        else
            text_->SetSelection(start, start);
        text_->ScrollToSelection();
    }
}

void TADocView_RawImpl::Detach() {
    SentenceDatabase& db = Database();
    db.ClearUndoHistory();
    auto& watchers = db.Watchers();
    if (auto it = std::find(watchers.begin(), watchers.end(),
                            static_cast<SentenceDatabaseWatcher*>(this));
        it != watchers.end())
        watchers.erase(it);
    // The view goes before the markers and the store pointer, because its highlightFormats reads
    // the markers and it works on the store. The null pointers then tell the other methods that
    // the view is detached.
    delete text_;
    text_ = nullptr;
    if (store_ != nullptr) {
        store_->RemoveMarker(&wordMarker_);
        store_->RemoveMarker(&sentenceMarker_);
        store_->RemoveMarkerOwner(this);
        store_ = nullptr;
    }
    hide();
    // Without a parent the widget is not deleted along with the controller's view.
    setParent(nullptr);
}

std::size_t TADocView_RawImpl::SentenceStart(std::size_t sentence) const {
    const SentenceInfo& info = Database().GetSentence(sentence);
    return sourceSide_ ? info.GetSourceStart() : info.GetTranslationStart();
}

std::size_t TADocView_RawImpl::SentenceEnd(std::size_t sentence) const {
    const SentenceInfo& info = Database().GetSentence(sentence);
    return sourceSide_ ? info.GetSourceEnd() : info.GetTranslationEnd();
}

std::size_t TADocView_RawImpl::SentenceMarkerEnd(std::size_t sentence) const {
    const SentenceInfo& info = Database().GetSentence(sentence);
    return sourceSide_ ? info.SourceMarker().GetEnd() : info.TranslationMarker().GetEnd();
}

std::size_t TADocView_RawImpl::FindSentence(std::size_t offset) const {
    return sourceSide_ ? Database().FindSentenceBySourceOffset(offset)
                       : Database().FindSentenceByTranslationOffset(offset);
}

// Say sentence 0 covers offsets 0 to 6 with its separator ending at 7. A selection from 2 to 5
// gives sentence 0 with offsets 2 and 5. One from 2 to 10 passes 7, so it gives whole sentences:
// first 0, offsets -1, count 2.
SentenceSelection TADocView_RawImpl::SelectionOf(std::size_t from, std::size_t to) const {
    const int side = sourceSide_ ? 0 : 1;
    const std::size_t i = FindSentence(from);
    if (to > SentenceMarkerEnd(i)) {
        std::size_t j = FindSentence(to);
        // Ending exactly at a sentence's start does not touch that sentence.
        if (j > i + 1 && to == SentenceStart(j)) --j;
        return {side, static_cast<int>(i), -1, -1, static_cast<int>(j - i + 1)};
    }
    const std::size_t start = SentenceStart(i);
    return {side, static_cast<int>(i), static_cast<int>(from - start), static_cast<int>(to - start),
            1};
}

SentenceSelection TADocView_RawImpl::GetSelection() const {
    if (fController == nullptr || text_ == nullptr) return EmptySentenceSelection();
    return SelectionOf(text_->SelectionStart(), text_->SelectionEnd());
}

// Describes the place under the pointer as an empty selection, with both offsets equal. The
// pointer is mapped to the viewport because that is where the text is drawn. A place behind the
// found sentence's separator yields no selection.
SentenceSelection TADocView_RawImpl::GetSelectionAtMouse() const {
    if (fController == nullptr || text_ == nullptr) return EmptySentenceSelection();
    const std::size_t p = text_->OffsetAt(text_->viewport()->mapFromGlobal(QCursor::pos()));
    const std::size_t i = FindSentence(p);
    if (p > SentenceMarkerEnd(i)) return EmptySentenceSelection();
    const auto at = static_cast<int>(p - SentenceStart(i));
    return {sourceSide_ ? 0 : 1, static_cast<int>(i), at, at, 1};
}

// Only the corner needs mapping; moving to screen coordinates does not change the size.
QRect TADocView_RawImpl::GetScreenRect(std::size_t from, std::size_t to) const {
    if (text_ == nullptr) return {};
    const QRect local = text_->RangeRect(from, to);
    return QRect(text_->viewport()->mapToGlobal(local.topLeft()), local.size());
}

// The selection stops before the separator, so typing over it replaces the sentence's text and
// leaves the boundary alone.
void TADocView_RawImpl::SelectSentence(std::size_t sentence) {
    if (text_ == nullptr || sentence >= Database().GetSentenceCount()) return;
    text_->SetSelection(SentenceStart(sentence), SentenceEnd(sentence));
    text_->ScrollToSelection();
}

void TADocView_RawImpl::SelectRange(std::size_t sentence, std::size_t from, std::size_t to,
                                    bool scroll) {
    if (text_ == nullptr || sentence >= Database().GetSentenceCount()) return;
    const std::size_t start = SentenceStart(sentence);
    const std::size_t length = store_->GetLength();
    // The limit is the whole text, not the sentence: with a start of 7, from 2, to 50 and a text
    // of 14, the selection is 9 to 14.
    text_->SetSelection(std::min(start + from, length), std::min(start + to, length));
    if (scroll) text_->ScrollToSelection();
}

void TADocView_RawImpl::WriteText(std::ostream& out, UINT codePage) {
    if (store_ == nullptr) return;
    WriteTextInCodePage(out, store_->GetText(), codePage);
}

// A preference that is off yields an empty range, which goes through the same calls and so removes
// a highlight shown earlier.
void TADocView_RawImpl::PrefsChanged() {
    if (fController == nullptr || store_ == nullptr) return;
    const TextRange word = ReadPref("ShowCoorespondingWords")
                               ? fController->GetCorrespondingWordRange(sourceSide_)
                               : TextRange{};
    HilightWord(word.start, word.length);
    const TextRange sentences = ReadPref("ShowCoorespondingSentences")
                                    ? fController->GetSelectedSentencesRange(sourceSide_)
                                    : TextRange{};
    HilightSentences(sentences.start, sentences.length);
}

// The placing function's result decides whether to repaint, which spares a redraw when it reports
// nothing to do.
void TADocView_RawImpl::HilightWord(std::int64_t start, std::int64_t length) {
    if (store_ != nullptr && PlaceWordHighlight(*store_, wordMarker_, start, length) && text_)
        text_->viewport()->update();
}

void TADocView_RawImpl::HilightSentences(std::int64_t start, std::int64_t length) {
    if (store_ != nullptr && PlaceSentenceHighlight(*store_, sentenceMarker_, start, length) &&
        text_)
        text_->viewport()->update();
}

// Side 0 is the source and 1 the translation; asking for the side this view does not show gives an
// empty string. The word at the caret is used only when nothing is selected and the caller wants
// it.
std::u16string TADocView_RawImpl::GetSelectedText(int side, bool wordIfEmpty) {
    if (text_ == nullptr || side != (sourceSide_ ? 0 : 1)) return {};
    const bool empty = text_->SelectionStart() == text_->SelectionEnd();
    return text_->GetSelectedTextOrWord(empty && wordIfEmpty);
}

void TADocView_RawImpl::FontsChanged() {
    if (fController == nullptr || text_ == nullptr) return;
    LOGFONTA font = sourceSide_ ? fController->GetSourceFont() : fController->GetTranslationFont();
    const std::u16string language =
        sourceSide_ ? fController->GetSourceLanguage() : fController->GetTranslationLanguage();
    text_->setFont(QFontFromLogFont(font, Utf16ToUtf8(language), logicalDpiY()));
    text_->viewport()->update();
    // The input method follows the focused widget, so it is switched only when this view has the
    // focus.
    if (text_->hasFocus()) SetIMEOpenForLanguage(text_, language);
    LoadViewEditingPrefs(*text_);
}

void TADocView_RawImpl::Print(int command) {
    if (store_ == nullptr || text_ == nullptr) return;
    TranslatorAssistantPrefFile prefs;
    // The two defaults differ, delimiters printed and separators not, so ReadPref with its fixed
    // default of true would not do here.
    bool delimiters = true;
    bool separators = false;
    prefs.ReadBool("ShowDelimitersWhenPrinting", delimiters);
    prefs.ReadBool("ShowSentenceSeparatorsWhenPrinting", separators);
    // The document's text is printed from a copy, so the view keeps its selection and place.
    RawTextPrinting printing(RawPrintText(store_->GetText(), delimiters, separators), text_->font(),
                             window()->windowTitle(), this);
    if (command == edit_command::kPrintPreview)
        LocalizedPrintPreview(printing);
    else
        LocalizedFilePrint(printing, command == edit_command::kPrintDirect
                                         ? PrintCommand::PrintDirect
                                         : PrintCommand::Print);
}

// The repair can change the text and so call this method again; repairing_ cuts that short. The
// guard clears the flag on every way out. It stays set during the controller call too, so
// selection changes made in response are not reported back. Repair comes first because
// GetSelection relies on the sentence boundaries.
void TADocView_RawImpl::TextChanged() {
    if (fController == nullptr || repairing_) return;
    // An edit may have left separators to repair; the repair is no edit of the user's.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{repairing_ = true};
    Database().RepairDirtySentences();
    fController->SelectionChanged(GetSelection());
}
