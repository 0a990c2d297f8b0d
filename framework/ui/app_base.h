// The application class every desktop program derives its own from. It fixes
// the start-up order all programs share (single instance, interface language,
// COM, the program's own start, the working folder), runs the message loop
// with its idle tasks and loop-level alerts, and ends the program.
#pragma once

#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/idle_owner.h"
#include "framework/ui/file_association.h"
#include "framework/ui/ole_message_filter.h"
#include "platform/com/comptr.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/recent_file_list.h"
#include "platform/win32/message_queue.h"

class QWidget;
class AppTemplateCommandLine;
class ServerModule;
class InstanceHandOverServer;
class SingleInstanceLock;
namespace ui {
class Application;
class MessageLoop;
}  // namespace ui

// Where a running instance of the program can be reached.
struct RunningInstance {
    std::filesystem::path socketPath;
};

class AppBase : public IdleOwner {
  public:
    AppBase();
    ~AppBase() override;
    AppBase(const AppBase&) = delete;
    AppBase& operator=(const AppBase&) = delete;

    // The process's application object; null when there is none.
    static AppBase* Instance();

    // Start-up, message loop, exit: the program's main calls this once.
    int Main(int argc, char** argv);

    // The start-up sequence; false ends the program without a message loop.
    bool InitInstance();
    int ExitInstance();
    // Runs the message loop until WM_QUIT; its exit code.
    int Run();

    // One idle step: the base step first (count 0), then the idle tasks.
    // Exceptions become alerts, after which it answers true.
    bool OnIdle(long count);
    // Dispatches one message of the thread queue; exceptions become alerts.
    bool PumpMessage(const MSG& msg);

    // Wakes idle processing every period (the programs use 3000 ms) by posting
    // the message "bogus" to this thread. A second "on" keeps the one timer.
    void EnableIdleTimer(bool on, int periodMs);
    bool IdleTimerRunning() const { return idleTimer_ != nullptr; }

    // The program's own start: windows, command line; false ends the program.
    virtual bool StartProgram() = 0;
    // Clean-up before the exit (windows the program owns go here); non-zero
    // makes the exit code 1.
    virtual int EndProgram() { return 0; }
    // The folder of the program file, with a trailing separator.
    virtual std::string GetProgramFolder();
    virtual std::string GetHelpFilePath(const std::string& folder);
    // The program name and "_E", "_J" or "_S" by interface language.
    std::string GetHelpFileBaseName() const;
    // Several instances by default; programs that run once return
    // FindInstanceByLock().
    virtual std::optional<RunningInstance> FindRunningInstance() { return std::nullopt; }
    // The program name's hash (NameHash with the bound 0x7FFFFFFF).
    virtual int32_t GetInstanceID() const;
    // Hands this start's command line to the running instance; false ends
    // this start.
    virtual bool ActivateRunningInstance(const RunningInstance& instance);
    // A later start handed its command line over: the base shows the main
    // window again and brings it forward.
    virtual void OnInstanceHandOver(const std::vector<std::string>& arguments);
    // Registers the program's class objects, and its registry entries unless
    // COM started it (-Embedding, -Automation). False when this run only
    // registered (-RegServer) or unregistered (-UnregServer) the server.
    bool StartCOMServer(ServerModule& module, const AppTemplateCommandLine& commandLine);
    // Replaces any message filter of the main thread by a MyOleMessageFilter; the result of
    // its registration.
    virtual HRESULT InstallMessageFilter();
    class MyOleMessageFilter;

    // The program's profile: HKEY_CURRENT_USER\Software\Zentrovia\ZTPro\<program name>, the
    // key of its preference files too.
    ui::AppProfile& Profile() { return profile_; }
    // Reads the recent-file list of that many entries from the profile; the exit saves it.
    void LoadStdProfileSettings(std::size_t maxRecentFiles);
    // Null before LoadStdProfileSettings.
    ui::RecentFileList* GetRecentFileList() { return recentFiles_.get(); }
    void AddToRecentFileList(const std::filesystem::path& file);

    // Opens the program's help.
    virtual void WinHelp();
    // Registers a document type of this program file (see file_association.h).
    void RegisterFileAssociation(const std::string& programId, const std::string& description,
                                 const std::string& extension, int iconNumber,
                                 FileAssociationMode mode);

    QWidget* GetMainWindow() const { return mainWindow_; }
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }
    // The arguments after the program name.
    const std::vector<std::string>& Arguments() const { return arguments_; }
    void SetArguments(std::vector<std::string> arguments) { arguments_ = std::move(arguments); }

    // The program's single-instance lock: empty while this start holds it,
    // the instance to hand over to while another one does.
    std::optional<RunningInstance> FindInstanceByLock();

    // Sum of the bytes (as signed 8-bit values) shifted left by their index
    // mod 32, with 32-bit wrap-around; the signed remainder by the bound.
    static int32_t NameHash(const char* text, int32_t bound);

  private:
    void StartHandOverServer();

    ComPtr<OleMessageFilter> messageFilter_;
    ui::AppProfile profile_;
    std::unique_ptr<ui::RecentFileList> recentFiles_;
    std::unique_ptr<QTimer> idleTimer_;
    std::unique_ptr<ui::MessageLoop> loop_;
    std::unique_ptr<SingleInstanceLock> lock_;
    std::unique_ptr<InstanceHandOverServer> handOver_;
    QPointer<QWidget> mainWindow_;
    std::vector<std::string> arguments_;
    DWORD threadId_;
    int loopExitCode_ = 0;
    bool comInitialized_ = false;
};

// Opens the help of a path without extension: the folder page "index.htm"
// below it, with the desktop's opener. False when there is none.
bool ShowHelpFile(const std::string& pathWithoutExtension);
