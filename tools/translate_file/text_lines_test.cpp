/*
 * Tests the line reader through real files and through streams. The fixture writes each case's
 * bytes to one temporary file, and a reader is built on it, so that opening, detection and
 * decoding run together. The piece tests use streams instead, one of them endless, to show that
 * reading stays bounded and that the pieces of a long line add up to it. Errors are checked both
 * by their type and, for files that cannot be read, by their exact message.
 */
#include "tools/translate_file/text_lines.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <vector>

namespace {

struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::u16string> lines;
    // What LineEnded() must say after the last line; not compared when there are no lines.
    bool lastEnded;
};

class TextLineReaderTest : public ::testing::Test {
  protected:
    std::string Write(const std::string& bytes) {
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before a reader opens it. Each call replaces the previous content.
        std::ofstream(path_, std::ios::binary) << bytes;
        return path_.string();
    }
    ~TextLineReaderTest() override { std::filesystem::remove(path_); }

    // The process id keeps test processes that run at the same time from sharing a file.
    std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                  ("text_lines_test_" + std::to_string(::getpid()) + ".txt");
};

TEST_F(TextLineReaderTest, ReadsLinesOfEveryEncodingAsWritten) {
    // The UTF-16 bytes are given with their length, 10, because a literal alone would end at its
    // first NUL.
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
            // Asked after Next has returned false, so this also checks that the end of the input
            // does not overwrite the answer.
            EXPECT_EQ(reader.LineEnded(), c.lastEnded) << c.name;
        }
    }
}

TEST_F(TextLineReaderTest, DetectsOrTakesTheNamedEncoding) {
    // `given` is what the caller asks for and `read` what the reader must report. The bytes E9 74
    // E9 are Latin-1 when detected, while E9 74 E9 73 named as Shift_JIS must give two kanji: a
    // named encoding is not second-guessed.
    const struct {
        const char* name;
        std::string bytes;
        TextEncoding given, read;
        std::u16string firstLine;
    } cases[] = {
        {"shift_jis", "\x94\x4C\x82\xAA\n", TextEncoding::Detect, TextEncoding::ShiftJis,
         u"\u732B\u304C"},
        {"euc-jp", "\xC7\xAD\xA4\xAC\n", TextEncoding::Detect, TextEncoding::EucJp,
         u"\u732B\u304C"},
        {"iso-2022-jp", "\x1B$BG-$,\x1B(B\n", TextEncoding::Detect, TextEncoding::Iso2022Jp,
         u"\u732B\u304C"},
        {"latin-1", "caf\xE9 cr\xE8me\n", TextEncoding::Detect, TextEncoding::Latin1,
         u"caf\u00E9 cr\u00E8me"},
        {"latin-1 like shift_jis", "\xE9t\xE9\n", TextEncoding::Detect, TextEncoding::Latin1,
         u"\u00E9t\u00E9"},
        {"utf-8", "caf\xC3\xA9\n", TextEncoding::Detect, TextEncoding::Utf8, u"caf\u00E9"},
        {"named shift_jis", "\xE9t\xE9s\n", TextEncoding::ShiftJis, TextEncoding::ShiftJis,
         u"\u9A01\u99F8"},
        {"named latin-1", "caf\xC3\xA9", TextEncoding::Latin1, TextEncoding::Latin1,
         u"caf\u00C3\u00A9"},
        {"named utf-16", std::string("o\0k\0", 4), TextEncoding::Utf16, TextEncoding::Utf16, u"ok"},
    };
    for (const auto& c : cases) {
        TextLineReader reader(Write(c.bytes), TextLineReader::kNoPieceLimit, c.given);
        std::u16string line;
        ASSERT_TRUE(reader.Next(line)) << c.name;
        EXPECT_EQ(line, c.firstLine) << c.name;
        EXPECT_EQ(reader.Encoding(), c.read) << c.name;
    }
    EXPECT_EQ(TextEncodingFromName("Shift_JIS"), TextEncoding::ShiftJis);
    EXPECT_EQ(TextEncodingFromName("EUC-JP"), TextEncoding::EucJp);
    EXPECT_EQ(TextEncodingFromName("ebcdic"), std::nullopt);
}

