// Runs once per user. The first start shows a window, says "ready" on its
// standard output and waits; a later start hands its arguments over and ends.
// The first instance prints what it was handed and ends in turn.
// It is a COM server too: clients create "ZPSampleApplet.Application" by its
// ProgID; started by COM, it ends when its last client lets go.
#include <QLabel>
#include <cstdio>
#include <memory>

#include "framework/app_template_command_line.h"
#include "framework/ui/app_base.h"
#include "framework/ui/application_info.h"
#include "framework/ui/server_module.h"
#include "platform/com/dispatch_table.h"
#include "platform/ui/font_cache_leaks.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/sync.h"

namespace {

class SampleInfo : public ApplicationInfo {
  public:
    const char* GetProgramName() const override { return "ZPSampleApplet"; }
};

// {5A50E7A1-6C2B-4F1E-9D3A-2B7C1E0F4A11}
constexpr CLSID kSampleClsid = {
    0x5A50E7A1, 0x6C2B, 0x4F1E, {0x9D, 0x3A, 0x2B, 0x7C, 0x1E, 0x0F, 0x4A, 0x11}};

ModuleLock& SampleModuleLock();

// The automation object: "ProgramName" answers the program's name.
class SampleApplication : public DispatchObject<SampleApplication, IDispatch> {
  public:
    SampleApplication() : hold_(SampleModuleLock()) {}
    static const DispatchTable<SampleApplication>& DispatchTableOf(REFIID) {
        static const DispatchTable<SampleApplication> table{
            {u"ProgramName", 1, DISPATCH_METHOD, {}, [](SampleApplication&, DispatchCall& call) {
                 call.result = Variant(std::u16string_view(u"ZPSampleApplet"));
                 return S_OK;
             }}};
        return table;
    }

  private:
    ModuleLockHolder hold_;
};

ServerModule& SampleModule() {
    static ServerModule module(
        {{kSampleClsid, u"ZPSampleApplet.Application", [] {
              return ComPtr<IUnknown>(
                  make_com<ClassFactory<SampleApplication>>(&SampleModuleLock()));
          }}});
    return module;
}

ModuleLock& SampleModuleLock() { return SampleModule().Lock(); }

class SampleApp : public AppBase {
  public:
    bool StartProgram() override {
        const AppTemplateCommandLine commandLine(Arguments());
        // Set before the class objects are reachable, so no client's release goes unseen.
        if (commandLine.StartedByCOM()) {
            const DWORD mainThread = GetCurrentThreadId();
            SampleModuleLock().SetLastUnlockCallback(
                [mainThread] { PostThreadMessageW(mainThread, WM_QUIT, 0, 0); });
        }
        if (!StartCOMServer(SampleModule(), commandLine)) return false;
        window_ = std::make_unique<QLabel>("sample");
        SetMainWindow(window_.get());
        window_->show();
        EnableIdleTimer(true, 3000);
        std::printf("ready\n");
        std::fflush(stdout);
        return true;
    }

    // Widgets go before the application object does.
    int EndProgram() override {
        SampleModuleLock().SetLastUnlockCallback({});
        SampleModule().RevokeServerClassObjects();
        window_.reset();
        return 0;
    }

    std::optional<RunningInstance> FindRunningInstance() override { return FindInstanceByLock(); }

    void OnInstanceHandOver(const std::vector<std::string>& arguments) override {
        AppBase::OnInstanceHandOver(arguments);
        std::printf("handed over:");
        for (const auto& argument : arguments) std::printf(" %s", argument.c_str());
        std::printf("\n");
        std::fflush(stdout);
        PostQuitMessage(0);
    }

  private:
    // Made once the application object exists.
    std::unique_ptr<QLabel> window_;
};

}  // namespace

int main(int argc, char** argv) {
    SampleInfo info;
    SampleApp app;
    return app.Main(argc, argv);
}
