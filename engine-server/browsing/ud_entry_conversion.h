// From a client's user-dictionary entry object to the entry record the
// dictionary model checks and stores.
#pragma once

#include "ej-engine/dictionary/ud_entry.h"
#include "platform/com/dispatch.h"

// The record of an entry answering IDictionaryLookupResultEntry_UDEntry (an
// empty record for any other object). A part of speech outside the user
// dictionary's seven, or a sub part of speech it does not know, throws
// HResultError(E_INVALIDARG); the latter is first reported to the error
// interface (when there is one) as errors 124, 128 or 115.
ej::UDEntryInOSS_EX ConvertUDEntry(IUnknown* entry, IUnknown* errorInterface);

// Reports every text of the record that holds a character XML 1.0 cannot
// carry (a control character other than tab, line feed and carriage return,
// U+FFFE, U+FFFF, or half of a surrogate pair without its other half), as
// invalid characters of its field; true when there was one. Such an entry
// could be stored but never exported and imported again.
bool ReportCharactersXmlCannotCarry(const ej::UDEntryInOSS_EX& record, IUnknown* errorInterface,
                                    IDispatch* entry);

// S_OK when the dictionary model finds the entry valid, S_FALSE when it
// reported problems (the characters above among them), or the failure of the
// conversion.
HRESULT ValidateUDEntry(IDispatch* entry, IUnknown* errorInterface);
