/*
 * Checks the walk, path, related-word and rule-record functions on small hand-linked lattices, and
 * then reading and writing word fields by name. The expected values pin the edge cases: words
 * reached twice, full paths, full lists and record lengths at the limits. The field tests also
 * attach a freshly reset property area to the lattice, which must outlive its use there.
 */
#include "je-engine/structure/word_order_paths.h"

#include <gtest/gtest.h>

#include <memory>

#include "je-engine/structure/source_word_fields.h"

namespace je {
namespace {

OrderLattice Words(int count, std::initializer_list<std::pair<int, int>> links) {
    OrderLattice lattice;
    lattice.words.resize(static_cast<std::size_t>(count));
    // The first and last words keep an empty surface, which is what makes the walk treat the last
    // one as the end. The words between get one letter by number: word 1 is "b", word 2 is "c".
    for (int w = 1; w + 1 < count; ++w) {
        lattice.words[static_cast<std::size_t>(w)].surface =
            std::string(1, static_cast<char>('a' + w));
        lattice.words[static_cast<std::size_t>(w)].length = 1;
    }
    for (const auto& [from, to] : links) lattice.Link(from, to);
    return lattice;
}

TEST(WordOrderTree, AWordReachedTwiceKeepsItsFirstDepth) {
    // 0 -> 1 -> 2 -> 3 -> 5; 0 -> 4 -> 3
    const OrderLattice lattice = Words(6, {{0, 1}, {1, 2}, {2, 3}, {3, 5}, {0, 4}, {4, 3}});
    WordOrderTree tree;
    tree.word_order_tree_build(lattice, 0, 0);
    // Word 3 is reached through 1 and 2 at depth 3 first; the shorter way through 4 would give 2
    // but comes later in the walk.
    EXPECT_EQ(tree.Depth(3), 3);
    EXPECT_EQ(tree.Depth(4), 1);
    EXPECT_EQ(tree.WalkOrder(), (std::vector<int>{1, 2, 3, 4}));
    // Word 5 has no surface, so its predecessor 3 is the end word and 5 is missing from the walk
    // order.
    EXPECT_EQ(tree.EndWord(), 3);
    EXPECT_EQ(tree.MaxDepth(), 3);
}

TEST(OrderPaths, AFullPathStaysAsItIs) {
    OrderPath path;
    path.length = 1;
    path.words[0] = 7;
    OrderPath out;
    ictr_path_extend(path, out, 8, 2);
    EXPECT_EQ(out.length, 2);
    EXPECT_EQ(out.words[1], 8);
    EXPECT_EQ(out.arcs[0], 2);
    // Source and destination swap roles here: {7, 8} with arc 2 becomes {6, 7, 8} with arcs 1 and
    // 2, so the old arc moves up one place.
    ictr_path_prepend(out, path, 6, 1);
    EXPECT_EQ(path.length, 3);
    EXPECT_EQ(path.words[0], 6);
    EXPECT_EQ(path.arcs[0], 1);
    EXPECT_EQ(path.arcs[1], 2);
    OrderPath full;
    full.length = kPathWords;
    // At 100 words neither end can grow, and the result is a copy of the full path.
    ictr_path_extend(full, out, 1, 1);
    EXPECT_EQ(out.length, kPathWords);
    ictr_path_prepend(full, out, 1, 1);
    EXPECT_EQ(out.length, kPathWords);
}

TEST(RelatedWords, ListAndRelations) {
    // 1 and 2 follow the start; 3 follows both.
    OrderLattice lattice = Words(5, {{0, 1}, {0, 2}, {1, 3}, {2, 3}, {3, 4}});
    // Words 1 and 2 now have equal surfaces but lengths 2 and 1, so the surface and length modes
    // can be told apart.
    lattice.words[2].surface = "b";
    lattice.words[1].surface = "b";
    lattice.words[2].length = 2;
    RelatedWords related;
    EXPECT_EQ(related.related_words_build(lattice, 1), (std::vector<std::uint8_t>{1, 2}));
    // Both predecessors of word 3 lead only back to 3, and the word is not listed twice.
    EXPECT_EQ(related.related_words_build(lattice, 3), (std::vector<std::uint8_t>{3}));
    EXPECT_EQ(word_relation_test(lattice, 0x1000, 1, 2), 1);
    EXPECT_EQ(word_relation_test(lattice, 0x2000, 1, 2), 0);
    EXPECT_EQ(word_relation_test(lattice, 0x3000, 1, 2), 1);
    EXPECT_EQ(word_relation_test(lattice, 0x4000, 1, 2), 0);
    // A mode without a case of its own holds for any two words.
    EXPECT_EQ(word_relation_test(lattice, 0x5000, 1, 2), 1);
}

TEST(RelatedWords, ListHoldsEighteenRelatedWords) {
    OrderLattice lattice;
    lattice.words.resize(23);
    for (int w = 1; w <= 20; ++w) lattice.Link(0, w);
    RelatedWords related;
    // Word 1 has 19 siblings, but the list stops at 19 entries: the word itself and 18 of them.
    EXPECT_EQ(related.related_words_build(lattice, 1).size(), 19u);
}

TEST(RuleRecords, LengthsOutsideTheBufferAreNoRule) {
    struct Case {
        std::vector<std::uint8_t> record;
        int result;
    };
    // The first record has length 4, its own two bytes and a body of two. In the last one 0x7D03
    // is 32003, which leaves a body of 32001 bytes against a limit of 32000.
    const Case cases[] = {
        {{0, 4, 6, 'x'}, 0}, {{0, 0}, 1}, {{0, 1}, 1},  // a length of 1 would copy -1 bytes
        {{0, 2}, 1},                                    // no body
        {{0, 9, 6, 'x'}, 1},                            // past the record
        {{0x7D, 0x03}, 1},                              // above the buffer
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> buffer = {42};
        EXPECT_EQ(ichiji_rule_load(c.record, buffer), c.result);
        if (c.result == 1) {
            // A refused record must leave the earlier buffer contents alone.
            EXPECT_EQ(buffer, std::vector<std::uint8_t>{42});
        }
    }
}

TEST(SourceWordFields, ByName) {
    auto area = std::make_unique<PropArea>();
    prop_area_reset(*area);
    OrderLattice lattice = Words(3, {{0, 1}, {1, 2}});
    lattice.area = area.get();
    std::string out;
    EXPECT_EQ(sw_field_set(lattice, 1, "lev", "kv"), 0);
    // The output string also carries input for this field: with "k" going in, the stored "kv"
    // reads back as "v".
    out = "k";
    EXPECT_EQ(sw_field_get(lattice, 1, "lev", out), 0);
    EXPECT_EQ(out, "v");
    EXPECT_EQ(sw_field_set(lattice, 1, "merge", "&x"), 0);
    EXPECT_EQ(sw_field_get(lattice, 1, "merge", out), 0);
    // Only the first character of "&x" is kept.
    EXPECT_EQ(out, "&");
    // The write is refused with 1, and reading the field still gives "N".
    EXPECT_EQ(sw_field_set(lattice, 1, "xtw", "Y"), 1);
    EXPECT_EQ(sw_field_get(lattice, 1, "xtw", out), 0);
    EXPECT_EQ(out, "N");
    EXPECT_EQ(sw_field_get(lattice, 1, "fuzoku", out), 1);
    EXPECT_EQ(sw_field_set(lattice, 1, "sem", "x"), 0);
    EXPECT_EQ(sw_field_set(lattice, 1, "sem", "y"), 0);  // set only when absent
    EXPECT_EQ(sw_field_get(lattice, 1, "sem", out), 0);
    EXPECT_EQ(out, "x");
}

TEST(SourceWordFields, HeadsBelowBracketsAreMarked) {
    auto area = std::make_unique<PropArea>();
    prop_area_reset(*area);
    // No links are needed, since the marking is checked through the child lists, which end with
    // 0xFF.
    OrderLattice lattice = Words(4, {});
    lattice.area = area.get();
    lattice.words[1].surface = "\xA1\xD6";  // 「
    lattice.words[0].children = {1, 3, 0xFF};
    lattice.words[1].children = {2, 0xFF};
    sw_mark_heads(lattice);
    std::string value;
    // The bracket gets no mark of its own; its child 2 is marked in its place, while word 3,
    // beside the bracket, is marked directly.
    EXPECT_NE(prop_get(*area, lattice.words[1].props, "istpos", value), 0);
    EXPECT_EQ(prop_get(*area, lattice.words[2].props, "istpos", value), 0);
    EXPECT_EQ(value, "head");
    EXPECT_EQ(prop_get(*area, lattice.words[3].props, "istpos", value), 0);
}

}  // namespace
}  // namespace je
