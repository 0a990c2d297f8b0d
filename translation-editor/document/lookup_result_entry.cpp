/*
 * Answers the COM properties of one dictionary entry from strings and maps held in the object,
 * which MakeLookupEntry fills in directly. Single texts go out as newly allocated BSTRs,
 * inflections and semantic slots as string lists in a VARIANT. A name that is not stored is no
 * failure: it gives an empty list, or the default learning count. Learning counts are the one part
 * that callers change through the interface, and they live in this object's map.
 */
#include "translation-editor/document/lookup_result_entry.h"

#include <new>

#include "framework/variant_lists.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/variant.h"

namespace {

using Entry = SingleDictionaryBrowsingLookupResultEntry;

// An empty string gives an empty BSTR, not a null one.
HRESULT Text(const std::u16string& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    // As even an empty text gets a BSTR, null can only mean that the allocation failed. The caller
    // owns the string and frees it.
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Building the list may throw, and no exception may cross a COM call, so each is turned into an
// HRESULT here.
HRESULT List(const std::vector<std::u16string>& texts, VARIANT* out) {
    if (!out) return E_POINTER;
    try {
        // Overwrites whatever the caller's VARIANT held without releasing it, as suits an out
        // parameter; if building the list then fails, the caller is left with VT_EMPTY.
        VariantInit(out);
        MakeStringList(texts).detach(out);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const HResultError& error) {
        return error.Hr();
    } catch (...) {
        return E_FAIL;
    }
}

// One text for a stored name, none for another (names compare exactly).
HRESULT InflectionVariant(const std::map<std::u16string, std::u16string>& map, BSTR name,
                          VARIANT* out) {
    // For an entry from MakeLookupEntry, asking for "MatchAllInflectionNames" gives a list of one
    // text, and any other name gives an empty list with S_OK.
    const auto found = map.find(std::u16string(bstr_view(name)));
    return List(found == map.end() ? std::vector<std::u16string>{}
                                   : std::vector<std::u16string>{found->second},
                out);
}

// Also what a count reads as before it is set and after it is reset.
constexpr float kDefaultLearningCount = 0.0f;

}  // namespace

const DispatchTable<Entry>& Entry::DispatchTableOf(REFIID iid) {
    return DescribedDispatchTableOf<Entry, IDictionaryLookupResultEntry,
                                    IDictionaryLookupResultEntry_LearningData>(iid);
}

HRESULT Entry::get_dictionaryName(BSTR* name) { return Text(dictionaryName, name); }
HRESULT Entry::get_SourcePartOfSpeech(BSTR* value) { return Text(sourcePOS, value); }
HRESULT Entry::get_SourceSubPartOfSpeech(BSTR* value) { return Text(sourceSubPOS, value); }
HRESULT Entry::get_SourceInflection(BSTR inflection, VARIANT* text) {
    return InflectionVariant(sourceInflections, inflection, text);
}
HRESULT Entry::get_SourceInflectionPattern(BSTR* value) {
    return Text(sourceInflectionPattern, value);
}
HRESULT Entry::get_SourceGender(BSTR* value) { return Text(sourceGender, value); }
HRESULT Entry::get_SourceDialect(BSTR* value) { return Text(sourceDialect, value); }
HRESULT Entry::get_TranslationPartOfSpeech(BSTR* value) { return Text(translationPOS, value); }
HRESULT Entry::get_TranslationSubPartOfSpeech(BSTR* value) {
    return Text(translationSubPOS, value);
}
HRESULT Entry::get_TranslationInflection(BSTR inflection, VARIANT* text) {
    return InflectionVariant(translationInflections, inflection, text);
}
HRESULT Entry::get_TranslationInflectionPattern(BSTR* value) {
    return Text(translationInflectionPattern, value);
}
HRESULT Entry::get_TranslationGender(BSTR* value) { return Text(translationGender, value); }
HRESULT Entry::get_TranslationDialect(BSTR* value) { return Text(translationDialect, value); }
HRESULT Entry::get_SemanticSlot(BSTR slotName, VARIANT* semanticAtoms) {
    const auto found = semanticSlots.find(std::u16string(bstr_view(slotName)));
    // Unlike an inflection, a slot may hold several texts, and the whole list is handed out.
    return List(found == semanticSlots.end() ? std::vector<std::u16string>{} : found->second,
                semanticAtoms);
}
// No attribute name is known here; the out parameter is left as it was.
HRESULT Entry::get_MiscelaneousAttribute(BSTR, BSTR*) { return E_INVALIDARG; }

// The inflection name plays no part: the default is the same for all of them.
HRESULT Entry::get_DefaultLearningCount(BSTR, float* count) {
    if (!count) return E_POINTER;
    *count = kDefaultLearningCount;
    return S_OK;
}
HRESULT Entry::get_LearningCount(BSTR inflectionName, float* count) {
    if (!count) return E_POINTER;
    // Looked up with find, so that merely reading a count does not add the name to the map.
    const auto found = learningCounts.find(std::u16string(bstr_view(inflectionName)));
    *count = found == learningCounts.end() ? kDefaultLearningCount : found->second;
    return S_OK;
}
HRESULT Entry::put_LearningCount(BSTR inflectionName, float count) {
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too. 1.0 is accepted, 1.5 is not, and a refused value leaves the stored count alone.
    if (!(count >= -1.0f && count <= 1.0f)) return E_INVALIDARG;
    learningCounts[std::u16string(bstr_view(inflectionName))] = count;
    return S_OK;
}
HRESULT Entry::ResetLearningCount(BSTR inflectionName) {
    // Erasing a name that was never set does nothing and still succeeds.
    learningCounts.erase(std::u16string(bstr_view(inflectionName)));
    return S_OK;
}

ComPtr<SingleDictionaryBrowsingLookupResultEntry> MakeLookupEntry(
    const std::u16string& source, const std::u16string& translation,
    const std::u16string& dictionaryName, const std::u16string& partOfSpeech) {
    auto entry = make_com<SingleDictionaryBrowsingLookupResultEntry>();
    // An ordinary key despite its wording: the getters compare names exactly, so only a request
    // for this very name finds the text.
    entry->sourceInflections[u"MatchAllInflectionNames"] = source;
    entry->translationInflections[u"MatchAllInflectionNames"] = translation;
    entry->dictionaryName = dictionaryName;
    entry->sourcePOS = partOfSpeech;
    // An unknown word comes from no dictionary.
    if (partOfSpeech == u"Unknown") entry->dictionaryName.clear();
    return entry;
}
