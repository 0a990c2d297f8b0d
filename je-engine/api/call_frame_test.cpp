/*
 * Checks the call frame's error rules, its message pump, the status tables and the buffer growth.
 * Error code and engine state outlive a single test, so the pump test clears the abort flag and
 * turns pumping on again before it ends.
 */
#include "je-engine/api/call_frame.h"

#include <gtest/gtest.h>

#include <functional>

namespace je {
namespace {

TEST(CallFrame, FirstErrorOfACallWins) {
    engine_error_set(500);
    const std::int32_t result = run_export(1, [] {
        engine_error_set(212);
        engine_error_set(101);
        // The barrier would record 102 for this throw, but 212 is already in place and stays. The
        // return after it gives the lambda its int result type, without which run_guarded could
        // not return the body's value.
        throw EngineFault(kErrorSystem);
        return 0;
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(engine_error_get(), 212);  // the earlier call's 500 was cleared first
}

TEST(CallFrame, FaultsBecomeCodes) {
    struct Case {
        std::function<std::int32_t()> body;
        std::int32_t error;
    };
    const Case cases[] = {
        {[]() -> std::int32_t { throw EngineFault(kErrorSystem); }, 102},
        {[]() -> std::int32_t { throw std::bad_alloc(); }, 101},
        {[]() -> std::int32_t { throw std::out_of_range("index"); }, 102},
        {[]() -> std::int32_t { throw 42; }, 102},
        {[]() -> std::int32_t { return 0; }, 0},
    };
    for (const Case& c : cases) {
        const std::int32_t result = run_export(7, c.body);
        // The failure value 7 differs from the codes and from the body's 0, so a mix-up of result
        // and error code would show.
        EXPECT_EQ(result, c.error ? 7 : 0);
        EXPECT_EQ(engine_error_get(), c.error);
    }
}

TEST(CallFrame, PollAbortLeavesOnlyWhenAMessageAsked) {
    EngineState& state = engine_state();
    state.abortRequested = 1;
    EXPECT_EQ(poll_abort(), 0);  // already pending: no jump
    state.abortRequested = 0;
    EXPECT_EQ(poll_abort(), 0);  // nothing to pump, nothing asked
    state.pumpEnabled = 0;
    EXPECT_EQ(poll_abort(), 0);
    state.pumpEnabled = 1;
}

TEST(CallFrame, StatusMappings) {
    struct Case {
        int status;
        std::int32_t error;
    };
    for (const Case c : {Case{0, 0}, Case{5, 1401}, Case{6, 1402}, Case{7, 1400}, Case{8, 1403},
                         Case{26, 101}, Case{3, 102}, Case{24, 102}})
        EXPECT_EQ(layout_status_error(c.status), c.error) << c.status;
    // 14 and 19 are gaps between rows, 0 lies before the first row, and -1 is the end mark's own
    // number: they all fall back to 930.
    for (const Case c : {Case{1, 700}, Case{3, 101}, Case{13, 907}, Case{14, 930}, Case{19, 930},
                         Case{30, 919}, Case{42, 922}, Case{43, 923}, Case{-1, 930}, Case{0, 930}})
        EXPECT_EQ(tm_status_error(c.status), c.error) << c.status;
}

TEST(CallFrame, BufferAppendGrowsAndKeepsText) {
    std::string buffer;
    EXPECT_EQ(buf_append(buffer, "first"), 0);
    EXPECT_EQ(buf_append(buffer, std::string(2000, 'x')), 0);
    // 5 bytes held, 2000 added and 1000 spare make 3005.
    EXPECT_GE(buffer.capacity(), 3005u);  // the needed length and 1000 more
    EXPECT_EQ(buffer.size(), 2005u);
    EXPECT_EQ(buffer.substr(0, 5), "first");
}

}  // namespace
}  // namespace je
