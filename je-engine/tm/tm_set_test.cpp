/*
 * Runs a TmSet against real memory files, which the tests write into the data and user directories
 * that JEPATH and JEPATH_USER point to. MakeMemory and MakeSecond create files in the two formats,
 * set_ then opens them by name, and Status yields the code that the tests compare. The tests move
 * from opening and ordering, through editing and searching, to write faults, after which a second
 * TmSet checks what really reached the files.
 */
#include "je-engine/tm/tm_set.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "je-engine/base/engine_test_support.h"
#include "je-engine/tm/tm_status.h"
#include "platform/win32/codepage.h"
#include "platform/win32/file_fault_for_tests.h"

namespace je {
namespace {

using testing::EngineHome;
using testing::ScopedEnv;
using win32::testing::FailEachStepInTurn;
using win32::testing::ScopedFileFault;

// The engine compares EUC-JP bytes, so Japanese literals are converted here; kanji and kana take
// two bytes each.
std::string euc(const char16_t* text) { return WideToMultiByte(51932, text, InvalidText::Strict); }

class TmSetTest : public ::testing::Test {
  protected:
    TmSetTest()
        : data_(home_.Dir("data")),
          user_(home_.Dir("user")),
          jepath_("JEPATH", data_.c_str()),
          userPath_("JEPATH_USER", user_.c_str()) {}
    // Closing here comes before any member is destroyed, so the set lets go of its files while the
    // directories and variables still exist.
    ~TmSetTest() override { set_.Close(); }

    // User memories end in .jtm and system memories in .jts. A failed ASSERT leaves only this
    // helper, so the calling test would still run on.
    void MakeMemory(const std::string& dir, const std::string& file,
                    std::vector<TmPair> pairs = {}) {
        Tm1Memory memory;
        ASSERT_EQ(tm1_open(dir + "/" + file, 1, 0, memory), 0);
        for (const TmPair& pair : pairs) memory.Add(pair);
    }
    // Takes the name without its extension and creates the directory first, since the tm2_usr and
    // tm2_sys folders do not exist beforehand.
    void MakeSecond(const std::string& dir, const std::string& name,
                    std::vector<TmPair> pairs = {}) {
        std::filesystem::create_directories(dir);
        Tm2Memory memory;
        ASSERT_EQ(tm2_open(memory, dir + "/" + name + ".tmd", 1, 0), 0);
        for (const TmPair& pair : pairs) memory.Add(pair);
    }
    int Status(const std::function<void()>& operation) { return tm_guarded(operation); }

