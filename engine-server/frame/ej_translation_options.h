// The options of one translation request as the chains read them, and what the chains derive
// from them for the analysis.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine-server/frame/chain_dictionaries.h"
#include "engine-server/frame/tbe_archive.h"

class EJAnalysisCore;

struct EJTranslationOptions {
    DictionaryList dictionaries;  // the style's order
    // Composites over the style's dictionaries, shared by the chains of the style; null: each
    // use makes its own.
    std::shared_ptr<CompositeDictionaryPool> composites;
    int speed = 50;  // "TranslationSpeed": 100, 75, 50, 25, 0
    bool honorPriority1 = false;
    bool honorPriority2 = false;
    bool showArticles = false;
    bool dialogue = false;
    bool parenthesisAtEnd = false;
    bool shortenRepeatedLetters = false;
    int politeness = 0;  // "Da" 0, "Desu" 1, "Dearu" 2
    std::array<bool, 9> autoSelectAuxVerb{};
    std::array<int, 28> auxVerbChoices{};
    int textDomain = 0;   // "General" 0, "Technical" 1
    int properNouns = 1;  // "English" 0, "Japanese" 1 (the default style's), "JapEng" 2
    int breadth = 1;
    int theyTranslation = 0;   // "Any" 0, "Human" 1, "NonHuman" 2, "Combined" 3
    int digitTranslation = 2;  // "DBCS" 0, "ASCII" 1, "Unchanged" 2
    int translationOfYou = 0;  // "Include" 0, "Remove" 1
    bool showGlosses = false;
    bool useFuzzy = false;
    bool anyFormality = false;
    int fuzzyStrength = 60;
    std::array<bool, 20> technicalFields{};
    std::string userSentenceEndFile;  // empty: no user conditions
    // The style's example archives in its list order; the chain searches them before analysis.
    TBEArchiveList archives;
    // The analysis and generation core the chains translate with; none: sentences pass through.
    EJAnalysisCore* core = nullptr;
};

// What the chains read of the cached preferences of the request's style.
struct ChainPreferences {
    bool htmlInput = false;
    bool sgmlInput = false;
    bool handleEMailPrefixes = false;  // "HandleInputEMailPrefixes"
    std::string preEditFile;           // empty unless "UsePreEdit"
    std::string postEditFile;          // empty unless "UsePostEdit"
    // The id the client knows (the place in the style's dictionary list, 99999 for none) of
    // each dictionary number of the style's set; without a style the numbers stay.
    std::optional<std::map<std::uint16_t, std::int32_t>> clientDictionaryIds;

    bool IsHTMLInput() const { return htmlInput; }
    bool IsSGMLInput() const { return sgmlInput; }
    bool StripEMailPrefixes() const { return handleEMailPrefixes && !htmlInput && !sgmlInput; }
};

// 0 ids 1..99 and unknown classes, 1 user (10000..30000), 2 technical (100..997), 3 id 30002,
// 4 id 30003.
int ClassifyDictionaryById(std::uint16_t id);
bool IsDictionaryId1To99(std::uint16_t id);
bool IsDictionaryId100To997(std::uint16_t id);
bool IsDictionaryId10000To30000(std::uint16_t id);

// Weights of the request's dictionaries; a smaller weight is a preferred dictionary.
class DictionaryPriorityTable {
  public:
    DictionaryPriorityTable() = default;
    explicit DictionaryPriorityTable(const DictionaryList& dictionaries);

    // Temporary dictionaries (30001 and above) come after every listed one; other unlisted ids
    // get the same.
    double Weight(std::uint16_t id) const;
    double Spread() const { return spread_; }
    // Every listed dictionary's weight by id.
    const std::map<std::uint16_t, double>& Weights() const { return weights_; }
    bool IsNormalised() const { return normalised_; }

  private:
    bool normalised_ = false;
    double spread_ = 0;
    std::map<std::uint16_t, double> weights_;
};

// The dictionary id the client knows for an alignment entry: 99999 when the request's list does
// not hold it.
std::int32_t MapAlignmentDictionaryId(const DictionaryList& dictionaries, std::uint16_t id);
