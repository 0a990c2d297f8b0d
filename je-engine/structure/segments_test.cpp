/*
 * Tests the segment table on short word lists whose expected items, levels and gathering order are
 * written out. A table test loads words, builds the structure items and, where it extracts
 * segments, runs the level scan first. Loaded words carry their list index as position, so
 * positions and source indices agree. Whole lists are compared as one string, either the structure
 * items or the word list that an extraction has rewritten. The last test calls the two free
 * functions that map a failed or stopped analysis to sequence indices, and needs no table.
 */
#include "je-engine/structure/segments.h"

#include <gtest/gtest.h>

#include <memory>

namespace je {
namespace {

// An initialiser may stop after the text; the word then has category "n" and no flags.
struct Word {
    const char* text;
    const char* category = "n";
    std::uint16_t flags = 0;
};

class SegmentsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        area_ = std::make_unique<PropArea>();
        prop_area_reset(*area_);
        table_ = std::make_unique<SegmentTable>(*area_);
    }
    // Resets the table first, so one test can load several lists in turn. At most kWordItems - 1
    // words fit, because the empty text that ends the list needs a slot of its own.
    void Load(std::initializer_list<Word> words) {
        table_->seg_reset();
        int i = 0;
        for (const Word& w : words) {
            WordItem& item = table_->pilist()[std::size_t(i)];
            item = FreshWordItem();
            item.node.sw = w.text;
            item.node.pos = w.category;
            item.flags = w.flags;
            item.node.position = std::uint8_t(i);
            item.node.span = 1;
            ++i;
        }
        table_->pilist()[std::size_t(i)].node.sw.clear();
    }
    // The structure items' texts, codes as "<hex>".
    std::string Items() const {
        std::string out;
        for (int i = 0; i < table_->Count(); ++i) {
            const std::string& t = table_->Item(i).Text();
            if (!out.empty()) out += ' ';
            // A byte such as 0x05 prints as <05>, while a one-letter word such as A (0x41) prints
            // as itself.
            if (t.size() == 1 && static_cast<unsigned char>(t[0]) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "<%02X>", t[0]);
                out += buf;
            } else {
                out += t;
            }
        }
        return out;
    }
    // Extraction overwrites the loaded words, so after seg_extract this shows the segment gathered
    // last.
    std::string Gathered() const {
        std::string out;
        for (int i = 0; !table_->pilist()[std::size_t(i)].Text().empty(); ++i)
            out += (i ? " " : "") + table_->pilist()[std::size_t(i)].Text();
        return out;
    }
    // The scan reads the built items, so the build comes first. The result is the scan's own: 0
    // means that it reached the last item.
    int Prepare() {
        table_->seg_build_items();
        const int stopped = table_->seg_scan_levels();
        table_->seg_release_all_done();
        table_->seg_mark_code_items();
        return stopped;
    }

    // The table keeps a reference to the area. Members are destroyed in reverse order, so the area
    // has to be declared before the table.
    std::unique_ptr<PropArea> area_;
    std::unique_ptr<SegmentTable> table_;
};

TEST_F(SegmentsTest, StructureItemsTakeCanonicalCodes) {
    Load({{"A"}, {"("}, {"B"}, {")"}, {"\""}, {"C"}, {"\""}, {"\x11"}, {"D"}, {"\x12"}});
    table_->seg_build_items();
    // The sentence gets its own <01> and <02>, which moves A to item 1. The round bracket and 0x11
    // become <01> and <03>, while the plain quote stays as text.
    EXPECT_EQ(Items(), "<01> A <01> B <02> \" C \" <03> D <04> <02>");
    EXPECT_EQ(table_->Row(1).source, 0);
    EXPECT_EQ(table_->Row(0).source, -1);
    EXPECT_TRUE(table_->Item(table_->Count()).Text().empty());
}

