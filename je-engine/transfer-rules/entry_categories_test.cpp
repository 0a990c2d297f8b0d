/*
 * Checks the labelling of unpacked target-word lines and which fields each combination of detail
 * mode and main entry rewrites. Expected programs come from ResolveSourceWordItems itself, so the
 * tests cover the choice of fields, not the resolving.
 */
#include "je-engine/transfer-rules/entry_categories.h"

#include <gtest/gtest.h>

#include <array>

#include "je-engine/rules/packed_text.h"
#include "je-engine/transfer-rules/target_word_items.h"

namespace je {
namespace {

// The packed form starts with its own total length, which gives the number of bytes to keep from
// the buffer.
std::string Packed(const char* text) {
    std::array<std::uint8_t, kPackedTextLimit> out{};
    EXPECT_EQ(sem_text_pack(text, out.data()), 0);
    return {reinterpret_cast<const char*>(out.data()), get_be16(out.data())};
}

TEST(DetailTargetWords, UnpackedLinesCarryTheDictionaryLabel) {
    // The second line already has a record body and stays as it is. The literal is split after
    // \x02 because the hex escape would otherwise take in the "c3".
    EXPECT_EQ(tw_detail_convert(Packed("eat\tv\x01[*.sem>\"x]\nmeal\tn\x02t\n"), "c3", 600),
              "eat\tv\x01[*.sem>\"x]\x02"
              "c3\nmeal\tn\x02t\n");
    EXPECT_EQ(tw_detail_convert(Packed("eat\tv"), "u", 600), "eat\tv\x02u");
    EXPECT_EQ(tw_detail_convert(Packed(""), "u", 600), "");
    // Labels that would not fit, and a packed length past its field.
    EXPECT_THROW(tw_detail_convert(Packed("a\nb\nc\n"), "u1", 10), EntryCategoryError);
    EXPECT_THROW(tw_detail_convert(Packed("eat\tv").substr(0, 4), "u", 600), EntryCategoryError);
}

TEST(EntryCategories, WhatEachModeDecodes) {
    // A minimal program: both trees are the single zero byte of an empty tree, and the action
    // holds the target words.
    RuleProgram program;
    program.words = {"eat"};
    RuleProgramItem statement;
    statement.statement.source = std::string(1, '\0');
    statement.statement.target = std::string(1, '\0');
    statement.statement.action = TargetWordsAction(1, "\x81\x01");
    program.body = {statement};
    const std::string stored = WriteRuleProgram(program);
    const std::string resolved = ResolveSourceWordItems(stored, "ABC");
    const std::string text = std::string(
        "\x00\x07"
        "eat\tv\n",
        9);
    // Category 4 stays absent, which the decoder must accept.
    std::array<std::optional<std::string>, 8> fields{};
    fields[3] = fields[5] = stored;
    fields[6] = text;
    // Decoding works in place, so each mode gets a fresh copy.
    auto plain = fields;
    DecodeEntryCategories(plain, false, true, "ABC", "c");
    EXPECT_EQ(plain[3], stored);
    EXPECT_EQ(plain[5], resolved);
    EXPECT_EQ(plain[6], text);
    auto merged = fields;
    DecodeEntryCategories(merged, false, false, "ABC", "c");
    EXPECT_EQ(merged[5], stored);

    auto detail = fields;
    detail[6] = Packed("eat\tv\n");
    // Detail mode without a main entry is the reverse of the first case: category 3 changes and
    // category 5 does not.
    DecodeEntryCategories(detail, true, false, "ABC", "t");
    EXPECT_EQ(detail[3], resolved);
    EXPECT_EQ(detail[5], stored);
    // Eight bytes of text and the two of the prefix make 0x0A.
    EXPECT_EQ(detail[6], std::string("\x00\x0A"
                                     "eat\tv\x02t\n",
                                     10));
    // A cut program is refused.
    auto cut = fields;
    cut[5] = stored.substr(0, stored.size() - 1);
    EXPECT_THROW(DecodeEntryCategories(cut, false, true, "ABC", "c"), EntryCategoryError);
}

}  // namespace
}  // namespace je
