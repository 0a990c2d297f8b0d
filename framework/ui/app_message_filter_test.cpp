#include "framework/ui/app_message_filter.h"

#include <gtest/gtest.h>

#include "platform/ui/win_types.h"

namespace {

// Counts the dialogs the base would show, on a clock the test sets.
class CountingFilter final : public AppBase::MyOleMessageFilter {
  public:
    explicit CountingFilter(DWORD* now) : MyOleMessageFilter([now] { return *now; }) {}
    int dialogs = 0;

  protected:
    int ShowNotRespondingDialog() override {
        ++dialogs;
        return IDOK;
    }
};

void Post(UINT message, int count) {
    win32::EnsureMessageQueue();
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), message, 0, 0));
}

// Takes every queued message and counts those of the kind.
int Drain(UINT message) {
    int found = 0;
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == message) ++found;
    return found;
}

}  // namespace

TEST(MyOleMessageFilter, OnlyPaintMessagesAreDispatchedAndAtMost51) {
    DWORD now = 0;
    auto filter = make_com<CountingFilter>(&now);
    EXPECT_EQ(filter->RetryReply(), 60000u);
    EXPECT_EQ(filter->MessagePendingDelay(), 60000u);

    const MSG any{};
    Post(WM_PAINT, 60);
    EXPECT_FALSE(filter->OnMessagePending(any));
    EXPECT_EQ(Drain(WM_PAINT), 9);

    Post(WM_USER, 1);
    Post(WM_PAINT, 3);
    EXPECT_TRUE(filter->OnMessagePending(any));
    EXPECT_FALSE(filter->OnMessagePending(any));
    EXPECT_EQ(Drain(WM_USER), 1);

    // A quit request met on the way stays for the message loop.
    PostQuitMessage(3);
    EXPECT_FALSE(filter->OnMessagePending(any));
    MSG quit{};
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(quit.message, WM_QUIT);
    EXPECT_EQ(quit.wParam, 3u);
}

TEST(MyOleMessageFilter, TheNotRespondingDialogComesAtMostOnceAMinute) {
    DWORD now = 0;
    auto filter = make_com<CountingFilter>(&now);
    // Before the delay the waiting call only looks at its queue.
    now = 1000;
    EXPECT_EQ(filter->MessagePending(0, 59999, PENDINGTYPE_TOPLEVEL), PENDINGMSG_WAITNOPROCESS);
    EXPECT_EQ(filter->dialogs, 0);

    struct Step {
        DWORD now;
        int dialogs;
    };
    for (const Step step :
         {Step{60000, 1}, Step{119999, 1}, Step{120000, 2}, Step{120001, 2}, Step{180000, 3}}) {
        now = step.now;
        filter->MessagePending(0, 60000, PENDINGTYPE_TOPLEVEL);
        EXPECT_EQ(filter->dialogs, step.dialogs) << step.now;
    }
}
