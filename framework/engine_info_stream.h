// The "TranslationEngineInfo3" stream of a workspace: the language pair of a document, the
// version-independent full name of the engine located for it, and the bytes of the document's
// engine preferences.
#pragma once

#include <functional>
#include <string>

#include "framework/engine_suite.h"
#include "platform/com/objidl.h"

// Both names are UTF-16 little-endian with their zero unit; the preferences, when given, follow
// as their IPersistStream::Save writes them (their dirty flag is kept). A pair for which no
// engine is found gets an empty engine name, which no located engine matches on reading.
// Throws HResultError for a failing step (CONVERT10_E_STG_FMT for a short write), and
// TranslationEngineCreationError_CannotBeStarted when the pair's engine cannot be started.
void WriteEngineInfoStream(IStream* stream, const std::string& languagePair, IUnknown* preferences);

// Reads the stream as written above: locates the pair's engine and starts it; when that engine's
// version-independent name is the stored one, the bytes that follow (if any) are loaded into its
// preferences and preferencesFollowed tells whether there were any; otherwise nothing more is
// read and preferencesFollowed keeps its value. Loaded preferences come from a file: validate
// checks them before the suite takes the located engine's objects (a failure leaves the suite
// as it was). A short name gives CONVERT10_E_STG_FMT; every failure is thrown.
using PreferencesValidator = std::function<void(IDispatch* preferences)>;
void ReadTranslationEngineInfo3(IStream* stream, TranslationEngineObjectSuite& suite,
                                bool& preferencesFollowed, const PreferencesValidator& validate);
// The older record: the engine's full name (UTF-16 with its zero unit), then the image of the
// suite's preferences.
void WriteTranslationEngineInfo(IStream* stream, TranslationEngineObjectSuite& suite);
