#include "tools/translate/golden_file.h"

#include <gtest/gtest.h>

namespace ej::goldens {
namespace {

// A section's settings hold for its cases only: the next header starts from
// the defaults again.
TEST(GoldenFile, SectionsSetTheirCasesSettings) {
    const GoldenFile file = ParseGoldenFile(
        "# what the file covers\n"
        "[test polite=da you=remove AuxVerbMust=2 they=nonhuman]\n"
        "Open\t開く\n"
        "\n"
        "[english whole]\n"
        "Send the file.\tファイルを送信します。\n"
        "@ ファイル\tfile\n"
        "@ 送信します\tSend\n"
        "A line that only parses\n"
        "[english whole contains]\n"
        "Blue -45 Degrees\t-45度\n"
        "Ends in a blank\tX \r\n",
        "a.txt");
    ASSERT_EQ(file.sections.size(), 3u);
    const Section& first = file.sections[0];
    EXPECT_EQ(first.grammar, Grammar::kTest);
    EXPECT_EQ(first.options.politeness, kPolitenessDa);
    EXPECT_EQ(first.options.you, 1u);
    EXPECT_EQ(first.options.auxiliary[16], 2u);  // AuxVerbMust, option 19
    EXPECT_EQ(first.theyCode, 43u);
    const Section& second = file.sections[1];
    EXPECT_EQ(second.grammar, Grammar::kEnglish);
    EXPECT_EQ(second.options.politeness, kPolitenessDesu);
    EXPECT_EQ(second.options.auxiliary[16], 0u);
    EXPECT_EQ(second.theyCode, 41u);
    EXPECT_TRUE(second.whole && !second.contains);
    EXPECT_TRUE(file.sections[2].contains);

    ASSERT_EQ(file.cases.size(), 5u);
    EXPECT_EQ(file.cases[0].line, 3);
    EXPECT_EQ(file.cases[0].section, 0u);
    EXPECT_EQ(file.cases[1].aligned,
              (std::vector<AlignedWords>{{"ファイル", "file"}, {"送信します", "Send"}}));
    EXPECT_EQ(file.cases[2].english, "A line that only parses");
    EXPECT_FALSE(file.cases[2].japanese);
    EXPECT_EQ(file.cases[3].section, 2u);
    EXPECT_EQ(file.cases[4].japanese, "X ");  // blanks are the translation's
}

TEST(GoldenFile, MalformedLinesNameFileAndLine) {
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"Open\t開く\n", "a.txt:1:"},
        {"[english\n", "a.txt:1:"},
        {"[]\n", "a.txt:1:"},
        {"# x\n[french]\n", "a.txt:2:"},
        {"[english polite=very]\n", "a.txt:1:"},
        {"[english AuxVerbMust=8]\n", "a.txt:1:"},
        {"[english AuxVerbMust=x2]\n", "a.txt:1:"},
        {"[english they=some]\n", "a.txt:1:"},
        {"[english contains]\n", "a.txt:1:"},
        {"[english]\nOpen\n", "a.txt:2:"},
        {"[english whole contains]\nOpen\n", "a.txt:2:"},
        {"[english]\n\t開く\n", "a.txt:2:"},
        {"[english]\n@ 開く\topen\n", "a.txt:2:"},
        {"[english]\nOpen\t開く\n\n@ 開く\tOpen\n", "a.txt:4:"},
        {"[english]\nOpen\t開く\n@ 開く\n", "a.txt:3:"},
    };
    for (const auto& c : cases) {
        try {
            ParseGoldenFile(c.text, "a.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const GoldenFileError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.where)) << c.text << e.what();
        }
    }
}

}  // namespace
}  // namespace ej::goldens
