/*
 * Opens and closes the data files the engine works from and keeps what they load in one
 * process-wide EngineData. A path the engine finds is put into the system's form before a loader
 * gets it, and a failure that stops an open function is recorded as the engine error and returned
 * as its code. The transfer rules and the co-occurrence dictionary are optional: their open
 * functions return 0 even without them, and readers must test for null. Order matters:
 * translation_dics_open stores the lexicon version that OpenFilterRules hands to the lexical
 * table, and OpenTransferRules passes that table to the rule loader.
 */
#include "je-engine/api/engine_data.h"

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "je-engine/api/structured_road_files.h"
#include "je-engine/base/custom_settings.h"
#include "je-engine/base/data_files.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/settings.h"
#include "je-engine/base/user_dic_set.h"
#include "platform/win32/paths.h"

namespace je {
namespace {

constexpr const char* kBunsetsuFile = "bunsetsu.dic";
constexpr const char* kCommonFile = "jecom.dic";
constexpr const char* kFunctionWordFile = "jefzk.dic";
constexpr const char* kFilterRuleFile = "jfilrule.dic";
constexpr const char* kIrregularFormsFile = "irregular-forms.txt";
constexpr const char* kLexicalRuleFile = "jelextbl.dic";
constexpr const char* kOrderingRuleFile = "ichij.dic";
constexpr const char* kEnglishGrammarFile = "egrule.dic";

// Hands the code back, so that a failing step can record and return it in one statement.
std::int32_t record(std::int32_t code) {
    engine_error_set(code);
    return code;
}

// A setting of the current custom, else of the installation.
std::optional<std::string> SettingOf(std::string_view name) {
    const std::string key(name);
    std::string value;
    // Only a result of 1 counts as a value, so a setting the custom leaves out falls through to
    // the installation's.
    if (custom_env_get(key.c_str(), value) == 1) return value;
    if (const char* installed = engine_getenv(key.c_str())) return std::string(installed);
    return std::nullopt;
}

DictionaryOptions EngineDictionaryOptions() {
    DictionaryOptions options;
    // The function itself is stored, not a value, so a setting is looked up when the dictionaries
    // ask for it. The verbose flag below is read once, when the options are built.
    options.setting = SettingOf;
    const char* verbose = engine_getenv("VERBOSE");
    options.verbose = verbose != nullptr && std::string_view(verbose) == "1";
    return options;
}

// The file named after a dictionary setting and its extension in a directory
// kind; none when the setting or the file is missing.
std::optional<std::string> NamedFile(const char* settingName, const char* extension, int kind) {
    std::string base;
    // Reads the current custom only, with no fallback to the installation as in SettingOf. An
    // empty value counts as missing, else the bare extension would be sought as a file name. With
    // DICT_USER set to "mine" and ".jud", the file sought is "mine.jud".
    if (custom_env_get(settingName, base) != 1 || base.empty()) return std::nullopt;
    std::string found;
    if (!engine_file_exists_kind((base + extension).c_str(), found, kind)) return std::nullopt;
    return found;
}

// The system's form of a path the engine found; none when it has none.
std::optional<std::string> SystemPathOf(const std::string& found) {
    try {
        return win32::SystemPath(found);
    } catch (const std::exception&) {
        // A path that cannot be converted becomes "none", so callers treat it like a missing file
        // and no exception leaves the open functions from here.
        return std::nullopt;
    }
}

}  // namespace

EngineData::EngineData() : dictionaries(EngineDictionaryOptions()) {}
// Defined here, where StructuredRoadFiles is a complete type: the header only declares it, and the
// unique_ptr member needs the full type to delete it.
EngineData::~EngineData() = default;

EngineData& SessionData() {
    // Built on the first call, which also fixes the dictionaries' options, and kept until the
    // process ends. The close functions empty its members but never replace the object, so
    // references to it stay valid.
    static EngineData data;
    return data;
}

std::int32_t OpenBunsetsuTables() {
    std::string found;
    if (!engine_file_exists(kBunsetsuFile, found)) return record(250);
    const std::optional<std::string> path = SystemPathOf(found);
    if (!path) return record(250);
    // The loader takes the directory, not the file: finding "bunsetsu.dic" serves to locate it.
    if (SessionData().tables.load_bunsetsu_dic(std::filesystem::path(*path).parent_path()) != 0)
        return record(250);
    return 0;
}

void CloseBunsetsuTables() { SessionData().tables.unload_bunsetsu_dic(); }

namespace {

// The files of the translation dictionaries the current settings name, in
// the system's form.
struct TranslationDicFiles {
    // The user dictionary is held in two forms: the engine's own path here, for the
    // user-dictionary set, and the system's form in userPath, for opening the dictionary.
    std::string user;
    std::optional<std::string> functionWords, common, technical, userPath;
};

// 0, or 212 (recorded) when a file is missing or has no system path.
std::int32_t FindTranslationDics(TranslationDicFiles& files) {
    const std::optional<std::string> user = NamedFile("DICT_USER", ".jud", kUserDir);
    const std::optional<std::string> technical = NamedFile("DICT_TECH", ".jtd", kTechDir);
    std::string common, functionWords;
    if (!user || !technical || !engine_file_exists(kCommonFile, common) ||
        !engine_file_exists(kFunctionWordFile, functionWords))
        return record(212);
    files.user = *user;
    // A failed conversion is noticed only by the test after all four, so the struct may be partly
    // filled when 212 comes back. Use it only after a 0.
    files.functionWords = SystemPathOf(functionWords);
    files.common = SystemPathOf(common);
    files.technical = SystemPathOf(*technical);
    files.userPath = SystemPathOf(*user);
    if (!files.functionWords || !files.common || !files.technical || !files.userPath)
        return record(212);
    return 0;
}

std::int32_t OpenTranslationDics(TranslationDictionaries& dictionaries,
                                 const TranslationDicFiles& files, std::int16_t* version) {
    // Turns exceptions into error codes. The bad_alloc handler must come first, since the type
    // derives from std::exception and would otherwise be reported as a system error.
    try {
        if (dictionaries.open_translation_dics(files.functionWords, files.common, files.technical,
                                               files.userPath, version) != 0)
            return record(212);
    } catch (const std::bad_alloc&) {
        return record(kErrorOutOfMemory);
    } catch (const std::exception&) {
        return record(kErrorSystem);
    }
    return 0;
}

}  // namespace

std::int32_t translation_dics_open() {
    TranslationDicFiles files;
    // The code was recorded where it arose, so it is passed on as it is. Nothing of the session
    // has been touched yet.
    if (std::int32_t code = FindTranslationDics(files)) return code;
    if (user_dic_set_open(files.user) != 0) return record(101);
    // Another process's registration shows in this one's next lookup.
    user_dic_set_reload([] { return SessionData().dictionaries.tdic_reload_user_dics(); });
    // The read lock lasts until the function returns, so it covers the opening in the return
    // statement. The set must be open first, as the lock belongs to it.
    const UserDicAccess access('R');
    if (!access.Held()) return record(104);
    EngineData& data = SessionData();
    return OpenTranslationDics(data.dictionaries, files, &data.lexiconVersion);
}

std::int32_t translation_dics_try_open() {
    TranslationDicFiles files;
    if (std::int32_t code = FindTranslationDics(files)) return code;
    TranslationDictionaries trial(SessionData().dictionaries.Options());
    // The version goes to a local, so the session's lexiconVersion still describes the
    // dictionaries the engine itself has open. The trial set is destroyed on return.
    std::int16_t version = -1;
    return OpenTranslationDics(trial, files, &version);
}

std::int32_t OpenFilterRules() {
    EngineData& data = SessionData();
    std::string found;
    if (!engine_file_exists(kFilterRuleFile, found)) return record(270);
    const std::optional<std::string> path = SystemPathOf(found);
    if (!path || data.filterRules.load_filrule_dic(*path) != 0) return record(270);
    if (!engine_file_exists(kOrderingRuleFile, found)) return record(270);
    const std::optional<std::string> ordering = SystemPathOf(found);
    if (!ordering || data.orderingRules.ichiji_dic_load(*ordering) != 0) return record(270);
    if (!engine_file_exists(kLexicalRuleFile, found)) return record(270);
    const std::optional<std::string> lexical = SystemPathOf(found);
    // Needs the version stored by translation_dics_open; before that it is still -1.
    if (!lexical || load_lextbl_file(data.lexicalRules, data.lexiconVersion, lexical->c_str()) != 0)
        return record(270);
    return 0;
}

void CloseFilterRules() {
    EngineData& data = SessionData();
    unload_lextbl(data.lexicalRules);
    data.orderingRules.ichiji_dic_unload();
    data.filterRules.unload_filrule_dic();
}

std::int32_t OpenGenerationTables() {
    std::string found;
    if (!engine_file_exists(kIrregularFormsFile, found)) return record(260);
    const std::optional<std::string> path = SystemPathOf(found);
    if (!path) return record(260);
    try {
        // The assignment happens only once Load has returned, so a damaged file leaves the earlier
        // table in place.
        SessionData().irregularForms = IrregularForms::Load(*path);
    } catch (const IrregularFormsError&) {
        return record(260);
    }
    return 0;
}

void CloseGenerationTables() { SessionData().irregularForms = {}; }

std::int32_t OpenNetworks() {
    return SessionData().networks.load_cnet_dic() == 0 ? 0 : record(280);
}

void CloseNetworks() { SessionData().networks.unload_cnet_dic(); }

std::int32_t OpenTransferRules() {
    EngineData& data = SessionData();
    // The earlier set is dropped before loading, so a failed reload leaves null and not the old
    // rules.
    data.structuredRoad.reset();
    auto files = std::make_unique<StructuredRoadFiles>();
    const bool rules = load_rule_files(files->rules, &data.lexicalRules, {}) == 0;
    std::string found;
    std::optional<std::string> grammar;
    if (engine_file_exists(kEnglishGrammarFile, found)) grammar = SystemPathOf(found);
    std::ostringstream messages;
    // The tests run left to right: the path is dereferenced only if the grammar file was found,
    // and a load that reports success must also have produced the English grammar.
    const bool grammars =
        grammar &&
        files->grammars.load_grammar_files(std::filesystem::path(*grammar).parent_path().string(),
                                           &messages) == 0 &&
        files->grammars.english.has_value();
    // Both parts or neither: if the rules load but the grammar does not, the new object is
    // discarded on return and structuredRoad stays null.
    if (rules && grammars) data.structuredRoad = std::move(files);
    if (!data.structuredRoad)
        log_file_open(
            "the transfer rules or the English grammar did not load: sentences take "
            "the forced translation");
    // The loader's messages go to the log line by line, after a successful load too.
    std::istringstream lines(messages.str());
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) log_file_open(line.c_str());
    return 0;
}

