/*
 * Checks the class-kind lookup, the number and spacing rules, the Shift-JIS helpers and the copula
 * spelling pair on short literal inputs. Japanese literals are written in UTF-8 and pass through
 * the two converters below, so byte offsets in the expectations count Shift-JIS bytes, two for a
 * kana or kanji. The copula cases run a restore before the rewrite that depends on it, since the
 * CopulaMemory passed to both carries the variant.
 */
#include "ej-engine/japanese-forms/internal_code.h"

#include <gtest/gtest.h>

#include "ej-engine/japanese-forms/copula_spelling.h"
#include "platform/win32/codepage.h"

namespace ej {

namespace {

std::string Sjis(const char* utf8) { return WideToMultiByte(kShiftJISCodePage, Utf8ToUtf16(utf8)); }
std::string Utf8(const std::string& sjis) {
    return Utf16ToUtf8(MultiByteToWide(kShiftJISCodePage, sjis));
}

TEST(InternalCode, ClassKindsByName) {
    const std::pair<const char*, ClassKind> cases[] = {
        {"VADJck", kAdjectivalKind},  {"VCk", kVerbKind},         {"NAna", kAdjectivalKind},
        {"ADJTAck", kAdjectivalKind}, {"ADVdeg", kAdverbKind},    {"N", kNounKind},
        {"NOUN", kOtherKind},         {"PostPga", kParticleKind}, {"Acc", kParticleKind},
        {"Nom2", kParticleKind},      {"DET", kOtherKind},
    };
    for (auto [name, kind] : cases) EXPECT_EQ(ClassKindOfName(name), kind) << name;
    EXPECT_EQ(ClassKindOfCode(37), kVerbKind);
    EXPECT_EQ(ClassKindOfCode(146), kAdjectivalKind);
    EXPECT_EQ(ClassKindOfCode(9999), kOtherKind);
}

TEST(InternalCode, NumbersBecomeFullWidthCode) {
    EXPECT_EQ(Utf8(NumberTextToCode("12-3x")), "１２{-}３x");
    const std::string longNumber(120, '7');
    // A cut number keeps its ASCII digits: the 120 sevens become 100 bytes plus "..." and are not
    // widened.
    EXPECT_EQ(NumberTextToCode(longNumber), std::string(100, '7') + "...");
    // One byte under the limit, so each digit is widened to two bytes: 198 in all.
    EXPECT_EQ(NumberTextToCode(std::string(99, '1')).size(), 99u * 2);
}

TEST(InternalCode, SpacesAroundBracedForeignWords) {
    struct Case {
        const char* word;
        bool before, after;
    };
    // Each side is judged by the brace that touches it: "{1}desu" opens with one but ends in
    // letters, and in "{a}{zxjX}" the last brace closes a placeholder.
    const Case cases[] = {
        {"{Windows}", true, true},  {"{}", false, false},     {"{zxjCR}", false, false},
        {"{ab", false, false},      {"{1}desu", true, false}, {"hon{.}", false, true},
        {"{a}{zxjX}", true, false}, {"{a}", true, true},      {"a}", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NeedsSpaceBefore(c.word), c.before) << c.word;
        EXPECT_EQ(NeedsSpaceAfter(c.word), c.after) << c.word;
    }
}

TEST(InternalCode, ShiftJisHelpersStepWholeCharacters) {
    const std::string text = Sjis("aあ漢b");  // bytes: a, あ(2), 漢(2), b
    EXPECT_EQ(SjisCharCount(text, 6), 4u);
    EXPECT_EQ(SjisCharCount(text, 2), std::nullopt);  // あ crosses the end
    EXPECT_EQ(SjisByteLength(text, 2), 3u);
    // Asking for 9 characters of a 4-character text gives its whole length, 6 bytes.
    EXPECT_EQ(SjisByteLength(text, 9), 6u);
    EXPECT_EQ(SjisLastChar(text, 5), 3u);
    EXPECT_EQ(SjisFirstBadChar(text, text.size()), text.size());
    // A space is a non-zero byte but no valid trail byte, so the lead byte at 1 is reported.
    EXPECT_EQ(SjisFirstBadChar("a\x82\x20", 3), 1u);
    EXPECT_EQ(SjisFirstBadChar("a\x82", 2), 1u);
    EXPECT_EQ(SjisFindText(text, ""), text.size());
    // A trail byte that looks like the pattern is no match.
    EXPECT_EQ(SjisFindText(Sjis("ソ\\"), "\\"), 2u);
    EXPECT_EQ(SjisFindChar(text, Sjis("漢")), 3u);
    EXPECT_EQ(SjisFindChar(text, "c"), std::nullopt);
    // The earliest match in the text counts, not the order of the set: 漢 at 3 comes before b at 5.
    EXPECT_EQ(SjisFindFirstChar(text, Sjis("b漢")), 3u);
    EXPECT_TRUE(IsFullWidthDigit(Sjis("７")));
    EXPECT_FALSE(IsFullWidthDigit("7"));
    EXPECT_TRUE(IsBlankText(Sjis(" 　\t")));
    EXPECT_FALSE(IsBlankText(Sjis(" a")));
    EXPECT_EQ(Utf8(TrimFullWidthSpaces(Sjis("　 本 の　 "))), "本 の");
    EXPECT_EQ(TrimFullWidthSpaces(Sjis("　")), "");
}

TEST(CopulaSpelling, ARewriteGivesBackTheVariantItsRestoreMet) {
    CopulaMemory memory;
    std::string word = "zyanai";
    ASSERT_TRUE(RestoreClass37Ending(word, kCopulaClassCode, memory));
    EXPECT_EQ(word, "dear-anai");
    // The same memory must reach the rewrite: several variants share the table spelling, so the
    // text alone can't tell which one it came from.
    ASSERT_TRUE(RewriteClass37Ending(word, kCopulaClassCode, memory));
    EXPECT_EQ(word, "zyanai");
    // Without a remembered row the first row wins.
    word = "dear-anai";
    ASSERT_TRUE(RewriteClass37Ending(word, kCopulaClassCode, CopulaMemory()));
    EXPECT_EQ(word, "dehanai");
    // Other classes and other words are left alone; a restore forgets the row.
    word = "zyanai";
    EXPECT_FALSE(RestoreClass37Ending(word, 34, memory));
    EXPECT_EQ(word, "zyanai");
    EXPECT_EQ(memory.Row(), std::nullopt);
    word = "hasiru";
    EXPECT_FALSE(RestoreClass37Ending(word, kCopulaClassCode, memory));
    EXPECT_FALSE(RewriteClass37Ending(word, kCopulaClassCode, memory));
}

// Two sentences translated side by side each keep the variant they met.
TEST(CopulaSpelling, EachSentenceRemembersItsOwnVariant) {
    CopulaMemory first, second;
    std::string a = "zianai", b = "denai";
    RestoreClass37Ending(a, kCopulaClassCode, first);
    RestoreClass37Ending(b, kCopulaClassCode, second);
    RewriteClass37Ending(a, kCopulaClassCode, first);
    RewriteClass37Ending(b, kCopulaClassCode, second);
    EXPECT_EQ(a, "zianai");
    EXPECT_EQ(b, "denai");
}

}  // namespace

}  // namespace ej
