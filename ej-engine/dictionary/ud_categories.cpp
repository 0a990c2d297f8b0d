/*
 * Maps the part-of-speech numbers of a user-dictionary entry to a fixed category table and to the
 * text of its case frame. A PosSpec is the common key: UDCategoryOfForm builds one from an entry
 * group and returns a row number, while FormatCaseFrame looks one up in a second table and fills
 * the template found there. Postpositions pass through NormalizePostposition, which yields romaji,
 * before a template is chosen for them. The tables are constant or built on first use, so the
 * functions keep no other state between calls.
 */
#include "ej-engine/dictionary/ud_categories.h"

#include <map>
#include <tuple>

#include "ej-engine/japanese-forms/japanese_code.h"

namespace ej {

namespace {

// The values equal the first number of the specs in both tables below, which are written as plain
// digits, so reordering these names would detach the code from its data. Counting starts at 1, so
// a default PosSpec, with kind 0, matches no row.
enum Kind {
    kAdjective = 1,
    kAdverb,
    kNoun,
    kVerb,
    kConjunction,
    kPreposition,
    kPrepositionalPhrase
};

// The inner braces hold kind, form, verb subtype, preposition type and adjective subtype. Verb
// forms run 0 base, 1 past, 2 past participle, 3 third person, 4 gerund. A spec can stand in two
// rows: {3, 0, 0, 0, 0} is both UD_N and UD_PN_SING, and {4, 1, 1, 0, 0} is both TRANS_PAST and
// UD_TRANS_PPL. The last two columns decide between such twins in UDCategoryOfForm.
constexpr UDCategory kCategories[] = {
    {{1, 0, 0, 0, 1}, 0, "UD_ADJ", 0, 0},
    {{1, 0, 0, 0, 2}, 0, "ADJ_PREP", 0, 0},
    {{2, 0, 0, 0, 0}, 1, "UD_ADV", 0, 0},
    {{3, 0, 0, 0, 0}, 2, "UD_N", 0, 2},
    {{3, 1, 0, 0, 0}, 2, "UD_PL_N", 0, 2},
    {{3, 0, 0, 0, 0}, 2, "UD_PN_SING", 0, 1},
    {{3, 1, 0, 0, 0}, 2, "UD_PN_PL", 0, 1},
    {{4, 0, 5, 0, 0}, 3, "UD_INTR", 0, 0},
    {{4, 3, 5, 0, 0}, 3, "UD_INTR_3RD", 0, 0},
    {{4, 1, 5, 0, 0}, 3, "INTR_PAST", 1, 0},
    {{4, 2, 5, 0, 0}, 3, "INTR_PPL_ONLY", 1, 0},
    {{4, 4, 5, 0, 0}, 3, "UD_INTR_GERUND", 0, 0},
    {{4, 1, 5, 0, 0}, 3, "UD_INTR_PPL", 2, 0},
    {{4, 0, 1, 0, 0}, 3, "UD_TRANS", 0, 0},
    {{4, 3, 1, 0, 0}, 3, "TRANS_3RD", 0, 0},
    {{4, 1, 1, 0, 0}, 3, "TRANS_PAST", 1, 0},
    {{4, 2, 1, 0, 0}, 3, "TRANS_PPL_ONLY", 1, 0},
    {{4, 4, 1, 0, 0}, 3, "UD_TRANS_GERUND", 0, 0},
    {{4, 1, 1, 0, 0}, 3, "UD_TRANS_PPL", 2, 0},
    {{4, 0, 6, 0, 0}, 3, "INTR_PREP_INF", 0, 0},
    {{4, 3, 6, 0, 0}, 3, "INTR_PREP_3RD", 0, 0},
    {{4, 1, 6, 0, 0}, 3, "INTR_PREP_PAST", 1, 0},
    {{4, 2, 6, 0, 0}, 3, "INTR_PREP_PPL_ONLY", 1, 0},
    {{4, 4, 6, 0, 0}, 3, "INTR_PREP_GERUND", 0, 0},
    {{4, 1, 6, 0, 0}, 3, "INTR_PREP_PPL", 2, 0},
    {{4, 0, 2, 0, 0}, 3, "TRANS_PREP_INF", 0, 0},
    {{4, 3, 2, 0, 0}, 3, "TRANS_PREP_3RD", 0, 0},
    {{4, 1, 2, 0, 0}, 3, "TRANS_PREP_PAST", 1, 0},
    {{4, 2, 2, 0, 0}, 3, "TRANS_PREP_PPL_ONLY", 1, 0},
    {{4, 4, 2, 0, 0}, 3, "TRANS_PREP_GERUND", 0, 0},
    {{4, 1, 2, 0, 0}, 3, "TRANS_PREP_PPL", 2, 0},
    {{4, 0, 7, 0, 0}, 3, "INTR_PART_INF", 0, 0},
    {{4, 3, 7, 0, 0}, 3, "INTR_PART_3RD", 0, 0},
    {{4, 1, 7, 0, 0}, 3, "INTR_PART_PAST", 1, 0},
    {{4, 2, 7, 0, 0}, 3, "INTR_PART_PPL_ONLY", 1, 0},
    {{4, 4, 7, 0, 0}, 3, "INTR_PART_GERUND", 0, 0},
    {{4, 1, 7, 0, 0}, 3, "INTR_PART_PPL", 2, 0},
    {{4, 0, 3, 0, 0}, 3, "TRANS_PART_INF", 0, 0},
    {{4, 3, 3, 0, 0}, 3, "TRANS_PART_3RD", 0, 0},
    {{4, 1, 3, 0, 0}, 3, "TRANS_PART_PAST", 1, 0},
    {{4, 2, 3, 0, 0}, 3, "TRANS_PART_PPL_ONLY", 1, 0},
    {{4, 4, 3, 0, 0}, 3, "TRANS_PART_GERUND", 0, 0},
    {{4, 1, 3, 0, 0}, 3, "TRANS_PART_PPL", 2, 0},
    {{4, 0, 8, 0, 0}, 3, "INTR_PART_PREP_INF", 0, 0},
    {{4, 3, 8, 0, 0}, 3, "INTR_PART_PREP_3RD", 0, 0},
    {{4, 1, 8, 0, 0}, 3, "INTR_PART_PREP_PAST", 1, 0},
    {{4, 2, 8, 0, 0}, 3, "INTR_PART_PREP_PPL_ONLY", 1, 0},
    {{4, 4, 8, 0, 0}, 3, "INTR_PART_PREP_GERUND", 0, 0},
    {{4, 1, 8, 0, 0}, 3, "INTR_PART_PREP_PPL", 2, 0},
    {{4, 0, 4, 0, 0}, 3, "TRANS_PART_PREP_INF", 0, 0},
    {{4, 3, 4, 0, 0}, 3, "TRANS_PART_PREP_3RD", 0, 0},
    {{4, 1, 4, 0, 0}, 3, "TRANS_PART_PREP_PAST", 1, 0},
    {{4, 2, 4, 0, 0}, 3, "TRANS_PART_PREP_PPL_ONLY", 1, 0},
    {{4, 4, 4, 0, 0}, 3, "TRANS_PART_PREP_GERUND", 0, 0},
    {{4, 1, 4, 0, 0}, 3, "TRANS_PART_PREP_PPL", 2, 0},
    {{4, 0, 9, 0, 0}, 3, "INTR_REPORTING_INF", 0, 0},
    {{4, 3, 9, 0, 0}, 3, "INTR_REPORTING_3RD", 0, 0},
    {{4, 1, 9, 0, 0}, 3, "INTR_REPORTING_PAST", 1, 0},
    {{4, 2, 9, 0, 0}, 3, "INTR_REPORTING_PPL_ONLY", 1, 0},
    {{4, 4, 9, 0, 0}, 3, "INTR_REPORTING_GERUND", 0, 0},
    {{4, 1, 9, 0, 0}, 3, "INTR_REPORTING_PPL", 2, 0},
    {{5, 0, 0, 0, 0}, 4, "CONJ", 0, 0},
    {{6, 0, 0, 1, 0}, 5, "PREPADJ", 0, 0},
    {{6, 0, 0, 2, 0}, 6, "PREPADV", 0, 0},
    {{7, 0, 0, 0, 0}, 0, "PP", 0, 0},
};
// Row numbers leave this table as results of UDCategoryOfForm, so a row inserted in the middle
// renumbers the rows after it.
static_assert(std::size(kCategories) == 65);

// Renders postpositions into case-frame text.
struct PostpositionTemplates {
    std::string defaultFormat;  // with one "%s"
    std::map<std::string, std::string> byKey;

