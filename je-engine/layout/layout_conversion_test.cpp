#include "je-engine/layout/layout_conversion.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "je-engine/base/char_codes.h"
#include "je-engine/layout/layout_files.h"
#include "je-engine/layout/layout_test_support.h"

namespace je {
namespace {

using layout_testing::Euc;
using layout_testing::Utf8;
using layout_testing::WordListAnalysis;

namespace fs = std::filesystem;

class WorkFolder {
  public:
    WorkFolder() {
        std::string pattern = (fs::temp_directory_path() / "layout-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~WorkFolder() { fs::remove_all(path_); }
    const std::string& Path() const { return path_; }
    std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }
    std::size_t Count() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(path_), {}));
    }

  private:
    std::string path_;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const std::string& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A stream over a text, for the estimates.
struct TextStream {
    explicit TextStream(std::string_view text) : file(std::tmpfile()) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::rewind(file);
    }
    ~TextStream() { std::fclose(file); }
    std::FILE* file;
};

class LayoutConversionTest : public ::testing::Test {
  protected:
    // The conversion of UTF-8 text, shown as UTF-8.
    std::string Convert(std::string_view utf8, const char* lineLength = nullptr) {
        std::string result;
        const int status =
            convert_layout_text(analysis_, Euc(utf8), {false, lineLength}, work_.Path(), result);
        EXPECT_EQ(status, kLayoutOk);
        return Utf8(result);
    }

    WordListAnalysis analysis_;
    WorkFolder work_;
};

TEST(LayoutLineLength, SettingAboveTenIsTakenElseEstimated) {
    std::string text;
    for (int i = 0; i < 80; ++i) text += std::string(71, 'a') + "\n";
    TextStream source(text);
    EXPECT_EQ(layout_line_length(source.file, false, "11"), 11);
    EXPECT_EQ(layout_line_length(source.file, false, "10"), 72);
    EXPECT_EQ(layout_line_length(source.file, false, nullptr), 72);
    // The estimate rewinds the source.
    EXPECT_EQ(std::ftell(source.file), 0);
}

TEST(LayoutLineLength, Estimates) {
    struct Case {
        std::string text;
        int length;
    };
    std::string mixed;  // mostly 41 bytes, a few shorter, one 43
    for (int i = 0; i < 30; ++i) mixed += std::string(40, 'x') + "\n";
    for (int i = 0; i < 5; ++i) mixed += std::string(12, 'x') + "\n";
    mixed += std::string(42, 'x') + "\n";
    const Case cases[] = {
        {"one line\nanother\n", kDefaultLineLength},
        {"\n   \n" + std::string(20, 'a') + "\n" + std::string(20, 'a') + "\n", kDefaultLineLength},
        {std::string(300, 'a') + "\nb\nc\nd\n", kDefaultLineLength},
        {mixed, 43},  // 41 × 1.1 exceeds the longest line
        {"", kDefaultLineLength},
    };
    for (const Case& c : cases) {
        TextStream source(c.text);
        EXPECT_EQ(layout_line_length(source.file, false, nullptr), c.length) << c.text;
    }
}

TEST(LayoutLinesFill, AQuarterOfTheLinesEndAtTheLineLength) {
    // Lines of `n` bytes with their line feed.
    const auto lines = [](std::initializer_list<std::pair<int, int>> runs) {
        std::string text;
        for (const auto& [bytes, count] : runs)
            for (int i = 0; i < count; ++i) text += std::string(bytes - 1, 'x') + "\n";
        return text;
    };
    struct Case {
        std::string text;
        bool fill;
    };
    const Case cases[] = {
        {lines({{30, 2}, {12, 6}}), true},           // a quarter at the length
        {lines({{27, 1}, {32, 1}, {12, 6}}), true},  // a byte short, a hanging one over
        {lines({{30, 1}, {12, 7}}), false},          // one line in eight
        {lines({{40, 4}, {12, 4}}), false},          // longer lines were not cut there
        {lines({{12, 2}}), true},                    // too few to tell
    };
    for (const Case& c : cases) {
        TextStream source(c.text);
        EXPECT_EQ(layout_lines_fill(source.file, false, 30), c.fill) << c.text;
    }
}

TEST(LayoutPeriodStyle, CountsSentenceEndings) {
    struct Case {
        const char* text;
        bool period;
    };
    const Case cases[] = {
        {"本を読む．手紙を書く．\n", true},
        {"本を読む。手紙を書く。\n", false},
        {"手紙を書く.\n", true},
        {"ＡＢＣ\n", false},
        {"メモ。\n", false},
    };
    for (const Case& c : cases) {
        TextStream source(Euc(c.text));
        EXPECT_EQ(layout_period_style(source.file, false), c.period) << c.text;
    }
}

