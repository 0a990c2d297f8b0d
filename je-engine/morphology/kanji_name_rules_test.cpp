#include "je-engine/morphology/kanji_name_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "je-engine/morphology/lattice_test_builder.h"

namespace je {
namespace {

using testing::Euc;

class KanjiNames : public testing::LatticeRuleTest {
  protected:
    void SetUp() override { LoadTables(); }
    void Mark(int w, const char* value) { properties_.Set(w, "subcats", value); }

    std::vector<int> romanized_;
    UndefinedWordRegistration undefined_{registration_, lattice_, sentence_,
                                         [this](int w) { romanized_.push_back(w); }};
    KanjiNameRules rules_{
        registration_, undefined_,
        lattice_,      sentence_,
        properties_,   [this](std::uint16_t ch) { return tables_.IsKanjiNumeral(ch); }};
};

TEST_F(KanjiNames, NameInsideOtherTextBecomesAnUndefinedWord) {
    struct Case {
        std::initializer_list<testing::TestWord> words;
        int name;  // index in the chain of the "wkjm" name
        bool stays;
    };
    const Case cases[] = {
        {{{"「", "記号"}, {"田中", "姓固"}, {"は", "助"}}, 1, false},
        {{{"山", "名"}, {"田中", "姓固"}, {"川", "名"}}, 1, true},
        {{{"田中", "姓固"}, {"。", "句点"}}, 0, true},                // before punctuation
        {{{"の", "助"}, {"花子", "名固"}, {"」", "記号"}}, 1, true},  // a given name before 」
        {{{"の", "助"}, {"田中", "姓固"}, {"」", "記号"}}, 1, false},
    };
    for (const auto& c : cases) {
        const auto words = build_.Chain(c.words);
        const int name = words[c.name];
        Mark(name, "wkjm");
        ASSERT_EQ(rules_.resolve_kanji_names(), 0);
        EXPECT_EQ(lattice_[name].Live(), c.stays) << testing::Utf8(lattice_[name].surface);
        if (c.stays) continue;
        const auto undefined = At(lattice_[words[c.name - 1]].End(), 2);
        ASSERT_EQ(undefined.size(), 1u);
        const SourceWord& word = lattice_[undefined[0]];
        EXPECT_EQ(word.category, Euc("両未"));
        EXPECT_STREQ(word.pos, "MUD");
        EXPECT_EQ(word.pred[0], words[c.name - 1]);  // the name's neighbours
        EXPECT_EQ(word.succ[0], words[c.name + 1]);
    }
}

// The names listed before the table changed: a reading added since, and a
// name compaction moved to where the list holds another word, are still met.
TEST_F(KanjiNames, NamesListedBeforeTheTableChangedAreAllMet) {
    const struct {
        bool compacted;  // the first reading dead and compacted away
    } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        const auto words = build_.Chain({{"「", "記号"}, {"田中", "姓固"}, {"は", "助"}});
        NameNumberRules names{lattice_, sentence_};
        const std::string surname = Euc("姓固");
        // The reading to drop: the one left, or one added after the list.
        int name = -1;
        if (c.compacted) {
            const int second = build_.Beside(words[1], words[1], {"田中", "姓固"});
            names.mark_name_connections(properties_);
            lattice_.RemoveWord(words[1]);
            ASSERT_GT(lattice_.swlist_compact(), 0);
            for (int w = 1; w < lattice_.count(); ++w) {
                if (lattice_[w].Live() && lattice_[w].category == surname) name = w;
            }
            ASSERT_NE(name, second);
        } else {
            names.mark_name_connections(properties_);
            name = build_.Beside(words[1], words[1], {"田中", "姓固"});
        }
        ASSERT_GT(name, 0);
        Mark(name, "wkjm");
        ASSERT_EQ(rules_.resolve_kanji_names(&names.Names()), 0);
        EXPECT_FALSE(lattice_[name].Live()) << c.compacted;
    }
}

// A drop adds a reading after the listed records: the names listed after
// the dropped one are still met, and so is one added after the list.
TEST_F(KanjiNames, EveryListedNameIsMetAfterADrop) {
    const auto words = build_.Chain({{"「", "記号"},
                                     {"田中", "姓固"},
                                     {"は", "助"},
                                     {"「", "記号"},
                                     {"山田", "姓固"},
                                     {"は", "助"}});
    NameNumberRules names{lattice_, sentence_};
    names.mark_name_connections(properties_);
    const int added = build_.Beside(words[4], words[4], {"山田", "姓固"});
    for (const int name : {words[1], words[4], added}) Mark(name, "wkjm");
    ASSERT_EQ(rules_.resolve_kanji_names(&names.Names()), 0);
    for (const int name : {words[1], words[4], added}) EXPECT_FALSE(lattice_[name].Live()) << name;
}

TEST_F(KanjiNames, DroppedNameTakesAWordLeftWithoutLinksWithIt) {
    // A longer word over the name: no undefined word takes its place, and
    // the word after it keeps no predecessor.
    const auto words = build_.Chain({{"「", "記号"}, {"田中", "姓固"}, {"は", "助"}});
    const int longer = build_.Beside(words[1], words[2], {"田中は", "名"});
    Mark(words[1], "wkjm");
    ASSERT_EQ(lattice_.lattice_prune(), 0);
    const int count = lattice_.count();
    ASSERT_EQ(rules_.resolve_kanji_names(), 0);
    EXPECT_EQ(lattice_.count(), count);
    EXPECT_FALSE(lattice_[words[1]].Live());
    EXPECT_FALSE(lattice_[words[2]].Live());
    EXPECT_TRUE(lattice_[longer].Live());
    EXPECT_EQ(lattice_.lattice_prune(), 0);
}

TEST_F(KanjiNames, UndefinedWordIsNotRegisteredTwice) {
    const auto words = build_.Chain({{"「", "記号"}, {"アリス", "名固"}, {"は", "助"}});
    build_.Beside(words[1], words[1], {"アリス", "両未"});
    const int count = lattice_.count();
    UndefinedWordRegistration undefined(registration_, lattice_, sentence_, [](int) {});
    EXPECT_EQ(undefined.register_undefined_word(words[1]), 0);
    EXPECT_EQ(lattice_.count(), count);  // a word of as long a span starts there

    build_.Chain({{"「", "記号"}, {"アリス", "名固"}, {"は", "助"}});
    romanized_.clear();
    ASSERT_EQ(undefined_.register_undefined_word(2), 0);
    EXPECT_EQ(romanized_, std::vector<int>{lattice_.count() - 1});  // katakana gets letters
}

TEST_F(KanjiNames, TwoKanjiBetweenSurnameAndSuffixBecomeAWord) {
    // Codes that the matrix lets precede the new word's left code.
    int right = 0;
    for (int r = 1; r <= 320 && right == 0; ++r) {
        if (tables_.connect_ok(r, 158)) right = r;
    }
    ASSERT_GT(right, 0);
    const auto words = build_.Chain({{"田中", "姓固"}, {"一", "名"}, {"郎", "名"}, {"氏", "接尾"}});
    lattice_.Connection(words[0]).right = static_cast<std::int16_t>(right);
    Mark(words[0], "wkjm");
    Mark(words[3], "jmbi");
    ASSERT_EQ(rules_.join_surname_suffixes(), 0);
    const auto joined = At(3, 2);
    ASSERT_EQ(joined.size(), 1u);
    const SourceWord& word = lattice_[joined[0]];
    EXPECT_EQ(word.surface, Euc("一郎"));
    EXPECT_EQ(word.category, Euc("両未"));
    EXPECT_TRUE(word.pred.contains(static_cast<std::uint8_t>(words[0])));
    EXPECT_TRUE(word.succ.contains(static_cast<std::uint8_t>(words[3])));

    // A proper noun over the two kanji already, or no suffix after them: nothing.
    const int count = lattice_.count();
    std::strcpy(lattice_[joined[0]].category, Euc("名固").c_str());
    ASSERT_EQ(rules_.join_surname_suffixes(), 0);
    EXPECT_EQ(lattice_.count(), count);
    build_.Chain({{"田中", "姓固"}, {"一", "名"}, {"郎", "名"}, {"氏", "接尾"}});
    lattice_.Connection(1).right = static_cast<std::int16_t>(right);
    Mark(1, "wkjm");
    const int before = lattice_.count();
    ASSERT_EQ(rules_.join_surname_suffixes(), 0);
    EXPECT_EQ(lattice_.count(), before);
}

}  // namespace
}  // namespace je
