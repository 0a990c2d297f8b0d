// The case particle in front of a verb or adjective whose translation the
// user replaced: a translation may govern its own particle (に where the old
// one took を), and the sentence should follow it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ej-engine/generation/alternative_words.h"

namespace ej {

// A word of the translated sentence as the alternative-words object keeps it.
struct TargetWordEntry {
    std::uint32_t start = 0;  // UTF-16 offset in the sentence text
    std::uint16_t targetPOS = 0;
    std::uint32_t sourcePOS = 0;  // POS tag code
};

// The particle (code) a translation's specification asks for, or empty.
std::string ParseParticle(std::string_view specification);
// Only the source parts of speech that govern a particle take part.
bool IsGoverningPOS(std::uint32_t sourcePOS);

// Called after the inflected choice went into the sentence at wordIndex; may
// change the particle before it and the start offsets of the words after it.
void AdjustCaseParticle(std::u16string& sentenceText, std::vector<TargetWordEntry>& targetWords,
                        const std::vector<AlternativeHandlePair>& alternativePairs,
                        const AlternativeHandlePair& chosenPair, std::size_t wordIndex);

}  // namespace ej
