/*
 * Pins the exact text of the four dumps, down to column widths and the spacing between fields. The
 * fixture builds a small dependency tree whose bank feeds arc_dump and bilist_dump, and its
 * property area serves the other two dumps as well. The word-item and segment tests set up their
 * own items, so a change of layout in one dump shows up in one expected string.
 */
#include "je-engine/listings/analysis_dumps.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "je-engine/dependency/dependency_test_tree.h"

namespace je {
namespace {

// A built structure of three links: 話す with 会議 and 今日 below it.
class AnalysisDumps : public ::testing::Test {
  protected:
    AnalysisDumps() {
        // Add hands out link numbers in call order, so the root is 0, the object 1 and the time
        // word 2, and the records below are addressed by those numbers. Arc takes the child before
        // the parent; its labels are numbered in order of use, obj 0 and time 1.
        const int root = tree_.Add("talk", "v", 3);
        const int object = tree_.Add("meeting", "n", 1);
        const int time = tree_.Add("today", "adv", 2);
        tree_.Arc(object, root, "obj");
        tree_.Arc(time, root, "time");
        tree_.Property(object, "kkr", "prog");
        // Only bilist_dump shows this mark, as the 1 in the third column of the last row; arc_dump
        // has no column for it.
        tree_.Output().records[2].flags = kItemSkipped;
        tree_.Output().records[1].node.subpos = "x";
        tree_.Output().records[1].node.fuzoku = "wo";
    }
    TestTree tree_;
};

TEST_F(AnalysisDumps, TheBankAndItsArcs) {
    std::ostringstream out;
    arc_dump(out, tree_.Output(), tree_.Area());
    EXPECT_EQ(out.str(),
              "---arc---\n"
              "i,rnodep,prflag,swnum,sw,pos,subpos,fuzoku,property\n"
              "j,nodep,arcf,depend\n"
              " 0 255   1  3 <<talk>><<v>> <<>> <<>> <<>>\n"
              "   0  1  0 obj\n"
              "   1  2  1 time\n"
              " 1   0   0  1 <<meeting>><<n>> <<x>> <<wo>> <<(kkr prog)>>\n"
              " 2   0   0  2 <<today>><<adv>> <<>> <<>> <<>>\n");
    // Empties the buffer so that the second comparison sees the bilist text alone.
    out.str("");
    bilist_dump(out, tree_.Output(), tree_.Area());
    EXPECT_EQ(out.str(),
              "---bilist---\n"
              "i,kakari,skip,sw,prop,pos,subpos,fuzoku\n"
              " 0 -1  0 <<talk>><<>><<v>><<>><<>>\n"
              " 1  0  0 <<meeting>><<(kkr prog)>><<n>><<x>><<wo>>\n"
              " 2  0  1 <<today>><<>><<adv>><<>><<>>\n");
}

TEST_F(AnalysisDumps, WordItemsToTheFirstWithoutText) {
    // The third item stays without text and ends the dump after two rows.
    std::vector<WordItem> items(3, FreshWordItem());
    items[0].node.sw = "meeting", items[0].node.pos = "n", items[0].node.position = 1;
    items[0].node.span = 2, items[0].flags = 0x0240, items[0].flag_a = 3;
    // The hex escape stops at x, which is no hex digit, so the text is byte 1 followed by x and
    // prints as <1>.
    items[1].node.sw = "\x01x";  // not printable: its first byte
    std::ostringstream out;
    pilist_dump(out, items, tree_.Area());
    EXPECT_EQ(out.str(),
              "---pilist---\n"
              "   swnnum  taiou kakar num   sw    subpos       porperty\n"
              "i     wdflag  saki  skip  swn   pos   fuzoku pmlevel\n"
              " 0  0  240  1  2  0  0  3  0 <<meeting>><<n>><<>><<>><<>> 0\n"
              " 1  0    0  0  0  0  0  0  0 <1><<>><<>><<>><<>> 0\n");
}

TEST_F(AnalysisDumps, StructureItemsWithTheirSegments) {
    SegmentTable segments(tree_.Area());
    segments.pilist()[0] = FreshWordItem();
    segments.pilist()[0].node.sw = "meeting";
    segments.pilist()[0].node.pos = "n";
    segments.pilist()[1] = FreshWordItem();
    segments.pilist()[1].node.sw = "talk";
    segments.pilist()[1].node.pos = "v";
    // The items are built from the word items before their levels are scanned. Two words give four
    // rows, with the words in rows 1 and 2 and source -1 in rows 0 and 3.
    segments.seg_build_items();
    segments.seg_scan_levels();
    std::ostringstream out;
    ilist_dump(out, segments, tree_.Area());
    // The sentence's opening and closing codes stand for no word item.
    EXPECT_EQ(out.str(),
              "---ilist---\n"
              "   swnnum  taiou kakar num   sw    subpos porperty\n"
              "i     wdflag  saki  skip  swn   pos    fuzoku pmlevel\n"
              " 0  0    0 -1  0  0  1 -1 255<1><<>><<>><<>><<>><<>> 0\n"
              " 1  0    0  0  0 -1  0 -1  0<<meeting>><<n>><<>><<>><<>><<>> 0\n"
              " 2  0    0  1  0 -1  0 -1  0<<talk>><<v>><<>><<>><<>><<>> 0\n"
              " 3  0    0 -1  0 -1  1  0 255<2><<>><<>><<>><<>><<>> 0\n");
}

}  // namespace
}  // namespace je
