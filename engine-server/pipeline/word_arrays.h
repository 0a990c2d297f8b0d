// The arrays of 32-bit integers and of strings that cross the engine's interfaces in VARIANTs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/safearray.h"
#include "platform/com/variant.h"

struct WordArrayRecord {
    std::int32_t start = 0;
    std::int32_t length = 0;
    std::int32_t partOfSpeech = 0;
    std::int32_t sharedEntry = 0;
};

// The four arrays of a client's words: each a one-dimensional array of 4-byte elements, all of the
// same size; anything else throws HResultError(E_INVALIDARG).
void ReadWordArrays(std::vector<WordArrayRecord>* records, const VARIANT& starts,
                    const VARIANT& lengths, const VARIANT& partsOfSpeech,
                    const VARIANT& sharedEntries);

// The four arrays of the words into four empty VARIANTs; throws std::bad_alloc.
void WriteWordArrays(const std::vector<WordArrayRecord>& records, VARIANT* starts, VARIANT* lengths,
                     VARIANT* partsOfSpeech, VARIANT* sharedEntries);

// The integers of a one-dimensional array of 32-bit integers (or of VARIANTs that convert to
// them); false when the VARIANT holds no such array.
bool ReadIntArray(const VARIANT& array, std::vector<std::int32_t>* values);
// The same for strings (an array of BSTRs, or of VARIANTs that convert to strings).
bool ReadStringArray(const VARIANT& array, std::vector<std::u16string>* values);

// A VARIANT holding a new one-dimensional array of 32-bit integers.
Variant MakeIntArray(const std::vector<std::int32_t>& values);
