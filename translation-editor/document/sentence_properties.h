// What the sentence and word properties windows show: the counts of the state bits over the
// selected sentences, and where the translation of the selected word came from.
#pragma once

#include <cstdint>
#include <string>

// How many selected sentences have each bit; SrcChangedSinceTrg counts only sentences with a
// translation. No selection gives all zeros.
struct SentenceFlagCounts {
    std::int32_t locked = 0;
    std::int32_t translateAsSrc = 0;
    std::int32_t machineTranslated = 0;
    std::int32_t postEdited = 0;
    std::int32_t bookMarked = 0;
    std::int32_t needsMachineTranslation = 0;
    std::int32_t srcChangedSinceTrg = 0;
    std::int32_t manualEndOfSentence = 0;
    std::int32_t total = 0;
};

// 0 unchecked, 1 checked, 2 mixed, for a count of a summary with the total.
inline int FlagCountState(std::int32_t count, std::int32_t total) {
    return count == 0 ? 0 : count == total ? 1 : 2;
}

// Equal when every field shows the same state and the totals agree.
bool SameFlagStates(const SentenceFlagCounts& a, const SentenceFlagCounts& b);

struct WordPropertiesRecord {
    std::u16string word;
    std::u16string translation;
    std::string partOfSpeech;
    std::u16string dictionaryName;
    std::string engineText1, engineText2;
    std::uint8_t ownDictionary = 1;
    std::int32_t matchCode = 0;
    std::int32_t matchPercentage = 0;
    std::uint8_t firstMark = 0;
    std::uint8_t secondMark = 0;
};
