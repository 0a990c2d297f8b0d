#include "je-engine/api/normalize.h"

#include <gtest/gtest.h>

#include "je-engine/base/engine_state.h"

namespace je {
namespace {

class Normalize : public ::testing::Test {
  protected:
    void TearDown() override { engine_state().codeMode = 0; }
};

TEST_F(Normalize, KatakanaByCodeMode) {
    struct Case {
        int codeMode;
        std::string in, out;
    };
    const Case cases[] = {
        // Shift-JIS: ｶﾞ -> ガ, ｱﾞ -> ア゛, ﾊﾟ -> パ, カ゛ -> ガ, ウ゛ -> ヴ.
        {1, "\xB6\xDE", "\x83\x4B"},
        {1, "\xB1\xDE", "\x83\x41\x81\x4A"},
        {1, "\xCA\xDF", "\x83\x70"},
        {1, "\x83\x4A\x81\x4A", "\x83\x4B"},
        {1, "\x83\x45\x81\x4A", "\x83\x94"},
        {1, "a\r\nb\rc", "a\nb\rc"},
        {1, "\x82\xA0\x82", "\x82\xA0"},  // a lead byte alone ends the text
        // EUC-JP: half-width forms with 8E, full-width marks.
        {0, "\x8E\xB6\x8E\xDE", "\xA5\xAC"},
        {0, "\xA5\xAB\xA1\xAB", "\xA5\xAC"},
        {0, "\xA5\xA6\xA1\xAB", "\xA5\xF4"},
        {0, "\xA5\xCF\xA1\xAC", "\xA5\xD1"},
        {0, "\xA5\xA2\xA1\xAB", "\xA5\xA2\xA1\xAB"},
        {0, "\x8E\xA1x\r\n", "\xA1\xA3x\n"},
        // Any other mode copies.
        {2, "\xB6\xDE\r\n", "\xB6\xDE\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        engine_state().codeMode = c.codeMode;
        std::string out;
        EXPECT_EQ(normalize_source(c.in, out, 100), 0);
        EXPECT_EQ(out, c.out);
    }
}

TEST_F(Normalize, FullOutputIsCutAndMapped) {
    engine_state().codeMode = 1;
    std::string out;
    // Each character needs room for two bytes and the NUL.
    EXPECT_EQ(normalize_source("abcdef", out, 5), 1);
    EXPECT_EQ(out, "abc");

    // ｶﾞx: the map follows the first byte of each output character.
    const OffsetMap input = {10, 11, 12, 13};
    OffsetMap output;
    EXPECT_EQ(normalize_source_mapped("\xB6\xDEx", out, 100, input, output), 0);
    EXPECT_EQ(out, "\x83\x4Bx");
    ASSERT_EQ(output.size(), 4u);
    EXPECT_EQ(output[0], 10);
    EXPECT_EQ(output[2], 12);
    EXPECT_EQ(output[3], 13);
}

TEST_F(Normalize, FullAndHalfWidthWords) {
    std::string text = "ab1";
    EXPECT_EQ(to_full_width_text(text), 0);
    EXPECT_EQ(text, "\xA3\xE1\xA3\xE2\xA3\xB1");
    text =
        "\xA4\xA2"
        "a\xA4";  // a lead byte alone at the end is cut
    EXPECT_EQ(to_full_width_text(text), 0);
    EXPECT_EQ(text, "\xA4\xA2\xA3\xE1");

    text = "\xA3\xB0\xA3\xB9\xA1\xCA\xA4\xA2\xA5\xA2";  // ０９（あア
    EXPECT_EQ(to_half_width_text(text), 0);
    EXPECT_EQ(text, "09(\xA4\xA2\xA5\xA2");

    EXPECT_EQ(full_width_to_ascii(0x21, 0x63), '<');  // bit 7 ignored in row 1
    EXPECT_EQ(full_width_to_ascii(0xA1, 0xEF), 0);    // no yen sign
    EXPECT_EQ(full_width_to_ascii(0xA3, 0xC1), 'A');
}

}  // namespace
}  // namespace je
