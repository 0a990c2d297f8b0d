/*
 * Holds the fixed name tables that link a part of speech to its inflection and slot names, and
 * turns name lists into text or COM arrays and back. Table lookups compare names exactly and
 * answer an unknown name with an empty result, not an error. GeneratorFormOf is keyed by the
 * spellings of the translation table, so the two have to change together. Only the array
 * conversions throw HResultError.
 */
#include "engine-server/browsing/entry_vocabulary.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine-server/pipeline/word_arrays.h"
#include "platform/com/hresult_error.h"
#include "platform/com/safearray.h"

namespace {

// The views point at string literals, which last for the whole program, so the static tables own
// no text.
struct NamedList {
    std::u16string_view partOfSpeech;
    std::vector<std::u16string_view> names;
};

// Copies the names of the first matching row into strings the caller owns.
NameList Find(const std::vector<NamedList>& table, std::u16string_view partOfSpeech) {
    for (const NamedList& row : table)
        if (row.partOfSpeech == partOfSpeech) return NameList(row.names.begin(), row.names.end());
    return {};
}

const std::vector<NamedList>& SourceInflections() {
    static const std::vector<NamedList> table{
        {u"Noun", {u"Singular", u"Plural"}},
        {u"Verb",
         {u"Infinitive", u"Past", u"Past Participle", u"3rd Person", u"Present Participle"}},
        {u"Adjective", {u"Adjective Base Form"}},
        {u"Adverb", {u"Adverb Base Form"}},
        {u"Preposition", {u"Preposition Base Form"}},
        {u"Conjunction", {u"Conjunction Base Form"}},
        {u"Prepositional Phrase", {u"Prepositional Phrase Base Form"}},
        {u"Special", {u"Special POS"}},
    };
    return table;
}

// The past of a verb is plain "Past" here, without the "Verb" of its neighbours, and
// GeneratorFormOf lists it under that same spelling.
const std::vector<NamedList>& TranslationInflections() {
    static const std::vector<NamedList> table{
        {u"Noun", {u"Noun Base Form"}},
        {u"Verb",
         {u"Verb Base Form", u"Verb Present", u"Past", u"Verb Negative", u"Verb TE Form",
          u"Verb Causative", u"Verb Passive"}},
        {u"Adjective",
         {u"Adjective Base Form", u"Adjective Present", u"Adjective Past", u"Adjective Attributive",
          u"Adjective Negative", u"Adjective Past Negative"}},
        {u"Adverb", {u"Adverb Base Form"}},
        {u"Preposition", {u"Preposition Base Form"}},
        {u"Conjunction", {u"Conjunction Base Form"}},
        {u"Prepositional Phrase",
         {u"Prepositional Phrase Base Form", u"Prepositional Phrase Past"}},
        {u"Special", {u"Special POS"}},
    };
    return table;
}

// Tests the six ASCII characters directly, so the result depends on no locale and an ideographic
// space counts as part of a word.
bool IsAsciiSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

}  // namespace

const NameList& PartOfSpeechNames() {
    static const NameList names{u"Noun",
                                u"Verb",
                                u"Adjective",
                                u"Adverb",
                                u"Preposition",
                                u"Conjunction",
                                u"Prepositional Phrase",
                                u"Special"};
    return names;
}

NameList SourceInflectionNamesForPOS(std::u16string_view partOfSpeech) {
    return Find(SourceInflections(), partOfSpeech);
}

NameList TranslationInflectionNamesForPOS(std::u16string_view partOfSpeech) {
    return Find(TranslationInflections(), partOfSpeech);
}

NameList SemanticSlotNamesForPOS(std::u16string_view partOfSpeech) {
    static constexpr std::array<std::pair<std::u16string_view, int>, 4> kCounts{
        {{u"Noun", 1}, {u"Preposition", 1}, {u"Adjective", 2}, {u"Verb", 3}}};
    // A part of speech takes the first count names: Adjective with 2 gets "1" and "2". A count
    // above 3 would run past the end of this list.
    static const NameList kSlots{u"1", u"2", u"3"};
    for (const auto& [name, count] : kCounts)
        if (name == partOfSpeech) return NameList(kSlots.begin(), kSlots.begin() + count);
    return {};
}

std::u16string_view GeneratorFormOf(std::u16string_view translationInflection) {
    static constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 12> kForms{{
        {u"Verb Present", u"Present"},
        {u"Past", u"Past"},
        {u"Verb Negative", u"Neg"},
        {u"Verb TE Form", u"Cont"},
        {u"Verb Causative", u"Cause"},
        {u"Verb Passive", u"Passive"},
        {u"Adjective Present", u"Present"},
        {u"Adjective Past", u"Past"},
        {u"Adjective Attributive", u"Attributive"},
        {u"Adjective Negative", u"Neg"},
        {u"Adjective Past Negative", u"Neg-P"},
        {u"Prepositional Phrase Past", u"Past"},
    }};
    // Base forms have no row, so "Verb Base Form" falls through to the empty view, while
    // "Adjective Past Negative" gives "Neg-P".
    for (const auto& [name, form] : kForms)
        if (name == translationInflection) return form;
    return {};
}

NameList SplitSemanticAtoms(std::u16string_view text) {
    NameList atoms;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsAsciiSpace(text[i])) ++i;
        std::size_t end = i;
        while (end < text.size() && !IsAsciiSpace(text[end])) ++end;
        // White space at the end of the text leaves end equal to i, and no empty atom is added.
        if (end > i) {
            std::u16string word(text.substr(i, end - i));
            // Atoms collected before this word are discarded too. The match is exact, so
            // "Automatic" with a capital stays an atom.
            if (word == kNoSemanticAtoms) return {};
            atoms.push_back(std::move(word));
        }
        i = end;
    }
    return atoms;
}

// An empty list is written as the word that SplitSemanticAtoms reads back as no atoms. An atom
// that holds a space would come back as two.
std::u16string JoinSemanticAtoms(const NameList& atoms) {
    if (atoms.empty()) return std::u16string(kNoSemanticAtoms);
    std::u16string joined;
    for (const std::u16string& atom : atoms) {
        if (!joined.empty()) joined += u' ';
        joined += atom;
    }
    return joined;
}

std::u16string PatternOrAutomatic(std::u16string_view pattern) {
    return std::u16string(pattern.empty() ? kAutomaticPattern : pattern);
}

Variant StringsToVariantArray(const NameList& strings) {
    // An empty list still yields a valid array, with no elements.
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(strings.size()));
    if (!array) throw HResultError(E_OUTOFMEMORY);
    for (LONG i = 0; i < static_cast<LONG>(strings.size()); ++i) {
        const std::u16string& text = strings[static_cast<std::size_t>(i)];
        // The explicit length keeps embedded null characters. An empty string still gets a
        // non-null BSTR, so null means that memory ran out.
        BSTR element = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        HRESULT hr = element ? SafeArrayPutElement(array, &i, element) : E_OUTOFMEMORY;
        // SafeArrayPutElement stores its own copy, so this string is freed on success and failure
        // alike; freeing null does nothing.
        SysFreeString(element);
        if (FAILED(hr)) {
            // Destroying the array also frees the strings put in so far.
            SafeArrayDestroy(array);
            throw HResultError(hr);
        }
    }
    Variant result;
    result.vt = VT_ARRAY | VT_BSTR;
    result.parray = array;
    return result;
}

NameList BstrSafeArrayToStrings(const VARIANT& value) {
    NameList strings;
    if (!ReadStringArray(value, &strings)) throw HResultError(E_INVALIDARG);
    return strings;
}
