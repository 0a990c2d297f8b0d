/*
 * Tests the path from a pattern in a user dictionary to a translated word sequence: match and
 * target texts are parsed, index words join the sentence's lattice, matches are collected and
 * sorted, and a chosen match marks its words and steers the sequence search. The fixture holds the
 * state these steps share: a dictionary under a test directory, a property area, one lattice and
 * the match tables. Patterns must be added before Match runs, since that is when index words enter
 * the lattice. The transfer step is tested apart from it with callbacks that record their order.
 */
#include "je-engine/patterns/pattern_matching.h"

#include <gtest/gtest.h>

#include <memory>

#include "je-engine/base/engine_state.h"
#include "je-engine/base/engine_test_support.h"
#include "je-engine/morphology/lattice_test_builder.h"
#include "je-engine/patterns/pattern_dic_access.h"
#include "je-engine/patterns/pattern_sequences.h"

namespace je {
namespace {

using testing::Euc;
using testing::LatticeBuilder;

TEST(PatternParsing, ElementsHeadAndRefusals) {
    std::vector<MatchElement> elements;
    // Elements are separated by \x01. "について" becomes the head here, neither the conditional
    // literal before it nor the shorter "は" after it.
    ASSERT_TRUE(ptn_parse_match(
        "2\x01?3:" + Euc("を") + "\x01" + Euc("について") + "\x01" + Euc("は"), elements));
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[0].kind, 'V');
    EXPECT_EQ(elements[0].number, 2);
    EXPECT_TRUE(elements[1].conditional);
    EXPECT_EQ(elements[1].text, Euc("を"));
    EXPECT_EQ(elements[1].number, 3);
    EXPECT_TRUE(elements[2].head);
    EXPECT_FALSE(elements[3].head);

    // One variable and 20 literals make 21 elements, which is over the limit.
    std::string many = "2";
    for (int i = 0; i < 20; ++i) many += "\x01" + Euc("は");
    EXPECT_FALSE(ptn_parse_match(many, elements)) << "21 elements";
    // The text limit is checked from both sides: 40 bytes are refused, 39 accepted.
    EXPECT_FALSE(ptn_parse_match("2\x01" + std::string(40, 'a'), elements)) << "40-byte text";
    EXPECT_TRUE(ptn_parse_match("2\x01" + std::string(39, 'a'), elements));
    EXPECT_FALSE(
        ptn_parse_match("2\x01"
                        "3",
                        elements))
        << "no literal";
    // A conditional literal may be absent from the sentence, so it can't serve as the literal a
    // pattern is found by.
    EXPECT_FALSE(ptn_parse_match("2\x01?3:" + Euc("を"), elements)) << "only a conditional literal";

    std::vector<TargetElement> targets;
    // The string is split after \x01 because a hex escape takes in every hex digit that follows,
    // so "\x012" would be one other character.
    ASSERT_TRUE(
        ptn_parse_target("c3:about\x01"
                         "2\x01"
                         "4:of",
                         targets));
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0].kind, 'C');
    EXPECT_EQ(targets[0].number, 3);
    EXPECT_EQ(targets[0].text, "about");
    EXPECT_EQ(targets[1].kind, 'V');
    EXPECT_EQ(targets[2].kind, 'S');
    EXPECT_FALSE(ptn_parse_target("x", targets));
}

// A user dictionary of the test's patterns, open for update (its lookups are
// those the engine makes), and a sentence's lattice.
class PatternMatchingTest : public ::testing::Test {
  protected:
    // The body runs after all members are initialised, so JEPATH already names the test's
    // directory when the dictionary is opened. An open that fails is reported but does not stop
    // the test.
    PatternMatchingTest() : area_(std::make_unique<PropArea>()) {
        prop_area_reset(*area_);
        EXPECT_EQ(ptn_dic_path("patterns"), 0);
    }
    // A destructor's body runs before the members are destroyed, so the dictionary is closed while
    // home_ and user_ still exist.
    ~PatternMatchingTest() override { ptn_file_close(); }

