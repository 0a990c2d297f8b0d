/*
 * Checks that registered message numbers are stable and that a loop alternates between pumping
 * queued messages and running idle steps until a quit message ends it.
 */
#include "platform/ui/message_loop.h"

#include <gtest/gtest.h>

#include "platform/ui/test_application.h"
#include "platform/win32/sync.h"

TEST(MessageLoop, RegisteredMessagesAreStablePerNameAndAvoidThreadTasks) {
    const UINT bogus = ui::RegisterWindowMessageA("bogus");
    EXPECT_GE(bogus, 0xC000u);
    EXPECT_NE(bogus, win32::WM_THREADTASK);
    EXPECT_EQ(ui::RegisterWindowMessageA("BOGUS"), bogus);
    EXPECT_NE(ui::RegisterWindowMessageA("other"), bogus);
    // An empty name gets 0, a number below the registered range that starts at 0xC000.
    EXPECT_EQ(ui::RegisterWindowMessageA(""), 0u);
}

TEST(MessageLoop, PumpsPostedMessagesRestartsIdleAndEndsOnQuit) {
    ui::test::EnsureApplication();
    const UINT kick = ui::RegisterWindowMessageA("test kick");
    std::vector<UINT> pumped;
    std::vector<long> idleCounts;
    ui::MessageLoop loop({[&](const MSG& msg) { pumped.push_back(msg.message); },
                          [&](long count) {
                              idleCounts.push_back(count);
                              // Posted during the second step, which also ends the idle pass, so
                              // the loop has to take up this message before idle counting can
                              // begin again.
                              if (idleCounts.size() == 2)
                                  PostThreadMessageA(GetCurrentThreadId(), kick, 0, 0);
                              if (idleCounts.size() == 4) PostQuitMessage(3);
                              return count < 1;  // two steps per pass
                          }});
    EXPECT_EQ(loop.Run(), 3);
    // The quit message ends Run with its code 3 and does not reach the message handler.
    EXPECT_EQ(pumped, std::vector<UINT>{kick});
    // The first pass: counts 0 and 1; the message starts a new pass from 0.
    EXPECT_EQ(idleCounts, (std::vector<long>{0, 1, 0, 1}));
}
