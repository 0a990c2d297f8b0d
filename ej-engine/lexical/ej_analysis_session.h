// The analysis session: everything the core keeps for one English sentence.
// What is here so far serves the lexical step; the parse stage adds its own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ej-engine/dictionary/dictionary_model.h"
#include "ej-engine/lexical/domain_state.h"
#include "ej-engine/lexical/lexical_chart.h"
#include "ej-engine/lexical/sentence_token_services.h"
#include "ej-engine/lexical/user_pos_settings.h"
#include "ej-engine/lexical/word_lookup_result.h"

namespace ej {

// The style's choice for "they" as a code, 41 "Any" to 44 "Combined", and the translation classes
// it lets through: 1 a person (彼ら), 2 a thing (それら), 3 both written together.
struct TheyTranslation {
    std::array<bool, 3> flags{true, true, true};
    std::uint32_t code = 41;

    // 41 lets every class through, 42 to 44 one each; an unknown code is taken as 41.
    static TheyTranslation FromCode(std::uint32_t code) {
        TheyTranslation they;
        if (code >= 42 && code <= 44) {
            they.code = code;
            they.flags = {code == 42, code == 43, code == 44};
        }
        return they;
    }
};

// The per-chain copy of the translation-style options a session starts from.
struct EJTranslationSettings {
    std::uint8_t dictionaryFlag = 0;
    std::uint32_t dictionaryCount = 0;
    float dictionaryWeightBase = -7.0f;
    std::map<std::uint16_t, float> dictionaryWeights;  // by dictionary number
    std::int16_t mode = 1;
    std::uint8_t shortenRepeatedLetters = 0;
    std::uint8_t fragmentFallback = 1;
    std::int16_t speed = 10;  // 0 "Best" to 100 "Fastest"
    std::array<bool, 20> technicalFields{};
    TheyTranslation theyTranslation;
    // The transfer's word-class check of a reading against a cell's preferred one (preferred
    // first): a cell pruned to its preferred reading keeps the readings it accepts too. Without
    // one, only the preferred reading itself stays.
    bool (*sameWordClass)(const FinePOS_EX& preferred, const FinePOS_EX& reading) = nullptr;
};

// How much the user's learned translations count: a percentage and its
// weight, p x 0.11 x 0.01.
struct ScoreWeight {
    std::uint32_t percentage = 20;
    float value = 0.11f;
};

// A word no dictionary knows: its text and start offset.
using UnknownWordCallback = std::function<void(std::string_view text, std::uint32_t start)>;

// Results of the lexical step.
inline constexpr int kLexicalStepKnown = 0;
inline constexpr int kLexicalStepSomeUnknown = 56;
inline constexpr int kLexicalStepMostlyUnknown = 57;

inline constexpr std::uint16_t kTempDictANumber = 30003;
inline constexpr std::uint16_t kTempDictBNumber = 30002;

class EJAnalysisSession {
  public:
    explicit EJAnalysisSession(const EJTranslationSettings& settings);

    // Copies of the classifier's outputs; starts a new sentence.
    void SetSentence(const WordLookupResults& records, const CompoundCandidates& candidates,
                     const PhraseLookups& phrases, bool fragmentMode);
    // The tokens and their texts, for the source text of spans.
    void SetTokenSource(const SentenceTokenServices* services, std::vector<std::uint32_t> tokens);
    std::uint16_t AddUserPOSSetting(const UserPOSSetting& request, UserPOSSetting& out);
    const UserPOSSettings& GetUserPOSSettings() const { return userPOSSettings; }
    // Builds the lexical chart with the dictionary set; 0, 56 or 57.
    int RunLexicalStep(UnknownWordCallback callback, std::uint32_t value,
                       const Dictionary_EX& dictionary);

    // "{" + the source text of the tokens first..last (record indexes) + "}".
    std::string SpanSourceText(std::size_t first, std::size_t last) const;
    // The session's temporary dictionary for a dictionary number, made on first use.
    Dictionary_EX TemporaryDictionaryFor(std::uint16_t number);
    // Smaller is more important.
    float DictionaryWeight(std::uint16_t number) const;
    void NoteUnknownWord(std::string_view text, std::uint32_t start) const {
        if (progressCallback) progressCallback(text, start);
    }

    EJTranslationSettings settings;
    std::uint8_t honorPriority1 = 1;
    std::uint8_t honorPriority2 = 1;
    std::uint8_t technicalText = 0;
    std::uint16_t mode = 1;
    std::uint16_t speed = 10;
    std::uint16_t pruneItemLimit = 0;
    float pruneMargin = 1.0f;
    float pruneThreshold = 3.0e38f;
    std::uint8_t transDialog = 0;
    std::uint8_t transParenAtEnd = 0;
    ScoreWeight scoreWeight;
    std::uint8_t flags = 0;  // 0x01 single best, 0x02 fragment cover done, 0x04 fragment mode
    UnknownWordCallback progressCallback;
    std::size_t tokenCount = 0;
    int analysisMode = 0;

    LexicalChart chart;
    std::vector<LexicalItemValue> lexicalItems;
    WordLookupResults tokenRecords;
    CompoundCandidates compoundCandidates;
    PhraseLookups phraseLookups;
    UserPOSSettings userPOSSettings;
    Dictionary_EX tempDictA;
    Dictionary_EX tempDictB;
    DomainState domainState;

  private:
    const SentenceTokenServices* tokenServices_ = nullptr;
    std::vector<std::uint32_t> tokens_;
    std::map<std::uint16_t, Dictionary_EX> temporaryDictionaries_;
};

inline constexpr std::uint8_t kSingleBestMode = 0x01;
inline constexpr std::uint8_t kFragmentCoverDone = 0x02;
inline constexpr std::uint8_t kFragmentModeRequested = 0x04;

}  // namespace ej
