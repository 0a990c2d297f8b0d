#include "engine-server/server/alternate_words_info.h"

#include <algorithm>

#include "Tarnic/Utils/ascii_case.h"
#include "ej-engine/base/pos_tables.h"
#include "ej-engine/base/sjis_text.h"
#include "ej-engine/generation/case_particle.h"
#include "engine-server/frame/cached_preferences_getter.h"
#include "engine-server/frame/engine_exceptions.h"
#include "engine-server/frame/engine_failure.h"
#include "engine-server/frame/translation_settings.h"
#include "engine-server/pipeline/word_arrays.h"
#include "engine-server/server/engine_request.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "platform/win32/codepage.h"

namespace {

// SysAllocStringLen copies by length, so embedded NULs survive and empty text gives a non-null,
// zero-length BSTR. A null result therefore means failed allocation alone. The caller owns the
// string and frees it.
HRESULT ReturnText(std::u16string_view text, BSTR* out) {
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// The word attributes the list reads; the dictionary number stays 0.
ej::TargetWordRecord WordAttributes(UINT srcPOS, UINT trgPOS, UINT dictWordLen) {
    // The casts keep the low 16 bits of trgPOS and dictWordLen; 65537 would arrive as 1.
    ej::TargetWordRecord record;
    record.dictionaryId = 0;
    record.targetPOS = static_cast<std::uint16_t>(trgPOS);
    record.dictionaryWordLength = static_cast<std::uint16_t>(dictWordLen);
    record.sourcePOS = srcPOS;
    return record;
}

// Two alternatives count as the same fine part of speech when their first three feature strings
// agree. The NUL between them keeps the borders visible: without it "ab", "c" and "a", "bc" would
// give one key.
std::string FinePOSKey(const ej::FinePOS_EX& finePOS) {
    ej::FeatureStrings strings;
    finePOS.rep().GetFeatureStrings(strings, finePOS.key());
    return strings[0] + '\0' + strings[1] + '\0' + strings[2];
}

std::uint32_t CategoryOf(const ej::AlternativeHandlePair& pair) {
    return pair.finePOS.rep().GetPOSCode(pair.finePOS.key());
}

// A sentence's word alignment as the fancy sink's ten arrays carry it.
struct SentenceAlignment {
    // Parallel arrays: a record's sharedEntry indexes both, so a change to one element reaches
    // every word that names that entry.
    std::vector<std::int32_t> dictionaryIDs, dictionaryWordLengths;  // by shared entry
    // Several records on either side may name the same entry, which is how one dictionary entry
    // covers separated words.
    std::vector<WordArrayRecord> source, target;
};

}  // namespace

// The values are not masked, so one too large for its field would run into the field above it. For
// 4, 7, 15, 3, 3 the sum is 8192 + 1792 + 240 + 12 + 3 = 10239.
std::uint32_t PackSourcePOS(const ej::SourceFormDescriptor& form) {
    return ((((form.kind << 3 | form.first) << 4 | form.second) << 2 | form.third) << 2) |
           form.fourth;
}

// Skipping to the first letter makes a name such as "<<BAD>>" compare from its "B". A name without
// letters ties with everything, so the result suits single comparisons, not a sort, which needs
// ties to be transitive.
int CompareGrammarSymbolNames(std::uint32_t a, std::uint32_t b) {
    auto fromLetter = [](std::uint32_t symbol) {
        const std::string_view name = ej::GrammarSymbolName(static_cast<int>(symbol));
        const auto letter = std::find_if(name.begin(), name.end(), [](char c) {
            return ej::IsAsciiUpper(static_cast<unsigned char>(c)) ||
                   ej::IsAsciiLower(static_cast<unsigned char>(c));
        });
        return letter == name.end() ? std::string_view()
                                    : name.substr(static_cast<std::size_t>(letter - name.begin()));
    };
    const std::string_view x = fromLetter(a), y = fromLetter(b);
    if (x.empty() || y.empty()) return 0;
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        const auto cx = static_cast<signed char>(x[i]), cy = static_cast<signed char>(y[i]);
        if (cx != cy) return cx < cy ? -1 : 1;
    }
    // One name is a prefix of the other here, and the shorter sorts first: "ADJ" before "ADJP".
    if (x.size() == y.size()) return 0;
    return x.size() < y.size() ? -1 : 1;
}

