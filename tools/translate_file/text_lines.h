// The command-line client's input, one line at a time: a text file or standard input in UTF-8
// or UTF-16 (with its byte-order mark), or in Shift_JIS, EUC-JP, ISO-2022-JP or Latin-1, named
// or detected from the first bytes; read as it is used so that memory does not grow with
// the text, and a line too long for one translation handed out in pieces as it is read, so that
// memory does not grow with the line either.
#pragma once

#include <cstddef>
#include <fstream>
#include <istream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

// A file that cannot be opened or is not in a known encoding.
class InputError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class TextEncoding { Detect, Utf8, Utf16, ShiftJis, EucJp, Iso2022Jp, Latin1 };

// The encoding a user names ("utf-8", "shift_jis", "euc-jp", "latin-1", ...), case ignored.
std::optional<TextEncoding> TextEncodingFromName(std::string_view name);
// The names TextEncodingFromName knows, for messages and help.
constexpr const char* kTextEncodingNames = "utf-8, utf-16, shift_jis, euc-jp, iso-2022-jp, latin-1";

class TextLineReader {
  public:
    static constexpr std::size_t kNoPieceLimit = static_cast<std::size_t>(-1);

    // "-" reads standard input. Throws InputError, with the file's name and the reason, when
    // the file cannot be opened or is a folder. A line longer than pieceLimit characters comes
    // in pieces of at most that many, cut where TextPieceEnd cuts. Detect takes a byte-order
    // mark, else UTF-8 when the first bytes are UTF-8, else the Japanese encoding the bytes
    // show, else Latin-1. A legacy encoding is decoded whole when the reader starts.
    explicit TextLineReader(const std::string& name, std::size_t pieceLimit = kNoPieceLimit,
                            TextEncoding encoding = TextEncoding::Detect);
    // Reads a stream the caller keeps open; displayName names it in messages.
    TextLineReader(std::istream& in, std::string displayName, std::size_t pieceLimit,
                   TextEncoding encoding = TextEncoding::Detect);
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

    // The encoding being read (Detect no more once the reader has started).
    TextEncoding Encoding() const { return encoding_; }

  private:
    void Start(bool wholeFileSample);
    // Reads the rest of the input in a legacy encoding and reads on from its UTF-8 text.
    void DecodeWhole(std::string sample);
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
    TextEncoding encoding_;
    std::istringstream decoded_;              // a legacy input's text, in UTF-8
    std::unique_ptr<std::streambuf> replay_;  // the detection sample, then the rest of the input
    std::unique_ptr<std::istream> replayed_;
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