TEST(LayoutRawLine, TrimsControlBytesAndSplitsLongLines) {
    TextStream source("ab\r\ncd\x1A" + std::string(5000, 'z'));
    std::string line;
    ASSERT_TRUE(read_layout_raw_line(source.file, false, line));
    EXPECT_EQ(line, "ab\n");
    ASSERT_TRUE(read_layout_raw_line(source.file, false, line));
    EXPECT_EQ(line.size(), static_cast<std::size_t>(kRawLineBytes));
    ASSERT_TRUE(read_layout_raw_line(source.file, false, line));
    EXPECT_EQ(line, std::string(5000 + 3 - kRawLineBytes, 'z'));
    EXPECT_FALSE(read_layout_raw_line(source.file, false, line));
}

TEST_F(LayoutConversionTest, WrappedLinesJoinIntoParagraphs) {
    // Lines of 11 characters: 23 bytes with the line feed.
    const std::string text =
        "　私は学校へ行きます。今日\n"
        "は天気がいいので、散歩に出\n"
        "かけます。\n"
        "\n"
        "　本を読みました。\n";
    EXPECT_EQ(Convert(text, "27"),
              "　私は学校へ行きます。今日は天気がいいので、散歩に出かけます。\n\n"
              "\n\n"
              "　本を読みました。\n\n");
}

TEST_F(LayoutConversionTest, ALineEndingInAFullStopKeepsItsBreak) {
    EXPECT_EQ(Convert("あいうえおかきくけこ。\nさしすせそたちつてと、\nなにぬねの\n", "23"),
              "あいうえおかきくけこ。\n\nさしすせそたちつてと、なにぬねの\n\n");
}

TEST_F(LayoutConversionTest, TheIndentAfterAnySentenceEndStays) {
    for (const char* end : {"。", "？", "！", "?"}) {
        const std::string text = std::string("あいうえおかきくけこ") + end + "\n　さしすせそ\n";
        EXPECT_EQ(Convert(text, "23"),
                  std::string("あいうえおかきくけこ") + end + "\n\n　さしすせそ\n\n")
            << end;
    }
}

TEST_F(LayoutConversionTest, DisplayLinesWrapAtTheLineLengthButNeverBeforeAFullStop) {
    // 24 bytes of text and "。" with a line length of 24: the stop stays.
    const std::string out = Convert("あいうえおかきくけこさし。すせそ\n", "24");
    EXPECT_EQ(out, "あいうえおかきくけこさし。すせそ\n\n");
}

TEST_F(LayoutConversionTest, LatinWordsJoinedAcrossABreakStayApart) {
    const std::string text = "あいうえおかきくけこabc\ndefあいうえおかきくけこ\n";
    // A line shorter than the line length ended a word: a space keeps the
    // words apart. A line of exactly the line length was cut inside a word.
    EXPECT_EQ(Convert(text, "30"), "あいうえおかきくけこabc defあいうえおかきくけこ\n\n");
    EXPECT_EQ(Convert(text, "24"), "あいうえおかきくけこabcdefあいうえおかきくけこ\n\n");
    // No space before a break that stays.
    EXPECT_EQ(Convert("abc\ndef\n", "30"), "abc\n\ndef\n\n");
}

