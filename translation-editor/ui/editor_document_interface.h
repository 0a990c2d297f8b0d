// The translation document's window layer in the editor: alerts and questions as dialogs, the
// progress window, the message pump and the main window's state. The views and the error log
// window belong to the editor's shell, which fills in the hooks.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "translation-editor/document/document_user_interface.h"
#include "translation-editor/ui/application_failure_alerts.h"

// A forward declaration is enough to name the return type below, but code that lets the returned
// unique_ptr destroy the dialog needs the full <QFileDialog> header.
class QFileDialog;

// The save dialog of a text file: "*.txt", the suffix added, a question before overwriting.
std::unique_ptr<QFileDialog> MakeTextSaveDialog(QWidget* parent, const std::u16string& proposed,
                                                int language);

// One object serves a document as its whole view of the user interface. The public std::function
// members are often named like the method that calls them, apart from the first letter:
// ShowSentence() tests and calls showSentence. The methods check only that a hook is set, so
// whatever a hook captures must stay alive until the hook is cleared or this object is gone.
class EditorDocumentInterface : public DocumentUserInterface {
  public:
    // The main window may be null: dialogs then get a null parent and EnableMainWindow does
    // nothing.
    explicit EditorDocumentInterface(std::shared_ptr<BackgroundWorkHost> workHost,
                                     QWidget* mainWindow = nullptr);

    // The language comes from the same object that shows the failure alerts, so the dialogs here
    // and those alerts follow one setting.
    int UILanguage() const override { return alerts_.UILanguage(); }
    void ShowErrorText(const std::u16string& text) override { alerts_.ShowErrorText(text); }
    void ReportOutOfMemory() override { alerts_.ReportOutOfMemory(); }
    void ReportErrorCode(unsigned long code) override { alerts_.ReportErrorCode(code); }
    void ReportHResult(HRESULT hr) override { alerts_.ReportHResult(hr); }
    void ReportUnknownException() override { alerts_.ReportUnknownException(); }

    void ShowAlert(Alert alert, const std::u16string& text, const std::u16string& arg1) override;
    bool AskOkCancel(const std::u16string& text) override;
    Answer AskYesNoCancel(const std::u16string& text) override;
    void ShowMessage(const std::u16string& text) override;
    std::optional<std::string> AskSavePath(const std::string& proposed, bool replace) override;
    void PostSaveAs() override;
    bool AskOpenProperties(OpenDocumentProperties& properties) override;
    std::unique_ptr<TMXImportQuestions> MakeTMXImportQuestions(const std::string& path) override;
    std::unique_ptr<ProgressWindow> CreateProgressWindow(const std::u16string& caption,
                                                         const std::u16string& label,
                                                         const std::u16string& countFormat,
                                                         bool noCancel) override;
    void PumpMessages() override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void EnableMainWindow(bool enable) override;
    void AddErrorLine(const std::u16string& english, const std::u16string& japanese) override;
    void KickIdle() override;
    // Hands out a shared reference, so a background job that keeps it can outlive this interface
    // without losing the host.
    std::shared_ptr<BackgroundWorkHost> WorkHost() override { return workHost_; }
    std::vector<std::string> ViewKinds() override;
    void SwitchViews(const std::string& kind) override;
    void RestoreViewKinds(const std::vector<std::string>& kinds) override;
    void RefreshViews() override;
    void RefreshUndefinedWordDialogs() override;
    void RefreshEngineChoosers() override;
    void UpdateCompanionPrograms() override;
    SentenceSelection CurrentSelection() override;
    void ShowSentence(std::size_t index) override;
    std::u16string SelectedText(int side) override;
    void InvalidateActiveView() override;
    void SelectSourceRange(std::size_t sentence, std::size_t start, std::size_t end) override;
    void SelectTranslationRange(std::size_t sentence, std::size_t start, std::size_t end) override;
    void ShowUndefinedWordNotFound() override;
    void ClearErrorLog() override;
    bool AskBeforeWithPostEdited(int templateId, const char* preference) override;
    DWORD LastTypingTickCount() override;
    std::optional<std::string> AskTextSavePath(const std::u16string& proposed) override;
    // Into the program's recent-file list (none without an application object).
    void AddToRecentFiles(const std::string& path) override;
    void ShowUndefinedWordsDialog(std::size_t start, std::size_t end) override;
    bool IsAllUndefinedWordsDialogVisible() override;
    void StartScanProgress(std::size_t total) override;
    void NoteScanningSentence(std::size_t index) override;

    // The shell's parts.
    std::function<SentenceSelection()> currentSelection;
    // The int is the side given to SelectedText, passed on unchanged and unchecked.
    std::function<std::u16string(int)> selectedText;
    std::function<void(std::size_t)> showSentence;
    std::function<void()> invalidateView;
    // (sentence, start, end, source side)
    std::function<void(std::size_t, std::size_t, std::size_t, bool)> selectRange;
    std::function<void()> clearErrorLog;
    // Receives one finished line, already in the interface language.
    std::function<void(const std::u16string&)> errorLog;
    // Should return one entry per view, because SwitchViews takes the number of views from the
    // length of this list.
    std::function<std::vector<std::string>()> viewKinds;
    // The list comes from SwitchViews, sized to the current views, or from RestoreViewKinds,
    // passed on as the caller gave it. Its length isn't checked on the way, so the hook must cope
    // with one that doesn't match the open views.
    std::function<void(const std::vector<std::string>&)> restoreViews;
    std::function<void()> refreshViews;
    std::function<void()> refreshEngineChoosers;
    std::function<void()> updateCompanionPrograms;
    std::function<void()> saveAs;
    // The document's undefined-word windows.
    std::function<void(std::size_t start, std::size_t end)> showUndefinedWord;
    std::function<bool()> undefinedWordListShown;
    // Gets the number of sentences before the scan's noteScanningSentence calls; the order is up
    // to the scanning code, as the two methods forward independently and keep no state.
    std::function<void(std::size_t total)> startScanProgress;
    std::function<void(std::size_t index)> noteScanningSentence;

  private:
    ApplicationFailureAlerts alerts_;
    std::shared_ptr<BackgroundWorkHost> workHost_;
    // A QPointer turns null by itself when the widget is destroyed, so a late call sees no window
    // instead of a dangling pointer.
    QPointer<QWidget> mainWindow_;
    // Set once in the constructor and only read afterwards, so KickIdle needs no lock for it.
    DWORD uiThread_;
};
