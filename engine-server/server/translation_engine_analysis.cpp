// The engine's answers about a text that run the text pipeline without translating: sentence
// ends, undefined words, part-of-speech settings, markup contexts and the engine's tokens.
#include <chrono>
#include <climits>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/parse/category_classes.h"
#include "engine-server/frame/analysis_lock.h"
#include "engine-server/frame/engine_exceptions.h"
#include "engine-server/frame/engine_failure.h"
#include "engine-server/frame/translation_error_helper.h"
#include "engine-server/frame/translation_settings.h"
#include "engine-server/markup/markup_detector_chains.h"
#include "engine-server/pipeline/pos_setting_kinds.h"
#include "engine-server/pipeline/sentence_end_from_string_lexer.h"
#include "engine-server/pipeline/set_pos_adjuster.h"
#include "engine-server/pipeline/string_producer.h"
#include "engine-server/pipeline/token_detector.h"
#include "engine-server/pipeline/word_arrays.h"
#include "engine-server/server/engine_request.h"
#include "engine-server/server/sgml_document.h"
#include "engine-server/server/text_questions.h"
#include "engine-server/server/translation_context.h"
#include "engine-server/server/translation_engine.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"

namespace {

// A one-dimensional array of the type, as a VARIANT; throws E_OUTOFMEMORY.
template <class T, class Put>
Variant MakeArray(VARTYPE type, const std::vector<T>& values, Put put) {
    // SafeArrayCreateVector signals failure only by a null pointer, so it is turned into an
    // HRESULT that the callers' handlers can report. An empty vector still gives a real array with
    // zero elements.
    SAFEARRAY* array = SafeArrayCreateVector(type, 0, static_cast<ULONG>(values.size()));
    if (!array) throw HResultError(E_OUTOFMEMORY);
    // From here on result holds the array, so a throw from the loop below releases it together
    // with the elements already stored. This works only because the type and the pointer are set
    // before the first put.
    Variant result;
    result.vt = VT_ARRAY | type;
    result.parray = array;
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
        // The first element that cannot be stored ends the build, so a partly filled array never
        // reaches a caller.
        HRESULT hr = put(array, i, values[static_cast<std::size_t>(i)]);
        if (FAILED(hr)) throw HResultError(hr);
    }
    return result;
}

Variant MakeStringArray(const std::vector<std::u16string>& texts) {
    // SafeArrayPutElement copies a BSTR into the array, so value may free its own string when the
    // lambda returns. For VT_BSTR it takes the string pointer itself, while the unsigned variant
    // below passes the address of the number.
    return MakeArray(VT_BSTR, texts, [](SAFEARRAY* array, LONG i, const std::u16string& text) {
        BStr value(text);
        return SafeArrayPutElement(array, &i, value.get());
    });
}

Variant MakeUnsignedArray(const std::vector<std::uint32_t>& values) {
    return MakeArray(VT_UI4, values, [](SAFEARRAY* array, LONG i, std::uint32_t value) {
        return SafeArrayPutElement(array, &i, &value);
    });
}

// The part-of-speech settings of a client in the analysis' records. A setting whose span lies
// past what a record can carry is dropped rather than cut short.
std::vector<POSSettingRecord> POSSettingsToRecords(const std::vector<std::int32_t>& starts,
                                                   const std::vector<std::int32_t>& lengths,
                                                   const std::vector<std::u16string>& names) {
    std::vector<POSSettingRecord> records;
    // The three vectors are read by the same index, so the caller must already have checked that
    // they are equally long, as AdjustPOSes does.
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const POSSettingRow* row = FindPOSSettingRow(names[i]);
        const auto start = static_cast<std::uint32_t>(starts[i]);
        // The sum is taken in 64 bits because 32 could wrap: a start of -1 becomes 0xFFFFFFFF, and
        // adding a length of 2 would give 1 and look like a short span. In 64 bits a negative
        // start or length lands far above 0xFFFF and is dropped.
        const std::uint64_t end = std::uint64_t{start} + static_cast<std::uint32_t>(lengths[i]);
        // A name without a row is dropped too, without an error. The largest end kept is 65535:
        // start 65530 with length 5 passes, with length 6 it does not.
        if (!row || end > 0xFFFF) continue;
        records.push_back(
            {row->code, static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(end)});
    }
    return records;
}

