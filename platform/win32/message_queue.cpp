/*
 * Keeps a queue for each thread that asks for one, in a process-wide table by thread id, so that
 * other threads can post to it. A post looks the queue up, appends under the queue's mutex and
 * sets an event; the owner takes messages out and sleeps on that event when nothing suits its
 * filter. A task travels as a message whose wParam is its id: taking the message sets the task
 * aside until DispatchMessage claims it, while RunThreadTasks collects tasks directly. Tasks run
 * with neither the table's nor the queue's mutex held, so a task may itself post.
 */
#include "platform/win32/message_queue.h"

#include <deque>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/win32/errors.h"
#include "platform/win32/kernel_object.h"
#include "platform/win32/last_error.h"

namespace win32 {
namespace {

// A manual-reset event owned by a queue.
class QueueEvent {
  public:
    // Manual reset, initially unset: the event stays set through any number of waits until the
    // queue resets it.
    QueueEvent() : handle_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~QueueEvent() { CloseHandle(handle_); }
    // A copy would close the same handle twice.
    QueueEvent(const QueueEvent&) = delete;
    QueueEvent& operator=(const QueueEvent&) = delete;
    HANDLE get() const { return handle_; }
    void Set() const { SetEvent(handle_); }
    void reset() const { ResetEvent(handle_); }

  private:
    HANDLE handle_;
};

// Both ends are included. A filter of 0x0400 to 0x7FFF leaves out WM_THREADTASK (0xC0FE), so tasks
// stay queued under it.
bool InFilter(UINT message, UINT filterMin, UINT filterMax) {
    if (filterMin == 0 && filterMax == 0) return true;
    return message >= filterMin && message <= filterMax;
}

class MessageQueue {
  public:
    // 0, or the Win32 error of a failed post.
    LONG Post(MSG msg, std::unique_ptr<ThreadTask> task) {
        std::lock_guard lock(mutex_);
        // A poster may have looked the queue up just before its thread ended. The shared pointer
        // keeps the queue alive, and this check turns the late post into the same error as for a
        // thread without a queue.
        if (closed_) return ERROR_INVALID_THREAD_ID;
        if (posted_.size() >= MESSAGE_QUEUE_LIMIT) return ERROR_NOT_ENOUGH_QUOTA;
        if (task) {
            // The id replaces whatever wParam the message had, and is how DispatchMessage finds
            // the task again.
            msg.wParam = nextTaskId_++;
            ++tasksWaiting_;
            taskReady_.Set();
        }
        posted_.push_back({msg, std::move(task)});
        newInput_.Set();
        return 0;
    }

    // Quit is a flag and not a queued message, so it can't fail on a full queue, and a second call
    // merely replaces the exit code.
    void PostQuit(int exitCode) {
        std::lock_guard lock(mutex_);
        quit_ = true;
        quitCode_ = exitCode;
        newInput_.Set();
    }

    // Looks at the queue (which makes what is in it old input) and takes or
    // copies the first message the filter selects, WM_QUIT when no posted
    // message is left.
    bool Take(MSG* out, UINT filterMin, UINT filterMax, bool remove) {
        std::lock_guard lock(mutex_);
        // Reset under the same mutex that posts take before setting it, so a post arriving after
        // this look leaves the event set and isn't missed. Messages that the filter skips or a
        // peek leaves behind no longer signal; SignalWaitingInput can raise the event for them
        // again.
        newInput_.reset();
        for (auto it = posted_.begin(); it != posted_.end(); ++it) {
            if (!InFilter(it->msg.message, filterMin, filterMax)) continue;
            *out = it->msg;
            if (remove) {
                // Only a removed message hands its task over. After a peek the task stays in
                // posted_, and dispatching the peeked copy finds nothing to run.
                if (it->task) {
                    retrieved_.emplace(it->msg.wParam, std::move(it->task));
                    TaskTaken();
                }
                posted_.erase(it);
            }
            return true;
        }
        if (!quit_) return false;
        *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0, GetTickCount(), {0, 0}};
        // WM_QUIT is delivered once for each time the flag is set, but peeking without removal
        // leaves it pending.
        if (remove) quit_ = false;
        return true;
    }

    // Moves the task out, so a message dispatched twice runs its task once; an unknown id gives
    // null.
    std::unique_ptr<ThreadTask> ClaimRetrieved(WPARAM id) {
        std::lock_guard lock(mutex_);
        auto found = retrieved_.find(id);
        if (found == retrieved_.end()) return nullptr;
        auto task = std::move(found->second);
        retrieved_.erase(found);
        return task;
    }

