/*
 * Sends a small set of settings through write_jecustom and read_jecustom, then damages a good file
 * one field at a time and checks the type of the exception. Both tests start from the same sample,
 * whose names are out of order, so the round trip also shows the sorting.
 */
#include "je-engine/base/jecustom_format.h"

#include <gtest/gtest.h>

namespace je {
namespace {

JecustomContent sample() {
    JecustomContent content;
    content.settings = {
        {"DICT_USER", "user", 2, 0, false, {}},
        {"ENGM_SENT_CAP", "top", 1, 3, false, {"top", "none"}},
        {"BCON_DELIM", "", 1, 2, true, {}},
    };
    return content;
}

TEST(JecustomFormat, WrittenAndReadBackInNameOrder) {
    const JecustomContent back = read_jecustom(write_jecustom(sample()));
    ASSERT_EQ(back.settings.size(), 3u);
    EXPECT_EQ(back.settings[0].name, "BCON_DELIM");
    EXPECT_TRUE(back.settings[0].hidden);
    EXPECT_EQ(back.settings[1].name, "DICT_USER");
    EXPECT_EQ(back.settings[1].defaultValue, "user");
    EXPECT_EQ(back.settings[2].choices, (std::vector<std::string>{"top", "none"}));
    EXPECT_EQ(back.settings[2].settingClass, 3);
    EXPECT_EQ(back.settings[2].displayKind, 1);
}

TEST(JecustomFormat, RefusesDamagedFiles) {
    const std::string good = write_jecustom(sample());
    struct Case {
        const char* what;
        std::string bytes;
        bool versionError;
    };
    std::string otherVersion = good;
    otherVersion[0] = '3';
    std::string otherOrder = good;
    // The low byte of the byte-order mark, which changes from 1 to 2.
    otherOrder[16] = 2;
    std::string badPool = good;
    // The pool offset becomes 65535, far beyond the end of this small file.
    badPool[48] = static_cast<char>(0xFF);
    badPool[49] = static_cast<char>(0xFF);
    std::string tooMany = good;
    // The count goes from 3 to 100, one more than the limit.
    tooMany[36] = 100;
    std::string unterminated = good;
    unterminated.pop_back();  // the last text loses its NUL
    const Case cases[] = {
        {"short", good.substr(0, 40), false},
        {"version", otherVersion, true},
        {"byte order", otherOrder, true},
        {"pool", badPool, false},
        {"count", tooMany, false},
        {"text end", unterminated, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // JecustomVersionError is itself a CorruptJecustom, so the second branch would accept
        // both; only this one tells them apart.
        if (c.versionError)
            EXPECT_THROW(read_jecustom(c.bytes), JecustomVersionError);
        else
            EXPECT_THROW(read_jecustom(c.bytes), CorruptJecustom);
    }
    JecustomContent twice = sample();
    // The copy goes to the end, away from its twin; the writer finds it because it sorts first.
    twice.settings.push_back(twice.settings[0]);
    EXPECT_THROW(write_jecustom(twice), CorruptJecustom);
}

}  // namespace
}  // namespace je
