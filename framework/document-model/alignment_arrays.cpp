#include "framework/document-model/alignment_arrays.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/document-model/safe_array_data_access.h"
#include "platform/com/hresult_error.h"
#include "platform/com/safearray.h"

namespace {

struct AlignedWord {
    WordRange range;
    std::int32_t partOfSpeech = 0;
    std::int32_t entry = 0;
};

std::vector<std::int32_t> ReadIntegers(const VARIANT& holder) {
    const SafeArrayDataAccess access(holder);
    const VARTYPE type = access.ElementType();
    if (type != VT_I4 && type != VT_UI4 && type != VT_INT && type != VT_UINT)
        throw HResultError(E_INVALIDARG);
    std::vector<std::int32_t> values(access.Count());
    if (!values.empty()) std::memcpy(values.data(), access.Data(), access.DataSize());
    return values;
}

void WriteColumn(const std::vector<std::uint32_t>& values, VARIANT* out) {
    VariantClear(out);
    MakeUIntSafeArrayVariant(values.data(), values.size(), out);
}

// The words of one side, ordered by start, then by entry.
std::vector<AlignedWord> WordsOf(const SharedWordEntries& entries, bool source) {
    std::vector<AlignedWord> words;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SharedWordEntry& entry = entries[i];
        const std::int32_t pos = source ? entry.GetSourcePOS() : entry.GetTargetPOS();
        for (const WordRange& range : source ? entry.sourceRanges : entry.targetRanges)
            words.push_back({range, pos, static_cast<std::int32_t>(i)});
    }
    std::stable_sort(words.begin(), words.end(), [](const AlignedWord& a, const AlignedWord& b) {
        return a.range.start < b.range.start;
    });
    return words;
}

void WriteWords(const std::vector<AlignedWord>& words, VARIANT* starts, VARIANT* lengths,
                VARIANT* partsOfSpeech, VARIANT* entryIndexes) {
    std::vector<std::uint32_t> columns[4];
    for (const AlignedWord& w : words) {
        columns[0].push_back(static_cast<std::uint32_t>(w.range.start));
        columns[1].push_back(static_cast<std::uint32_t>(w.range.length));
        columns[2].push_back(static_cast<std::uint32_t>(w.partOfSpeech));
        columns[3].push_back(static_cast<std::uint32_t>(w.entry));
    }
    WriteColumn(columns[0], starts);
    WriteColumn(columns[1], lengths);
    WriteColumn(columns[2], partsOfSpeech);
    WriteColumn(columns[3], entryIndexes);
}

// Adds one side's words to their entries; the first word of an entry sets its part of speech.
template <class SetPOS>
void ReadWords(SharedWordEntries& entries, std::vector<WordRange> SharedWordEntry::*ranges,
               const VARIANT& starts, const VARIANT& lengths, const VARIANT& partsOfSpeech,
               const VARIANT& entryIndexes, SetPOS setPOS) {
    const std::vector<std::int32_t> columns[4] = {ReadIntegers(starts), ReadIntegers(lengths),
                                                  ReadIntegers(partsOfSpeech),
                                                  ReadIntegers(entryIndexes)};
    const std::size_t count = columns[0].size();
    for (const auto& column : columns)
        if (column.size() != count) throw HResultError(E_INVALIDARG);
    std::vector<bool> posSet(entries.size(), false);
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t index = columns[3][i];
        if (index < 0 || static_cast<std::size_t>(index) >= entries.size())
            throw HResultError(E_INVALIDARG);
        SharedWordEntry& entry = entries[static_cast<std::size_t>(index)];
        (entry.*ranges).push_back({columns[0][i], columns[1][i]});
        if (!posSet[static_cast<std::size_t>(index)]) {
            setPOS(entry, columns[2][i]);
            posSet[static_cast<std::size_t>(index)] = true;
        }
    }
}

}  // namespace

void MakeUIntSafeArrayVariant(const std::uint32_t* values, std::size_t count, VARIANT* out) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI4, 0, static_cast<ULONG>(count));
    if (!array) throw HResultError(E_OUTOFMEMORY);
    void* data = nullptr;
    const HRESULT hr = SafeArrayAccessData(array, &data);
    if (FAILED(hr)) {
        SafeArrayDestroy(array);
        throw HResultError(hr);
    }
    if (count) std::memcpy(data, values, count * sizeof(std::uint32_t));
    SafeArrayUnaccessData(array);
    VariantInit(out);
    out->vt = VT_ARRAY | VT_UI4;
    out->parray = array;
}

void SharedWordEntriesToSafeArrays(const SharedWordEntries& entries, AlignmentArrays* arrays) {
    std::vector<std::uint32_t> dictIDs, dictWordLens;
    for (const SharedWordEntry& entry : entries) {
        dictIDs.push_back(static_cast<std::uint32_t>(entry.GetDictID()));
        dictWordLens.push_back(static_cast<std::uint32_t>(entry.GetDictWordLen()));
    }
    WriteColumn(dictIDs, &arrays->entryDictIDs);
    WriteColumn(dictWordLens, &arrays->entryDictWordLens);
    WriteWords(WordsOf(entries, true), &arrays->sourceStarts, &arrays->sourceLengths,
               &arrays->sourcePartsOfSpeech, &arrays->sourceEntries);
    WriteWords(WordsOf(entries, false), &arrays->targetStarts, &arrays->targetLengths,
               &arrays->targetPartsOfSpeech, &arrays->targetEntries);
}

SharedWordEntries SharedWordEntriesFromSafeArrays(const AlignmentArrays& arrays) {
    const std::vector<std::int32_t> dictIDs = ReadIntegers(arrays.entryDictIDs);
    const std::vector<std::int32_t> dictWordLens = ReadIntegers(arrays.entryDictWordLens);
    if (dictIDs.size() != dictWordLens.size()) throw HResultError(E_INVALIDARG);
    SharedWordEntries entries(dictIDs.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].SetDictID(dictIDs[i]);
        entries[i].SetDictWordLen(dictWordLens[i]);
    }
    ReadWords(entries, &SharedWordEntry::sourceRanges, arrays.sourceStarts, arrays.sourceLengths,
              arrays.sourcePartsOfSpeech, arrays.sourceEntries,
              [](SharedWordEntry& e, std::int32_t pos) { e.SetSourcePOS(pos); });
    ReadWords(entries, &SharedWordEntry::targetRanges, arrays.targetStarts, arrays.targetLengths,
              arrays.targetPartsOfSpeech, arrays.targetEntries,
              [](SharedWordEntry& e, std::int32_t pos) { e.SetTargetPOS(pos); });
    return entries;
}
