// Programs run side by side whose outputs are wanted one after the other: each worker's
// standard output is read as it comes, and handed on in the workers' order, the first
// unfinished worker's as it arrives and each later one's once those before it have ended.
// Workers write their messages to this process's standard error themselves.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class WorkerProcesses {
  public:
    // Starts one process for each argument list (its first element the program). Throws
    // std::runtime_error when a process cannot be started; those started by then are stopped.
    explicit WorkerProcesses(const std::vector<std::vector<std::string>>& commands);
    // Stops and reaps what is still running.
    ~WorkerProcesses();
    WorkerProcesses(const WorkerProcesses&) = delete;
    WorkerProcesses& operator=(const WorkerProcesses&) = delete;

    // Reads every worker to its end, handing `sink` their output in order, and then waits for
    // them. `sink` may throw; the workers are then stopped. The exit codes, in order (128 plus
    // the signal for a worker a signal ended).
    std::vector<int> Run(const std::function<void(std::string_view)>& sink);

  private:
    struct Worker {
        pid_t pid = -1;
        int out = -1;
        std::string held;  // read while an earlier worker was still writing
        bool ended = false;
        int status = 0;
    };
    void Stop();

    std::vector<Worker> workers_;
};
