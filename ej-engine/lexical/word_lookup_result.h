// The token records of a sentence as the analysis core sees them, and the two
// side lists the lexical classifier makes with them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ej-engine/dictionary/dictionary_model.h"

namespace ej {

// Token kinds the records carry: the pipeline's kind numbers, plus the core's
// own kind for a run of periods.
enum RecordTokenKind : unsigned {
    kNoTokenKind = 0,
    kNewlineKind = 4,
    kSemicolonKind = 5,
    kDashKind = 6,
    kNonClosingHyphenKind = 7,
    kQuestionMarkKind = 8,
    kExclamationMarkKind = 9,
    kOpenQuoteKind = 10,
    kCloseQuoteKind = 11,
    kOpenParenKind = 12,
    kCloseParenKind = 13,
    kOpenBracketKind = 14,
    kCloseBracketKind = 15,
    kOpenBraceKind = 16,
    kCloseBraceKind = 17,
    kPeriodKind = 18,
    kNumberKind = 19,
    kBulletKind = 20,
    kSpaceKind = 21,
    kTabKind = 22,
    kWordKind = 23,
    kNumberSequenceKind = 27,
    kPhoneNumberKind = 28,
    kInternetNameKind = 29,
    kColonKind = 30,
    kDotDotKind = 32,
    kMinusKind = 33,
    kPlusKind = 34,
};

constexpr unsigned TokenKindOf(std::uint32_t token) { return token & 0xFF; }
constexpr std::uint32_t TokenSerialOf(std::uint32_t token) { return token >> 8; }
constexpr std::uint32_t WithTokenKind(std::uint32_t token, unsigned kind) {
    return (token & ~0xFFu) | (kind & 0xFF);
}

// caseFlags
inline constexpr std::uint8_t kInitialCapital = 0x01;
inline constexpr std::uint8_t kLowerCase = 0x02;
inline constexpr std::uint8_t kInnerCapital = 0x04;
inline constexpr std::uint8_t kAllCapitals = 0x08;
inline constexpr std::uint8_t kAllCapsItem = 0x10;
// lexFlags
// "'s" after a word that owns what follows ("the brush's size").
inline constexpr std::uint8_t kPossessive = 0x01;
inline constexpr std::uint8_t kTimeNumber = 0x40;
inline constexpr std::uint8_t kHourNumber = 0x80;
inline constexpr std::uint8_t kFinalPunctuationPair = 0x22;

struct WordLookupResult {
    std::uint8_t caseFlags = 0;
    std::uint32_t token = 0xFFFFFF00;  // kind 0, serial 0xFFFFFF
    std::string text;                  // Shift-JIS, or a class name such as "zxjCR"
    // Byte offsets in the sentence's Shift-JIS text; 32 bits, so that a
    // sentence past 64 KB cannot wrap them.
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::vector<FinePOS_EX> entries;
    std::int16_t hyphenStarts = 0;
    std::int16_t hyphenEnds = 0;
    std::uint8_t lexFlags = 0;
    bool spaceAfter = false;

    unsigned Kind() const { return TokenKindOf(token); }
    bool Has(std::uint8_t flag) const { return (caseFlags & flag) != 0; }
};

enum CompoundCandidateKind : std::uint32_t {
    kHyphenWordSequence = 1,
    kHyphenDigitSequence = 2,
    kCapitalSequence = 3,
};

struct CompoundCandidate {
    std::uint32_t kind = 0;
    std::string text;  // empty for a capital sequence
    std::uint32_t first = 0;
    std::uint32_t last = 0;  // inclusive
};

struct PhraseLookup {
    std::string text;  // headword to look up over first..last
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    bool replaces = false;  // the span's own readings give way to the headword's
    // A contraction stands for a function word: the headword's noun readings
    // ("us" as the country, "has" as a plural) are not what it says.
    bool functionWord = false;
};

using WordLookupResults = std::vector<WordLookupResult>;
using CompoundCandidates = std::vector<CompoundCandidate>;
using PhraseLookups = std::vector<PhraseLookup>;

// Texts that begin with "zxj" are class texts: punctuation and other non-words.
inline bool IsClassText(const std::string& text) { return text.rfind("zxj", 0) == 0; }

}  // namespace ej
