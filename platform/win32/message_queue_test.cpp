#include "platform/win32/message_queue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/win32/errors.h"
#include "platform/win32/last_error.h"

namespace {

// A thread with a queue, whose id is known once the queue exists.
class QueueThread {
  public:
    template <class Body>
    explicit QueueThread(Body body) {
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = std::thread([this, ready, body] {
            win32::EnsureMessageQueue();
            id_ = GetCurrentThreadId();
            SetEvent(ready);
            body();
        });
        WaitForSingleObject(ready, INFINITE);
        CloseHandle(ready);
    }
    ~QueueThread() { Join(); }
    void Join() {
        if (thread_.joinable()) thread_.join();
    }
    DWORD Id() const { return id_; }

  private:
    std::thread thread_;
    DWORD id_ = 0;
};

class FlagTask : public win32::ThreadTask {
  public:
    FlagTask(bool* ran, bool* destroyed) : ran_(ran), destroyed_(destroyed) {}
    ~FlagTask() override { *destroyed_ = true; }
    void Run() override { *ran_ = true; }

  private:
    bool* ran_;
    bool* destroyed_;
};

TEST(MessageQueue, PostedMessagesComeInOrderAndQuitComesLast) {
    std::vector<UINT> seen;
    int exitCode = 0;
    QueueThread loop([&] {
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            seen.push_back(msg.message);
            if (msg.message == WM_USER + 2) {
                PostQuitMessage(7);
                // Posted after the quit, but still comes before WM_QUIT.
                PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
            }
        }
        exitCode = msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : -1;
    });
    ASSERT_TRUE(PostThreadMessageW(loop.Id(), WM_USER + 1, 1, 2));
    ASSERT_TRUE(PostThreadMessageA(loop.Id(), WM_USER + 2, 0, 0));
    loop.Join();
    EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_APP}));
    EXPECT_EQ(exitCode, 7);
}

TEST(MessageQueue, PeekFiltersAndKeepsWithNoRemove) {
    win32::EnsureMessageQueue();
    DWORD self = GetCurrentThreadId();
    PostThreadMessageW(self, WM_USER + 5, 5, 0);
    PostThreadMessageW(self, WM_USER + 9, 9, 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 8, WM_USER + 10, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 9u);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 8, WM_USER + 10, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 9u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER + 8, WM_USER + 10, PM_REMOVE));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    // WM_QUIT passes any filter.
    PostQuitMessage(3);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
}

TEST(MessageQueue, BadArgumentsAndThreadsWithoutQueue) {
    MSG msg{};
    EXPECT_EQ(GetMessageW(&msg, reinterpret_cast<HWND>(0x1234), 0, 0), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    DWORD ended = 0;
    std::thread([&] { ended = GetCurrentThreadId(); }).join();
    EXPECT_FALSE(PostThreadMessageW(ended, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
    // A queue that nobody reads fills up.
    std::thread([] {
        win32::EnsureMessageQueue();
        for (std::size_t i = 0; i < MESSAGE_QUEUE_LIMIT; ++i)
            ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_USER, 0, 0));
        EXPECT_FALSE(PostThreadMessageW(GetCurrentThreadId(), WM_USER, 0, 0));
        EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
    }).join();
}

TEST(MessageQueue, MsgWaitWakesForInputAndHandles) {
    win32::EnsureMessageQueue();
    DWORD self = GetCurrentThreadId();
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &event, 0, QS_ALLINPUT, 0), WAIT_TIMEOUT);

    std::thread poster([&] { PostThreadMessageW(self, WM_USER, 0, 0); });
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &event, 10000, QS_ALLINPUT, 0), WAIT_OBJECT_0 + 1);
    poster.join();
    // A mask without posted messages does not wake for them.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_INPUT), WAIT_TIMEOUT);

    // Once the queue was looked at, waiting input is old: only
    // MWMO_INPUTAVAILABLE still sees it.
    MSG msg{};
    PeekMessageW(&msg, nullptr, WM_APP, WM_APP, PM_NOREMOVE);
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &event, 0, QS_POSTMESSAGE, 0), WAIT_TIMEOUT);
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &event, 0, QS_POSTMESSAGE, MWMO_INPUTAVAILABLE),
              WAIT_OBJECT_0 + 1);

    SetEvent(event);
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &event, 0, QS_ALLINPUT, 0), WAIT_OBJECT_0);
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, MWMO_INPUTAVAILABLE),
              WAIT_OBJECT_0);
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    CloseHandle(event);
}

TEST(MessageQueue, TasksRunWhenDispatchedOrRunAndAreDroppedWithTheThread) {
    bool ran = false, destroyed = false;
    win32::EnsureMessageQueue();
    ASSERT_TRUE(
        win32::PostThreadTask(GetCurrentThreadId(), std::make_unique<FlagTask>(&ran, &destroyed)));
    PostThreadMessageW(GetCurrentThreadId(), WM_USER, 0, 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(ran);
    DispatchMessageW(&msg);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(destroyed);
    DispatchMessageW(&msg);  // a second dispatch finds nothing to run

    // RunThreadTasks takes tasks only and leaves the other messages.
    ran = destroyed = false;
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    win32::PostThreadTask(GetCurrentThreadId(), std::make_unique<FlagTask>(&ran, &destroyed));
    EXPECT_EQ(win32::WaitForObjectsOrThreadTask(1, &event, false, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(win32::RunThreadTasks(), 1u);
    EXPECT_TRUE(ran);
    EXPECT_EQ(win32::WaitForObjectsOrThreadTask(1, &event, false, 0), WAIT_TIMEOUT);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    CloseHandle(event);

    // A thread that ends destroys its tasks unrun.
    ran = destroyed = false;
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    {
        QueueThread idle([&] { WaitForSingleObject(go, INFINITE); });
        ASSERT_TRUE(win32::PostThreadTask(idle.Id(), std::make_unique<FlagTask>(&ran, &destroyed)));
        SetEvent(go);
    }
    EXPECT_FALSE(ran);
    EXPECT_TRUE(destroyed);
    CloseHandle(go);
}

}  // namespace
