// The two conjugation tables of Japanese words: for every class and every
// inflected form, the letters that close the stem and the ending, in the
// internal word-form code. Table 0 holds the verbs, table 1 the adjectives,
// nominal adjectives and the adjectival classes built on verbs. (The tables of
// conjugation.h, by English word class, are another thing: see there.)
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ej {

// Bits of ConjugationEntry::flags.
enum ConjugationFlag : std::uint16_t {
    kMoreTextMayFollow = 0x0001,  // a prefix of the rest of the word when analysing
    kPreferredEntry = 0x0002,     // beats plain entries when its stem end matches
    kCoGerundFeature = 0x0400,
    kPerfectFeature = 0x0800,
    kDFeature = 0x1000,
    kLookGerundFeature = 0x2000,
    kAttributiveFeature = 0x4000,
    kIPFeature = 0x8000,
    kFormFeatures = 0xFC00,  // set into a generated word's POS word
};

struct ConjugationEntry {
    std::string stemEnd;
    std::optional<std::string> ending;  // none: the class has no such form
    std::uint16_t flags = 0;

    std::uint16_t Features() const { return flags & kFormFeatures; }
};

// A table's source does not have the layout its reader expects.
class MalformedConjugationTable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ConjugationTable {
  public:
    // Reads the readable source of a table (data/ej/japanese-*-table.txt).
    static ConjugationTable Parse(std::string_view source);

    int FormCount() const { return static_cast<int>(formNames_.size()); }
    int ClassCount() const { return static_cast<int>(rows_.size()); }
    std::string_view FormName(int form) const { return formNames_.at(form); }
    // The number of a form name, or -1.
    int FormNumber(std::string_view name) const;
    std::string_view ClassName(int row) const { return rows_.at(row).name; }
    std::uint32_t ClassCode(int row) const { return rows_.at(row).code; }
    // The first row of a class code; none for code 0 and unknown codes.
    std::optional<int> RowOfClass(std::uint32_t classCode) const;
    const ConjugationEntry& Entry(int row, int form) const {
        return rows_.at(row).entries.at(form);
    }
    // Second spellings accepted when analysing; no ending where there is none.
    const ConjugationEntry& AlternateEntry(int row, int form) const {
        return rows_.at(row).alternates.at(form);
    }

  private:
    struct Row {
        std::string name;
        std::uint32_t code = 0;
        std::vector<ConjugationEntry> entries;
        std::vector<ConjugationEntry> alternates;
    };

    std::vector<std::string> formNames_;
    std::vector<Row> rows_;
};

constexpr int kVerbTable = 0;
constexpr int kAdjectivalTable = 1;

// The built-in table of number 0 (verbs) or 1 (adjectival); null otherwise.
const ConjugationTable* ConjugationTableOf(int tableNumber);
// The table a class kind (ClassKindOf) inflects by: kind 2 the verb
// table, kind 3 the adjectival one, other kinds none.
const ConjugationTable* ConjugationTableOfKind(int classKind);

}  // namespace ej
