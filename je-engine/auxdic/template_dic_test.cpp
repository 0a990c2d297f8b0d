/*
 * Drives the template dictionaries through their public functions against files in the test's
 * engine home. Input files are put together with record and trailer, so the format they stand for
 * does not depend on the code under test. Results are read back by look-ups and lists or, for the
 * merge, from the bytes of the file itself. The tests open the dictionaries themselves, and the
 * fixture closes whatever is still open.
 */
#include "je-engine/auxdic/template_dic.h"

#include <gtest/gtest.h>

#include <fstream>

#include "je-engine/base/custom_settings.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_test_support.h"
#include "je-engine/base/jecustom_format.h"
#include "je-engine/base/xproc_lock.h"

namespace je {
namespace {

using testing::EngineHome;
using testing::ScopedEnv;

// One record of the file format.
std::string record(std::uint16_t flags, const std::string& w, const std::string& p,
                   const std::string& t, const std::string& c, const std::string& x) {
    // Flags and text length go high byte first, then come the four ends and the text. Flags 1 with
    // a, n, t, c and x TAB c give 00 01 00 07 01 02 03 04 and the 7 bytes antcx TAB c.
    const std::string text = w + p + t + c + x;
    std::string out = {char(flags >> 8), char(flags), char(text.size() >> 8), char(text.size())};
    out += char(w.size());
    out += char(w.size() + p.size());
    out += char(w.size() + p.size() + t.size());
    out += char(w.size() + p.size() + t.size() + c.size());
    return out + text;
}

std::string trailer(std::uint32_t count) {
    return {char(count), char(count >> 8), char(count >> 16), char(count >> 24)};
}

class TemplateDics : public ::testing::Test {
  protected:
    void SetUp() override {
        JecustomContent content;
        // _Null_ means no optional dictionaries, so main_ is the only one opened until a test sets
        // another value.
        content.settings = {{"DICT_USER_OPTIONAL", "_Null_", 2, 0, false, {}}};
        std::ofstream(home_.Dir("data") + "/jecustom.dic", std::ios::binary)
            << write_jecustom(content);
        ASSERT_EQ(load_jecustom_dic(), 0);
    }
    // The dictionaries go first: closing them may still take a lock and write.
    void TearDown() override {
        tem_close_all();
        custom_table_unload();
        xproc_lock_table_free();
    }
    int look_up(const char* w, const char* p, const char* t, const char* c, std::string& x,
                std::int16_t& kind, int type = 3) {
        return dictem_apply(type, w, p, t, c, &x, &kind);
    }
    int Add(const char* w, const char* p, const char* t, const char* c, const char* x,
            std::int16_t kind) {
        // dictem_apply takes X through a pointer it can write to, so the literal is copied.
        std::string text = x;
        return dictem_apply(1, w, p, t, c, &text, &kind);
    }
    // Declared first because the members below are initialised from it, in the order of
    // declaration.
    EngineHome home_;
    ScopedEnv jepath_{"JEPATH", home_.Dir("data").c_str()};
    ScopedEnv runtime_{"XDG_RUNTIME_DIR", home_.Dir("run").c_str()};
    std::string main_ = home_.Dir("user") + "/user.tem";
};

TEST_F(TemplateDics, AMissingFileIsCreatedOnceSomethingWasAdded) {
    std::string x;
    std::int16_t kind = -1;
    EXPECT_EQ(look_up("w", "n", "t", "c", x, kind), 0);  // none open
    EXPECT_EQ(Add("w", "n", "t", "c", "X\tc", 0), -1);
    ASSERT_EQ(tem_open_all(main_), 0);
    ASSERT_EQ(Add("word", "noun", "target", "cd", "better\tcd\x02more", 2), 0);
    ASSERT_EQ(tem_close_all(), 0);
    ASSERT_EQ(tem_open_all(main_), 0);
    // Kind 2 is stored as flags 6, which type 3 reports as 1 and only type 12 as 2.
    EXPECT_EQ(look_up("word", "noun", "target", "cd", x, kind), 1);
    EXPECT_EQ(x, "better\tcd");  // cut at 0x02
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(look_up("word", "noun", "target", "cd", x, kind, 12), 1);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(look_up("word", "noun", "other", "cd", x, kind), 0);
}

TEST_F(TemplateDics, TrailerInEitherByteOrderAndDamagedRecords) {
    const std::string records =
        record(1, "a", "n", "t", "c", "x\tc") + record(1, "b", "n", "t", "c", "y\tc");
    // The count 2 as 02 00 00 00 and as 00 00 00 02. The explicit length keeps the NUL bytes, at
    // which a plain literal would end.
    for (const std::string& end : {trailer(2), std::string("\0\0\0\x02", 4)}) {
        std::ofstream(main_, std::ios::binary) << records + end;
        ASSERT_EQ(tem_open_all(main_), 0);
        std::string x;
        std::int16_t kind = -1;
        EXPECT_EQ(look_up("b", "n", "t", "c", x, kind), 1);
        EXPECT_EQ(kind, 0);
        tem_close_all();
    }
    std::string damaged = record(1, "a", "n", "t", "c", "x\tc");
    damaged += std::string("\0\x01\x01\xF4", 4);  // a length of 500 ends the reading
    std::ofstream(main_, std::ios::binary) << damaged + std::string(600, 'z') + trailer(2);
    ASSERT_EQ(tem_open_all(main_), 0);
    EXPECT_EQ(tem_list_visible("a", "n", 10).size(), 1u);
}

TEST_F(TemplateDics, AddingReplacesHidesOrDeletes) {
    ASSERT_EQ(tem_open_all(main_), 0);
    ASSERT_EQ(Add("w", "n", "t", "c", "one\tc", 0), 0);
    ASSERT_EQ(Add("w", "n", "t", "c", "one\tc", 0), 0);  // the same: replaced
    EXPECT_EQ(tem_list_visible("w", "n", 10), std::vector<std::string>{"one\tc"});
    ASSERT_EQ(Add("w", "n", "t", "c", "two\tc", 0), 0);  // unregistered old one goes
    EXPECT_EQ(tem_list_visible("w", "n", 10), std::vector<std::string>{"two\tc"});

    ASSERT_EQ(Add("r", "n", "t", "c", "old\tc", 2), 0);
    ASSERT_EQ(Add("r", "n", "t", "c", "new\tc", 0), 0);  // registered old one is hidden
    EXPECT_EQ(tem_list_visible("r", "n", 10), std::vector<std::string>{"new\tc"});
    EXPECT_EQ(tem_list_registered("r", "n", 10), std::vector<std::string>{"old\tc"});
    EXPECT_EQ(tem_list_registered_tagged("r", "n", 10), std::vector<std::string>{"old\tc\x02y"});
    EXPECT_EQ(tem_list_visible_tagged("w", "n", 10), std::vector<std::string>{"two\tc\x02g"});

    // Type 4 hides the registered and deletes the others; 11 deletes by text.
    EXPECT_EQ(dictem_apply(4, "r", "n", nullptr, nullptr, nullptr, nullptr), 1);
    // Type 4 has deleted new TAB c, while old TAB c, hidden already, stays as a registered entry
    // for type 11 to delete.
    EXPECT_TRUE(tem_list_visible("r", "n", 10).empty());
    std::string text = "old\tc";
    EXPECT_EQ(dictem_apply(11, "r", "n", nullptr, nullptr, &text, nullptr), 1);
    EXPECT_TRUE(tem_list_registered("r", "n", 10).empty());
    // An unknown type comes back as the result and changes nothing.
    EXPECT_EQ(dictem_apply(7, "r", "n", nullptr, nullptr, nullptr, nullptr), 7);
}

TEST_F(TemplateDics, StarStandsForAnyValueOfAnotherLength) {
    ASSERT_EQ(tem_open_all(main_), 0);
    ASSERT_EQ(Add("w", "n", "*", "*", "any\ta", 0), 0);
    std::string x;
    std::int16_t kind = -1;
    // apple and nn are longer than the one-byte stars, so both stars apply.
    EXPECT_EQ(look_up("w", "n", "apple", "nn", x, kind), 1);
    EXPECT_EQ(look_up("w", "n", "a", "nn", x, kind), 0);  // one byte: compared as it is
    EXPECT_EQ(look_up("w", "n", "*", "*", x, kind), 1);
}

TEST_F(TemplateDics, OptionalDictionariesAndTheirOrder) {
    cset_env("DICT_USER_OPTIONAL", "extra");
    ASSERT_EQ(tem_open_all(main_), 0);
    // A file that does not exist yet still opens as an empty dictionary and counts.
    EXPECT_EQ(tem_open_count(), 2u);
    tem_close_all();
    std::ofstream(home_.Dir("user") + "/extra.tem", std::ios::binary)
        << record(4 | 2, "w", "n", "t", "c", "x\tc") + trailer(1);
    ASSERT_EQ(tem_open_all(main_), 0);
    std::string x;
    std::int16_t kind = -1;
    int index = -2;
    EXPECT_EQ(tem_lookup_indexed("w", "n", "t", "c", x, kind, index), 1);
    // The main dictionary has no such entry, so the second one, index 1, answers; its number also
    // follows the y in the tagged row below.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(tem_list_registered_tagged("w", "n", 10), std::vector<std::string>{"x\tc\x02y1"});
    // Type 2 reaches the main dictionary only.
    std::string text = "x\tc";
    EXPECT_EQ(dictem_apply(2, "w", "n", "t", "c", &text, nullptr), 0);
    EXPECT_EQ(tem_list_registered("w", "n", 10).size(), 1u);

    // Eight names and the main dictionary would make nine, over the limit of 8. The open ones are
    // closed before the list is checked, hence the count of 0.
    cset_env("DICT_USER_OPTIONAL", "1/2/3/4/5/6/7/8");
    EXPECT_EQ(tem_open_all(main_), 1);
    EXPECT_EQ(tem_open_count(), 0u);
}

TEST_F(TemplateDics, ClosingMergesWhatAnotherProcessWrote) {
    std::ofstream(main_, std::ios::binary) << record(1, "a", "n", "t", "c", "a\tc") +
                                                  record(1, "b", "n", "t", "c", "b\tc") +
                                                  trailer(2);
    ASSERT_EQ(tem_open_all(main_), 0);
    std::string text = "b\tc";
    // b goes to the removed list, which is what keeps the merge from taking it over again from the
    // other writer's file.
    ASSERT_EQ(dictem_apply(11, "b", "n", nullptr, nullptr, &text, nullptr), 1);
    ASSERT_EQ(Add("mine", "n", "t", "c", "m\tc", 0), 0);

    // Another writer adds c, under the lock, which raises its change number.
    ASSERT_EQ(xproc_lock(kLockTemplateDic, main_, 1), 0);
    std::ofstream(main_, std::ios::binary)
        << record(1, "a", "n", "t", "c", "a\tc") + record(1, "b", "n", "t", "c", "b\tc") +
               record(1, "c", "n", "t", "c", "c\tc") + trailer(3);
    ASSERT_EQ(xproc_unlock(kLockTemplateDic, main_, 1), 0);

    ASSERT_EQ(tem_close_all(), 0);
    std::ifstream in(main_, std::ios::binary);
    const std::string merged(std::istreambuf_iterator<char>(in), {});
    // mine comes first as a fresh entry and keeps the mark 16 in the file; a was known here, b was
    // deleted here, and c is new from the other writer.
    EXPECT_EQ(merged, record(1 | 16, "mine", "n", "t", "c", "m\tc") +
                          record(1, "a", "n", "t", "c", "a\tc") +
                          record(1, "c", "n", "t", "c", "c\tc") + trailer(3));
}

TEST_F(TemplateDics, AFailedWriteBackIsReported) {
    // The folder in this path is really a file, so reading finds nothing and writing must fail.
    const std::string notAFolder = home_.Dir("data") + "/jecustom.dic/user.tem";
    ASSERT_EQ(tem_open_all(notAFolder), 0);  // nothing to read: empty
    ASSERT_EQ(Add("w", "n", "t", "c", "x\tc", 0), 0);
    engine_error_reset();
    EXPECT_EQ(tem_close_all(), 1);
    EXPECT_EQ(engine_error_get(), 417);
}

TEST_F(TemplateDics, TheLeastRecentlyUsedEntryMakesRoom) {
    ASSERT_EQ(tem_open_all(main_), 0);
    // Entry 0 ends up at the back of the list, the next to be dropped, until the look-up below
    // moves it to the front.
    for (std::size_t i = 0; i < kTemplateCapacity; ++i)
        ASSERT_EQ(Add(std::to_string(i).c_str(), "n", "t", "c", "x\tc", 0), 0);
    std::string x;
    std::int16_t kind = -1;
    EXPECT_EQ(look_up("0", "n", "t", "c", x, kind), 1);  // 1 is now the oldest
    ASSERT_EQ(Add("new", "n", "t", "c", "x\tc", 0), 0);
    EXPECT_EQ(look_up("1", "n", "t", "c", x, kind), 0);
    EXPECT_EQ(look_up("0", "n", "t", "c", x, kind), 1);
}

}  // namespace
}  // namespace je