    // The texts in byKey hold no "%s" and come out unchanged, while the default gets the romaji
    // key put in: "ga" gives (NP* :+ga:Nom), "ni" gives (NP* :+ni:PostP).
    std::string Render(std::string_view postposition) const {
        const std::string key = NormalizePostposition(postposition);
        auto it = byKey.find(key);
        const std::string& format = it != byKey.end() ? it->second : defaultFormat;
        std::string out = format;
        if (auto at = out.find("%s"); at != std::string::npos) out.replace(at, 2, key);
        return out;
    }
};

const PostpositionTemplates& NounPhrasePostpositions() {
    static const PostpositionTemplates set{
        "(NP* :+%s:PostP)",
        {{"ga", "(NP* :+ga:Nom)"}, {"no", "(NP* :+no:Gen)"}, {"wo", "(NP* :+wo:Acc)"}}};
    return set;
}
const PostpositionTemplates& ClauseComplementPostpositions() {
    // The key has no hyphen because the romaji made from the kana has none; the hyphen appears in
    // the output text alone.
    static const PostpositionTemplates set{"(NCOMP :=%s:PostP)",
                                           {{"kotowo", "(NCOMP :=koto-wo:Acc)"}}};
    return set;
}

struct CaseFrameTemplate {
    const char* format;
    // Called inside the loop of Format, so the null from NoPostpositions is not dereferenced as
    // long as postpositionCount is 0.
    const PostpositionTemplates* (*postpositions)();
    int postpositionCount;