// Three columns that grow together: index i of each describes the same entry, which is the layout
// AdjustPOSes hands back. Add appends to all three, and that keeps them equally long.
struct POSSettingEntries {
    std::vector<std::uint32_t> starts, lengths;
    std::vector<std::u16string> names;
    void Add(const POSSettingRecord& record, std::u16string_view name) {
        starts.push_back(record.start);
        // Records hold start and end, the client wants start and length: a record from 4 to 9
        // becomes start 4, length 5.
        lengths.push_back(static_cast<std::uint32_t>(record.end - record.start));
        names.emplace_back(name);
    }
};

// Each record as the client's entries: "Untranslated" first when its flag is set, then the
// setting of its low byte.
POSSettingEntries RecordsToPOSSettings(const std::vector<POSSettingRecord>& records) {
    POSSettingEntries entries;
    for (const POSSettingRecord& record : records) {
        // One record can give two entries with the same span. If the table has a row with code 3,
        // then 0x8003 gives "Untranslated" and that row's name, while 0x8000 gives "Untranslated"
        // alone.
        if (record.code & 0x8000) entries.Add(record, u"Untranslated");
        const std::uint16_t low = record.code & 0xFF;
        if (low == 0) continue;
        // The loop does not stop at a match, so rows that share a code are all reported, and a
        // code without a row adds nothing.
        for (const POSSettingRow& row : POSSettingTable())
            if (row.code == low) entries.Add(record, row.name);
    }
    return entries;
}

}  // namespace

// ---- ISentenceEndFinder3

HRESULT TranslationEngine::FindNextEnd(IDispatch* translationSource, UINT startFrom,
                                       IDispatch* ErrorInterface, UINT* sentenceEnd) {
    // The arguments are checked before the lock is taken, so a bad call returns without waiting
    // for a running analysis.
    if (!translationSource) return E_INVALIDARG;
    if (!sentenceEnd) return E_POINTER;
    // Held until the method returns, so calls that take this lock run one at a time.
    std::lock_guard lock(AnalysisLock());
    try {
        ComPtr<IDispatch> prefs;
        HRESULT hr = EnsurePreferences(prefs);
        // A failed HRESULT is returned as it is; the error helper below is used only for what is
        // thrown.
        if (FAILED(hr)) return hr;
        // The search works with the engine's own preferences. Its answer is assigned only after it
        // returns, so *sentenceEnd stays untouched when it throws.
        const SentenceEndSearch search(CachedTarnicPrefsGetter(prefs.get(), ErrorInterface, false),
                                       ErrorInterface);
        *sentenceEnd = search.FindNextEnd(translationSource, startFrom);
        return S_OK;
    } catch (...) {
        // A C++ exception must not cross a COM interface, so whatever was thrown ends here and
        // becomes the return value.
        ITranslationErrorHelper helper(ErrorInterface);
        return ReportEngineFailure(helper);
    }
}

HRESULT TranslationEngine::FindNextEndsTimed(IDispatch* translationSource, UINT startFrom,
                                             IDispatch* ErrorInterface, UINT millisec,
                                             VARIANT* sentenceEnds) {
    if (!translationSource) return E_INVALIDARG;
    if (!sentenceEnds) return E_POINTER;
    std::lock_guard lock(AnalysisLock());
    try {
        ComPtr<IDispatch> prefs;
        HRESULT hr = EnsurePreferences(prefs);
        if (FAILED(hr)) return hr;
        const SentenceEndSearch search(CachedTarnicPrefsGetter(prefs.get(), ErrorInterface, false),
                                       ErrorInterface);
        // The caller's limit is taken as milliseconds. The ends found come back as a VT_UI4 array,
        // which may be empty.
        const std::vector<std::uint32_t> ends =
            search.FindNextEnds(translationSource, startFrom, std::chrono::milliseconds(millisec));
        // The array is complete before it is handed over, so a failure while filling it leaves
        // *sentenceEnds unwritten.
        MakeUnsignedArray(ends).detach(sentenceEnds);
        return S_OK;
    } catch (...) {
        ITranslationErrorHelper helper(ErrorInterface);
        return ReportEngineFailure(helper);
    }
}

// ---- IScanForUndefinedWords

