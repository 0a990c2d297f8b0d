// The command-line client's input, one line at a time: a text file or standard input in UTF-8
// or UTF-16 (with its byte-order mark), read as it is used so that memory does not grow with
// the text, and a line too long for one translation handed out in pieces as it is read, so that
// memory does not grow with the line either.
#pragma once

#include <cstddef>
#include <fstream>
#include <istream>
#include <stdexcept>
#include <string>

// A file that cannot be opened or is not in a known encoding.
class InputError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TextLineReader {
  public:
    static constexpr std::size_t kNoPieceLimit = static_cast<std::size_t>(-1);

    // "-" reads standard input. Throws InputError when the file cannot be opened. A line longer
    // than pieceLimit characters comes in pieces of at most that many, cut where TextPieceEnd
    // cuts.
    explicit TextLineReader(const std::string& name, std::size_t pieceLimit = kNoPieceLimit);
    // Reads a stream the caller keeps open; displayName names it in messages.
    TextLineReader(std::istream& in, std::string displayName, std::size_t pieceLimit);
    TextLineReader(const TextLineReader&) = delete;
    TextLineReader& operator=(const TextLineReader&) = delete;

    // The next line, or the next piece of a long one, without its line feed (a carriage return
    // before it stays); false at the end. Throws InputError for text that is not in the file's
    // encoding.
    bool Next(std::u16string& line);
    // Whether the line Next gave last ended with a line feed.
    bool LineEnded() const { return lineEnded_; }
    // Whether the line Next gave last goes on in the next piece.
    bool LineGoesOn() const { return lineGoesOn_; }

  private:
    void ReadByteOrderMark();
    // Reads a bounded part of the current line into pending_.
    void ReadSome();
    void ReadSomeUtf8();
    void ReadSomeUtf16();
    [[noreturn]] void ThrowUnknownEncoding() const;

    std::string displayName_;
    std::ifstream file_;
    std::istream* in_;
    std::size_t pieceLimit_;
    bool utf16_ = false;
    bool lineEnded_ = false;
    bool lineGoesOn_ = false;
    bool lineStarted_ = false;  // a byte or the line feed of the current line was read
    bool lineRead_ = false;     // the current line's end (a line feed or the input's) was read
    bool lineFeed_ = false;     // ...and it was a line feed
    bool inputEnded_ = false;
    std::string bytes_;       // read, not yet decoded: the start of a character cut by a read
    std::u16string pending_;  // decoded, not yet handed out
    char16_t before_ = u' ';  // the last character handed out of the current line
};
