// A private registry, user data folder and engine install folder per test,
// and running programs with an argument vector.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine-server/frame/engine_data_folders.h"

// POSIX leaves it to the program to declare environ; RunProgram passes it on to the child.
extern char** environ;

namespace engine_testing {

// Create it before the code under test looks up a folder. The three variables it sets are
// process-wide and replace earlier values, so with two objects alive at once the later one's
// folders apply to both.
class EngineEnvironment {
  public:
    EngineEnvironment() {
        char pattern[] = "/tmp/zt-engine-XXXXXX";
        // mkdtemp writes the unique name over the X's, so the pattern has to be a writable array
        // and not a literal.
        root_ = ::mkdtemp(pattern);
        std::filesystem::create_directories(Home());
        std::filesystem::create_directories(InstallFolder());
        ::setenv("ZTPRO_HOME", Home().c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        ::setenv(kEngineDataFolderVariable, InstallFolder().c_str(), 1);
    }
    ~EngineEnvironment() {
        // With an error code remove_all reports trouble instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    EngineEnvironment(const EngineEnvironment&) = delete;
    EngineEnvironment& operator=(const EngineEnvironment&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Home() const { return root_ / "home"; }
    std::filesystem::path InstallFolder() const { return root_ / "install"; }
    // Matches the "ztpro" folder below XDG_DATA_HOME as set above. The constructor does not create
    // it, so a test can see the engine do so.
    std::filesystem::path UserDataFolder() const { return root_ / "data/ztpro"; }

  private:
    std::filesystem::path root_;
};

// Makes missing parent folders first and replaces an existing file's content.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An exitCode of -1 means that the program was not started or did not exit by itself; output holds
// standard output only.
struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

// Runs the program with the arguments and this process's environment, reading the input file.
inline ProgramRun RunProgram(const std::vector<std::string>& argv,
                             const std::string& input = "/dev/null") {
    ProgramRun run;
    int fds[2];
    if (::pipe(fds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    // The actions run in this order in the child: the pipe's write end must become standard output
    // before both original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> args;
    // The pointers borrow the strings of argv, which outlive the call; the cast only satisfies the
    // char* signature.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the first argument must be the program's path, and argv
    // must not be empty.
    int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        return run;
    }
    char buffer[4096];
    // Reads until end of file, which comes only because this process has closed its own copy of
    // the write end. An interrupted read is tried again.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            run.output.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(fds[0]);
    // The wait comes after the output is drained; the other way round, a child that fills the pipe
    // would block and never exit.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A program ended by a signal has no exit status and gives -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace engine_testing
