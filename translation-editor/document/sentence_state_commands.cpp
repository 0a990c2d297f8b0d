// The commands that change sentence states and sentence ends by hand or move through the
// bookmarks, and the document's command map.
#include "framework/ansi_text.h"
#include "platform/com/hresult_error.h"
#include "platform/com/storage.h"
#include "translation-editor/document/background_scanner.h"
#include "translation-editor/document/document_command_ids.h"
#include "translation-editor/document/translator_assistant_doc.h"

namespace {

constexpr int kAskUnlockToSetEnd = 121;
constexpr int kAskRemoveEndToRescan = 122;

}  // namespace

// Goes with each edit of sentence states or ends here. It only flags the views as dirty; a command
// that wants an immediate redraw asks for it separately.
void TranslatorAssistantDoc::MarkStateChanged() {
    viewsDirty_ = true;
    SetModifiedFlag(true);
}

namespace {

// Sets or clears a state bit over the selection; whether a selected sentence lacks the value.
template <class Bit>
bool AnySelectedDiffers(SentenceDatabase& database, std::pair<std::size_t, std::size_t> range,
                        Bit bit, bool wanted) {
    // The range is inclusive. The pair {1, 0}, which SelectedRange gives for no selection, skips
    // the loop, so the answer is false and the command is disabled.
    for (std::size_t i = range.first; i <= range.second; ++i)
        if (database.GetSentence(i).Has(bit) != wanted) return true;
    return false;
}

}  // namespace

// Writes a command and its enabled test from the same bit and value, so the two cannot drift
// apart. The command changes the whole range, including sentences that already have the value; an
// empty range leaves the document unmodified.
#define ZT_STATE_COMMAND(Name, Bit, Value)                                          \
    void TranslatorAssistantDoc::On##Name() {                                       \
        const auto [first, last] = SelectedRange(ui_.CurrentSelection());           \
        for (std::size_t i = first; i <= last; ++i) {                               \
            database_.GetSentence(i).Set(SentenceInfo::Bit, Value);                 \
            MarkStateChanged();                                                     \
        }                                                                           \
        ui_.InvalidateActiveView();                                                 \
    }                                                                               \
    bool TranslatorAssistantDoc::Can##Name() {                                      \
        return AnySelectedDiffers(database_, SelectedRange(ui_.CurrentSelection()), \
                                  SentenceInfo::Bit, Value);                        \
    }
// With one locked and one unlocked sentence selected, both Lock and Unlock are enabled, since each
// finds a sentence that lacks its value.
ZT_STATE_COMMAND(Lock, Locked, true)
ZT_STATE_COMMAND(Unlock, Locked, false)
ZT_STATE_COMMAND(AddBookmark, BookMarked, true)
ZT_STATE_COMMAND(RemoveBookmark, BookMarked, false)
#undef ZT_STATE_COMMAND

void TranslatorAssistantDoc::OnRemoveAllBookmarks() {
    for (std::size_t i = 0; i < database_.GetSentenceCount(); ++i) {
        SentenceInfo& sentence = database_.GetSentence(i);
        // Skipping unmarked sentences keeps a document without bookmarks from being flagged as
        // modified.
        if (!sentence.Has(SentenceInfo::BookMarked)) continue;
        sentence.SetBookmarked(false);
        MarkStateChanged();
    }
    ui_.InvalidateActiveView();
}

bool TranslatorAssistantDoc::CanRemoveAllBookmarks() const {
    for (std::size_t i = 0; i < database_.GetSentenceCount(); ++i)
        if (database_.GetSentence(i).Has(SentenceInfo::BookMarked)) return true;
    return false;
}