    // Fills the slots from left to right. Postpositions beyond postpositionCount are ignored, and
    // a missing one is rendered as an empty string, which leaves (NP* :+:PostP) in its slot.
    std::string Format(const std::vector<std::string>& given) const {
        std::string out = format;
        std::size_t from = 0;
        for (int i = 0; i < postpositionCount; ++i) {
            const std::string text =
                postpositions()->Render(i < int(given.size()) ? given[i] : std::string());
            const auto at = out.find("%s", from);
            if (at == std::string::npos) break;
            out.replace(at, 2, text);
            // The search resumes after the inserted text, so a "%s" inside that text is not taken
            // for the next slot. With "wo" first, 14 characters go in at 0 and the search goes on
            // from 14.
            from = at + text.size();
        }
        return out;
    }
};

const PostpositionTemplates* NounPhrase() { return &NounPhrasePostpositions(); }
const PostpositionTemplates* ClauseComplement() { return &ClauseComplementPostpositions(); }
const PostpositionTemplates* NoPostpositions() { return nullptr; }

// PosSpec defines equality but no operator<, which std::map would need by default.
struct SpecLess {
    bool operator()(const PosSpec& a, const PosSpec& b) const { return PosSpecLess(a, b); }
};

// Keys have form 0, since the forms of a word share one case frame; a spec with another form finds
// nothing here.
const std::map<PosSpec, CaseFrameTemplate, SpecLess>& CaseFrameTemplateTable() {
    static const std::map<PosSpec, CaseFrameTemplate, SpecLess> table = {
        {{1, 0, 0, 0, 1}, {"", NoPostpositions, 0}},
        {{1, 0, 0, 0, 2}, {"%s (PREP :=DEL03)", NounPhrase, 1}},
        {{2, 0, 0, 0, 0}, {"", NoPostpositions, 0}},
        {{3, 0, 0, 0, 0}, {"", NoPostpositions, 0}},
        {{4, 0, 1, 0, 0}, {"%s", NounPhrase, 1}},
        {{4, 0, 2, 0, 0}, {"%s (?ADVP*) %s (PREP :=DEL03)", NounPhrase, 2}},
        {{4, 0, 3, 0, 0}, {"%s", NounPhrase, 1}},
        {{4, 0, 4, 0, 0}, {"%s (?ADVP*) %s (PREP :=DEL03)", NounPhrase, 2}},
        {{4, 0, 5, 0, 0}, {"", NoPostpositions, 0}},
        {{4, 0, 6, 0, 0}, {"%s (PREP :=DEL03)", NounPhrase, 1}},
        {{4, 0, 7, 0, 0}, {"", NoPostpositions, 0}},
        {{4, 0, 8, 0, 0}, {"%s (PREP :=DEL03)", NounPhrase, 1}},
        {{4, 0, 9, 0, 0}, {"%s", ClauseComplement, 1}},
        {{5, 0, 0, 0, 0}, {"", NoPostpositions, 0}},
        {{6, 0, 0, 1, 0}, {"", NoPostpositions, 0}},
        {{6, 0, 0, 2, 0}, {"", NoPostpositions, 0}},
        {{7, 0, 0, 0, 0}, {"", NoPostpositions, 0}},
    };
    return table;
}

std::vector<std::string> KanaList(std::initializer_list<const char*> romaji) {
    std::vector<std::string> list;
    for (const char* text : romaji) list.push_back(RomajiToKana(text));
    return list;
}

// The subtype field that tells rows of a kind apart.
int Subtype(const PosSpec& spec) {
    switch (spec.kind) {
        case kVerb:
            return spec.verbSubType;
        case kAdjective:
            return spec.adjSubtype;
        case kPreposition:
            return spec.prepositionType;
        default:
            return 0;
    }
}

}  // namespace

// Orders by kind, the one subtype that counts for the kind, then form. This is looser than
// operator==: a noun with a stray verb subtype is equivalent to a plain noun here, but unequal to
// it in the row searches below.
bool PosSpecLess(const PosSpec& a, const PosSpec& b) {
    return std::make_tuple(a.kind, Subtype(a), a.form) <
           std::make_tuple(b.kind, Subtype(b), b.form);
}

std::span<const UDCategory> UDCategoryTable() { return kCategories; }

// The count is not the number of postpositions in the case frame: verb subtype 3 has three slots,
// though its template takes one postposition. Unknown subtypes of verbs and adjectives give 0.
int SemanticSlotCount(const PosSpec& spec) {
    switch (spec.kind) {
        case kAdjective:
            return spec.adjSubtype == 1 ? 1 : spec.adjSubtype == 2 ? 2 : 0;
        case kVerb:
            switch (spec.verbSubType) {
                case 1:
                case 6:
                case 8:
                    return 2;
                case 2:
                case 3:
                case 4:
                    return 3;
                case 5:
                case 7:
                case 9:
                    return 1;
                default:
                    return 0;
            }
        case kNoun:
        case kPreposition:
            return 1;
        default:
            return 0;
    }
}

// Searches with form 0 and compares the whole spec, so a number in a field that does not belong to
// the kind prevents a match and gives -1.
int FindUDCategoryWordClass(int kind, int verbSubType, int prepositionType, int adjSubtype) {
    const PosSpec wanted{kind, 0, verbSubType, prepositionType, adjSubtype};
    for (const auto& row : kCategories) {
        if (row.spec == wanted) return row.wordClass;
    }
    return -1;
}

int UDCategoryOfForm(const UDEntryGroupFields& group, int formIndex) {
    // A verb with a separate participle, as in take, took, taken, skips the rows with role 2;
    // other groups skip those with role 1. Thus "baked" without a form 2 passes over TRANS_PAST at
    // row 15 and reaches UD_TRANS_PPL at row 18.
    const bool ownParticiple = group.PartOfSpeech() == kVerb && !group.Form(2).empty();
    const std::string form = group.Form(formIndex);
    // Judged by the first byte of this form, not of the headword, and for ASCII letters only. An
    // empty form counts as not capitalised and so as a common noun.
    const bool capitalised = !form.empty() && form[0] >= 'A' && form[0] <= 'Z';
    for (int row = 0; row < int(std::size(kCategories)); ++row) {
        const UDCategory& category = kCategories[row];
        if (category.pastParticipleRole == (ownParticiple ? 2 : 1)) continue;
        if (category.nounKind == (capitalised ? 2 : 1)) continue;
        const PosSpec spec{group.PartOfSpeech(), formIndex, group.VerbSubType(),
                           group.PrepositionType(), group.AdjSubtype()};
        if (spec == category.spec) return row;
    }
    return formIndex;
}

// Removes the trailing words that belong to the verb or adjective pattern, so that "put up with"
// under verb subtype 4 becomes "put". Subtype 7 keeps its particle: "give up" stays whole.
std::string CutParticleWords(const PosSpec& spec, std::string_view text) {
    int words = 0;
    if (spec.kind == kAdjective && spec.adjSubtype == 2) words = 1;
    if (spec.kind == kVerb) {
        if (spec.verbSubType == 2 || spec.verbSubType == 3 || spec.verbSubType == 6) words = 1;
        if (spec.verbSubType == 4 || spec.verbSubType == 8) words = 2;
    }
    std::size_t end = text.size();
    for (int i = 0; i < words; ++i) {
        const auto space = text.substr(0, end).rfind(' ');
        // All or nothing: if there are fewer spaces than words to cut, the full text comes back,
        // not a partly cut one. "put up" with two words to cut stays "put up".
        if (space == std::string_view::npos) return std::string(text);
        end = space;
    }
    return std::string(text.substr(0, end));
}

std::string PostpositionToRomaji(std::string_view postposition) {
    return KanaToRomaji(postposition);
}

std::string NormalizePostposition(std::string_view postposition) {
    // A byte search is enough in code page 932, because neither angle bracket can be the second
    // byte of a two-byte character.
    if (postposition.find_first_of("<>") != std::string_view::npos) return "wo";
    const std::string romaji = PostpositionToRomaji(postposition);
    // The bytes must be read as unsigned: with a signed char no value would reach 0x80. Such a
    // byte means that part of the text had no romaji, and the original is then kept in brackets
    // after "wo".
    for (unsigned char c : romaji) {
        if (c >= 0x80) return "wo<" + std::string(postposition) + ">";
    }
    return romaji;
}

// Takes the spec by value so that the form can be cleared for the table search. A spec without a
// template gives an empty string, as does one whose template is empty.
std::string FormatCaseFrame(PosSpec spec, const std::vector<std::string>& postpositions) {
    spec.form = 0;
    auto it = CaseFrameTemplateTable().find(spec);
    if (it == CaseFrameTemplateTable().end()) return {};
    return it->second.Format(postpositions);
}

// The lists are function statics, so the returned reference stays valid after the call. Verb
// subtypes other than 5, 7 and 9 get the ten postpositions, as does adjective subtype 2.
const std::vector<std::string>& KanaPostpositionMenu(const PosSpec& spec) {
    static const auto ten =
        KanaList({"wo", "ni", "kara", "to", "de", "he", "made", "yori", "no", "ga"});
    static const auto clause = KanaList({"to", "koto-wo", "koto-nituite"});
    static const std::vector<std::string> none;
    if (spec.kind == kVerb) {
        if (spec.verbSubType == 5 || spec.verbSubType == 7) return none;
        return spec.verbSubType == 9 ? clause : ten;
    }
    if (spec.kind == kAdjective && spec.adjSubtype == 2) return ten;
    return none;
}

}  // namespace ej
