/*
 * Runs the scan over four pairs held in memory and checks the positions it returns, both for
 * successive hits and for a stop sent as a message. The fixture sets the busy flag before each
 * test, because a scan without it would end at its first miss.
 */
#include "je-engine/tm/tm_incremental_scan.h"

#include <gtest/gtest.h>

#include "je-engine/tm/tm_pairs_source.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/sync.h"

namespace je {
namespace {

// Clears the busy flag when the scan dispatches it, as the stop export does
// from a message handler of the caller's window.
class StopTask : public win32::ThreadTask {
  public:
    void Run() override { tm2_find_busy_clear(); }
};

class TmIncrementalScan : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(tm2_find_busy_set(), 0); }
    void TearDown() override { tm2_find_busy_clear(); }

    TmPairsSource source_{{
        {"\xA4\xAB\xA4\xAD", "ka ki"},                 // no
        {"\xA4\xA2\xA4\xA4\xA4\xA6\xA4\xA8", "aiue"},  // holds "いう"
        {"\xA4\xAF\xA4\xB1", "ku ke"},                 // no
        {"\xA4\xA4\xA4\xA6", "iu"},                    // holds it whole
    }};
};

TEST_F(TmIncrementalScan, FindsHitsOneAfterAnother) {
    const std::string query = "\xA4\xA4\xA4\xA6";
    TmScanResult first = tm_incremental_scan(source_, query, 80, 0);
    ASSERT_TRUE(first.found);
    EXPECT_EQ(first.position, 1);
    EXPECT_EQ(first.hit.score, 100);
    // The query's four bytes start at byte 2 of the stored source, so the span is an offset and a
    // length; {-1, -1} closes the list.
    EXPECT_EQ(first.hit.sourceSpans, (std::vector<std::pair<int, int>>{{2, 4}, {-1, -1}}));
    TmScanResult second = tm_incremental_scan(source_, query, 80, first.position + 1);
    ASSERT_TRUE(second.found);
    EXPECT_EQ(second.position, 3);
    TmScanResult end = tm_incremental_scan(source_, query, 80, second.position + 1);
    EXPECT_FALSE(end.found);
    // A position equal to the entry count marks an exhausted scan.
    EXPECT_EQ(end.position, 4);
}

TEST_F(TmIncrementalScan, AStopMessageEndsTheScanWhereItStands) {
    win32::EnsureMessageQueue();
    // The task waits in the queue until entry 0 misses; the dispatch then runs it, and the scan
    // stops still at position 0.
    ASSERT_TRUE(win32::PostThreadTask(GetCurrentThreadId(), std::make_unique<StopTask>()));
    const TmScanResult stopped = tm_incremental_scan(source_, "\xA4\xA4\xA4\xA6", 80, 0);
    EXPECT_FALSE(stopped.found);
    EXPECT_EQ(stopped.position, 0);
    EXPECT_EQ(tm2_find_busy_clear(), 1);  // nothing runs any more
    EXPECT_EQ(tm2_find_busy_set(), 0);
}

}  // namespace
}  // namespace je
