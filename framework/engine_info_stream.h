// The "TranslationEngineInfo3" stream of a workspace: the language pair of a document, the
// version-independent full name of the engine located for it, and the bytes of the document's
// engine preferences.
#pragma once

#include <string>

#include "platform/com/objidl.h"

// Both names are UTF-16 little-endian with their zero unit; the preferences, when given, follow
// as their IPersistStream::Save writes them (their dirty flag is kept). A pair for which no
// engine is found gets an empty engine name, which no located engine matches on reading.
// Throws HResultError for a failing step (CONVERT10_E_STG_FMT for a short write), and
// TranslationEngineCreationError_CannotBeStarted when the pair's engine cannot be started.
void WriteEngineInfoStream(IStream* stream, const std::string& languagePair, IUnknown* preferences);
