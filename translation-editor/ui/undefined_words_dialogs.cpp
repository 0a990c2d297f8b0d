/*
 * Runs two tool dialogs over undefined words: one shows a single word to replace or add to a user
 * dictionary, the other lists the words with their sentences. There is one instance of each, made
 * on first request and reused for whichever owner is bound. Both keep a plain pointer to that
 * owner, so an owner must be unbound before it is destroyed. After a change of owner, word,
 * selection or dictionaries, UpdateControls or UpdateButtons works out again which controls are
 * usable.
 */
#include "translation-editor/ui/undefined_words_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>
#include <memory>

#include "framework/common_prefs.h"
#include "framework/translator_assistant_prefs.h"
#include "platform/ui/resources.h"
#include "translation-editor/ui/tool_window_placement.h"

namespace {

QString Q(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// QString stores UTF-16, so the cast only changes the name of the 16-bit unit. The length is
// passed along, so the copy doesn't stop at a null character inside the text.
std::u16string U(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

// Folds every interface language other than 0 into 1, so a template name is built from one of two
// values.
int Language() { return UILanguageState::GetLanguage() == 0 ? 0 : 1; }

// Stays null until GetUndefinedWordsDialog makes the dialog. Code that only wants to hide, refresh
// or query goes through this holder and tests it, so that it doesn't create a dialog by asking.
std::unique_ptr<UndefinedWordsDialog>& TheDialog() {
    static std::unique_ptr<UndefinedWordsDialog> dialog;
    return dialog;
}

std::unique_ptr<AllUndefinedWordsDialog>& TheListDialog() {
    static std::unique_ptr<AllUndefinedWordsDialog> dialog;
    return dialog;
}

void Enable(const ui::ControlSet& controls, int id, bool on) {
    if (QWidget* control = controls.Find(id)) control->setEnabled(on);
}

// A failed read stores 1, the default of wrapping, so that the setting exists for later reads.
bool ReadWrapAtEnd() {
    TranslatorAssistantPrefFile preferences;
    bool wrap = true;
    if (!preferences.ReadBool("UndefinedWordsWrapAtEnd", wrap))
        preferences.WriteDWORD("UndefinedWordsWrapAtEnd", 1);
    return wrap;
}

// A failure of the owner becomes an empty list. The dialogs then disable the dictionary box
// instead of letting the exception out into an event handler.
std::vector<std::string> DictionariesOf(UndefinedWordsOwner& owner) {
    try {
        return owner.UserDictionaries();
    } catch (...) {
        return {};
    }
}

constexpr int kLineColumnWidth = 48;

}  // namespace

// Entries are added in the order of the dictionaries, because callers use the box's current index
// as an index into that vector. The text can't serve for this, since long names are shortened in
// the middle to fit. An index that no longer exists selects the first entry: 3 with two
// dictionaries left becomes 0. With no dictionaries the box has no current entry and its index is
// -1.
void FillDictionaryCombo(QComboBox* combo, UndefinedWordsOwner& owner,
                         const std::vector<std::string>& dictionaries, int index) {
    if (!combo) return;
    combo->clear();
    const QFontMetrics metrics(combo->font());
    const int width = std::max(combo->width() - 24, 40);
    for (const std::string& dictionary : dictionaries)
        combo->addItem(
            metrics.elidedText(Q(owner.DictionaryDisplayName(dictionary)), Qt::ElideMiddle, width));
    if (combo->count() > 0)
        combo->setCurrentIndex(index < combo->count() && index >= 0 ? index : 0);
}

// ---- Undefined Words

UndefinedWordsDialog::UndefinedWordsDialog(QWidget* parent)
    : ui::Dialog(ui::ResourceName(kTemplate, Language()), parent) {}

bool UndefinedWordsDialog::OnInitDialog() {
    if (auto* box = qobject_cast<QCheckBox*>(Controls().Find(1010))) {
        // The box means the reverse of the setting: checked is "stop at the end", stored as 0. It
        // is set before the signal is connected, so filling it in doesn't count as a change by the
        // user.
        box->setChecked(!ReadWrapAtEnd());
        QObject::connect(box, &QCheckBox::toggled, box, [](bool stop) {
            if (ReadWrapAtEnd() != !stop)
                TranslatorAssistantPrefFile().WriteDWORD("UndefinedWordsWrapAtEnd", stop ? 0 : 1);
        });
    }
    // The replace command depends on whether this field is empty, so each edit updates the
    // controls.
    if (auto* edit = qobject_cast<QLineEdit*>(Controls().Find(1007)))
        QObject::connect(edit, &QLineEdit::textChanged, edit,
                         [this](const QString&) { UpdateControls(); });
    return true;
}

// word_ keeps the word as it was found, while field 1007 starts as a copy that the user edits.
// word_ is set first because changing that field fires textChanged, and UpdateControls then reads
// word_.
void UndefinedWordsDialog::SetWord(const std::u16string& text) {
    word_ = text;
    if (auto* field = qobject_cast<QLineEdit*>(Controls().Find(1006))) field->setText(Q(text));
    if (auto* edit = qobject_cast<QLineEdit*>(Controls().Find(1007))) edit->setText(Q(text));
}

void UndefinedWordsDialog::Bind(UndefinedWordsOwner* owner, std::int64_t start, std::int64_t end) {
    if (owner != owner_) {
        // The owner is null while the fields are emptied. Emptying them can call UpdateControls,
        // which must not question the old owner, or the new one before its data is here.
        owner_ = nullptr;
        wordStart_ = wordEnd_ = -1;
        userDictionaries_.clear();
        if (Window()) {
            if (auto* combo = qobject_cast<QComboBox*>(Controls().Find(1008))) combo->clear();
            SetWord({});
            UpdateControls();
        }
        owner_ = owner;
    }
    if (!Window()) {
        if (!Create()) return;
        Window()->hide();
        // A new window starts at the middle of the parent's top edge: for a parent 800 wide, 400
        // to the right of its left edge.
        if (QWidget* parent = Parent()) {
            const QPoint at = parent->mapToGlobal(QPoint(parent->width() / 2, 0));
            Window()->move(at);
        }
    }
    if (!owner_) return;
    userDictionaries_ = DictionariesOf(*owner_);
    FillDictionaryCombo(qobject_cast<QComboBox*>(Controls().Find(1008)), *owner_, userDictionaries_,
                        0);
    std::u16string word;
    // A start of -1 means no word. The owner and its dictionaries are still bound, so the user can
    // go on to search for one.
    if (start != -1 && end >= start) {
        wordStart_ = start;
        wordEnd_ = end;
        word = owner_->Sentences().SourceStore().GetText(std::size_t(start), std::size_t(end));
    } else {
        wordStart_ = wordEnd_ = -1;
    }
    SetWord(word);
    UpdateControls();
}

// Drops the owner and all that came from it, and works whether or not the window was ever made.
void UndefinedWordsDialog::Unbind() {
    owner_ = nullptr;
    wordStart_ = wordEnd_ = -1;
    userDictionaries_.clear();
    if (!Window()) return;
    if (auto* combo = qobject_cast<QComboBox*>(Controls().Find(1008))) combo->clear();
    SetWord({});
    UpdateControls();
}

void UndefinedWordsDialog::UpdateControls() {
    if (!Window()) return;
    if (!owner_) {
        // Only the controls that need an owner are listed; the wrap box 1010 stays usable because
        // it changes a stored setting.
        for (int id : {1001, 1008, 1004, 1007, 1005}) Enable(Controls(), id, false);
        return;
    }
    // Replacing needs a word and a non-empty replacement, while finding the next word needs
    // neither. If the owner throws, the controls not yet reached keep their state.
    try {
        const bool scan = owner_->CanScanForUndefinedWords();
        const auto* edit = qobject_cast<QLineEdit*>(Controls().Find(1007));
        const bool replacement = edit && !edit->text().isEmpty();
        Enable(Controls(), 1001, scan && !word_.empty());
        Enable(Controls(), 1008, scan && !userDictionaries_.empty());
        Enable(Controls(), 1004, scan && !word_.empty() && replacement);
        Enable(Controls(), 1007, scan && !word_.empty());
        Enable(Controls(), 1005, scan);
    } catch (...) {
    }
}

// Hands over the word as found together with its range and the edited text. The range is good for
// one attempt: wordStart_ is reset whatever the outcome, since offsets taken before a replacement
// no longer fit the text after it.
bool UndefinedWordsDialog::ChangeWord() {
    const auto* edit = qobject_cast<QLineEdit*>(Controls().Find(1007));
    if (!edit || edit->text().isEmpty() || wordStart_ == -1 || !owner_) return false;
    const bool changed = ReplaceUndefinedWord(owner_->Sentences(), std::size_t(wordStart_),
                                              std::size_t(wordEnd_), word_, U(edit->text()));
    wordStart_ = -1;
    return changed;
}

void UndefinedWordsDialog::AddWordToUserDictionary() {
    if (!owner_) return;
    auto* combo = qobject_cast<QComboBox*>(Controls().Find(1008));
    const int index = combo ? combo->currentIndex() : -1;
    // The index is -1 when the box is missing or empty. It is also held against the vector,
    // because the two are filled in separate steps.
    if (index < 0 || std::size_t(index) >= userDictionaries_.size()) {
        owner_->NoUserDictionary();
        return;
    }
    owner_->AddWordToUserDictionary(userDictionaries_[std::size_t(index)], word_);
}

// Keeps the position in the box, not the dictionary's name: if the list has changed order, the
// same position may now stand for another dictionary.
void UndefinedWordsDialog::RefreshUserDictionaries() {
    if (!owner_ || !Window()) return;
    auto* combo = qobject_cast<QComboBox*>(Controls().Find(1008));
    const int index = combo ? combo->currentIndex() : 0;
    userDictionaries_ = DictionariesOf(*owner_);
    FillDictionaryCombo(combo, *owner_, userDictionaries_, index);
    UpdateControls();
}

void UndefinedWordsDialog::OnCommand(int id) {
    switch (id) {
        case 1005:
            if (owner_) owner_->FindNextUndefinedWord();
            return;
        case 1004: {
            // Read before ChangeWord, which resets wordStart_ and would make it look as if there
            // had been no word.
            const bool hadWord = wordStart_ != -1;
            // Changed, or the word is no longer where it was found: on to the next one.
            if ((ChangeWord() || hadWord) && owner_) owner_->FindNextUndefinedWord();
            return;
        }
        case 1001:
            AddWordToUserDictionary();
            return;
        default:
            ui::Dialog::OnCommand(id);
    }
}

// Only hides the window. The dialog stays bound and can be shown again without being rebuilt.
void UndefinedWordsDialog::OnCancel() {
    if (Window()) Window()->hide();
}

UndefinedWordsDialog& GetUndefinedWordsDialog() {
    auto& dialog = TheDialog();
    if (!dialog) dialog = std::make_unique<UndefinedWordsDialog>();
    return *dialog;
}

void ShowUndefinedWordsDialog(UndefinedWordsOwner* owner, std::int64_t start, std::int64_t end) {
    UndefinedWordsDialog& dialog = GetUndefinedWordsDialog();
    dialog.Bind(owner, start, end);
    if (!dialog.Window()) return;
    dialog.Window()->show();
    if (QWidget* next = dialog.Controls().Find(1005)) next->setFocus();
}

// Does nothing for the owner already bound, since binding again with -1 would throw away the word
// on display.
void BindUndefinedWordsDialogToView(UndefinedWordsOwner* owner) {
    UndefinedWordsDialog& dialog = GetUndefinedWordsDialog();
    if (dialog.Owner() != owner) dialog.Bind(owner, -1, -1);
}

// Only dialogs bound to this very owner are touched, so a closing view doesn't empty a dialog that
// already serves another.
void UnbindUndefinedWordDialogsFromView(UndefinedWordsOwner* owner) {
    if (TheDialog() && TheDialog()->Owner() == owner) {
        if (TheDialog()->Window()) TheDialog()->Window()->hide();
        TheDialog()->Unbind();
    }
    if (TheListDialog() && TheListDialog()->Owner() == owner) {
        TheListDialog()->Hide();
        TheListDialog()->Clear();
    }
}

bool IsUndefinedWordsDialogVisible() {
    return TheDialog() && TheDialog()->Window() && TheDialog()->Window()->isVisible();
}

// The single-word dialog is unbound as well, but the list keeps its owner and items, which Show
// needs to bring it back.
void HideUndefinedWordDialogs() {
    if (IsUndefinedWordsDialogVisible()) {
        TheDialog()->Window()->hide();
        TheDialog()->Unbind();
    }
    if (IsAllUndefinedWordsDialogVisible()) TheListDialog()->Hide();
}

void RefreshUndefinedWordDialogs() {
    if (TheDialog()) TheDialog()->RefreshUserDictionaries();
    if (TheListDialog()) TheListDialog()->RebuildListIfVisible();
}

// Lets the application drop the windows at a time of its choosing. Left to the static holders,
// they would be destroyed after main returns, and Qt widgets must not outlive the QApplication. A
// later request makes new dialogs.
void DestroyUndefinedWordDialogs() {
    TheDialog().reset();
    TheListDialog().reset();
}

// ---- All Undefined Words

AllUndefinedWordsDialog::AllUndefinedWordsDialog(QWidget* parent)
    : ui::Dialog(ui::ResourceName(kTemplate, Language()), parent) {}

bool AllUndefinedWordsDialog::OnInitDialog() {
    // The original title is put aside because scan progress overwrites the window's title;
    // RebuildList and UpdateButtons set it back from here.
    if (list_.Caption().empty()) list_.SetCaption(U(Window()->windowTitle()));
    Window()->setMinimumSize(200, 100);
    if (auto* words = qobject_cast<QTreeWidget*>(Controls().Find(1001))) {
        words->setSelectionBehavior(QAbstractItemView::SelectRows);
        words->setSelectionMode(QAbstractItemView::SingleSelection);
        words->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed);
        words->header()->setStretchLastSection(false);
        words->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        words->header()->setSectionResizeMode(1, QHeaderView::Fixed);
        words->setColumnWidth(1, kLineColumnWidth);
        words->setStyleSheet(QStringLiteral(
            "QTreeWidget::item { border-right: 1px solid palette(mid); border-bottom: 1px solid "
            "palette(midlight); } QTreeWidget::item:selected { background: palette(highlight); "
            "color: palette(highlighted-text); }"));
        QObject::connect(words, &QTreeWidget::itemSelectionChanged, words,
                         [this] { SelectionChanged(); });
        QObject::connect(words, &QTreeWidget::itemChanged, words,
                         [this, words](QTreeWidgetItem* item, int column) {
                             // Setting a row's text from code fires this signal too. Without the
                             // flag, filling the list would be taken for a series of renames by
                             // the user.
                             if (filling_ || column != 0) return;
                             RenameItem(words->indexOfTopLevelItem(item), item->text(0));
                         });
    }
    return true;
}

// Row numbers match positions in list_.Items(), so the selected row leads straight to its item.
// Item offsets count from the start of the sentence: a word of 4 characters at 6 selects 6 to 10.
void AllUndefinedWordsDialog::SelectionChanged() {
    if (filling_) return;
    auto* words = qobject_cast<QTreeWidget*>(Controls().Find(1001));
    selectedItem_ = -1;
    if (words && !words->selectedItems().isEmpty())
        selectedItem_ = words->indexOfTopLevelItem(words->selectedItems().front());
    if (selectedItem_ >= 0 && owner_ && std::size_t(selectedItem_) < list_.Items().size()) {
        const UndefinedWordItem& item = list_.Items()[std::size_t(selectedItem_)];
        owner_->ShowSentence(item.sentenceIndex);
        owner_->SelectSourceRange(item.sentenceIndex, item.start, item.start + item.word.size());
    }
    UpdateButtons();
}

void AllUndefinedWordsDialog::Clear() {
    owner_ = nullptr;
    list_.Clear();
    selectedItem_ = -1;
    userDictionaries_.clear();
    if (!Window()) return;
    // Holds off the handlers for signals that emptying the widgets may send.
    filling_ = true;
    if (auto* words = qobject_cast<QTreeWidget*>(Controls().Find(1001))) words->clear();
    if (auto* combo = qobject_cast<QComboBox*>(Controls().Find(1002))) combo->clear();
    filling_ = false;
    UpdateButtons();
}

// Empties the dialog of the previous owner's items before binding the new one. It doesn't bring up
// the window; that is left to Show.
void AllUndefinedWordsDialog::ShowFor(UndefinedWordsOwner* owner) {
    if (!Window()) {
        if (!Create()) return;
        Window()->hide();
    }
    Clear();
    owner_ = owner;
    RebuildList();
}

void AllUndefinedWordsDialog::FillList() {
    auto* words = qobject_cast<QTreeWidget*>(Controls().Find(1001));
    if (!words) return;
    filling_ = true;
    words->clear();
    for (const UndefinedWordItem& item : list_.Items()) {
        auto* row = new QTreeWidgetItem(words);
        row->setText(0, Q(item.word));
        // Sentences are counted from 0 inside and from 1 on screen, so index 0 is shown as 1.
        row->setText(1, QString::number(item.sentenceIndex + 1));
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    }
    filling_ = false;
    // The new rows have none selected, and an old index could now point at a different word.
    selectedItem_ = -1;
}

void AllUndefinedWordsDialog::RefillDictionaries(int index) {
    if (!owner_) return;
    userDictionaries_ = DictionariesOf(*owner_);
    FillDictionaryCombo(qobject_cast<QComboBox*>(Controls().Find(1002)), *owner_, userDictionaries_,
                        index);
}

// Collects the words again from the owner's sentences, then refills the rows, the dictionaries and
// the buttons in that order, because the buttons depend on the other two.
void AllUndefinedWordsDialog::RebuildList() {
    if (owner_) list_.Rebuild(owner_->Sentences());
    if (!Window()) return;
    // Ends the wait that RenameItem began by disabling the window.
    Window()->setEnabled(true);
    if (!owner_) return;
    FillList();
    auto* combo = qobject_cast<QComboBox*>(Controls().Find(1002));
    // The current index is read before the refill, which clears the box and would lose it.
    RefillDictionaries(combo ? combo->currentIndex() : 0);
    UpdateButtons();
    Window()->setWindowTitle(Q(list_.Caption()));
}

void AllUndefinedWordsDialog::RebuildListIfVisible() {
    if (Window() && Window()->isVisible()) RebuildList();
}

void AllUndefinedWordsDialog::UpdateButtons() {
    if (!Window()) return;
    if (!owner_) {
        for (int id : {1006, 1003, 1001, 1002}) Enable(Controls(), id, false);
        Window()->setWindowTitle(Q(list_.Caption()));
        return;
    }
    try {
        const bool scan = owner_->CanScanForUndefinedWords();
        const bool items = !list_.Items().empty();
        // Adding to a dictionary needs a selected row as well as a dictionary, while the list and
        // the rescan only need items.
        const bool word = scan && !userDictionaries_.empty() && selectedItem_ >= 0;
        Enable(Controls(), 1006, scan && items);
        Enable(Controls(), 1001, scan && items);
        Enable(Controls(), 1003, word);
        Enable(Controls(), 1002, word);
    } catch (...) {
    }
}

void AllUndefinedWordsDialog::RenameItem(int index, const QString& text) {
    if (!owner_ || index < 0) return;
    const std::u16string newWord = U(text);
    const bool renamed = list_.Rename(owner_->Sentences(), std::size_t(index), newWord);
    auto* words = qobject_cast<QTreeWidget*>(Controls().Find(1001));
    if (words && std::size_t(index) < list_.Items().size())
        if (QTreeWidgetItem* row = words->topLevelItem(index)) {
            filling_ = true;
            // The row shows the word that list_ now holds, not the text typed, so the two agree
            // whether or not the rename went through.
            row->setText(0, Q(list_.Items()[std::size_t(index)].word));
            filling_ = false;
        }
    // The sentence changed: the list waits for the scan to look at it again.
    if (renamed && Window()) Window()->setEnabled(false);
}

void AllUndefinedWordsDialog::AddSelectedWordToUserDictionary() {
    if (!owner_ || selectedItem_ < 0) return;
    auto* combo = qobject_cast<QComboBox*>(Controls().Find(1002));
    const int index = combo ? combo->currentIndex() : -1;
    if (index < 0 || std::size_t(index) >= userDictionaries_.size()) {
        owner_->NoUserDictionary();
        return;
    }
    owner_->AddWordToUserDictionary(userDictionaries_[std::size_t(index)],
                                    list_.Items().at(std::size_t(selectedItem_)).word);
}

// The selection is dropped before the scan starts, so no command can act on a row whose sentence
// is being looked at again.
void AllUndefinedWordsDialog::RescanListedSentences() {
    if (!owner_) return;
    selectedItem_ = -1;
    UpdateButtons();
    list_.RescanListedSentences(owner_->Sentences());
}

void AllUndefinedWordsDialog::StartScanProgress(std::uint32_t total) {
    if (!Window() || !Window()->isVisible()) return;
    list_.StartScanProgress(total);
    // Keeps a second rescan from being started during this one; the next UpdateButtons decides its
    // state anew.
    Enable(Controls(), 1006, false);
}

// False tells the caller that no visible window took the progress.
bool AllUndefinedWordsDialog::AdvanceScanProgress(std::int64_t sentenceIndex) {
    if (!Window() || !Window()->isVisible()) return false;
    Window()->setWindowTitle(Q(list_.AdvanceScanProgress(sentenceIndex)));
    return true;
}

// Focus on a control inside the dialog counts too, such as the editor opened on a row.
bool AllUndefinedWordsDialog::HasFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    return Window() && focus && (focus == Window() || Window()->isAncestorOf(focus));
}

