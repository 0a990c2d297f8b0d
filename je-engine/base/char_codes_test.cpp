#include "je-engine/base/char_codes.h"

#include <gtest/gtest.h>

#include <set>

#include "je-engine/base/engine_state.h"
#include "platform/win32/codepage.h"

namespace je {
namespace {

constexpr UINT kEucJpMs = 51932;

unsigned pair_code(const Byte pair[2]) { return pair[0] << 8 | pair[1]; }

unsigned to_euc(unsigned sjis, int* ok = nullptr) {
    Byte jis[2];
    const int result = sjis_char_to_jis(sjis >> 8, sjis & 0xFF, jis);
    if (ok) *ok = result;
    return pair_code(jis) | 0x8080;
}

unsigned to_sjis(unsigned euc, int* ok = nullptr) {
    Byte sjis[2];
    const int result = euc_char_to_sjis(euc >> 8, euc & 0xFF, sjis);
    if (ok) *ok = result;
    return pair_code(sjis);
}

std::string bytes(unsigned code) {
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// The code of the same character in another code page, when it has one of two
// bytes there.
std::optional<unsigned> iconv_pair(UINT from, UINT to, unsigned code) {
    try {
        const std::u16string wide = MultiByteToWide(from, bytes(code), InvalidText::Strict);
        if (wide.size() != 1) return std::nullopt;
        const std::string narrow = WideToMultiByte(to, wide, InvalidText::Strict);
        if (narrow.size() != 2) return std::nullopt;
        return static_cast<Byte>(narrow[0]) << 8 | static_cast<Byte>(narrow[1]);
    } catch (const TextConversionError&) {
        return std::nullopt;
    }
}

class CharCodes : public ::testing::Test {
  protected:
    void TearDown() override { engine_state().codeMode = 0; }
};

// Code page 932 has some characters twice: the NEC special row (87xx) and its
// IBM and NEC-selected extensions repeat symbols of JIS row 2. The engine keeps
// each code where it is; the code pages fold both onto one.
const std::set<unsigned> kSjisDuplicates = {0x8790, 0x8791, 0x8792, 0x8795, 0x8796, 0x8797,
                                            0x879A, 0x879B, 0x879C, 0xEEF9, 0xFA54, 0xFA5B};

TEST_F(CharCodes, ShiftJisToEucMatchesCodePagesOnEveryCharacter) {
    int compared = 0;
    std::set<unsigned> differing;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const unsigned sjis = lead << 8 | trail;
            const auto expected = iconv_pair(kShiftJISCodePage, kEucJpMs, sjis);
            if (!expected) continue;
            int ok = 0;
            const unsigned ours = to_euc(sjis, &ok);
            if (sjis >= 0xF040 && sjis <= 0xF9FC) {
                // User-defined characters lie outside JIS X 0208: not converted.
                EXPECT_EQ(ok, 0) << std::hex << sjis;
                continue;
            }
            ++compared;
            EXPECT_EQ(ok, 1) << std::hex << sjis;
            if (ours != *expected) differing.insert(sjis);
        }
    }
    EXPECT_EQ(differing, kSjisDuplicates);
    EXPECT_GT(compared, 6879);  // all of JIS X 0208 and the NEC and IBM rows
}

TEST_F(CharCodes, EucToShiftJisMatchesCodePagesOnEveryCharacter) {
    std::set<unsigned> differing;
    for (unsigned first = 0xA1; first <= 0xFE; ++first) {
        for (unsigned second = 0xA1; second <= 0xFE; ++second) {
            const unsigned euc = first << 8 | second;
            const auto expected = iconv_pair(kEucJpMs, kShiftJISCodePage, euc);
            // The code page reads rows 85-94 as user-defined; rows 89-92 are
            // the IBM extensions here (checked below).
            if (!expected || first >= 0xF5) continue;
            // The engine writes rows 89-92 with their IBM codes, the code
            // page with the NEC-selected ones.
            Byte ibm[2];
            nec_to_ibm_ext(*expected >> 8, *expected & 0xFF, ibm);
            int ok = 0;
            const unsigned ours = to_sjis(euc, &ok);
            EXPECT_EQ(ok, 1) << std::hex << euc;
            if (ours != pair_code(ibm)) differing.insert(euc);
            // And back to the same EUC code.
            EXPECT_EQ(to_euc(ours), euc) << std::hex << euc;
        }
    }
    std::set<unsigned> duplicates;
    for (unsigned sjis : kSjisDuplicates)
        if (to_euc(sjis) < 0xF5A1) duplicates.insert(to_euc(sjis));
    EXPECT_EQ(differing, duplicates);
}

TEST_F(CharCodes, IbmExtensionsKeepTheirCharacterThroughRows89To92) {
    for (unsigned lead = 0xFA; lead <= 0xFC; ++lead) {
        for (unsigned trail = 0x40; trail <= (lead == 0xFC ? 0x4Bu : 0xFCu); ++trail) {
            if (trail == 0x7F) continue;
            const unsigned ibm = lead << 8 | trail;
            const unsigned back = to_sjis(to_euc(ibm));
            EXPECT_EQ(MultiByteToWide(kShiftJISCodePage, bytes(back), InvalidText::Strict),
                      MultiByteToWide(kShiftJISCodePage, bytes(ibm), InvalidText::Strict))
                << std::hex << ibm;
        }
    }
}

TEST_F(CharCodes, SingleCharacters) {
    struct Case {
        unsigned sjis, euc, back;
    };
    const Case cases[] = {
        {0x82A0, 0xA4A2, 0x82A0},  // あ
        {0xFA5C, 0xF9A1, 0xFA5C},  // IBM kanji: row 89, and back to its IBM code
        {0xED40, 0xF9A1, 0xFA5C},  // its NEC-selected twin
        {0xFC4B, 0xFCEE, 0xFC4B},  // the last IBM kanji
        {0xFA4A, 0xADB5, 0x8754},  // Ⅰ: the NEC special row
        {0xFA40, 0xFCF1, 0xFA40},  // ⅰ
        {0xFA58, 0xADEA, 0x878A},  // ㈱
        {0x8140, 0xA1A1, 0x8140},  // ideographic space
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sjis);
        int ok = 0;
        EXPECT_EQ(to_euc(c.sjis, &ok), c.euc);
        EXPECT_EQ(ok, 1);
        EXPECT_EQ(to_sjis(c.euc), c.back);
    }
    Byte jis[2];
    EXPECT_EQ(sjis_char_to_jis(0x82, 0xA0, jis), 1);
    EXPECT_EQ(pair_code(jis), 0x2422u);
    int ok = 1;
    to_sjis(0xA120, &ok);
    EXPECT_EQ(ok, 0);
    Byte nec[2];
    EXPECT_EQ(ibm_ext_to_nec(0x7F, 0xFA, nec), 0);
    EXPECT_EQ(ibm_ext_to_nec(0x4C, 0xFC, nec), 0);
    EXPECT_EQ(ibm_ext_to_nec(0x4B, 0xFC, nec), 1);
}

