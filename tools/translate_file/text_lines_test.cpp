#include "tools/translate_file/text_lines.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::u16string> lines;
    bool lastEnded;
};

class TextLineReaderTest : public ::testing::Test {
  protected:
    std::string Write(const std::string& bytes) {
        std::ofstream(path_, std::ios::binary) << bytes;
        return path_.string();
    }
    ~TextLineReaderTest() override { std::filesystem::remove(path_); }

    std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                  ("text_lines_test_" + std::to_string(::getpid()) + ".txt");
};

TEST_F(TextLineReaderTest, ReadsLinesOfEveryEncodingAsWritten) {
    const ReadCase cases[] = {
        {"utf-8", "one\ntwo\n", {u"one", u"two"}, true},
        {"no last end", "one\r\ntwo", {u"one\r", u"two"}, false},
        {"utf-8 mark", "\xEF\xBB\xBFkatakana \xE3\x82\xA2\n", {u"katakana \u30A2"}, true},
        {"utf-16", std::string("\xFF\xFEo\0\n\0\n\0k\0", 10), {u"o", u"", u"k"}, false},
        {"empty lines", "\n\n", {u"", u""}, true},
        {"empty", "", {}, false},
    };
    for (const ReadCase& c : cases) {
        TextLineReader reader(Write(c.bytes));
        std::vector<std::u16string> lines;
        for (std::u16string line; reader.Next(line);) lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << c.name;
        if (!c.lines.empty()) {
            EXPECT_EQ(reader.LineEnded(), c.lastEnded) << c.name;
        }
    }
}

TEST_F(TextLineReaderTest, TextInNoKnownEncodingOrNoFileIsAnError) {
    for (const std::string& bytes : {std::string("good\nbad \xFF\xFE\xFD\n"),
                                     std::string("\xFF\xFEo\0k", 5), std::string("\xEF\xBBx")}) {
        TextLineReader reader(Write(bytes));
        EXPECT_THROW(
            {
                for (std::u16string line; reader.Next(line);) {
                }
            },
            InputError)
            << bytes;
    }
    EXPECT_THROW(TextLineReader("/nonexistent/text.txt"), InputError);
}

}  // namespace
