/*
 * Keeps the names of the standard kinds, registers them and gives out new tokens. The registration
 * runs as a static object is built, so the registry gets its numbers without a call from
 * elsewhere. Serial numbers are handed out under a lock, which lets stages on several threads
 * share one counter.
 */
#include "engine-server/pipeline/token.h"

#include <array>
#include <string>

#include "framework/token_kind_registry.h"

namespace {

// The index is the kind number, so the order must match TokenKind and the gap at 32 must stay.
constexpr std::array<std::string_view, 69> kStandardNames = {
    "Bad",
    "EOF",
    "EndOfSentence",
    "Separator",
    "Newline",
    "Semicolon",
    "Dash",
    "NonClosingHyphen",
    "QuestionMark",
    "ExclamationMark",
    "OpenQuote",
    "CloseQuote",
    "OpenParen",
    "CloseParen",
    "OpenBracket",
    "CloseBracket",
    "OpenBrace",
    "CloseBrace",
    "Period",
    "Number",
    "Bullet",
    "Space",
    "Tab",
    "Word",
    "SingleOpenQuote",
    "SingleCloseQuote",
    "ContinueSentence",
    "NumberSequence",
    "PhoneNumber",
    "InternetName",
    "Colon",
    "IgnoredEndOfSentence",
    "",  // 32 is never registered
    "Minus",
    "Plus",
    "UserCancel",
    "StopTranslating",
    "StartTranslating",
    "NoTranslate",
    "SkippedSent",
    "TokenBreak",
    "StartSelectionRegion",
    "EndSelectionRegion",
    "POSNoun",
    "EndPOSNoun",
    "POSVerb",
    "EndPOSVerb",
    "POSAdjective",
    "EndPOSAdjective",
    "POSAdverb",
    "EndPOSAdverb",
    "POSAuxiliary",
    "EndPOSAuxiliary",
    "POSConjunction",
    "EndPOSConjunction",
    "POSGroup",
    "EndPOSGroup",
    "POSNounPhrase",
    "EndPOSNounPhrase",
    "POSVerbPhrase",
    "EndPOSVerbPhrase",
    "POSPrepPhrase",
    "EndPOSPrepPhrase",
    "POSLiteral",
    "EndPOSLiteral",
    "POSAdjPhrase",
    "EndPOSAdjPhrase",
    "POSAdverbPhrase",
    "EndPOSAdverbPhrase",
};

// Registers the standard and part-of-speech marker kinds with their fixed numbers while the
// registry lives (every module's user object keeps it).
class StandardKindRegistration {
  public:
    // Starts at 2, so "Bad" and "EOF" are not registered from here.
    StandardKindRegistration() {
        for (std::size_t kind = kEndOfSentence; kind < kStandardNames.size(); ++kind)
            if (!kStandardNames[kind].empty())
                TokenKindRegistry::RegisterKind(std::string(kStandardNames[kind]),
                                                static_cast<std::int32_t>(kind));
    }

  private:
    // Members are built before the constructor body, so the registry is held before the first
    // RegisterKind.
    TokenKindRegistry::User user_;
};

const StandardKindRegistration registration;

}  // namespace

std::string_view StandardTokenKindName(unsigned kind) {
    return kind < kStandardNames.size() ? kStandardNames[kind] : std::string_view();
}

// The test comes before the increment, so last_ stays at 0xFFFFFF and later calls throw as well.
// One more would be 0x1000000, which shifted by 8 bits leaves serial 0.
Token TokenIdCounter::NewToken(unsigned kind) {
    std::lock_guard guard(lock_);
    if (last_ >= kLastSerial) throw TokenSerialsExhausted();
    ++last_;
    return MakeToken(kind, last_);
}

std::uint32_t TokenIdCounter::LastSerial() const {
    std::lock_guard guard(lock_);
    return last_;
}
