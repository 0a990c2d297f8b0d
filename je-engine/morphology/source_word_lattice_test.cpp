#include "je-engine/morphology/source_word_lattice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;

// A lattice of `words` one-character words at the given starts, unlinked.
class LatticeFixture : public ::testing::Test {
  protected:
    int Add(int start, int length = 1) {
        const int w = lattice_.Append();
        lattice_[w].start = static_cast<std::uint8_t>(start);
        lattice_[w].length = static_cast<std::uint8_t>(length);
        return w;
    }
    void SetUp() override { lattice_.Reset(); }

    std::ostringstream out_;
    SourceWordLattice lattice_{true, out_};
};

TEST_F(LatticeFixture, LinkListsHoldNineteenAndLeaveTheRestOut) {
    const int left = Add(1);
    for (int i = 0; i < kMaxLinks; ++i) ASSERT_EQ(lattice_.swlist_link(left, Add(2)), 1);
    const int extra = Add(2);
    EXPECT_EQ(lattice_.swlist_link(left, extra), 0);
    EXPECT_NE(out_.str().find("*** forward pointer overflow"), std::string::npos);
    EXPECT_EQ(lattice_[left].succ.size(), kMaxLinks);
    EXPECT_EQ(lattice_[extra].pred.size(), 0);
    // Links are symmetric.
    EXPECT_TRUE(lattice_[lattice_[left].succ[0]].pred.contains(static_cast<std::uint8_t>(left)));
}

TEST_F(LatticeFixture, DeletingTheOnlySuccessorDeletesWordsAfterFrom) {
    const int a = Add(1), b = Add(2), c = Add(3), other = Add(2, 2);
    lattice_.swlist_link(0, a);
    lattice_.swlist_link(a, b);
    lattice_.swlist_link(b, c);
    lattice_.swlist_link(a, other);
    lattice_.swlist_delete(1, c, 2);
    EXPECT_FALSE(lattice_[c].Live());
    EXPECT_FALSE(lattice_[b].Live());  // c was its only successor
    EXPECT_TRUE(lattice_[a].Live());   // still has another successor
    EXPECT_FALSE(lattice_[a].succ.contains(static_cast<std::uint8_t>(b)));
    EXPECT_TRUE(lattice_[a].succ.contains(static_cast<std::uint8_t>(other)));
}

TEST_F(LatticeFixture, CompactionRenumbersEveryLink) {
    // 0 -> 1 -> 2 -> 4 -> 6 (end), with 3 and 5 deleted.
    for (int start = 1; start <= 6; ++start) Add(start);
    lattice_.SetEnd(6);
    lattice_.swlist_link(0, 1);
    lattice_.swlist_link(1, 2);
    lattice_.swlist_link(2, 4);
    lattice_.swlist_link(4, 6);
    lattice_[3].length = 0;
    lattice_[5].length = 0;
    EXPECT_EQ(lattice_.swlist_compact(), 2);
    EXPECT_EQ(lattice_.count(), 5);
    EXPECT_EQ(lattice_.end(), 4);
    EXPECT_EQ(lattice_[2].succ[0], 3);  // old 4
    EXPECT_EQ(lattice_[3].succ[0], 4);  // old 6
    EXPECT_EQ(lattice_[4].pred[0], 3);
    EXPECT_EQ(lattice_[4].start, 6);
}

