/*
 * Wraps an engine's COM calls about alternative words in plain values and exceptions.
 * AlternateWordRef sends a sentence and a word to the engine and puts the list object it gets back
 * into an AlternateWordsInfoHelper, which reads the alternatives, has a chosen one inflected and
 * reports the choice if asked. Both classes query their interface once, in the constructor, and a
 * missing one shows only when a method needs it. An alternative is named by its index in the list
 * throughout.
 */
#include "framework/ui/alternate_words.h"

#include <algorithm>

#include "framework/document-model/alignment_arrays.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"

namespace {

// Copies the characters; the BStr goes on owning its string and frees it.
std::u16string TakeText(BStr& text) { return std::u16string(text.View()); }

}  // namespace

// info_ is queried from list_, and members are initialised in declaration order, so list_ must
// stay declared before info_.
AlternateWordsInfoHelper::AlternateWordsInfoHelper(IUnknown* list)
    : list_(list), info_(list_.As<IAlternateWordsInfo2>()) {}

// The other methods reach the list through here; FancyGenerateChosenInflection tests info_ itself,
// because its error code depends on the arguments.
IAlternateWordsInfo2& AlternateWordsInfoHelper::Info() const {
    if (!info_) throw HResultError(E_NOINTERFACE);
    return *info_;
}

UINT AlternateWordsInfoHelper::GetCount() const {
    UINT count = 0;
    check_hr(Info().get_count(&count));
    return count;
}

// Collects one alternative through seven separate getters. Any failure throws before the return,
// so a half-filled entry never gets out. The index is passed on unchecked, and refusing a bad one
// is left to the list.
AlternateWordEntry AlternateWordsInfoHelper::GetEntry(int index) const {
    IAlternateWordsInfo2& info = Info();
    AlternateWordEntry entry;
    BStr source, target;
    check_hr(info.GetSrcText(index, source.put()));
    check_hr(info.GetTrgText(index, target.put()));
    entry.sourceText = TakeText(source);
    entry.targetText = TakeText(target);
    UINT sourcePos = 0, targetPos = 0, dictId = 0, dictWordLen = 0;
    LONG enabled = 0;
    check_hr(info.GetSrcPOS(index, &sourcePos));
    check_hr(info.GetTrgPOS(index, &targetPos));
    check_hr(info.GetDictID(index, &dictId));
    check_hr(info.GetDictWordLen(index, &dictWordLen));
    check_hr(info.GetEnabled(index, &enabled));
    // The interface carries these numbers as UINT while entries hold them signed; the calls that
    // send a word to the engine cast the other way.
    entry.sourcePos = static_cast<std::int32_t>(sourcePos);
    entry.targetPos = static_cast<std::int32_t>(targetPos);
    entry.dictId = static_cast<std::int32_t>(dictId);
    entry.dictWordLen = static_cast<std::int32_t>(dictWordLen);
    // Any non-zero value counts as enabled, which includes the -1 of VARIANT_TRUE.
    entry.enabled = enabled != 0;
    return entry;
}

// The count is read once, before the loop. A single failing getter abandons the whole list rather
// than skipping that entry.
std::vector<AlternateWordEntry> AlternateWordsInfoHelper::GetAllEntries() const {
    const UINT count = GetCount();
    std::vector<AlternateWordEntry> entries;
    entries.reserve(count);
    for (UINT i = 0; i < count; ++i) entries.push_back(GetEntry(static_cast<int>(i)));
    return entries;
}

// The engine gets the word's texts, parts of speech and dictionary word length, but not its dictId
// or enabled flag. The result combines the caller's source text with the engine's target text and
// numbers, and enabled is set to true whatever the list says about that alternative.
AlternateWordEntry AlternateWordsInfoHelper::SimpleGenerateChosenInflection(
    const AlternateWordEntry& word, int index, bool learn) const {
    IAlternateWordsInfo2& info = Info();
    BStr source(word.sourceText), target(word.targetText), resultTarget;
    UINT resultSourcePos = 0, resultTargetPos = 0, resultDictWordLen = 0, resultDictId = 0;
    check_hr(info.SimpleGenerateChosenInflection(
        source.get(), static_cast<UINT>(word.sourcePos), target.get(),
        static_cast<UINT>(word.targetPos), static_cast<UINT>(word.dictWordLen), index,
        resultTarget.put(), &resultSourcePos, &resultTargetPos, &resultDictWordLen, &resultDictId));
    // Learning follows a successful inflection, so a refused index is never learnt. If learning
    // itself fails, the exception also discards the inflected word.
    if (learn) check_hr(info.LearnChoice(index));
    AlternateWordEntry result;
    result.sourceText = word.sourceText;
    result.targetText = TakeText(resultTarget);
    result.sourcePos = static_cast<std::int32_t>(resultSourcePos);
    result.targetPos = static_cast<std::int32_t>(resultTargetPos);
    result.dictWordLen = static_cast<std::int32_t>(resultDictWordLen);
    result.dictId = static_cast<std::int32_t>(resultDictId);
    result.enabled = true;
    return result;
}

