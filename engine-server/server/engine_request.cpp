/*
 * Turns a translation style, read through a preferences getter, into the inputs of one run:
 * settings, chain preferences and a markup request. The one thing the functions share is a
 * process-wide core pointer, consulted whenever settings are made. The gate holder comes last: it
 * reads the archives and dictionaries of finished settings and locks them until it is destroyed.
 */
#include "engine-server/server/engine_request.h"

#include <atomic>

#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/server/english_analysis_core.h"
#include "engine-server/server/translation_context.h"
#include "platform/win32/codepage.h"
#include "platform/win32/simple_file_lock.h"

namespace {

// Not owned. Atomic because one thread may swap the core while another's request reads it.
std::atomic<EJAnalysisCore*> replacedCore{nullptr};

std::string Narrow(std::u16string_view text) { return Utf16ToUtf8(text); }

// The name under which a dictionary kind whose file others may change offers its file's hold.
constexpr const char* kDictionaryLockingInterface = "Dictionary_EJ_35UserDict_LockingInterface";

// The cast goes sideways, from the interface to a lock base of the same object, so it gives null
// both when the kind offers nothing and when its object is no file lock.
SimpleFileLock_* DictionaryFileHold(const ej::Dictionary_EX& dictionary) {
    if (dictionary.IsNull()) return nullptr;
    return dynamic_cast<SimpleFileLock_*>(
        dictionary.rep()->GetInterface(kDictionaryLockingInterface));
}

}  // namespace

EJAnalysisCore& EngineAnalysisCore() {
    // Checked before the static below, so no tables are read while a replacement is set.
    if (EJAnalysisCore* core = replacedCore.load()) return *core;
    // Read once per process from the folder of the system dictionary; a failed read is tried
    // again by the next request.
    static EnglishAnalysisCore standard(
        AnalysisTables::Load(SystemPathOf(EngineDataFolders().EngineProgramFolder())));
    return standard;
}

void SetEngineAnalysisCore(EJAnalysisCore* core) { replacedCore.store(core); }

std::map<std::uint16_t, std::int32_t> ClientDictionaryIds(const CachedTarnicPrefsGetter& getter) {
    const DictionaryNameIDMappingWithPrefsObj mapping = getter.GetDictionaries();
    std::map<std::uint16_t, std::int32_t> ids;
    for (const std::uint32_t number : getter.Get()->dictionaries.ids.GetIDs())
        ids[static_cast<std::uint16_t>(number)] = ClientDictionaryId(mapping, number);
    return ids;
}

std::int32_t ClientDictionaryId(const DictionaryNameIDMappingWithPrefsObj& mapping,
                                std::uint32_t number) {
    try {
        return static_cast<std::int32_t>(mapping.MapLocalID(number));
    } catch (const DictionaryNameIDMappingWithPrefsObj::BadLocalID&) {
        // An unlisted number gets an id instead of an exception, so it cannot stop
        // ClientDictionaryIds from mapping the rest.
        return 99999;
    }
}

TranslationSettings EngineRequestSettings(const CachedTarnicPrefsGetter& getter) {
    TranslationSettings settings = getter.GetTranslationSettings();
    // The pointer is fixed here: a later SetEngineAnalysisCore leaves these settings on the
    // earlier core.
    settings.core = &EngineAnalysisCore();
    return settings;
}

ChainPreferences EngineChainPreferences(const CachedTarnicPrefsGetter& getter) {
    ChainPreferences preferences;
    preferences.htmlInput = getter.IsHTML();
    preferences.sgmlInput = getter.IsSGML();
    preferences.handleEMailPrefixes = getter.HandleInputEMailPrefixes();
    preferences.preEditFile = Narrow(getter.GetPreEditFilePath());
    preferences.postEditFile = Narrow(getter.GetPostEditFilePath());
    preferences.clientDictionaryIds = ClientDictionaryIds(getter);
    return preferences;
}

std::string EngineSGMLSchemeLocation(const CachedTarnicPrefsGetter& getter) {
    // HTML wins when a style sets both flags: SGML 1 with HTML 1 gives an empty location.
    return getter.IsSGML() && !getter.IsHTML() ? Narrow(getter.GetSGMLDTDURL()) : std::string();
}

MarkupRequest EngineMarkupRequest(const CachedTarnicPrefsGetter& getter, IUnknown* context) {
    MarkupRequest request;
    request.sgmlSchemeLocation = EngineSGMLSchemeLocation(getter);
    request.baseURL = getter.GetHTMLBaseURL();
    request.context = ReadContextStrings(context);
    return request;
}

TranslationGateHolder::TranslationGateHolder(const TranslationSettings& settings)
    : gate_(ProcessDictionaryGate(), settings.archives.empty()
                                         ? DictionaryGateHolder::Mode::Shared
                                         : DictionaryGateHolder::Mode::Exclusive) {
    if (!settings.archives.empty()) gate_.ActivateArchives(settings.archives);
    for (const ej::Dictionary_EX& dictionary : settings.dictionaries) {
        if (SimpleFileLock_* hold = DictionaryFileHold(dictionary)) files_.push_back(hold);
    }
    for (const TBEArchiveHandle& archive : settings.archives) {
        // A handle without a rep, or with a closed archive, adds no lock.
        if (archive.rep() && archive.rep()->IsOpen()) files_.push_back(&archive.rep()->File());
    }
    holds_.emplace(files_, 0);
    // A refused lock throws out of the constructor; the members already built are then destroyed,
    // which frees the gate for the next request.
    holds_->AcquireAll();
}