// Searches backwards from the sentence before the selection, then wraps to the end of the document
// and stops short of the selected sentence. With 5 sentences and sentence 2 selected the order is
// 1, 0, 4, 3. Nothing happens when no other sentence is marked.
void TranslatorAssistantDoc::OnPreviousBookmark() {
    const SentenceSelection selection = ui_.CurrentSelection();
    if (selection.side == 3) return;
    const std::size_t n = database_.GetSentenceCount();
    // A negative first sentence counts as 0, which also keeps the cast to an unsigned type from
    // giving a huge index.
    const std::size_t c = static_cast<std::size_t>(std::max(selection.firstSentence, 0));
    const auto marked = [this](std::size_t i) {
        return database_.GetSentence(i).Has(SentenceInfo::BookMarked);
    };
    // The index is unsigned, so it is compared before it is decremented; a test for i >= 0 would
    // never end the loop.
    for (std::size_t i = std::min(c, n); i-- > 0;)
        if (marked(i)) return ui_.ShowSentence(i);
    for (std::size_t i = n; i-- > c + 1;)
        if (marked(i)) return ui_.ShowSentence(i);
}

// The mirror of OnPreviousBookmark: with 5 sentences and sentence 2 selected the order is 3, 4, 0,
// 1.
void TranslatorAssistantDoc::OnNextBookmark() {
    const SentenceSelection selection = ui_.CurrentSelection();
    if (selection.side == 3) return;
    const std::size_t n = database_.GetSentenceCount();
    const std::size_t c = static_cast<std::size_t>(std::max(selection.firstSentence, 0));
    const auto marked = [this](std::size_t i) {
        return database_.GetSentence(i).Has(SentenceInfo::BookMarked);
    };
    for (std::size_t i = c + 1; i < n; ++i)
        if (marked(i)) return ui_.ShowSentence(i);
    for (std::size_t i = 0; i < c && i < n; ++i)
        if (marked(i)) return ui_.ShowSentence(i);
}

// Serves both directions, because both searches wrap around and so reach the same bookmarks.
bool TranslatorAssistantDoc::CanGoToNeighbourBookmark() {
    std::size_t count = 0;
    // Counting stops at 2: beyond that the number makes no difference, as there is another
    // bookmark to go to.
    for (std::size_t i = 0; i < database_.GetSentenceCount() && count < 2; ++i)
        if (database_.GetSentence(i).Has(SentenceInfo::BookMarked)) ++count;
    if (count != 1) return count >= 2;
    const SentenceSelection selection = ui_.CurrentSelection();
    if (selection.side == 3) return false;
    // The only bookmark is a target just when it lies outside the selection. With sentences 2 to 4
    // selected, a bookmark on 3 disables the command and one on 7 enables it.
    return !AnySelectedDiffers(database_, SelectedRange(selection), SentenceInfo::BookMarked,
                               false);
}

// Here k is the zero-based rank among the bookmarks in document order, not a sentence index. With
// bookmarks on sentences 2, 5 and 9, k = 1 shows sentence 5. A rank past the last bookmark does
// nothing.
void TranslatorAssistantDoc::OnGoToBookmark(std::size_t k) {
    for (std::size_t i = 0; i < database_.GetSentenceCount(); ++i) {
        if (!database_.GetSentence(i).Has(SentenceInfo::BookMarked)) continue;
        if (k-- == 0) return ui_.ShowSentence(i);
    }
}

// Reverting needs unsaved changes and a file to read them back from. The extension matters because
// OnRevert opens the path as structured storage, which an imported text file would not be.
bool TranslatorAssistantDoc::CanRevert() const {
    return modified_ && !pathName_.empty() && HasFileExtension(pathName_, kWorkspaceExtension);
}

void TranslatorAssistantDoc::OnRevert() {
    if (!CanRevert()) return;
    const bool english = ui_.UILanguage() == 0;
    if (!ui_.AskOkCancel(english ? u"Revert to the last version saved ?"
                                 : u"最後に保存した状態に戻しますか? "))
        return;
    // The saved file is opened before anything is emptied: a file that went away keeps the
    // document as it is.
    std::u16string widePath;
    AnsiStringToWString(widePath, pathName_);
    ComPtr<IStorage> root;
    // A failure throws here, while the sentences and the background work are still untouched.
    check_hr(StgOpenStorage(widePath.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr,
                            0, root.put()));
    // Background work refers to sentences by index, and an active run would carry on over the
    // loaded ones, so both end before the content is replaced.
    StopBackgroundWork();
    translateRun_.running = false;
    ClearToOneEmptySentence();
    LoadFromStorage(root.get());
    // Comes after the loading, so that changes made while emptying and filling the document do not
    // leave it marked as modified.
    SetModifiedFlag(false);
    RefreshViewsAndState();
}

