/*
 * Tests code compatibility, list merging, block tables and whole hits. Blocks come from
 * rule_compile, with Names supplying the property numbers, and Area wraps them in the slot table
 * that hit_merge and tw_flags_stamp expect. Results are read back through ReadRuleProgram or
 * rule_program_to_text, so table lines and action texts can be compared directly.
 */
#include "je-engine/transfer/hit_merging.h"

#include <gtest/gtest.h>

#include "je-engine/transfer-rules/rule_compile.h"
#include "je-engine/transfer-rules/rule_program.h"
#include "je-engine/transfer-rules/rule_program_text.h"

namespace je {
namespace {

// The rows cover group prefixes ("nc" under "n"), the adj and det pair, codes outside the groups
// compared without their digits, and an empty code on one or both sides.
TEST(HitMerging, CodeCompatibility) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    const Case cases[] = {{"adj", "det", 0}, {"det", "adjx", 0}, {"n", "v", 1},
                          {"n", "nc", 0},    {"adv", "adj", 1},  {"pr1", "pr", 0},
                          {"pr", "x", 1},    {"", "", 0},        {"v", "", 1}};
    for (const Case& c : cases) EXPECT_EQ(code_compatible(c.a, c.b), c.result) << c.a << "/" << c.b;
}

TEST(HitMerging, LinesMergeByTargetWord) {
    std::string list = "eat\tv\n";
    // The flag t moves onto the existing eat line, and dine, being new, is appended.
    tw_lines_merge(list, "eat\tv\x02t\ndine\tv\n", true);
    EXPECT_EQ(list, "eat\tv\x02t\ndine\tv\n");
    std::string plain = "eat\tv\n";
    tw_lines_merge(plain, "eat\tv\x02t\n", false);
    EXPECT_EQ(plain, "eat\tv\n");
    // Lines that would pass 599 bytes are dropped; the others stay.
    std::string full(590, 'a');
    full += "\n";
    // The list holds 591 bytes. The first line needs 21 more, which would give 612, while "b" and
    // its LF bring it to 593.
    tw_lines_merge(full, "longer than the rest\nb\n", false);
    EXPECT_EQ(full.size(), 593u);
    EXPECT_TRUE(full.ends_with("\nb\n"));
}

TEST(HitMerging, ListsMergeCompatibleLinesFirst) {
    std::string a = "big\tadj\n";
    // The det line goes ahead because it is compatible with the adj of A's first line; the n line
    // is not and ends up last.
    tw_lists_merge(false, a, "house\tn\nthat\tdet\n", false);
    EXPECT_EQ(a, "that\tdet\nbig\tadj\nhouse\tn\n");
    std::string b = "big\tadj\n";
    tw_lists_merge(true, b, "house\tn\nthat\tdet\n", false);
    EXPECT_EQ(b, "big\tadj\nhouse\tn\nthat\tdet\n");
}

RuleNameNumbers Names() {
    RuleNameNumbers names;
    // The number must match the reverse lookup used below when a block is turned back into text.
    names.property = [](std::string_view n) { return n == "TW" ? 70 : -1; };
    return names;
}

std::string Block(const char* text) {
    std::string block;
    // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value.
    EXPECT_EQ(rule_compile(text, Names(), block), 0);
    return block;
}

// Takes up to six blocks, an empty string leaving its slot unused. Offsets count the 12 table
// bytes, so the first block lies at 12, and the last entry gets the 0x8000 mark.
std::string Area(const std::vector<std::string>& blocks) {
    std::string table(12, '\0'), body;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        unsigned entry = blocks[i].empty() ? 0 : static_cast<unsigned>(12 + body.size());
        body += blocks[i];
        if (i + 1 == blocks.size()) entry |= 0x8000;
        table[2 * i] = static_cast<char>(entry >> 8);
        table[2 * i + 1] = static_cast<char>(entry);
    }
    return table + body;
}

