// From a client's user-dictionary entry object to the entry record the
// dictionary model checks and stores.
#pragma once

#include <string_view>

#include "ej-engine/dictionary/ud_entry.h"
#include "platform/com/dispatch.h"

// The record of an entry answering IDictionaryLookupResultEntry_UDEntry (an
// empty record for any other object). A part of speech outside the user
// dictionary's seven, or a sub part of speech it does not know, throws
// HResultError(E_INVALIDARG); the latter is first reported to the error
// interface (when there is one) as errors 124, 128 or 115.
ej::UDEntryInOSS_EX ConvertUDEntry(IUnknown* entry, IUnknown* errorInterface);

// Whether the engine reads the text as written: it reads the texts of entries
// in code page 932, or in the ANSI code page where 932 has no form for them
// (a character neither has becomes "?", and bytes of the ANSI code page may
// read back as other characters of 932).
bool EngineCanReadText(std::u16string_view text);

// Reports every text of the record that holds a character XML 1.0 cannot
// carry (a control character other than tab, line feed and carriage return,
// U+FFFE, U+FFFF, or half of a surrogate pair without its other half) or the
// engine cannot read, as invalid characters of its field; true when there
// was one. Such an entry could be stored but never found, exported and
// imported as it was given.
bool ReportCharactersTheDictionaryCannotKeep(const ej::UDEntryInOSS_EX& record,
                                             IUnknown* errorInterface, IDispatch* entry);

// S_OK when the dictionary model finds the entry valid, S_FALSE when it
// reported problems (the characters above among them), or the failure of the
// conversion.
HRESULT ValidateUDEntry(IDispatch* entry, IUnknown* errorInterface);