void TranslatorAssistantDoc::OnRecheckEndOfSentence() {
    const SentenceSelection selection = ui_.CurrentSelection();
    if (selection.side == 3) return;
    const auto [first, last] = SelectedRange(selection);
    // The answer only decides whether manual ends are removed as well; a refusal does not cancel
    // the rescan.
    const bool removeManualEnds =
        ui_.AskBeforeWithPostEdited(kAskRemoveEndToRescan, "AskBeforeRemoveSentenceEndToRescan");
    RescanSentenceEnds(first, last, removeManualEnds);
    MarkStateChanged();
}

// Disabled as long as a scanner exists, so the command does not start a second scan over a running
// one.
bool TranslatorAssistantDoc::CanRecheckEndOfSentence() const { return !sentenceEndScanner_; }

// Tells whether the end of this sentence may be changed: it is unlocked already, or the user
// agrees and it is unlocked here. On false the caller must leave the lengths alone.
bool TranslatorAssistantDoc::UnlockToChangeEnd(std::size_t index) {
    SentenceInfo& sentence = database_.GetSentence(index);
    if (!sentence.Has(SentenceInfo::Locked)) return true;
    if (!ui_.AskBeforeWithPostEdited(kAskUnlockToSetEnd, "AskBeforeAllowUnlockSentenceToSetEnd"))
        return false;
    sentence.SetLocked(false);
    MarkStateChanged();
    return true;
}

// Gives the first selected sentence the combined source length of the selection. Lengths 10, 7 and
// 5 make it 22 characters long. False means that the user refused an unlock; true also covers a
// selection with nothing to join, so that callers can go on with the caret position.
bool TranslatorAssistantDoc::JoinSelectedSentences(const SentenceSelection& selection) {
    const auto [first, last] = SelectedRange(selection);
    std::size_t total = 0;
    for (std::size_t i = first; i <= last; ++i) {
        // All sentences are asked about before any length is set, so a refusal leaves the sentence
        // ends where they were.
        if (!UnlockToChangeEnd(i)) return false;
        total += SourceLength(i);
    }
    if (last > first) {
        SetSourceLength(first, total);
        SentenceInfo& joined = database_.GetSentence(first);
        joined.SetManualEndOfSentence(true);
        // The same bit that OnTranslateSelection sets on the sentences it wants translated; the
        // joined source no longer fits the old translation.
        joined.SetStateBit6(true);
        MarkStateChanged();
    }
    return true;
}

// Makes the sentence end after the given number of source characters and records the end as
// manual. OnSetEndOfSentence uses it to shorten a sentence, OnRemoveEndOfSentence to lengthen one.
// Unlocking is up to the caller.
void TranslatorAssistantDoc::SetManualSentenceEnd(std::size_t index, std::size_t length) {
    SetSourceLength(index, length);
    SentenceInfo& sentence = database_.GetSentence(index);
    sentence.SetManualEndOfSentence(true);
    sentence.SetStateBit6(true);
    MarkStateChanged();
}

// Works in two steps: several selected sentences are joined into one, then the sentence is cut at
// the end of the selection if that lies inside it. In a sentence of 20 characters, an end offset
// of 8 leaves 8 characters in it.
void TranslatorAssistantDoc::OnSetEndOfSentence() {
    if (!JoinSelectedSentences(ui_.CurrentSelection())) return;
    // Read again because the join can change both the sentences and what is selected; the earlier
    // selection may name sentences that are gone.
    const SentenceSelection selection = ui_.CurrentSelection();
    if (selection.side != 0 || selection.firstSentence < 0 || selection.endOffset < 0) return;
    const std::size_t s = static_cast<std::size_t>(selection.firstSentence);
    if (s >= database_.GetSentenceCount()) return;
    const std::size_t end = static_cast<std::size_t>(selection.endOffset);
    // A cut at the very start would leave an empty sentence.
    if (end == 0 || end >= SourceLength(s)) return;
    if (!UnlockToChangeEnd(s)) return;
    SetManualSentenceEnd(s, end);
}