    // Takes tasks in posting order and leaves those already retrieved to DispatchMessage. The
    // new-input event isn't touched, so a wait may still wake for a task taken here; a message
    // loop then simply looks again.
    std::vector<std::unique_ptr<ThreadTask>> TakeTasks() {
        std::vector<std::unique_ptr<ThreadTask>> tasks;
        std::lock_guard lock(mutex_);
        for (auto it = posted_.begin(); it != posted_.end();) {
            if (it->task) {
                tasks.push_back(std::move(it->task));
                TaskTaken();
                it = posted_.erase(it);
            } else {
                ++it;
            }
        }
        return tasks;
    }

    // Raises the new-input signal when anything waits in the queue.
    void SignalWaitingInput() {
        std::lock_guard lock(mutex_);
        if (!posted_.empty() || quit_) newInput_.Set();
    }

    // Refuses further posts and hands back every task still held, for the
    // caller to destroy outside the lock.
    std::vector<std::unique_ptr<ThreadTask>> Close() {
        std::vector<std::unique_ptr<ThreadTask>> tasks;
        std::lock_guard lock(mutex_);
        closed_ = true;
        for (auto& entry : posted_)
            if (entry.task) tasks.push_back(std::move(entry.task));
        for (auto& entry : retrieved_) tasks.push_back(std::move(entry.second));
        posted_.clear();
        retrieved_.clear();
        tasksWaiting_ = 0;
        return tasks;
    }

    HANDLE NewInputEvent() const { return newInput_.get(); }
    HANDLE TaskReadyEvent() const { return taskReady_.get(); }

  private:
    struct Posted {
        MSG msg;
        std::unique_ptr<ThreadTask> task;
    };

    // Call with mutex_ held, once for each task that leaves posted_. With two waiting, the first
    // call keeps the event set and the second resets it.
    void TaskTaken() {
        if (--tasksWaiting_ == 0) taskReady_.reset();
    }

    std::mutex mutex_;
    std::deque<Posted> posted_;
    // Tasks whose message was taken by GetMessage/PeekMessage, waiting for
    // DispatchMessage.
    std::unordered_map<WPARAM, std::unique_ptr<ThreadTask>> retrieved_;
    WPARAM nextTaskId_ = 1;
    // Counts the entries of posted_ that carry a task; those in retrieved_ are no longer included.
    std::size_t tasksWaiting_ = 0;
    bool quit_ = false;
    int quitCode_ = 0;
    bool closed_ = false;
    QueueEvent newInput_;   // set by a post, reset when the owner looks at its queue
    QueueEvent taskReady_;  // set while tasks wait in posted_
};

// Never destroyed: threads may end during static destruction.
struct QueueTable {
    std::mutex mutex;
    std::unordered_map<DWORD, std::shared_ptr<MessageQueue>> queues;
};
QueueTable& ProcessQueues() {
    static QueueTable* table = new QueueTable;
    return *table;
}

// Returns a shared pointer so the queue outlives the table's lock, even when its thread ends
// meanwhile.
std::shared_ptr<MessageQueue> QueueOf(DWORD threadId) {
    QueueTable& table = ProcessQueues();
    std::lock_guard lock(table.mutex);
    auto found = table.queues.find(threadId);
    return found == table.queues.end() ? nullptr : found->second;
}

// The calling thread's queue, made on first use and closed when it ends.
class QueueOwner {
  public:
    ~QueueOwner() {
        if (!queue_) return;
        {
            // Leaving the table first stops new lookups, and Close then turns away posters that
            // already hold the queue. The inner scope releases the table's mutex before abandoned
            // tasks are destroyed, since a destructor that posts would need that mutex.
            QueueTable& table = ProcessQueues();
            std::lock_guard lock(table.mutex);
            table.queues.erase(threadId_);
        }
        auto abandoned = queue_->Close();
    }

    MessageQueue& get() {
        // Needs no lock, as each thread has its own owner; the table's mutex guards only the entry
        // other threads read.
        if (!queue_) {
            queue_ = std::make_shared<MessageQueue>();
            threadId_ = GetCurrentThreadId();
            QueueTable& table = ProcessQueues();
            std::lock_guard lock(table.mutex);
            table.queues[threadId_] = queue_;
        }
        return *queue_;
    }

  private:
    std::shared_ptr<MessageQueue> queue_;
    DWORD threadId_ = 0;
};

MessageQueue& CurrentQueue() {
    thread_local QueueOwner owner;
    return owner.get();
}

bool ValidFilterWindow(HWND hwnd) {
    return hwnd == nullptr || hwnd == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));
}