    // The headword is given in UTF-8 and converted here, but mp and mpcnst must arrive already in
    // EUC. The target is the same for all patterns. A failing ASSERT leaves this helper, not the
    // test that called it.
    void AddPattern(const std::string& head, const std::string& mp, const std::string& mpcnst = "",
                    const std::string& cat = "pp") {
        PatternEntry entry;
        entry.midashi = Euc(head);
        entry.mp = mp;
        entry.tp =
            "c3:about\x01"
            "2";
        entry.cat = cat;
        entry.mpcnst = mpcnst;
        ASSERT_EQ(ptn_add(entry, nullptr), 0);
    }
    std::vector<int> Sentence(std::initializer_list<testing::TestWord> words) {
        return builder_.Chain(words);
    }
    // Clearing comes first so that matches of an earlier sentence don't count for this one. Index
    // words have to be in the lattice before matches are collected, and sorting comes last, so
    // items[0] is the match to be tried first.
    void Match() {
        tables_.Clear();
        ptn_add_element_words(lattice_, sentence_, tables_);
        ptn_collect_matches(lattice_, tables_);
        ptn_sort_matches(tables_);
    }
    // Gives word numbers in ascending order, which the test with two index words relies on. The
    // scan starts at 1, so entry 0 is not looked at.
    std::vector<int> ElementWords() const {
        std::vector<int> words;
        for (int w = 1; w < lattice_.count(); ++w)
            if (IsPatternElementWord(lattice_[w])) words.push_back(w);
        return words;
    }
    // The word must have properties: a marked literal that is not the head has props -1. The
    // result of prop_get is ignored and only the value is compared.
    std::string Prop(int word, const char* name) {
        std::string value;
        prop_get(*area_, lattice_[word].props, name, value);
        return value;
    }

    // Members are initialised in the order of declaration: home_ has to precede user_, whose
    // initialiser calls it, and lattice_ and sentence_ precede the builder_ that is given both.
    testing::EngineHome home_;
    testing::ScopedEnv user_{"JEPATH", home_.Dir("user").c_str()};
    std::unique_ptr<PropArea> area_;
    SourceWordLattice lattice_;
    SentenceBuffer sentence_;
    LatticeBuilder builder_{lattice_, sentence_};
    PatternMatchTables tables_;
};

TEST_F(PatternMatchingTest, IndexWordJoinsTheLatticeAndThePatternMatches) {
    AddPattern("について", "2\x01" + Euc("について"), "2.pos=n");
    const auto words = Sentence({{"会議"}, {"に"}, {"つい"}, {"て"}, {"話す"}});
    Match();
    const auto added = ElementWords();
    ASSERT_EQ(added.size(), 1u);
    const SourceWord& word = lattice_[added[0]];
    EXPECT_EQ(word.surface, Euc("について"));
    // Positions count characters from 1: "会議" takes 1 and 2, so "について" starts at 3 and is 4
    // characters long.
    EXPECT_EQ(word.start, 3);
    EXPECT_EQ(word.length, 4);
    // The new word is linked from "会議" straight to "話す", a path beside "に", "つい" and "て", which
    // stay in the lattice.
    EXPECT_TRUE(lattice_[words[0]].succ.contains(static_cast<std::uint8_t>(added[0])));
    EXPECT_TRUE(word.succ.contains(static_cast<std::uint8_t>(words[4])));
    ASSERT_EQ(tables_.items.size(), 1u);
    EXPECT_EQ(tables_.items[0].count, 1);
    EXPECT_EQ(tables_.candidates, (std::vector<std::string>{Euc("について")}));

    ASSERT_EQ(ptn_next_match(lattice_, *area_, tables_), 1);
    // Taking the match marks the word, and the reference obtained earlier shows the change.
    EXPECT_EQ(word.entry_ref, kPatternElementInfo + 1);
    EXPECT_EQ(Prop(added[0], "ptnhd"), "y");
    EXPECT_EQ(Prop(added[0], "ptnpos"), "pp");
    EXPECT_EQ(Prop(added[0], "pelnum"), "1");
    // One variable stands before the head and nothing after it, hence precmp 1 and pstcmp 0. The
    // "n" of prepos1 comes from the constraint "2.pos=n".
    EXPECT_EQ(Prop(added[0], "precmp"), "1");
    EXPECT_EQ(Prop(added[0], "prepos1"), "n");
    EXPECT_EQ(Prop(added[0], "pstcmp"), "0");
    // The only match is used up, so the second call returns 0, yet the successor lookup below
    // still leads to the match's word. That lookup gives an index into succ, not a word number.
    EXPECT_EQ(ptn_next_match(lattice_, *area_, tables_), 0);
    // The match's word is the successor the translation takes.
    EXPECT_EQ(lattice_[words[0]].succ[ptn_next_successor(lattice_, tables_, 0, words[0])],
              added[0]);
}

