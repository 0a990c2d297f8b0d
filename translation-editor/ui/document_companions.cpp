/*
 * Joins one document to the dialogs and companion windows it shares with the other documents. The
 * constructor wires callbacks into the dictionary commands, submenus and selection windows;
 * commands and menus then pass through here, and an idle step pushes the current selection out to
 * the windows. The undefined-word windows are program-wide, so ownership is decided by comparing
 * their Owner() with this object's owner_, and a list that belongs to another document is left
 * alone.
 */
#include "translation-editor/ui/document_companions.h"

#include "framework/ansi_text.h"
#include "translation-editor/document/dictionary_browser_holder.h"
#include "translation-editor/document/translator_assistant_doc.h"
#include "translation-editor/ui/alt_word_dialog.h"
#include "translation-editor/ui/document_submenus_menu.h"
#include "translation-editor/ui/editor_helpers.h"
#include "translation-editor/ui/sentence_properties_window.h"
#include "translation-editor/ui/undefined_words_dialogs.h"
#include "translation-editor/ui/word_properties_window.h"

namespace {

// A name that cannot be obtained comes back as it stood, normally empty, so one failing engine
// call does not break the whole word lookup.
std::u16string POSName(TranslatorAssistantDoc& document, std::uint32_t pos) {
    std::u16string name;
    try {
        AnsiStringToWString(name, GetPOSDisplayName(document.GetTranslationEngine().get(), pos));
    } catch (...) {
    }
    return name;
}

}  // namespace

DocumentCompanions::DocumentCompanions(TranslatorAssistantDoc& document, QWidget* parent,
                                       std::function<void(const char* panel)> editOptions)
    : document_(document),
      parent_(parent),
      owner_(MakeUndefinedWordsOwner(document, editOptions)),
      dictionaries_(document),
      submenus_(document) {
    // The callbacks set from here on capture this or use owner_, so the object has to stay at one
    // address for its whole life; the deleted copy operations keep it there.
    dictionaries_.editTranslationOptions = editOptions;
    dictionaries_.selectedWord = [this] {
        return GetSelectedWordInfo(document_,
                                   [this](std::uint32_t pos) { return POSName(document_, pos); });
    };
    // The word goes to the dictionary's editor as a new entry of its own.
    dictionaries_.addWordToUD = [this](const std::u16string& path, const SelectedWordInfo& word) {
        const ComPtr<IUserDictionaryEditor> editor = OpenUserDictionaryEditorOf(document_, path);
        // A failure to show the editor throws here, before an entry is looked up or added.
        check_hr(editor->show(1));
        EditOrAddEntry(editor.get(), word.source);
    };
    submenus_.classifySelectionWord = [this] {
        const SelectedWordInfo word = GetSelectedWordInfo(document_, nullptr);
        // The result is 2 when the selection is not a word, 3 for a word with neither a
        // translation nor a dictionary text, and 1 for a word with at least one of them.
        if (!word.isWord) return 2;
        return word.translation.empty() && word.dictionary.empty() ? 3 : 1;
    };
    submenus_.posDisplayName = [](const std::u16string& name) {
        return GetPOSSettingDisplayName(name);
    };
    windows_.sentenceProperties = [](const SentenceFlagCounts& counts) {
        // Properties are sent only to a window that already exists, so moving the selection does
        // not bring one up.
        if (HaveSentencePropertiesWindow())
            GetSentencePropertiesWindow().UpdateSentenceProperties(counts);
    };
    windows_.wordProperties = [](const WordPropertiesRecord& record) {
        if (HaveWordPropertiesWindow()) GetWordPropertiesWindow().UpdateWordProperties(record);
    };
    windows_.bindUndefinedWordsDialog = [this] { BindUndefinedWordsDialogToView(owner_.get()); };
    windows_.listVisible = [this] { return IsUndefinedWordListShown(); };
    windows_.listHasFocus = [this] {
        return IsUndefinedWordListShown() && GetAllUndefinedWordsDialog().HasFocus();
    };
    windows_.rebuildList = [this] {
        if (IsUndefinedWordListShown()) GetAllUndefinedWordsDialog().RebuildListIfVisible();
    };
    windows_.backTranslationVisible = [] {
        return IsVadoVidedPaneCreated() && GetVadoVidedPane().IsVisible();
    };
    windows_.backTranslation = [](const std::u16string& text) {
        GetVadoVidedPane().SetSourceText(text);
    };
}

