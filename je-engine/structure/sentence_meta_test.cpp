#include "je-engine/structure/sentence_meta.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace je {
namespace {

struct Word {
    const char* text;
    std::uint16_t flags = 0;
    const char* category = "n";
};

class SentenceMetaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        area_ = std::make_unique<PropArea>();
        prop_area_reset(*area_);
        segments_ = std::make_unique<SegmentTable>(*area_);
        meta_ = std::make_unique<SentenceMeta>(*area_, *segments_);
    }
    NetworkOutput& Out() { return meta_->Output(); }
    // A network output of `n` links, all empty, link 0 the root.
    void Blank(int n) {
        Out().count = n;
        for (int i = 0; i <= n && i <= kMetaLinks; ++i) {
            Xnode& x = Out().links[std::size_t(i)];
            x = Xnode{};
            x.node = std::uint8_t(i);
            x.arcs.fill(kNoLink), x.nodep.fill(kNoLink), x.up.fill(kNoLink);
            x.parents.fill(kNoLink);
        }
        Out().links[0].kind = 1;
        Out().links[std::size_t(n)].kind = kNoLink;
        Out().labels.fill(std::string());
    }
    // The network output of a segment: a root over its words, each under "w".
    void FlatTree() {
        std::vector<const WordItem*> words;
        for (const WordItem& w : segments_->pilist()) {
            if (w.Text().empty()) break;
            words.push_back(&w);
        }
        Blank(int(words.size()) + 1);
        Out().labels[0] = "w";
        WordItem& root = Out().records[0];
        root = FreshWordItem();
        root.node.sw = "S";
        root.node.pos = "s";
        root.node.position = words.empty() ? 0 : words[0]->node.position;
        root.node.span = std::uint8_t(words.size());
        for (std::size_t i = 0; i < words.size(); ++i) {
            Out().records[i + 1] = *words[i];
            Out().links[0].nodep[i] = std::uint8_t(i + 1);
            Out().links[0].arcs[i] = 0;
            Out().links[i + 1].up[0] = 0;
            Out().links[i + 1].parents[0] = 0;
        }
    }
    void LoadWords(std::initializer_list<Word> words) {
        segments_->seg_reset();
        int i = 0;
        for (const Word& w : words) {
            WordItem& item = segments_->pilist()[std::size_t(i)];
            item = FreshWordItem();
            item.node.sw = w.text;
            item.node.pos = w.category;
            item.flags = w.flags;
            item.node.position = std::uint8_t(i);
            item.node.span = 1;
            ++i;
        }
        segments_->pilist()[std::size_t(i)].node.sw.clear();
    }
    // The calling order of a part-of-speech sequence, with a flat tree for
    // every segment; the exported tree in bracket form.
    std::string Analyse() {
        meta_->Reset();
        segments_->structure_pre_check(true);
        segments_->seg_build_items();
        EXPECT_EQ(segments_->seg_scan_levels(), 0);
        segments_->seg_release_all_done();
        segments_->seg_mark_code_items();
        for (int level = segments_->HighestLevel(); level >= 0; --level) {
            while (segments_->seg_extract(level)) {
                FlatTree();
                meta_->pmeta_import_labels();
                EXPECT_EQ(meta_->pmeta_append_tree(), 0);
                if (level > 0) meta_->pmeta_store_segment(level);
            }
        }
        meta_->pmeta_assemble_sentence();
        meta_->pmeta_attach_strays();
        meta_->pmeta_export_labels();
        meta_->pmeta_export_tree();
        std::string out;
        for (int i = 0; i < Out().count; ++i)
            if (Out().links[std::size_t(i)].kind == 1) out += (out.empty() ? "" : " | ") + Print(i);
        return out;
    }
    std::string Print(int link) {
        const Xnode& x = Out().links[std::size_t(link)];
        std::string out = Out().records[x.node].Text();
        if (x.nodep[0] == kNoLink) return out;
        out += "(";
        for (int s = 0; s < kLinkSlots && x.nodep[std::size_t(s)] != kNoLink; ++s) {
            if (s) out += " ";
            const std::string& label = Out().labels[x.arcs[std::size_t(s)]];
            if (label != "w") out += label + ":";
            out += Print(x.nodep[std::size_t(s)]);
        }
        return out + ")";
    }
    // Meta links made by hand: a root and `n` children under "w".
    int Node(int position, int level = 0) {
        const int i = meta_->pmeta_new_node();
        meta_->Record(i).node.position = std::uint8_t(position);
        meta_->Record(i).node.span = 1;
        meta_->Record(i).node.level = std::uint8_t(level);
        return i;
    }

    std::unique_ptr<PropArea> area_;
    std::unique_ptr<SegmentTable> segments_;
    std::unique_ptr<SentenceMeta> meta_;
};