AlternateWordsInfoObject::AlternateWordsInfoObject(IDispatch* preferences, std::u16string_view word,
                                                   UINT srcPOS, std::u16string_view trgWord,
                                                   UINT trgPOS, UINT dictWordLen)
    : preferences_(preferences) {
    // The settings are read once for the list, so a later change to the style's dictionaries does
    // not alter the alternatives already collected.
    const TranslationSettings settings =
        CachedTarnicPrefsGetter(preferences, nullptr, false).GetTranslationSettings();
    const ej::DictionarySetup setup{settings.dictionaries, settings.digitTranslation};
    session_.emplace(Narrow(word), Narrow(trgWord), WordAttributes(srcPOS, trgPOS, dictWordLen),
                     setup, [&](ej::ReportedAlternative reported) {
                         AlternateWord a;
                         // An empty English text stands for the word that was asked about, so the
                         // client gets that word in its original characters.
                         a.sourceText = reported.english.empty() ? std::u16string(word)
                                                                 : Wide(reported.english);
                         a.targetText = Wide(reported.text);
                         a.sourcePOS = PackSourcePOS(reported.sourceForm);
                         a.targetPOS = reported.targetPOSNumber;
                         a.dictionaryNumber = reported.dictionaryNumber;
                         // Just the value 1 counts as enabled; another non-zero value would show
                         // as off.
                         a.enabled = reported.enabled == 1;
                         // The pair is the handle back into the list. An alternative without one
                         // can be shown, but it has nothing to learn or to switch off in the list.
                         a.entry = reported.pair;
                         alternatives_.push_back(std::move(a));
                     });
}

std::string AlternateWordsInfoObject::Narrow(std::u16string_view text) {
    // Stand-ins lie in the code page's user area; a unit left without one is "?" already.
    return WideToMultiByte(kShiftJISCodePage, standIns_.Replace(text), InvalidText::Replace);
}

std::u16string AlternateWordsInfoObject::Wide(std::string_view text) const {
    std::u16string wide;
    try {
        wide = MultiByteToWide(kShiftJISCodePage, text, InvalidText::Strict);
    } catch (const TextConversionError&) {
        wide = AnsiToWide(text);
    }
    return standIns_.Restore(wide);
}

std::size_t AlternateWordsInfoObject::LostCharacters() {
    // Narrow changes standIns_ during later calls, so even this count is read under the lock.
    std::lock_guard lock(sessionLock_);
    return standIns_.Lost();
}

// No method adds or removes alternatives after construction, so the count, the texts and the
// numbers are read without the lock.
HRESULT AlternateWordsInfoObject::get_count(UINT* count) {
    if (!count) return E_POINTER;
    *count = static_cast<UINT>(alternatives_.size());
    return S_OK;
}

HRESULT AlternateWordsInfoObject::GetSrcText(int idx, BSTR* text) {
    // InRange compares as unsigned, so -1 becomes a huge number and fails too. The index is
    // checked before the pointer: with both wrong the answer is E_INVALIDARG.
    if (!InRange(idx)) return E_INVALIDARG;
    if (!text) return E_POINTER;
    return ReturnText(alternatives_[static_cast<std::size_t>(idx)].sourceText, text);
}

HRESULT AlternateWordsInfoObject::GetTrgText(int idx, BSTR* text) {
    if (!InRange(idx)) return E_INVALIDARG;
    if (!text) return E_POINTER;
    return ReturnText(alternatives_[static_cast<std::size_t>(idx)].targetText, text);
}

HRESULT AlternateWordsInfoObject::GetSrcPOS(int idx, UINT* pos) {
    if (!InRange(idx)) return E_INVALIDARG;
    if (!pos) return E_POINTER;
    *pos = alternatives_[static_cast<std::size_t>(idx)].sourcePOS;
    return S_OK;
}

HRESULT AlternateWordsInfoObject::GetTrgPOS(int idx, UINT* pos) {
    if (!InRange(idx)) return E_INVALIDARG;
    if (!pos) return E_POINTER;
    *pos = alternatives_[static_cast<std::size_t>(idx)].targetPOS;
    return S_OK;
}

HRESULT AlternateWordsInfoObject::GetDictID(int idx, UINT* dictID) {
    if (!InRange(idx)) return E_INVALIDARG;
    if (!dictID) return E_POINTER;
    *dictID = DictionaryID(alternatives_[static_cast<std::size_t>(idx)].dictionaryNumber);
    return S_OK;
}

HRESULT AlternateWordsInfoObject::GetDictWordLen(int idx, UINT* dictWordLen) {
    if (!InRange(idx)) return E_INVALIDARG;
    if (!dictWordLen) return E_POINTER;
    *dictWordLen = alternatives_[static_cast<std::size_t>(idx)].dictionaryWordLength;
    return S_OK;
}

