/*
 * Checks the expansion by comparing the written rule texts literally and then decoding the
 * compiled block back to the same text. Compiling and decoding go through the same small name
 * tables, so a name gets its number from its position and returns from it. The case-list tests
 * compare text, slot count and result together, for plain and for packed input.
 */
#include "je-engine/transfer/default_expansion.h"

#include <gtest/gtest.h>

#include "je-engine/rules/euc_text.h"
#include "je-engine/rules/packed_text.h"
#include "je-engine/transfer-rules/rule_program_text.h"

namespace je {
namespace {

// Positions serve as the numbers in compiled blocks. Arc or property names used by an expected
// rule must be listed here, or Find gives -1 for them.
const std::vector<std::string> kArcs = {"root", "subj", "obj", "ga", "wo", "ni"};
const std::vector<std::string> kProperties = {"pos", "majc", "mftc"};

int Find(const std::vector<std::string>& table, std::string_view name) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] == name) return static_cast<int>(i);
    return -1;
}

RuleNameNumbers Numbers() {
    RuleNameNumbers names;
    names.arc = [](std::string_view n) { return Find(kArcs, n); };
    names.property = [](std::string_view n) { return Find(kProperties, n); };
    return names;
}

// The decoder marks rule parts with the bytes 0x81 and 0x82. They are turned back into brackets so
// that the result can be compared with the text that was compiled.
std::string Decoded(const std::string& block) {
    RuleNameTables names;
    names.arc = [](std::size_t n) { return n < kArcs.size() ? kArcs[n].c_str() : nullptr; };
    names.property = [](std::size_t n) {
        return n < kProperties.size() ? kProperties[n].c_str() : nullptr;
    };
    std::string text = rule_program_to_text(block, names);
    for (char& c : text) c = c == '\x81' ? '[' : c == '\x82' ? ']' : c;
    return text;
}

// One result object serves all the calls, so the checks for empty texts and an empty block also
// show that each call clears what the one before left.
TEST(DefaultExpansion, RulesByPartOfSpeech) {
    DefaultExpansion out;
    // A noun of both kinds with noun lines only: exactly the noun rule.
    ASSERT_EQ(default_expansion(EucText("両名"), "book\tn\n", "", "", "", Numbers(), out), 0);
    ASSERT_EQ(out.texts.size(), 1u);
    EXPECT_EQ(out.texts[0], "1=#/[1:1.pos=\"M*\":][modf(1;(TW;(book\tn\n)));]");
    EXPECT_EQ(Decoded(out.block), out.texts[0]);
    // A verb without a case pattern takes the default one.
    ASSERT_EQ(default_expansion(EucText("五段"), "eat\tv\n", "", "", "", Numbers(), out), 0);
    ASSERT_EQ(out.texts.size(), 1u);
    // The default pattern's markers give the codes ga and wo on the left and the labels subj and
    // obj on the right. Numbering starts at 2 because 1 is the word itself.
    EXPECT_EQ(out.texts[0], "1(?ga_2 ?wo_3)=1(subj_2 obj_3)/[][modf(1;(TW;(eat\tv\n)));]");
    EXPECT_EQ(Decoded(out.block), out.texts[0]);
    // The entry came without a pattern, so what was packed is the default one.
    EXPECT_FALSE(out.packedCasePattern.empty());
    // Plain nouns and adverbs get none; an empty list is refused.
    ASSERT_EQ(default_expansion(EucText("名"), "book\tn\n", "", "", "", Numbers(), out), 0);
    EXPECT_TRUE(out.texts.empty());
    EXPECT_TRUE(out.block.empty());
    // 副詞 is barred by the wildcard 副*, whatever its word list holds.
    ASSERT_EQ(default_expansion(EucText("副詞"), "fast\tadv\n", "", "", "", Numbers(), out), 0);
    EXPECT_TRUE(out.texts.empty());
    EXPECT_EQ(default_expansion(EucText("五段"), "", "", "", "", Numbers(), out), -1);
}

TEST(DefaultExpansion, AdjectivalNounKeepsItsNounLines) {
    DefaultExpansion out;
    ASSERT_EQ(default_expansion(EucText("形"), "quiet\tadj\nquiet place\tn\n", "", "", "",
                                Numbers(), out),
              0);
    ASSERT_EQ(out.texts.size(), 1u);
    // There is neither a case pattern nor a verb line to bring in the default, so both trees are
    // empty and the rule starts with a bare "1=1".
    EXPECT_EQ(out.texts[0], "1=1/[1:1.majc=\"adj\"|1.mftc=\"adj\":][modf(1;(TW;(quiet\tadj\n)));]");
    EXPECT_EQ(out.targetWords, "quiet place\tn\n");
    EXPECT_EQ(Decoded(out.block), out.texts[0]);
}

TEST(CasePatternText, SimpleListsBecomeCasePatterns) {
    const struct {
        const char* list;
        int result;
        const char* text;
        int slots;
    } cases[] = {
        {"[が]=subj/[を]=obj", 0, "[が][][][subj]/[を][][][obj]", 2},
        {"[に]=on", 0, "[に][][][on]", 1},
        {"", 0, "", 0},
        // The slots before a broken one are kept, and the list is refused.
        {"[が]=subj/を=obj", -1, "[が][][][subj]", 1},
    };
    for (const auto& c : cases) {
        std::string text;
        // Starting from -1 shows that the count is written on every path, the empty list included.
        int slots = -1;
        EXPECT_EQ(case_pattern_text(EucText(c.list), text, slots), c.result) << c.list;
        EXPECT_EQ(text, EucText(c.text)) << c.list;
        EXPECT_EQ(slots, c.slots) << c.list;
    }
}

TEST(CasePatternText, PackedListsAreExpandedFirst) {
    std::uint8_t packed[kPackedTextLimit] = {};
    ASSERT_EQ(sem_text_pack(EucText("[が]=subj/[を]=obj").c_str(), packed), 0);
    // The length in the first two bytes covers the whole packed form, so exactly that much of the
    // buffer is kept.
    const std::string bytes(reinterpret_cast<const char*>(packed), packed[0] << 8 | packed[1]);
    std::string text;
    int slots = 0;
    ASSERT_EQ(case_slots_from_packed(bytes, text, slots), 0);
    EXPECT_EQ(text, EucText("[が][][][subj]/[を][][][obj]"));
    EXPECT_EQ(slots, 2);
    // A length past the bytes there are is a broken packed form.
    EXPECT_EQ(case_slots_from_packed(bytes.substr(0, bytes.size() - 1), text, slots), -1);
    // The count was 2 after the good call, so 0 here shows that a failed call resets it.
    EXPECT_EQ(slots, 0);
}

}  // namespace
}  // namespace je
