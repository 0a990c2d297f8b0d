// What the lexical passes read and write of a reading (a fine part of speech),
// named as the analysis uses it, over the entry operations of the model.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ej-engine/dictionary/dictionary_model.h"

namespace ej {

// The grammar's category code of a noun.
inline constexpr std::uint16_t kNounCategory = 22;

inline std::uint16_t CategoryCode(const FinePOS_EX& reading) {
    return reading.rep().GetPOSCode(reading.key());
}
// The key flag that chart items copy.
inline bool IsFlagged(const FinePOS_EX& reading) {
    return reading.rep().GetFinePOSFlagA(reading.key());
}
inline int GetPriorityClass(const FinePOS_EX& reading) {
    return reading.rep().GetFinePOSSmallCode(reading.key()) & 7;
}
inline std::int16_t GetScore(const FinePOS_EX& reading) {
    return reading.rep().GetFinePOSPValue(reading.key());
}
inline void SetScore(const FinePOS_EX& reading, std::int16_t score) {
    reading.rep().SetFinePOSPValue(reading.key(), score);
}
// The flag that keeps a reading to its subject domains: the first flag after
// the priority class.
inline bool IsRestrictedToDomains(const FinePOS_EX& reading) {
    return reading.rep().GetFinePOSAttrBit0(reading.key());
}
inline FeatureStrings ReadingAttributeStrings(const FinePOS_EX& reading) {
    FeatureStrings strings;
    reading.rep().GetFeatureStrings(strings, reading.key());
    return strings;
}
// Pairs of (domain number, weight).
inline std::vector<FinePOSPair> DomainWeights(const FinePOS_EX& reading) {
    return reading.rep().GetPairs(reading.key());
}
inline std::uint16_t DictionaryNumberOf(const FinePOS_EX& reading) {
    return reading.GetEntry().GetDictionary().GetNumber();
}
inline std::string TranslationText(const Paraphrase_EX& translation) {
    return translation.rep().GetParaphraseText(translation.key());
}

// Dictionary numbers with fixed roles. User dictionaries are opened with the
// numbers from 10000 on; 100 to 997 is the older range for them.
inline bool IsSystemDictionaryNumber(std::uint16_t number) { return number >= 1 && number <= 99; }
inline bool IsUserDictionaryNumber(std::uint16_t number) {
    return (number >= 100 && number <= 997) || (number >= 10000 && number <= 30000);
}
inline bool IsTemporaryDictionaryNumber(std::uint16_t number) { return number >= 30001; }

// The reading may be used: its dictionary keeps no learning data, or the user
// disabled not every one of its translations.
bool ReadingIsUsable(const FinePOS_EX& reading);

}  // namespace ej