void AllUndefinedWordsDialog::OnCommand(int id) {
    switch (id) {
        case 1003:
            AddSelectedWordToUserDictionary();
            return;
        case 1006:
            RescanListedSentences();
            return;
        default:
            ui::Dialog::OnCommand(id);
    }
}

void AllUndefinedWordsDialog::SavePlacement() {
    SaveToolWindowPlacement(Window(), kAllUndefinedWordsPlacementName);
}

bool AllUndefinedWordsDialog::RestorePlacement() {
    return RestoreToolWindowPlacement(Window(), kAllUndefinedWordsPlacementName);
}

// Needs an owner, so ShowFor comes first. A visible window is left where the user put it.
// Otherwise the placement is restored before the window is shown, so it doesn't jump, and the
// dictionaries are read again, as they may have changed while it was hidden.
void AllUndefinedWordsDialog::Show() {
    if (!owner_) return;
    if (!Window() && !Create()) return;
    if (Window()->isVisible()) return;
    RestorePlacement();
    Window()->show();
    auto* combo = qobject_cast<QComboBox*>(Controls().Find(1002));
    RefillDictionaries(combo ? combo->currentIndex() : 0);
    UpdateButtons();
    if (QWidget* words = Controls().Find(1001)) words->setFocus();
}

void AllUndefinedWordsDialog::Hide() {
    if (!Window() || !Window()->isVisible()) return;
    // Saved before hiding, so the record notes the window as visible. A window already hidden
    // returns above and leaves the stored placement alone.
    SavePlacement();
    Window()->hide();
}

AllUndefinedWordsDialog& GetAllUndefinedWordsDialog() {
    auto& dialog = TheListDialog();
    if (!dialog) dialog = std::make_unique<AllUndefinedWordsDialog>();
    return *dialog;
}

bool IsAllUndefinedWordsDialogVisible() {
    return TheListDialog() && TheListDialog()->Window() && TheListDialog()->Window()->isVisible();
}
