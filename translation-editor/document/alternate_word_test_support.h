// An engine's alternatives of the word "car", for the tests of the Alternate Word dialog.
#pragma once

#include <vector>

#include "framework/alternate_words_info_interface.h"
#include "framework/document-model/alignment_arrays.h"
#include "platform/com/bstr.h"
#include "platform/com/marshal.h"
#include "platform/com/no_dispatch_object.h"
#include "platform/com/variant.h"

namespace document_test {

// What a fake engine's FancyGenerateChosenInflection does: the word of the entry starting at
// `start` becomes "alt" and the index, the later target ranges move along, and the entry's
// dictionary becomes dictID.
inline HRESULT FancyChooseAltWord(int start, int index, int dictID, VARIANT* ids, VARIANT* lens,
                                  VARIANT* sourceStarts, VARIANT* sourceLengths, VARIANT* sourcePOS,
                                  VARIANT* sourceEntries, BSTR* translation, VARIANT* targetStarts,
                                  VARIANT* targetLengths, VARIANT* targetPOS,
                                  VARIANT* targetEntries) {
    // These pointers stand in the same order as the outs list further down, and the copy loop
    // pairs them by position alone. Moving an item in one list without the other would write a
    // result into the wrong argument.
    VARIANT* places[] = {ids,           lens,         sourceStarts,  sourceLengths, sourcePOS,
                         sourceEntries, targetStarts, targetLengths, targetPOS,     targetEntries};
    AlignmentArrays in{Variant(*ids),           Variant(*lens),          Variant(*sourceStarts),
                       Variant(*sourceLengths), Variant(*sourcePOS),     Variant(*sourceEntries),
                       Variant(*targetStarts),  Variant(*targetLengths), Variant(*targetPOS),
                       Variant(*targetEntries)};
    // The work is done on word entries rather than on the raw arrays, so lengths, positions and
    // the dictionary stay together until all ten arrays are rebuilt at the end.
    SharedWordEntries entries = SharedWordEntriesFromSafeArrays(in);
    std::u16string text(bstr_view(*translation));
    // A single character is appended, so index 2 gives "alt2". It is a digit only for an index
    // from 0 to 9.
    const std::u16string word = u"alt" + std::u16string(1, char16_t(u'0' + index));
    for (SharedWordEntry& entry : entries) {
        // Each entry needs at least one source range, since front() is read before any test. When
        // no entry starts at `start`, the text and the entries keep their content and are still
        // written back.
        if (entry.sourceRanges.front().start != start) continue;
        WordRange& target = entry.targetRanges.front();
        // The difference in length between new and old word. If "alt1" replaces "kuruma", change
        // is 4 - 6 = -2, and a later range starting at 10 moves to 8.
        const int change = int(word.size()) - target.length;
        // This needs the old target length, so it must run before target.length is overwritten
        // below.
        text.replace(std::size_t(target.start), std::size_t(target.length), word);
        // The loop also visits the chosen entry. The strict comparison leaves its first range in
        // place, so target.start stays a fixed reference point while the other ranges are tested.
        for (SharedWordEntry& other : entries)
            for (WordRange& range : other.targetRanges)
                if (range.start > target.start) range.start += change;
        target.length = int(word.size());
        entry.SetDictID(dictID);
    }
    AlignmentArrays out;
    SharedWordEntriesToSafeArrays(entries, &out);
    const VARIANT* outs[] = {&out.entryDictIDs,  &out.entryDictWordLens,   &out.sourceStarts,
                             &out.sourceLengths, &out.sourcePartsOfSpeech, &out.sourceEntries,
                             &out.targetStarts,  &out.targetLengths,       &out.targetPartsOfSpeech,
                             &out.targetEntries};
    // The old array in each argument is released, then a copy of the new one is put there. The
    // caller's values therefore do not depend on `out`, which ends with this function.
    for (std::size_t i = 0; i < 10; ++i) {
        VariantClear(places[i]);
        VariantCopy(places[i], outs[i]);
    }
    // The translation is an in and out string: the old one is freed here and the detached
    // replacement belongs to the caller.
    SysFreeString(*translation);
    *translation = BStr(text).detach();
    return S_OK;
}

// The alternatives of "car": {source, translation}; an inflection is the translation itself
// ("" stays empty). A word matches when its source is "car" (and, unless any translation
// does, when its translation is "kuruma"). Each regeneration writes "alt<k>" for the word.
class CarAlternatives final : public NoDispatchObject<IAlternateWordsInfo2, IAgileObject> {
  public:
    // Item 0 has an empty translation, items 1 and 3 are the same pair, and item 2 has another
    // source form, "cars". Tests that rely on positions or duplicates depend on this order.
    std::vector<std::pair<std::u16string, std::u16string>> list{
        {u"car", u""}, {u"car", u"jidousha"}, {u"cars", u"kuruma-tachi"}, {u"car", u"jidousha"}};
    // The engine dictionary id of each; 0 when the list is shorter.
    std::vector<UINT> dictionaries;
    // Goes up only in FancyGenerateChosenInflection; the simple form does not count.
    int regenerations = 0;

