// What the user is finally offered of the collected alternatives, and in which
// order: duplicates merged, the current word's record found, phrasal entries
// grouped by their attached words and the translations that fit no group
// dropped, one of two same-text translations of a dictionary dropped, and the
// rest sorted. A record is dropped by emptying its text; its translations
// move into the record that survives.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ej-engine/generation/alternative_words.h"

namespace ej {

struct AlternativeGroup {
    std::size_t index = 0;  // of its record
    std::vector<std::string> words;
};
using AlternativeGroups = std::vector<AlternativeGroup>;

// a's handle and merged pairs appended to b's merged pairs; a's emptied.
void MoveHandlePairs(AlternativeRecord& a, AlternativeRecord& b);

void MergeDuplicateAlternatives(std::vector<AlternativeRecord>& alternatives);
std::optional<std::size_t> FindCurrentAlternative(
    const std::vector<AlternativeRecord>& alternatives, std::string_view currentBaseForm,
    std::uint32_t sourcePOS);
AlternativeGroups CollectAlternativeGroups(std::optional<std::size_t> current,
                                           const std::vector<AlternativeRecord>& alternatives);
void CollectSourceForms(std::vector<std::string>& sourceForms, const AlternativeGroups& groups,
                        const std::vector<AlternativeRecord>& alternatives);
void DropUnfittingAlternatives(const AlternativeGroups& groups,
                               std::vector<AlternativeRecord>& alternatives);
void ResolveSameTextAlternatives(const AlternativeGroups& groups,
                                 std::vector<AlternativeRecord>& alternatives,
                                 std::string_view sourceWord);
// -1 when a goes before b, 1 when after, 0 when neither.
int CompareAlternatives(const AlternativeRecord& a, const AlternativeRecord& b,
                        const AlternativeGroups& groups);
void SortAlternatives(std::vector<AlternativeRecord>& alternatives,
                      const AlternativeGroups& groups);

}  // namespace ej
