/*
 * Turns category names into dictionary data and guesses entries for a word. A fixed table maps a
 * name to POS code, feature strings, Japanese class, suffix and p value, and ApplyCategoryRow
 * writes one row into a fine POS and its paraphrase. GuessUnknownWordEntries tries an installed
 * affix guesser, falls back on categories chosen by the word's ending, and adds a proper-noun
 * candidate for a capitalised word; table candidates go into the scratch dictionary and their fine
 * POSes into the result. GuessPOSClasses stands apart: it undoes an inflection by pattern and
 * returns a mask of classes, touching no dictionary.
 */
#include "ej-engine/dictionary/category_table.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/case_slot.h"

namespace ej {

namespace {

// A row gives name, POS code, flag, three feature strings, Japanese class, suffix and p value, in
// that order. Names must stay unique, as a search stops at the first match. A first feature string
// of "#" is replaced by the caller's text in ApplyCategoryRow; "#" in the second or third is
// stored as it stands. Several rows differ just in name and p value, such as intr. and UD_INTR,
// and AddCategoryCandidate treats those as one.
constexpr CategoryRow kCategoryRows[] = {
    {"sb.",
     22,
     0,
     {"SSSC1101110M00_", "000000000000000", "________________________"},
     134,
     "",
     -2304},
    {"intr.", 51, 0, {"P1I0__0000______________", "", ""}, 194, "su- ", -2304},
    {"UD_INTR", 51, 0, {"P1I0__0000______________", "", ""}, 194, "su- ", -455},
    {"VI01_ED_1", 51, 0, {"P1I0__0000______________", "", ""}, 194, "su- ", -2048},
    {"VI01_IC", 51, 0, {"P1I0__0000______________", "", ""}, 194, "su- ", -3119},
    {"VI01_ING_1", 51, 0, {"P1I0__0000______________", "", ""}, 194, "su- ", -2048},
    {"VI01_LY", 51, 0, {"P1I0__0000______________", "", ""}, 194, "su- ", -1071},
    {"VI01_GENERIC", 51, 0, {"P1I0__0000______________", "", ""}, 194, "su- ", -10241},
    {"VI01_SETPOS", 51, 0, {"P1I0__0000______________", "", ""}, 194, "su- ", -4096},
    {"VI01_HYPHEN", 51, 0, {"P1I0__0000______________", "", ""}, 194, "su- ", -8809},
    {"trans.", 54, 0, {"P1I0__0000______________", "", ""}, 194, "su- ", -2304},
    {"UD_TRANS", 54, 0, {"P1I0__0000______________", "", ""}, 194, "su- ", -455},
    {"VT01_ED_1", 54, 0, {"P1I0__0000______________", "", ""}, 194, "su- ", -2048},
    {"VT01_IC", 54, 0, {"P1I0__0000______________", "", ""}, 194, "su- ", -3119},
    {"VT01_ING_1", 54, 0, {"P1I0__0000______________", "", ""}, 194, "su- ", -2048},
    {"VT01_LY", 54, 0, {"P1I0__0000______________", "", ""}, 194, "su- ", -1071},
    {"VT01_GENERIC", 54, 0, {"P1I0__0000______________", "", ""}, 194, "su- ", -10241},
    {"VT01_SETPOS", 54, 0, {"P1I0__0000______________", "", ""}, 194, "su- ", -4096},
    {"VT01_HYPHEN", 54, 0, {"P1I0__0000______________", "", ""}, 194, "su- ", -8809},
    {"adj.", 3, 0, {"00000000000_____________", "", ""}, 136, "", -2304},
    {"UD_ADJ", 3, 0, {"00000000000_____________", "", ""}, 136, "", -455},
    {"adv.", 5, 0, {"111100100000____________", "", ""}, 49, "ni ", -2304},
    {"UD_ADV", 5, 0, {"111100100000____________", "", ""}, 49, "ni ", -455},
    {"ADV_S", 5, 0, {"111100100000____________", "", ""}, 49, "ni ", -16385},
    {"ADV_ED", 5, 0, {"111100100000____________", "", ""}, 49, "ni ", -12288},
    {"ADV_ING", 5, 0, {"111100100000____________", "", ""}, 49, "ni ", -12288},
    {"ADV_LY", 5, 0, {"111100100000____________", "", ""}, 49, "ni ", -455},
    {"ADV_GENERIC", 5, 0, {"111100100000____________", "", ""}, 49, "ni ", -16385},
    {"ADV_SETPOS", 5, 0, {"111100100000____________", "", ""}, 49, "ni ", -12288},
    {"ADV_HYPHEN", 5, 0, {"111100100000____________", "", ""}, 49, "ni ", -10857},
    {"TRANS_GERUND", 54, 0, {"0_G__10000______________", "", ""}, 194, "su- ", -2304},
    {"UD_TRANS_GERUND", 54, 0, {"0_G__10000______________", "", ""}, 194, "su- ", -455},
    {"VT01_ING_2", 54, 0, {"0_G__10000______________", "", ""}, 194, "su- ", -815},
    {"INTR_GERUND", 51, 0, {"0_G__10000______________", "", ""}, 194, "su- ", -2304},
    {"UD_INTR_GERUND", 51, 0, {"0_G__10000______________", "", ""}, 194, "su- ", -455},
    {"VI01_ING_2", 51, 0, {"0_G__10000______________", "", ""}, 194, "su- ", -815},
    {"TRANS_PPL", 54, 0, {"C2_D110000______________", "", ""}, 194, "su- ", -2304},
    {"UD_TRANS_PPL", 54, 0, {"C2_D110000______________", "", ""}, 194, "su- ", -455},
    {"VT01_ED_2", 54, 0, {"C2_D110000______________", "", ""}, 194, "su- ", -815},
    {"INTR_PPL", 51, 0, {"C2_D__0000______________", "", ""}, 194, "su- ", -2304},
    {"UD_INTR_PPL", 51, 0, {"C2_D__0000______________", "", ""}, 194, "su- ", -455},
    {"VI01_ED_2", 51, 0, {"C2_D__0000______________", "", ""}, 194, "su- ", -815},
    {"TRANS_3RD", 54, 0, {"S1____0000______________", "", ""}, 194, "su- ", -2304},
    {"UD_TRANS_3RD", 54, 0, {"S1____0000______________", "", ""}, 194, "su- ", -455},
    {"VT01_S", 54, 0, {"S1____0000______________", "", ""}, 194, "su- ", -10241},
    {"INTR_3RD", 51, 0, {"S1____0000______________", "", ""}, 194, "su- ", -2304},
    {"UD_INTR_3RD", 51, 0, {"S1____0000______________", "", ""}, 194, "su- ", -455},
    {"VI01_S", 51, 0, {"S1____0000______________", "", ""}, 194, "su- ", -10241},
    {"TRANS_PAST", 54, 0, {"C2____0000______________", "", ""}, 194, "su- ", -2304},
    {"UD_TRANS_PAST", 54, 0, {"C2____0000______________", "", ""}, 194, "su- ", -455},
    {"INTR_PAST", 51, 0, {"C2____0000______________", "", ""}, 194, "su- ", -2304},
    {"UD_INTR_PAST", 51, 0, {"C2____0000______________", "", ""}, 194, "su- ", -455},
    {"TRANS_PPL_ONLY", 54, 0, {"0__D110000______________", "", ""}, 194, "su- ", -2304},
    {"UD_TRANS_PPL_ONLY", 54, 0, {"0__D110000______________", "", ""}, 194, "su- ", -455},
    {"INTR_PPL_ONLY", 51, 0, {"0__D__0000______________", "", ""}, 194, "su- ", -2304},
    {"UD_INTR_PPL_ONLY", 51, 0, {"0__D__0000______________", "", ""}, 194, "su- ", -455},
    {"PL_N",
     22,
     0,
     {"PPPC1100120M00_", "000000000000000", "________________1_______"},
     134,
     "",
     -2304},
    {"SSSN",
     22,
     0,
     {"SSSC1101110M00_", "000000000000000", "________________1_______"},
     134,
     "",
     -2304},
    {"N_ED",
     22,
     0,
     {"SSSC1101110M00_", "000000000000000", "________________1_______"},
     134,
     "",
     -3119},
    {"N_IC",
     22,
     0,
     {"SSSC1101110M00_", "000000000000000", "________________1_______"},
     134,
     "",
     -1071},
    {"N_ING",
     22,
     0,
     {"SSSC1101110M00_", "000000000000000", "________________1_______"},
     134,
     "",
     -1071},
    {"N_LY",
     22,
     0,
     {"SSSC1101110M00_", "000000000000000", "________________1_______"},
     134,
     "",
     -1071},
    {"PN_SING",
     22,
     0,
     {"SSSC1112110U00_", "014000000000000", "_____________0__1_______"},
     134,
     "",
     -815},
    {"PN_PL",
     22,
     0,
     {"CCCC1110120U001", "014000000000000", "_____________0__1_______"},
     134,
     "",
     -815},
    {"TBE_S", 42, 0, {"", "", ""}, 263, "", -94},
    {"UD_N",
     22,
     0,
     {"SSSC1101110N00_", "000000000000000", "________________________"},
     134,
     "",
     -455},
    {"UD_PL_N",
     22,
     0,
     {"PPPC1100120N00_", "000000000000000", "________________1_______"},
     134,
     "",
     -455},
    {"UD_PN_SING",
     22,
     0,
     {"SSSC1112110900_", "014000000000000", "_____________0__1_______"},
     134,
     "",
     -455},
    {"UD_PN_PL",
     22,
     0,
     {"PPPC11001209001", "014000000000000", "_____________0__1_______"},
     134,
     "",
     -455},
    {"INTR_PREP_INF", 973, 0, {"P1I0__0000______________", "#", ""}, 194, "", -1071},
    {"INTR_PREP_3RD", 973, 0, {"S1____0000______________", "#", ""}, 194, "", -1071},
    {"INTR_PREP_PAST", 973, 0, {"C2____0000______________", "#", ""}, 194, "", -1071},
    {"INTR_PREP_PPL_ONLY", 973, 0, {"0__D110000______________", "#", ""}, 194, "", -1071},
    {"INTR_PREP_GERUND", 973, 0, {"0_G__10000______________", "#", ""}, 194, "", -1071},
    {"INTR_PREP_PPL", 973, 0, {"C2_D1_0000______________", "#", ""}, 194, "", -1071},
    {"TRANS_PREP_INF", 990, 0, {"P1I0__0000______________", "#", ""}, 194, "", -1071},
    {"TRANS_PREP_3RD", 990, 0, {"S1____0000______________", "#", ""}, 194, "", -1071},
    {"TRANS_PREP_PAST", 990, 0, {"C2____0000______________", "#", ""}, 194, "", -1071},
    {"TRANS_PREP_PPL_ONLY", 990, 0, {"0__D110000______________", "#", ""}, 194, "", -1071},
    {"TRANS_PREP_GERUND", 990, 0, {"0_G__10000______________", "#", ""}, 194, "", -1071},
    {"TRANS_PREP_PPL", 990, 0, {"C2_D1_0000______________", "#", ""}, 194, "", -1071},
    {"INTR_PART_INF", 51, 0, {"P1I0__0000______________", "", ""}, 194, "", -1071},
    {"INTR_PART_3RD", 51, 0, {"S1____0000______________", "", ""}, 194, "", -1071},
    {"INTR_PART_PAST", 51, 0, {"C2____0000______________", "", ""}, 194, "", -1071},
    {"INTR_PART_PPL_ONLY", 51, 0, {"0__D110000______________", "", ""}, 194, "", -1071},
    {"INTR_PART_GERUND", 51, 0, {"0_G__10000______________", "", ""}, 194, "", -1071},
    {"INTR_PART_PPL", 51, 0, {"C2_D1_0000______________", "", ""}, 194, "", -1071},
    {"TRANS_PART_INF", 994, 0, {"P1I0__0000______________", "#", ""}, 194, "", -1071},
    {"TRANS_PART_3RD", 994, 0, {"S1____0000______________", "#", ""}, 194, "", -1071},
    {"TRANS_PART_PAST", 994, 0, {"C2____0000______________", "#", ""}, 194, "", -1071},
    {"TRANS_PART_PPL_ONLY", 994, 0, {"0__D110000______________", "#", ""}, 194, "", -1071},
    {"TRANS_PART_GERUND", 994, 0, {"0_G__10000______________", "#", ""}, 194, "", -1071},
    {"TRANS_PART_PPL", 994, 0, {"C2_D1_0000______________", "#", ""}, 194, "", -1071},
    {"INTR_PART_PREP_INF", 1066, 0, {"P1I0__0000______________", "#", "#"}, 194, "", -1071},
    {"INTR_PART_PREP_3RD", 1066, 0, {"S1____0000______________", "#", "#"}, 194, "", -1071},
    {"INTR_PART_PREP_PAST", 1066, 0, {"C2____0000______________", "#", "#"}, 194, "", -1071},
    {"INTR_PART_PREP_PPL_ONLY", 1066, 0, {"0__D110000______________", "#", "#"}, 194, "", -1071},
    {"INTR_PART_PREP_GERUND", 1066, 0, {"0_G__10000______________", "#", "#"}, 194, "", -1071},
    {"INTR_PART_PREP_PPL", 1066, 0, {"C2_D__0000______________", "#", "#"}, 194, "", -1071},
    {"TRANS_PART_PREP_INF", 1078, 0, {"P1I0__0000______________", "#", "#"}, 194, "", -1071},
    {"TRANS_PART_PREP_3RD", 1078, 0, {"S1____0000______________", "#", "#"}, 194, "", -1071},
    {"TRANS_PART_PREP_PAST", 1078, 0, {"C2____0000______________", "#", "#"}, 194, "", -1071},
    {"TRANS_PART_PREP_PPL_ONLY", 1078, 0, {"0__D110000______________", "#", "#"}, 194, "", -1071},
    {"TRANS_PART_PREP_GERUND", 1078, 0, {"0_G__10000______________", "#", "#"}, 194, "", -1071},
    {"TRANS_PART_PREP_PPL", 1078, 0, {"C2_D__0000______________", "#", "#"}, 194, "", -1071},
    {"INTR_REPORTING_INF", 926, 0, {"P1I0__0000______________", "", ""}, 194, "", -1071},
    {"INTR_REPORTING_3RD", 926, 0, {"S1____0000______________", "", ""}, 194, "", -1071},
    {"INTR_REPORTING_PAST", 926, 0, {"C2____0000______________", "", ""}, 194, "", -1071},
    {"INTR_REPORTING_PPL_ONLY", 926, 0, {"0__D110000______________", "", ""}, 194, "", -1071},
    {"INTR_REPORTING_GERUND", 926, 0, {"0_G__10000______________", "", ""}, 194, "", -1071},
    {"INTR_REPORTING_PPL", 926, 0, {"C2_D1_0000______________", "", ""}, 194, "", -1071},
    {"ADJ_PREP", 948, 0, {"10000000000_____________", "#", ""}, 136, "", -1071},
    {"PREP_Adjectival", 31, 0, {"#", "00010__________", ""}, 138, "", -2048},
    {"PREP_Adverbial", 31, 0, {"#", "01101__________", ""}, 151, "", -455},
    {"PREPADV", 31, 0, {"#", "01101__________", ""}, 151, "", -1071},
    {"CONJ", 192, 0, {"", "", ""}, 73, "", -1071},
    {"CONJ_SETPOS", 192, 0, {"", "", ""}, 73, "", -4096},
    {"PP", 30, 0, {"#", "00010__________", ""}, 138, "", -1071},
    {"PREPADJ", 31, 0, {"#", "01110__________", ""}, 138, "", -1432},
    {"N_S",
     22,
     0,
     {"CCCC1101110M01_", "000000000000000", "________________________"},
     134,
     "",
     616},
    {"ADJ_S", 3, 0, {"00000001000_____________", "", ""}, 136, "", -12288},
    {"ADJ_ED", 3, 0, {"00000001000_____________", "", ""}, 136, "", -2665},
    {"ADJ_IC", 3, 0, {"00000001000_____________", "", ""}, 136, "", -94},
    {"ADJ_ING", 3, 0, {"00000001000_____________", "", ""}, 136, "", -2665},
    {"ADJ_LY", 3, 0, {"00000001000_____________", "", ""}, 136, "", -1071},
    {"ADJ_SETPOS", 3, 0, {"00000001000_____________", "", ""}, 136, "", -4096},
    {"ADJ_HYPHEN", 3, 0, {"00000001000_____________", "", ""}, 136, "", -9624},
    {"N_GENERIC",
     22,
     0,
     {"SCSC1101110M00_", "000000000000000", "________________1_______"},
     134,
     "",
     -94},
    {"ADJ_GENERIC", 3, 0, {"00000001000_____________", "", ""}, 138, "", -16385},
    {"N_SETPOS",
     22,
     0,
     {"CCCC1101110000_", "000000000000000", "_________________1______"},
     134,
     "",
     -1432},
    {"NP_SETPOS",
     26,
     0,
     {"CCCC1120100010_", "000000010000000", "_________________1______"},
     134,
     "",
     -1432},
    {"ADJP_SETPOS", 4, 0, {"00000001000_____________", "", ""}, 136, "", -3480},
    {"ADVP_SETPOS", 7, 0, {"111100100000____________", "", ""}, 49, "ni ", -12288},
    {"VP_SETPOS", 52, 0, {"P1I0__0000______________", "", ""}, 194, "su- ", -2665},
    {"PP_SETPOS", 30, 0, {"xyzzy", "01101___", ""}, 49, "ni ", -3480},
    {"AUX_SETPOS", 9, 0, {"C11100______", "", ""}, 2, "", -4096},
    {"N_HYPHEN",
     22,
     0,
     {"SSSC1101110M00_", "000000000000000", "________________2_______"},
     134,
     "",
     -4096},
    {"N_MINNUM", 379, 0, {"", "", ""}, 134, "", -1071},
    {"N_HOURNUM", 299, 0, {"", "", ""}, 134, "", -1071},
    {"N_ORDNUM", 494, 0, {"", "", ""}, 134, "", -1071},
    {"N_YEAR", 714, 0, {"", "", ""}, 134, "", -1071},
    {"N_NUMBER", 438, 0, {"", "", ""}, 134, "", -1071},
    {"N_PHONENUM", 438, 0, {"", "", ""}, 134, "", -1071},
    {"N_DECINUM", 15, 0, {"", "", ""}, 134, "", -1071},
    {"DECIHYPHENDECI", 15, 0, {"", "", ""}, 134, "", -1071},
    {"N_IDENTIFIER",
     22,
     0,
     {"SSSC1101110F00_", "000000000000000", "________________1_______"},
     134,
     "",
     -1071},
    {"N_INTERNET_ADDRESS",
     22,
     0,
     {"CCCC1110100G401", "014000000000000", "_____________0__1_______"},
     134,
     "",
     -815},
    {"N_ALLCAPWORD", 1337, 0, {"", "", ""}, 134, "", -3119},
    {"N_CAPSEQ",
     22,
     0,
     {"CCCC1100110U20_", "020000000000000", "________________1_______"},
     134,
     "",
     -12288},
    {"INITIALSEQUENCE",
     22,
     0,
     {"SSSN1100110A00_", "000000000000000", "________________________"},
     134,
     "",
     -2048},
};
static_assert(std::size(kCategoryRows) == 150);

constexpr std::int32_t kNounCode = 22;

struct DerivationalSuffix {
    const char* text;
    int mask;
};
// GuessPOSClasses takes the first suffix that fits the word and shares a bit with the inflection
// rule. No suffix here is the ending of another, so a word fits at most one and the order is free;
// adding "logy" beside "ogy" would make the order count. Suffixes must be in small letters,
// because EndsWithSuffix lowers the word alone.
constexpr DerivationalSuffix kSuffixes[] = {
    {"ic", 1},   {"rd", 4},   {"ance", 4},  {"ence", 4}, {"sce", 8},   {"duce", 8},  {"like", 1},
    {"able", 1}, {"ible", 1}, {"scope", 4}, {"wise", 2}, {"yte", 4},   {"esque", 1}, {"ize", 8},
    {"ish", 1},  {"al", 1},   {"iform", 1}, {"asm", 4},  {"ism", 4},   {"osm", 4},   {"mycin", 4},
    {"ion", 4},  {"tron", 4}, {"worn", 1},  {"ship", 4}, {"meter", 4}, {"izer", 4},  {"itis", 4},
    {"less", 1}, {"ness", 4}, {"ous", 1},   {"ment", 4}, {"est", 1},   {"ist", 4},   {"most", 1},
    {"efy", 8},  {"ify", 8},  {"ogy", 4},   {"phy", 4},  {"pathy", 4}, {"ly", 2},    {"metry", 4},
    {"ity", 4},
};
static_assert(std::size(kSuffixes) == 43);

// One way to undo an inflection: pattern is matched at the end of the word and replacement is put
// in its place. With checkSuffix the resulting base counts if an entry of kSuffixes confirms it,
// and the answer is the bits both masks share; without it, mask is the answer as it stands.
struct InflectionRule {
    const char* pattern;
    const char* replacement;
    int mask;
    bool checkSuffix;
};
// Tried from top to bottom, and the first rule that succeeds decides, so special patterns stand
// before general ones. "raining" fits VWCing and gives "rain"; "making" has too few letters for
// that and fits VCing, giving "make"; "walking" falls through to the plain "ing" and gives "walk".
// If the plain rule stood first, "making" would become "mak".
constexpr InflectionRule kInflectionRules[] = {
    {"", "", 15, true},          {"ings", "ing", 4, false},  {"ies", "y", 12, true},
    {"es", "", 12, true},        {"s", "", 12, true},        {"ing", "e", 8, true},
    {"VWCing", "VWC", 8, false}, {"VCing", "VCe", 8, false}, {"ing", "", 8, false},
    {"ed", "e", 8, true},        {"eed", "eed", 4, false},   {"ied", "y", 8, false},
    {"VCed", "VCe", 8, false},   {"ed", "", 8, false},
};
static_assert(std::size(kInflectionRules) == 14);

constexpr std::size_t kMaxBaseForm = 80;

// The ej:: prefix is needed: without it the name would be found in this inner namespace first, and
// the function would call itself.
bool IsVowelLetter(char c) { return ej::IsVowelLetter(static_cast<unsigned char>(c)); }
bool IsConsonantLetter(char c) { return ej::IsConsonantLetter(static_cast<unsigned char>(c)); }

// Removes the space that ApplyCategoryRow puts after the translation when the suffix is empty, and
// the final space of suffixes such as "ni ".
std::string TrimTrailingSpace(std::string text) {
    while (!text.empty() && ej::IsAsciiSpace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

}  // namespace

std::span<const CategoryRow> CategoryTable() { return kCategoryRows; }

// Compares names exactly, case included, and returns a pointer into the constant table. The
// pointer stays valid for the whole run and identifies the row, which AddCategoryCandidate relies
// on when it remembers used rows by address.
const CategoryRow* FindCategoryRow(std::string_view name) {
    for (const auto& row : kCategoryRows) {
        if (name == row.name) return &row;
    }
    return nullptr;
}

// Copies the raw numbers of a row: the class is not translated by CategoryJapaneseClassIndex and
// the p value is not halved, unlike what ApplyCategoryRow stores. A null pointer skips that field,
// and an unknown name returns false with the outputs untouched.
bool LookupCategoryRow(std::string_view name, std::int32_t* posCode, FeatureStrings* features,
                       std::int32_t* conjugationClass, std::int16_t* pValue) {
    const CategoryRow* row = FindCategoryRow(name);
    if (!row) return false;
    if (posCode) *posCode = row->posCode;
    if (features) {
        for (int i = 0; i < 3; ++i) (*features)[i] = row->features[i];
    }
    if (conjugationClass) *conjugationClass = row->conjugationClass;
    if (pValue) *pValue = row->pValue;
    return true;
}

// The rows number their Japanese class as the generation's original symbol list did; a
// translation carries an index into our own list, so the numbers go through their names.
// Numbers whose names the rows do not tell give no class.
int CategoryJapaneseClassIndex(std::int32_t rowClass) {
    // Two classes occur in the rows but have no name here: 151 (PREP_Adverbial, PREPADV) and 263
    // (TBE_S). Both come out as 0.
    static constexpr std::pair<std::int32_t, std::string_view> kNames[] = {
        {2, "ADJ"},    {49, "ADV"},   {73, "CONJ"}, {134, "N"},
        {136, "NAna"}, {138, "NAno"}, {194, "Vsu"}};
    for (const auto& [number, name] : kNames) {
        if (number == rowClass) return std::max(FindJapaneseSymbol(name), 0);
    }
    return 0;
}

// Writes one row through two handles: POS code, flag, p value and feature strings to the fine POS;
// class, text and case slots to the paraphrase. callerText can end up in the features, and its
// first letter chooses the frame of a noun.
void ApplyCategoryRow(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase,
                      const std::string& callerText, const std::string& translation,
                      const CategoryRow& row) {
    EntryRep_EX& entry = finePOS.rep();
    const EntryKey f = finePOS.key();
    entry.SetPOSCode(f, static_cast<std::uint16_t>(row.posCode));
    entry.SetFinePOSFlagA(f, row.flag != 0);
    // Half the table's value is stored; the division drops the fraction towards zero, so -2304
    // gives -1152 and -455 gives -227.
    entry.SetFinePOSPValue(f, static_cast<std::int16_t>(row.pValue / 2));
    FeatureStrings features{row.features[0], row.features[1], row.features[2]};
    if (features[0] == "#") features[0] = callerText.substr(0, kFeatureStringLength);
    entry.SetFeatureStrings(f, features);

    EntryRep_EX& owner = paraphrase.rep();
    const EntryKey p = paraphrase.key();
    owner.SetJapaneseConjugationClass(p, CategoryJapaneseClassIndex(row.conjugationClass));
    owner.SetParaphraseText(p, TrimTrailingSpace(translation + " " + row.suffix));
    // Slots are written for POS code 22 alone; with other codes the paraphrase keeps the slots it
    // had. Rows such as N_YEAR, with code 714, therefore get no default frame.
    if (row.posCode == kNounCode) {
        const bool capitalised =
            !callerText.empty() && ej::IsAsciiUpper(static_cast<unsigned char>(callerText[0]));
        owner.SetCaseSlots(
            p, (capitalised ? DefaultProperNounCaseFrame() : DefaultNounCaseFrame()).slots);
    }
}

// Looks the row up before writing, so an unknown name returns false and changes neither handle.
bool ApplyCategoryByName(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase,
                         const std::string& callerText, const std::string& translation,
                         std::string_view categoryName) {
    const CategoryRow* row = FindCategoryRow(categoryName);
    if (!row) return false;
    ApplyCategoryRow(finePOS, paraphrase, callerText, translation, *row);
    return true;
}

Entry_EX GetOrAddEntry(const Dictionary_EX& dictionary, const std::string& word) {
    for (auto it = dictionary.LookupString(word); !it.AtEnd(); it.Next()) {
        Entry_EX entry = it.Current();
        // Requires the same bytes, so "Blorp" and "blorp" get separate entries even if the lookup
        // returns one for the other.
        if (entry.GetText() == word) return entry;
    }
    return dictionary.rep()->AddEntry(word);
}

// Adds one fine POS with one paraphrase for the word and appends it to the result. The entry is
// looked up before it is made, so that candidates with the same spelling gather under one scratch
// entry. Unknown names are passed over silently.
void AddCategoryCandidate(GuessResult& result, UsedCategoryRows& used,
                          std::string_view categoryName, const std::string& word,
                          const Dictionary_EX& scratch) {
    const CategoryRow* row = FindCategoryRow(categoryName);
    if (!row || used.contains(row)) return;
    // Rows with the same POS code, class and features count as the same analysis, so the first one
    // offered wins even if p value or suffix differs. After intr. (p value -2304), VI01_LY (-1071)
    // would be refused. The order in which a caller offers names therefore decides which p value
    // survives.
    for (const CategoryRow* other : used) {
        if (other->posCode == row->posCode && other->conjugationClass == row->conjugationClass &&
            std::string_view(other->features[0]) == row->features[0] &&
            std::string_view(other->features[1]) == row->features[1] &&
            std::string_view(other->features[2]) == row->features[2]) {
            return;
        }
    }
    used.insert(row);
    Entry_EX entry = GetOrAddEntry(scratch, word);
    FinePOS_EX finePOS = entry.AddFinePOS();
    Paraphrase_EX paraphrase = finePOS.AddParaphrase();
    ApplyCategoryRow(finePOS, paraphrase, word, kUseSurfaceForm, *row);
    result.push_back(finePOS);
}

namespace {
// The function-local static starts out null and is ready at the first call, so a guesser can be
// installed from a static initialiser in another file without depending on the order of
// initialisation.
AffixRuleGuesser& InstalledAffixRuleGuesser() {
    static AffixRuleGuesser guesser = nullptr;
    return guesser;
}
}  // namespace

void InstallAffixRuleGuesser(AffixRuleGuesser guesser) { InstalledAffixRuleGuesser() = guesser; }

// Without the rewriting library no word is answered by the affix rules.
bool GuessByAffixRules(GuessResult& result, const std::string& word, const Dictionary_EX& scratch) {
    const AffixRuleGuesser guesser = InstalledAffixRuleGuesser();
    return guesser && guesser(result, word, scratch);
}

// Chooses one group of categories by the ending and offers all its names in list order. "Blorped"
// is lowered to "blorped", ends in "ed" and yields seven candidates; a word with none of the four
// endings, such as "blorp", yields the five generic ones.
void GuessBySuffix(GuessResult& result, const std::string& word, const Dictionary_EX& scratch) {
    static const std::pair<const char*, std::vector<const char*>> kGroups[] = {
        {"s", {"N_S", "VI01_S", "VT01_S", "ADJ_S", "ADV_S"}},
        {"ed", {"N_ED", "VI01_ED_1", "VT01_ED_1", "VI01_ED_2", "VT01_ED_2", "ADJ_ED", "ADV_ED"}},
        {"ing",
         {"N_ING", "VI01_ING_1", "VT01_ING_1", "VI01_ING_2", "VT01_ING_2", "ADJ_ING", "ADV_ING"}},
        {"ly", {"N_LY", "VI01_LY", "VT01_LY", "ADJ_LY", "ADV_LY"}},
    };
    static const std::vector<const char*> kGeneric = {"N_GENERIC", "VI01_GENERIC", "VT01_GENERIC",
                                                      "ADJ_GENERIC", "ADV_GENERIC"};
    // The lowered spelling is also the headword of the candidates, so a capitalised word gets
    // these readings under its small-letter spelling.
    const std::string lowered = LowerNarrowText(word);
    const std::vector<const char*>* categories = &kGeneric;
    // The four endings differ in their last letter, so a word can match one at most.
    for (const auto& [ending, names] : kGroups) {
        if (EndsWithSuffix(lowered, ending)) {
            categories = &names;
            break;
        }
    }
    UsedCategoryRows used;
    for (const char* name : *categories) AddCategoryCandidate(result, used, name, lowered, scratch);
}

void GuessUnknownWordEntries(GuessResult& result, const std::string& word, bool affixRulesOnly,
                             const Dictionary_EX& scratch) {
    // The ending is consulted when the affix rules give no answer, and not at all if
    // affixRulesOnly is set. With no guesser installed GuessByAffixRules returns false, so the
    // ending then decides.
    if (!GuessByAffixRules(result, word, scratch) && !affixRulesOnly)
        GuessBySuffix(result, word, scratch);
    // Runs whatever happened above, even with affixRulesOnly, and keeps the original spelling. If
    // the affix rules are silent, "Blorps" gets the group for "s" under "blorps" and PN_PL under
    // "Blorps"; the capital also makes ApplyCategoryRow choose the proper-noun frame.
    if (!word.empty() && ej::IsAsciiUpper(static_cast<unsigned char>(word[0]))) {
        UsedCategoryRows used;
        AddCategoryCandidate(result, used, EndsWithSuffix(word, "s") ? "PN_PL" : "PN_SING", word,
                             scratch);
    }
}

// Matches pattern against the end of the word and returns the rest with replacement appended, or
// nothing if it does not fit. C, D, V and W stand for letters that replacement can use again;
// other pattern letters stand for themselves in either case. With pattern "CCing" and replacement
// "C", "running" keeps the stem "ru", binds C to n and gives "run".
std::optional<std::string> ApplyAffixPattern(std::string_view word, std::string_view replacement,
                                             std::string_view pattern, std::size_t minStem,
                                             std::size_t maxLength) {
    // Must come before the subtraction, which would wrap round for a pattern longer than the word.
    if (pattern.size() > word.size()) return std::nullopt;
    const std::size_t stem = word.size() - pattern.size();
    // Counts the letters before the pattern, not those the pattern binds: with minStem 1, VCing
    // needs a word of at least six letters.
    if (stem < minStem) return std::nullopt;
    // A letter is bound at its first use. A repeated C or V must then meet the same letter again,
    // ignoring case, while a repeated D or W may meet a different one and the first is kept.
    std::optional<char> c, d, v, w;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char letter = word[stem + i];
        auto same = [](char a, char b) {
            return ej::FoldAsciiLower(static_cast<unsigned char>(a)) ==
                   ej::FoldAsciiLower(static_cast<unsigned char>(b));
        };
        switch (pattern[i]) {
            case 'C':
                if (!IsConsonantLetter(letter) || (c && !same(*c, letter))) return std::nullopt;
                c = c.value_or(letter);
                break;
            case 'D':
                if (!IsConsonantLetter(letter)) return std::nullopt;
                d = d.value_or(letter);
                break;
            case 'V':
                if (!IsVowelLetter(letter) || (v && !same(*v, letter))) return std::nullopt;
                v = v.value_or(letter);
                break;
            case 'W':
                if (!IsVowelLetter(letter)) return std::nullopt;
                w = w.value_or(letter);
                break;
            default:
                if (!same(pattern[i], letter)) return std::nullopt;
        }
    }
    std::string result(word.substr(0, stem));
    for (char r : replacement) {
        const std::optional<char>* bound = r == 'C'   ? &c
                                           : r == 'D' ? &d
                                           : r == 'V' ? &v
                                           : r == 'W' ? &w
                                                      : nullptr;
        // A bound letter is copied in the word's own case, and a placeholder with no binding is
        // written as the plain capital. "MAKING" with VCing replaced by VCe gives "MAKe".
        result.push_back(bound && *bound ? **bound : r);
    }
    if (result.size() > maxLength) return std::nullopt;
    return result;
}

// Returns the class bits of the first inflection rule that works, or 0 if none does. "nations"
// fails as a whole word and loses its s by the fifth rule; "nation" ends in "ion" (mask 4), and 4
// & 12 leaves 4, with "nation" as base form. An empty word gives 0, because each rule asks for at
// least one letter before its pattern.
int GuessPOSClasses(const std::string& word, std::optional<std::string>* baseForm) {
    if (baseForm) baseForm->reset();
    for (const auto& rule : kInflectionRules) {
        const auto base = ApplyAffixPattern(word, rule.replacement, rule.pattern, 1, kMaxBaseForm);
        if (!base) continue;
        int mask = 0;
        if (!rule.checkSuffix) {
            mask = rule.mask;
        } else {
            for (const auto& suffix : kSuffixes) {
                if ((suffix.mask & rule.mask) != 0 && EndsWithSuffix(*base, suffix.text)) {
                    mask = suffix.mask & rule.mask;
                    break;
                }
            }
            // No suffix supports this base, so the next rule is tried. "walks" becomes "walk"
            // under the "s" rule, which nothing in kSuffixes confirms; no later rule fits, and the
            // result is 0.
            if (mask == 0) continue;
        }
        // The whole-word rule and "eed" give the word back unchanged, and baseForm then stays
        // empty: "speed" returns 4 with no base form.
        if (baseForm && *base != word) *baseForm = *base;
        return mask;
    }
    return 0;
}

}  // namespace ej
