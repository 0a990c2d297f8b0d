#include "framework/ui/app_base.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProcess>
#include <QWidget>

#include "framework/ansi_text.h"
#include "framework/app_template_command_line.h"
#include "framework/common_prefs.h"
#include "framework/system_shims.h"
#include "framework/ui/app_message_filter.h"
#include "framework/ui/application_info.h"
#include "framework/ui/loop_error_alerts.h"
#include "framework/ui/server_module.h"
#include "framework/ui/single_instance.h"
#include "framework/ui/window_placement.h"
#include "platform/com/apartment.h"
#include "platform/ui/application.h"
#include "platform/ui/message_loop.h"
#include "platform/win32/sync.h"

namespace {

AppBase* theApp = nullptr;

constexpr int32_t kInstanceIdBound = 0x7FFFFFFF;
constexpr std::size_t kRecentFileCount = 10;

// Input starts a new idle pass, as any message but the repetitive ones does.
class InputWatcher : public QObject {
  public:
    explicit InputWatcher(ui::MessageLoop& loop) : loop_(loop) {}
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::Wheel:
                loop_.RestartIdle();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    ui::MessageLoop& loop_;
};

}  // namespace

AppBase::AppBase() : threadId_(GetCurrentThreadId()) {
    // Messages may be posted to this thread before its loop runs.
    win32::EnsureMessageQueue();
    if (theApp == nullptr) theApp = this;
    // What escapes the loop is reported; a program may put its own handler in place.
    ui::SetEscapedExceptionHandler(ReportLoopException);
}

AppBase::~AppBase() {
    EnableIdleTimer(false, 0);
    ClearIdlers();
    if (theApp == this) theApp = nullptr;
}

AppBase* AppBase::Instance() { return theApp; }

int AppBase::Main(int argc, char** argv) {
    ui::Application application(argc, argv);
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    SetArguments(std::move(arguments));
    if (InitInstance()) Run();
    const int exitCode = ExitInstance();
    // Qt objects of ours must not outlive the application object.
    EnableIdleTimer(false, 0);
    return exitCode;
}

bool AppBase::InitInstance() {
    try {
        if (auto running = FindRunningInstance()) {
            if (!ActivateRunningInstance(*running)) return false;
        }
        LoadUILanguagePreference();
        if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return false;
        comInitialized_ = true;
        InstallMessageFilter();
        if (!StartProgram()) return false;
        // The profile shares the key of the program's preference files.
        const ApplicationInfo* info = ApplicationInfo::Instance();
        std::u16string programName;
        AnsiStringToWString(programName, info != nullptr ? info->GetProgramNameString() : "");
        profile_.SetRegistryKey(u"Zentrovia\\ZTPro");
        profile_.SetProfileName(programName);
        LoadStdProfileSettings(kRecentFileCount);
        SetWorkingFolderToDocuments();
        // A program that runs once now answers later starts.
        if (lock_ && lock_->Acquired()) StartHandOverServer();
        return true;
    } catch (...) {
        return false;
    }
}

int AppBase::ExitInstance() {
    CoSuspendClassObjectsCompat();
    const int programResult = EndProgram();
    const int loopResult = loopExitCode_;
    if (recentFiles_) recentFiles_->WriteList(profile_);
    handOver_.reset();
    if (messageFilter_) {
        messageFilter_->Revoke();
        messageFilter_ = nullptr;
    }
    if (comInitialized_) {
        CoUninitialize();
        comInitialized_ = false;
    }
    return loopResult != 0 || programResult != 0 ? 1 : 0;
}

HRESULT AppBase::InstallMessageFilter() {
    IMessageFilter* previous = nullptr;
    if (SUCCEEDED(CoRegisterMessageFilter(nullptr, &previous)) && previous) previous->Release();
    messageFilter_ = make_com<MyOleMessageFilter>();
    return messageFilter_->Register();
}

void AppBase::LoadStdProfileSettings(std::size_t maxRecentFiles) {
    recentFiles_ = std::make_unique<ui::RecentFileList>(maxRecentFiles);
    recentFiles_->ReadList(profile_);
}

void AppBase::AddToRecentFileList(const std::filesystem::path& file) {
    if (recentFiles_) recentFiles_->Add(file);
}

int AppBase::Run() {
    loop_ = std::make_unique<ui::MessageLoop>(
        ui::MessageLoop::Handlers{[this](const MSG& msg) { PumpMessage(msg); },
                                  [this](long count) { return OnIdle(count); }});
    InputWatcher watcher(*loop_);
    QCoreApplication::instance()->installEventFilter(&watcher);
    loopExitCode_ = loop_->Run();
    QCoreApplication::instance()->removeEventFilter(&watcher);
    loop_.reset();
    return loopExitCode_;
}

