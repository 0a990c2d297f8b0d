// Runs once per user. The first start shows a window, says "ready" on its
// standard output and waits; a later start hands its arguments over and ends.
// The first instance prints what it was handed and ends in turn.
#include <QLabel>
#include <cstdio>
#include <memory>

#include "framework/ui/app_base.h"
#include "framework/ui/application_info.h"
#include "platform/ui/font_cache_leaks.h"
#include "platform/win32/message_queue.h"

namespace {

class SampleInfo : public ApplicationInfo {
  public:
    const char* GetProgramName() const override { return "ZPSampleApplet"; }
};

class SampleApp : public AppBase {
  public:
    bool StartProgram() override {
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
