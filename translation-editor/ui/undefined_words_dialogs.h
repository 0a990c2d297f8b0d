// The two modeless undefined-word windows, one of each for the process and bound to one view at
// a time: Undefined Words steps through the words one by one (add to a user dictionary, change
// in the source, find the next); All Undefined Words lists every word the background scan found,
// with its sentence, to select, correct in place, send to a user dictionary or scan again.
#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "translation-editor/document/undefined_words_model.h"

class QComboBox;
class QTreeWidgetItem;

inline constexpr char kAllUndefinedWordsPlacementName[] = "AllUndefWordsDialog";

// The combo box refilled with the dictionaries' names, the index selected (0 when beyond).
void FillDictionaryCombo(QComboBox* combo, UndefinedWordsOwner& owner,
                         const std::vector<std::string>& dictionaries, int index);

class UndefinedWordsDialog : public ui::Dialog {
  public:
    static constexpr int kTemplate = 101;
    explicit UndefinedWordsDialog(QWidget* parent = nullptr);

    UndefinedWordsOwner* Owner() const { return owner_; }
    const std::u16string& Word() const { return word_; }
    std::int64_t WordStart() const { return wordStart_; }

    // Binds the dialog to a view's owner and shows the word of [start, end) of its source
    // (none for -1); the window is made when there is none.
    void Bind(UndefinedWordsOwner* owner, std::int64_t start, std::int64_t end);
    void Unbind();
    void UpdateControls();
    // The replacement into the source while the word is still there; false when nothing
    // changed.
    bool ChangeWord();
    void AddWordToUserDictionary();
    void RefreshUserDictionaries();

  protected:
    bool OnInitDialog() override;
    void OnCommand(int id) override;
    void OnCancel() override;

  private:
    void SetWord(const std::u16string& text);

    UndefinedWordsOwner* owner_ = nullptr;
    std::int64_t wordStart_ = -1, wordEnd_ = -1;
    std::u16string word_;
    std::vector<std::string> userDictionaries_;
};

UndefinedWordsDialog& GetUndefinedWordsDialog();
void ShowUndefinedWordsDialog(UndefinedWordsOwner* owner, std::int64_t start, std::int64_t end);
void BindUndefinedWordsDialogToView(UndefinedWordsOwner* owner);
// The owner's view is going: the dialogs it holds are hidden and unbound.
void UnbindUndefinedWordDialogsFromView(UndefinedWordsOwner* owner);
bool IsUndefinedWordsDialogVisible();
void HideUndefinedWordDialogs();
void RefreshUndefinedWordDialogs();
void DestroyUndefinedWordDialogs();

class AllUndefinedWordsDialog : public ui::Dialog {
  public:
    static constexpr int kTemplate = 127;
    explicit AllUndefinedWordsDialog(QWidget* parent = nullptr);

    UndefinedWordsOwner* Owner() const { return owner_; }
    const AllUndefinedWordsList& List() const { return list_; }
    int SelectedItem() const { return selectedItem_; }

    // Made when there is none, emptied, bound to the owner and filled.
    void ShowFor(UndefinedWordsOwner* owner);
    void Clear();
    void RebuildList();
    void RebuildListIfVisible();
    void UpdateButtons();
    // The end of an edit of item index's word in the list.
    void RenameItem(int index, const QString& text);
    void AddSelectedWordToUserDictionary();
    void RescanListedSentences();
    void StartScanProgress(std::uint32_t total);
    // False when the window is not visible.
    bool AdvanceScanProgress(std::int64_t sentenceIndex);
    bool HasFocus() const;

    void SavePlacement();
    // False when the stored place is missing or its size is outside 10 .. 1000.
    bool RestorePlacement();
    void Show();
    void Hide();

  protected:
    bool OnInitDialog() override;
    void OnCommand(int id) override;
    void OnCancel() override { Hide(); }

  private:
    void FillList();
    void RefillDictionaries(int index);
    void SelectionChanged();

    UndefinedWordsOwner* owner_ = nullptr;
    AllUndefinedWordsList list_;
    int selectedItem_ = -1;
    std::vector<std::string> userDictionaries_;
    bool filling_ = false;
};

AllUndefinedWordsDialog& GetAllUndefinedWordsDialog();
bool IsAllUndefinedWordsDialogVisible();
