// Checking a translation style and one dictionary file for a client. Every
// problem is reported through the client's error log (ITranslationError);
// the call answers S_OK or E_FAIL.
#pragma once

#include <string_view>

#include "platform/com/unknown.h"

// Brings an older style up to date (the learning and e-mail prefix switches
// it lacks are set to "1"; an older system dictionary gives way to the
// built-in one, with a warning), then parses it as a translation would, which
// opens and checks every dictionary it names unless its parsed form already
// exists. The updates stay when a later check fails.
HRESULT ValidateTranslationStyle(IUnknown* preferences, IUnknown* errorInterface);

// Whether the named file opens as what its suffix says: an example archive
// is opened as one; any other file only has to open for reading.
HRESULT ValidateDictionaryFile(std::u16string_view dictionaryName, IUnknown* errorInterface);
