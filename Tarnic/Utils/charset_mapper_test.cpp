#include "Tarnic/Utils/charset_mapper.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>
#include <vector>

namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) bytes.push_back(static_cast<char>(value));
    return bytes;
}

const std::uint8_t* Data(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

// The system's converter, the reference for ours.
std::optional<std::string> Iconv(const char* to, const char* from, const std::string& input) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string output(input.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    const bool ok = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) &&
                    iconv(cd, nullptr, nullptr, &out, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (!ok) return std::nullopt;
    output.resize(output.size() - outLeft);
    return output;
}

// Every JIS X 0208 character as (row, cell), in code order.
const std::vector<std::pair<int, int>>& JISX0208() {
    static const std::vector<std::pair<int, int>> characters = [] {
        std::vector<std::pair<int, int>> found;
        for (int row = 0x21; row <= 0x7E; ++row) {
            for (int cell = 0x21; cell <= 0x7E; ++cell) {
                if (Iconv("UTF-8", "EUC-JP", Bytes({row | 0x80, cell | 0x80}))) {
                    found.emplace_back(row, cell);
                }
            }
        }
        return found;
    }();
    return characters;
}

// Lines of 40 characters with some ASCII and half-width katakana between.
std::string EucCorpus() {
    std::string text = "EUC-JP corpus\n";
    int column = 0;
    for (const auto& [row, cell] : JISX0208()) {
        text += Bytes({row | 0x80, cell | 0x80});
        if (++column % 40 == 0) text += Bytes({'a', 0x8E, 0xB1, 0x8E, 0xDF, '\r', '\n'});
    }
    return text + "\n";
}

std::string JisCorpus() {
    std::string text = "ISO-2022-JP corpus\n";
    int column = 0;
    for (const auto& [row, cell] : JISX0208()) {
        if (column % 40 == 0) text += "\x1B$B";
        text += Bytes({row, cell});
        if (++column % 40 == 0) text += "\x1B(Bz\n";
    }
    return text + "\x1B(B\n";
}

std::string MapInChunks(const std::string& input, std::size_t chunk) {
    CharsetMapper2SJIS mapper;
    std::string output;
    char buffer[64];
    for (std::size_t start = 0; start < input.size(); start += chunk) {
        mapper.AddBytes(Data(input) + start, std::min(chunk, input.size() - start));
        while (std::size_t n = mapper.ReadOutput(buffer, sizeof buffer)) output.append(buffer, n);
    }
    mapper.EndOfInput();
    while (std::size_t n = mapper.ReadOutput(buffer, sizeof buffer)) output.append(buffer, n);
    EXPECT_TRUE(mapper.IsFinished());
    return output;
}

std::string ConvertSplit(RealCodeTypeConvertor&& convertor, const std::string& input,
                         std::size_t split) {
    std::string output;
    convertor.Convert(output, Data(input), split);
    convertor.Convert(output, Data(input) + split, input.size() - split);
    return output;
}

TEST(JapaneseConverters, AgreeWithTheSystemOnEveryJISX0208Character) {
    ASSERT_GT(JISX0208().size(), 6800u);
    struct Case {
        const char* encoding;
        std::string corpus;
    };
    const Case cases[] = {{"EUC-JP", EucCorpus()}, {"ISO-2022-JP", JisCorpus()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.encoding);
        const auto expected = Iconv("CP932", c.encoding, c.corpus);
        ASSERT_TRUE(expected);
        EXPECT_EQ(MapInChunks(c.corpus, c.corpus.size()), *expected);
        EXPECT_EQ(MapInChunks(c.corpus, 1), *expected);
        EXPECT_EQ(MapInChunks(c.corpus, 7), *expected);
        CharsetMapper2SJIS mapper;
        mapper.SetText(Data(c.corpus), c.corpus.size(), c.corpus[0] == 'E' ? 51932 : 50220);
        std::string whole(mapper.AvailableLength(), '\0');
        mapper.ReadOutput(whole.data(), whole.size());
        EXPECT_EQ(whole, *expected);
    }
}

TEST(JapaneseConverters, StateCarriesOverEverySplit) {
    const std::string euc = EucCorpus().substr(0, 400);
    const std::string jis = JisCorpus().substr(0, 400);
    const std::string eucWhole = ConvertSplit(EUCToShiftJISConvertor(), euc, 0);
    const std::string jisWhole = ConvertSplit(SevenToShiftJISConvertor(), jis, 0);
    for (std::size_t split = 1; split < 400; ++split) {
        EXPECT_EQ(ConvertSplit(EUCToShiftJISConvertor(), euc, split), eucWhole) << split;
        EXPECT_EQ(ConvertSplit(SevenToShiftJISConvertor(), jis, split), jisWhole) << split;
    }
}

TEST(JapaneseConverters, SingleCharacters) {
    struct Case {
        bool euc;
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {false, "\x1B$B\x30\x21", Bytes({0x88, 0x9F})},
        {false, "\x1B$@\x30\x21\x1B(Jx", Bytes({0x88, 0x9F, 'x'})},
        {false, "\x1B$B\x30\x21\nab", Bytes({0x88, 0x9F, '\n', 'a', 'b'})},  // no ESC ( B
        {false, "\x1BKab", "ab"},  // ESC K does not enter kanji mode here
        {true, Bytes({0xB0, 0xA1}), Bytes({0x88, 0x9F})},
        {true, Bytes({0x8E, 0xB1}), Bytes({0xB1})},
        {true, Bytes({0x8E, 0x41}), Bytes({0x8E, 0x41})},
        {true, Bytes({0xB0, 0x41}), Bytes({0xB0, 0x41})},
        // JIS X 0212 has no Shift-JIS form: one substitute, the next character intact.
        {true, Bytes({0x8F, 0xB0, 0xA1, 0xB0, 0xA1}), Bytes({'?', 0x88, 0x9F})},
        {true, Bytes({0x8F, 0xB0, 'x'}), "?x"},
        {false, "\x1B$(D\x30\x21\x30\x21\x1B$(B\x30\x21", Bytes({'?', '?', 0x88, 0x9F})},
    };
    for (const Case& c : cases) {
        std::string output;
        if (c.euc) {
            EUCToShiftJISConvertor().Convert(output, Data(c.input), c.input.size());
        } else {
            SevenToShiftJISConvertor().Convert(output, Data(c.input), c.input.size());
        }
        EXPECT_EQ(output, c.expected) << c.input;
    }
}

TEST(JapaneseConverters, PairArithmetic) {
    struct Case {
        int row, cell, first, second;
    };
    // Odd row low and high cell, even row, and rows on both sides of 0x5F.
    const Case cases[] = {{0x30, 0x21, 0x88, 0x9F}, {0x21, 0x21, 0x81, 0x40},
                          {0x21, 0x60, 0x81, 0x80}, {0x24, 0x22, 0x82, 0xA0},
                          {0x5E, 0x7E, 0x9F, 0xFC}, {0x5F, 0x21, 0xE0, 0x40},
                          {0x74, 0x26, 0xEA, 0xA4}};
    for (const Case& c : cases) {
        std::uint8_t first = static_cast<std::uint8_t>(c.row);
        std::uint8_t second = static_cast<std::uint8_t>(c.cell);
        JISToShiftJISPair(first, second);
        EXPECT_EQ(first, c.first) << std::hex << c.row << " " << c.cell;
        EXPECT_EQ(second, c.second) << std::hex << c.row << " " << c.cell;
    }
}

TEST(EncodingSniffer, DecidesFromTheBytes) {
    struct Case {
        std::string bytes;
        int kind;
    };
    const Case cases[] = {
        {"plain text", kEncodingUndecided},
        {"a\x1B"
         "Kb",
         kEncodingJisEscK},
        {"\x1B$B", kEncodingJisEscDollarB},
        {"\x1B$@", kEncodingJisEscDollarAt},
        {"\x1B(B\x1B$x", kEncodingUndecided},
        {Bytes({'a', 0x82, 0xA0}), kEncodingShiftJis},
        {Bytes({0xB1, 0x41}), kEncodingShiftJis},  // half-width katakana then ASCII
        {Bytes({0xE0, 0x40}), kEncodingShiftJis},
        {Bytes({0x8E, 0xE0}), kEncodingShiftJis},
        {Bytes({0xA4, 0xA2, 0xF0, 0xA1}), kEncodingEucJp},
        {Bytes({0xB0, 0xF5}), kEncodingEucJp},
        {Bytes({0xE0, 0xFE}), kEncodingEucJp},
        {Bytes({0xA1, 0xA0, 0x41, 0x81}), kEncodingShiftJis},  // the odd state keeps looking
        {Bytes({0xB0, 0xA1, 0xA4, 0xA2}), kEncodingUndecided},
    };
    for (const Case& c : cases) {
        EncodingSniffer sniffer;
        for (char byte : c.bytes) sniffer.FeedByte(static_cast<std::uint8_t>(byte));
        EXPECT_EQ(sniffer.ResultKind(), c.kind) << c.bytes;
    }
}

TEST(CharsetMapper2SJIS, HoldsBackOnlyWhatIsUndecided) {
    CharsetMapper2SJIS mapper;
    const std::string ascii = "plain ascii\x1B";
    mapper.AddBytes(Data(ascii), ascii.size());
    EXPECT_EQ(mapper.Kind(), kEncodingUndecided);
    EXPECT_EQ(mapper.AvailableLength(), ascii.size() - 1);  // never an escape before its kind
    char buffer[32];
    EXPECT_EQ(mapper.ReadOutput(buffer, 5), 5u);
    EXPECT_EQ(std::string(buffer, 5), "plain");
    const std::string rest = "$B\x30\x21";
    mapper.AddBytes(Data(rest), rest.size());
    EXPECT_EQ(mapper.Kind(), kEncodingJisEscDollarB);
    const std::size_t n = mapper.ReadOutput(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, n), " ascii" + Bytes({0x88, 0x9F}));
    EXPECT_FALSE(mapper.IsFinished());
    mapper.EndOfInput();
    EXPECT_TRUE(mapper.IsFinished());
}

