/*
 * Reads counts back after writing them, then reads hand-made trailers in big-endian order and with
 * all zeros.
 */
#include "je-engine/auxdic/record_count.h"

#include <gtest/gtest.h>

namespace je {
namespace {

TEST(RecordCount, ReadsWhatIsWrittenAndTheOtherByteOrder) {
    // 0x102 has two different bytes, so a swapped order would show as 0x201.
    for (const std::size_t count : {1u, 0x102u, 999u}) {
        std::string file = "records";
        AppendRecordCount(file, count);
        EXPECT_EQ(file.size(), 7 + kRecordCountSize);
        EXPECT_EQ(ReadRecordCount(file), count);
    }
    EXPECT_EQ(ReadRecordCount(std::string("records\0\0\x01\x02", 11)), 0x102u);
    EXPECT_EQ(ReadRecordCount(std::string("records\0\0\0\0", 11)), 0u);
}

}  // namespace
}  // namespace je