void CloseTransferRules() {
    EngineData& data = SessionData();
    if (!data.structuredRoad) return;
    // The statistics are read from the rules, so they must be printed before the reset frees them.
    rule_stats_print(data.structuredRoad->rules, {});
    data.structuredRoad.reset();
}

std::int32_t OpenCooccurrenceDic() {
    EngineData& data = SessionData();
    data.cooccurrence =
        std::make_unique<CooccurrenceAccess>(engine_state().lockMode, data.cooccurrenceLog);
    // A dictionary that cannot be opened changes nothing that is saved: the
    // custom keeps its DICT_KYOKI, and this run goes on without the file.
    data.cooccurrence->kyoki_dic_open(
        [](std::string_view name) -> std::optional<std::string> {
            std::string value;
            if (custom_env_get(std::string(name).c_str(), value) != 1) return std::nullopt;
            return value;
        },
        [](std::string_view, std::string_view) {},
        [](const std::string& fileName) -> std::optional<std::string> {
            std::string found;
            if (!engine_file_exists_kind(fileName.c_str(), found, kUserDir)) return std::nullopt;
            return SystemPathOf(found);
        });
    // Without its file the dictionary gets no label either.
    if (data.cooccurrence->Dictionary() == nullptr) {
        auto& labels = engine_state().dicLabels;
        std::erase_if(labels, [](const auto& label) { return label.first.starts_with('k'); });
    }
    std::istringstream lines(data.cooccurrenceLog.str());
    // Emptied once copied, so that a later open does not log the same lines again.
    data.cooccurrenceLog.str("");
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) log_file_open(line.c_str());
    return 0;
}

void CloseCooccurrenceDic() { SessionData().cooccurrence.reset(); }

CooccurrenceAccess* cooccurrence_dic() {
    // An access object without a dictionary also gives null: the object exists after every open,
    // even when no file could be read. Callers need just the one null test.
    CooccurrenceAccess* access = SessionData().cooccurrence.get();
    return access != nullptr && access->Dictionary() != nullptr ? access : nullptr;
}

void CloseTranslationDics() { SessionData().dictionaries.close_translation_dics(); }

std::optional<std::string> user_dic_file() {
    // The same search as in FindTranslationDics, made anew on each call, so it follows the current
    // setting and not necessarily the file that is open.
    const std::optional<std::string> user = NamedFile("DICT_USER", ".jud", kUserDir);
    return user ? SystemPathOf(*user) : std::nullopt;
}

void user_dic_changed() {
    EngineData& data = SessionData();
    // With the dictionaries closed there is nothing to refresh.
    if (data.dictionaries.IsOpen()) data.dictionaries.tdic_reload_user_dics();
}

}  // namespace je
