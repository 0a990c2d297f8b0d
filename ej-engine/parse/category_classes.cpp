/*
 * Answers whether a grammar category belongs to a numbered class, and maps categories to broad
 * word classes and to the part of speech set on a span. Membership has two sources: lists of
 * names, turned once into sorted index lists through FindCategory, and a few rules on the spelling
 * of the name. CategoryInClass asks the list first and then the rule, and the other two queries
 * build on it. The tables are made on first use and never change afterwards, so the grammar's
 * symbols must be readable by then.
 */
#include "ej-engine/parse/category_classes.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/parse/grammar_table_layout.h"

namespace ej {

namespace {

// Members by name; the build resolves them against the grammar's symbols, so a
// name the symbol list lacks has no member. Classes 11 and 32 to 36 are empty.
constexpr std::array<std::string_view, kCategoryClassCount> kClassMembers = {
    /*0*/
    "Q1 RC1 RC2 S1 CL_as1 CL_as2 CL_as3 CL_than1 CL_than2 CL_than3 QSwh RC1that QS "
    "QShowto S1/ Q3 RC1when QEXCLAMS CS RC1where RC1Human RC1Nonhuman RC1d S1WHO S1WHO/ "
    "QSif RC3 RC1c S0themore1 S0themore2",
    /*1*/ "S0 S0/ S0/C Q3 S01/ Q2 Q0/ Q0/C SMALLS/C SMALLS/",
    /*2*/ "ADJP ADVP NP VP ADJ_SO THEMORENP THEMOREAdj",
    /*3*/ "Past Present 5Participle",
    /*4*/
    "Q0 Q1 RC1 RC2 S S0 S01 NOMABS QSwh S0/ S02 S0b QS S0/C Q3 RC1when CS RC1where "
    "RC1Human RC1Nonhuman RC12that SMALLS S0S1 RC1d Q2 Q0I Q0/ Q0I/ Q0/C QSif RC1c SS S03 "
    "S02b S04 S0themore1 S0themore2 S05",
    /*5*/ "VP VPI VP/ VP2 VP/C VPcome VPcome/ VPQ",
    /*6*/ "AUX BE AUXCAN BE1 HAVE HAVETO BEPresent BEPast",
    /*7*/ "NEG-ADV NEG-DET NEG-LOC NEG-PRN",
    /*8*/ "CL_as1 CL_as2 CL_as3 CL_than1 CL_than2 CL_than3",
    /*9*/ "ART NPPOS1 Z_the",
    /*10*/ "PRN TITLE RCOMP1Human RCOMP1Nonhuman RCOMP5 RCOMP2 RCOMP1 RCOMP12",
    /*11*/ "",
    /*12*/
    "CAPSEQ N NP NPPOS1 PP PRN Nwhen Nwhere PRN_I NPPARENS AGETENS HOUR HOURNUM "
    "MATHSYMBOLhtml MATHSYMBOLshift MEASUREUNITn_area MEASUREUNITn_feet "
    "MEASUREUNITn_length MEASUREUNITn_vol MEASUREUNITn_weight MEASUREUNITnoun NPAS3pl "
    "NPAS3sg NUMBER NUMBERdollar QSwh SIZEpl SIZEplflight SIZEsg SIZEsgflight TIMENUMHR "
    "TITLE TITLE2 TITLE2Place TITLE3Place TITLEHuman TITLEterm XCONJwhich XCONJwhichpl "
    "XCONJwhichsg XCONJwhichsgpl Z_centuries Z_hours Z_it Z_minutes Z_months Z_seconds "
    "Z_the_time Z_weeks Z_years PP4 HyphN N_number N_percent N1 N2 NEG-PRN NEG-WHQ "
    "NP_CommaList NPgr NPof NPPOS2 RCOMP12that RCOMP1Human RCOMP1Nonhuman RCOMP2Human "
    "RCOMP2Nonhuman RCOMP5 WHATanN WHOEVERAcc WHOEVERNom WHQ DECIIDENTIFIER TIMENUMAMPM QS "
    "5PP TIMEDATE 5NP TIMEAMPM TIMEHR STREETNAME QUOTATION NPQUOTE N2_CommaList NPimp "
    "RCOMP2 NPWHAT NPPOS2sg NPPOS2pl NPAgetens COMPNP NPANDQUOTES NPANDPARENS "
    "NP_SemicolList NP_ParenList NPas NPAND NPthan TIMEHRbare TIMEHR/bare TIMENUMHRbare "
    "TIMENUMHR/bare TIMEHR2 @TEMPAUXADJ RCOMP1 RCOMP12 NP_Colon ELLIPSx_y THEMORENP",
    /*13*/
    "RC1 RC2 VI01 VP VPI PC PC2 ADJ10 RC1that S0/ VP/ VP16b VP2 VPIdiomL1 VPIdiomL10 "
    "VPIdiomL11 VPIdiomL2 VPIdiomL5 VPIdiomL7 VPIdiomL3 VPIdiomL4 VPIdiomL6 VPIdiomL8 "
    "VPIdiomL9 PPGR PPGR/ S1/ VP/C S1/C S0/C RC1when RC1where S01/ RC2cmacma RC2dashdash "
    "RC2cma RC2dash RC1Human RC1Nonhuman RC1Human2 RC1Nonhuman2 RC1d PC/ VPcome Q0I Q0/ "
    "VPcome/ Q0I/ Q0/C VP03 RC3 RC1c RC3when RC3where VP16 VPANDPARENS VPANDQUOTES VPAND "
    "VPPUNCT",
    /*14*/ "VT01 VT1right VT1left VT1rightPAREN",
    /*15*/
    "ADJ ADJP RC1 ADJful ENDTITLE3 HERE2 HyphAdj HyphAdj_based HyphAdj_percent "
    "HyphAdjHyph HyphAdjOrd HyphAdjOrd2 HyphNoun Kind_Of Kinds_Of Kinds_Of2 MEASUREUNIT "
    "MEASUREUNITpl MEASUREUNITsg MSRof2 NEWS_CAPTION_PRED NONnoun OLD Pair_Of Pairs_Of "
    "Part_of2 Part_of3 POSTadj POSTnoun PREDETone RCOMP4 RCOMP4when RCOMP4where SUPERadj "
    "WELCOMETO A_Kind_Of ADJb ADJc ART2 ART5 DATEDadj HOWADJ The_Kind_Of The_Same_Kind_Of "
    "WHQART ADJIdiomL1 ADJIdiomL2 LOC Nof ADJHyph_percent ADJHyph_dollar NUMHYPHMEASURE "
    "NUMHYPH NHyphAdj ADJPANDPARENS ADJPAND ADJP1 ADJP/ ADJP/C RC1when LISTINGadjp2 "
    "ADJfulP LISTINGadjp MSRof1 MSRof2sg MSRof2pl RC1d HOW2ADJ HOW2ADJthat2 ADJP04 "
    "ADJPastPart THEMOREAdj",
    /*16*/ "LOC",
    /*17*/ "PREP ADV02 PREP8",
    /*18*/ "N PRN",
    /*19*/ "VT01",
    /*20*/ "ADJ",
    /*21*/ "ADV",
    /*22*/ "N NP N1 N2 NPgr",
    /*23*/ "VP",
    /*24*/ "ADJP",
    /*25*/ "ADVP",
    /*26*/ "PP",
    /*27*/ "N NP PRN DOLLAR MONTH NUMBER WKDAY N1 N2",
    /*28*/ "VP VPI PC VP/ VP16b VP2 VP/C VPcome VPcome/ VP16",
    /*29*/
    "ADJ ADJP HERE2 HyphAdj Kind_Of Kinds_Of Kinds_Of2 OLD Part_of2 PREDETone A_Kind_Of "
    "ART2 HOWADJ ADJP/ ADJP/C HOW2ADJ",
    /*30*/ "AUX",
    /*31*/ "PP",
    /*32*/ "",
    /*33*/ "",
    /*34*/ "",
    /*35*/ "",
    /*36*/ "",
    /*37*/ "BE BE1 BEPOS",
    /*38*/ "NCOMP IF",
    /*39*/ "PP ADV02 PP8",
    /*40*/ "SI",
    /*41*/ "ADJ12b ADJ04",
};

// Sorted category indexes per class; no shipped entry carries a mark.
const std::array<std::vector<std::uint32_t>, kCategoryClassCount>& ClassTable() {
    // A function-local static is built on the first call, and the language makes concurrent first
    // calls wait for it. Building it lazily also avoids reading the grammar's symbols during
    // static initialisation.
    static const auto table = [] {
        std::array<std::vector<std::uint32_t>, kCategoryClassCount> classes;
        for (int c = 0; c < kCategoryClassCount; ++c) {
            std::string_view members = kClassMembers[c];
            // Cuts the names at single spaces. For "Q1 RC1" the first name ends at 2 and three
            // characters are removed; "RC1" then has no space, so its end is its own length. An
            // empty class never enters the loop.
            while (!members.empty()) {
                const std::size_t end = std::min(members.find(' '), members.size());
                // A name without a symbol is skipped silently, so a misspelt member shows up only
                // as a category that is not in its class.
                if (const auto index = FindCategory(members.substr(0, end))) {
                    classes[c].push_back(*index);
                }
                // Removes the name and the space after it. The last name has no space, and without
                // the bound the view would be cut past its end, which is undefined.
                members.remove_prefix(std::min(end + 1, members.size()));
            }
            // CategoryInClass uses a binary search, which needs ascending order; the lists above
            // are in no particular order of index.
            std::sort(classes[c].begin(), classes[c].end());
            classes[c].erase(std::unique(classes[c].begin(), classes[c].end()), classes[c].end());
        }
        return classes;
    }();
    return table;
}

// Membership by spelling, which takes in numbered categories that the lists do not name. Class 19
// lists VT01 alone, yet VI01 and VT12 belong to it through this rule. The digits must end the
// name, so ADJ04 is in class 15 by rule but ADJ12b is not.
bool ClassByNameRule(int categoryClass, std::string_view name) {
    switch (categoryClass) {
        case 14:
        case 19:
            return IsNameWithTwoDigits(name, "VI") || IsNameWithTwoDigits(name, "VT");
        case 15:
            return IsNameWithTwoDigits(name, "ADJ") || IsNameWithTwoDigits(name, "HOWADJ") ||
                   IsNameWithTwoDigits(name, "HOW2ADJ");
        case 37:
            return name.starts_with("AUX");
        case 38:
            return name.starts_with("CONJ");
        default:
            return false;
    }
}

// One step of the broad classification: a name prefix, a class whose members count, or both. A
// word class of -1 rules the prefix out instead of assigning a class.
struct BroadRow {
    std::int16_t wordClass;
    std::string_view prefix;
};
// Tried from the top, and the first hit decides. ADJUNCT has to stand before ADJ, since an adjunct
// name also begins with "ADJ" and would otherwise become 29. The member lists of 32 to 35 are
// empty, so those rows work through their prefixes alone.
constexpr std::array<BroadRow, 10> kBroadRows = {{{27, ""},
                                                  {28, ""},
                                                  {-1, "ADJUNCT"},
                                                  {29, "ADJ"},
                                                  {30, "AUX"},
                                                  {31, ""},
                                                  {32, "ADV"},
                                                  {33, "PREP"},
                                                  {34, "CONJ"},
                                                  {35, "INTERJ"}}};

}  // namespace

// The mark restricts the list but not the name rule. VT01 in class 14 with checkMark and wantMark
// both set is turned down by the list and still accepted by its spelling, while VT1left in the
// same class is refused.
bool CategoryInClass(int categoryClass, std::uint32_t category, bool checkMark, bool wantMark) {
    // Keeps the class number inside the table and shuts out grouping categories, which have no
    // name for the rules to test.
    if (category >= grammar_layout::kFirstInternalCategory || categoryClass < 0 ||
        categoryClass >= kCategoryClassCount) {
        return false;
    }
    const auto& members = ClassTable()[categoryClass];
    // Every listed entry has its mark absent.
    if (std::binary_search(members.begin(), members.end(), category) && (!checkMark || !wantMark)) {
        return true;
    }
    return ClassByNameRule(categoryClass, CategoryName(category));
}

// Goes through the rows first and falls back on the numbered names. A category without a name
// matches no prefix, class or rule and ends as -1.
std::int16_t BroadWordClassOf(std::uint32_t category) {
    const std::string_view name = CategoryName(category);
    for (const BroadRow& row : kBroadRows) {
        // An empty prefix has to be skipped, because starts_with is true for it with every name:
        // the first row would claim each category as 27.
        if (!row.prefix.empty() && name.starts_with(row.prefix)) return row.wordClass;
        // The -1 row has no member list to consult; it acts through its prefix.
        if (row.wordClass != -1 && CategoryInClass(row.wordClass, category)) return row.wordClass;
    }
    // Numbered verbs such as VI01 are absent from the list of class 28, so they are caught here by
    // their spelling.
    if (IsNameWithTwoDigits(name, "VI") || IsNameWithTwoDigits(name, "VT")) return 28;
    // Names of the form ADJ04 were already taken by the ADJ prefix; what this still adds is HOWADJ
    // or HOW2ADJ followed by two digits.
    if (ClassByNameRule(15, name)) return 29;
    return -1;
}

// The map is built once and holds views, not copies, so the symbol names must stay in place for
// the rest of the program.
std::optional<std::uint32_t> FindCategory(std::string_view name) {
    static const auto index = [] {
        std::unordered_map<std::string_view, std::uint32_t> names;
        for (int i = 0; i < GrammarSymbolCount(); ++i) {
            names.emplace(GrammarSymbolName(i), static_cast<std::uint32_t>(i));  // first one wins
        }
        return names;
    }();
    const auto found = index.find(name);
    // "<<FREE>>" marks unassigned indices and identifies no category, so a lookup of it must fail
    // even though the map may hold it.
    if (found == index.end() || name == "<<FREE>>") return std::nullopt;
    return found->second;
}

// The length is compared first, which makes the two digit positions certain to exist. "VT01" has 2
// + 2 characters and passes for "VT"; "VT1left" and "VT01b" do not.
bool IsNameWithTwoDigits(std::string_view name, std::string_view prefix) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    return name.size() == prefix.size() + 2 && name.starts_with(prefix) &&
           isDigit(name[prefix.size()]) && isDigit(name[prefix.size() + 1]);
}