// Several selected sentences can be joined wherever the caret is. In a single one the offset must
// lie off both ends: with 20 characters, 0 and 20 disable the command and 1 to 19 enable it.
bool TranslatorAssistantDoc::CanSetEndOfSentence() {
    const SentenceSelection selection = ui_.CurrentSelection();
    if (selection.side != 0 || selection.firstSentence < 0 ||
        static_cast<std::size_t>(selection.firstSentence) >= database_.GetSentenceCount())
        return false;
    if (selection.sentenceCount >= 2) return true;
    return selection.endOffset > 0 &&
           static_cast<std::size_t>(selection.endOffset) !=
               SourceLength(static_cast<std::size_t>(selection.firstSentence));
}

// After joining a selection of several sentences, merges a single one with its successor, provided
// the selection ends exactly at the end of its source. Lengths 12 and 9 give 21.
void TranslatorAssistantDoc::OnRemoveEndOfSentence() {
    if (!JoinSelectedSentences(ui_.CurrentSelection())) return;
    const SentenceSelection selection = ui_.CurrentSelection();
    if (selection.side != 0 || selection.sentenceCount != 1 || selection.firstSentence < 0) return;
    const std::size_t s = static_cast<std::size_t>(selection.firstSentence);
    // The last sentence has no successor to merge with.
    if (s + 1 >= database_.GetSentenceCount()) return;
    if (selection.endOffset < 0 || static_cast<std::size_t>(selection.endOffset) != SourceLength(s))
        return;
    // Both sentences change, so both must be unlocked; the second question is not put once the
    // first is refused.
    if (!UnlockToChangeEnd(s) || !UnlockToChangeEnd(s + 1)) return;
    SetManualSentenceEnd(s, SourceLength(s) + SourceLength(s + 1));
}

bool TranslatorAssistantDoc::CanRemoveEndOfSentence() {
    const SentenceSelection selection = ui_.CurrentSelection();
    if (selection.side != 0 || selection.firstSentence < 0) return false;
    const std::size_t s = static_cast<std::size_t>(selection.firstSentence);
    if (s >= database_.GetSentenceCount()) return false;
    if (selection.sentenceCount >= 2) return true;
    return s + 1 < database_.GetSentenceCount() && selection.endOffset >= 0 &&
           static_cast<std::size_t>(selection.endOffset) == SourceLength(s);
}

bool TranslatorAssistantDoc::EngineSupportsPOSSetting() {
    return FeatureSupported(u"SupportPOSSetting");
}

// Changes only what is displayed, so the document is not marked as modified.
void TranslatorAssistantDoc::OnShowPOSSettings() {
    showPOSSettings_ = !showPOSSettings_;
    RefreshViewsAndState();
}

bool TranslatorAssistantDoc::CanShowPOSSettings() {
    if (!EngineSupportsPOSSetting()) return false;
    const SentenceSelection selection = ui_.CurrentSelection();
    // Shown settings can always be hidden; showing them needs one sentence.
    return showPOSSettings_ || (selection.side != 3 && selection.sentenceCount == 1);
}

