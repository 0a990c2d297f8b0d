// The translation editor as a program: its information object, its automation object and the
// application object that starts the program, opens documents (each file once) and turns the
// failures of commands into alerts.
#pragma once

#include <QWidget>
#include <memory>
#include <string>

#include "framework/ui/app_base.h"
#include "framework/ui/application_info.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/errorinfo.h"

class AltSentenceChooserClient;
class FuzzyEditorClient;
class MainFrame;
class ServerModule;
class TranslatorAssistantDoc;
class ZTTADocManager;
class EditorWorkHost;
class EngineLocatorRegistration;

// {A2351F60-E444-481a-BA48-ADFEFDE53361}
inline constexpr CLSID CLSID_RivezurorudIdoredozaApplication = {
    0xA2351F60, 0xE444, 0x481a, {0xBA, 0x48, 0xAD, 0xFE, 0xFD, 0xE5, 0x33, 0x61}};
// {F6CFD176-86C5-4EF9-B5DC-FA89648BE471}
inline constexpr IID IID_IRivezurorudIdoredozaApplication = {
    0xF6CFD176, 0x86C5, 0x4EF9, {0xB5, 0xDC, 0xFA, 0x89, 0x64, 0x8B, 0xE4, 0x71}};
inline constexpr char16_t kApplicationProgId[] = u"ZPRivezurorudIdoredoza.Application";

// The automation interface has no members of its own.
struct IRivezurorudIdoredozaApplication : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IRivezurorudIdoredozaApplication;

  protected:
    ~IRivezurorudIdoredozaApplication() = default;
};

class TAAppInfo : public ApplicationInfo {
  public:
    const char* GetProgramName() const override { return "ZPRivezurorudIdoredoza"; }
    // "An exception occurred in processing that command. 0x…" in alert 304, one at a time.
    void ReportHResult(HRESULT hr) override;
    const char* GetDisplayTitle() const override;

  private:
    mutable std::string title_;
};

class TranslatorAssistantApplication
    : public DispatchObject<TranslatorAssistantApplication, IRivezurorudIdoredozaApplication,
                            ISupportErrorInfo> {
  public:
    TranslatorAssistantApplication();
    ~TranslatorAssistantApplication();
    static const DispatchTable<TranslatorAssistantApplication>& DispatchTableOf(REFIID iid);
    // S_OK for the automation interface, S_FALSE for others.
    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;
};

// The one class of the program's COM server.
ServerModule& EditorServerModule();

class TranslatorAssistantApp : public AppBase {
  public:
    TranslatorAssistantApp();
    ~TranslatorAssistantApp() override;

    bool StartProgram() override;
    int EndProgram() override;
    std::optional<RunningInstance> FindRunningInstance() override { return FindInstanceByLock(); }
    // A later start's files open here (each only once).
    void OnInstanceHandOver(const std::vector<std::string>& arguments) override;

    // The open document of that file (its window is activated) or the file opened; none when
    // it cannot be read. Paths are compared canonically, so a link to an open file finds it.
    TranslatorAssistantDoc* OpenDocumentFile(const std::string& path);
    // The application's commands (About, options, windows ...); false for others.
    bool OnCommand(int id);
    std::optional<bool> IsCommandEnabled(int id);
    // The check mark of the commands that show a window or a setting; none for others.
    std::optional<bool> IsCommandChecked(int id) const;
    // The companion windows of the process: pointed at the active document.
    AltSentenceChooserClient& AltSentenceChooser() { return *altSentenceChooser_; }
    FuzzyEditorClient& FuzzyEditor() { return *fuzzyEditor_; }
    // The main window lost activation: companions the user hid are let go.
    void ReleaseHiddenCompanions();

    // A failure that escaped an event handler: the editor's own failure kinds go through the
    // failure table, a file-system failure is a file exception, anything else "An unspecified
    // error occured.". While one of these alerts shows, a further failure (a paint failing again
    // beneath it) is only written to standard error.
    static void ProcessWndProcException(std::exception_ptr failure);

    MainFrame* Frame() const { return frame_.get(); }
    ZTTADocManager* DocManager() const { return docManager_.get(); }
    bool AnyDocumentOpen() const;

  private:
    class StatusIdler;
    TranslatorAssistantDoc* ActiveDocument() const;
    // Points the companions at the document whose window became active (or detaches them).
    void ActivateDocument(TranslatorAssistantDoc* document, bool active);
    void ToggleAltSentenceWindow();
    void ToggleFuzzyWindow();
    void ToggleVadoVidedWindow();
    void OpenRecentFile(std::size_t index);
    // No other program serves the engine locator yet: the editor serves it while it runs.
    std::unique_ptr<EngineLocatorRegistration> locator_;
    std::unique_ptr<MainFrame> frame_;
    std::shared_ptr<EditorWorkHost> workHost_;
    std::unique_ptr<ZTTADocManager> docManager_;
    std::unique_ptr<StatusIdler> statusIdler_;
    std::unique_ptr<AltSentenceChooserClient> altSentenceChooser_;
    std::unique_ptr<FuzzyEditorClient> fuzzyEditor_;
    bool startedByCOM_ = false;
};