DWORD WaitWithQueueEvent(DWORD count, const HANDLE* handles, bool waitAll, DWORD milliseconds,
                         HANDLE queueEvent) {
    // One slot is kept for the queue's event, so callers may pass at most MAXIMUM_WAIT_OBJECTS - 1
    // handles.
    if (count >= MAXIMUM_WAIT_OBJECTS || (count > 0 && !handles)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<HANDLE> all(handles, handles + count);
    // Placed last so that its index is count: with two handles, queued input is reported as
    // WAIT_OBJECT_0 + 2.
    all.push_back(queueEvent);
    return WaitForObjects(all.data(), count + 1, waitAll, milliseconds);
}

}  // namespace

void EnsureMessageQueue() { CurrentQueue(); }

bool PostThreadTask(DWORD threadId, std::unique_ptr<ThreadTask> task) {
    auto queue = QueueOf(threadId);
    if (!queue) return false;
    MSG msg{nullptr, WM_THREADTASK, 0, 0, GetTickCount(), {0, 0}};
    return queue->Post(msg, std::move(task)) == 0;
}

std::size_t RunThreadTasks() {
    // The batch is fixed before anything runs, so a task posted by one of these waits for the next
    // call.
    auto tasks = CurrentQueue().TakeTasks();
    for (auto& task : tasks) {
        task->Run();
        // Destroys each task before the next one runs; the emptied entries still count in the size
        // returned.
        task.reset();
    }
    return tasks.size();
}

DWORD WaitForObjectsOrThreadTask(DWORD count, const HANDLE* handles, bool waitAll,
                                 DWORD milliseconds) {
    return WaitWithQueueEvent(count, handles, waitAll, milliseconds,
                              CurrentQueue().TaskReadyEvent());
}

}  // namespace win32

using win32::CurrentQueue;

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    auto queue = win32::QueueOf(threadId);
    // Stands when no queue is found; otherwise the result of the post replaces it.
    LONG error = ERROR_INVALID_THREAD_ID;
    if (queue)
        error = queue->Post(MSG{nullptr, message, wParam, lParam, GetTickCount(), {0, 0}}, {});
    if (error != 0) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL PostThreadMessageA(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    return PostThreadMessageW(threadId, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) { CurrentQueue().PostQuit(exitCode); }

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg || !win32::ValidFilterWindow(hwnd)) {
        SetLastError(msg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return -1;
    }
    auto& queue = CurrentQueue();
    // Waking doesn't promise a message that fits the filter, so the loop looks again each time. A
    // post between the look and the wait has set the event, and the wait returns at once.
    while (!queue.Take(msg, filterMin, filterMax, true))
        WaitForSingleObject(queue.NewInputEvent(), INFINITE);
    // Also FALSE for a WM_QUIT that was posted as an ordinary message.
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    return GetMessageW(msg, hwnd, filterMin, filterMax);
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg || !win32::ValidFilterWindow(hwnd)) {
        SetLastError(msg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return CurrentQueue().Take(msg, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE
                                                                                          : FALSE;
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    return PeekMessageW(msg, hwnd, filterMin, filterMax, removeFlags);
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg || msg->message != win32::WM_THREADTASK) return 0;
    // Looks in the calling thread's queue, so a task message must be dispatched by the thread that
    // took it. The task is destroyed as soon as it has run.
    if (auto task = CurrentQueue().ClaimRetrieved(msg->wParam)) task->Run();
    return 0;
}

LRESULT DispatchMessageA(const MSG* msg) { return DispatchMessageW(msg); }

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds,
                                  DWORD wakeMask, DWORD flags) {
    bool waitAll = (flags & MWMO_WAITALL) != 0;
    auto& queue = CurrentQueue();
    // No input can satisfy such a mask, so this is a plain wait, or with no handles a sleep that
    // ends as a timeout.
    if (!(wakeMask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE))) {
        if (count > 0) return WaitForMultipleObjects(count, handles, waitAll, milliseconds);
        Sleep(milliseconds);
        return WAIT_TIMEOUT;
    }
    // An earlier look may have reset the event with messages still queued; without this the wait
    // would ignore them until the next post.
    if (flags & MWMO_INPUTAVAILABLE) queue.SignalWaitingInput();
    return win32::WaitWithQueueEvent(count, handles, waitAll, milliseconds, queue.NewInputEvent());
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                                DWORD milliseconds, DWORD wakeMask) {
    return MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wakeMask,
                                       waitAll ? MWMO_WAITALL : 0);
}