// The clients are kept as plain pointers, so they must outlive their use here or be replaced by
// null through another call.
void DocumentCompanions::SetApplets(AltSentenceChooserClient* chooser,
                                    FuzzyEditorClient* fuzzyEditor) {
    windows_.chooser = chooser;
    windows_.fuzzyEditor = fuzzyEditor;
}

void DocumentCompanions::Activate(bool active) {
    if (!active) {
        // Clears the list only if it shows this document. If another document has already taken it
        // over, its words stay.
        if (IsAllUndefinedWordsDialogVisible() &&
            GetAllUndefinedWordsDialog().Owner() == owner_.get())
            GetAllUndefinedWordsDialog().Clear();
        return;
    }
    dictionaries_.RetargetBrowser();
    try {
        // An engine without the scanning interface cannot serve the undefined-word windows, so
        // they are hidden before the list is considered for a new owner.
        const bool scans =
            static_cast<bool>(document_.GetTranslationEngine().As<IScanForUndefinedWords>());
        if (IsUndefinedWordsDialogVisible() && !scans) HideUndefinedWordDialogs();
        if (IsAllUndefinedWordsDialogVisible() &&
            GetAllUndefinedWordsDialog().Owner() != owner_.get())
            GetAllUndefinedWordsDialog().ShowFor(owner_.get());
    } catch (...) {
        // The windows stay as they were.
    }
}

void DocumentCompanions::UpdateSelectionWindows() {
    if (HaveSentencePropertiesWindow())
        GetSentencePropertiesWindow().apply = [this](const SentenceFlagCounts& counts) {
            if (ApplySentenceProperties(document_.Sentences(),
                                        document_.UserInterface().CurrentSelection(), counts))
                document_.UserInterface().InvalidateActiveView();
        };
    UpdateSelectionDependentWindows(document_, windows_);
}

// Both steps detach shared windows from this object: apply captures this, and the undefined-word
// windows may still refer to owner_, which is destroyed right after.
DocumentCompanions::~DocumentCompanions() {
    // The window applies to the next active document, set at its idle step.
    if (HaveSentencePropertiesWindow()) GetSentencePropertiesWindow().apply = nullptr;
    UnbindUndefinedWordDialogsFromView(owner_.get());
}

bool DocumentCompanions::OnCommand(int id) {
    if (id == companion_command::kAlternateWordsDialog) {
        RunAlternateWordsDialog(document_, parent_);
        return true;
    }
    if (id == companion_command::kUndefinedWordsDialog) {
        AllUndefinedWordsDialog& list = GetAllUndefinedWordsDialog();
        // The list changes owner only when it shows another document; repeating the command on the
        // same one just brings the window up.
        if (list.Owner() != owner_.get()) list.ShowFor(owner_.get());
        list.Show();
        return true;
    }
    return dictionaries_.OnCommand(id);
}

// An empty result means the id is not known here, so the caller can ask elsewhere; false means
// known but disabled.
std::optional<bool> DocumentCompanions::IsCommandEnabled(int id) {
    if (id == companion_command::kAlternateWordsDialog) return document_.CanShowAlternateWords();
    if (id == companion_command::kUndefinedWordsDialog) {
        try {
            // Asking the engine may throw. A menu or toolbar update must not fail for that, so an
            // error reads as disabled.
            return owner_->CanScanForUndefinedWords();
        } catch (...) {
            return false;
        }
    }
    return dictionaries_.IsCommandEnabled(id);
}

void DocumentCompanions::InitPopupMenu(QMenu* menu, const std::function<void(int)>& command) {
    InitDocumentPopupMenu(menu, submenus_, command);
}

void DocumentCompanions::ShowUndefinedWord(std::size_t start, std::size_t end) {
    ShowUndefinedWordsDialog(owner_.get(), std::int64_t(start), std::int64_t(end));
}

// Compares owner objects, not documents: two companions of the same document have different
// owners, and only the one that opened the list gets true.
bool DocumentCompanions::IsUndefinedWordListShown() const {
    return IsAllUndefinedWordsDialogVisible() &&
           GetAllUndefinedWordsDialog().Owner() == owner_.get();
}

// Progress is dropped unless the list shows this document, so a scan running in one document
// cannot overwrite the count displayed for another.
void DocumentCompanions::StartScanProgress(std::size_t total) {
    if (IsUndefinedWordListShown())
        GetAllUndefinedWordsDialog().StartScanProgress(std::uint32_t(total));
}

void DocumentCompanions::NoteScanningSentence(std::size_t index) {
    if (IsUndefinedWordListShown())
        GetAllUndefinedWordsDialog().AdvanceScanProgress(std::int64_t(index));
}
