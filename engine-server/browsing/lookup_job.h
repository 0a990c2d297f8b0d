// A dictionary lookup: a worker thread of its own searches the style's
// dictionaries by prefix, exact headword, rough (inflected) form or a full
// scan, and hands every translation found to the client's callback, one call
// per hit, then one call with no item at the end.
#pragma once

#include <string>

#include "engine-server/browsing/entry_vocabulary.h"
#include "platform/com/unknown.h"

struct IDispatch;

namespace LookupVocabulary {
const NameList& Ons();
const NameList& Modes();
const NameList& PartsOfSpeech();
}  // namespace LookupVocabulary

struct LookupRequest {
    std::u16string text;
    std::u16string lookupOn;
    std::u16string lookupMode;
    std::u16string lookupPOS;
};

// Starts the worker and returns before any hit is delivered; a thread that
// cannot be started throws HResultError(E_INVALIDARG).
void StartLookup(LookupRequest request, IDispatch* style, IDispatch* callback);

// Whether a candidate text matches the lookup text in a mode, letters A-Z
// compared without case.
bool LookupTextMatches(std::u16string_view candidate, std::u16string_view text,
                       std::u16string_view lookupMode);

// The part before the last space; empty when there is none.
std::u16string DropLastWord(std::u16string_view text);
