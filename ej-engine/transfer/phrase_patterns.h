// Dictionary phrase patterns: a reading's pattern names the words that must
// follow the word (idioms, phrasal verbs, fixed expressions) and how the tree
// is rebuilt and translated when they do:
//   (off:#<ni>) (?up:+ADVP-age)
// each element in a pair of brackets: "?" optional, "??" anywhere later; a
// category, a headword ("_" a blank) or ":" a Japanese class, with "*" for a
// prefix or an ending; then ":" and an operation ("@" a new node after it,
// "+"/"-" split with a new node after/before, "=" its last child, "#" itself)
// with a category, a text, a "<Japanese text>" and ":" a Japanese class.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ej-engine/transfer/japanese_tree.h"

namespace ej {

struct PhrasePatternElement {
    enum Kind : std::uint32_t { kNone = 0, kCategory = 1, kHeadword = 2, kJapaneseClass = 3 };
    enum Operation : std::uint32_t {
        kInsertAfter = 0,
        kSplitAfter = 1,
        kLastChild = 2,
        kNoOperation = 3,
        kItself = 4,
        kSplitBefore = 5,
    };
    // The design's field sizes, terminator included; longer texts are cut.
    static constexpr std::size_t kNameSize = 31;
    static constexpr std::size_t kBraceSize = 82;
    static constexpr std::size_t kOperationTextSize = 61;
    static constexpr std::size_t kAngleTextSize = 63;

    Kind kind = kNone;
    std::string name;  // a headword's "_" already a blank
    bool apostrophe = false;
    bool trailingStar = false;
    bool leadingStar = false;
    std::string braceText;
    std::uint8_t repeatMode = 0;  // the slot search's skip mode
    Operation operation = kNoOperation;
    std::uint32_t newCategory = 0;
    std::uint32_t newJapaneseClass = 0;
    std::string operationText;
    std::string angleText;
};

inline constexpr std::size_t kMaxPhrasePatternElements = 10;

// The elements of the pattern; a pattern of more than ten elements is refused
// (no elements), so a long idiom is never matched by half.
std::vector<PhrasePatternElement> ParsePhrasePattern(std::string_view text);
bool MatchPatternElement(const JapaneseTreeNode& node, const PhrasePatternElement& element);
// Every node with a pattern whose elements follow it gets the pattern's operations.
void ApplyPhrasePatterns(JapaneseTreeNode& root);

}  // namespace ej