// An empty view stands for "no name", and callers rely on that instead of checking the range
// themselves.
std::string_view CategoryName(std::uint32_t category) {
    if (category >= grammar_layout::kFirstInternalCategory) return {};
    return GrammarSymbolName(static_cast<int>(category));
}

// Translates the setting's code into a category class and asks for membership, so the name rules
// count here too: AUX fits code 5 through its prefix, BE through the list.
bool CategoryFitsPOSSetting(std::uint32_t settingCode, std::uint32_t category) {
    struct Fit {
        std::uint32_t code;
        int categoryClass;
    };
    static constexpr std::array<Fit, 11> kFits = {{{1, 18},
                                                   {2, 19},
                                                   {3, 20},
                                                   {4, 21},
                                                   {5, 37},
                                                   {6, 38},
                                                   {65, 22},
                                                   {66, 23},
                                                   {67, 26},
                                                   {68, 24},
                                                   {69, 25}}};
    // The low byte alone selects the row; a setting of 0x8001 is treated as 1.
    const std::uint32_t code = settingCode & 0xFF;
    // This code has no class of its own and accepts each index below 14999, with 14999 itself left
    // out.
    if (code == 129) return category < 14999;
    for (const Fit& fit : kFits) {
        if (fit.code == code) return CategoryInClass(fit.categoryClass, category);
    }
    // A code outside the table fits no category.
    return false;
}

}  // namespace ej
