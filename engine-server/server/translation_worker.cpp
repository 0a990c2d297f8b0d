#include "engine-server/server/translation_worker.h"

#include "platform/com/apartment.h"

TranslationWorker::~TranslationWorker() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    posted_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void TranslationWorker::Post(std::function<void()> task) {
    {
        std::lock_guard guard(lock_);
        if (!thread_.joinable()) thread_ = std::thread([this] { ThreadMain(); });
        tasks_.push_back(std::move(task));
    }
    posted_.notify_one();
}

bool TranslationWorker::IsWorkerThread() const {
    std::lock_guard guard(lock_);
    return thread_.get_id() == std::this_thread::get_id();
}

void TranslationWorker::ThreadMain() {
    // One apartment for the thread's life, as each call's own thread had.
    const HRESULT apartment = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    std::unique_lock guard(lock_);
    for (;;) {
        posted_.wait(guard, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) break;
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        guard.unlock();
        try {
            task();
        } catch (...) {
            // A task reports its own failures; the worker goes on with the next.
        }
        task = nullptr;  // what the task holds goes before the next one starts
        guard.lock();
    }
    guard.unlock();
    if (SUCCEEDED(apartment)) CoUninitialize();
}