HRESULT AlternateWordsInfoObject::GetEnabled(int idx, LONG* enabled) {
    if (!InRange(idx)) return E_INVALIDARG;
    if (!enabled) return E_POINTER;
    // EnableAlternate writes this flag under the same lock; it is the one field of an alternative
    // that changes later.
    std::lock_guard lock(sessionLock_);
    *enabled = alternatives_[static_cast<std::size_t>(idx)].enabled ? 1 : 0;
    return S_OK;
}

// The id the client knows for a dictionary, as the fancy sink's alignment gives it: the session
// hands out the numbers the style's set gave its dictionaries, not their places in the list.
std::uint32_t AlternateWordsInfoObject::DictionaryID(std::uint16_t number) const {
    // The dictionary list is asked for on each call instead of being kept from the constructor.
    const CachedTarnicPrefsGetter getter(preferences_.get(), nullptr, false);
    return static_cast<std::uint32_t>(ClientDictionaryId(getter.GetDictionaries(), number));
}

// The result is the last alternative with the same key whose category name sorts before that of
// idx. Candidates are compared with idx and not with each other: if idx is ADV and others are ADJ
// at 1 and ADJP at 4, the answer is 4. With no such alternative, or no entry at idx, the answer is
// idx itself.
std::size_t AlternateWordsInfoObject::FindRepresentativeAlternate(std::size_t idx) const {
    const std::optional<ej::AlternativeHandlePair>& chosen = alternatives_[idx].entry;
    if (!chosen) return idx;
    const std::string key = FinePOSKey(chosen->finePOS);
    const std::uint32_t category = CategoryOf(*chosen);
    std::size_t result = idx;
    for (std::size_t i = 0; i < alternatives_.size(); ++i) {
        const std::optional<ej::AlternativeHandlePair>& other = alternatives_[i].entry;
        if (other && FinePOSKey(other->finePOS) == key &&
            CompareGrammarSymbolNames(CategoryOf(*other), category) < 0)
            result = i;
    }
    return result;
}

AlternateWordsInfoObject::Inflection AlternateWordsInfoObject::GenerateChosenInflection(
    std::u16string_view trgWord, UINT srcPOS, UINT trgPOS, UINT dictWordLen, std::size_t idx) {
    // The entry is copied before locking, which is possible because entries stay fixed after
    // construction. A representative without an entry goes to the list as a null pointer.
    const std::optional<ej::AlternativeHandlePair> entry =
        alternatives_[FindRepresentativeAlternate(idx)].entry;
    ej::InflectedAlternative inflected;
    Inflection result;
    {
        std::lock_guard lock(sessionLock_);
        inflected =
            session_->InflectChoice(Narrow(trgWord), WordAttributes(srcPOS, trgPOS, dictWordLen),
                                    entry ? &*entry : nullptr);
        // Without a text the result stays empty while the record's attributes are still passed on,
        // so callers must expect an empty inflection.
        if (inflected.text) result.text = Wide(*inflected.text);
    }
    result.targetPOS = inflected.record.targetPOS;
    result.dictionaryWordLength = inflected.record.dictionaryWordLength;
    // Looked up after the lock is released, as it needs the preferences and not the list.
    result.dictionaryID = DictionaryID(inflected.record.dictionaryId);
    return result;
}

HRESULT AlternateWordsInfoObject::SimpleGenerateChosenInflection(
    BSTR, UINT srcPOS, BSTR trgWord, UINT trgPOS, UINT dictWordLen, int idx, BSTR* resultTrgText,
    UINT* resultSrcPOS, UINT* resultTrgPOS, UINT* resultDictWordLen, UINT* resultDictID) {
    if (!InRange(idx)) return E_INVALIDARG;
    if (!resultTrgText || !resultSrcPOS || !resultTrgPOS || !resultDictWordLen || !resultDictID)
        return E_POINTER;
    try {
        const Inflection inflection = GenerateChosenInflection(
            bstr_view(trgWord), srcPOS, trgPOS, dictWordLen, static_cast<std::size_t>(idx));
        // The text is the one output that can fail, so it is written first; after a failure the
        // four numbers are untouched.
        HRESULT hr = ReturnText(inflection.text, resultTrgText);
        if (FAILED(hr)) return hr;
        *resultSrcPOS = srcPOS;
        *resultTrgPOS = inflection.targetPOS;
        *resultDictWordLen = inflection.dictionaryWordLength;
        *resultDictID = inflection.dictionaryID;
        return S_OK;
    } catch (...) {
        return ClassifyEngineFailure().result;
    }
}

