/*
 * Tests how a learned chooser picks one candidate spelling for a word from the counts and weights
 * in a small corpus database, and also how candidate blocks are parsed and how the corpus is
 * exported. The fixture writes the corpus through one store, closes it and reopens it through
 * store_, from which the selector is built. A test then passes the whole sentence to Prepare and
 * asks SelectWord about a node, which gives a candidate index from 0, or -1 for no choice. Prepare
 * has to come first, because the answer can depend on the other nodes of the sentence.
 */
#include "je-engine/learning/learned_select.h"

#include <gtest/gtest.h>

#include "platform/win32/temp_dir_for_tests.h"

namespace je {
namespace {

struct Key {
    const char* text;
    std::int32_t count;
    std::int32_t weight;
};

// The source word is derived from the block, so nodes with different blocks also differ in source
// word: "ctx0" gives "src-ctx0".
TargetNodeView Node(const std::string& block, const char* pos = "MFT",
                    std::map<std::string, std::string> properties = {}) {
    return {"src-" + block, pos, block, std::move(properties)};
}

// Six settled words in the sentence: enough to skip the commit pass.
std::vector<TargetNodeView> Settled(int count) {
    // Each node has a single candidate, so nothing is left to choose in it. Corpus writes records
    // for ctx0 to ctx7, which covers counts up to 8.
    std::vector<TargetNodeView> nodes;
    for (int i = 0; i < count; ++i) nodes.push_back(Node("ctx" + std::to_string(i)));
    return nodes;
}

class LearnedSelectTest : public ::testing::Test {
  protected:
    // A corpus of the keys with learning total n, open for lookup.
    void Corpus(const std::vector<Key>& keys, std::int32_t total = 100) {
        {
            // This store is closed and destroyed at the end of the block, so store_ opens a
            // finished database. A failed ASSERT returns from Corpus but not from the test that
            // called it.
            CorpusStore learner;
            ASSERT_EQ(learner.Open(0, "sample", Folder(), true), 0);
            for (int i = 0; i < 8; ++i)
                ASSERT_TRUE(learner.RecordInsert("ctx" + std::to_string(i), 10, 0));
            for (const Key& key : keys)
                ASSERT_TRUE(learner.RecordInsert(key.text, key.count, key.weight));
            ASSERT_TRUE(learner.AddLearningTotal(total));
            ASSERT_EQ(learner.Close(1), 0);
        }
        ASSERT_EQ(store_.Open(1, "sample", Folder(), false), 0);
    }
    void TearDown() override { store_.Close(0); }
    // EXPECT is used because an ASSERT macro cannot return from a function with a result; after a
    // failed Prepare the word is still asked for.
    int Choose(const std::vector<TargetNodeView>& nodes, const TargetNodeView& node) {
        EXPECT_EQ(selector_.Prepare(nodes), 0);
        return selector_.SelectWord(node.sourceWord, node.block, node.pos);
    }
    std::string Folder() const { return dir_.Path().string() + "/"; }

