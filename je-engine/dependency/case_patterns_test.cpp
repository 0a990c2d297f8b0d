/*
 * Exercises the case-pattern text functions on short literal texts: marker lookup, the default
 * sets, label lookup, the flat-form checks and the search of a frame for one marker. The tests
 * share only the converter E, which turns UTF-8 literals into the EUC-JP bytes the functions
 * compare. Return conventions differ between the functions (0 means found for PGETCS, 1 for
 * case_pattern_has_marker), so each expected number must be read against its own function.
 */
#include "je-engine/dependency/case_patterns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "je-engine/rules/euc_text.h"
#include "je-engine/rules/packed_text.h"

namespace {

std::string E(const char* utf8) { return EucText(utf8); }

TEST(CasePatternsTest, MarkerMembershipReadsOnlyTheSurfaceField) {
    const std::string loc = E("[に,へ][][*.sem>\"ts\"\\-2][loc]");
    EXPECT_EQ(PGETCS(loc, E("へ")), 0);
    EXPECT_EQ(PGETCS(loc, E("に")), 0);
    EXPECT_EQ(PGETCS(loc, E("で")), 1);
    // loc stands in the deep field, so it is no surface marker although the text contains it.
    EXPECT_EQ(PGETCS(loc, "loc"), 1);
    // Later patterns, flat ones with a label, and malformed texts.
    EXPECT_EQ(PGETCS(E("[が][][][ga]/[を][][][wo]"), E("を")), 0);
    EXPECT_EQ(PGETCS(E("[が]=subj/[を]=obj"), E("を")), 0);
    EXPECT_EQ(PGETCS(E("[が]=subj"), E("を")), 1);
    // A slash inside the brackets makes the text malformed, so を is not found although it is
    // written there.
    EXPECT_EQ(PGETCS(E("[が/を][][][ga]"), E("を")), 1);
    EXPECT_EQ(PGETCS(E("[が][][][ga"), E("を")), 1);
    EXPECT_EQ(PGETCS("", E("を")), 1);
}

TEST(CasePatternsTest, DefaultSetsCompleteTheOwnFrame) {
    std::string buffer = E("[に][][][ni2]");
    ASSERT_EQ(PCSDFLT(buffer, 0), 0);
    EXPECT_EQ(buffer.find(E("[に][][][ni]")), std::string::npos);
    // The buffer now starts with defaults, so the own pattern was replaced and not kept. Its に
    // removed the unconditional に default only; the one with a sem condition is still there.
    EXPECT_EQ(buffer.rfind(E("[へ][][][he]/[で][][][de]/[に][][*.sem>"), 0), 0u);
    EXPECT_NE(buffer.find("[yori]"), std::string::npos);

    std::string withDe = E("[で][][][de]");
    PCSDFLT(withDe, 7);
    EXPECT_EQ(withDe.rfind(E("[に][][*.sem>\"tt\""), 0), 0u);

    // With no own pattern nothing is left out, so the で default that withDe lost comes first.
    std::string empty;
    PCSDFLT(empty, 7);
    EXPECT_EQ(empty.rfind(E("[で][][][de]/"), 0), 0u);
}

TEST(CasePatternsTest, EverySetIsWellFormedWithoutATrailingSlash) {
    for (int set = 0; set <= 14; ++set) {
        // Sets 0 and 7 read the buffer before replacing it, so each round needs a fresh, empty
        // one.
        std::string buffer;
        PCSDFLT(buffer, set);
        ASSERT_FALSE(buffer.empty()) << set;
        EXPECT_NE(buffer.back(), '/') << set;
        EXPECT_EQ(is_plain_bracket(buffer), 0) << set;
        // Only -1 would mean a malformed or overlong text; 0 and 1 both pass, whether or not the
        // set has が.
        EXPECT_GE(case_pattern_has_marker(buffer, E("が"), 1), 0) << set;
    }
    std::string five;
    PCSDFLT(five, 5);
    EXPECT_EQ(five, E("[の][][][no]"));
}

TEST(CasePatternsTest, LongBufferIsLeftAlone) {
    std::string buffer(1000, 'x');
    PCSDFLT(buffer, 5);
    EXPECT_EQ(buffer, std::string(1000, 'x'));
}

TEST(CasePatternsTest, MarkerLabels) {
    struct Case {
        const char* markers;
        const char* label;
        int labelResult;
        const char* english;
        int englishResult;
    };
    // A result of 1 needs the first element to supply the label: について,が takes ga from its second
    // element and gives 0. In the English cases より has no entry, and its "in" gives way to the obj
    // of a later を.
    const Case cases[] = {
        {"で,が", "de", 1, "de", 1},         {"について,が", "ga", 0, "subj", 0},
        {"より", "than", 1, "in", 0},        {"より,を", "than", 1, "obj", 0},
        {"について,として", "", 0, "in", 0},
    };
    for (const Case& c : cases) {
        std::string label;
        EXPECT_EQ(surface_case_label(E(c.markers), label), c.labelResult) << c.markers;
        EXPECT_EQ(label, c.label) << c.markers;
        EXPECT_EQ(surface_case_english(E(c.markers), label), c.englishResult) << c.markers;
        EXPECT_EQ(label, c.english) << c.markers;
    }
}

TEST(CasePatternsTest, FlatFormChecks) {
    EXPECT_EQ(is_plain_bracket(E("[が][][][ga]")), 0);
    EXPECT_EQ(is_plain_bracket(E("[が]")), 1);
    // The first ]= comes before any ][, so the text counts as flat despite its four-field second
    // pattern.
    EXPECT_EQ(is_plain_bracket(E("[が]=subj/[を][][][wo]")), 1);
    EXPECT_EQ(is_case_label("outof"), 1);
    EXPECT_EQ(is_case_label("ga"), 0);
    EXPECT_EQ(surface_markers_valid(E("が,を,まで")), 1);
    EXPECT_EQ(surface_markers_valid(E("が,より")), 0);
    struct Case {
        const char* text;
        int result;
    };
    const Case cases[] = {
        {"[が]", 0},     {"[が]=subj/[を,に]=obj", 0},
        {"[が]=ga", -1}, {"が", -1},
        {"[が", -1},     {"[が]x", -1},
        {"[が]/", -1},   {"[より]", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(flat_case_pattern_check(E(c.text)), c.result) << c.text;
}

TEST(CasePatternsTest, CopyUntilChar) {
    std::string out;
    EXPECT_EQ(copy_until_char(out, "ab/cd", '/'), 3);
    EXPECT_EQ(out, "ab");
    // Even with -1 the whole source is copied, and it replaces the earlier ab.
    EXPECT_EQ(copy_until_char(out, "abcd", '/'), -1);
    EXPECT_EQ(out, "abcd");
}

TEST(CasePatternsTest, FrameHasMarkerComparesWholeSurfaceFields) {
    EXPECT_EQ(case_pattern_has_marker(E("[が][][][ga]/[を][][][wo]"), E("を"), 1), 1);
    // を is only one element of this field. PGETCS would find it, but here the whole field has to
    // be equal.
    EXPECT_EQ(case_pattern_has_marker(E("[が][][][ga]/[を,に][][][wo]"), E("を"), 1), 0);
    EXPECT_EQ(case_pattern_has_marker(E("[が][][][ga]/[を][][][wo]"), E("を"), 0), 0);
    EXPECT_EQ(case_pattern_has_marker(E("[が][][][ga]x"), E("が"), 1), -1);
    EXPECT_EQ(case_pattern_has_marker(E("[が][[][][ga]"), E("が"), 1), -1);
    EXPECT_EQ(case_pattern_has_marker(E("[が]=ga"), E("が"), 1), -1);
    EXPECT_EQ(case_pattern_has_marker(E("[が]=subj"), E("が"), 1), 0);
    EXPECT_EQ(case_pattern_has_marker("", E("が"), 1), -1);
    const std::string longText = E("[が][][") + std::string(1600, 'x') + "][ga]";
    EXPECT_EQ(case_pattern_has_marker(longText, E("が"), 1), -1);
}

TEST(CasePatternsTest, PackedFrameIsExpandedAndBounded) {
    std::vector<std::uint8_t> area(8, 0);
    std::uint8_t packed[kPackedTextLimit];
    ASSERT_EQ(sem_text_pack(E("[を][][][wo]").c_str(), packed), 0);
    const std::size_t length = get_be16(packed);
    area.insert(area.end(), packed, packed + length);
    EXPECT_EQ(case_frame_has_marker(area.data(), area.size(), 8, E("を"), 1), 1);
    // The eight zero bytes in front hold no packed text, so nothing can be expanded from offset 0.
    EXPECT_EQ(case_frame_has_marker(area.data(), area.size(), 0, E("を"), 1), -1);
    // This offset is inside the area, but one byte cannot hold even the two-byte length.
    EXPECT_EQ(case_frame_has_marker(area.data(), area.size(), area.size() - 1, E("を"), 1), -1);
}

}  // namespace