TEST_F(CharCodes, HalfwidthKanaFormsFollowUnicode) {
    // Plain forms as code page 932 reads them; voiced forms are the next code
    // point, semi-voiced the one after.
    for (Byte half = 0xA1; half <= 0xDF; ++half) {
        SCOPED_TRACE(int(half));
        Byte plain[2], voiced[2], semi[2];
        ASSERT_EQ(halfwidth_kana_voiced(half, 0, plain), 1);
        const std::u16string plainWide =
            MultiByteToWide(kShiftJISCodePage, bytes(pair_code(plain)), InvalidText::Strict);
        EXPECT_EQ(plainWide.size(), 1u);
        const bool kaToTo = half >= 0xB6 && half <= 0xC4;
        const bool haToHo = half >= 0xCA && half <= 0xCE;
        EXPECT_EQ(halfwidth_kana_voiced(half, 1, voiced), kaToTo || haToHo || half == 0xB3);
        EXPECT_EQ(halfwidth_kana_voiced(half, 2, semi), haToHo);
        if (kaToTo || haToHo) {
            EXPECT_EQ(MultiByteToWide(kShiftJISCodePage, bytes(pair_code(voiced)))[0],
                      plainWide[0] + 1);
        }
        if (haToHo) {
            EXPECT_EQ(MultiByteToWide(kShiftJISCodePage, bytes(pair_code(semi)))[0],
                      plainWide[0] + 2);
        }
    }
    Byte vu[2];
    ASSERT_EQ(halfwidth_kana_voiced(0xB3, 1, vu), 1);
    EXPECT_EQ(MultiByteToWide(kShiftJISCodePage, bytes(pair_code(vu))), u"ヴ");
    EXPECT_EQ(MultiByteToWide(kShiftJISCodePage, bytes(0x815B)), u"ー");
}

TEST_F(CharCodes, ShiftJisTexts) {
    // ｶﾞ, ﾊﾟ, ｱﾞ (no voiced a: the mark stays a mark).
    std::string out;
    EXPECT_EQ(sjis_text_to_euc_bounded("\xB6\xDE\xCA\xDF\xB1\xDE"
                                       "a",
                                       out, 100),
              0);
    EXPECT_EQ(out,
              "\xA5\xAC\xA5\xD1\xA5\xA2\xA1\xAB"
              "a");
    EXPECT_EQ(sjis_text_to_euc_bounded("\x82\xA0\x82\xA0", out, 5), 0);
    EXPECT_EQ(sjis_text_to_euc_bounded("\x82\xA0\x82\xA0", out, 4), -2);
    EXPECT_EQ(out, "\xA4\xA2");
    // A user-defined character lies outside JIS X 0208.
    EXPECT_EQ(sjis_text_to_euc_bounded("a\xF0\x40", out, 100), -1);
    EXPECT_EQ(sjis_text_to_euc("a\x82\xA0\n"), "a\xA4\xA2\n");
    EXPECT_EQ(euc_text_to_sjis("a\xA4\xA2\xF9\xA1"), "a\x82\xA0\xFA\x5C");
    EXPECT_EQ(euc_text_to_sjis("a\xA4"), "a");  // a lead byte alone ends the text
}

