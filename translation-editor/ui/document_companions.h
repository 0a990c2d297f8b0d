// One document's dialogs and companion programs as its window reaches them: the dictionary,
// example-sentence and options-panel commands, the Alternate Word dialog, the two undefined-word
// windows and the lists of the document's menus. The editor's shell keeps one beside each
// document and routes its window's commands and menus through it.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "translation-editor/document/dictionary_commands.h"
#include "translation-editor/document/document_submenus.h"
#include "translation-editor/document/selection_windows.h"
#include "translation-editor/document/undefined_words_model.h"

class QMenu;
class QWidget;
class TranslatorAssistantDoc;

namespace companion_command {
inline constexpr int kAlternateWordsDialog = 33101;
inline constexpr int kUndefinedWordsDialog = 30002;
}  // namespace companion_command

class DocumentCompanions {
  public:
    // editTranslationOptions: the shell's options editor on a panel (null: its first page).
    DocumentCompanions(TranslatorAssistantDoc& document, QWidget* parent,
                       std::function<void(const char* panel)> editTranslationOptions);
    ~DocumentCompanions();
    DocumentCompanions(const DocumentCompanions&) = delete;
    DocumentCompanions& operator=(const DocumentCompanions&) = delete;

    // False for an id of no command here; failures are thrown to the shell's alerts.
    bool OnCommand(int id);
    std::optional<bool> IsCommandEnabled(int id);
    // Greys and fills a menu about to open; its items run command.
    void InitPopupMenu(QMenu* menu, const std::function<void(int)>& command);

    // The undefined-word windows on this document: the word found by Find Next, the scan's
    // progress while the list shows this document.
    void ShowUndefinedWord(std::size_t start, std::size_t end);
    bool IsUndefinedWordListShown() const;
    void StartScanProgress(std::size_t total);
    void NoteScanningSentence(std::size_t index);

    // The document's window became the active one, or stopped being it: the dictionary browser
    // takes its engine and style, the undefined-word windows go when its engine cannot scan,
    // and the list of all undefined words shows its words. Failures are ignored.
    void Activate(bool active);

    // The idle step of the active document: the properties windows, the undefined-word windows,
    // the program's chooser and fuzzy-match editor and the back-translation window follow its
    // selection; the Sentence Properties window applies to it.
    void UpdateSelectionWindows();
    // The program-wide applet clients (either may be null).
    void SetApplets(AltSentenceChooserClient* chooser, FuzzyEditorClient* fuzzyEditor);

    UndefinedWordsOwner& UndefinedWords() { return *owner_; }
    DictionaryCommands& Dictionaries() { return dictionaries_; }
    DocumentSubmenus& Submenus() { return submenus_; }

  private:
    TranslatorAssistantDoc& document_;
    QWidget* parent_;
    std::unique_ptr<UndefinedWordsOwner> owner_;
    DictionaryCommands dictionaries_;
    DocumentSubmenus submenus_;
    SelectionDependentWindows windows_;
};