TEST_F(PatternMatchingTest, AbsentConditionalLiteralStillMatchesAndAPresentOneIsNotMarked) {
    AddPattern("について", "2\x01?3:" + Euc("は") + "\x01" + Euc("について"));
    Sentence({{"会議"}, {"に"}, {"つい"}, {"て"}, {"話す"}});
    Match();
    ASSERT_EQ(tables_.items.size(), 1u);

    Sentence({{"会議"}, {"は"}, {"に"}, {"つい"}, {"て"}, {"話す"}});
    Match();
    ASSERT_EQ(tables_.items.size(), 2u);  // with and without the literal
    const MatchItem& best = tables_.items[0];
    EXPECT_EQ(best.count, 1);  // fewer words first
    // Selecting by hand reaches the second match directly; ptn_next_match would take items[0]
    // first.
    tables_.selected = 1;
    ptn_mark_words(lattice_, *area_, tables_);
    const MatchItem& both = tables_.items[1];
    ASSERT_EQ(both.count, 2);
    // The conditional literal is marked as part of a pattern but gets no properties. The head
    // carries them, including a prepos1 that no constraint asked for.
    EXPECT_EQ(lattice_[both.words[0]].entry_ref, kPatternElementInfo);
    EXPECT_EQ(lattice_[both.words[0]].props, -1);
    EXPECT_EQ(Prop(both.words[1], "ptnhd"), "y");
    EXPECT_EQ(Prop(both.words[1], "prepos1"), Euc("パ要"));
}

TEST_F(PatternMatchingTest, ShortIndexWordsMustEndAtAWordBoundary) {
    // "つい" ends inside the lattice word "ついて": not used.
    AddPattern("つい", "2\x01" + Euc("つい"));
    Sentence({{"会議"}, {"に"}, {"ついて"}, {"話す"}});
    Match();
    EXPECT_TRUE(ElementWords().empty());
    EXPECT_TRUE(tables_.items.empty());
}

// An index word of 19 characters or more may end inside a lattice word, but
// only where another index word starts; a shorter one never may.
TEST_F(PatternMatchingTest, LongIndexWordsForceABoundaryWhereAnotherIndexWordStarts) {
    const std::string kana = "あいうえおかきくけこさしすせそたちつて";  // 19 characters
    AddPattern(kana, "2\x01" + Euc(kana));
    // This one has 18 characters, one below the limit, so it must stay out in both runs.
    AddPattern("あいうえおかきくけこさしすせそたちつ",
               "2\x01" + Euc("あいうえおかきくけこさしすせそたちつ"));
    const auto sentence = [&] {
        Sentence(
            {{"あいうえお"}, {"かきくけこ"}, {"さしすせそ"}, {"たちつてとな"}, {"に"}, {"話す"}});
    };
    sentence();
    Match();
    // The long word ends at character 19, inside "たちつてとな" (16 to 21), and no index word starts at
    // 20 yet.
    EXPECT_TRUE(ElementWords().empty());
    // "とな" starts where the long word ends and ends at a lattice word.
    AddPattern("とな", "2\x01" + Euc("とな"));
    sentence();
    Match();
    const auto words = ElementWords();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(lattice_[words[0]].surface, Euc(kana));
    EXPECT_EQ(lattice_[words[1]].surface, Euc("とな"));
    EXPECT_EQ(lattice_[words[1]].start, 20);
    // The two words are joined to each other although no word of the sentence begins at character
    // 20.
    EXPECT_TRUE(lattice_[words[0]].succ.contains(static_cast<std::uint8_t>(words[1])));
    EXPECT_EQ(tables_.items.size(), 2u);
}

