/*
 * Checks the punctuation cutter on short word lists by comparing a printed form of the list with
 * the expected cuts. The fixture lets the cutter and a SegmentTable share one item array: Load
 * fills it, Cut runs the cutter over it and prints what it then holds. Since the array is changed
 * in place, a test that looks at a single item afterwards has to count the inserted codes in its
 * index.
 */
#include "je-engine/structure/punctuation_segments.h"

#include <gtest/gtest.h>

#include <memory>

#include "je-engine/rules/euc_text.h"
#include "platform/win32/codepage.h"

namespace je {
namespace {

struct Word {
    const char* text;  // UTF-8
    const char* category = "n";
    std::uint16_t flags = 0;
    const char* punctuation = "";
};

class PunctuationSegmentsTest : public ::testing::Test {
  protected:
    // The area is reset before the table and the cutter are built on it, and the cutter takes a
    // reference to the table's own list. The members are declared in the same order, so they are
    // destroyed in reverse and no reference outlives its target.
    void SetUp() override {
        area_ = std::make_unique<PropArea>();
        prop_area_reset(*area_);
        segments_ = std::make_unique<SegmentTable>(*area_);
        cutter_ = std::make_unique<PunctuationSegments>(*area_, segments_->pilist());
    }
    void Load(std::initializer_list<Word> words) {
        segments_->seg_reset();
        int i = 0;
        for (const Word& w : words) {
            WordItem& item = segments_->pilist()[std::size_t(i++)];
            // seg_reset clears texts and categories but not flags, so each item is replaced whole;
            // otherwise kItemNumberSpace from one case would carry over into the next.
            item = FreshWordItem();
            item.node.sw = EucText(w.text);
            item.node.pos = w.category;
            item.flags = w.flags;
            item.punctuation = EucText(w.punctuation);
        }
        segments_->pilist()[std::size_t(i)].node.sw.clear();
    }
    // The walk starts at item 0 and has to report 1, the end of the list. The codes 0x13 and 0x14
    // print as square brackets, which keeps them apart from the round brackets some cases contain.
    std::string Cut() {
        cutter_->Reset();
        int position = 0;
        EXPECT_EQ(cutter_->psetpg(position, -1, 0), 1);
        std::string out;
        for (const WordItem& w : segments_->pilist()) {
            if (w.Text().empty()) break;
            if (!out.empty()) out += ' ';
            if (w.Text() == "\x13")
                out += "[";
            else if (w.Text() == "\x14")
                out += "]";
            else if (w.Text() == "(" || w.Text() == ")")
                out += w.Text();
            else
                out += ::Utf16ToUtf8(::MultiByteToWide(20932, w.Text()));
        }
        return out;
    }
    std::unique_ptr<PropArea> area_;
    std::unique_ptr<SegmentTable> segments_;
    std::unique_ptr<PunctuationSegments> cutter_;
};

TEST_F(PunctuationSegmentsTest, StretchesAfterTheFirstCutPoint) {
    struct Case {
        const char* name;
        std::initializer_list<Word> words;
        const char* cut;
    };
    // In the first case the 。 at index 1 is the first cut point, so 甲 stays bare. 乙 。 then becomes
    // one wrapped stretch, and 丙 is wrapped by the end of the list.
    const Case cases[] = {
        {"punctuation",
         {{"甲"}, {"。", "pnc"}, {"乙"}, {"。", "pnc"}, {"丙"}},
         "甲 。 [ 乙 。 ] [ 丙 ]"},
        {"the last word alone ends no stretch", {{"甲"}, {"。", "pnc"}, {"乙"}}, "甲 。 [ 乙 ]"},
        {"a last pnc word is not wrapped",
         {{"甲"}, {"。", "pnc"}, {"乙"}, {"。", "pnc"}},
         "甲 。 [ 乙 。 ]"},
        {"inside brackets",
         {{"甲"}, {"、", "pnc"}, {"("}, {"乙"}, {"、", "pnc"}, {")"}, {"丙"}},
         "甲 、 [ ( 乙 、 ) 丙 ]"},
        {"after an unclosed corner bracket",
         {{"「"}, {"乙"}, {"、", "pnc"}, {"丙"}},
         "「 乙 、 丙"},
        {"pncf before a clause comma",
         {{"甲"}, {"・", "pncf"}, {"乙", "n", 0, "読点"}, {"丙"}},
         "甲 ・ 乙 丙"},
        {"space between letters and kanji",
         {{"ＡＢ"}, {"　"}, {"漢字"}, {"。", "pnc"}, {"丙"}},
         "ＡＢ 　 [ 漢字 。 ] [ 丙 ]"},
        {"a number space keeps letters and kanji together",
         {{"ＡＢ"}, {"　", "n", kItemNumberSpace}, {"漢字"}, {"。", "pnc"}, {"丙"}},
         "ＡＢ 　 漢字 。 [ 丙 ]"},
        {"space before a colon",
         {{"甲"}, {"　"}, {"："}, {"乙"}, {"。", "pnc"}, {"丙"}},
         "甲 　 [ ： 乙 。 ] [ 丙 ]"},
        {"two spaces inside a quotation",
         {{"“"}, {"甲"}, {"　　"}, {"乙"}, {"”"}},
         "“ 甲 　　 乙 ”"},
        // An opening code as the last word: the stretch closes after it, inside
        // the list.
        {"opening code last", {{"甲"}, {"。", "pnc"}, {"乙"}, {"("}}, "甲 。 [ 乙 ( ]"},
        {"two spaces", {{"甲"}, {"　　"}, {"乙"}, {"　　"}, {"丙"}}, "甲 　　 [ 乙 　　 ] [ 丙 ]"},
    };
    for (const Case& c : cases) {
        Load(c.words);
        EXPECT_EQ(Cut(), c.cut) << c.name;
    }
}

TEST_F(PunctuationSegmentsTest, DateSpacesAreMarkedNotCut) {
    Load({{"甲"}, {"。", "pnc"}, {"年"}, {"　"}, {"３"}, {"月"}, {"乙"}, {"。", "pnc"}});
    EXPECT_EQ(Cut(), "甲 。 [ 年 　 ３ 月 乙 。 ]");
    // The space was loaded at index 3; the 0x13 inserted at index 2, before 年, moves it to 4.
    EXPECT_EQ(segments_->pilist()[4].mark, '#');
    EXPECT_TRUE(date_time_number(EucText("１２"), EucText("年"), EucText("月")));
    EXPECT_FALSE(date_time_number(EucText("１３"), EucText("年"), EucText("月")));
    EXPECT_TRUE(date_time_number(EucText("０"), EucText("時"), EucText("分")));
    // This number is an ASCII digit, which is refused; the numbers above are full-width.
    EXPECT_FALSE(date_time_number(EucText("3"), EucText("時"), EucText("分")));
}

TEST_F(PunctuationSegmentsTest, AFullListTakesNoMoreCodes) {
    segments_->seg_reset();
    for (int i = 0; i < kPunctuationCutRoom; ++i) {
        WordItem& item = segments_->pilist()[std::size_t(i)];
        item = FreshWordItem();
        // Words and 。 alternate, so there are cut points all along the list. Item 2 staying "w"
        // shows that no 0x13 was put before it, and the empty item at 108 that the list did not
        // grow.
        item.node.sw = i % 2 ? EucText("。") : "w";
        item.node.pos = i % 2 ? "pnc" : "n";
    }
    segments_->pilist()[kPunctuationCutRoom].node.sw.clear();
    EXPECT_FALSE(cutter_->pilist_has_room());
    int position = 0;
    cutter_->psetpg(position, -1, 0);
    EXPECT_EQ(segments_->pilist()[2].Text(), "w");
    EXPECT_TRUE(segments_->pilist()[kPunctuationCutRoom].Text().empty());
}

TEST_F(PunctuationSegmentsTest, InsertingMovesCells) {
    Load({{"甲"}, {"乙"}});
    // The property shows that a moved item keeps its own property handle, while the new blank item
    // starts with -1 and shares nothing with it.
    prop_update(*area_, &segments_->pilist()[1].node.props, "sem", "x", kPropReplace);
    cutter_->pilist_insert_item(1);
    EXPECT_EQ(segments_->pilist()[1].Text(), " ");
    EXPECT_EQ(segments_->pilist()[1].node.props, -1);
    std::string value;
    EXPECT_EQ(prop_get(*area_, segments_->pilist()[2].node.props, "sem", value), 0);
    EXPECT_EQ(value, "x");
}

}  // namespace
}  // namespace je