// A list may still name a deleted record (a deletion that left its
// successors' lists): compaction takes it out wherever it stands, and the
// links after it move up with their attribute bytes.
TEST_F(LatticeFixture, CompactionDropsLinksToDeletedRecordsKeepingAttributes) {
    const struct {
        const char* name;
        std::vector<int> deleted;  // of the successors 2..6 of word 1
        std::vector<int> kept;     // old indices left in word 1's list, in order
    } cases[] = {
        {"none", {}, {2, 3, 4, 5, 6}},    {"first", {2}, {3, 4, 5, 6}},
        {"middle", {4}, {2, 3, 5, 6}},    {"last", {6}, {2, 3, 4, 5}},
        {"two apart", {3, 5}, {2, 4, 6}}, {"all", {2, 3, 4, 5, 6}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lattice_.Reset();
        const int from = Add(1);
        for (int w = 2; w <= 6; ++w) {
            Add(2);
            lattice_.Connection(w).attr = static_cast<std::uint8_t>(0x10 + w);
            lattice_.swlist_link(from, w);
        }
        const int end = Add(3);
        lattice_.SetEnd(end);
        for (const int w : c.deleted) lattice_[w].length = 0;
        lattice_.swlist_compact();
        // The kept successors move down past the deleted ones before them.
        const auto newIndex = [&](int old) {
            return old - static_cast<int>(std::count_if(c.deleted.begin(), c.deleted.end(),
                                                        [&](int d) { return d < old; }));
        };
        const LinkList& succ = lattice_[from].succ;
        ASSERT_EQ(succ.size(), static_cast<int>(c.kept.size()));
        for (int k = 0; k < succ.size(); ++k) {
            EXPECT_EQ(succ[k], newIndex(c.kept[k]));
            EXPECT_EQ(succ.Attr(k), 0x10 + c.kept[k]);
        }
        EXPECT_EQ(succ[succ.size()], kLinkEnd);  // the list ends where it says
        EXPECT_EQ(lattice_.end(), newIndex(end));
    }
}

TEST_F(LatticeFixture, AMarkFindsTheNewRecordsAfterACompaction) {
    const int old = Add(1);
    Add(2);
    const std::uint64_t mark = lattice_.MarkNewRecords();
    EXPECT_EQ(lattice_.FirstSince(mark), lattice_.count());  // none yet
    const int first = Add(3);
    Add(4);
    EXPECT_EQ(lattice_.FirstSince(mark), first);
    lattice_[old].length = 0;  // deleted
    lattice_.swlist_compact();
    // The new records moved down by one.
    EXPECT_EQ(lattice_.FirstSince(mark), first - 1);
    EXPECT_EQ(lattice_[lattice_.FirstSince(mark)].start, 3);
    // A word joined from others is new too.
    const int parts[] = {1, 2};
    const int merged = lattice_.swlist_merge(parts, nullptr);
    const std::uint64_t later = lattice_.MarkNewRecords();
    EXPECT_EQ(lattice_.FirstSince(mark), first - 1);
    lattice_.TruncateTo(merged);
    EXPECT_EQ(lattice_.FirstSince(later), lattice_.count());
}

TEST_F(LatticeFixture, PruneRemovesDeadEndsAndChecksBothEnds) {
    const int a = Add(1), deadEnd = Add(1, 2), end = Add(2);
    lattice_.SetEnd(end);
    lattice_.swlist_link(0, a);
    lattice_.swlist_link(0, deadEnd);
    lattice_.swlist_link(a, end);
    EXPECT_EQ(lattice_.lattice_prune(), 0);
    EXPECT_FALSE(lattice_[deadEnd].Live());
    EXPECT_EQ(lattice_[0].succ.size(), 1);

    lattice_.swlist_delete(1, a, 1);
    EXPECT_EQ(lattice_.lattice_prune(), -1);
    EXPECT_NE(out_.str().find("***** top pointer not connected"), std::string::npos);
}

// A prune that found nothing skips its scan until links change; every way
// a pass can leave a dead end behind must make the next prune look again.
TEST_F(LatticeFixture, PruneFindsDeadEndsLeftByEveryKindOfChange) {
    struct Case {
        const char* name;
        std::function<void(SourceWordLattice&)> change;
        int deadEnd;  // the word the change leaves without a neighbour
    };
    // 0 -> 1 -> 3 (end) and 0 -> 2 -> 4 -> 3.
    const std::vector<Case> cases = {
        {"a link cut by a pass", [](SourceWordLattice& l) { l.Unlink(1, 3); }, 1},
        {"links cleared by a pass", [](SourceWordLattice& l) { l.ClearLinks(4); }, 4},
        {"the end moved", [](SourceWordLattice& l) { l.SetEnd(4); }, 3},
        {"a successor deleted in place, then compacted",
         [](SourceWordLattice& l) {
             l[4].length = 0;
             l.swlist_compact();
         },
         2},
        {"a word appended unlinked",
         [](SourceWordLattice& l) {
             const int w = l.Append();
             l[w].start = 2;
             l[w].length = 1;
         },
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lattice_.Reset();
        Add(1), Add(1), Add(3), Add(2);
        lattice_.SetEnd(3);
        for (const auto& [from, to] : {std::pair{0, 1}, {0, 2}, {1, 3}, {2, 4}, {4, 3}})
            lattice_.swlist_link(from, to);
        ASSERT_EQ(lattice_.lattice_prune(), 0);
        if (c.deadEnd < lattice_.count()) {
            ASSERT_TRUE(lattice_[c.deadEnd].Live());
        }
        c.change(lattice_);
        lattice_.lattice_prune();
        EXPECT_FALSE(lattice_[c.deadEnd].Live());
    }
}

// The passes skip a prune's scan after a compaction that took no link out:
// the words it moved keep their neighbours, and the ones it found still
// count.
TEST_F(LatticeFixture, ACompactionThatTakesNoLinkOutKeepsThePrunedLattice) {
    // 0 -> 1 -> 4 (end), 0 -> 3 -> 4, and 2 removed with its links.
    Add(1), Add(1), Add(1), Add(2);
    lattice_.SetEnd(4);
    for (const auto& [from, to] : {std::pair{0, 1}, {0, 2}, {2, 4}, {0, 3}, {1, 4}, {3, 4}})
        lattice_.swlist_link(from, to);
    lattice_.RemoveWord(2);
    ASSERT_EQ(lattice_.lattice_prune(), 0);
    ASSERT_TRUE(lattice_.Pruned());
    EXPECT_EQ(lattice_.swlist_compact(), 1);
    EXPECT_TRUE(lattice_.Pruned());
    EXPECT_EQ(lattice_.end(), 3);
    EXPECT_EQ(lattice_[0].succ.size(), 2);
    EXPECT_EQ(lattice_[2].succ[0], 3);  // old 3 -> old 4
}

// Target texts outlast the texts they were copied from and every block
// filled after them, the sentence through; a reset sentence reuses the room.
TEST_F(LatticeFixture, TargetTextsStayUntilTheNextSentence) {
    for (int sentence = 0; sentence < 2; ++sentence) {
        std::vector<std::pair<int, std::string>> given;
        // Short texts past the first block, one longer than a block, then more.
        for (const std::size_t bytes : {std::size_t{700}, std::size_t{100000}, std::size_t{3}}) {
            for (int k = 0; k < 60 && !lattice_.Full(); ++k) {
                const int w = Add(1);
                std::string text(bytes, static_cast<char>('a' + (w + sentence) % 26));
                text += std::to_string(w);
                lattice_.SetTargetText(lattice_[w], text);
                given.emplace_back(w, text);
            }
        }
        lattice_[1].tw_text = lattice_[2].tw_text;  // a record shares another's text
        given[0].second = given[1].second;
        lattice_.swlist_compact();  // moves no record: none was deleted
        for (const auto& [w, text] : given) EXPECT_EQ(lattice_[w].tw_text, text) << w;
        lattice_.Reset();
        EXPECT_TRUE(lattice_[0].tw_text.empty());
    }
}

// Dead-end removal spares the next prune its scan only when no word it kept
// can lack a neighbour: a word without a predecessor, or one before `from`
// left without successors, must still be found.
TEST_F(LatticeFixture, DeadEndRemovalLeavesThePruneWhatItMayFind) {
    struct Case {
        const char* name;
        int from;
        std::vector<std::pair<int, int>> links;
        int left;  // the word the prune must remove, or 0 for none
    };
    // 1 and 2 at 1, 3 and 5 at 2, 4 the end at 3; 5 has no successor.
    const std::vector<Case> cases = {
        {"a word without a predecessor", 1, {{0, 1}, {1, 3}, {3, 4}, {2, 3}, {2, 5}}, 2},
        {"a word before from without successors", 2, {{0, 1}, {1, 3}, {3, 4}, {0, 2}, {2, 5}}, 2},
        {"every word kept linked", 1, {{0, 1}, {1, 3}, {3, 4}, {0, 2}, {2, 3}, {2, 5}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lattice_.Reset();
        Add(1), Add(1), Add(2), Add(3), Add(2);
        lattice_.SetEnd(4);
        for (const auto& [from, to] : c.links) lattice_.swlist_link(from, to);
        ASSERT_EQ(lattice_.swlist_remove_dead_ends(c.from, 3), 0);
        EXPECT_FALSE(lattice_[5].Live());
        EXPECT_EQ(lattice_.Pruned(), c.left == 0);
        ASSERT_EQ(lattice_.lattice_prune(), 0);
        for (const int w : {1, 2, 3}) EXPECT_EQ(lattice_[w].Live(), w != c.left) << w;
    }
}

TEST(SourceWordLattice, DeadEndRemovalFindsEveryPositionUncovered) {
    struct Case {
        std::vector<std::pair<int, int>> words;  // start, length
        int from;
        int to;
        int expected;
    };
    const Case cases[] = {
        {{{1, 2}, {3, 1}}, 1, 4, 0},
        {{{1, 1}, {3, 1}}, 1, 4, -1},         // 2 is not covered
        {{{1, 3}}, 2, 4, 0},                  // a word before `from` covers it
        {{{2, 1}}, 1, 3, -1},                 // nor is the first position
        {{{1, 1}, {2, 5}, {3, 1}}, 1, 5, 0},  // a long word reaches past a short one
        {{{1, 1}, {2, 1}}, 1, 4, -1},         // the last position before `to`
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        SourceWordLattice lattice(true, out);
        lattice.Reset();
        std::vector<int> words;
        for (const auto& [start, length] : c.words) {
            const int w = lattice.Append();
            lattice[w].start = static_cast<std::uint8_t>(start);
            lattice[w].length = static_cast<std::uint8_t>(length);
            words.push_back(w);
        }
        const int end = lattice.Append();
        ASSERT_GE(end, 0);
        lattice[end].start = static_cast<std::uint8_t>(c.to);
        lattice[end].length = 1;
        lattice.SetEnd(end);
        for (const int w : words) lattice.swlist_link(w, end);
        EXPECT_EQ(lattice.swlist_remove_dead_ends(c.from, c.to), c.expected)
            << "from " << c.from << " to " << c.to;
        EXPECT_EQ(out.str().find("***** pointer not connected") != std::string::npos,
                  c.expected < 0);
    }
}

TEST(SourceWordLattice, DeadEndsCoverNothingWhateverTheirIndices) {
    // A dead end at 3 takes its only predecessor, a later record covering
    // 1-3, with it; what is left covers 1 and, with the second word, 2-3.
    for (const bool secondWord : {false, true}) {
        std::ostringstream out;
        SourceWordLattice lattice(true, out);
        lattice.Reset();
        const auto add = [&](int start, int length) {
            const int w = lattice.Append();
            lattice[w].start = static_cast<std::uint8_t>(start);
            lattice[w].length = static_cast<std::uint8_t>(length);
            return w;
        };
        const int dead = add(3, 1);
        const int before = add(1, 3);
        const int first = add(1, 1);
        const int second = secondWord ? add(2, 2) : -1;
        const int end = add(4, 1);
        lattice.SetEnd(end);
        lattice.swlist_link(0, before);
        lattice.swlist_link(before, dead);
        lattice.swlist_link(0, first);
        lattice.swlist_link(first, secondWord ? second : end);
        if (secondWord) lattice.swlist_link(second, end);
        EXPECT_EQ(lattice.swlist_remove_dead_ends(1, 4), secondWord ? 0 : -1);
        EXPECT_FALSE(lattice[dead].Live());
        EXPECT_FALSE(lattice[before].Live());
        EXPECT_TRUE(lattice[first].Live());
        EXPECT_FALSE(lattice[0].succ.contains(static_cast<std::uint8_t>(before)));
    }
}

TEST_F(LatticeFixture, AppendStopsAtTwoHundred) {
    while (lattice_.count() < kMaxSourceWords) ASSERT_GE(lattice_.Append(), 0);
    EXPECT_EQ(lattice_.Append(), -1);
    EXPECT_EQ(lattice_.count(), kMaxSourceWords);
}

TEST_F(LatticeFixture, WordCountCheckReportsTheHundredthEnd) {
    struct Case {
        int sentenceChars;
        int expected;
    };
    for (const Case c : {Case{120, 101}, Case{100, 0}}) {
        lattice_.Reset();
        // One-character words ending at 2, 3, ...: the 100th end is at 101,
        // the end of a sentence of 100 characters, where nothing is cut.
        for (int i = 0; i < std::min(c.sentenceChars, 101); ++i) Add(i + 1);
        Add(1, 2);
        lattice_.SetEnd(Add(c.sentenceChars + 1));
        EXPECT_EQ(lattice_.word_count_check(), c.expected) << c.sentenceChars;
    }
}

TEST(SourceWordText, LongSurfacesKeepTheirFinalRun) {
    // 15 kanji then 8 katakana: 46 bytes.
    const std::string text = Euc("漢字漢字漢字漢字漢字漢字漢字漢カタカナカタカナ");
    const std::string stored = StoredSurface(text, nullptr);
    EXPECT_LT(stored.size(), kSurfaceBytes);
    EXPECT_EQ(stored, text.substr(0, 20) + Euc("…") + Euc("カタカナカタカナ"));
    EXPECT_EQ(StoredSurface(Euc("短い"), nullptr), Euc("短い"));
    EXPECT_EQ(tail_run_length(Euc("漢字カナ"), nullptr), 4);
    EXPECT_EQ(non_katakana_count(Euc("カナ・カナ字")), 1);
}

TEST(SourceWordText, CharacterClassesAndWildcards) {
    const auto numeral = [](std::uint16_t ch) { return ch == 0xB0EC; };  // 一
    struct ClassCase {
        const char* ch;
        int cls;
    };
    for (const ClassCase c : {ClassCase{"・", kClassSeparatorDot},
                              {"、", kClassComma},
                              {"：", kClassStop},
                              {"一", kClassKanjiNumeral},
                              {"あ", kClassKanji},
                              {"漢", kClassKanji},
                              {"々", kClassKanji},
                              {"カ", kClassKatakana},
                              {"ー", kClassKatakana},
                              {"５", kClassDigit},
                              {"Ａ", kClassLetter},
                              {"「", kClassOther}}) {
        EXPECT_EQ(char_class(EucCode(Euc(c.ch), 0), numeral), c.cls) << c.ch;
    }
    struct MatchCase {
        const char* text;
        const char* pattern;
        bool match;
    };
    for (const MatchCase c : {MatchCase{"両未", "*未", true},
                              {"未両", "*未", false},
                              {"姓固", "*固", true},
                              {"下一", "下*", true},
                              {"名", "名", true},
                              {"名固", "名", false},
                              {"地固", "?固", true},
                              {"", "*", true},
                              {"", "?", false},
                              {"接尾名", "*尾*", true},
                              {"尾", "*尾*", true},
                              {"接頭", "*尾*", false},
                              {"固尾未", "*尾*未", true},
                              {"固尾未尾", "*尾*未", false},
                              {"ab-wk-c", "*wk-*", true},
                              {"awk", "*wk-*", false},
                              {"a名b", "a?b", true},
                              {"名前名", "*名", true},
                              {"名名名前", "*名*名前", true}}) {
        EXPECT_EQ(WildcardMatches(Euc(c.text), Euc(c.pattern)), c.match)
            << c.text << " " << c.pattern;
    }
}

}  // namespace
}  // namespace je
