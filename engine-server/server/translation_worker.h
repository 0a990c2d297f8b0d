// The thread on which an engine object runs its synchronous translations, one after another:
// started at the first, kept for the object's lifetime, so that a call does not pay for a new
// thread and its apartment.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class TranslationWorker {
  public:
    TranslationWorker() = default;
    // Runs what was posted, then ends the thread; never from one of its own tasks.
    ~TranslationWorker();
    TranslationWorker(const TranslationWorker&) = delete;
    TranslationWorker& operator=(const TranslationWorker&) = delete;

    // Runs the task on the worker after those posted before it. Throws std::system_error when
    // the thread cannot be started.
    void Post(std::function<void()> task);
    bool IsWorkerThread() const;

  private:
    void ThreadMain();

    mutable std::mutex lock_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::thread thread_;  // started by the first Post
};
