// What every engine operation that runs the text pipeline takes from a translation style: the
// options with the analysis core the engine translates with, and the chain's preferences.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "engine-server/frame/cached_preferences_getter.h"
#include "engine-server/frame/dictionary_gate.h"
#include "engine-server/frame/translation_settings.h"
#include "engine-server/markup/sgml_translation_chains.h"

class EJAnalysisCore;

// The core behind every translation and analysis of the engine. The standard one analyses with
// the grammar and transfer rules of the engine's data folder (read on first use; throws when
// they cannot be read); a program or a test may put another in its place (null gives the
// standard one back). The core must outlive every request that runs on it.
EJAnalysisCore& EngineAnalysisCore();
void SetEngineAnalysisCore(EJAnalysisCore* core);

// The id the client knows of a dictionary number of the style's set: its place in the style's
// dictionary list, 99999 when the list does not name it.
std::int32_t ClientDictionaryId(const DictionaryNameIDMappingWithPrefsObj& mapping,
                                std::uint32_t number);
// Those of every dictionary and archive of the style's set.
std::map<std::uint16_t, std::int32_t> ClientDictionaryIds(const CachedTarnicPrefsGetter& getter);

// The style's settings, with the engine's analysis core.
TranslationSettings EngineRequestSettings(const CachedTarnicPrefsGetter& getter);
ChainPreferences EngineChainPreferences(const CachedTarnicPrefsGetter& getter);
// The location of the SGML document type's markup scheme; empty unless the style reads SGML.
std::string EngineSGMLSchemeLocation(const CachedTarnicPrefsGetter& getter);
// The markup side of a request over HTML or SGML: the scheme, the page's base address and the
// open markup the client's context carries (null: none).
MarkupRequest EngineMarkupRequest(const CachedTarnicPrefsGetter& getter, IUnknown* context);

// The process's dictionary gate as a translation holds it: exclusively, with the style's example
// archives made the ones the sentence lookup searches, when the style has any; shared otherwise.
// Then the holds of the dictionaries that offer one and of the archives' files are taken as one
// lock list, and given back before the gate.
class TranslationGateHolder {
  public:
    explicit TranslationGateHolder(const TranslationSettings& settings);

  private:
    DictionaryGateHolder gate_;
    std::vector<SimpleFileLock_*> files_;
    std::optional<FileLockList> holds_;
};
