// The semantic thesaurus of the case-slot scores: for every semantic class
// (the codes of the semantic feature list, 1-606) its level weight, a flag
// word and its ancestors with their weights, the class itself among them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace ej {

struct ThesaurusAncestor {
    std::uint16_t code = 0;
    std::uint16_t flag = 0;
    float weight = 0.0f;
};

class Thesaurus {
  public:
    // Refuses (CorruptGrammarTables) lists that leave their tables or are not
    // sorted. Empty spans give an empty thesaurus.
    static Thesaurus Decode(std::span<const unsigned char> classes,
                            std::span<const unsigned char> levels,
                            std::span<const unsigned char> ancestors);

    // Empty for a code without a class (0, negative, beyond the table).
    std::span<const ThesaurusAncestor> AncestorsOf(int code) const;
    float LevelWeight(int code) const;
    // Flag bit 0 of the class.
    bool IsOpen(int code) const;
    // The class is the ancestor or has it among its ancestors; with
    // unflaggedOnly, only ancestor entries flagged 0 count.
    bool IsUnder(int code, int ancestor, bool unflaggedOnly = false) const;
    // The class's name in the semantic feature list ("" for no class).
    static std::string_view NameOf(int code);

  private:
    struct ClassRecord {
        std::uint16_t level = 0;
        std::uint16_t start = 0;
        std::uint16_t length = 0;
        std::uint16_t flags = 0;
    };
    const ClassRecord* RecordOf(int code) const;

    std::vector<ClassRecord> classes_;
    std::vector<float> levels_;
    std::vector<ThesaurusAncestor> ancestors_;
};

}  // namespace ej
