#include "platform/com/message_filter.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/com/apartment.h"
#include "platform/com/comobject.h"
#include "platform/win32/message_queue.h"

namespace {

// Counts MessagePending and ends the test's wait at the first one.
class PendingFilter final : public ComObject<IMessageFilter> {
  public:
    explicit PendingFilter(HANDLE wake = nullptr) : wake_(wake) {}
    DWORD HandleInComingCall(DWORD, HTASK, DWORD, LPINTERFACEINFO) override {
        return SERVERCALL_ISHANDLED;
    }
    DWORD RetryRejectedCall(HTASK, DWORD, DWORD) override { return DWORD(-1); }
    DWORD MessagePending(HTASK, DWORD, DWORD type) override {
        ++calls;
        pendingType = type;
        if (wake_) SetEvent(wake_);
        return PENDINGMSG_WAITDEFPROCESS;
    }
    int calls = 0;
    DWORD pendingType = 0;

  private:
    HANDLE wake_;
};

}  // namespace

TEST(MessageFilter, OneFilterPerSingleThreadedApartment) {
    std::thread([] {
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        auto filter = make_com<PendingFilter>();
        EXPECT_EQ(CoRegisterMessageFilter(filter.get(), nullptr), CO_E_NOT_SUPPORTED);
        CoUninitialize();
    }).join();

    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    auto first = make_com<PendingFilter>();
    auto second = make_com<PendingFilter>();
    IMessageFilter* previous = nullptr;
    ASSERT_EQ(CoRegisterMessageFilter(first.get(), &previous), S_OK);
    EXPECT_EQ(previous, nullptr);
    ASSERT_EQ(CoRegisterMessageFilter(second.get(), &previous), S_OK);
    EXPECT_EQ(previous, first.get());
    previous->Release();
    EXPECT_EQ(com::CurrentMessageFilter(), second.get());
    CoUninitialize();
    EXPECT_EQ(com::CurrentMessageFilter(), nullptr);
}

TEST(MessageFilter, AMessageArrivingDuringAWaitIsReportedAndStaysQueued) {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    HANDLE wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    auto filter = make_com<PendingFilter>(wake);
    ASSERT_EQ(CoRegisterMessageFilter(filter.get(), nullptr), S_OK);

    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_USER + 7, 0, 0));
    DWORD index = 99;
    ASSERT_EQ(CoWaitForMultipleHandles(0, INFINITE, 1, &wake, &index), S_OK);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(filter->calls, 1);
    EXPECT_EQ(filter->pendingType, PENDINGTYPE_TOPLEVEL);
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 7u);

    CoRegisterMessageFilter(nullptr, nullptr);
    CloseHandle(wake);
    CoUninitialize();
}

TEST(MessageFilter, ACallQueuedBeforeAWaitRunsAlsoWhenTheQueueWasLookedAt) {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    auto filter = make_com<PendingFilter>();
    ASSERT_EQ(CoRegisterMessageFilter(filter.get(), nullptr), S_OK);
    HANDLE ran = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    struct Signal final : win32::ThreadTask {
        explicit Signal(HANDLE event) : event(event) {}
        void Run() override { SetEvent(event); }
        HANDLE event;
    };
    ASSERT_TRUE(win32::PostThreadTask(GetCurrentThreadId(), std::make_unique<Signal>(ran)));
    // A look at the queue makes what waits there old input, as the wait's own look between two
    // of its rounds does: the call must run all the same.
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    DWORD index = 99;
    EXPECT_EQ(CoWaitForMultipleHandles(0, 2000, 1, &ran, &index), S_OK);
    EXPECT_EQ(index, 0u);
    CoRegisterMessageFilter(nullptr, nullptr);
    CloseHandle(ran);
    CoUninitialize();
}