HRESULT TranslationEngine::GetNextUndefinedWord(IUnknown* translationSrc, UINT* wordOffset,
                                                UINT* wordLen, IUnknown* ErrorInterface) {
    if (!translationSrc) return E_INVALIDARG;
    if (!wordOffset || !wordLen) return E_POINTER;
    try {
        ComPtr<IDispatch> prefs;
        HRESULT hr = EnsurePreferences(prefs);
        if (FAILED(hr)) return hr;
        // The settings are worked out before the lock is taken; only the search itself runs under
        // it.
        const TranslationSettings settings =
            EngineRequestSettings(CachedTarnicPrefsGetter(prefs.get(), ErrorInterface, false));
        // The search fills these locals, and the caller's variables are written after it, so an
        // exception leaves both of them untouched.
        std::uint64_t offset = 0, length = 0;
        {
            std::lock_guard lock(AnalysisLock());
            // Finding nothing is no error: the call returns S_OK with offset 0 and length 0.
            // Offset 0 could also be a word at the very start of the text, so a client has to look
            // at the length.
            if (!FindFirstUndefinedWord(translationSrc, settings, &offset, &length))
                offset = length = 0;
        }
        *wordOffset = static_cast<UINT>(offset);
        *wordLen = static_cast<UINT>(length);
        return S_OK;
    } catch (...) {
        // Unlike the sentence end calls, this one answers a failure with the HRESULT alone;
        // ErrorInterface is used only while the preferences are read.
        return ClassifyEngineFailure().result;
    }
}

// The word is ignored. The client still receives a VT_BSTR array with zero elements, so it can ask
// for the bounds without a special case.
HRESULT TranslationEngine::GuessPossibleMisspellings(BSTR, VARIANT* suggestions) {
    if (!suggestions) return E_POINTER;
    try {
        // The engine makes no guesses; the list is always empty.
        MakeStringArray({}).detach(suggestions);
        return S_OK;
    } catch (...) {
        return ClassifyEngineFailure().result;
    }
}

// ---- IPOSSettingRegistry

HRESULT TranslationEngine::GetSettablePOSNames(VARIANT* posNames) {
    if (!posNames) return E_POINTER;
    try {
        std::vector<std::u16string> names;
        // The names come in table order. RecordsToPOSSettings takes its names from the same table,
        // so apart from the literal "Untranslated" a name returned by AdjustPOSes is one of these.
        for (const POSSettingRow& row : POSSettingTable()) names.emplace_back(row.name);
        MakeStringArray(names).detach(posNames);
        return S_OK;
    } catch (...) {
        return ClassifyEngineFailure().result;
    }
}

// The three VARIANTs are input and output at once: parallel arrays of starts, lengths and names.
// The client's settings become records, the adjuster takes them one by one, and the records it
// ends up with replace the arrays. The number of entries may change, since unusable settings drop
// out and one record can yield two entries.
HRESULT TranslationEngine::AdjustPOSes(BSTR sentenceText, VARIANT* posSettingsArray_Start,
                                       VARIANT* posSettingsArray_Length,
                                       VARIANT* posSettingsArray_POS) {
    if (!posSettingsArray_Start || !posSettingsArray_Length || !posSettingsArray_POS)
        return E_POINTER;
    try {
        std::vector<std::int32_t> starts, lengths;
        std::vector<std::u16string> names;
        // Unequal lengths, such as two starts with one name, are refused here because the
        // conversion to records uses one index for all three arrays.
        if (!ReadIntArray(*posSettingsArray_Start, &starts) ||
            !ReadIntArray(*posSettingsArray_Length, &lengths) ||
            !ReadStringArray(*posSettingsArray_POS, &names) || lengths.size() != starts.size() ||
            names.size() != starts.size())
            return E_INVALIDARG;
        ComPtr<IDispatch> prefs;
        HRESULT hr = EnsurePreferences(prefs);
        if (FAILED(hr)) return hr;
        const TranslationSettings settings = EngineRequestSettings(
            CachedTarnicPrefsGetter(prefs.get(), ErrorCallback().get(), false));
        SetPOSAdjuster adjuster(std::u16string(bstr_view(sentenceText)), settings);
        POSSettingRecord conflicting;
        // The settings reach the adjuster in the order in which the client listed them.
        for (const POSSettingRecord& record : POSSettingsToRecords(starts, lengths, names))
            adjuster.ApplyPOSSetting(&conflicting, record);
        std::vector<POSSettingRecord> adjusted;
        adjuster.GetPOSRecords(&adjusted);
        const POSSettingEntries entries = RecordsToPOSSettings(adjusted);
        // All three replacements are built first because each of them can throw. Up to this point
        // a failure leaves the client's arrays as they were.
        Variant newStarts = MakeUnsignedArray(entries.starts);
        Variant newLengths = MakeUnsignedArray(entries.lengths);
        Variant newNames = MakeStringArray(entries.names);
        // These parameters arrive holding the client's arrays, which have to be freed before the
        // new ones take their place, or they would leak.
        VariantClear(posSettingsArray_Start);
        VariantClear(posSettingsArray_Length);
        VariantClear(posSettingsArray_POS);
        newStarts.detach(posSettingsArray_Start);
        newLengths.detach(posSettingsArray_Length);
        newNames.detach(posSettingsArray_POS);
        return S_OK;
    } catch (...) {
        ITranslationErrorHelper helper(ErrorCallback().get());
        return ReportEngineFailure(helper);
    }
}

