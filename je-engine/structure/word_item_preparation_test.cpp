/*
 * Runs the preparation passes over small hand-made sequences and checks the properties, texts and
 * categories they leave behind. The fixture turns UTF-8 words into EUC word items, and the tests
 * then set raw flag fields directly in items_ before calling a pass.
 */
#include "je-engine/structure/word_item_preparation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "je-engine/rules/euc_text.h"

namespace je {
namespace {

// The defaults describe a common noun, so a test spells out the part of speech only where it
// matters.
struct Word {
    const char* text;  // UTF-8
    const char* japanese_pos = "名";
    const char* category = "n";
};

class WordItemPreparationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        area_ = std::make_unique<PropArea>();
        prop_area_reset(*area_);
    }
    // Each call replaces the earlier sequence and its preparation object. The preparation holds a
    // span over items_, so it is made after the last push_back; adding items later could leave the
    // span pointing at freed storage.
    WordItemPreparation& Load(std::initializer_list<Word> words) {
        items_.clear();
        for (const Word& w : words) {
            WordItem item = FreshWordItem();
            item.node.sw = EucText(w.text);
            item.japanese_pos = EucText(w.japanese_pos);
            item.node.pos = w.category;
            items_.push_back(item);
        }
        // The empty item is the end mark that the passes look for.
        items_.push_back(FreshWordItem());
        prep_ = std::make_unique<WordItemPreparation>(*area_, items_);
        return *prep_;
    }
    // Gives an empty string when prop_get leaves the value untouched, which is how the tests check
    // that a property is absent.
    std::string Prop(int item, const char* name) {
        std::string value;
        prop_get(*area_, items_[std::size_t(item)].node.props, name, value);
        return value;
    }
    std::string Texts() const {
        std::string out;
        for (const WordItem& w : items_)
            if (!w.Text().empty()) out += (out.empty() ? "" : " ") + w.Text();
        return out;
    }

    std::unique_ptr<PropArea> area_;
    std::vector<WordItem> items_;
    std::unique_ptr<WordItemPreparation> prep_;
};

TEST_F(WordItemPreparationTest, FlagBytesBecomeWordFlags) {
    auto& prep = Load({{"甲"}, {"乙"}});
    // 0x48 is 0x40 and 0x08, so two values are expected from one byte, in table order and not in
    // order of bit size.
    items_[0].flag_a = 0x48;
    items_[1].flag_b = 0x10;
    prep.set_wdflags(items_[0], false);
    prep.set_wdflags(items_[1], true);
    EXPECT_EQ(Prop(0, "wdflag"), "notran title");
    // The title comes from the `true` argument; flag_b 0x10 supplies only "bunkiri".
    EXPECT_EQ(Prop(1, "wdflag"), "title bunkiri");
}

TEST_F(WordItemPreparationTest, CooccurrenceAndPatternMarks) {
    auto& prep = Load({{"甲"}, {"乙"}, {"と", "共接", "jo"}, {"。", "句点", "pnc"}, {"　", "PEL"}});
    // Items 0 and 1 form the span; item 2 lacks the flag, so it stays without "bc" although its
    // neighbour has it.
    items_[0].flags = items_[1].flags = kItemNoTranslate;
    items_[2].word_id = 3u << 8;
    prep.mark_cooccurrence_items();
    prep.mark_pattern_elements();
    EXPECT_EQ(Prop(0, "bc"), "rn");
    EXPECT_EQ(Prop(1, "bc"), "rn");
    EXPECT_EQ(Prop(2, "bc"), "");
    EXPECT_EQ(Prop(2, "kyvaptn"), "TOINF");
    EXPECT_EQ(Prop(0, "ktpos"), EucText("名"));
    EXPECT_EQ(Prop(2, "ktpos"), "");  // a "jo" code
    EXPECT_EQ(Prop(3, "ktpos"), "");  // "*点"
    EXPECT_EQ(items_[4].Text(), EucText("…"));
}

TEST_F(WordItemPreparationTest, HeadingsMakeTitlesAsTheSettingSays) {
    struct Case {
        std::initializer_list<Word> words;
        std::optional<std::string> setting;
        int title;
    };
    // The first five rows keep the same heading and vary the setting. The others leave the setting
    // out and change the words: a final full stop, a comma after the number, three digits, and no
    // number at all.
    const Case cases[] = {
        {{{"１"}, {"概要"}}, std::nullopt, 1},
        {{{"１"}, {"概要"}}, "no", 0},
        {{{"１"}, {"概要"}}, "all", 1},
        {{{"１"}, {"概要"}}, "1", 1},
        {{{"１"}, {"概要"}}, "2*", 0},
        {{{"１"}, {"概要"}, {"。", "句点", "pnc"}}, std::nullopt, 0},
        {{{"１"}, {"、"}, {"概要"}}, std::nullopt, 0},
        {{{"１２３"}, {"概要"}}, std::nullopt, 0},
        {{{"概要"}}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        auto& prep = Load(c.words);
        prep.mark_heading_item();
        // The row index is printed on failure, since the rows have no names.
        EXPECT_EQ(prep.title_check(c.setting), c.title) << (&c - cases);
    }
}

TEST_F(WordItemPreparationTest, BracketPairsAndRomanNumerals) {
    auto& prep = Load({{"章"},
                       {"（"},
                       {"ｉｖ"},
                       {"）"},
                       {"田中", "姓固"},
                       {"（"},
                       {"ｉｖ"},
                       {"）"},
                       {"（"},
                       {"注"},
                       {"）"},
                       {"）"}});
    // Items 1 to 3 and 5 to 7 hold the same bracketed numeral; what differs is the word before it,
    // a noun or a surname. Item 11 has no opener left, as item 8 pairs with item 10.
    prep.prepare_brackets();
    EXPECT_EQ(items_[1].Text(), EucText("（"));  // a numbering after a common noun
    EXPECT_EQ(items_[5].Text(), "(");            // after a person name: a bracket
    EXPECT_EQ(items_[7].Text(), ")");
    EXPECT_EQ(items_[8].Text(), "(");
    EXPECT_EQ(items_[10].Text(), ")");
    EXPECT_EQ(items_[11].Category(), "ZKK");  // left over
    // The numbering's closing bracket was never paired, so it is recategorised just like the stray
    // one.
    EXPECT_EQ(items_[3].Category(), "ZKK");
}

TEST_F(WordItemPreparationTest, AssignmentMarks) {
    auto& prep = Load({{"甲"}, {"乙"}});
    prep.set_assignment_marks();
    EXPECT_EQ(Prop(0, "asg"), "y");
    EXPECT_EQ(Prop(1, "asg"), "y");
}

}  // namespace
}  // namespace je
