/*
 * Drives CorpusLearner with short made-up sentences over a real store in a temporary folder. Some
 * tests compare the batch in memory through Counts and Weights; others commit it, close the store
 * and read the counts back through a second store opened for lookup. Close(1) commits a pending
 * batch and Close(0) drops it. In each test the learner is declared after its store, so it is
 * destroyed first, while the store its destructor touches still exists.
 */
#include "je-engine/learning/corpus_learning.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "je-engine/base/engine_state.h"
#include "platform/win32/byte_order.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace je {
namespace {

const std::string kNoun = "\x96\xBC";  // 名, the plain noun code, in Shift-JIS

std::vector<LearningWord> Words(std::initializer_list<std::pair<const char*, const char*>> words) {
    std::vector<LearningWord> out;
    for (const auto& [surface, pos] : words) out.push_back({true, surface, pos});
    return out;
}

std::vector<unsigned char> InOrder(std::size_t count) {
    std::vector<unsigned char> sequence;
    for (std::size_t i = 0; i < count; ++i) sequence.push_back(static_cast<unsigned char>(i));
    return sequence;
}

// Japanese-to-English nouns: any surface, the noun code.
std::vector<LearningWord> Nouns(std::initializer_list<const char*> surfaces) {
    std::vector<LearningWord> out;
    // A surface starting with 'x' gets a code outside the noun list, so it serves as a separator
    // that keeps two nouns from being adjacent.
    for (const char* surface : surfaces)
        out.push_back({true, surface, *surface == 'x' ? "x" : kNoun});
    return out;
}

class CorpusLearningTest : public ::testing::Test {
  protected:
    std::string Folder() const { return dir_.Path().string() + "/"; }
    void Learn(CorpusLearner& learner, int direction, const std::vector<LearningWord>& words) {
        ASSERT_EQ(learner.LearnSentence(direction, words, InOrder(words.size())), 0);
    }
    // Counts as a lookup of the other direction reads them (same layout).
    std::int32_t CountOf(int learnedDirection, const std::string& key) {
        CorpusStore lookup;
        EXPECT_EQ(lookup.Open(learnedDirection == 1 ? 0 : 1, "sample", Folder(), false), 0);
        const std::int32_t count = lookup.Count(key);
        lookup.Close(0);
        return count;
    }