// ---- IFinePOSInfo

HRESULT TranslationEngine::GetHighLevelPOSName(UINT fineSrcPosID, BSTR* name) {
    if (!name) return E_POINTER;
    // A code past int's range is no tag, and its own number is out of range too.
    const int index = fineSrcPosID > static_cast<UINT>(INT_MAX)
                          ? -1
                          : ej::LookupPOSTagIndex(static_cast<int>(fineSrcPosID));
    // One test refuses two cases: the -1 chosen above for a code such as 0x80000000, and a lookup
    // result outside 0 to 60001. The value 60001 itself is accepted.
    if (index < 0 || index > 60001) return E_INVALIDARG;
    std::u16string_view className = u"MiscOther";
    // A class number without a case here, 30 for example, keeps the preset "MiscOther" and is not
    // an error.
    switch (ej::BroadWordClassOf(static_cast<std::uint32_t>(index))) {
        case 27:
            className = u"Noun";
            break;
        case 28:
            className = u"Verb";
            break;
        case 29:
            className = u"Adjective";
            break;
        case 31:
            className = u"Prepositional Phrase";
            break;
        case 32:
            className = u"Adverb";
            break;
        case 33:
            className = u"Preposition";
            break;
        case 34:
            className = u"Conjunction";
            break;
        default:
            break;
    }
    *name = SysAllocStringLen(className.data(), static_cast<UINT>(className.size()));
    // None of the names is empty, so null can only mean that memory ran out. The caller frees the
    // string.
    return *name ? S_OK : E_OUTOFMEMORY;
}

// ---- IZentroviaFileAnalyzer

HRESULT TranslationEngine::AnalyzeFile(BSTR fileName, IDispatch* translationSrc,
                                       IDispatch** docTypeObject) {
    if (!docTypeObject) return E_POINTER;
    *docTypeObject = nullptr;
    // Another kind of file is no failure: the answer is S_OK with a null object, so a client must
    // test the pointer and not just the result. Because null was stored first, the exception path
    // leaves it null as well.
    if (!IsSGMLDocumentName(bstr_view(fileName))) return S_OK;
    try {
        // detach passes the reference held by document on to the caller, who has to release it.
        auto document = make_com<ZentroviaSGMLDocument>(translationSrc);
        *docTypeObject = static_cast<IZentroviaSGMLDocument*>(document.detach());
        return S_OK;
    } catch (...) {
        return ClassifyEngineFailure().result;
    }
}

// ---- ITranslationContextProducer

HRESULT TranslationEngine::HasContext(LONG* result) {
    if (!result) return E_POINTER;
    std::lock_guard lock(AnalysisLock());
    *result = 0;
    ComPtr<IDispatch> prefs;
    {
        // lock_ is held just long enough to copy the pointer. The copy keeps the object alive
        // during the calls below, even if the engine's preferences are replaced meanwhile.
        std::lock_guard own(lock_);
        prefs = preferences_;
    }
    auto style = prefs ? prefs.As<ITranslationPreferences2>() : ComPtr<ITranslationPreferences2>();
    // The preferences are read as they are, without EnsurePreferences. With none set, or with an
    // object that lacks ITranslationPreferences2, the answer is 0 and S_OK.
    if (!style) return S_OK;
    // Either flag is enough for a 1, and a preference that cannot be read counts as not set.
    for (const char16_t* name : {u"HTML", u"SGML"}) {
        BStr key(name), value;
        if (SUCCEEDED(style->get_Preference(key.get(), value.put())) &&
            PreferenceFlag(bstr_view(value.get())))
            *result = 1;
    }
    return S_OK;
}

