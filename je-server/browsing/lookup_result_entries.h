// The entry objects of the Japanese-to-English dictionaries: each holds a
// copy of the engine's record of one entry. An entry of a system or
// technical dictionary is read-only; a user-dictionary entry, and every new
// one, can also be changed field by field.
#pragma once

#include "je-server/browsing/je_browsing_interfaces.h"
#include "platform/com/comptr.h"

namespace je {

// Translations a client may make an entry hold: a put past them is refused,
// so that no index a client sends makes the server allocate without bound.
inline constexpr LONG kMostTranslations = 30;

// As a lookup hands them out: the IDispatch of IDictionaryLookupResultEntry.
ComPtr<IDispatch> CreateSingleEntry(const DictionaryLookupResult& record);
ComPtr<IDispatch> CreateUDEntry(const DictionaryLookupResult& record);
// An entry over an empty record, with an empty English part of speech, as
// the IDispatch of its editing interface (as a Clone is).
ComPtr<IDispatch> NewUDEntry();

// The record of an entry object of this process; any other object (one of
// another process included) throws HResultError(E_INVALIDARG).
DictionaryLookupResult RecordOfEntry(IUnknown* entry);

}  // namespace je