TEST(CharsetMapper2SJIS, BlockDecidedInTheMiddleIsConvertedWhole) {
    CharsetMapper2SJIS mapper;
    const std::string block = Bytes({'x', 0xB0, 0xA1, 0xF0, 0xA1, 0xB0, 0xA1});
    mapper.AddBytes(Data(block), block.size());
    EXPECT_EQ(mapper.Kind(), kEncodingEucJp);
    std::string output(mapper.AvailableLength(), '\0');
    mapper.ReadOutput(output.data(), output.size());
    EXPECT_EQ(output, Bytes({'x', 0x88, 0x9F, 0xE8, 0x9F, 0x88, 0x9F}));
}

TEST(CharsetMapper2SJIS, SetTextByCodePage) {
    const std::string euc = Bytes({'a', 0xB0, 0xA1});
    CharsetMapper2SJIS told;
    told.SetText(Data(euc), euc.size(), 51932);
    EXPECT_EQ(told.AvailableLength(), 3u);

    const std::string western = Bytes({'a', 'b', 0xE9, 'c'});
    CharsetMapper2SJIS other;
    other.SetText(Data(western), western.size(), 1252);
    EXPECT_EQ(other.AvailableLength(), 2u);
    other.EndOfInput();
    EXPECT_EQ(other.AvailableLength(), 4u);
}

TEST(SevenBitPrefixLength, StopsAtHighBytesAndEscape) {
    EXPECT_EQ(SevenBitPrefixLength(Data(std::string("abc")), 3), 3u);
    EXPECT_EQ(SevenBitPrefixLength(Data(std::string("ab\x1B")), 3), 2u);
    EXPECT_EQ(SevenBitPrefixLength(Data(Bytes({'a', 0x80})), 2), 1u);
    EXPECT_EQ(SevenBitPrefixLength(nullptr, 0), 0u);
}

}  // namespace
