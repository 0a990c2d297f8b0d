// A session bus of a test program's own: a dbus-daemon it starts, whose
// address goes into the environment before anything connects (programs the
// test starts inherit it). ZT_DBUS_DAEMON names the daemon program.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace com_testing {

class PrivateSessionBus {
  public:
    PrivateSessionBus() {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // Its complaints about resource limits are no concern of the tests.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>(ZT_DBUS_DAEMON), const_cast<char*>("--session"),
                        const_cast<char*>("--nofork"), const_cast<char*>("--print-address"),
                        nullptr};
        const bool started = posix_spawn(&pid_, argv[0], &actions, nullptr, argv, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        char c;
        while (started && read(out[0], &c, 1) == 1 && c != '\n') address_ += c;
        close(out[0]);
        if (!address_.empty()) setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }
    ~PrivateSessionBus() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool Running() const { return !address_.empty(); }

  private:
    pid_t pid_ = 0;
    std::string address_;
};

// The private bus of a whole test program, started by its first user and
// ended with the program. A process keeps its connection to the first bus it
// reached, so the tests of one program that cross processes share this bus.
inline PrivateSessionBus& TestProgramBus() {
    static PrivateSessionBus bus;
    return bus;
}

}  // namespace com_testing
