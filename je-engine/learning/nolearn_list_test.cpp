/*
 * Runs the list against real files in a temporary folder, first through single calls that open and
 * close it themselves, then while the corpus store holds it open for lookup.
 */
#include "je-engine/learning/nolearn_list.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "je-engine/base/engine_state.h"
#include "je-engine/learning/corpus_store.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace je {
namespace {

namespace fs = std::filesystem;

const std::string kKikai = "\x8B\x40\x8A\x42";  // 機械 in Shift-JIS

class NolearnListTest : public ::testing::Test {
  protected:
    std::string Folder() const { return dir_.Path().string() + "/"; }
    fs::path File() const { return dir_ / "nolearn.nld"; }
    win32::testing::TempDir dir_;
};

TEST_F(NolearnListTest, EditsAndListings) {
    // Starts with a wrong count and one stray entry, to show that the call clears both even when
    // there is no file.
    std::uint32_t active = 9;
    std::vector<NolearnEntry> entries(1);
    EXPECT_EQ(nolearn_list(1, Folder(), active, entries), 0);
    EXPECT_EQ(active, 0u);
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(fs::exists(File()));  // listing makes no file

    EXPECT_EQ(nolearn_edit(1, Folder(), kKikai, 2), 0);
    EXPECT_EQ(nolearn_edit(1, Folder(), kKikai, 2), 1);  // already active
    EXPECT_EQ(nolearn_edit(1, Folder(), "disk", 2), 0);
    EXPECT_EQ(nolearn_edit(1, Folder(), "disk", 3), 0);
    // Removing a word that is not listed succeeds and leaves no record behind, as the size check
    // below confirms.
    EXPECT_EQ(nolearn_edit(1, Folder(), "absent", 3), 0);
    EXPECT_EQ(nolearn_edit(1, Folder(), "other", 7), 0);  // other kinds do nothing
    // Closed by its last user: header and two records of 16 bytes.
    EXPECT_EQ(fs::file_size(File()), 2236u + 16 + 16);

    ASSERT_EQ(nolearn_list(1, Folder(), active, entries), 0);
    // The removed "disk" keeps its record with the active flag at 0, so two entries are listed but
    // one is counted.
    EXPECT_EQ(active, 1u);
    ASSERT_EQ(entries.size(), 2u);
    // Looked up by word, so that the test does not depend on the order of the walk.
    std::map<std::string, int> flags;
    for (const NolearnEntry& entry : entries) flags[entry.word] = entry.active;
    EXPECT_EQ(flags[kKikai], 1);  // back in Shift-JIS
    EXPECT_EQ(flags["disk"], 0);
}

TEST_F(NolearnListTest, TheBlockingTestAnswersOnlyForAnOpenLookupStore) {
    ASSERT_EQ(nolearn_edit(1, Folder(), kKikai, 2), 0);
    const std::string euc = sjis_word_to_euc(kKikai);
    EXPECT_EQ(euc, "\xB5\xA1\xB3\xA3");
    // The list file exists by now, but the lookup store is not open, so the answer is false.
    EXPECT_FALSE(nolearn_contains(euc));
    {
        CorpusStore learner;
        ASSERT_EQ(learner.Open(0, "sample", Folder(), true), 0);
        ASSERT_EQ(learner.Close(1), 0);
    }
    ASSERT_EQ(corpus_open(1, "sample", Folder(), 0), 0);
    EXPECT_TRUE(nolearn_contains(euc));
    // This is just the first of the word's two characters: a plain entry does not block a part of
    // itself.
    EXPECT_FALSE(nolearn_contains("\xB5\xA1"));
    // An edit while the store holds the list goes to the shared mapping.
    EXPECT_EQ(nolearn_edit(1, Folder(), kKikai, 3), 0);
    // The edit found the list open and left it open, so this lookup still reads the same mapping
    // and sees the removal.
    EXPECT_FALSE(nolearn_contains(euc));
    ASSERT_EQ(corpus_close(0), 0);
    EXPECT_FALSE(nolearn_contains(euc));
}

}  // namespace
}  // namespace je