TEST_F(SentenceMetaTest, SentencesAssembleIntoOneTree) {
    struct Case {
        const char* name;
        std::initializer_list<Word> words;
        const char* tree;
    };
    const Case cases[] = {
        {"plain", {{"A"}, {"B"}}, "S(A B)"},
        {"bracket insertion", {{"A"}, {"("}, {"B"}, {")"}, {"C"}}, "S(A(ins:S(B)) C)"},
        {"coordination absorbed",
         {{"A"}, {"\x03"}, {"B"}, {"C"}, {"\x04"}, {"D"}},
         "S(A S(B C) D)"},
        {"title then fix",
         {{"T1", kItemTitle}, {"T2", kItemTitle}, {"X"}, {"F1", kItemFixed}, {"Y"}},
         "S(X Y title:S(F1 fix:S(T1 T2)))"},
        {"fix then title",
         {{"F1", kItemFixed}, {"X"}, {"T1", kItemTitle}, {"Y"}},
         "S(X Y title:S(T1 fix:S(F1)))"},
        {"comma insertion",
         {{"A"}, {"、", 0, "cmm"}, {"B"}, {"C"}, {"、", 0, "cmm"}, {"D"}},
         "S(A 、 、 D ins:S(B C))"},  // a stray: no neighbours for a comma group
    };
    for (const Case& c : cases) {
        LoadWords(c.words);
        EXPECT_EQ(Analyse(), c.tree) << c.name;
    }
}

TEST_F(SentenceMetaTest, LinkRefusesSelfAndNegativeAndOpensParagraphs) {
    const int parent = Node(1);
    EXPECT_EQ(meta_->pmeta_link(parent, parent, "w"), 1);
    EXPECT_EQ(meta_->pmeta_link(-1, parent, "w"), 1);
    EXPECT_EQ(meta_->Link(parent).nodep[0], kNoLink);
    std::vector<int> children;
    for (int i = 0; i < 17; ++i) {
        children.push_back(Node(i));
        ASSERT_EQ(meta_->pmeta_link(children.back(), parent, "w"), 0);
    }
    // The 16th child went below a paragraph node, and so did the 17th.
    const Xnode& p = meta_->Link(parent);
    EXPECT_EQ(p.ChildCount(), 16);
    const int parag = p.nodep[15];
    EXPECT_EQ(meta_->Record(parag).Text(), " ");
    EXPECT_EQ(meta_->Record(parag).Category(), "pnc");
    EXPECT_EQ(meta_->LabelText(p.arcs[15]), "parag");
    EXPECT_EQ(meta_->Link(parag).ChildCount(), 2);
    EXPECT_EQ(meta_->Link(children[16]).parents[0], parag);
}

TEST_F(SentenceMetaTest, SeventeenChildrenLeaveTheSequence) {
    const int parent = Node(0);
    Xnode& p = meta_->Link(parent);
    const int last = Node(1);
    for (int i = 0; i < kLinkChildren; ++i) p.arcs[std::size_t(i)] = 0, p.nodep[std::size_t(i)] = 0;
    p.nodep[15] = std::uint8_t(last);
    Xnode& full = meta_->Link(last);
    for (int i = 0; i < kLinkChildren; ++i)
        full.arcs[std::size_t(i)] = 0, full.nodep[std::size_t(i)] = std::uint8_t(parent);
    EXPECT_THROW(meta_->pmeta_link(Node(2), parent, "w"), SequenceRecoveryExit);
}

TEST_F(SentenceMetaTest, InsertionBelowALowerLevelGetsItsLevel) {
    const int parent = Node(0, 1);
    const int child = Node(1, 3);
    const int same = Node(2, 1);
    ASSERT_EQ(meta_->pmeta_link(child, parent, "ins"), 0);
    ASSERT_EQ(meta_->pmeta_link(same, parent, "ins"), 0);
    std::string value;
    EXPECT_EQ(prop_get(*area_, meta_->Record(child).node.props, "kpmlvl", value), 0);
    EXPECT_EQ(value, "1");
    EXPECT_NE(prop_get(*area_, meta_->Record(same).node.props, "kpmlvl", value), 0);
}

TEST_F(SentenceMetaTest, AppendNeedsRoomAboveIndexZero) {
    for (int i = 0; i < kMetaLinks - 10; ++i) Node(i);
    ASSERT_EQ(meta_->Lowest(), 10);
    Blank(10);
    EXPECT_EQ(meta_->pmeta_append_tree(), 1);
    EXPECT_EQ(meta_->Lowest(), 10);
    Blank(9);
    Out().links[0].nodep[0] = 8;
    Out().links[8].parents[0] = 0;
    EXPECT_EQ(meta_->pmeta_append_tree(), 0);
    EXPECT_EQ(meta_->Lowest(), 1);
    EXPECT_EQ(meta_->SavedBound(), 10);
    EXPECT_EQ(meta_->Link(1).nodep[0], 9);
    EXPECT_EQ(meta_->Link(9).parents[0], 1);
    EXPECT_EQ(meta_->Link(9).node, 9);
}

