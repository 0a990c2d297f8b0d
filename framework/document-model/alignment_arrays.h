// The alignment record of a sentence in the array form of the fancy translation sink: two arrays
// by shared entry (dictionary ids, dictionary word lengths) and four by word for each side
// (start, length, part of speech, index of the word's shared entry).
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/document-model/shared_word_entry.h"
#include "platform/com/variant.h"

struct AlignmentArrays {
    Variant entryDictIDs, entryDictWordLens;
    Variant sourceStarts, sourceLengths, sourcePartsOfSpeech, sourceEntries;
    Variant targetStarts, targetLengths, targetPartsOfSpeech, targetEntries;
};

// A new one-dimensional VT_UI4 array holding a copy of the values, stored into out without
// clearing it; throws the HRESULT when the array cannot be made.
void MakeUIntSafeArrayVariant(const std::uint32_t* values, std::size_t count, VARIANT* out);

// The words of each side in order of their start (an entry's ranges each become a word with the
// entry's part of speech for that side).
void SharedWordEntriesToSafeArrays(const SharedWordEntries& entries, AlignmentArrays* arrays);

// Each entry gets the ranges of its words and its attributes; the part of speech of a side is
// that of the entry's first word on it. Throws HResultError(E_INVALIDARG) unless every argument
// is a one-dimensional array of 32-bit integers, the arrays of a group have one length, and every
// word names an existing entry.
SharedWordEntries SharedWordEntriesFromSafeArrays(const AlignmentArrays& arrays);
