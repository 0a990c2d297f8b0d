#include "je-engine/auxdic/keyed_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/engine_test_support.h"
#include "je-engine/base/xproc_lock.h"

namespace je {
namespace {

using testing::EngineHome;
using testing::read_all;
using testing::ScopedEnv;

class PriorityAndMask : public ::testing::Test {
  protected:
    void TearDown() override {
        pri_dic_close();
        mask_dic_close();
        xproc_lock_table_free();
    }
    EngineHome home_;
    ScopedEnv runtime_{"XDG_RUNTIME_DIR", home_.dir("run").c_str()};
    ScopedEnv user_{"JEPATH_USER", home_.dir("user").c_str()};
    std::string pri_ = home_.dir("user") + "/user.pri";
};

TEST_F(PriorityAndMask, PriorityPairsAndTheirFile) {
    ASSERT_EQ(pri_dic_open(pri_), 0);  // a missing file is an empty dictionary
    EXPECT_EQ(pri_dic_op(3, "word", "noun"), 0);
    EXPECT_EQ(pri_dic_op(1, "word", "noun"), 0);
    EXPECT_EQ(pri_dic_op(1, "ab", "v"), 0);
    EXPECT_EQ(read_all(pri_), std::string("\0\0\0\x03\x02\0\0\0abv", 11) +
                                  std::string("\0\0\0\x08\x04\0\0\0wordnoun", 16) +
                                  std::string("\x02\0\0\0", 4));
    EXPECT_EQ(pri_dic_op(3, "word", "noun"), 1);
    EXPECT_EQ(pri_dic_op(3, "wor", "dnoun"), 0);  // keys match part by part
    // Adding a pair that is there rewrites nothing.
    const auto written = std::filesystem::last_write_time(pri_);
    std::filesystem::last_write_time(pri_, written - std::chrono::hours(1));
    EXPECT_EQ(pri_dic_op(1, "ab", "v"), 0);
    EXPECT_EQ(std::filesystem::last_write_time(pri_), written - std::chrono::hours(1));
    EXPECT_EQ(pri_dic_op(2, "word", "noun"), 0);
    EXPECT_EQ(pri_dic_op(3, "word", "noun"), 0);
    EXPECT_EQ(pri_dic_op(9, "x", "y"), -1);

    // Opened again, the file gives the same pairs.
    pri_dic_close();
    ASSERT_EQ(pri_dic_open(pri_), 0);
    EXPECT_EQ(pri_dic_op(3, "ab", "v"), 1);
}

TEST_F(PriorityAndMask, TheLeastRecentlyUsedPairMakesRoom) {
    // A full dictionary of the pairs 999 (most recent) down to 0 (oldest).
    std::string file;
    for (int i = 999; i >= 0; --i) {
        const std::string word = std::to_string(i);
        file += std::string("\0\0\0", 3) + char(word.size() + 1) + char(word.size()) +
                std::string(3, '\0') + word + "n";
    }
    std::ofstream(pri_, std::ios::binary) << file + std::string("\xE8\x03\0\0", 4);
    ASSERT_EQ(pri_dic_open(pri_), 0);
    EXPECT_EQ(pri_dic_op(3, "0", "n"), 1);  // now the most recent; "1" is the oldest
    EXPECT_EQ(pri_dic_op(1, "new", "n"), 0);
    EXPECT_EQ(pri_dic_op(3, "1", "n"), 0);
    EXPECT_EQ(pri_dic_op(3, "0", "n"), 1);
    const std::string bytes = read_all(pri_);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\xE8\x03\0\0", 4));
}

TEST_F(PriorityAndMask, TrailerInEitherByteOrder) {
    for (const std::string& trailer :
         {std::string("\0\0\x03\xE8", 4), std::string("\xE8\x03\0\0", 4)}) {
        std::ofstream(pri_, std::ios::binary)
            << std::string("\0\0\0\x02\x01\0\0\0ab", 10) + trailer;
        ASSERT_EQ(pri_dic_open(pri_), 0);
        EXPECT_EQ(pri_dic_op(3, "a", "b"), 1);
    }
    // A damaged record ends the reading; what came before stays.
    std::ofstream(pri_, std::ios::binary) << std::string("\0\0\0\x02\x01\0\0\0ab", 10) +
                                                 std::string("\0\0\0\x02\x05\0\0\0cd", 10) +
                                                 std::string("\x02\0\0\0", 4);
    ASSERT_EQ(pri_dic_open(pri_), 0);
    EXPECT_EQ(pri_dic_op(3, "a", "b"), 1);
    EXPECT_EQ(pri_dic_op(3, "cd", ""), 0);
}

TEST_F(PriorityAndMask, MaskTriples) {
    ASSERT_EQ(mask_dic_open(), 0);
    EXPECT_EQ(mask_dic_op("word", "noun", "c1", 2), 0);
    EXPECT_EQ(read_all(home_.dir("user") + "/jemask.dic"),
              std::string("\0\x0A\x04\x08wordnounc1\x01\0\0\0", 18));
    EXPECT_EQ(mask_dic_op("word", "noun", nullptr, 4), 1);
    EXPECT_EQ(mask_dic_op("word", "noun", "c2", 5), 0);
    EXPECT_EQ(mask_dic_op("word", "noun", "c1", 5), 1);
    EXPECT_EQ(mask_dic_op("word", "noun", "c1", 3), 0);
    EXPECT_EQ(mask_dic_op("word", "noun", nullptr, 4), 0);
    EXPECT_EQ(mask_dic_op("word", "noun", "c1", 7), -1);
}

TEST_F(PriorityAndMask, AnotherProcessesChangeIsSeenAfterARefresh) {
    ASSERT_EQ(pri_dic_open(pri_), 0);
    ASSERT_EQ(pri_dic_op(1, "mine", "n"), 0);
    // Another writer: the file rewritten under the lock, its change number raised.
    ASSERT_EQ(xproc_lock(kLockPriorityDic, pri_, 1), 0);
    std::ofstream(pri_, std::ios::binary)
        << std::string("\0\0\0\x07\x06\0\0\0theirsn", 15) + std::string("\x01\0\0\0", 4);
    ASSERT_EQ(xproc_unlock(kLockPriorityDic, pri_, 1), 0);
    EXPECT_EQ(pri_dic_op(3, "theirs", "n"), 0);
    EXPECT_EQ(pri_dic_op(4, nullptr, nullptr), 0);
    EXPECT_EQ(pri_dic_op(3, "theirs", "n"), 1);
    EXPECT_EQ(pri_dic_op(3, "mine", "n"), 0);

    // The lock held elsewhere: a change waits and fails with 104.
    std::unique_ptr<XprocLockRecord> other;
    engine_state().lockWaitMilliseconds = 20;
    ASSERT_EQ(xproc_temp_lock(kLockPriorityDic, pri_, 1, other), 0);
    engine_error_reset();
    EXPECT_EQ(pri_dic_op(1, "late", "n"), -1);
    EXPECT_EQ(engine_error_get(), 104);
    xproc_temp_unlock(other, 1);
    engine_state().lockWaitMilliseconds = 10000;
}

}  // namespace
}  // namespace je
