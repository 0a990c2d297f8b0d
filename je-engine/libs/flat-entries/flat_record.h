// The flat record: one user-dictionary entry as its flat entry text describes
// it (headword, parts of speech, source properties, translations in four
// groups, case frame), the form registration, deletion and the lister work
// on. All texts EUC-JP.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace je::flat {

constexpr std::size_t kGroups = 4;
constexpr std::size_t kPerGroup = 30;
constexpr std::size_t kMaxProperties = 10;
constexpr std::size_t kMaxCases = 5;
constexpr std::size_t kHeadwordLimit = 79;
constexpr std::size_t kEnglishPosLimit = 9;  // the stored field holds nine letters

// Part-of-speech classes: they choose the layout of the stored entry.
enum PosClass : std::uint16_t {
    kClassVerb = 1,
    kClassNoun = 2,
    kClassProperNoun = 4,
    kClassSahenNoun = 8,
    kClassAdjective = 16,
    kClassAdjectivalNoun = 32,
    kClassAdverb = 64,
    kClassCounter = 128,
    kClassAdnominal = 256,
    kClassFunction = 512,
};

struct FlatTranslation {
    std::string text;        // English, printable ASCII
    std::string englishPos;  // "n", "adj", "nd", ...
    std::string properties;  // inflection codes of the translation
    int wordCount = 0;
    bool Empty() const { return text.empty(); }
};

struct FlatCase {
    std::string marker;    // surface case marker
    std::string internal;  // internal form of the marker
    std::string label;     // English case label
};

struct FlatRecord {
    int kind = 0;  // 0 independent ("独立"), 1 merged ("マージ")
    bool update = false;
    std::size_t storedIndex = static_cast<std::size_t>(-1);  // the stored word replaced
    std::string headword;
    std::uint16_t posClass = 0;
    std::string morphPos;  // "形態品詞": the stored source part of speech ("名", "五か")
    std::string posCode;   // "MFT", "DSI", "CNN", ...
    std::string stem;      // the index key
    std::vector<std::pair<std::string, std::string>> properties;  // internal names
    int conjugationKind = 0;                                      // read back only
    std::array<FlatTranslation, kGroups> leads;
    std::array<std::array<FlatTranslation, kPerGroup>, kGroups> groups;
    std::vector<FlatCase> cases;
    bool replace = false;  // "*" before the headword: replace, do not merge
    bool found = false;    // set by a lookup that filled the record

    // The next free translation slot across the groups, or null.
    FlatTranslation* NextFree() {
        for (auto& group : groups)
            for (auto& slot : group)
                if (slot.Empty()) return &slot;
        return nullptr;
    }
    std::size_t TranslationCount() const {
        std::size_t n = 0;
        for (const auto& group : groups)
            for (const auto& slot : group) n += slot.Empty() ? 0 : 1;
        return n;
    }
};

// The deletion text the interface layer joins for a deletion by words: each
// field preceded by the byte 0x01, in this order. Both sides read this order.
enum JoinedField { kJoinedHeadword, kJoinedTranslation, kJoinedPos, kJoinedFields };
constexpr char kJoinSeparator = '\x01';
constexpr std::size_t kJoinedFieldLimit = 256;

}  // namespace je::flat