HRESULT TranslationEngine::BuildContext(IDispatch* initialContext, IDispatch* translationSource,
                                        IDispatch** resultContext) {
    if (!translationSource) return E_INVALIDARG;
    if (!resultContext) return E_POINTER;
    // Fetched outside the try block because the handler needs it too.
    const ComPtr<IDispatch> errors = ErrorCallback();
    try {
        ComPtr<IDispatch> prefs;
        HRESULT hr = EnsurePreferences(prefs);
        if (FAILED(hr)) return hr;
        const CachedTarnicPrefsGetter getter(prefs.get(), errors.get(), false);
        const TranslationSettings settings = EngineRequestSettings(getter);
        std::lock_guard lock(AnalysisLock());
        const std::vector<std::u16string> initial = ReadContextStrings(initialContext);
        std::vector<std::u16string> strings;
        // HTML wins when both flags are set. With neither set the source text is not read and
        // strings stays empty, yet the client still gets a context object.
        if (getter.IsHTML() || getter.IsSGML()) {
            StringProducer characters(ReadConvertedText(translationSource));
            strings = getter.IsHTML()
                          ? BuildHTMLContext(&characters, settings, errors.get(), initial)
                          : BuildSGMLContext(&characters, EngineSGMLSchemeLocation(getter),
                                             settings, errors.get(), initial);
        }
        auto context = make_com<TranslationContext>(std::move(strings));
        *resultContext = static_cast<IStringArrayTranslationContext*>(context.detach());
        return S_OK;
    } catch (...) {
        ITranslationErrorHelper helper(errors.get());
        return ReportEngineFailure(helper);
    }
}

// ---- ITokenInfo

HRESULT TranslationEngine::GetEngineTokens(IDispatch* dispPref, BSTR bstrText, VARIANT* varTokenIDs,
                                           VARIANT* varTokenTexts) {
    if (!varTokenIDs || !varTokenTexts) return E_INVALIDARG;
    try {
        // Here the preferences passed by the caller decide, not the engine's own, and there is no
        // error interface to hand on.
        const TranslationSettings settings =
            EngineRequestSettings(CachedTarnicPrefsGetter(dispPref, nullptr, false));
        StringProducer characters{std::u16string(bstr_view(bstrText))};
        std::vector<std::int32_t> kinds;
        std::vector<std::u16string> texts;
        {
            std::lock_guard lock(AnalysisLock());
            DetectTokens(&characters, settings, &kinds, &texts);
        }
        // Both arrays are built before either is handed over, so a failure while building the
        // second does not leave the client with only the first.
        Variant ids = MakeIntArray(kinds);
        Variant words = MakeStringArray(texts);
        ids.detach(varTokenIDs);
        words.detach(varTokenTexts);
        return S_OK;
    } catch (...) {
        return ClassifyEngineFailure().result;
    }
}

HRESULT TranslationEngine::GetSimpleTokens(BSTR bstrText, VARIANT* varTokenIDs,
                                           VARIANT* varTokenTexts) {
    if (!varTokenIDs || !varTokenTexts) return E_INVALIDARG;
    try {
        const std::u16string text(bstr_view(bstrText));
        SentenceEndFromStringLexer scanner(text);
        std::vector<std::int32_t> kinds;
        std::vector<std::u16string> texts;
        // The loop adds up the token lengths and stops once they cover the text. An empty text
        // gives two empty arrays without asking the scanner at all. No preferences are consulted,
        // unlike in GetEngineTokens.
        for (std::size_t covered = 0; covered < text.size();) {
            std::u16string_view token;
            const unsigned kind = scanner.NextToken(&token);
            // The end kind stops the loop before anything is stored, so it never shows up among
            // the returned ids.
            if (kind == kEOF) break;
            kinds.push_back(static_cast<std::int32_t>(kind));
            // token is only a view, so its characters are copied. Each pass adds one kind and one
            // text, which keeps the two arrays parallel.
            texts.emplace_back(token);
            covered += token.size();
        }
        Variant ids = MakeIntArray(kinds);
        Variant words = MakeStringArray(texts);
        ids.detach(varTokenIDs);
        words.detach(varTokenTexts);
        return S_OK;
    } catch (...) {
        return ClassifyEngineFailure().result;
    }
}