TEST_F(LayoutConversionTest, BlanksInsideALine) {
    struct Case {
        const char* text;
        const char* out;
    };
    const Case cases[] = {
        {"カタ カナ\n", "カタカナ\n\n"},      {"カタ　カナ\n", "カタカナ\n\n"},
        {"ascii words\n", "ascii words\n\n"}, {"あい       うえ\n", "あい       うえ\n\n"},
        {"です。 次\n", "です。次\n\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Convert(c.text, "40"), c.out) << c.text;
}

TEST_F(LayoutConversionTest, FixedEntriesAndRuleLinesKeepTheirBreaks) {
    const std::string text =
        "お問い合わせは下記までお願いしま\n"
        "　TEL 03-1234-5678\n"
        "＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝\n"
        "あいうえおかきくけこさしすせそた\n"
        "ちつてと\n";
    EXPECT_EQ(Convert(text, "33"),
              "お問い合わせは下記までお願いしま\n\n"
              "　TEL 03-1234-5678\n\n"
              "＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝\n\n"
              "あいうえおかきくけこさしすせそたちつてと\n\n");
}

TEST_F(LayoutConversionTest, AShortLineBeforeAnIndentedLineEndsItsParagraph) {
    analysis_.Add("印刷", "名");
    analysis_.Add("用紙", "名");
    // The words join across the break, but the heading stops well short of
    // the line length and the next line opens with a paragraph indent.
    EXPECT_EQ(Convert("　印刷の設定と用紙\n"
                      "　印刷する前に用紙の大き\n"
                      "さを選びます。\n",
                      "27"),
              "　印刷の設定と用紙\n\n"
              "　印刷する前に用紙の大きさを選びます。\n\n");
    // In a padded block every line is indented: the indent says nothing.
    EXPECT_EQ(Convert("　あいうえおかきくけこさ\n"
                      "　しすせそたちの用紙\n"
                      "　印刷する前に選びます。\n",
                      "27"),
              "　あいうえおかきくけこさしすせそたちの用紙印刷する前に選びます。\n\n");
}

TEST_F(LayoutConversionTest, InATextWhoseLinesSeldomFillTheLongestLineIsNoWrappedLine) {
    // The estimate takes the longest line's 29 bytes; one line of five
    // reaches them, so that line was not wrapped either.
    const std::string text =
        "　印刷の用紙\n"
        "　あいうえおかきくけこの用紙\n"
        "　印刷する前に選ぶ\n"
        "　かきくけこさ\n"
        "　たちつてとなにぬね\n";
    EXPECT_EQ(Convert(text),
              "　印刷の用紙\n\n　あいうえおかきくけこの用紙\n\n　印刷する前に選ぶ\n\n"
              "　かきくけこさ\n\n　たちつてとなにぬね\n\n");
}

TEST_F(LayoutConversionTest, TheTailOfALineLongerThanTheLineLengthIsNotAShortLine) {
    // Source lines of 29 bytes read with a line length of 23: the tails the
    // reading cuts off are short, the source lines are not.
    EXPECT_EQ(Convert("あいうえおかきくけこさしすせ\n"
                      "そたちつてとなにぬねのはひふ\n"
                      "へほ。\n",
                      "23"),
              "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ。\n\n");
}

TEST_F(LayoutConversionTest, ABlankLineSeparatesParagraphs) {
    EXPECT_EQ(Convert("あいうえおかきくけこさ\n　　\nしすせそたちつてとなに\n", "23"),
              "あいうえおかきくけこさ\n\n\n\nしすせそたちつてとなに\n\n");
}

TEST_F(LayoutConversionTest, ReadingsTheDictionaryConfirmsAreRemoved) {
    analysis_.Add("漢字", "名詞", "", "かんじ");
    analysis_.Add("勉強", "名詞", "", "べんきょう");
    EXPECT_EQ(Convert("漢字（かんじ）を書く。\n", "40"), "漢字を書く。\n\n");
    EXPECT_EQ(Convert("漢字(かんじ)を書く。\n", "40"), "漢字を書く。\n\n");
    // The kanji before and after the brackets form the word.
    EXPECT_EQ(Convert("勉（べん）強する。\n", "40"), "勉強する。\n\n");
    // A reading the dictionary does not give, and no kanji before.
    EXPECT_EQ(Convert("漢字（かな）を書く。\n", "40"), "漢字（かな）を書く。\n\n");
    EXPECT_EQ(Convert("ア（かんじ）\n", "40"), "ア（かんじ）\n\n");
}

TEST_F(LayoutConversionTest, InPeriodStyleSentenceFinalPeriodsBecomeFullStops) {
    analysis_.Add("書く", "五か", "si");
    analysis_.Add("読む", "五ま", "si");
    // The periods after sentence-final words become "。"; the one after a
    // label and the pair "．．" stay.
    EXPECT_EQ(Convert("手紙を書く．本を読む．図．１を見る\n続き．．\n", "40"),
              "手紙を書く。本を読む。図．１を見る続き．．\n\n");
}

TEST_F(LayoutConversionTest, ShiftJisModeWritesCrLfPairs) {
    const std::string source =
        euc_text_to_sjis(Euc("あいうえおかきくけこさ\r\nしす。\r\n次の段落。\r\n"));
    std::string result;
    ASSERT_EQ(convert_layout_text(analysis_, source, {true, "23"}, work_.Path(), result),
              kLayoutOk);
    EXPECT_EQ(Utf8(sjis_text_to_euc(result)),
              "あいうえおかきくけこさしす。\r\n\r\n次の段落。\r\n\r\n");
}

TEST_F(LayoutConversionTest, MemoryFormLeavesNoFilesAndTakesAnEmptyText) {
    std::string result = "x";
    EXPECT_EQ(convert_layout_text(analysis_, "", {}, work_.Path(), result), kLayoutOk);
    EXPECT_EQ(result, "");
    EXPECT_EQ(Convert("あいう\n"), "あいう\n\n");
    EXPECT_EQ(work_.Count(), 0u);
    EXPECT_EQ(convert_layout_text(analysis_, "x", {}, work_.File("missing"), result),
              kLayoutTempName);
}

TEST_F(LayoutConversionTest, FileFormGivesWhatTheMemoryFormGives) {
    const std::string text =
        Euc("　私は学校へ行きます。今日\n"
            "は天気がいいので、散歩に出\n"
            "かけます。\n\n"
            "・項目その一\n"
            "・項目その二\n");
    WriteAll(work_.File("in.txt"), text);
    LayoutFileConversion conversion(analysis_);
    ASSERT_EQ(conversion.Init(work_.File("in.txt"), work_.File("out.txt"), {false, "27"}),
              kLayoutOk);
    int result[2] = {0, 0};
    int steps = 0;
    int lastProgress = 0;
    while (result[0] == 0 && steps < 100) {
        ASSERT_EQ(conversion.OneLine(result), kLayoutOk);
        EXPECT_GE(result[1], lastProgress);
        lastProgress = result[1];
        ++steps;
    }
    EXPECT_EQ(result[1], 100);
    ASSERT_EQ(conversion.Close(), kLayoutOk);
    std::string memory;
    ASSERT_EQ(convert_layout_text(analysis_, text, {false, "27"}, work_.Path(), memory), kLayoutOk);
    EXPECT_EQ(ReadAll(work_.File("out.txt")), memory);
    EXPECT_EQ(Utf8(memory),
              "　私は学校へ行きます。今日は天気がいいので、散歩に出かけます。\n\n\n\n"
              "・項目その一\n\n・項目その二\n\n");
}

TEST_F(LayoutConversionTest, FileFormErrors) {
    LayoutFileConversion conversion(analysis_);
    EXPECT_EQ(conversion.Init(work_.File("none.txt"), work_.File("out.txt"), {}),
              kLayoutSourceOpen);
    WriteAll(work_.File("in.txt"), "abc\n");
    // The output naming the source would destroy it.
    EXPECT_EQ(conversion.Init(work_.File("in.txt"), work_.File("in.txt"), {}), kLayoutOutputOpen);
    EXPECT_EQ(conversion.Init(work_.File("in.txt"), work_.File("./in.txt"), {}), kLayoutOutputOpen);
    EXPECT_EQ(ReadAll(work_.File("in.txt")), "abc\n");
    EXPECT_EQ(conversion.Init(work_.File("in.txt"), work_.File("no/such/out.txt"), {}),
              kLayoutOutputOpen);
    EXPECT_EQ(work_.Count(), 1u);
}

TEST_F(LayoutConversionTest, AnEmptySourceFinishesWithAnEmptyOutput) {
    WriteAll(work_.File("in.txt"), "");
    WriteAll(work_.File("out.txt"), "old");
    LayoutFileConversion conversion(analysis_);
    ASSERT_EQ(conversion.Init(work_.File("in.txt"), work_.File("out.txt"), {}), kLayoutOk);
    EXPECT_EQ(conversion.Progress(), -1);
    int result[2] = {0, 0};
    ASSERT_EQ(conversion.OneLine(result), kLayoutOk);
    EXPECT_EQ(result[0], 1);
    EXPECT_EQ(result[1], 100);
    // The old output stays until the conversion closes.
    EXPECT_EQ(ReadAll(work_.File("out.txt")), "old");
    ASSERT_EQ(conversion.Close(), kLayoutOk);
    EXPECT_EQ(ReadAll(work_.File("out.txt")), "");
    EXPECT_EQ(work_.Count(), 2u);
}

TEST_F(LayoutConversionTest, LongParagraphsAreWrittenInPieces) {
    // Longer than the pending paragraph and than a raw line: nothing lost.
    std::string text;
    for (int i = 0; i < 700; ++i) text += "あいうえおかきくけこ";
    text += "。\n";
    const std::string out = Convert(text, "40");
    std::string expected = text.substr(0, text.size() - 1) + "\n\n";
    EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace je
