/*
 * Holds the words the engine offers for one source word and lets a caller read them, put one into
 * a translated sentence or have it learnt. The list is fetched once, in the constructor, and no
 * method changes it, so an index keeps its meaning for the object's life. Element 0 is the word in
 * use, which is why matching looks only at it and learning skips it. Putting a word in works on
 * private copies of the sentence and its alignment arrays, which replace the caller's at the end.
 */
#include "je-server/server/alternate_words_info.h"

#include <algorithm>

#include "engine-server/server/translation_engine_specification.h"
#include "framework/document-model/alignment_arrays.h"
#include "framework/translation_preferences_ref.h"
#include "je-server/chains/document_input_settings.h"
#include "je-server/server/halvorn_failure.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"

namespace je {

AlternateWordsInfoObject::AlternateWordsInfoObject(IDispatch* preferences, std::u16string sentence,
                                                   int wordStart, int translationIndex)
    : preferences_(preferences),
      sentence_(std::move(sentence)),
      wordStart_(wordStart),
      translationIndex_(translationIndex) {
    EngineAccess access(preferences);
    candidates_ = access.GetWordCandidates(sentence_, wordStart_, translationIndex_);
}

HRESULT AlternateWordsInfoObject::get_count(UINT* count) {
    if (!count) return E_POINTER;
    *count = static_cast<UINT>(candidates_.size());
    return S_OK;
}

// Each use makes one getter, whose expression names the candidate as c. The index is checked
// before the pointer, so a bad index with a null pointer gives E_INVALIDARG.
#define ZT_CANDIDATE_GETTER(Method, Type, expression)              \
    HRESULT AlternateWordsInfoObject::Method(int idx, Type* out) { \
        if (!InRange(idx)) return E_INVALIDARG;                    \
        if (!out) return E_POINTER;                                \
        const WordCandidate& c = candidates_[idx];                 \
        *out = static_cast<Type>(expression);                      \
        return S_OK;                                               \
    }
ZT_CANDIDATE_GETTER(GetSrcPOS, UINT, c.srcPOS)
ZT_CANDIDATE_GETTER(GetTrgPOS, UINT, c.trgPOS)
ZT_CANDIDATE_GETTER(GetDictID, UINT, c.dictID)
ZT_CANDIDATE_GETTER(GetDictWordLen, UINT, c.dictWordLen)
ZT_CANDIDATE_GETTER(GetEnabled, LONG, c.enabled)
#undef ZT_CANDIDATE_GETTER

HRESULT AlternateWordsInfoObject::GetSrcText(int idx, BSTR* text) {
    if (!InRange(idx)) return E_INVALIDARG;
    return ReturnText(candidates_[idx].srcText, text);
}

HRESULT AlternateWordsInfoObject::GetTrgText(int idx, BSTR* text) {
    if (!InRange(idx)) return E_INVALIDARG;
    return ReturnText(candidates_[idx].trgText, text);
}

HRESULT AlternateWordsInfoObject::SimpleGenerateChosenInflection(
    BSTR, UINT, BSTR, UINT, UINT, int idx, BSTR* resultTrgText, UINT* resultSrcPOS,
    UINT* resultTrgPOS, UINT* resultDictWordLen, UINT* resultDictID) {
    if (!InRange(idx)) return E_INVALIDARG;
    if (!resultTrgText || !resultSrcPOS || !resultTrgPOS || !resultDictWordLen || !resultDictID)
        return E_POINTER;
    const WordCandidate& c = candidates_[idx];
    // The text goes first because it is the one step left that can fail; on failure the four
    // numbers stay unwritten.
    HRESULT hr = ReturnText(c.trgText, resultTrgText);
    if (FAILED(hr)) return hr;
    *resultSrcPOS = static_cast<UINT>(c.srcPOS);
    *resultTrgPOS = static_cast<UINT>(c.trgPOS);
    *resultDictWordLen = static_cast<UINT>(c.dictWordLen);
    *resultDictID = static_cast<UINT>(c.dictID);
    return S_OK;
}

HRESULT AlternateWordsInfoObject::FancyGenerateChosenInflection(
    BSTR, int srcWordStart, int, VARIANT* sharedWordEntryArray_DictID,
    VARIANT* sharedWordEntryArray_DictWordLen, VARIANT* srcWordsArray_Start,
    VARIANT* srcWordsArray_Length, VARIANT* srcWordsArray_PartOfSpeech,
    VARIANT* srcWordsArray_WhichSharedWordEntry, int idx, BSTR* translationSentence,
    VARIANT* trgWordsArray_Start, VARIANT* trgWordsArray_Length,
    VARIANT* trgWordsArray_PartOfSpeech, VARIANT* trgWordsArray_WhichSharedWordEntry) {
    // The same order as copies and results below: the three lists are paired by position, so a
    // change to one must be made in all.
    VARIANT* const arrays[] = {sharedWordEntryArray_DictID, sharedWordEntryArray_DictWordLen,
                               srcWordsArray_Start,         srcWordsArray_Length,
                               srcWordsArray_PartOfSpeech,  srcWordsArray_WhichSharedWordEntry,
                               trgWordsArray_Start,         trgWordsArray_Length,
                               trgWordsArray_PartOfSpeech,  trgWordsArray_WhichSharedWordEntry};
    if (!translationSentence ||
        std::any_of(std::begin(arrays), std::end(arrays), [](VARIANT* v) { return !v; }))
        return E_POINTER;
    if (!InRange(idx)) return E_INVALIDARG;
    try {
        AlignmentArrays given;
        Variant* const copies[] = {&given.entryDictIDs,        &given.entryDictWordLens,
                                   &given.sourceStarts,        &given.sourceLengths,
                                   &given.sourcePartsOfSpeech, &given.sourceEntries,
                                   &given.targetStarts,        &given.targetLengths,
                                   &given.targetPartsOfSpeech, &given.targetEntries};
        for (std::size_t i = 0; i < std::size(arrays); ++i) *copies[i] = Variant(*arrays[i]);
        SharedWordEntries entries = SharedWordEntriesFromSafeArrays(given);
        std::u16string text(bstr_view(*translationSentence));

        // The first entry with a source range that holds the start.
        auto holds = [&](const SharedWordEntry& e) {
            return std::any_of(e.sourceRanges.begin(), e.sourceRanges.end(),
                               [&](const WordRange& r) {
                                   // The range is half open: start 0 and length 1 holds 0 but not
                                   // 1. The subtraction is done in 64 bits because a large word
                                   // start less a negative range start can exceed an int.
                                   return r.start <= srcWordStart &&
                                          std::int64_t{srcWordStart} - r.start < r.length;
                               });
        };
        const auto found = std::find_if(entries.begin(), entries.end(), holds);
        // The test for empty also guards front() on the next line; an entry without target text
        // has nothing to replace.
        if (found == entries.end() || found->targetRanges.empty()) return E_INVALIDARG;
        const WordRange old = found->targetRanges.front();
        // Negatives are refused first, since the cast would turn them into huge numbers. The sum
        // is then taken as size_t so that it cannot overflow an int. A range may end exactly at
        // the end of the text.
        if (old.start < 0 || old.length < 0 ||
            static_cast<std::size_t>(old.start) + old.length > text.size())
            return E_INVALIDARG;

        const WordCandidate& chosen = candidates_[idx];
        text.replace(old.start, old.length, chosen.trgText);
        const WordRange replaced{old.start, static_cast<std::int32_t>(chosen.trgText.size())};
        // The entry is left with this one target range even if it had more.
        found->targetRanges = {replaced};
        found->SetSourcePOS(chosen.srcPOS);
        found->SetTargetPOS(chosen.trgPOS);
        found->SetDictWordLen(chosen.dictWordLen);
        found->SetDictID(chosen.dictID);
        const std::int32_t difference = replaced.length - old.length;
        // With equal lengths nothing after the word moves. When "The cat" at 0 becomes "kitty",
        // the difference is 5 - 7 = -2, and a range starting at 7 moves to 5.
        if (difference != 0) {
            for (SharedWordEntry& e : entries) {
                if (&e == &*found) continue;
                for (WordRange& r : e.targetRanges)
                    if (r.start > old.start) r.start = std::max(0, r.start + difference);
                // Drops ranges that now share characters with the new word, as one that began
                // inside the old word may. Touching is no overlap: after a new word at 0 to 5, a
                // range starting at 5 is kept.
                std::erase_if(e.targetRanges, [&](const WordRange& r) {
                    return r.start < replaced.start + replaced.length &&
                           replaced.start < r.start + r.length;
                });
            }
        }

        AlignmentArrays written;
        SharedWordEntriesToSafeArrays(entries, &written);
        // Made while the caller's sentence is still whole, so an exception up to here leaves it
        // and the arrays as they were.
        BStr newText(text);
        // Only now is what the caller gave replaced.
        SysFreeString(*translationSentence);
        *translationSentence = newText.detach();
        Variant* const results[] = {&written.entryDictIDs,        &written.entryDictWordLens,
                                    &written.sourceStarts,        &written.sourceLengths,
                                    &written.sourcePartsOfSpeech, &written.sourceEntries,
                                    &written.targetStarts,        &written.targetLengths,
                                    &written.targetPartsOfSpeech, &written.targetEntries};
        for (std::size_t i = 0; i < std::size(arrays); ++i) {
            // Clearing releases the array the caller's VARIANT holds before detach puts the new
            // one in its place.
            VariantClear(arrays[i]);
            results[i]->detach(arrays[i]);
        }
        return S_OK;
    } catch (const HResultError& e) {
        // No C++ exception may cross a COM method, so a known failure becomes its own HRESULT and
        // the rest become E_FAIL.
        return e.Hr();
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT AlternateWordsInfoObject::CheckWordMatches(BSTR srcWord, UINT srcPOS, BSTR trgWord, UINT,
                                                   UINT, LONG matchAnyTranslation, LONG,
                                                   LONG* result) {
    // Compares only with the word in use. The target word matters only when matchAnyTranslation is
    // 0, and the unnamed arguments are ignored.
    if (!result) return E_POINTER;
    *result = !candidates_.empty() && bstr_view(srcWord) == candidates_[0].srcText &&
                      srcPOS == static_cast<UINT>(candidates_[0].srcPOS) &&
                      (matchAnyTranslation || bstr_view(trgWord) == candidates_[0].trgText)
                  ? 1
                  : 0;
    return S_OK;
}

HRESULT AlternateWordsInfoObject::LearnChoice(int idx) {
    try {
        TranslationPreferencesRef style(preferences_.get());
        // The preferences are read at each call, so a change made after construction counts. They
        // come before the index check, so with learning off even a bad index gives S_OK.
        if (LeadingDecimalNumber(style.GetPreferenceOrEmpty(u"UseLearning")) == 0) return S_OK;
        if (LeadingDecimalNumber(style.GetPreferenceOrEmpty(u"DontLearnChoice")) != 0) return S_OK;
        if (!InRange(idx)) return E_INVALIDARG;
        // The word in use needs no learning, and a negative start names no word.
        if (idx == 0 || wordStart_ < 0) return S_OK;
        EngineAccess access(preferences_.get());
        access.LearnWordChoice(sentence_, wordStart_, translationIndex_, idx);
        return S_OK;
    } catch (...) {
        return HalvornFailureResult();
    }
}

HRESULT AlternateWordsInfoObject::EnableAlternate(int, LONG) { return E_NOTIMPL; }

}  // namespace je
