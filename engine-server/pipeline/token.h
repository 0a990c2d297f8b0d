// Tokens: 32-bit values with the kind in the low byte and a serial number above.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <string_view>

using Token = std::uint32_t;

// Kind numbers of the pipeline; the names are those registered for them.
enum TokenKind : unsigned {
    kBad = 0,
    kEOF = 1,
    kEndOfSentence = 2,
    kSeparator = 3,
    kNewline = 4,
    kSemicolon = 5,
    kDash = 6,
    kNonClosingHyphen = 7,
    kQuestionMark = 8,
    kExclamationMark = 9,
    kOpenQuote = 10,
    kCloseQuote = 11,
    kOpenParen = 12,
    kCloseParen = 13,
    kOpenBracket = 14,
    kCloseBracket = 15,
    kOpenBrace = 16,
    kCloseBrace = 17,
    kPeriod = 18,
    kNumber = 19,
    kBullet = 20,
    kSpace = 21,
    kTab = 22,
    kWord = 23,
    kSingleOpenQuote = 24,
    kSingleCloseQuote = 25,
    kContinueSentence = 26,
    kNumberSequence = 27,
    kPhoneNumber = 28,
    kInternetName = 29,
    kColon = 30,
    kIgnoredEndOfSentence = 31,
    kMinus = 33,
    kPlus = 34,
    kUserCancel = 35,
    kStopTranslating = 36,
    kStartTranslating = 37,
    kNoTranslate = 38,
    kSkippedSent = 39,
    kTokenBreak = 40,
    kStartSelectionRegion = 41,
    kEndSelectionRegion = 42,
    kPOSNoun = 43,
    kEndPOSAdverbPhrase = 68,
    // Markup kinds of the SGML tokenizer; they have no registered name.
    kStartTag = 69,
    kEndTag = 70,
    kCharRef = 71,
    kCommentStart = 72,
    kCommentEnd = 73,
};

constexpr unsigned KindOf(Token token) { return token & 0xFF; }
constexpr std::uint32_t SerialOf(Token token) { return token >> 8; }
constexpr Token MakeToken(unsigned kind, std::uint32_t serial) {
    return (kind & 0xFF) | (serial << 8);
}
// Same serial, another kind (an end of sentence that is ignored, a settled quote...).
constexpr Token WithKind(Token token, unsigned kind) { return (token & ~0xFFu) | (kind & 0xFF); }

// The registered name of a standard kind (0-68 but 32); empty for others.
std::string_view StandardTokenKindName(unsigned kind);

// A chain ran out of 24-bit serial numbers; texts of older tokens would be mixed up.
class TokenSerialsExhausted : public std::runtime_error {
  public:
    TokenSerialsExhausted() : std::runtime_error("token serial numbers exhausted") {}
};

// One per chain: hands out serial numbers from 1.
class TokenIdCounter {
  public:
    static constexpr std::uint32_t kLastSerial = 0xFFFFFF;

    TokenIdCounter() = default;
    explicit TokenIdCounter(std::uint32_t lastSerial) : last_(lastSerial) {}

    // Throws TokenSerialsExhausted once kLastSerial has been given.
    Token NewToken(unsigned kind);
    std::uint32_t LastSerial() const;

  private:
    mutable std::mutex lock_;
    std::uint32_t last_ = 0;
};