TEST_F(SegmentsTest, SkippedRegionsNoTranslateRunsAndTitles) {
    Load({{"A"},
          {"\x0B"},
          {"B"},
          {"\x0C"},
          {"C", "n", kItemNoTranslate},
          {"D", "n", kItemFixed},
          {"E"},
          {"T1", "n", kItemTitle},
          {"T2", "n", kItemTitle},
          {"T3", "n", kItemTitle}});
    table_->seg_build_items();
    // 0x0B and 0x0C leave no item behind; what remains of them is the skipped flag on B. C and D
    // share one <05> run although their flags differ.
    EXPECT_EQ(Items(), "<01> A B <05> C D <06> E <15> T1 T2 T3 <16> <02>");
    EXPECT_EQ(table_->Item(2).flags & kItemSkipped, kItemSkipped);
    EXPECT_EQ(table_->Item(1).flags & kItemSkipped, 0);
    for (int i = 0; i < table_->Count(); ++i) EXPECT_EQ(table_->Item(i).flags & kItemTitle, 0);
}

TEST_F(SegmentsTest, CommaPairsBecomeInsertions) {
    Load({{"A"}, {"、", "cmm"}, {"B"}, {"C"}, {"、", "cmm"}, {"D"}});
    EXPECT_EQ(table_->structure_pre_check(true), 1);
    table_->seg_build_items();
    // The inserted codes go inside the commas, so both commas stay with the sentence and B C
    // becomes the segment.
    EXPECT_EQ(Items(), "<01> A 、 <0D> B C <0E> 、 D <02>");
    ASSERT_EQ(table_->seg_scan_levels(), 0);
    // Item 3 is <0D>, since <01>, A and the first comma take items 0 to 2.
    EXPECT_EQ(table_->Row(3).open_level, 1);
    EXPECT_EQ(table_->Row(3).type, 7);

    // A coordination after the first comma drops the pair; still reported.
    Load({{"A"}, {"、", "cmm"}, {"B"}, {"と", "cja"}, {"C"}, {"、", "cmm"}, {"D"}});
    EXPECT_EQ(table_->structure_pre_check(true), 1);
    table_->seg_build_items();
    EXPECT_EQ(Items(), "<01> A 、 B と C 、 D <02>");
    EXPECT_EQ(table_->structure_pre_check(false), 0);
}

TEST_F(SegmentsTest, LevelsAndGatheringDeepestFirst) {
    Load({{"A"}, {"("}, {"B"}, {"\x03"}, {"C"}, {"\x04"}, {")"}, {"D"}});
    ASSERT_EQ(Prepare(), 0);
    EXPECT_EQ(table_->HighestLevel(), 2);
    ASSERT_EQ(table_->seg_extract(2), 1);
    EXPECT_EQ(Gathered(), "C");
    EXPECT_EQ(table_->CurrentType(), 1);
    // Source indices count the codes of the input too, so C is word 4.
    EXPECT_EQ(table_->seg_first_source_index(), 4);
    // The call that finds nothing also puts the search back to the first item, which the next
    // level needs.
    EXPECT_EQ(table_->seg_extract(2), 0);
    ASSERT_EQ(table_->seg_extract(1), 1);
    // C is still done from its own extraction, so the enclosing group yields B and not B C.
    EXPECT_EQ(Gathered(), "B");
    EXPECT_EQ(table_->CurrentType(), 0);
    EXPECT_EQ(table_->seg_extract(1), 0);
    ASSERT_EQ(table_->seg_extract(0), 1);
    EXPECT_EQ(Gathered(), "A D");
    // A failed segment gives its words back to the enclosing one.
    table_->seg_release_extracted();
    // Items 1 and 8 are A and D, the words of the level 0 segment gathered last.
    EXPECT_EQ(table_->Row(1).done, 0);
    EXPECT_EQ(table_->Row(8).done, 0);
}

TEST_F(SegmentsTest, ClosingCodeInsideTheSentenceDoesNotEndIt) {
    Load({{"A"}, {"\x02"}, {"B"}});
    ASSERT_EQ(Prepare(), 0);
    // Item 2 is the loose closing code. It counts as done, so gathering passes over it and still
    // reaches B.
    EXPECT_EQ(table_->Row(2).done, 1);
    ASSERT_EQ(table_->seg_extract(0), 1);
    EXPECT_EQ(Gathered(), "A B");
}