TEST_F(TextLineReaderTest, TextNotInItsEncodingOrNoFileIsAnErrorThatNamesItAndWhy) {
    // The second row has five bytes: the mark, one whole character and a single byte that lacks
    // its other half. The third begins like a UTF-8 mark but goes on with 'x', so EF BB must come
    // back as text and fail there.
    const struct {
        std::string bytes;
        TextEncoding encoding;
    } cases[] = {
        {"good\nbad \xFF\xFE\xFD\n", TextEncoding::Utf8},
        {std::string("\xFF\xFEo\0k", 5), TextEncoding::Detect},
        {"\xEF\xBBx", TextEncoding::Utf8},
    };
    for (const auto& c : cases) {
        // Built outside EXPECT_THROW: in these cases the constructor succeeds and the error comes
        // from Next.
        TextLineReader reader(Write(c.bytes), TextLineReader::kNoPieceLimit, c.encoding);
        EXPECT_THROW(
            {
                for (std::u16string line; reader.Next(line);) {
                }
            },
            InputError)
            << c.bytes;
    }
    // A stream is detected by its first line: a later line in another encoding is an error.
    std::istringstream stream("good\nbad \xE9\n");
    // The sample ends after "good", which is valid UTF-8, so that encoding is fixed before the
    // byte E9 is seen.
    TextLineReader reader(stream, "standard input", TextLineReader::kNoPieceLimit);
    std::u16string line;
    EXPECT_TRUE(reader.Next(line));
    EXPECT_THROW(reader.Next(line), InputError);

    const auto message = [](const std::string& name) {
        try {
            TextLineReader reader(name);
        } catch (const InputError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message("/nonexistent/text.txt"),
              "/nonexistent/text.txt: cannot open: No such file or directory");
    EXPECT_EQ(message("/"), "/: is a folder, not a file");
}

// A stream of one line that never ends, as /dev/zero is.
class EndlessLine : public std::streambuf {
  protected:
    // Offers the same block again each time it is used up and never reports an end. A reader that
    // waited for the line feed or for the end of the input would not return.
    int_type underflow() override {
        setg(block_, block_, block_ + sizeof block_);
        return traits_type::to_int_type(block_[0]);
    }

  private:
    // Holds a two-byte character, so the decoder gets more than ASCII, and no line feed.
    char block_[4096] = {'x', 'y', ' ', '\xC3', '\xA9', ' '};  // the rest NULs
};

TEST(TextLineReaderPieces, ALineWithoutEndComesInBoundedPieces) {
    EndlessLine endless;
    std::istream in(&endless);
    // Detection runs here too and has to stop at its own size limit, as no line feed ever comes.
    TextLineReader reader(in, "endless", 1000);
    std::u16string piece;
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(reader.Next(piece));
        EXPECT_LE(piece.size(), 1000u);
        EXPECT_FALSE(piece.empty());
        // No piece may claim to be the last one, since the end of the line is never read.
        EXPECT_TRUE(reader.LineGoesOn());
    }
}

TEST(TextLineReaderPieces, PiecesOfALongLineJoinToIt) {
    const std::string longWord(3000, 'a');
    const std::string line = "Some words. " + longWord + " The dog runs. \xE2\x80\x94 end";
    std::istringstream in(line + "\nnext\n");
    TextLineReader reader(in, "text", 1000);
    std::vector<std::u16string> pieces;
    for (std::u16string piece; reader.Next(piece);) {
        pieces.push_back(piece);
        // Stops at the last piece of the long line, so that "next" is still unread for the checks
        // below.
        if (!reader.LineGoesOn()) break;
    }
    EXPECT_TRUE(reader.LineEnded());
    // The rest of the long word, cut at the limit, is a piece of its own: the sentence after it
    // does not share a piece with it.
    const std::vector<std::u16string> expected = {u"Some words.",
                                                  u" " + std::u16string(999, u'a'),
                                                  std::u16string(1000, u'a'),
                                                  std::u16string(1000, u'a'),
                                                  u"a",
                                                  u" The dog runs. \u2014 end"};
    EXPECT_TRUE(pieces == expected);
    std::u16string next;
    ASSERT_TRUE(reader.Next(next));
    EXPECT_TRUE(next == u"next");
    // The final line feed ends "next" and does not begin another, empty line.
    EXPECT_FALSE(reader.Next(next));
}

}  // namespace
