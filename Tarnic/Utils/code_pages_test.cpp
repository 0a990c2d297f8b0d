/*
 * Checks the code-page helpers in three layers: lookups from language name to charset to code
 * page, sniffing of raw bytes, and decoding to UTF-16. Samples are either literal byte lists or
 * one sentence encoded by iconv, and Detect hands them to DetectTextCodePage. The round-trip test
 * decodes with the code page that was detected, so both halves must agree. Where a result depends
 * on the system, the test asks GetACP or IsCodePageInstalled instead of fixing an answer.
 */
#include "Tarnic/Utils/code_pages.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "platform/win32/codepage.h"

namespace {

// The pointer borrows the string's buffer. In calls such as Data(Bytes({...})) the temporary
// string lives until the end of the full expression, which covers the call that reads it.
const std::uint8_t* Data(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

// Values are ints so that bytes above 0x7F need no cast in the lists, and a 0 is stored like any
// other byte instead of ending the text.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) bytes.push_back(static_cast<char>(value));
    return bytes;
}

std::string Iconv(const char* to, const std::string& utf8) {
    iconv_t cd = iconv_open(to, "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << to;
    // Four bytes per input byte leave room for the escape sequences of ISO-2022-JP: a kanji alone
    // between ASCII letters takes 3 bytes in UTF-8 and 3 + 2 + 3 = 8 in the output, below 12.
    std::string output(utf8.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    // On success iconv returns a count that need not be zero, so only -1 is treated as failure.
    EXPECT_NE(iconv(cd, &in, &inLeft, &out, &outLeft), static_cast<std::size_t>(-1)) << to;
    // A null input makes iconv write what returns a stateful encoding to its initial state.
    // Without it an ISO-2022-JP text ending in kanji would lack its closing escape sequence.
    iconv(cd, nullptr, nullptr, &out, &outLeft);
    iconv_close(cd);
    // outLeft is the unused tail. For "Café crème", 12 bytes of UTF-8, the buffer has 64 bytes and
    // CP1252 fills 10, so 64 - 54 = 10 remain.
    output.resize(output.size() - outLeft);
    return output;
}

UINT Detect(const std::string& bytes, const std::string& language) {
    return DetectTextCodePage(Data(bytes), bytes.size(), language);
}

TEST(CodePages, LanguageNamesToCharsetsAndCodePages) {
    struct Case {
        const char* language;
        BYTE charset;
        UINT codePage;
    };
    // English shares charset 128 and page 932 with Japanese. The lower-case "japanese" gets the
    // same 0 and 1252 as an empty name, which pins down the exact comparison.
    const Case cases[] = {{"Japanese", 128, 932}, {"English", 128, 932}, {"Korean", 129, 949},
                          {"Arabic", 178, 1256},  {"Chinese", 136, 950}, {"Russian", 204, 1251},
                          {"French", 0, 1252},    {"", 0, 1252},         {"japanese", 0, 1252}};
    for (const Case& c : cases) {
        EXPECT_EQ(CharsetForLanguageName(c.language), c.charset) << c.language;
        EXPECT_EQ(CodePageForLanguageName(c.language), c.codePage) << c.language;
    }
    EXPECT_EQ(CodePageForWideLanguageName(u"Korean"), 949u);
    EXPECT_EQ(CodePageForCharset(130), 1361u);
    EXPECT_EQ(CodePageForCharset(238), 1250u);
    EXPECT_EQ(CodePageForCharset(77), 1252u);
}

TEST(CodePages, NumbersAsText) {
    EXPECT_EQ(IntToString(-42), "-42");
    EXPECT_EQ(StringToInt("1200"), 1200);
    // Leading space is skipped and parsing stops at the first character that is not a digit.
    EXPECT_EQ(StringToInt(" 932abc"), 932);
    EXPECT_EQ(StringToInt("-7"), -7);
    EXPECT_EQ(StringToInt("abc"), 0);
    EXPECT_EQ(StringToInt(""), 0);
    EXPECT_TRUE(IsUTF16CodePage(1200));
    // Only the little-endian page is accepted here, so callers must handle 1201 separately.
    EXPECT_FALSE(IsUTF16CodePage(1201));
}

TEST(CodePages, JapaneseWaysCountAsShiftJis) {
    EXPECT_TRUE(IsCodePageInstalled(932));
    EXPECT_EQ(IsCodePageInstalled(51932), IsCodePageInstalled(932));
    EXPECT_EQ(IsCodePageInstalled(50220), IsCodePageInstalled(932));
    EXPECT_FALSE(IsCodePageInstalled(12345));
    EXPECT_EQ(GetInstalledCodePages(), GetInstalledCodePages());
}

TEST(CodePages, SniffJapaneseEncoding) {
    using V = JapaneseEncodingVerdict;
    struct Case {
        std::string bytes;
        V verdict;
    };
    // The order of bytes matters. A4 A2 alone gives EucJp only provisionally: a following 0x82
    // turns it into ShiftJis, but with 0xFE in between EucJp stands. ESC & @ settles nothing by
    // itself, as the bytes after it still decide.
    const Case cases[] = {
        {"", V::Undecided},
        {"ascii only", V::Undecided},
        {"a\x1B$B", V::Iso2022Jp},
        {"\x1B$@", V::Iso2022Jp},
        {"\x1B$(D", V::Iso2022Jp},
        {"\x1B&@\x1B$B", V::Iso2022Jp},
        {"\x1BK", V::JisEscK},
        {Bytes({0x1B, '$', 0x82}), V::ShiftJis},  // the byte ending a sequence counts
        {Bytes({0x1B, '&', '@', 0xFE}), V::EucJp},
        {Bytes({0xA4, 0xA2, 0x82}), V::ShiftJis},
        {Bytes({0xA4, 0xA2, 0xFE, 0x82}), V::EucJp},
        {Bytes({0xA4, 0xA2}), V::EucJp},
        {Bytes({0xFF, 0x82}), V::Undecided},  // 0xFF ends the scan
        {Bytes({0xA4, 0xFF, 0x82}), V::EucJp},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SniffJapaneseEncoding(Data(c.bytes), c.bytes.size()), c.verdict) << c.bytes;
    }
}

TEST(CodePages, VerdictsConvertToConverterKinds) {
    using V = JapaneseEncodingVerdict;
    EXPECT_EQ(EncodingKindFromVerdict(V::Undecided), kEncodingUndecided);
    EXPECT_EQ(EncodingKindFromVerdict(V::JisEscK), kEncodingJisEscK);
    EXPECT_EQ(EncodingKindFromVerdict(V::EucJp), kEncodingEucJp);
    EXPECT_EQ(EncodingKindFromVerdict(V::ShiftJis), kEncodingShiftJis);
    // The one verdict whose name changes on conversion; the other four keep theirs.
    EXPECT_EQ(EncodingKindFromVerdict(V::Iso2022Jp), kEncodingJisEscDollarAt);
}

// Samples of one sentence in each encoding, detected and decoded back.
TEST(CodePages, DetectsAndDecodesEachEncoding) {
    // Kanji, both kana, Japanese punctuation and ASCII, all of which exist in each encoding
    // sampled below, so a single expected value serves every case.
    const std::string sentence = "日本語のテキストです。漢字と「かな」、 mixed text.";
    const std::u16string expected = Utf8ToUtf16(sentence);
    struct Case {
        const char* what;
        std::string bytes;
        const char* language;
        UINT codePage;
    };
    // EF BB BF is U+FEFF in UTF-8, so iconv turns it into FF FE or FE FF along with the text.
    // Targets that name their byte order get no mark from iconv itself, hence the explicit one.
    const Case cases[] = {
        {"UTF-16LE with mark", Iconv("UTF-16LE", "\xEF\xBB\xBF" + sentence), "English", 1200},
        {"UTF-16BE with mark", Iconv("UTF-16BE", "\xEF\xBB\xBF" + sentence), "Japanese", 1201},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + sentence, "Japanese", 65001},
        {"UTF-8 with mark, no language", "\xEF\xBB\xBF" + sentence, "", 65001},
        {"Shift-JIS", Iconv("CP932", sentence), "Japanese", 932},
        {"Shift-JIS, no language", Iconv("CP932", sentence), "", 932},
        {"EUC-JP", Iconv("EUC-JP", sentence), "Japanese", 51932},
        {"EUC-JP, no language", Iconv("EUC-JP", sentence), "", 51932},
        {"ISO-2022-JP", Iconv("ISO-2022-JP", sentence), "Japanese", 50220},
        {"ISO-2022-JP as English", Iconv("ISO-2022-JP", sentence), "English", 50220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UINT codePage = Detect(c.bytes, c.language);
        EXPECT_EQ(codePage, c.codePage);
        // Decodes with the detected page, not the expected one, so a wrong detection shows in the
        // text as well.
        EXPECT_EQ(DecodeTextToWide(Data(c.bytes), c.bytes.size(), codePage), expected);
    }
    const std::string western = Iconv("CP1252", "Café crème");
    EXPECT_EQ(Detect(western, "French"), 1252u);
    EXPECT_EQ(DecodeTextToWide(Data(western), western.size(), 1252), u"Café crème");
}

TEST(CodePages, DetectionRules) {
    // The mark outranks the language, whose own page would be 1251.
    EXPECT_EQ(Detect(Bytes({0xFF, 0xFE, 'a'}), "Russian"), 1200u);
    // Two bytes are enough for the UTF-8 mark; the third is not required.
    EXPECT_EQ(Detect(Bytes({0xEF, 0xBB}), "Korean"), 65001u);
    EXPECT_EQ(Detect("\xFF", "French"), 1252u);  // one byte never counts as a mark
    EXPECT_EQ(Detect("plain", "English"), GetACP());
    EXPECT_EQ(Detect("plain", ""), GetACP());
    // The first decisive byte wins: 0x82 is met before 0xFE here, and the next check has them the
    // other way round.
    EXPECT_EQ(Detect(Bytes({'a', 0x82, 0xA0, 0xFE}), "Japanese"), 932u);
    EXPECT_EQ(Detect(Bytes({'a', 0xFE, 0x82}), "Japanese"), 51932u);
    // A code page this system cannot decode is refused with its number.
    for (const char* language : {"Chinese", "Arabic"}) {
        const UINT codePage = CodePageForLanguageName(language);
        // Which branch runs depends on the system; the test holds in both.
        if (IsCodePageInstalled(codePage)) {
            EXPECT_EQ(Detect("text", language), codePage);
        } else {
            try {
                Detect("text", language);
                ADD_FAILURE() << language;
            } catch (const CodePageNotInstalledException& e) {
                EXPECT_EQ(e.CodePage(), codePage);
            }
        }
    }
}

TEST(CodePages, DecodingDropsMarksAndOddBytes) {
    // Seven bytes are a mark, two whole units and a lone 'c', which is dropped because it cannot
    // form a unit.
    EXPECT_EQ(DecodeTextToWide(Data(Bytes({0xFF, 0xFE, 'a', 0, 'b', 0, 'c'})), 7, 1200), u"ab");
    EXPECT_EQ(DecodeTextToWide(Data(Bytes({'a', 0, 'b', 0})), 4, 1200), u"ab");
    // The mark overrides the page passed in: despite 932 the bytes are read as big-endian UTF-16,
    // 30 42 giving U+3042, and the last odd byte is dropped.
    EXPECT_EQ(DecodeTextToWide(Data(Bytes({0xFE, 0xFF, 0, 'a', 0x30, 0x42, 1})), 7, 932),
              u"a\u3042");
    EXPECT_EQ(DecodeTextToWide(Data(Bytes({0xEF, 0xBB, 0xBF, 'x'})), 4, 65001), u"x");
    // The explicit length 5 keeps the zero inside the string; without it the constructor would
    // stop there and the decoder would never see it.
    EXPECT_EQ(DecodeBytesToWide(std::string("ab\0cd", 5), 1252), u"ab");
    // EUC-JP and JIS decode through Shift-JIS, JIS X 0212 as the substitute.
    EXPECT_EQ(DecodeBytesToWide(Bytes({0xB0, 0xA1, 0x8F, 0xB0, 0xA1, 'x'}), 51932), u"亜?x");
    // 30 21 is the EUC-JP pair B0 A1 with the high bits cleared, so it is the same kanji. ESC ( B
    // switches back to ASCII, so the z is read as a letter.
    EXPECT_EQ(DecodeBytesToWide("\x1B$B\x30\x21\x1B(Bz", 50220), u"亜z");
    // The interface texts rely on Microsoft's table for 932.
    EXPECT_EQ(WideToMultiByte(932, u"\u2014"), "\x81\x5C");
    // Other Shift-JIS tables map 81 60 to U+301C, so this tells Microsoft's table from them.
    EXPECT_EQ(DecodeBytesToWide("\x81\x60", 932), u"\uFF5E");
}

}  // namespace