    // Members are built in this order: the paths need home_, and the variables need the paths.
    EngineHome home_;
    std::string data_, user_;
    ScopedEnv jepath_, userPath_;
    TmSet set_;
};

TEST_F(TmSetTest, ListsOpenInOrderAndFailWhole) {
    for (int i = 0; i < 9; ++i) MakeMemory(user_, "m" + std::to_string(i) + ".jtm");
    MakeMemory(user_, std::string(15, 'n') + ".jtm");
    MakeMemory(data_, "sys.jts");
    // Nine user names are listed but only eight are taken: m7 is entry 7, the system memory is
    // entry 8, and m8 is left out, which makes nine entries.
    EXPECT_EQ(Status([&] { set_.Open("m0/m1/m2/m3/m4/m5/m6/m7/m8", "sys"); }), 0);
    ASSERT_EQ(set_.count(), 9);
    EXPECT_EQ(set_.Entry(7).name, "m7");
    EXPECT_TRUE(set_.Entry(8).system);
    // A name of 15 characters is the longest accepted, and _Null_ as the system list means no
    // system memory, so one entry remains.
    EXPECT_EQ(Status([&] { set_.Open(std::string(15, 'n'), "_Null_"); }), 0);
    EXPECT_EQ(set_.count(), 1);

    // In both cases m0 could be opened, yet the count must be 0 afterwards: one bad name drops the
    // whole list and the set opened before it.
    const struct {
        const char* what;
        std::string user;
        int status;
    } failures[] = {{"name of 16", "m0/" + std::string(16, 'n'), kTmNameTooLong},
                    {"missing", "m0/none", kTmNoMemory}};
    for (const auto& f : failures) {
        EXPECT_EQ(Status([&] { set_.Open(f.user, ""); }), f.status) << f.what;
        EXPECT_EQ(set_.count(), 0) << f.what;
    }
}

TEST_F(TmSetTest, AddSearchDeleteReplaceOverTheSet) {
    MakeMemory(user_, "a.jtm");
    MakeMemory(user_, "b.jtm", {{"later", "only in b"}});
    MakeMemory(data_, "s.jts", {{"sys", "from system"}});
    ASSERT_EQ(Status([&] { set_.Open("a/b", "s"); }), 0);

    const std::string wideSpace = "\xA1\xA1";
    // Trailing full-width and ASCII spaces are trimmed, so this stores plain "later". The copy in
    // b does not stop the add, because only the first memory counts.
    EXPECT_EQ(Status([&] { set_.Add("later" + wideSpace + " ", "only in b"); }),
              0);                                                   // still added to a
    EXPECT_EQ(Status([&] { set_.Add("later", "only in b"); }), 0);  // already there
    // Still one record after two adds: repeating a pair succeeds without storing it twice.
    EXPECT_EQ(set_.Entry(0).memory.Header().I32(tm1::kRecordCount), 1);
    EXPECT_EQ(set_.Search("sys" + wideSpace, false)->target, "from system");
    // True as the second argument leaves the system memory out of the search.
    EXPECT_FALSE(set_.Search("sys", true));

    // Only the copy in a changes. Once that copy is removed below, the search falls through to b,
    // whose pair was never touched.
    EXPECT_EQ(Status([&] { set_.Replace("later", "only in b", "new"); }), 0);
    EXPECT_EQ(set_.Search("later", true)->target, "new");
    EXPECT_EQ(Status([&] { set_.Remove("later", "new"); }), 0);
    EXPECT_EQ(set_.Search("later", true)->target, "only in b");
    // The pair exists, but only in the system memory, where removal does not look.
    EXPECT_EQ(Status([&] { set_.Remove("sys", "from system"); }), kTmNotFound);
    EXPECT_EQ(Status([&] { set_.Add(" ", "x"); }), kTmBadPairData);
    EXPECT_EQ(Status([&] { set_.Add(std::string(2000, 'x'), "x"); }), kTmSourceTooLong);

    // With no user memory open, an add has nowhere to go and is refused.
    ASSERT_EQ(Status([&] { set_.Open("", "s"); }), 0);
    EXPECT_EQ(Status([&] { set_.Add("a", "b"); }), kTmSystemMemory);
}

TEST_F(TmSetTest, FindResumesAcrossMemories) {
    MakeMemory(user_, "a.jtm", {{"x1", "t"}, {"y", "t"}, {"x2", "t"}});
    MakeMemory(user_, "b.jtm", {{"x3", "t"}});
    ASSERT_EQ(Status([&] { set_.Open("a/b", ""); }), 0);
    std::vector<std::string> hits;
    // The first call starts a new find and the later ones continue it, passing over y and crossing
    // from a into b.
    for (bool resume = false;; resume = true) {
        std::optional<TmPair> hit = set_.find(false, resume, "x");
        if (!hit) break;
        hits.push_back(hit->source);
    }
    EXPECT_EQ(hits, (std::vector<std::string>{"x1", "x2", "x3"}));
    // A finished find stays finished when resumed; only a call without resume starts again at x1.
    EXPECT_FALSE(set_.find(false, true, "x"));
    EXPECT_EQ(set_.find(false, false, "x")->source, "x1");
}

TEST_F(TmSetTest, SecondFormatMemoriesTakeTheirPlaceInTheSet) {
    MakeMemory(user_, "a.jtm", {{"old", "first format"}});
    MakeSecond(user_ + "/tm2_usr", "a", {{"new", "second format"}});
    MakeSecond(data_ + "/tm2_sys", "s", {{"sys", "system"}});
    // The name a exists in both formats and the second one wins, which is why "old" cannot be
    // found below.
    ASSERT_EQ(Status([&] { set_.Open("a", "s"); }), 0);
    EXPECT_EQ(set_.SecondFormatCount(), 2);
    EXPECT_EQ(set_.Search("new", false)->target, "second format");
    EXPECT_FALSE(set_.Search("old", false));
    EXPECT_FALSE(set_.Search("sys", true));

    EXPECT_EQ(Status([&] { set_.Add("pair", "added"); }), 0);
    EXPECT_EQ(Status([&] { set_.Replace("pair", "added", "replaced"); }), 0);
    // True as the first argument matches the target text instead of the source.
    EXPECT_EQ(set_.find(true, false, "replaced")->source, "pair");
    EXPECT_EQ(Status([&] { set_.Remove("pair", "replaced"); }), 0);
    EXPECT_FALSE(set_.Search("pair", false));

    // The marker of a converted first-format memory asks for a reopening.
    ScopedEnv temp("JETMPDIR", data_.c_str());
    MakeMemory(user_, "b.jtm");
    ASSERT_EQ(Status([&] { set_.Open("b", ""); }), 0);
    MakeSecond(user_ + "/tm2_usr", "b");
    // A second-format b beside the open first-format one is not enough; the marker must be there
    // too.
    EXPECT_FALSE(set_.ConversionPending());
    std::FILE* marker = std::fopen((data_ + "/b.conv_tm2").c_str(), "w");
    std::fclose(marker);
    EXPECT_TRUE(set_.ConversionPending());
}

TEST_F(TmSetTest, SimilarResultsMergeBestFirstAndFindExResumes) {
    const std::string stored = euc(u"価格は１００円です。");
    MakeSecond(user_ + "/tm2_usr", "a", {{euc(u"在庫はありません。"), "a0"}, {stored, "a1"}});
    MakeSecond(user_ + "/tm2_usr", "b", {{stored, "b0"}, {euc(u"価格は１００円です"), "b1"}});
    ASSERT_EQ(Status([&] { set_.Open("a/b", ""); }), 0);
    // The three matching pairs all score 99, a1 and b0 for the differing number and b1 for the
    // missing full stop (14.0 of 14.1), so ties keep the order of memories and records. a0 shares
    // no kanji with the query.
    const std::vector<TmSetHit> hits = set_.Similar(euc(u"価格は２００円です。"), {});
    std::vector<std::string> order;
    for (const TmSetHit& hit : hits) order.push_back(hit.entry->name + hit.result.pair.target);
    EXPECT_EQ(order, (std::vector<std::string>{"aa1", "bb0", "bb1"}));
    TmSimilarOptions two;
    two.maxResults = 2;
    // The limit holds for the merged list: applied to each memory alone it would let three results
    // through.
    EXPECT_EQ(set_.Similar(euc(u"価格は２００円です。"), two).size(), 2u);

    // The busy mark is set before the first FindEx and cleared after the last, around the whole
    // resumed find.
    ASSERT_EQ(tm2_find_busy_set(), 0);
    std::vector<std::string> found;
    for (bool resume = false;; resume = true) {
        const std::optional<TmSetHit> hit = set_.FindEx(resume, 90, euc(u"価格"));
        if (!hit) break;
        found.push_back(hit->entry->name + hit->result.pair.target);
    }
    tm2_find_busy_clear();
    EXPECT_EQ(found, (std::vector<std::string>{"aa1", "bb0", "bb1"}));
}

// Whichever write or flush of an added pair fails, the set reports
// kTmWriteFailed and goes on: the memory holds the pairs from before, or from
// after once the change's journal was whole (the next use finishes it), in
// this set and in a new opening, and the journal is gone again.
TEST_F(TmSetTest, FailedWritesLeaveThePairsFromBeforeOrAfter) {
    MakeMemory(user_, "first.jtm");
    MakeSecond(user_ + "/tm2_usr", "second");
    // The same faults run against a first-format and a second-format memory.
    for (const std::string name : {"first", "second"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Status([&] { set_.Open(name, ""); }), 0);
        std::vector<std::string> stored;
        const auto expectStored = [&](TmSet& set) {
            for (const std::string& source : stored)
                EXPECT_TRUE(set.Search(source, true)) << source;
        };
        FailEachStepInTurn(EIO, [&](ScopedFileFault& fault) {
            // The number grows only when a pair was kept, so a source that was not stored is tried
            // again at the next step.
            const std::string source = "source " + std::to_string(stored.size() + 100);
            const int result = Status([&] { set_.Add(source, "target"); });
            // Disarmed first, so that the searches and the second opening below cannot meet the
            // fault themselves.
            fault.Disarm();
            EXPECT_EQ(result, fault.Fired() ? kTmWriteFailed : 0);
            const bool found = set_.Search(source, true).has_value();
            // A reported success must have stored the pair; a reported failure may have gone
            // either way.
            EXPECT_TRUE(found || result != 0);
            if (found) stored.push_back(source);
            expectStored(set_);
            TmSet other;
            ASSERT_EQ(Status([&] { other.Open(name, ""); }), 0);
            expectStored(other);
            // A fresh opening must agree with the running set, so nothing can exist only in
            // memory.
            EXPECT_EQ(other.Search(source, true).has_value(), found);
            other.Close();
            for (const auto& entry : std::filesystem::recursive_directory_iterator(user_))
                EXPECT_NE(entry.path().extension(), ".journal") << entry.path();
        });
        set_.Close();
    }
}

}  // namespace
}  // namespace je