    // The framework builds a new fixture for every test, so no test sees another's database.
    win32::testing::TempDir dir_;
};

TEST_F(CorpusLearningTest, ASentenceCountsNounsCompoundsAndPairs) {
    CorpusStore store;
    ASSERT_EQ(store.Open(1, "sample", Folder(), true), 0);
    CorpusLearner learner(store);
    Learn(learner, 1, Nouns({"A", "B", "C"}));
    // B stands next to both others, so it appears in compounds but in no "--" pair. The "==" keys
    // show up among the weights only.
    const std::map<std::string, std::int32_t> counts = {{"A", 1},  {"B", 1},  {"C", 1},
                                                        {"AB", 1}, {"BC", 1}, {"A--C", 1}};
    EXPECT_EQ(learner.Counts(), counts);
    const std::map<std::string, double> weights = {{"A", 1},    {"B", 1},     {"C", 1},
                                                   {"AB", 1},   {"BC", 1},    {"A==B", 1},
                                                   {"B==C", 1}, {"A--C", 1.0}};
    EXPECT_EQ(learner.Weights(), weights);
    ASSERT_EQ(store.Close(1), 0);
}

TEST_F(CorpusLearningTest, RepeatsWithinASentence) {
    struct Case {
        std::vector<LearningWord> words;
        std::string key;
        std::int32_t count;
        double weight;
    };
    // With A, xa, A the noun counts once but weighs 1.0 twice, and equal surfaces form no pair. A
    // followed by two separated B's meets "A--B" twice, giving 1.2; three B's give 1.8.
    const std::vector<Case> cases = {
        {Nouns({"A", "xa", "A"}), "A", 1, 2.0},
        {Nouns({"A", "xa", "A"}), "A--A", 0, 0},
        {Nouns({"A", "xa", "B", "xb", "B"}), "A--B", 1, 1.2},
        {Nouns({"A", "xa", "B", "xb", "B", "xc", "B"}), "A--B", 1, 1.8},
    };
    for (const Case& c : cases) {
        CorpusStore store;
        ASSERT_EQ(store.Open(1, "sample", Folder(), true), 0);
        CorpusLearner learner(store);
        Learn(learner, 1, c.words);
        const auto count = learner.Counts().find(c.key);
        const auto weight = learner.Weights().find(c.key);
        // A key that was never made reads as 0 here, which is how the "A--A" case passes.
        EXPECT_EQ(count == learner.Counts().end() ? 0 : count->second, c.count) << c.key;
        EXPECT_DOUBLE_EQ(weight == learner.Weights().end() ? 0 : weight->second, c.weight) << c.key;
        learner.Counts();
        ASSERT_EQ(store.Close(0), 0);  // no commit: nothing is kept
    }
}

TEST_F(CorpusLearningTest, TheSequenceEndsAtAnAbsentWord) {
    CorpusStore store;
    ASSERT_EQ(store.Open(1, "sample", Folder(), true), 0);
    CorpusLearner learner(store);
    std::vector<LearningWord> words = Nouns({"A", "B", "C"});
    words[1].present = false;
    // The numbers give C, then A, and stop at the absent word 1, so the final 2 is not read. The
    // compound is therefore "CA", in sequence order, and C is counted once.
    ASSERT_EQ(learner.LearnSentence(1, words, {2, 0, 1, 2}), 0);
    EXPECT_EQ(learner.Counts(),
              (std::map<std::string, std::int32_t>{{"A", 1}, {"C", 1}, {"CA", 1}}));
    ASSERT_EQ(store.Close(0), 0);
}

TEST_F(CorpusLearningTest, TheKeyAfterFiveThousandCommits) {
    CorpusStore store;
    ASSERT_EQ(store.Open(1, "sample", Folder(), true), 0);
    CorpusLearner learner(store);
    // Three-byte keys: too short for the containment pass.
    std::vector<std::string> nouns;
    for (char a = 'A'; a <= 'Z'; ++a)
        for (char b = 'a'; b <= 'z'; ++b)
            for (char c = 'a'; c <= 'h'; ++c) nouns.push_back(std::string{'n', a, b, c}.substr(1));
    // The loops make 26 * 26 * 8 = 5408 different nouns, more than needed.
    nouns.resize(5000);
    // One noun per sentence adds exactly one key, with no compounds or pairs to upset the total.
    for (const std::string& noun : nouns) Learn(learner, 1, Nouns({noun.c_str()}));
    EXPECT_EQ(learner.Counts().size(), 5000u);
    EXPECT_EQ(store.RecordFind(nouns.back()), 0u);
    // The limit is strict: 5000 keys stay in memory, and this one, new because the others begin
    // with a capital, makes 5001 and triggers the commit.
    Learn(learner, 1, Nouns({"end"}));
    EXPECT_TRUE(learner.Counts().empty());
    EXPECT_NE(store.RecordFind(nouns.back()), 0u);
    ASSERT_EQ(store.Close(1), 0);
    EXPECT_EQ(CountOf(1, "end"), 1);
}

TEST_F(CorpusLearningTest, ShortKeysAbsorbTheLongerKeysThatHoldThem) {
    {
        CorpusStore store;
        ASSERT_EQ(store.Open(1, "sample", Folder(), true), 0);
        CorpusLearner learner(store);
        // Separate sentences keep the nouns from forming compounds, so any rise in a count comes
        // from the merge alone.
        for (const char* noun : {"ab", "abcd", "abcdef", "zzcd"}) Learn(learner, 1, Nouns({noun}));
        ASSERT_EQ(learner.Commit(1), 0);
        // The batch is already empty here, so the close has nothing left to commit.
        ASSERT_EQ(store.Close(1), 0);
    }
    struct Case {
        const char* key;
        std::int32_t count;
    };
    // "ab" (one two-byte character) is never indexed; "abcd" takes "abcdef".
    for (const Case& c : {Case{"ab", 1}, Case{"abcd", 2}, Case{"abcdef", 1}, Case{"zzcd", 1}})
        EXPECT_EQ(CountOf(1, c.key), c.count) << c.key;
}

TEST_F(CorpusLearningTest, EnglishKeysHoldWholeWordsOnly) {
    {
        CorpusStore store;
        ASSERT_EQ(store.Open(0, "sample", Folder(), true), 0);
        CorpusLearner learner(store);
        Learn(learner, 0, Words({{"disk", "n"}}));
        Learn(learner, 0, Words({{"the", "det"}, {"disk", "n"}, {"drive", "n"}}));
        Learn(learner, 0, Words({{"diskette", "n"}}));
        Learn(learner, 0, Words({{"new", "adj"}, {"printer", "n"}}));
        Learn(learner, 0, Words({{"disk", "n"}, {"2", "dig"}}));
        ASSERT_EQ(store.Close(1), 0);  // the close commits the batch
    }
    struct Case {
        const char* key;
        std::int32_t count;
    };
    // "disk" is counted in three sentences and absorbs "disk drive" and "disk 2", giving 5;
    // "diskette" adds nothing because the match ends inside a word. "drive" and "printer" each get
    // 1 of their own and 1 from their phrase.
    for (const Case& c :
         {Case{"disk", 5}, Case{"drive", 2}, Case{"disk drive", 1}, Case{"diskette", 1},
          Case{"new printer", 1}, Case{"printer", 2}, Case{"disk 2", 1}})
        EXPECT_EQ(CountOf(0, c.key), c.count) << c.key;
}

TEST_F(CorpusLearningTest, ABatchWithoutRoomChangesNothing) {
    // A database with 30 bytes left: room for one short key, not two.
    std::string header = corpus_header_init("sample");
    byte_order::StoreLittle(reinterpret_cast<unsigned char*>(header.data()),
                            kCorpusMappingSize - 30);
    const std::string cdb = (dir_ / "sample.cdb").string();
    win32::testing::WriteText(cdb, header);
    // The file is cut to the length just written into the header, so the two agree.
    ASSERT_EQ(truncate(cdb.c_str(), kCorpusMappingSize - 30), 0);
    CorpusStore store;
    ASSERT_EQ(store.Open(1, "sample", Folder(), true), 0);
    ASSERT_TRUE(store.RecordInsert("A", 1, 0));  // an old key: counted in place
    CorpusLearner learner(store);
    // The separator makes "A--B" a third key. "A" has a record already, so the batch needs room
    // for "B" and "A--B".
    Learn(learner, 1, Nouns({"A", "xa", "B"}));
    const auto before = learner.Counts();
    // These nouns are under four bytes and thus not indexed, so Commit merges nothing and the
    // counts can be compared exactly after each refusal. The 10 bytes are what the record of "A"
    // left of the 30.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(learner.Commit(1), -1);
        EXPECT_EQ(learner.Counts(), before);
        EXPECT_EQ(store.Room(), 10u);
    }
    ASSERT_EQ(store.Close(0), 0);
}

}  // namespace
}  // namespace je
