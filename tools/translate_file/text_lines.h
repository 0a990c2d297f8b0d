// The command-line client's input, one line at a time: a text file or standard input in UTF-8
// or UTF-16 (with its byte-order mark), read as it is used so that memory does not grow with
// the text, and lines too long for one translation cut into pieces.
#pragma once

#include <cstddef>
#include <fstream>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A file that cannot be opened or is not in a known encoding.
class InputError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TextLineReader {
  public:
    // "-" reads standard input. Throws InputError when the file cannot be opened.
    explicit TextLineReader(const std::string& name);
    TextLineReader(const TextLineReader&) = delete;
    TextLineReader& operator=(const TextLineReader&) = delete;

    // The next line without its line feed (a carriage return before it stays); false at the
    // end. Throws InputError for text that is not in the file's encoding.
    bool Next(std::u16string& line);
    // Whether the line Next gave last ended with a line feed.
    bool LineEnded() const { return lineEnded_; }

  private:
    bool NextUtf8(std::u16string& line);
    bool NextUtf16(std::u16string& line);
    [[noreturn]] void ThrowUnknownEncoding() const;

    std::string displayName_;
    std::ifstream file_;
    std::istream* in_;
    bool utf16_ = false;
    bool lineEnded_ = false;
    std::string bytes_;
};

// The line in pieces of at most limit characters, cut where TextPieceEnd cuts.
std::vector<std::u16string_view> SplitLongLine(std::u16string_view line, std::size_t limit);
