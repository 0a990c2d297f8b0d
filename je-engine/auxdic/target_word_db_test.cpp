/*
 * Builds databases in memory with write_twdb and reads them through TargetWordDatabase, then puts
 * one on disk for the engine-wide functions. add_key goes with the databases because the writer
 * scrambles with the same test key.
 */
#include "je-engine/auxdic/target_word_db.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <vector>

#include "je-engine/auxdic/target_word_db_test_writer.h"
#include "je-engine/base/engine_test_support.h"

namespace je {
namespace {

using testing::add_key;
using testing::Page;
using testing::write_twdb;

// The two long words share the 10 bytes internatio, which are also the second page's directory
// key, so a search for internationalA must reach back to the page before.
const std::vector<Page> kPages = {
    {{"apple", "(n apple\n"}, {"banana", "(n banana\n"}, {"internationalA", "(a A\n"}},
    {{"internationalB", "(a B\n"}, {"kiwi", "(n kiwi\n"}},
};

TEST(TargetWordDatabase, FindsWordsAcrossPages) {
    const TargetWordDatabase db(write_twdb(kPages), add_key);
    struct Case {
        const char* word;
        const char* info;
    };
    const Case cases[] = {
        {"apple", "(n apple\n"},
        {"banana", "(n banana\n"},
        {"internationalA", "(a A\n"},  // same first 10 bytes as the next page's key
        {"internationalB", "(a B\n"},
        {"kiwi", "(n kiwi\n"},
        {"cherry", ""},
        {"international", ""},
        {"zebra", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(db.Lookup(c.word, 1000), c.info) << c.word;
}

TEST(TargetWordDatabase, LongInformationIsCutAtALine) {
    std::string info;
    for (int i = 0; i < 12; ++i) info += std::string(99, 'a' + i) + "\n";  // 1200 bytes
    const TargetWordDatabase db(write_twdb({{{"long", info}}}), add_key);
    const std::string cut = db.Lookup("long", 1000);
    // Ten lines would be 1000 bytes and leave no room for the NUL; the 1201 below holds the 1200
    // bytes and the NUL exactly.
    EXPECT_EQ(cut, info.substr(0, 900));  // nine whole lines
    EXPECT_EQ(db.Lookup("long", 1201), info);
}

TEST(TargetWordDatabase, RefusesDamagedFiles) {
    const std::string good = write_twdb(kPages);
    std::string endian = good;
    // The copies spoil one header field each: byte order at 16, the version text, layout at 20 and
    // the page count at 28, where 50 pages reach far beyond the file. The last case ends inside
    // the header.
    endian[16] = 2;
    std::string version = good;
    version[1] = '3';
    std::string layout = good;
    layout[20] = 3;
    std::string pages = good;
    pages[28] = 50;
    for (const std::string& bad : {endian, version, layout, pages, good.substr(0, 20)})
        EXPECT_THROW(TargetWordDatabase(bad, add_key), CorruptTwdb);
}

TEST(TargetWordDatabase, TheEnginesDatabase) {
    testing::EngineHome home;
    testing::ScopedEnv jepath("JEPATH", home.Dir("data").c_str());
    std::string out;
    // Nothing is on disk yet, so opening fails.
    EXPECT_EQ(twdbm_open(), -1);
    std::ofstream(home.Dir("data") + "/twdbm.dic", std::ios::binary) << write_twdb(kPages);
    twdbm_set_unscramble(nullptr);
    EXPECT_EQ(twdbm_open(), -1);  // no key to read it with
    twdbm_set_unscramble(add_key);
    ASSERT_EQ(twdbm_open(), 0);
    EXPECT_EQ(twdbm_lookup("kiwi", out, 1000), 8u);
    EXPECT_EQ(out, "(n kiwi\n");
    twdbm_close();
    EXPECT_EQ(twdbm_lookup("kiwi", out, 1000), 0u);
}

}  // namespace
}  // namespace je
