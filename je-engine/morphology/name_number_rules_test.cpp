/*
 * Runs three lattice rules of NameNumberRules on small hand-built sentences: joining a run of
 * separators, giving アン a second reading as a given name, and noting which kinds of name a
 * sentence holds. Chain fills the sentence buffer and links one-character words into a path, and
 * the rules then work on those same two objects. Where a rule appends a record, the test finds it
 * from the record count, because new words go to the end of the table.
 */
#include "je-engine/morphology/name_number_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/rules/property_area.h"

namespace je {
namespace {

using testing::Euc;

// A sentence of one-character dictionary words in a chain: top, words, end.
class NameNumberFixture : public ::testing::Test {
  protected:
    // A word's index here equals its 1-based start: あ・い is six EUC bytes and gives words 1, 2 and
    // 3, then an end record 4 that starts at 4. Reset comes before the first Add, so one test can
    // build several sentences in turn.
    void Chain(std::string_view utf8) {
        sentence_.sentence_chars = Euc(utf8);
        sentence_.sentence_char_flags.assign(sentence_.sentence_chars.size() / 2, 0);
        lattice_.Reset();
        int previous = 0;
        for (int c = 0; c < sentence_.Length(); ++c) {
            const int w = Add(c + 1, sentence_.sentence_chars.substr(2 * c, 2), "記号");
            lattice_.swlist_link(previous, w);
            previous = w;
        }
        const int end = lattice_.Append();
        lattice_[end].start = static_cast<std::uint8_t>(sentence_.Length() + 1);
        lattice_[end].length = 1;
        lattice_.SetEnd(end);
        lattice_.swlist_link(previous, end);
    }
    int Add(int start, const std::string& euc, const char* category) {
        const int w = lattice_.Append();
        std::strcpy(lattice_[w].surface, euc.c_str());
        std::strcpy(lattice_[w].category, Euc(category).c_str());
        lattice_[w].start = static_cast<std::uint8_t>(start);
        lattice_[w].length = static_cast<std::uint8_t>(euc.size() / 2);
        // Any nonzero value passes for a dictionary entry, which tells these words apart from the
        // symbol word a rule makes, whose entry_ref is 0.
        lattice_[w].entry_ref = 1;
        return w;
    }

    SentenceBuffer sentence_;
    SourceWordLattice lattice_;
    // Declared last because members are initialised in order of declaration and this one is built
    // from the two above.
    NameNumberRules rules_{lattice_, sentence_};
};

TEST_F(NameNumberFixture, SeparatorRunsBecomeOneSymbolWord) {
    struct Case {
        const char* sentence;
        int start;
        int length;  // 0: nothing joined
        const char* text;
    };
    // The second text is split after \x02 because a hex escape takes in every hex digit that
    // follows it, and c is one.
    const Case cases[] = {
        {"あ・・・", 2, 3, "...\tnam,CX\n"},
        {"−−", 1, 2,
         "--\tnam,CX\x02"
         "c\n"},
        {"……", 1, 2, "....\tnam,CX\n"},
        {"あ・い", 0, 0, ""},  // a single separator stays
    };
    for (const auto& c : cases) {
        Chain(c.sentence);
        const int before = lattice_.count();
        ASSERT_EQ(rules_.join_symbol_runs(), 0);
        if (c.length == 0) {
            EXPECT_EQ(lattice_.count(), before) << c.sentence;
            continue;
        }
        ASSERT_EQ(lattice_.count(), before + 1) << c.sentence;
        const SourceWord& symbol = lattice_[before];
        EXPECT_EQ(symbol.start, c.start);
        EXPECT_EQ(symbol.length, c.length);
        EXPECT_STREQ(symbol.pos, "ZKK");
        EXPECT_EQ(symbol.entry_ref, 0);
        EXPECT_EQ(symbol.tw_text, c.text) << c.sentence;
        // The link to the word before must exist on both sides: the symbol names it in pred, and
        // it names the symbol in succ.
        EXPECT_TRUE(lattice_[symbol.pred[0]].succ.contains(static_cast<std::uint8_t>(before)));
        EXPECT_EQ(symbol.succ[0], lattice_.end());
        EXPECT_FALSE(lattice_[c.start].Live());  // the covered words lose their links
    }
}

TEST_F(NameNumberFixture, UnknownAnnIsAlsoAGivenName) {
    Chain("アン");
    lattice_.RemoveWord(1);
    lattice_.RemoveWord(2);
    // This word is appended after Chain made the end record, so it is record 4 behind end 3. The
    // highest index is therefore not the end of the sentence here.
    const int ann = Add(1, Euc("アン"), "両未");
    std::strcpy(lattice_[ann].pos, "MUD");
    lattice_.swlist_link(0, ann);
    lattice_.swlist_link(ann, lattice_.end());
    ASSERT_EQ(rules_.split_ann_names(), 0);
    EXPECT_TRUE(rules_.Names().surname);  // a name the name passes must see
    EXPECT_STREQ(lattice_[ann].pos, "MKY");
    EXPECT_EQ(lattice_[ann].gender, 'f');
    EXPECT_EQ(lattice_[ann].tw_count, 2);
    EXPECT_EQ(lattice_[ann].tw_text.substr(0, 3), "Ann");
    // The record that was there takes the new reading MKY, and the appended copy keeps MUD between
    // the same neighbours, so both readings stay on a path.
    const int copy = lattice_.count() - 1;
    EXPECT_STREQ(lattice_[copy].pos, "MUD");
    EXPECT_TRUE(lattice_[0].succ.contains(static_cast<std::uint8_t>(copy)));
    EXPECT_EQ(lattice_[copy].succ[0], lattice_.end());
}

// The name passes are skipped for a sentence without a name: what the
// look at the connections saw must be every name kind there is, dead
// records too, and nothing else.
TEST_F(NameNumberFixture, ConnectionMarkingNotesTheNameKindsSeen) {
    auto area = std::make_unique<PropArea>();
    prop_area_reset(*area);
    const LatticeProperties properties(lattice_, *area);
    struct Case {
        const char* category;  // of the second word
        bool removed;
        bool given;
        bool surname;
    };
    const Case cases[] = {
        {"名詞", false, false, false}, {"名固", false, true, false},  {"姓固", false, false, true},
        {"姓固", true, false, true},   {"地固", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        Chain("山田");
        std::strcpy(lattice_[2].category, Euc(c.category).c_str());
        if (c.removed) lattice_.RemoveWord(2);
        // One rules_ object serves all rows, so the call has to start from cleared flags: the row
        // after 名固 expects given to be false again.
        rules_.mark_name_connections(properties);
        EXPECT_EQ(rules_.Names().given, c.given);
        EXPECT_EQ(rules_.Names().surname, c.surname);
    }
}

}  // namespace
}  // namespace je
