#include "platform/com/local_server.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/com/apartment.h"
#include "platform/com/bus_names.h"
#include "platform/com/remote_object.h"
#include "platform/win32/codepage.h"

extern char** environ;

namespace com {

namespace {

// A server that has not registered its class by then is taken as failed.
constexpr std::chrono::seconds kStartTimeout{30};
constexpr DWORD kStartPollMilliseconds = 10;

// The program and arguments of a LocalServer32 command line: the program is
// quoted, or the whole line when it names a file, or its first word. Only
// absolute program paths are started.
std::optional<std::vector<std::string>> ServerArguments(const std::u16string& commandLine) {
    const std::string line = Utf16ToUtf8(commandLine);
    std::vector<std::string> arguments;
    std::size_t rest = 0;
    if (!line.empty() && line.front() == '"') {
        const std::size_t close = line.find('"', 1);
        if (close == std::string::npos) return std::nullopt;
        arguments.push_back(line.substr(1, close - 1));
        rest = close + 1;
    } else if (std::error_code error; std::filesystem::is_regular_file(line, error)) {
        arguments.push_back(line);
        rest = line.size();
    } else {
        const std::size_t space = line.find(' ');
        arguments.push_back(line.substr(0, space));
        rest = space == std::string::npos ? line.size() : space;
    }
    while (rest < line.size()) {
        const std::size_t start = line.find_first_not_of(' ', rest);
        if (start == std::string::npos) break;
        const std::size_t end = line.find(' ', start);
        arguments.push_back(line.substr(start, end == std::string::npos ? end : end - start));
        rest = end == std::string::npos ? line.size() : end;
    }
    if (arguments.front().empty() || arguments.front().front() != '/') return std::nullopt;
    arguments.push_back("-Embedding");
    return arguments;
}

// A started server program; a thread of its own collects its exit.
struct StartedServer {
    std::atomic<bool> exited{false};
};

std::shared_ptr<StartedServer> StartServer(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return nullptr;
    auto started = std::make_shared<StartedServer>();
    std::thread([pid, started] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        started->exited = true;
    }).detach();
    return started;
}

// A pause that lets a single-threaded apartment's calls in.
void pause(DWORD milliseconds) {
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD index = 0;
    CoWaitForMultipleHandles(0, milliseconds, 1, &never, &index);
    CloseHandle(never);
}

bool NotRunning(HRESULT hr) { return hr == RPC_E_DISCONNECTED || hr == CO_E_OBJNOTREG; }

}  // namespace

HRESULT GetLocalServerClassObject(REFCLSID clsid, const std::u16string& commandLine, REFIID riid,
                                  void** ppv) {
    *ppv = nullptr;
    const std::string name = ClassBusName(clsid);
    try {
        HRESULT hr = RemoteGetClassObject(name, clsid, riid, ppv);
        if (!NotRunning(hr)) return hr;

        // One start at a time in this process, so that two threads do not
        // start two servers.
        static std::recursive_mutex starting;
        std::lock_guard lock(starting);
        hr = RemoteGetClassObject(name, clsid, riid, ppv);
        if (!NotRunning(hr)) return hr;

        auto arguments = ServerArguments(commandLine);
        if (!arguments) return CO_E_SERVER_EXEC_FAILURE;
        auto started = StartServer(*arguments);
        if (!started) return CO_E_SERVER_EXEC_FAILURE;
        const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
        while (std::chrono::steady_clock::now() < deadline) {
            if (BusConnection::Instance().NameHasOwner(name)) {
                hr = RemoteGetClassObject(name, clsid, riid, ppv);
                if (!NotRunning(hr)) return hr;
            }
            if (started->exited) return CO_E_SERVER_EXEC_FAILURE;
            pause(kStartPollMilliseconds);
        }
        return CO_E_SERVER_EXEC_FAILURE;
    } catch (const BusError&) {
        return CO_E_SERVER_EXEC_FAILURE;  // no session bus to reach a server on
    }
}

void PublishClassObject(REFCLSID clsid) { PublishName(ClassBusName(clsid)); }

void WithdrawClassObject(REFCLSID clsid) { WithdrawName(ClassBusName(clsid)); }

}  // namespace com