// Works in a fixed order: the record becomes arrays, the engine rewrites arrays and translation,
// the arrays are converted back, the choice is learnt, and only then are the caller's objects
// assigned. An exception before those assignments leaves both as they were. Both pointers must be
// valid, as they are dereferenced without a test.
void AlternateWordsInfoHelper::FancyGenerateChosenInflection(const std::u16string& sentence,
                                                             int wordStart, int wordEnd,
                                                             SharedWordEntries* alignment,
                                                             std::u16string* translation, int index,
                                                             bool learn) const {
    if (!info_) {
        const bool covered =
            std::any_of(alignment->begin(), alignment->end(), [&](const SharedWordEntry& entry) {
                return std::any_of(entry.sourceRanges.begin(), entry.sourceRanges.end(),
                                   [&](const WordRange& range) {
                                       // The offset is compared with the length instead of forming
                                       // start + length, and in 64 bits, so extreme values cannot
                                       // overflow. For a range with start 4 and length 3, a
                                       // wordStart of 5 gives 1 < 3 and is covered, while 7 gives
                                       // 3 and is not.
                                       return range.start <= wordStart &&
                                              std::int64_t{wordStart} - range.start < range.length;
                                   });
            });
        throw HResultError(covered ? E_NOINTERFACE : E_INVALIDARG);
    }
    // Both the arrays and the strings are freed by their holders, also on failure.
    AlignmentArrays arrays;
    SharedWordEntriesToSafeArrays(*alignment, &arrays);
    BStr source(sentence), target(*translation);
    // In and out: the engine may free the string it was given and hand back another.
    BSTR translationSlot = target.detach();
    const HRESULT hr = info_->FancyGenerateChosenInflection(
        source.get(), wordStart, wordEnd, &arrays.entryDictIDs, &arrays.entryDictWordLens,
        &arrays.sourceStarts, &arrays.sourceLengths, &arrays.sourcePartsOfSpeech,
        &arrays.sourceEntries, index, &translationSlot, &arrays.targetStarts, &arrays.targetLengths,
        &arrays.targetPartsOfSpeech, &arrays.targetEntries);
    // The slot is given back to its holder before the result is checked; if check_hr threw first,
    // nothing would free the string.
    target.attach(translationSlot);
    check_hr(hr);
    // Converted before the choice is learnt, so an exception from the conversion leaves nothing
    // learnt.
    SharedWordEntries changed = SharedWordEntriesFromSafeArrays(arrays);
    if (learn) check_hr(info_->LearnChoice(index));
    *alignment = std::move(changed);
    *translation = TakeText(target);
}

// The verdict is the engine's; only the two flags are translated to 1 or 0 here, and the word's
// dictId and enabled flag play no part.
bool AlternateWordsInfoHelper::CheckWordMatches(const AlternateWordEntry& word,
                                                bool matchAnyTranslation,
                                                bool matchCaseExactly) const {
    BStr source(word.sourceText), target(word.targetText);
    LONG result = 0;
    check_hr(Info().CheckWordMatches(
        source.get(), static_cast<UINT>(word.sourcePos), target.get(),
        static_cast<UINT>(word.targetPos), static_cast<UINT>(word.dictWordLen),
        matchAnyTranslation ? 1 : 0, matchCaseExactly ? 1 : 0, &result));
    return result != 0;
}

AlternateWordRef::AlternateWordRef(IUnknown* engine)
    : engine_(engine), alternateWord_(engine_.As<IAlternateWord3>()) {}

AlternateWordsInfoHelper AlternateWordRef::GenerateAlternateWordsInSentence(
    const std::u16string& sentence, const AlternateWordEntry& word) const {
    const int length = static_cast<int>(word.sourceText.size());
    // Offsets count UTF-16 units and the end is exclusive: a one-unit word found at 2 goes out as
    // 2 and 3. An empty source text is found at 0 and gives 0 and 0.
    const auto found = sentence.find(word.sourceText);
    // The end is length - 1 so that end minus start still equals the word's length: a one-unit
    // word goes out as -1 and 0.
    if (found == std::u16string::npos)
        return GenerateAlternateWords(sentence, word, -1, length - 1);
    const int start = static_cast<int>(found);
    return GenerateAlternateWords(sentence, word, start, start + length);
}

AlternateWordsInfoHelper AlternateWordRef::GenerateAlternateWords(const std::u16string& sentence,
                                                                  const AlternateWordEntry& word,
                                                                  int start, int end) const {
    if (!alternateWord_) throw HResultError(E_NOINTERFACE);
    BStr source(sentence), target(word.targetText);
    ComPtr<IDispatch> list;
    // A start of -1 turns into the largest UINT in this cast.
    check_hr(alternateWord_->GenerateAlternateWords(
        source.get(), static_cast<UINT>(start), static_cast<UINT>(end),
        static_cast<UINT>(word.sourcePos), target.get(), static_cast<UINT>(word.targetPos),
        static_cast<UINT>(word.dictWordLen), list.put()));
    // The helper takes its own reference, so the list object survives the release of the local
    // pointer on return.
    return AlternateWordsInfoHelper(list.get());
}
