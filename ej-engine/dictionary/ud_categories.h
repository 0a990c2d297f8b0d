// User-dictionary categories, their case-frame templates and postpositions.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ej {

struct PosSpec {
    std::int32_t kind = 0;  // 1 adjective ... 7 prepositional phrase
    std::int32_t form = 0;
    std::int32_t verbSubType = 0;
    std::int32_t prepositionType = 0;
    std::int32_t adjSubtype = 0;
    bool operator==(const PosSpec&) const = default;
};
bool PosSpecLess(const PosSpec& a, const PosSpec& b);

struct UDCategory {
    PosSpec spec;
    int wordClass;  // also the conjugation table of the category's translations
    const char* name;
    int pastParticipleRole;  // 0 none, 1 own past participle, 2 participle same as past
    int nounKind;            // 2 common, 1 proper, 0 not a noun
};

// 65 rows.
std::span<const UDCategory> UDCategoryTable();
int SemanticSlotCount(const PosSpec& spec);
int FindUDCategoryWordClass(int kind, int verbSubType, int prepositionType, int adjSubtype);

// What the category of a form needs to know of a user entry group.
class UDEntryGroupFields {
  public:
    virtual ~UDEntryGroupFields() = default;
    virtual int PartOfSpeech() const = 0;
    virtual std::string Form(int index) const = 0;  // empty when absent
    virtual int VerbSubType() const = 0;
    virtual int PrepositionType() const = 0;
    virtual int AdjSubtype() const = 0;
};
// The row of the form; the form index when no row matches.
int UDCategoryOfForm(const UDEntryGroupFields& group, int formIndex);

std::string CutParticleWords(const PosSpec& spec, std::string_view text);
std::string NormalizePostposition(std::string_view postposition);
std::string PostpositionToRomaji(std::string_view postposition);
// The case-frame template text of a user entry; texts in code page 932.
std::string FormatCaseFrame(PosSpec spec, const std::vector<std::string>& postpositions);
// The kana postpositions the entry editor offers.
const std::vector<std::string>& KanaPostpositionMenu(const PosSpec& spec);

}  // namespace ej