bool AppBase::OnIdle(long count) {
    try {
        // The class library's own idle work wants the first step.
        if (count < 1) return true;
        return RunIdlers();
    } catch (...) {
        // The program's handler, as for any other failure its loop meets.
        ui::HandleEscapedException(std::current_exception());
        return true;
    }
}

bool AppBase::PumpMessage(const MSG& msg) {
    try {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    } catch (...) {
        ui::HandleEscapedException(std::current_exception());
    }
    return true;
}

void AppBase::EnableIdleTimer(bool on, int periodMs) {
    if (on == IdleTimerRunning()) return;
    if (!on) {
        idleTimer_.reset();
        return;
    }
    idleTimer_ = std::make_unique<QTimer>();
    idleTimer_->setInterval(periodMs);
    const DWORD thread = threadId_;
    QObject::connect(idleTimer_.get(), &QTimer::timeout, [thread] {
        static const UINT bogus = ui::RegisterWindowMessageA("bogus");
        PostThreadMessageA(thread, bogus, 0, 0);
    });
    idleTimer_->start();
}

std::string AppBase::GetProgramFolder() {
    std::string folder = QCoreApplication::applicationDirPath().toStdString();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string AppBase::GetHelpFilePath(const std::string& folder) {
    return folder + GetHelpFileBaseName();
}

std::string AppBase::GetHelpFileBaseName() const {
    const ApplicationInfo* info = ApplicationInfo::Instance();
    std::string name = info != nullptr ? info->GetProgramName() : "";
    switch (UILanguageState::GetLanguage()) {
        case kUILanguageEnglish:
            return name + "_E";
        case kUILanguageJapanese:
            return name + "_J";
        default:
            return name + "_S";
    }
}

int32_t AppBase::GetInstanceID() const {
    const ApplicationInfo* info = ApplicationInfo::Instance();
    return NameHash(info != nullptr ? info->GetProgramName() : "", kInstanceIdBound);
}

void AppBase::WinHelp() { ShowHelpFile(GetHelpFilePath(GetProgramFolder())); }

void AppBase::RegisterFileAssociation(const std::string& programId, const std::string& description,
                                      const std::string& extension, int iconNumber,
                                      FileAssociationMode mode) {
    ::RegisterFileAssociation(programId, description, extension, iconNumber, mode,
                              AppTemplateCommandLine(Arguments()),
                              QCoreApplication::applicationFilePath().toStdString());
}

bool AppBase::StartCOMServer(ServerModule& module, const AppTemplateCommandLine& commandLine) {
    const std::u16string programPath = QCoreApplication::applicationFilePath().toStdU16String();
    if (commandLine.HasSwitch("UnregServer")) {
        module.UnregisterServer();
        return false;
    }
    if (commandLine.HasSwitch("RegServer")) {
        module.RegisterServer(programPath);
        return false;
    }
    module.RegisterServerClassObjects();
    if (!commandLine.StartedByCOM()) module.RegisterServer(programPath);
    return true;
}

bool AppBase::ActivateRunningInstance(const RunningInstance& instance) {
    HandOverToRunningInstance(instance.socketPath, Arguments());
    return false;
}

void AppBase::OnInstanceHandOver(const std::vector<std::string>&) {
    if (QWidget* window = GetMainWindow()) {
        if (window->isMinimized()) window->showNormal();
        window->raise();
        window->activateWindow();
    }
}

std::optional<RunningInstance> AppBase::FindInstanceByLock() {
    if (!lock_) {
        const ApplicationInfo* info = ApplicationInfo::Instance();
        lock_ = std::make_unique<SingleInstanceLock>(info != nullptr ? info->GetProgramNameString()
                                                                     : std::string("program"));
    }
    if (lock_->Acquired()) return std::nullopt;
    return RunningInstance{lock_->SocketPath()};
}

void AppBase::StartHandOverServer() {
    handOver_ = std::make_unique<InstanceHandOverServer>(
        lock_->SocketPath(),
        [this](const std::vector<std::string>& arguments) { OnInstanceHandOver(arguments); });
}

int32_t AppBase::NameHash(const char* text, int32_t bound) {
    uint32_t sum = 0;
    for (uint32_t i = 0; text[i] != '\0'; ++i) {
        const auto byte =
            static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])));
        sum += byte << (i % 32);
    }
    return static_cast<int32_t>(sum) % bound;
}

bool ShowHelpFile(const std::string& pathWithoutExtension) {
    const std::filesystem::path index = std::filesystem::path(pathWithoutExtension) / "index.htm";
    std::error_code error;
    if (!std::filesystem::is_regular_file(index, error)) return false;
    // An argument vector, never a shell line.
    return QProcess::startDetached(QStringLiteral("xdg-open"),
                                   {QString::fromStdString(index.string())});
}
