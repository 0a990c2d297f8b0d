// Runs a byte-oriented flex scanner over UTF-16 text: every code unit goes through a class
// table to one byte, and the code units are kept beside the scanner for the token texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine-server/pipeline/token.h"

// An error of the scanner engine, such as a match longer than its buffer.
class FlexScannerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class CharClassTable {
  public:
    struct Range {
        char16_t first, last;
        unsigned char byteClass;
    };
    // ASCII stands for itself; other code units get otherClass unless a range names them
    // (later ranges win). U+0000 gets otherClass so that no class byte is a NUL.
    CharClassTable(unsigned char otherClass, std::initializer_list<Range> ranges);
    unsigned char operator[](char16_t c) const { return classes_[c]; }

  private:
    std::array<unsigned char, 0x10000> classes_;
};

// Shortcuts that decide what a scanner's rules would find ahead decide only within this distance
// of the token's start: a look-ahead that reaches past the scanners' 65,535-unit buffer is left
// to the rules, so that it still fails as they fail.
constexpr std::size_t kLookAheadShortcutLimit = 65000;

// For the address rules of the English scanners: an address lies within a run of characters
// that no address crosses (blanks, controls, the classes \x81-\x85) and needs one of a few marks
// in it (such as '@' or '/'). Asked at increasing positions, this reads each code unit once, so
// that the scanner need not look for an address along a long run from every character in it.
class AddressMarkLookout {
  public:
    AddressMarkLookout(const CharClassTable& classes, std::string_view marks)
        : classes_(classes), marks_(marks) {}
    // Whether the run from position at on (ahead holds the code units read from there) is known
    // to hold no mark; false when it holds one or its end has not been read yet.
    bool NoMarkAhead(std::u16string_view ahead, std::size_t at, bool inputEnded);

  private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    const CharClassTable& classes_;
    std::string_view marks_;
    std::size_t cursor_ = 0;        // the first code unit not looked at
    std::size_t lastMark_ = kNone;  // the last mark of the run before cursor_
    bool runEnded_ = false;         // the code unit at cursor_ ends the run
};

template <class FlexBase>
class Utf16FlexScanner : public FlexBase {
  public:
    // Runs the scanner once: the kind of the token and its code units (valid until the next
    // call); kEOF with no text at the end of input, and again on every later call.
    unsigned Scan(std::u16string_view* text) {
        if (ended_) {
            *text = {};
            return kEOF;
        }
        Trim();
        BeforeToken();
        const int kind = this->yylex();
        if (kind == kEOF) {
            ended_ = true;
            *text = {};
            return kEOF;
        }
        *text = std::u16string_view(units_).substr(matchStart_ - base_, matchLength_);
        return static_cast<unsigned>(kind);
    }

  protected:
    explicit Utf16FlexScanner(const CharClassTable& classes)
        : FlexBase(static_cast<std::istream*>(nullptr), nullptr), classes_(classes) {}

    // Delivers up to room code units; 0 at the end of input.
    virtual int ReadCodeUnits(char16_t* buffer, int room) = 0;
    // Whether nothing is left to read, also beyond what the scanner has seen so far.
    virtual bool SourceAtEnd() = 0;
    // Runs before each token is scanned; it may choose the start condition.
    virtual void BeforeToken() {}
    // Whether the source has reported its end to the scanner.
    bool SourceEnded() const { return sourceEnded_; }

    int LexerInput(char* buffer, int room) override {
        scratch_.resize(static_cast<std::size_t>(room));
        // flex moves an unfinished match to the front of its buffer and scans it again at every
        // read. A long one reads on, up to its own length and never past a token break or the
        // end, so that the reads grow with it and a long match costs time linear in its length.
        const std::size_t unfinished = Unscanned().size();
        int n = Read(scratch_.data(), room);
        while (n > 0 && n < room && unfinished >= kReadOnFrom &&
               static_cast<std::size_t>(n) < unfinished && scratch_[n - 1] != kTokenBreakUnit) {
            const int more = Read(scratch_.data() + n, room - n);
            if (more == 0) break;
            n += more;
        }
        for (int i = 0; i < n; ++i) buffer[i] = static_cast<char>(classes_[scratch_[i]]);
        units_.append(scratch_.data(), static_cast<std::size_t>(n));
        return n;
    }
    void LexerError(const char* message) override { throw FlexScannerError(message); }

    // For the actions: accept the current match (after any yyless) as a token of the kind.
    int Accept(int kind) {
        matchStart_ = consumed_;
        matchLength_ = static_cast<std::size_t>(this->YYLeng());
        consumed_ += matchLength_;
        return kind;
    }
    // For the actions: the current match reaches the end of all input.
    bool AtEndOfInput() {
        return base_ + units_.size() == consumed_ + static_cast<std::size_t>(this->YYLeng()) &&
               SourceAtEnd();
    }
    // For the actions: where the current match starts (in code units from the start of input)
    // and its code units.
    std::size_t MatchStart() const { return consumed_; }
    std::u16string_view CurrentMatch() const {
        return std::u16string_view(units_).substr(consumed_ - base_,
                                                  static_cast<std::size_t>(this->YYLeng()));
    }
    // The code units read from the source but not yet handed out as tokens.
    std::u16string_view Unscanned() const {
        return std::u16string_view(units_).substr(consumed_ - base_);
    }
    bool MatchHasTab() const {
        const char* text = this->YYText();
        return std::char_traits<char>::find(text, static_cast<std::size_t>(this->YYLeng()), '\t') !=
               nullptr;
    }

    // The code unit that stands for a "TokenBreak" in the input: no match runs across it.
    static constexpr char16_t kTokenBreakUnit = 0x0001;

  private:
    // Matches shorter than this read one source piece at a time, as the scanner asks.
    static constexpr std::size_t kReadOnFrom = 64;

    // ReadCodeUnits, asked no more once it has reported the end.
    int Read(char16_t* buffer, int room) {
        if (sourceEnded_) return 0;
        const int n = ReadCodeUnits(buffer, room);
        sourceEnded_ = n == 0;
        return n;
    }

    // Forgets code units of tokens already handed out.
    void Trim() {
        const std::size_t used = consumed_ - base_;
        if (used > 4096 && used * 2 > units_.size()) {
            units_.erase(0, used);
            base_ = consumed_;
        }
    }

    const CharClassTable& classes_;
    std::u16string units_;    // code units from absolute position base_ on
    std::u16string scratch_;  // one read
    std::size_t base_ = 0, consumed_ = 0, matchStart_ = 0, matchLength_ = 0;
    bool ended_ = false;
    bool sourceEnded_ = false;
};
