// A document user interface for the document benchmarks: it answers nothing
// and shows nothing; a benchmark that wants to see messages overrides those.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "translation-editor/document/translator_assistant_doc.h"

// Lets document code run with nobody at the screen: messages and view requests are dropped, and
// each question gets a fixed answer at once. Confirmations are declined and no save path is given,
// while the properties for opening a document are accepted. The class holds no state, so an answer
// never depends on earlier calls.
class QuietInterface : public DocumentUserInterface {
  public:
    int UILanguage() const override { return 0; }
    void ShowErrorText(const std::u16string&) override {}
    void ReportOutOfMemory() override {}
    void ReportErrorCode(unsigned long) override {}
    void ReportHResult(HRESULT) override {}
    void ReportUnknownException() override {}
    void ShowAlert(Alert, const std::u16string&, const std::u16string&) override {}
    bool AskOkCancel(const std::u16string&) override { return false; }
    // No and not cancel, so the caller is told to go on without the thing it asked about.
    Answer AskYesNoCancel(const std::u16string&) override { return kNo; }
    void ShowMessage(const std::u16string&) override {}
    // An optional without a value, which is different from an empty path.
    std::optional<std::string> AskSavePath(const std::string&, bool) override { return {}; }
    void PostSaveAs() override {}
    // Accepts the properties just as the caller filled them in.
    bool AskOpenProperties(OpenDocumentProperties&) override { return true; }
    std::unique_ptr<TMXImportQuestions> MakeTMXImportQuestions(const std::string&) override {
        return nullptr;
    }
    // Callers get no window, so they must check for null before reporting progress.
    std::unique_ptr<ProgressWindow> CreateProgressWindow(const std::u16string&,
                                                         const std::u16string&,
                                                         const std::u16string&, bool) override {
        return nullptr;
    }
    void PumpMessages() override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void EnableMainWindow(bool) override {}
    void AddErrorLine(const std::u16string&, const std::u16string&) override {}
    void KickIdle() override {}
    // There is no host for background work, and callers have to allow for null here too.
    std::shared_ptr<BackgroundWorkHost> WorkHost() override { return nullptr; }
    // Stays the same after SwitchViews and RestoreViewKinds, since both ignore what they are
    // given.
    std::vector<std::string> ViewKinds() override { return {"SideBySide"}; }
    void SwitchViews(const std::string&) override {}
    void RestoreViewKinds(const std::vector<std::string>&) override {}
    void RefreshViews() override {}
};
