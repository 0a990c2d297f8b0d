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

#include "engine-server/pipeline/address_start_lookout.h"
#include "engine-server/pipeline/char_class_table.h"
#include "engine-server/pipeline/token.h"

// An error of the scanner engine, such as a match longer than its buffer.
class FlexScannerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Shortcuts that decide what a scanner's rules would find ahead decide only within this distance
// of the token's start: a look-ahead that reaches past the scanners' 65,535-unit buffer is left
// to the rules, so that it still fails as they fail.
constexpr std::size_t kLookAheadShortcutLimit = 65000;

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
        int kind;
        try {
            kind = this->yylex();
        } catch (const FlexScannerError& e) {
            if (!CutsOverlongMatches() || std::string_view(e.what()) != kBufferOverflow) throw;
            kind = TakeOverlongMatch();
        }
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
    // Whether a match longer than the buffer becomes a word of what the buffer holds (see
    // TakeOverlongMatch) rather than an error: right for text, not for markup.
    virtual bool CutsOverlongMatches() const { return false; }
    // Whether the source has reported its end to the scanner.
    bool SourceEnded() const { return sourceEnded_; }

    int LexerInput(char* buffer, int room) override {
        const auto wanted = static_cast<std::size_t>(room);
        // flex moves an unfinished match to the front of its buffer and scans it again at every
        // read. A long one reads on, up to its own length and never past a token break or the
        // end, so that the reads grow with it and a long match costs time linear in its length.
        const std::size_t unfinished = given_ - consumed_;
        if (ReadAhead() == 0) ReadMore(wanted);
        while (ReadAhead() < wanted && unfinished >= kReadOnFrom && ReadAhead() < unfinished &&
               units_.back() != kTokenBreakUnit && ReadMore(wanted - ReadAhead())) {
        }
        const std::size_t n = std::min(wanted, ReadAhead());
        const char16_t* from = units_.data() + (given_ - base_);
        for (std::size_t i = 0; i < n; ++i) buffer[i] = static_cast<char>(classes_[from[i]]);
        given_ += n;
        return static_cast<int>(n);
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
        return given_ == consumed_ + static_cast<std::size_t>(this->YYLeng()) && ReadAhead() == 0 &&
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
        return std::u16string_view(units_).substr(consumed_ - base_, given_ - consumed_);
    }
    // Whether one of the address rules may match from the next token's start: reads on to the
    // first code unit no address holds, which the lookout then learns at once.
    bool AddressMayStart(AddressStartLookout& lookout) {
        const std::size_t at = consumed_;
        if (!lookout.Knows(at)) {
            std::size_t end = std::max(at, breakSearched_);
            for (;;) {
                const std::size_t read = base_ + units_.size();
                while (end < read && !lookout.IsBreak(units_[end - base_])) ++end;
                if (end < read || !ReadMore(kReadAheadPiece)) break;
            }
            breakSearched_ = end;
            lookout.Learn(at, std::u16string_view(units_).substr(at - base_, end - at));
        }
        return lookout.MayStart(at);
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

    static constexpr std::size_t kReadAheadPiece = 4096;
    static constexpr std::string_view kBufferOverflow =
        "input buffer overflow, can't enlarge buffer because scanner uses REJECT";

    // Code units read from the source but not yet given to the scanner.
    std::size_t ReadAhead() const { return base_ + units_.size() - given_; }
    // Reads up to room code units from the source after those read so far; false at the end
    // (ReadCodeUnits is asked no more once it has reported it).
    bool ReadMore(std::size_t room) {
        if (sourceEnded_) return false;
        // Grown only: the reads ask for rooms of different sizes, and growing it each time
        // would clear kilobytes for a read of a few characters.
        if (scratch_.size() < room) scratch_.resize(room);
        const int n = ReadCodeUnits(scratch_.data(), static_cast<int>(room));
        sourceEnded_ = n <= 0;
        if (sourceEnded_) return false;
        units_.append(scratch_.data(), static_cast<std::size_t>(n));
        return true;
    }
    // A match longer than the scanner's buffer is cut there: what the buffer holds becomes one
    // word, as written, and scanning goes on after it with an empty buffer, so that one
    // over-long token costs no more than itself.
    int TakeOverlongMatch() {
        matchStart_ = consumed_;
        matchLength_ = given_ - consumed_;
        consumed_ = given_;
        this->yy_flush_buffer(this->yy_buffer_stack[this->yy_buffer_stack_top]);
        return kWord;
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
    // Absolute positions: units_ starts at base_; given_ code units went to the scanner,
    // consumed_ went out as tokens; no break lies between a token's start and breakSearched_.
    std::size_t base_ = 0, given_ = 0, consumed_ = 0, matchStart_ = 0, matchLength_ = 0;
    std::size_t breakSearched_ = 0;
    bool ended_ = false;
    bool sourceEnded_ = false;
};