TEST(HitMerging, BlockTablesMergeAndActionsRenumber) {
    std::string block = Block("1=#/[][modf(1;(TW;(eat\tv\n)));]");
    // dine is appended as index 1, so the list gives {1, 0}. The action's old {0} stays in front
    // and the repeated 0 is skipped, which makes {0, 1}: eat, then dine.
    tw_block_merge(block, "dine\tv\neat\tv\n", false);
    const RuleProgram program = ReadRuleProgram(block);
    EXPECT_EQ(program.words, (std::vector<std::string>{"eat\tv", "dine\tv"}));
    RuleNameTables names;
    names.property = [](std::size_t n) { return n == 70 ? "TW" : nullptr; };
    EXPECT_NE(rule_program_to_text(block, names).find("(TW;(eat\tv\ndine\tv\n))"),
              std::string::npos);
    // "mrg=n" takes the new list as it stands.
    std::string fixed = Block("1=#/[][modf(1;(TW;(eat\tv\x01mrg=n\n)));]");
    // eat remains in the table at index 0, but the action now names just index 1.
    tw_block_merge(fixed, "dine\tv\n", false);
    EXPECT_NE(rule_program_to_text(fixed, names).find("(TW;(dine\tv\n))"), std::string::npos);
}

TEST(HitMerging, HitsMergeSlotBySlot) {
    // Into an empty hit the other is copied whole.
    std::string areaA("\x80\x00", 2), listA;
    const std::string areaB = Area({Block("1=#/[][]")});
    hit_merge(areaA, areaB, listA, "eat\tv\n", false);
    EXPECT_EQ(areaA, areaB);
    EXPECT_EQ(listA, "eat\tv\n");
    // Both have slot 0: B's block is taken, A's list merged into it.
    std::string a = Area({Block("1=#/[][modf(1;(TW;(eat\tv\n)));]")});
    std::string la = "eat\tv\n";
    // The empty string leaves slot 1 free between slots 0 and 2.
    const std::string b = Area({Block("1=#/[][modf(1;(TW;(dine\tv\n)));]"), "", Block("1%[]")});
    hit_merge(a, b, la, "dine\tv\n", false);
    RuleNameTables names;
    names.property = [](std::size_t n) { return n == 70 ? "TW" : nullptr; };
    // Slot 0 starts right after the table, and its first two bytes give its length.
    const std::string slot0 = a.substr(12, (std::uint8_t(a[12]) << 8) | std::uint8_t(a[13]));
    EXPECT_EQ(ReadRuleProgram(slot0).words, (std::vector<std::string>{"dine\tv", "eat\tv"}));
    EXPECT_EQ(std::uint8_t(a[4]) & 0x80, 0x80);  // slot 2 is the last entry
    EXPECT_EQ(la, "dine\tv\neat\tv\n");          // the compatible lines of B first
    // With priority A's block stays.
    std::string p = Area({Block("1=#/[][]")});
    std::string lp;
    hit_merge(p, b, lp, "", true);
    // B's list is empty, so the block kept from A is not rewritten; its two length bytes are
    // compared.
    EXPECT_EQ(p.substr(12, 2), Block("1=#/[][]").substr(0, 2));
}

TEST(HitMerging, FlagsStampedOnEvenSlots) {
    std::string area = Area(
        {Block("1=#/[][modf(1;(TW;(eat\tv\n)));]"), Block("1=#/[][modf(1;(TW;(run\tv\n)));]")});
    tw_flags_stamp(area, "t");
    const std::string slot0 =
        area.substr(12, (std::uint8_t(area[12]) << 8) | std::uint8_t(area[13]));
    EXPECT_EQ(ReadRuleProgram(slot0).words, std::vector<std::string>{"eat\tv\x02t"});
    // The offset is read from the table again because the block in slot 0 has changed. The mask
    // removes the last-entry mark, which slot 1 carries here.
    const std::size_t at1 = (std::uint8_t(area[2]) << 8 | std::uint8_t(area[3])) & 0x7FFF;
    EXPECT_EQ(ReadRuleProgram(area.substr(at1)).words, std::vector<std::string>{"run\tv"});
    const std::string before = area;
    // Stamping the same flags a second time must leave the bytes as they were.
    tw_flags_stamp(area, "t");
    EXPECT_EQ(area, before);
}

}  // namespace
}  // namespace je