TEST_F(SentenceMetaTest, LabelMergeRenumbersThroughMarks) {
    meta_->pmeta_label_id("b");
    meta_->pmeta_label_id("a");  // meta: b=0, a=1
    Blank(3);
    Out().labels[0] = "a";
    Out().labels[1] = "b";
    Out().labels[2] = "c";
    Out().links[0].nodep = {1, 2, kNoLink};
    Out().links[0].arcs = {0, 1, kNoLink};
    Out().links[1].up[0] = 0;
    Out().links[2].up[0] = 1;
    meta_->pmeta_import_labels();
    EXPECT_EQ(Out().links[0].arcs[0], 1);
    EXPECT_EQ(Out().links[0].arcs[1], 0);
    EXPECT_EQ(Out().links[1].up[0], 1);
    EXPECT_EQ(Out().links[2].up[0], 0);
    EXPECT_EQ(Out().links[0].up[0], kNoLink);
    EXPECT_EQ(meta_->LabelCount(), 3);
    EXPECT_EQ(meta_->LabelText(2), "c");

    // A merge that would need a 51st label never stores the end mark.
    for (int i = 0; i < kMetaLabels; ++i) meta_->pmeta_label_id("l" + std::to_string(i));
    EXPECT_EQ(meta_->pmeta_label_id("new"), -1);
    Blank(1);
    Out().labels[0] = "new";
    EXPECT_THROW(meta_->pmeta_import_labels(), SequenceRecoveryExit);
}

TEST_F(SentenceMetaTest, MakeTreeKeepsTheFirstArcIntoANode) {
    Blank(4);
    Xnode* l = Out().links.data();
    l[0].nodep = {1, 2, 200, kNoLink};
    l[0].arcs = {0, 0, 0, kNoLink};
    l[1].nodep = {2, kNoLink};
    l[1].arcs = {0, kNoLink};
    l[3].kind = 1;  // not reachable
    l[3].parents[0] = 0;
    meta_->pmeta_make_tree();
    EXPECT_EQ(l[1].nodep[0], 2);
    EXPECT_EQ(l[2].parents[0], 1);
    EXPECT_EQ(l[0].ChildCount(), 2);  // the second arc into 2 went, 200 stayed
    EXPECT_EQ(l[0].nodep[1], 200);
    EXPECT_EQ(l[3].kind, 0);
    EXPECT_EQ(l[3].parents[0], kNoLink);
}

TEST_F(SentenceMetaTest, FindingSkipsDetachedLinksAndClimbsStaleParents) {
    const int root = Node(0);
    meta_->Link(root).kind = 1;
    const int detached = Node(2);
    const int child = Node(2);
    meta_->Record(root).node.span = 4;
    ASSERT_EQ(meta_->pmeta_link(child, root, "w"), 0);
    EXPECT_EQ(meta_->pmeta_find_at(139, 2), child);
    EXPECT_NE(meta_->pmeta_find_at(139, 2), detached);
    EXPECT_EQ(meta_->pmeta_find_covering(139, 3), root);
    EXPECT_EQ(meta_->pmeta_find_at(139, 9), -1);
    // A parent reference the parent no longer lists is climbed.
    meta_->Link(root).nodep[0] = kNoLink;
    EXPECT_EQ(meta_->pmeta_listed_ancestor(child), root);
}

TEST_F(SentenceMetaTest, TheAlternateBankKeepsItsOwnTables) {
    meta_->UseBank(MetaBankId::kAlternate);
    Blank(2);
    Out().labels[0] = "w";
    Out().links[0].nodep[0] = 1;
    Out().links[0].arcs[0] = 0;
    Out().links[1].parents[0] = 0;
    Out().links[1].up[0] = 0;
    meta_->pmeta_import_labels();
    ASSERT_EQ(meta_->pmeta_append_tree(), 0);
    // Its meta table is its network output: the tree is now at 138 and 139.
    EXPECT_EQ(meta_->Lowest(), 138);
    EXPECT_EQ(Out().links[138].nodep[0], 139);
    EXPECT_EQ(meta_->LabelCount(), 1);
    meta_->UseBank(MetaBankId::kMain);
    EXPECT_EQ(meta_->Lowest(), kMetaLinks);
    EXPECT_EQ(meta_->LabelCount(), 0);
    EXPECT_EQ(Out().count, 0);
}

}  // namespace
}  // namespace je