TEST_F(SegmentsTest, FlaggedRunsAndAffixes) {
    Load({{"X"},
          {"F1", "n", kItemFixed},
          {"F2", "n", kItemFixed},
          {"H1", "n", kItemHyphen},
          {"H2"},
          {"pre", "pf"},
          {"abc", "n", kItemAffixable},
          {"def"},
          {"sf", "sf", kItemAffixable}});
    ASSERT_EQ(Prepare(), 0);
    // <01> X F1 F2 H1 H2 pre abc def sf <02>
    EXPECT_EQ(table_->Row(2).open_level, 1);
    EXPECT_EQ(table_->Row(2).type, kSegmentFix);
    EXPECT_EQ(table_->Row(3).close_level, 1);
    EXPECT_EQ(table_->Row(4).type, kSegmentHyphen);
    EXPECT_EQ(table_->Row(5).close_level, 1);  // the word after the run closes it
    EXPECT_EQ(table_->Row(6).type, kSegmentPrefix);
    EXPECT_EQ(table_->Row(7).close_level, 1);
    EXPECT_EQ(table_->Row(8).type, kSegmentSuffix);
    EXPECT_EQ(table_->Row(9).close_level, 1);
    std::vector<std::string> segments;
    while (table_->seg_extract(1)) segments.push_back(Gathered());
    // Segments of one level come out in sentence order, whatever their type.
    EXPECT_EQ(segments, (std::vector<std::string>{"F1 F2", "H1 H2", "pre abc", "def sf"}));
    // H1 has position 3 but is item 4, because the sentence's opening code shifts the words by
    // one.
    EXPECT_EQ(table_->item_at_position(3), 4);
    EXPECT_EQ(table_->item_at_position(99), table_->Count());
}

TEST_F(SegmentsTest, FullTableKeepsTheClosingCode) {
    // Every word opens or closes a do-not-translate run: twice the items.
    table_->seg_reset();
    // The 109 words hold 55 flagged runs of one word, so with two codes a run and the sentence's
    // pair the full list would need 109 + 110 + 2 = 221 items.
    for (int i = 0; i < kWordItems - 1; ++i) {
        WordItem& item = table_->pilist()[std::size_t(i)];
        item = FreshWordItem();
        item.node.sw = "w";
        item.flags = i % 2 ? 0 : kItemNoTranslate;
    }
    table_->pilist()[kWordItems - 1].node.sw.clear();
    table_->seg_build_items();
    EXPECT_EQ(table_->Count(), kStructureItemMax);
    EXPECT_EQ(table_->Item(table_->Count() - 1).Text(), "\x02");
    // The table has 120 slots for at most 119 items, which leaves one for the empty end mark.
    EXPECT_TRUE(table_->Item(table_->Count()).Text().empty());
}

TEST(BlamedRanges, MapFailuresAndStopsToSequenceIndices) {
    // Analysis words at positions 0, 1, 3 (a merged word of span 2), 5.
    std::vector<WordItem> words(5, FreshWordItem());
    const int positions[] = {0, 1, 3, 5, 6};
    const int spans[] = {1, 2, 2, 1, 0};
    for (int i = 0; i < 5; ++i) {
        words[std::size_t(i)].node.sw = i < 4 ? "w" : "";
        words[std::size_t(i)].node.position = std::uint8_t(positions[i]);
        words[std::size_t(i)].node.span = std::uint8_t(spans[i]);
    }
    // The sequence maps every index to itself, so the expected results can be read as positions; 6
    // is one past its last entry.
    const std::vector<int> sequence = {0, 1, 2, 3, 4, 5};
    int end = 1, start = -1, marker = 99;
    blame_range_from_failure(words, sequence, end, start, marker);
    // f steps forward to word 2 (position 3): covered 3 + 2 + 2 + 1 = 8.
    EXPECT_EQ(start, 3);
    EXPECT_EQ(end, 6);
    EXPECT_EQ(marker, 3);
    // The call takes an analysis word in end and leaves a sequence index there, so end must be set
    // again before the next call.
    end = 0, marker = 1;
    blame_range_from_failure(words, sequence, end, start, marker);
    EXPECT_EQ(start, 1);  // the marker is lower: the start takes it

    blame_range_from_stop(words, sequence, 3, end, start);
    EXPECT_EQ(start, 2);  // 3 minus the span of the next word
    EXPECT_EQ(end, 3);
}

}  // namespace
}  // namespace je