HRESULT AlternateWordsInfoObject::FancyGenerateChosenInflection(
    // The source word itself plays no part in the inflection: only where it starts.
    BSTR /*srcSentence*/, int srcWordStart, int /*srcWordEnd*/,
    VARIANT* sharedWordEntryArray_DictID, VARIANT* sharedWordEntryArray_DictWordLen,
    VARIANT* srcWordsArray_Start, VARIANT* srcWordsArray_Length,
    VARIANT* srcWordsArray_PartOfSpeech, VARIANT* srcWordsArray_WhichSharedWordEntry, int idx,
    BSTR* translationSentence, VARIANT* trgWordsArray_Start, VARIANT* trgWordsArray_Length,
    VARIANT* trgWordsArray_PartOfSpeech, VARIANT* trgWordsArray_WhichSharedWordEntry) {
    VARIANT* const arrays[] = {sharedWordEntryArray_DictID, sharedWordEntryArray_DictWordLen,
                               srcWordsArray_Start,         srcWordsArray_Length,
                               srcWordsArray_PartOfSpeech,  srcWordsArray_WhichSharedWordEntry,
                               trgWordsArray_Start,         trgWordsArray_Length,
                               trgWordsArray_PartOfSpeech,  trgWordsArray_WhichSharedWordEntry};
    if (!translationSentence ||
        std::any_of(std::begin(arrays), std::end(arrays), [](VARIANT* v) { return !v; }))
        return E_POINTER;
    // The sentence and the ten arrays are both input and output. They are read into local copies,
    // released, and written anew at the end.
    try {
        SentenceAlignment alignment;
        // The two entry arrays must have equal length, because one entry index is used for both
        // below.
        if (!ReadIntArray(*sharedWordEntryArray_DictID, &alignment.dictionaryIDs) ||
            !ReadIntArray(*sharedWordEntryArray_DictWordLen, &alignment.dictionaryWordLengths) ||
            alignment.dictionaryIDs.size() != alignment.dictionaryWordLengths.size())
            return E_INVALIDARG;
        ReadWordArrays(&alignment.source, *srcWordsArray_Start, *srcWordsArray_Length,
                       *srcWordsArray_PartOfSpeech, *srcWordsArray_WhichSharedWordEntry);
        ReadWordArrays(&alignment.target, *trgWordsArray_Start, *trgWordsArray_Length,
                       *trgWordsArray_PartOfSpeech, *trgWordsArray_WhichSharedWordEntry);

        // The text is copied before its BSTR is freed. The checks above leave the caller's values
        // in place, whereas an early return between here and the write-back leaves a null sentence
        // and ten empty VARIANTs.
        std::u16string text(bstr_view(*translationSentence));
        SysFreeString(*translationSentence);
        *translationSentence = nullptr;
        for (VARIANT* v : arrays) VariantClear(v);

        if (!InRange(idx)) return E_INVALIDARG;
        // The first entry (in entry order) one of whose source words holds the start.
        const auto holdsStart = [&](std::size_t entry) {
            // A word covers start up to but not including start + length: 5 with length 3 holds 5,
            // 6 and 7, not 8. Subtracting in 64 bits avoids the overflow that adding two large
            // values could cause. A negative sharedEntry becomes a huge number and matches no
            // entry.
            return std::any_of(alignment.source.begin(), alignment.source.end(),
                               [&](const WordArrayRecord& w) {
                                   return static_cast<std::size_t>(w.sharedEntry) == entry &&
                                          w.start <= srcWordStart &&
                                          std::int64_t{srcWordStart} - w.start < w.length;
                               });
        };
        std::size_t entry = 0;
        while (entry < alignment.dictionaryIDs.size() && !holdsStart(entry)) ++entry;
        const auto ofEntry = [&](const WordArrayRecord& w) {
            return static_cast<std::size_t>(w.sharedEntry) == entry;
        };
        // This is the entry's first source word, which need not be the one holding srcWordStart.
        // When an entry was found this search succeeds, since holdsStart has already seen one of
        // its words.
        const auto sourceWord =
            std::find_if(alignment.source.begin(), alignment.source.end(), ofEntry);
        const auto targetWord =
            std::find_if(alignment.target.begin(), alignment.target.end(), ofEntry);
        // The signs are tested before the conversion to size_t; a negative start would otherwise
        // turn into a huge offset.
        if (entry == alignment.dictionaryIDs.size() || targetWord == alignment.target.end() ||
            targetWord->start < 0 || targetWord->length < 0 ||
            static_cast<std::size_t>(targetWord->start) + targetWord->length > text.size())
            return E_INVALIDARG;
        // An index is kept because the target array is rebuilt further down, which would leave the
        // iterator dangling.
        const auto wordIndex = static_cast<std::size_t>(targetWord - alignment.target.begin());
        const auto oldStart = static_cast<std::size_t>(targetWord->start);
        const auto oldLength = static_cast<std::size_t>(targetWord->length);
        const std::uint32_t formerSourcePOS = static_cast<std::uint32_t>(sourceWord->partOfSpeech);

        // The view into text is used up before text is modified; the inflection comes back as its
        // own string.
        const Inflection inflection =
            GenerateChosenInflection(std::u16string_view(text).substr(oldStart, oldLength),
                                     formerSourcePOS, static_cast<UINT>(targetWord->partOfSpeech),
                                     static_cast<UINT>(alignment.dictionaryWordLengths[entry]),
                                     static_cast<std::size_t>(idx));

        text.replace(oldStart, oldLength, inflection.text);
        // Offsets and lengths count UTF-16 units. If a word at 4 grows from 2 units to 5, the
        // difference is 3 and a word at 6 moves to 9, while one that also starts at 4 stays.
        const auto difference = static_cast<std::int32_t>(inflection.text.size()) -
                                static_cast<std::int32_t>(oldLength);
        WordArrayRecord& changed = alignment.target[wordIndex];
        changed.length = static_cast<std::int32_t>(inflection.text.size());
        changed.partOfSpeech = static_cast<std::int32_t>(inflection.targetPOS);
        // The entry is shared, so the new dictionary and length hold for its source words as well.
        alignment.dictionaryIDs[entry] = static_cast<std::int32_t>(inflection.dictionaryID);
        alignment.dictionaryWordLengths[entry] =
            static_cast<std::int32_t>(inflection.dictionaryWordLength);
        for (WordArrayRecord& w : alignment.target)
            if (w.start > static_cast<std::int32_t>(oldStart)) w.start += difference;
        // The entry's other target ranges are dropped: the choice covers one range.
        std::size_t keptIndex = 0;
        std::vector<WordArrayRecord> kept;
        // Dropped ranges lose their record, not their text in the sentence. The changed word was
        // the first of its entry, so the dropped ones lie behind it and its index is unchanged: A,
        // B, B, C with the choice at 1 becomes A, B, C with the choice still at 1.
        for (std::size_t i = 0; i < alignment.target.size(); ++i) {
            if (i != wordIndex && ofEntry(alignment.target[i])) continue;
            if (i == wordIndex) keptIndex = kept.size();
            kept.push_back(alignment.target[i]);
        }
        alignment.target = std::move(kept);

        // The particle that goes with the changed word may change too.
        if (const auto& chosen = alternatives_[static_cast<std::size_t>(idx)].entry) {
            // The particle step gets the pairs of all alternatives that have one, and the choice
            // at idx itself rather than its representative.
            std::vector<ej::AlternativeHandlePair> pairs;
            for (const AlternateWord& a : alternatives_)
                if (a.entry) pairs.push_back(*a.entry);
            std::vector<ej::TargetWordEntry> words;
            // One word is built per target record in the same order, which lets the starts be
            // copied back by index. Its source part of speech comes from the first source word of
            // the same entry, or is 0 when there is none.
            for (const WordArrayRecord& w : alignment.target) {
                const auto ofWord = std::find_if(
                    alignment.source.begin(), alignment.source.end(),
                    [&](const WordArrayRecord& s) { return s.sharedEntry == w.sharedEntry; });
                words.push_back({static_cast<std::uint32_t>(w.start),
                                 static_cast<std::uint16_t>(w.partOfSpeech),
                                 ofWord == alignment.source.end()
                                     ? 0u
                                     : static_cast<std::uint32_t>(ofWord->partOfSpeech)});
            }
            words[keptIndex].sourcePOS = formerSourcePOS;
            ej::AdjustCaseParticle(text, words, pairs, *chosen, keptIndex);
            // A changed particle can shift words, so the starts are taken over again; lengths and
            // parts of speech stay as they were.
            for (std::size_t i = 0; i < words.size(); ++i)
                alignment.target[i].start = static_cast<std::int32_t>(words[i].start);
        }

        // The sentence is allocated before any array is written, so a failure here leaves the
        // arrays empty instead of half filled.
        HRESULT hr = ReturnText(text, translationSentence);
        if (FAILED(hr)) return hr;
        MakeIntArray(alignment.dictionaryIDs).detach(sharedWordEntryArray_DictID);
        MakeIntArray(alignment.dictionaryWordLengths).detach(sharedWordEntryArray_DictWordLen);
        // The source words have not changed, but their VARIANTs were cleared above and must be
        // filled again.
        WriteWordArrays(alignment.source, srcWordsArray_Start, srcWordsArray_Length,
                        srcWordsArray_PartOfSpeech, srcWordsArray_WhichSharedWordEntry);
        WriteWordArrays(alignment.target, trgWordsArray_Start, trgWordsArray_Length,
                        trgWordsArray_PartOfSpeech, trgWordsArray_WhichSharedWordEntry);
        return S_OK;
    } catch (const HResultError& e) {
        // ReportedFailure is not passed to the client as it stands; it leaves as E_FAIL.
        return e.Hr() == ReportedFailure ? E_FAIL : e.Hr();
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT AlternateWordsInfoObject::CheckWordMatches(BSTR srcWord, UINT srcPOS, BSTR trgWord,
                                                   UINT trgPOS, UINT dictWordLen,
                                                   LONG matchAnyTranslation, LONG matchCaseExactly,
                                                   LONG* result) {
    if (!result) return E_POINTER;
    try {
        const ej::TargetWordRecord record = WordAttributes(srcPOS, trgPOS, dictWordLen);
        // The lock covers the narrowing too. If the class check fails, && skips the conversion and
        // the comparison of the words.
        std::lock_guard lock(sessionLock_);
        *result = session_->ClassKindAgrees(record, matchAnyTranslation != 0) &&
                          session_->WordPairMatches(Narrow(bstr_view(srcWord)),
                                                    Narrow(bstr_view(trgWord)), record,
                                                    matchAnyTranslation != 0, matchCaseExactly != 0)
                      ? 1
                      : 0;
        return S_OK;
    } catch (...) {
        return ClassifyEngineFailure().result;
    }
}

std::u16string AlternateWordsInfoObject::PreferenceText(std::u16string_view name) const {
    const auto style = preferences_.As<ITranslationPreferences2>();
    // A style without this interface, or a failing read, looks like an empty preference, so
    // callers need a default for empty text.
    if (!style) return {};
    BStr key(name), value;
    if (FAILED(style->get_Preference(key.get(), value.put()))) return {};
    return std::u16string(bstr_view(value.get()));
}

HRESULT AlternateWordsInfoObject::LearnChoice(int idx) {
    if (!InRange(idx)) return E_INVALIDARG;
    try {
        if (!PreferenceFlag(PreferenceText(u"AutomaticallyAdjustLearningValuesBasedOnUserActions")))
            return S_OK;
        const std::u16string strength = PreferenceText(u"LearningStrength");
        // Strength is expressed by repetition: Weak teaches the choice once, Strong three times,
        // and other text, including an empty preference, twice.
        int times = 2;
        if (EqualIgnoringAsciiCase(strength, u"Weak")) times = 1;
        if (EqualIgnoringAsciiCase(strength, u"Strong")) times = 3;
        const std::optional<ej::AlternativeHandlePair>& entry =
            alternatives_[static_cast<std::size_t>(idx)].entry;
        if (!entry) return S_OK;
        // Locked after the preferences have been read, so no call into the client's preferences
        // object runs under the lock.
        std::lock_guard lock(sessionLock_);
        for (int i = 0; i < times; ++i) session_->LearnChoice(*entry);
        return S_OK;
    } catch (...) {
        return ClassifyEngineFailure().result;
    }
}

HRESULT AlternateWordsInfoObject::EnableAlternate(int idx, LONG enabled) {
    if (!InRange(idx)) return E_INVALIDARG;
    try {
        AlternateWord& alternative = alternatives_[static_cast<std::size_t>(idx)];
        std::lock_guard lock(sessionLock_);
        // The list is told first: if Enable throws, the flag keeps its old value and the two still
        // agree. Without an entry just the flag changes.
        if (alternative.entry) session_->Enable(*alternative.entry, enabled != 0);
        alternative.enabled = enabled != 0;
        return S_OK;
    } catch (...) {
        return ClassifyEngineFailure().result;
    }
}
