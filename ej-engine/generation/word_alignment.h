// The word-alignment records of a translated sentence: one 24-byte record for
// every word node that has both a Japanese and an English byte range, tying
// the word's Japanese text to its English words, with its dictionary, word
// classes and stem length. Clients receive the bytes, little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ej-engine/generation/japanese_output.h"
#include "ej-engine/lexical/ej_analysis_session.h"
#include "ej-engine/transfer/japanese_tree.h"

namespace ej {

// wordFlags
inline constexpr std::uint16_t kAlignedPriorityMark5 = 0x0001;
inline constexpr std::uint16_t kAlignedPreferredReading = 0x0002;
inline constexpr std::uint16_t kAlignedSharedParse = 0x0004;  // the translation was learned

struct WordAlignmentRecord {
    std::uint16_t targetStart = 0;
    std::uint16_t targetLength = 0;
    std::uint16_t sourceStart = 0;
    std::uint16_t sourceLength = 0;
    std::uint16_t dictionaryId = 0;
    std::uint16_t targetPOS = 0;
    std::uint16_t dictionaryWordLength = 0;
    std::uint16_t reserved1 = 0;
    std::uint32_t sourcePOS = 0;
    std::uint16_t wordFlags = 0;
    std::uint16_t reserved2 = 0;

    bool operator==(const WordAlignmentRecord&) const = default;
};

inline constexpr std::size_t kWordAlignmentRecordSize = 24;

// In tree pre-order; the output writer must have stamped the target ranges.
std::vector<WordAlignmentRecord> BuildWordAlignment(const JapaneseTreeNode& root,
                                                    const EJAnalysisSession& session,
                                                    const JapaneseOutputSettings& settings);

// The records as the bytes clients receive: 24 each, little-endian.
std::string EncodeWordAlignment(const std::vector<WordAlignmentRecord>& records);

}  // namespace ej
