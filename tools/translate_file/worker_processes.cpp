/*
 * Spawns one child process per command, each with its standard output on a pipe, and multiplexes
 * the pipes with poll so that no child stalls on a full pipe while another is being read. The
 * constructor fills workers_, Run drains the pipes and reaps the children, and Stop, shared by the
 * destructor and the failure paths, ends what is left. In a Worker, out is -1 once its pipe is
 * closed, and ended is set once its pid has been reaped.
 */
#include "tools/translate_file/worker_processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace {

int ExitCode(int status) {
    // An exit code of 3 gives 3; a worker ended by SIGTERM (15) gives 128 + 15 = 143.
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

int Reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return 1;
    return ExitCode(status);
}

}  // namespace

WorkerProcesses::WorkerProcesses(const std::vector<std::vector<std::string>>& commands) {
    workers_.reserve(commands.size());
    for (const std::vector<std::string>& command : commands) {
        int pipeEnds[2];
        // Close-on-exec keeps these descriptors out of the workers; the copy that dup2 makes as
        // standard output does not carry the flag and stays open.
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
            Stop();
            throw std::runtime_error(std::string("cannot start a worker: ") + std::strerror(errno));
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        std::vector<char*> argv;
        for (const std::string& argument : command)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        Worker worker;
        const int failed =
            posix_spawn(&worker.pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent must give up its write end, or read would never report the end of this
        // worker's output.
        close(pipeEnds[1]);
        if (failed != 0) {
            close(pipeEnds[0]);
            Stop();
            throw std::runtime_error("cannot start " + command[0] + ": " + std::strerror(failed));
        }
        worker.out = pipeEnds[0];
        workers_.push_back(std::move(worker));
    }
}

WorkerProcesses::~WorkerProcesses() { Stop(); }

void WorkerProcesses::Stop() {
    for (Worker& worker : workers_) {
        if (worker.out >= 0) close(worker.out), worker.out = -1;
        // A reaped pid may be reused by the system, so a worker already ended is not signalled
        // again.
        if (worker.pid > 0 && !worker.ended) {
            kill(worker.pid, SIGTERM);
            Reap(worker.pid);
            worker.ended = true;
        }
    }
}

std::vector<int> WorkerProcesses::Run(const std::function<void(std::string_view)>& sink) {
    std::size_t current = 0;  // the worker whose output goes on now
    // Hands on what the workers from the current one on have finished, in order.
    const auto handOn = [&] {
        // With workers 0 and 1 both open, output of 1 stays in its held text; when 0 closes,
        // current moves to 1 and that text goes out at once.
        while (current < workers_.size()) {
            Worker& worker = workers_[current];
            if (!worker.held.empty()) {
                sink(worker.held);
                worker.held.clear();
            }
            if (worker.out >= 0) return;
            ++current;
        }
    };
    try {
        char buffer[1 << 16];
        for (;;) {
            std::vector<pollfd> open;
            std::vector<std::size_t> owners;
            for (std::size_t i = 0; i < workers_.size(); ++i)
                if (workers_[i].out >= 0) {
                    open.push_back({workers_[i].out, POLLIN, 0});
                    owners.push_back(i);
                }
            if (open.empty()) break;
            if (poll(open.data(), open.size(), -1) < 0) {
                if (errno == EINTR) continue;
                throw std::runtime_error(std::string("cannot read the workers: ") +
                                         std::strerror(errno));
            }
            for (std::size_t k = 0; k < open.size(); ++k) {
                if (open[k].revents == 0) continue;
                Worker& worker = workers_[owners[k]];
                // One read per ready pipe and round: poll has reported it, so the read does not
                // wait, and no worker starves the others.
                const ssize_t got = read(worker.out, buffer, sizeof buffer);
                if (got < 0 && errno == EINTR) continue;
                if (got > 0) {
                    worker.held.append(buffer, static_cast<std::size_t>(got));
                } else {
                    close(worker.out);
                    worker.out = -1;
                }
            }
            handOn();
        }
        handOn();
    } catch (...) {
        Stop();
        throw;
    }
    std::vector<int> codes;
    for (Worker& worker : workers_) {
        worker.status = Reap(worker.pid);
        worker.ended = true;
        codes.push_back(worker.status);
    }
    return codes;
}
