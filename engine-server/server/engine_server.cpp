/*
 * Turns a command line into one result: help or version text, a refused option, a change of
 * registration, or a run as a COM server. The serving thread registers its class object and then
 * stays in a message loop. The last release and the first-client timer both end that loop by
 * posting WM_QUIT to the thread. They share the count in EngineModuleLock(), whose callback is
 * cleared before the run returns.
 */
#include "engine-server/server/engine_server.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "engine-server/frame/engine_identity.h"
#include "engine-server/frame/engine_module.h"
#include "engine-server/server/engine_registration.h"
#include "framework/app_template_command_line.h"
#include "framework/translation_engine_interfaces.h"
#include "framework/translation_engine_remoting.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/server_module.h"
#include "platform/win32/codepage.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/paths.h"
#include "platform/win32/sync.h"
#include "platform/win32/system_messages.h"

namespace {

// The system's words for the code, beside the code itself.
std::string HResultWords(HRESULT hr) {
    // 0x80070005 carries a Win32 code, so 5 is looked up; 0x80040154 has another facility and is
    // looked up whole.
    const DWORD code = HRESULT_FACILITY(hr) == FACILITY_WIN32 ? static_cast<DWORD>(HRESULT_CODE(hr))
                                                              : static_cast<DWORD>(hr);
    std::string words = Utf16ToUtf8(SystemErrorMessage(code));
    // System messages end in a line break, which would split the number from its words.
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' '))
        words.pop_back();
    char number[16];
    std::snprintf(number, sizeof number, "0x%08X", static_cast<unsigned>(hr));
    return words.empty() ? std::string("error ") + number : words + " (" + number + ")";
}

int Finish(const std::string& name, const char* what, HRESULT hr) {
    // FAILED is false for S_FALSE too, so that counts as success.
    if (FAILED(hr)) {
        std::fprintf(stderr, "%s: %s failed: %s\n", name.c_str(), what, HResultWords(hr).c_str());
        return 1;
    }
    return 0;
}

// An argument that looks like an option and is none of the server's switches.
bool IsUnknownOption(const std::string& argument) {
    // A lone "-" has size 1 and passes as an ordinary argument.
    return argument.size() > 1 && argument[0] == '-';
}

}  // namespace

int ServeTranslationEngine(std::chrono::milliseconds firstClientWait,
                           const EngineServerDescription& program) {
    const std::string name = Utf16ToUtf8(program.identity.programName);
    HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(hr)) {
        std::fprintf(stderr, "%s: COM cannot start (0x%08X)\n", name.c_str(),
                     static_cast<unsigned>(hr));
        return 1;
    }
    // Clients in other processes pass their sources, sinks and progress objects.
    RegisterTranslationEngineRemoting();
    if (program.registerRemoting) program.registerRemoting();
    // In the multithreaded apartment a client's release arrives on another thread, where
    // PostQuitMessage would miss this loop; hence the saved id.
    const DWORD mainThread = GetCurrentThreadId();
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists before anyone posts

    // The last release ends the server: no new client may reach it meanwhile.
    EngineModuleLock().SetLastUnlockCallback([mainThread] {
        // Suspending comes first, so WM_QUIT is posted only when new activations are already shut
        // out.
        if (SUCCEEDED(CoSuspendClassObjects())) PostThreadMessageW(mainThread, WM_QUIT, 0, 0);
    });

    DWORD cookie = 0;
    ComPtr<IClassFactory> classObject = program.classObject();
    // Clients can connect from here on, so the remoting, the queue and the callback are all in
    // place before it.
    hr = CoRegisterClassObject(program.identity.classID, classObject.get(), CLSCTX_LOCAL_SERVER,
                               REGCLS_MULTIPLEUSE, &cookie);
    // COM holds its own reference until the class object is revoked.
    classObject.reset();
    int exitCode = 0;
    if (FAILED(hr)) {
        std::fprintf(stderr, "%s: the class object cannot be registered (0x%08X)\n", name.c_str(),
                     static_cast<unsigned>(hr));
        exitCode = 1;
    } else {
        // A server nobody uses does not wait for ever.
        std::mutex mutex;
        std::condition_variable_any wakeUp;
        // Declared after the mutex and the condition variable, so the thread is joined before they
        // are destroyed.
        std::jthread firstClientTimer([&, mainThread](std::stop_token stop) {
            std::unique_lock lock(mutex);
            // The predicate stays false, so a spurious wake-up does not shorten the wait; only the
            // timeout or a stop request ends it.
            wakeUp.wait_for(lock, stop, firstClientWait, [] { return false; });
            // A client holding an object or lock makes the count nonzero, and ending is then left
            // to the last release.
            if (!stop.stop_requested() && EngineModuleLock().GetLockCount() == 0)
                PostThreadMessageW(mainThread, WM_QUIT, 0, 0);
        });
        ServeUntilLastRelease(EngineModuleLock());
        // Wakes the timer, so the join at the end of this block does not sit out the remaining
        // wait.
        firstClientTimer.request_stop();
        CoRevokeClassObject(cookie);
    }
    // Runs after a failed registration as well.
    if (program.shutdown) program.shutdown();
    // The callback holds this thread's id, which must not outlive the run in a process that goes
    // on.
    EngineModuleLock().SetLastUnlockCallback({});
    CoUninitialize();
    return exitCode;
}

int RunEngineServerProgram(const std::vector<std::string>& arguments,
                           std::chrono::milliseconds firstClientWait,
                           const EngineServerDescription& program) {
    const std::string name = Utf16ToUtf8(program.identity.programName);
    // Every argument is searched before anything acts, so "-RegServer --help" only prints the
    // help.
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h" || argument == "-?") {
            std::fputs(program.usage, stdout);
            // Buffered output may fail only when flushed, so the flush decides the exit code.
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (argument == "--version") {
            std::printf("%s %s\n", name.c_str(), ZT_VERSION);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    }
    AppTemplateCommandLine commandLine(arguments);
    // Checked before the registry is touched: "-RegServer -x" returns 2 and registers nothing.
    for (const std::string& argument : commandLine.FileNames()) {
        if (!IsUnknownOption(argument)) continue;
        std::fprintf(stderr, "%s: unknown option '%s'\n%s", name.c_str(), argument.c_str(),
                     program.usage);
        return 2;
    }
    // Asked first, so unregistration wins when both switches are given.
    if (commandLine.HasSwitch("UnregServer"))
        return Finish(name, "unregistration", UnregisterEngineServer(program.identity));
    if (commandLine.HasSwitch("RegServer"))
        return Finish(name, "registration",
                      RegisterEngineServer(win32::WideFromSystemPath(win32::ProgramFile().string(),
                                                                     InvalidText::Replace),
                                           program.identity));
    return ServeTranslationEngine(firstClientWait, program);
}
