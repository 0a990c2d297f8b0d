// Named word categories and the entries guessed for unknown words.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ej-engine/dictionary/dictionary_model.h"

namespace ej {

struct CategoryRow {
    const char* name;
    std::int32_t posCode;
    std::uint8_t flag;                    // value of fine-POS flag A
    std::array<const char*, 3> features;  // a first string "#" stands for the caller's text
    std::int32_t conjugationClass;
    const char* suffix;
    std::int16_t pValue;
};

// 150 rows; names are unique.
std::span<const CategoryRow> CategoryTable();
const CategoryRow* FindCategoryRow(std::string_view name);
bool LookupCategoryRow(std::string_view name, std::int32_t* posCode, FeatureStrings* features,
                       std::int32_t* conjugationClass, std::int16_t* pValue);

// The marker by which generation outputs the English word itself.
inline constexpr const char* kUseSurfaceForm = "zxqUSE_SURFACE_FORM";

// The index in the Japanese symbol list of a row's class number; 0 when it has none.
int CategoryJapaneseClassIndex(std::int32_t rowClass);

void ApplyCategoryRow(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase,
                      const std::string& callerText, const std::string& translation,
                      const CategoryRow& row);
// An unknown name changes nothing.
bool ApplyCategoryByName(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase,
                         const std::string& callerText, const std::string& translation,
                         std::string_view categoryName);

using GuessResult = std::vector<FinePOS_EX>;
using UsedCategoryRows = std::set<const CategoryRow*>;

Entry_EX GetOrAddEntry(const Dictionary_EX& dictionary, const std::string& word);
void AddCategoryCandidate(GuessResult& result, UsedCategoryRows& used,
                          std::string_view categoryName, const std::string& word,
                          const Dictionary_EX& scratch);
bool GuessByAffixRules(GuessResult& result, const std::string& word, const Dictionary_EX& scratch);
// The affix rules belong to the rewriting library, which this library cannot
// name: InstallEngineRewriting installs the guesser that GuessByAffixRules calls.
using AffixRuleGuesser = bool (*)(GuessResult& result, const std::string& word,
                                  const Dictionary_EX& scratch);
void InstallAffixRuleGuesser(AffixRuleGuesser guesser);
void GuessBySuffix(GuessResult& result, const std::string& word, const Dictionary_EX& scratch);
void GuessUnknownWordEntries(GuessResult& result, const std::string& word, bool affixRulesOnly,
                             const Dictionary_EX& scratch);

// Class bits of the part-of-speech guess.
enum POSClassBits : int { kAdjectiveBit = 1, kAdverbBit = 2, kNounBit = 4, kVerbBit = 8 };
// The class mask of a word, with its guessed base form when that differs.
int GuessPOSClasses(const std::string& word, std::optional<std::string>* baseForm);

// Matches an affix pattern at the end of the word (C a consonant, repeated C
// the same one; D any consonant; V a vowel, repeated V the same one; W any
// vowel; other letters without case) and gives stem + replacement, or nothing
// when the pattern does not match, the stem is shorter than minStem or the
// result longer than maxLength.
std::optional<std::string> ApplyAffixPattern(std::string_view word, std::string_view replacement,
                                             std::string_view pattern, std::size_t minStem,
                                             std::size_t maxLength);

}  // namespace ej
