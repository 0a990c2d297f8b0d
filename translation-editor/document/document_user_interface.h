// What the translation document needs of the program's windows: alerts and questions, the
// progress window of long passes, the message pump, the main window's state, the error log and
// the document's views. The editor's window layer implements it; tests script it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/win32/types.h"
#include "translation-editor/document/background_work_host.h"
#include "translation-editor/exchange/tmx_import.h"
#include "translation-editor/sentences/document_failure_messages.h"
#include "translation-editor/sentences/sentence_database.h"

// The small progress window of a pass on the user-interface thread (caption, label, bar and a
// "position / total" line); the caller drives it between steps.
class ProgressWindow {
  public:
    virtual ~ProgressWindow() = default;
    virtual void SetRange(long maximum) = 0;
    // Writes the count line with (position, range maximum) and moves the bar.
    virtual void Update(long position) = 0;
    virtual void Show() = 0;
    virtual bool Cancelled() const = 0;
};

// What the open-properties dialog fixes for a text-like file. An index of -1 hides its row.
struct OpenDocumentProperties {
    std::string path;
    std::string languagePair;
    std::string styleName;
    int fileTypeIndex = 0;  // 0 Text, 1 HTML
    int codePageIndex = 0;  // 0 Auto, else 1 + the index in installedCodePages
    std::vector<unsigned> installedCodePages;
};

class DocumentUserInterface : public FailureAlerts {
  public:
    enum Alert { kInformation = 302, kError = 304 };
    enum Answer { kYes, kNo, kCancel };

    // Alert 302 or 304 with the text and ^1.
    virtual void ShowAlert(Alert alert, const std::u16string& text,
                           const std::u16string& arg1 = {}) = 0;
    // Caution alert with OK and Cancel; true for OK.
    virtual bool AskOkCancel(const std::u16string& text) = 0;
    virtual Answer AskYesNoCancel(const std::u16string& text) = 0;
    // An exclamation message box.
    virtual void ShowMessage(const std::u16string& text) = 0;
    // The save dialog from the proposed name; empty for Cancel.
    virtual std::optional<std::string> AskSavePath(const std::string& proposed, bool replace) = 0;
    // Posts File Save As to the main window.
    virtual void PostSaveAs() = 0;
    // False for Cancel; the dialog may change the pair, style and the two indexes.
    virtual bool AskOpenProperties(OpenDocumentProperties& properties) = 0;
    // What the TMX import of the file asks of the installed engines and of the user.
    virtual std::unique_ptr<TMXImportQuestions> MakeTMXImportQuestions(const std::string& path) = 0;

    // Null when the window cannot be made.
    virtual std::unique_ptr<ProgressWindow> CreateProgressWindow(const std::u16string& caption,
                                                                 const std::u16string& label,
                                                                 const std::u16string& countFormat,
                                                                 bool noCancel) = 0;
    virtual void PumpMessages() = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    virtual void EnableMainWindow(bool enable) = 0;

    // A line for the error log window, in both languages.
    virtual void AddErrorLine(const std::u16string& english, const std::u16string& japanese) = 0;
    // Posts the idle kick (874) to the main window; called from watcher threads.
    virtual void KickIdle() = 0;
    // What the background workers of the document report to; null only where no worker runs.
    virtual std::shared_ptr<BackgroundWorkHost> WorkHost() = 0;

    // The kind names of the document's views, in view order; switching every view to a kind.
    virtual std::vector<std::string> ViewKinds() = 0;
    virtual void SwitchViews(const std::string& kind) = 0;
    // One kind per window in view order: extra windows close, extra kinds open new windows.
    virtual void RestoreViewKinds(const std::vector<std::string>& kinds) = 0;
    virtual void RefreshViews() = 0;
    // The undefined-word windows read the document's dictionaries and words again.
    virtual void RefreshUndefinedWordDialogs() {}
    // The main window's engine and style choosers show the active document's again.
    virtual void RefreshEngineChoosers() {}
    // The companion programs follow the document's engine and style again, when its window is
    // the active one.
    virtual void UpdateCompanionPrograms() {}
    // Tells the framework's recently used files.
    virtual void AddToRecentFiles(const std::string&) {}

    // The document commands' window side. Without an active view the selection is empty and
    // the view calls do nothing.
    virtual SentenceSelection CurrentSelection() { return SentenceSelection{}; }
    virtual void ShowSentence(std::size_t) {}
    // Selects a range of a sentence's source in the active view, scrolled into view.
    virtual void SelectSourceRange(std::size_t /*sentence*/, std::size_t /*start*/,
                                   std::size_t /*end*/) {}
    // The notice that no further undefined word was found (or a beep, as the user chose).
    virtual void ShowUndefinedWordNotFound() {}
    // The Undefined Words window on the word found at [start, end) of the source text.
    virtual void ShowUndefinedWordsDialog(std::size_t /*start*/, std::size_t /*end*/) {}
    // Selects a range of a sentence's translation in the active view, scrolled into view.
    virtual void SelectTranslationRange(std::size_t /*sentence*/, std::size_t /*start*/,
                                        std::size_t /*end*/) {}
    // The active view repaints as a whole.
    virtual void InvalidateActiveView() {}
    // Empties the engine error log window.
    virtual void ClearErrorLog() {}
    // An ask-before question by template; yes without asking while the preference is off.
    virtual bool AskBeforeWithPostEdited(int /*templateId*/, const char* /*preference*/) {
        return true;
    }
    // The All Undefined Words window: shown for this document's active view; told how many
    // sentences its scan covers and which one is being scanned.
    virtual bool IsAllUndefinedWordsDialogVisible() { return false; }
    virtual void StartScanProgress(std::size_t /*total*/) {}
    virtual void NoteScanningSentence(std::size_t /*index*/) {}
    // The save dialog of a text file from a proposed name; empty for Cancel.
    virtual std::optional<std::string> AskTextSavePath(const std::u16string& /*proposed*/) {
        return std::nullopt;
    }
    // The active view's selected text on a side (0 source, 1 translation), or the word at its
    // caret; empty without a view.
    virtual std::u16string SelectedText(int /*side*/) { return {}; }
    // The dictionary browser, pointed at the document's engine, edits the entry to be added to
    // the target dictionary; waits a bounded time for its window. False without a browser.
    virtual bool EditInDictionaryBrowser(IDispatch* /*entry*/,
                                         const std::u16string& /*sourceDictionary*/,
                                         const std::u16string& /*targetDictionary*/) {
        return false;
    }
    // The tick count of the last character typed into a view; 0 before any.
    virtual DWORD LastTypingTickCount() { return 0; }
};
