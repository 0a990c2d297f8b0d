// The analysis and generation core as the translation chains call it: one session per sentence,
// loaded with the sentence's tokens, parsed, then asked for the Japanese sentence and its word
// alignment.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ej-engine/lexical/hit_limit_exception.h"
#include "engine-server/frame/ej_translation_options.h"
#include "engine-server/pipeline/token.h"

class TokenTextStore;

// The core's allocation failed; the sentence is not translated.
class CoreAllocationFailure : public std::runtime_error {
  public:
    CoreAllocationFailure() : std::runtime_error("analysis core allocation failed") {}
};
// Leaves the whole request silently.
class SilentExitException : public std::runtime_error {
  public:
    SilentExitException() : std::runtime_error("request left silently") {}
};

struct EJAnalysisSettings {
    DictionaryPriorityTable priorities;
    std::uint16_t breadthCount = 1;
    double breadthScaled = 0;
    int properNounCode = 13;
    int theyTranslationCode = 41;
    int styleCode = 21;
    int digitMode = 0;
    bool translationOfYou = false;
    std::int16_t speed = 10;
    bool firstAttempt = true;
    // 1 for the single translation; the alternatives translator asks for kAlternativesMode.
    std::int16_t mode = 1;
    bool dialogue = false;
    bool parenthesisAtEnd = false;
    bool shortenRepeatedLetters = false;
    bool articles = false;
    bool glosses = false;
    std::array<bool, 9> autoSelectAuxVerb{};
    std::array<int, 28> auxVerbChoices{};
    std::array<bool, 20> technicalFields{};
};

// One generation record; offsets and lengths count bytes of the code page 932 texts.
struct GenerationRecord {
    std::uint16_t targetStart = 0;
    std::uint16_t targetLength = 0;
    std::uint16_t sourceStart = 0;
    std::uint16_t sourceLength = 0;
    std::uint16_t dictionaryId = 0;
    std::uint16_t targetPartOfSpeech = 0;
    std::uint32_t dictionaryWordLength = 0;
    std::uint32_t sourcePartOfSpeech = 0;
    std::uint32_t fourth = 0;
};

// A part of speech a client fixed on a span of the sentence (character positions).
struct POSSettingRecord {
    std::uint16_t code = 0;
    std::uint16_t start = 0;
    std::uint16_t end = 0;
    friend bool operator==(const POSSettingRecord&, const POSSettingRecord&) = default;
};

using LearningContext = std::array<std::uint32_t, 3>;

// Results of a parse.
enum : int {
    kParseUsable = 0,
    kParseNoParse = 61,
    kParseUsable62 = 62,
    kParseCancelled = 81,
    kParseUsable83 = 83
};
inline bool IsUsableParse(int code) {
    return code == kParseUsable || code == kParseUsable62 || code == kParseUsable83;
}
// The word-note pass refuses the sentence.
inline constexpr int kWordNotesRefuse = 57;
// The readings the analysis keeps when alternatives are wanted.
inline constexpr std::int16_t kAlternativesMode = 20;
// A span that stands for the whole sentence.
inline constexpr std::uint16_t kWholeSentenceEnd = 0xFFFF;

// The alternative readings of a parsed session.
class AlternativesGenerator {
  public:
    virtual ~AlternativesGenerator() = default;
    // About a span of the sentence in character positions ((0, kWholeSentenceEnd): all of it):
    // true when it has a single reading; otherwise count gets the number of alternatives.
    virtual bool AskSpan(std::uint16_t start, std::uint16_t end, std::uint16_t* count) = 0;
    // The next GenerateJapanese of the session produces alternative n.
    virtual void SelectAlternative(std::uint16_t n) = 0;
};

class EJAnalysisSession {
  public:
    virtual ~EJAnalysisSession() = default;

    virtual void SetFlags(bool honourPriority1, bool honourPriority2, bool technical) = 0;
    virtual void SetLearningContext(const LearningContext& context) = 0;
    virtual LearningContext GetLearningContext() const = 0;

    // The lexical stage: looks the sentence's words up and loads the chart. tokensGiven tells
    // whether the sentence ends with its "EndOfSentence" (the session then keeps the tokens).
    virtual void LoadSentence(const TokenTextStore& store, const std::vector<Token>& sentence,
                              bool tokensGiven,
                              const std::set<std::uint32_t>* numberingPeriods) = 0;
    // 0-5 after the lexical stage; 0 and 1 may go on.
    virtual int State() const = 0;
    virtual int LexicalTokenCount() const = 0;
    // Words of the sentence the analysis knows nothing of, each as code page 932 text and a
    // character offset in the sentence; the answer is kWordNotesRefuse or 0.
    virtual int CollectWordNotes(
        const std::function<void(std::string_view note, std::uint32_t offset)>& callback) = 0;

    // 0 applied, 131 or 132 refused (conflicting gets the listed record it clashes with).
    virtual int ApplyPOSSetting(const POSSettingRecord& record, POSSettingRecord* conflicting) = 0;
    virtual std::vector<POSSettingRecord> GetPOSSettings() const = 0;
    virtual bool HasWords() const = 0;

    // Result codes as above; may throw ej::HitLimitException.
    virtual int Parse() = 0;
    virtual void ResetTransferState() = 0;
    // The Japanese sentence (code page 932) and its word alignment.
    virtual void GenerateJapanese(std::string* japanese,
                                  std::vector<GenerationRecord>* records) = 0;
    // A piece of the Japanese text with the source's own characters back where the session held
    // stand-ins for those code page 932 lacks.
    virtual std::u16string RestoreSourceCharacters(std::u16string_view text) const {
        return std::u16string(text);
    }
    // Characters of the loaded sentence that code page 932 lacks and that found no stand-in:
    // they reached the core as "?".
    virtual std::size_t LostCharacters() const { return 0; }
    // After a usable parse; the generator must not outlive the session.
    virtual std::unique_ptr<AlternativesGenerator> NewAlternativesGenerator() = 0;
};

class EJAnalysisCore {
  public:
    virtual ~EJAnalysisCore() = default;
    // A session that looks words up in the dictionary (the composite the translator made of
    // the request's dictionaries) and learns through it.
    virtual std::unique_ptr<EJAnalysisSession> NewSession(const EJAnalysisSettings& settings,
                                                          const ej::Dictionary_EX& dictionary) = 0;
};

// The settings a chain hands the analysis for its options.
EJAnalysisSettings MakeAnalysisSettings(const EJTranslationOptions& options);