    // The order matters: selector_ is built from store_, so it must be declared after it, and it
    // is destroyed before it.
    win32::testing::TempDir dir_;
    CorpusStore store_;
    LearnedSelector selector_{store_};
};

TEST(TargetBlockParse, SpellingsTagsAndFieldMarks) {
    // The spelling ends at the tab, and the text after \x02 is the tag: the first line gives
    // "disk" and "tx". When editing, keep a letter after \x02 that is not a hex digit, or the
    // escape swallows it.
    const TargetBlock block = tw_block_parse_je(
        "disk\tN\x01#tfld=COMP\x02tx\nplate\tN\x02u1\nsheet\n" + std::string(900, 'l'));
    ASSERT_EQ(block.candidates.size(), 4u);
    EXPECT_EQ(block.candidates[0], (std::pair<int, std::string>{0, "disk"}));
    EXPECT_EQ(block.candidates[2].second, "sheet");
    EXPECT_EQ(block.candidates[3].second.size(), 900u);  // no line is too long
    // Tags are keyed by candidate index; candidates 2 and 3 have none and so get no entry.
    EXPECT_EQ(block.tags, (std::map<int, std::string>{{0, "tx"}, {1, "u1"}}));
    EXPECT_EQ(tw_block_parse_je("").candidates,
              (std::vector<std::pair<int, std::string>>{{0, ""}}));
    EXPECT_EQ(count_inner_spaces("hard disk drive unit"), 3);
    EXPECT_EQ(count_inner_spaces("a b c d"), 2);  // the last space has one character after it
    EXPECT_EQ(count_inner_spaces("ab c"), 0);
}

// "one" would win easily by weight, but the sentence's one node is tagged NN, so Prepare succeeds
// and still leaves the chooser off.
TEST_F(LearnedSelectTest, NoLearnableNodeTurnsTheChooserOff) {
    Corpus({{"one", 5, 100}, {"two", 1, 1}});
    const TargetNodeView node = Node("one\ntwo", "NN");
    EXPECT_EQ(Choose({node}, node), -1);
    EXPECT_FALSE(selector_.Enabled());
}

// The ctx records are written here too; what is zero is the learning total. Prepare reports that
// as -1, while a closed store gives 0 with the chooser disabled.
TEST_F(LearnedSelectTest, EmptyOrUnusableCorpus) {
    Corpus({}, 0);
    EXPECT_EQ(selector_.Prepare({Node("ctx1")}), -1);
    store_.Close(0);
    EXPECT_EQ(selector_.Prepare({Node("ctx1")}), 0);
    EXPECT_FALSE(selector_.Enabled());
}

// A key "a==b" joins a candidate of one node to a candidate of the next. In the first case a2==b0
// has weight 3 against 0 and 1, hence indexes 1 and 0; in the second, 8 characters beat 6 at equal
// weight 2.
TEST_F(LearnedSelectTest, AdjacentPairsTakeTheHeaviestPair) {
    struct Case {
        std::vector<Key> keys;
        int first, second;
    };
    const std::vector<Case> cases = {
        {{{"a1==b1", 0, 0}, {"a2==b0", 0, 3}, {"a1==b2", 0, 1}}, 1, 0},
        // Equal weights: the longer pair text.
        {{{"a1==b0", 0, 2}, {"a2==b2xx", 0, 2}}, 1, 2},
    };
    for (const Case& c : cases) {
        // The folder is emptied between cases so that keys of the last case cannot add to the next
        // one; the store is closed before its files go.
        store_.Close(0);
        std::filesystem::remove_all(dir_.Path());
        std::filesystem::create_directory(dir_.Path());
        Corpus(c.keys);
        const TargetNodeView x = Node("a1\na2");
        const TargetNodeView y = Node("b0\nb1\nb2xx");
        ASSERT_EQ(selector_.Prepare({x, y}), 0);
        EXPECT_EQ(selector_.SelectWord(x.sourceWord, x.block, x.pos), c.first);
        EXPECT_EQ(selector_.SelectWord(y.sourceWord, y.block, y.pos), c.second);
    }
}

// By weight w100 wins with 100 to 1, so an expected 0 means that the first candidate was fixed
// before weights were compared, and a 1 that it was not.
TEST_F(LearnedSelectTest, LongPhrasesAndTagsFixTheFirstCandidate) {
    Corpus({{"w1", 0, 1}, {"w100", 0, 100}});
    struct Case {
        std::string block;
        std::map<std::string, std::string> properties;
        int chosen;
    };
    const std::vector<Case> cases = {
        {"w1\nw100", {}, 1},                      // the weights decide
        {"w1\tN\x02t\nw100", {}, 0},              // tag "t"
        {"w1\tN\x02u\nw100", {}, 0},              // tag "u"
        {"w1\tN\x02v\nw100", {}, 1},              // any other tag
        {"a long set phrase\nw100", {}, 0},       // four words
        {"a long phrase\nw100", {}, 1},           // three words: the weights decide
        {"w1\nw100", {{"settw.rl", "rule"}}, 0},  // fixed by a rule
        {"w1\nw100", {{"settw.rl", "dflt"}, {"rule.lex", "x0"}}, 0},
        {"w1\nw100", {{"settw.rl", "dflt"}, {"rule.lex", "x1"}}, 1},
    };
    for (const Case& c : cases) {
        std::vector<TargetNodeView> nodes = Settled(1);
        nodes.push_back(Node(c.block, "MFT", c.properties));
        EXPECT_EQ(Choose(nodes, nodes.back()), c.chosen) << c.block;
    }
}

// "hard disk drive" is longest but has weight 0 and is passed over; "disk drive" with weight 2 is
// then taken ahead of the shorter "disk pack" with weight 1.
TEST_F(LearnedSelectTest, MultiWordSpellingsWithWeightWinLongestFirst) {
    Corpus({{"disk drive", 0, 2}, {"hard disk drive", 0, 0}, {"disk pack", 0, 1}});
    std::vector<TargetNodeView> nodes = Settled(1);
    nodes.push_back(Node("disk\ndisk drive\nhard disk drive\ndisk pack"));
    EXPECT_EQ(Choose(nodes, nodes.back()), 1);
}

// 100 against 1 is enough for a choice, while 3 against 2 is too close and gives -1, although w3
// is the heavier.
TEST_F(LearnedSelectTest, FallbackNeedsAClearlyHeavierCandidate) {
    Corpus({{"w100", 0, 100}, {"w1", 0, 1}, {"w3", 0, 3}, {"w2", 0, 2}});
    for (const auto& [block, chosen] :
         {std::pair<std::string, int>{"w1\nw100", 1}, {"w3\nw2", -1}}) {
        std::vector<TargetNodeView> nodes = Settled(1);
        nodes.push_back(Node(block));
        EXPECT_EQ(Choose(nodes, nodes.back()), chosen) << block;
    }
}

TEST_F(LearnedSelectTest, CommitPassOnlyBelowSixSettledNodes) {
    // "p" alone has a count: the commit pass settles it at once.
    Corpus({{"q", 0, 0}, {"p", 50, 0}}, 1000);
    // The corpus and the open node stay the same; just the number of settled nodes changes, from 5
    // to 6, and with it the answer.
    for (const auto& [settled, chosen] : {std::pair{5, 1}, std::pair{6, -1}}) {
        std::vector<TargetNodeView> nodes = Settled(settled);
        nodes.push_back(Node("q\np"));
        EXPECT_EQ(Choose(nodes, nodes.back()), chosen) << settled;
    }
}

TEST_F(LearnedSelectTest, CooccurrenceWithSettledWordsChooses) {
    // Both spellings have count 10 and weight 0, so their own records cannot separate them; the
    // joint record "paper--ctx0" does. Six settled nodes keep the commit pass out of the result.
    Corpus({{"newspaper", 10, 0}, {"paper", 10, 0}, {"paper--ctx0", 5, 5}});
    std::vector<TargetNodeView> nodes = Settled(6);
    nodes.push_back(Node("newspaper\npaper"));
    EXPECT_EQ(Choose(nodes, nodes.back()), 1);
    // Asked again: the decision is kept.
    EXPECT_EQ(selector_.SelectWord(nodes.back().sourceWord, nodes.back().block, "MFT"), 1);
    // A part of speech that does not learn, or a word on the no-learn list.
    EXPECT_EQ(selector_.SelectWord(nodes.back().sourceWord, nodes.back().block, "NN"), -1);
    // The list is edited after the choice was made, and Prepare is not called again: the no-learn
    // list has to win over a kept decision. It holds the source word, not a candidate.
    ASSERT_EQ(nolearn_edit(1, Folder(), nodes.back().sourceWord, 2), 0);
    EXPECT_EQ(selector_.SelectWord(nodes.back().sourceWord, nodes.back().block, "MFT"), -1);
}

TEST_F(LearnedSelectTest, ExportListsTheKatakanaRangeByCount) {
    std::vector<CorpusListEntry> entries;
    // A starting value other than 0 shows that the export sets the count itself, here before
    // corpus_open has been called.
    int count = 7;
    ASSERT_EQ(corpus_list_export(entries, count), 0);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "");

    const std::string test = "\xA5\xC6\xA5\xB9\xA5\xC8", data = "\xA5\xC7\xA1\xBC\xA5\xBF";
    {
        CorpusStore learner;  // the split layout
        ASSERT_EQ(learner.Open(1, "kana", Folder(), true), 0);
        // The smaller count goes in first, so the expected order can come only from sorting by
        // count. "disk" has the highest count and must still be absent, as it is not katakana.
        ASSERT_TRUE(learner.RecordInsert(test, 3, 0));
        ASSERT_TRUE(learner.RecordInsert(data, 5, 0));
        ASSERT_TRUE(learner.RecordInsert("disk", 9, 0));
        ASSERT_EQ(learner.Close(1), 0);
    }
    ASSERT_EQ(corpus_open(0, "kana", Folder(), 0), 0);
    ASSERT_EQ(corpus_list_export(entries, count), 0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(entries[0].text, data);
    EXPECT_EQ(entries[0].count, 5);
    EXPECT_EQ(entries[1].text, test);
    EXPECT_EQ(corpus_close(0), 0);
}

}  // namespace
}  // namespace je