    // The cast also covers a negative index: -1 becomes a huge unsigned value, fails the
    // comparison and gives 0.
    UINT DictionaryOf(int i) const {
        return std::size_t(i) < dictionaries.size() ? dictionaries[std::size_t(i)] : 0;
    }

    HRESULT get_count(UINT* count) override {
        *count = UINT(list.size());
        return S_OK;
    }
    HRESULT GetSrcText(int i, BSTR* text) override { return BStr(list.at(i).first).copy_to(text); }
    HRESULT GetTrgText(int i, BSTR* text) override { return BStr(list.at(i).second).copy_to(text); }
    HRESULT GetSrcPOS(int, UINT* pos) override { return *pos = 1, S_OK; }
    HRESULT GetTrgPOS(int, UINT* pos) override { return *pos = 2, S_OK; }
    HRESULT GetDictID(int i, UINT* id) override { return *id = DictionaryOf(i), S_OK; }
    HRESULT GetDictWordLen(int, UINT* length) override { return *length = 1, S_OK; }
    HRESULT GetEnabled(int, LONG* enabled) override { return *enabled = 1, S_OK; }
    // Gives back the listed translation unchanged and ignores the words passed in. Item 0
    // therefore yields an empty string with a successful result.
    HRESULT SimpleGenerateChosenInflection(BSTR, UINT, BSTR, UINT, UINT, int i, BSTR* text,
                                           UINT* sourcePOS, UINT* targetPOS, UINT* length,
                                           UINT* id) override {
        *sourcePOS = 1, *targetPOS = 2, *length = 1, *id = DictionaryOf(i);
        return BStr(list.at(i).second).copy_to(text);
    }
    HRESULT FancyGenerateChosenInflection(BSTR, int start, int, VARIANT* ids, VARIANT* lens,
                                          VARIANT* sourceStarts, VARIANT* sourceLengths,
                                          VARIANT* sourcePOS, VARIANT* sourceEntries, int index,
                                          BSTR* translation, VARIANT* targetStarts,
                                          VARIANT* targetLengths, VARIANT* targetPOS,
                                          VARIANT* targetEntries) override {
        ++regenerations;
        // The dictionary passed is 0, so a regenerated entry ends with id 0 even where
        // `dictionaries` holds another id for that index.
        return FancyChooseAltWord(start, index, 0, ids, lens, sourceStarts, sourceLengths,
                                  sourcePOS, sourceEntries, translation, targetStarts,
                                  targetLengths, targetPOS, targetEntries);
    }
    HRESULT CheckWordMatches(BSTR source, UINT, BSTR target, UINT, UINT, LONG any, LONG,
                             LONG* result) override {
        *result = bstr_view(source) == u"car" && (any || bstr_view(target) == u"kuruma");
        return S_OK;
    }
    HRESULT LearnChoice(int) override { return S_OK; }
    HRESULT EnableAlternate(int, LONG) override { return E_NOTIMPL; }
};

}  // namespace document_test
