/*
 * Tests the selection against real database files in a temporary folder. The fixture writes two
 * small databases through a learning store, then lets a separate lookup store follow a setting
 * that the tests change by hand. The first test covers unset, unchanged, changed and switched-off
 * settings, the second refused files and names.
 */
#include "je-engine/learning/corpus_selection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/win32/temp_dir_for_tests.h"

namespace je {
namespace {

namespace fs = std::filesystem;

class CorpusSelectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(dir_ / "corpus_db");
        for (const char* name : {"alpha", "beta"}) {
            // Learning in direction 0 and lookup in direction 1 both give the plain layout, so the
            // lookups below find these records. Each database holds its own name as its one key,
            // which tells the two apart.
            CorpusStore learner;
            ASSERT_EQ(learner.Open(0, name, Folder(), true), 0);
            ASSERT_TRUE(learner.RecordInsert(name, 1, 0));
            ASSERT_TRUE(learner.AddLearningTotal(1));
            ASSERT_EQ(learner.Close(1), 0);
        }
    }
    void TearDown() override { store_.Close(0); }
    std::string Folder() const { return (dir_ / "corpus_db").string() + "/"; }

    // Declared before store_ and so destroyed after it, when the store has let go of its files.
    win32::testing::TempDir dir_;
    CorpusStore store_;
    std::optional<std::string> setting_;
    CorpusSelection selection_{store_, [this](std::string& value) {
                                   if (!setting_) return false;
                                   value = *setting_;
                                   return true;
                               }};
};

TEST_F(CorpusSelectionTest, FollowsTheSetting) {
    EXPECT_EQ(selection_.Path(1, dir_.Path().string()), 1);  // unset
    EXPECT_FALSE(store_.Usable());

    setting_ = "alpha";
    ASSERT_EQ(selection_.Path(1, dir_.Path().string()), 0);
    EXPECT_EQ(store_.Count("alpha"), 1);
    // Unchanged: not reopened (a reopen would find no file now).
    fs::rename(dir_ / "corpus_db" / "alpha.cdb", dir_ / "moved.cdb");
    EXPECT_EQ(selection_.Dir(), 0);
    // A lookup open without a file also returns 0, so it is the count that shows the old mapping
    // still in use.
    EXPECT_EQ(store_.Count("alpha"), 1);
    fs::rename(dir_ / "moved.cdb", dir_ / "corpus_db" / "alpha.cdb");

    // Changed: the old one is closed (cut back by its last user) first.
    setting_ = "beta";
    const auto closedSize = 40200u + 24;
    ASSERT_EQ(selection_.Dir(), 0);
    // Mapping had grown the file; the close cuts it to its used size, 40200 + 24 = 40224 bytes.
    EXPECT_EQ(fs::file_size(dir_ / "corpus_db" / "alpha.cdb"), closedSize);
    EXPECT_EQ(store_.Count("beta"), 1);
    EXPECT_EQ(store_.Count("alpha"), 0);

    setting_ = "<DO-NOT-USE>";
    EXPECT_EQ(selection_.Dir(), 0);
    EXPECT_FALSE(store_.Usable());
    EXPECT_EQ(selection_.Close(), 0);
}

TEST_F(CorpusSelectionTest, AFailedOpenIsTriedAgainAtTheNextReload) {
    setting_ = "alpha";
    ASSERT_EQ(selection_.Path(1, dir_.Path().string()), 0);
    std::string damaged = corpus_header_init("gamma");
    damaged[5] = '?';
    win32::testing::WriteText(dir_ / "corpus_db" / "gamma.cdb", damaged);
    setting_ = "gamma";
    EXPECT_EQ(selection_.Dir(), 1);
    EXPECT_FALSE(store_.Usable());
    EXPECT_EQ(selection_.Dir(), 1);  // tried again, not "unchanged"
    win32::testing::WriteText(dir_ / "corpus_db" / "gamma.cdb", corpus_header_init("gamma"));
    EXPECT_EQ(selection_.Dir(), 0);
    EXPECT_TRUE(store_.Usable());
    EXPECT_EQ(selection_.Current(), "gamma");

    // The first bad name closes gamma; the others find current_ empty and go straight to Open.
    for (const char* bad : {"../alpha", "a/b", "sixteen-letters"}) {
        setting_ = bad;
        EXPECT_EQ(selection_.Dir(), 1) << bad;
    }
}

}  // namespace
}  // namespace je