// Returns whether the id belongs to the document, not whether something was done: a disabled
// command is still reported as handled. False leaves the id to the caller.
bool TranslatorAssistantDoc::OnDocumentCommand(int id) {
    using namespace document_command;
    // The offset in the id range is the bookmark's rank: kGoToBookmark + 3 goes to the fourth
    // bookmark.
    if (id >= kGoToBookmark && id <= kGoToBookmarkLast) {
        OnGoToBookmark(static_cast<std::size_t>(id - kGoToBookmark));
        return true;
    }
    if (id >= kPOSSettingAutomatic && id <= kPOSSettingLast) {
        if (CanApplyPOSSetting()) ApplyPOSSetting(id);
        return true;
    }
    // Menus and accelerators ask the enabled state at each use; a disabled one does nothing.
    const std::optional<bool> enabled = IsDocumentCommandEnabled(id);
    if (!enabled) return false;
    if (!*enabled) return true;
    // A new command needs a case here and one in IsDocumentCommandEnabled. Without the latter, its
    // id is turned away before this switch.
    switch (id) {
        case kRevert:
            OnRevert();
            break;
        case kTranslateSelection:
            OnTranslateSelection();
            break;
        case kTranslateAllRemaining:
            OnTranslateAllRemaining();
            break;
        case kStopTranslation:
            OnStopTranslation();
            break;
        case kExportAllUndefinedWords:
            OnExportAllUndefinedWords();
            break;
        case kFindNextUndefinedWord:
            OnFindNextUndefinedWord();
            break;
        case kLock:
            OnLock();
            break;
        case kUnlock:
            OnUnlock();
            break;
        case kShowPOSSettings:
            OnShowPOSSettings();
            break;
        case kRecheckEndOfSentence:
            OnRecheckEndOfSentence();
            break;
        case kSetEndOfSentence:
            OnSetEndOfSentence();
            break;
        case kRemoveEndOfSentence:
            OnRemoveEndOfSentence();
            break;
        case kAddBookmark:
            OnAddBookmark();
            break;
        case kRemoveBookmark:
            OnRemoveBookmark();
            break;
        case kRemoveAllBookmarks:
            OnRemoveAllBookmarks();
            break;
        case kPreviousBookmark:
            OnPreviousBookmark();
            break;
        case kNextBookmark:
            OnNextBookmark();
            break;
        // Reached by an id that IsDocumentCommandEnabled knows but this switch does not.
        default:
            return false;
    }
    return true;
}

// An empty result means that the id is not a document command, which differs from false for one
// that is disabled at the moment.
std::optional<bool> TranslatorAssistantDoc::IsDocumentCommandEnabled(int id) {
    using namespace document_command;
    // No check against the number of bookmarks is needed, since OnGoToBookmark ignores a rank that
    // does not exist.
    if (id >= kGoToBookmark && id <= kGoToBookmarkLast) return true;
    if (id >= kPOSSettingAutomatic && id <= kPOSSettingLast) return CanApplyPOSSetting();
    switch (id) {
        case kRevert:
            return CanRevert();
        case kTranslateSelection:
            return CanTranslateSelection();
        case kTranslateAllRemaining:
            return CanTranslateAllRemaining();
        case kStopTranslation:
            return CanStopTranslation();
        case kExportAllUndefinedWords:
            return CanExportAllUndefinedWords();
        case kFindNextUndefinedWord:
            return CanFindNextUndefinedWord();
        case kLock:
            return CanLock();
        case kUnlock:
            return CanUnlock();
        case kShowPOSSettings:
            return CanShowPOSSettings();
        case kRecheckEndOfSentence:
            return CanRecheckEndOfSentence();
        case kSetEndOfSentence:
            return CanSetEndOfSentence();
        case kRemoveEndOfSentence:
            return CanRemoveEndOfSentence();
        case kAddBookmark:
            return CanAddBookmark();
        case kRemoveBookmark:
            return CanRemoveBookmark();
        case kRemoveAllBookmarks:
            return CanRemoveAllBookmarks();
        case kPreviousBookmark:
        case kNextBookmark:
            return CanGoToNeighbourBookmark();
        default:
            return std::nullopt;
    }
}

// Only the POS settings command has a check mark; an empty result tells the caller that the others
// have none.
std::optional<bool> TranslatorAssistantDoc::IsDocumentCommandChecked(int id) const {
    if (id == document_command::kShowPOSSettings) return showPOSSettings_;
    return std::nullopt;
}