TEST_F(CharCodes, FullwidthAndAscii) {
    EXPECT_EQ(ascii_text_to_fullwidth("A1"), "\xA3\xC1\xA3\xB1");
    EXPECT_EQ(fullwidth_text_to_ascii("\xA3\xC1\xA3\xB1"), "A1");
    // 〔 ｘ 〕 through the extra symbols.
    EXPECT_EQ(fullwidth_text_to_ascii("\xA1\xCC\xA3\xF8\xA1\xCD"), "[x]");
    EXPECT_EQ(ascii_text_to_fullwidth(" ~\\\x7F"), "\xA1\xA1\xA1\xB1\xA1\xEF\xA1\xA1");
    EXPECT_EQ(ascii_text_to_fullwidth("\xA4\xA2"
                                      "a\xA4"),
              "\xA4\xA2\xA3\xE1\xA4");
    EXPECT_EQ(ascii_text_to_fullwidth("a\xA4", true), "\xA3\xE1");
    // Every symbol goes there and back.
    for (char c : std::string_view(" !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~")) {
        Byte wide[2];
        ascii_char_to_fullwidth(c, wide);
        EXPECT_EQ(fullwidth_to_ascii(wide[0], wide[1]), Byte(c)) << c;
    }
    // Anything without a full-width form becomes the ideographic space.
    Byte wide[2];
    halfwidth_kana_to_fullwidth('a', wide);
    EXPECT_EQ(pair_code(wide), 0xA1A1u);
    halfwidth_kana_to_fullwidth(0xB1, wide);
    EXPECT_EQ(pair_code(wide), 0xA5A2u);
    // The word list reads alternative quotes; no yen sign.
    EXPECT_EQ(fullwidth_string_to_ascii("\xA1\xC6\xA1\xD2\xA1\xEF\xA3\xB9"),
              "'<\xA1\xEF"
              "9");
}

TEST_F(CharCodes, StripsJisEscapes) {
    std::string text = "\x1B$B\x30\x21\x1B(Ba\tb\rc";
    strip_jis_escapes(text);
    EXPECT_EQ(text,
              "\xB0\xA1"
              "a b\nc");
}

TEST_F(CharCodes, CallerTextByCodeMode) {
    std::string text = "one\ntwo\n";
    newline_to_crlf(text);
    EXPECT_EQ(text, "one\ntwo\n");
    engine_state().codeMode = 1;
    newline_to_crlf(text);
    EXPECT_EQ(text, "one\r\ntwo\r\n");

    text = "\x82\xA0\v\a\t\r";
    EXPECT_EQ(input_normalize(text), 0);
    EXPECT_EQ(text, "\xA4\xA2\n \t\r");
    text = "\xA4\xA2";
    EXPECT_EQ(convert_output_code(text), 0);
    EXPECT_EQ(text, "\x82\xA0");
    EXPECT_EQ(count_halfwidth_kana("\xB1\x82\xA0\xB2"), 2);
    EXPECT_EQ(count_single_width("a\xB1\x82\xA0"), 2);
    EXPECT_EQ(output_string_code("\xA4\xA2"), "\x82\xA0");

    engine_state().codeMode = 0;
    EXPECT_EQ(count_halfwidth_kana("\xB1"), 0);
    EXPECT_EQ(count_single_width("a\xA4\xA2 "), 2);
    EXPECT_EQ(input_to_euc("\x82\xA0"), "\x82\xA0");
    EXPECT_EQ(set_io_code_mode(2), 200);
    EXPECT_EQ(engine_state().codeMode, 0);
}

TEST_F(CharCodes, TextUtilities) {
    std::size_t stopped = 0;
    EXPECT_EQ(euc_text_check("\xA4\xA2\xB0\xA1", &stopped), 0);
    EXPECT_EQ(euc_text_check("\xA4\xA2\xA4\xF4", &stopped), 1);
    EXPECT_EQ(stopped, 2u);
    EXPECT_EQ(euc_text_check("\xA9\xA1"), 1);
    EXPECT_EQ(skip_spaces(" \xA1\xA1 x", 0), 4u);
    EXPECT_EQ(text_is_ascii("abc", 1), 1);
    EXPECT_EQ(text_is_ascii("abc", 0), 0);
    EXPECT_EQ(text_is_ascii("a\xA4\xA2", 1), 0);

    std::string text = "  a   b , c ;d  ";
    squeeze_spaces(text, ",;");
    EXPECT_EQ(text, "a b,c;d ");

    std::vector<std::string> pieces;
    EXPECT_EQ(split_string("a\x11"
                           "b\x11",
                           "\x11", pieces),
              3u);
    EXPECT_EQ(pieces, (std::vector<std::string>{"a", "b", ""}));
    std::string joined;
    EXPECT_EQ(join_strings(pieces, "/", joined), 3u);
    EXPECT_EQ(joined, "a/b/");
}

}  // namespace
}  // namespace je