TEST_F(PatternMatchingTest, TheHeadMatchesOnlyTheHeadword) {
    // The pattern of "について" also lists "に"; a lattice "に" alone is no head.
    AddPattern("について", "2\x01" + Euc("に") + "\x01" + Euc("について"));
    AddPattern("に", "2\x01" + Euc("に"));
    Sentence({{"会議"}, {"に"}, {"話す"}});
    Match();
    // "に" is in the lattice for both patterns, but just the pattern with "に" as its head gives a
    // match.
    ASSERT_EQ(tables_.items.size(), 1u);
    EXPECT_EQ(tables_.saved[tables_.items[0].pattern].headword, Euc("に"));
}

// The engine's dictionary counts as in use while a test applies patterns.
struct DictionaryInUse {
    // The flag is shared state outside the fixture. The destructor sets it to false without
    // restoring an earlier value, so two guards should not overlap.
    DictionaryInUse() { pattern_dic_state().inUse = true; }
    ~DictionaryInUse() { pattern_dic_state().inUse = false; }
};

TEST_F(PatternMatchingTest, AnAppliedMatchSteersTheSequenceSearch) {
    AddPattern("について", "2\x01" + Euc("について"), "2.pos=n");
    const auto words = Sentence({{"会議"}, {"に"}, {"つい"}, {"て"}, {"話す"}});
    Match();
    ASSERT_EQ(ElementWords().size(), 1u);
    const int element = ElementWords()[0];
    const DictionaryInUse inUse;

    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        // Each round starts with no match selected; otherwise the second would go on from where
        // the first stopped.
        tables_.selected = -1;
        PosSequenceSearch search;
        search.Reset(search_words_from(lattice_), lattice_.end());
        search.prepare_arc_levels();
        std::vector<std::vector<int>> tried;
        // Records each sequence and then accepts or refuses all of them, depending on the round.
        search.SetTranslation([&](const std::vector<int>& sequence, BlamedRange& blamed) {
            tried.push_back(sequence);
            blamed = {kSequenceDepth, 0};
            return accept ? 1 : 0;
        });
        PatternSequences sequences(search, lattice_, *area_, tables_);
        // Starts at a value other than 0, so the 0 expected after a failure shows that the call
        // wrote it.
        int depth = 3;
        const int result = sequences.ptn_try_patterns(false, depth);
        ASSERT_FALSE(tried.empty());
        // Every sequence tried takes the match's word, never the words it covers.
        for (const auto& sequence : tried) {
            EXPECT_EQ(sequence, (std::vector<int>{words[0], element, words[4], lattice_.end()}));
        }
        // Success leaves the first sequence tried as the current one and the match recorded as
        // used. Failure takes the record back and sets the depth to 0.
        if (accept) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(search.CurrentSequence(), tried.front());
            EXPECT_FALSE(tables_.used.empty());
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(depth, 0);
            EXPECT_TRUE(tables_.used.empty());
            // With no match applied the search enumerates as before.
            int blamedStart = 0, followed = 0;
            EXPECT_FALSE(sequences.ptn_follow_pattern(0, 0, blamedStart, followed));
        }
    }
}

TEST(PatternTransferStep, FailureEndsTheStepElseTheNextStepFollows) {
    // The next step returns 3 + 4 = 7, which replaces any transfer result that is not negative, so
    // 0 and 2 both give 7. The failure -3 is passed on as it is.
    const struct {
        int transfer;
        std::int16_t expected;
    } cases[] = {{-3, -3}, {0, 7}, {2, 7}};
    for (const auto& c : cases) {
        std::string order;
        PatternTransferStages stages;
        stages.pollAbort = [&] { order += "a"; };
        stages.patternTransfer = [&](const PatternTransferParams& params) {
            EXPECT_EQ(params.mode, 5);
            EXPECT_EQ(params.value, -1);
            EXPECT_EQ(params.flag, 1);
            order += "p";
            return c.transfer;
        };
        stages.nextStep = [&](std::uint8_t first, std::uint8_t second) {
            order += "n";
            return static_cast<std::int16_t>(first + second);
        };
        EXPECT_EQ(ptn_transfer_step(stages, 3, 4), c.expected);
        // The abort poll comes before the transfer, and a failed transfer keeps the next step from
        // running.
        EXPECT_EQ(order, c.transfer < 0 ? "ap" : "apn");
    }
}

}  // namespace
}  // namespace je
