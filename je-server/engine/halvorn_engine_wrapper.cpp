#include "je-server/engine/halvorn_engine_wrapper.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine-server/frame/dictionary_kinds.h"
#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/standard_dictionary_lists.h"
#include "framework/hresult_throw.h"
#include "framework/translation_engine_interfaces.h"
#include "framework/translation_preferences_ref.h"
#include "je-server/engine/engine_text.h"
#include "platform/win32/atomic_file.h"
#include "platform/win32/codepage.h"
#include "platform/win32/paths.h"
#include "platform/win32/registry.h"

// The installation keeps its technical dictionaries beside the rest of the engine's data, where
// the engine finds them through JEPATH_TECH.
extern const EngineFolderNames kJEEngineFolderNames{
    kJEDataFolderVariable, "share/ztpro/je", u"SOFTWARE\\Zentrovia\\ZTPro\\TechDict\\JtoE", ""};

namespace {

constexpr UINT kShiftJIS = 932;
constexpr char kDoNotUse[] = "<DO-NOT-USE>";
constexpr int kCustomExists = 701;
constexpr std::size_t kMostUserDictionaries = 7;
constexpr std::size_t kMostTechnicalDictionaries = 8;
constexpr std::size_t kMostMemories = 8;

// The 24 engine switches a style carries, in the order they are pushed.
constexpr const char* kEngineSettings[] = {
    "BCON_DELIM",       "DOCU_KIND",          "ENGM_COMPN",    "ENGM_TITLE_CAP", "GENE_ARTCL",
    "GENE_IMP",         "GENE_LIST",          "GENE_NADONO",   "IMP_SUBJ",       "KATA_ROMAN",
    "META_HEADER_FIX",  "MULTIDIC_SRCH_MODE", "PARS_SAHEN",    "SOKUON_MODE",    "TRAN_ABBR",
    "TRAN_CST",         "TRAN_NIHA",          "TRAN_NO_SUBJ",  "TRAN_RENGO",     "TRAN_SAHEN",
    "TRAN_SAHEN_TITLE", "TRAN_SARETA",        "TRAN_TEIRU_PF", "TRAN_TEIRU_PG"};

std::recursive_mutex& EngineLock() {
    static std::recursive_mutex lock;
    return lock;
}

std::unique_ptr<HalvornEngineWrapper>& Singleton() {
    static std::unique_ptr<HalvornEngineWrapper> wrapper;
    return wrapper;
}

// Code page 932 keeps ASCII as it is: the settings and names of a style, nearly always ASCII,
// need no converter.
bool IsAscii(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

std::string ToShiftJIS(std::u16string_view text) {
    if (IsAscii(text)) return std::string(text.begin(), text.end());
    return WideToMultiByte(kShiftJIS, text);
}
std::u16string FromShiftJIS(const char* text) {
    return text ? MultiByteToWide(kShiftJIS, text) : std::u16string();
}

std::filesystem::path DataFolder(std::u16string_view relative) {
    return SystemPathOf(EngineDataFolders(kJEEngineFolderNames).DataFolder(relative));
}

bool IsOn(const TranslationPreferencesRef& ref, std::u16string_view name) {
    return std::atoi(ToShiftJIS(ref.GetPreferenceOrEmpty(name)).c_str()) != 0;
}

std::string ReadNarrowOr(const TranslationPreferencesRef& ref, std::u16string_view name,
                         const char* fallback) {
    std::string value;
    try {
        value = ToShiftJIS(ref.GetPreferenceOrEmpty(name));
    } catch (const HResultError&) {
    }
    return value.empty() ? fallback : value;
}

bool WriteRegistryPathValue(HKEY key, const char* name, const std::filesystem::path& path) {
    if (!path.empty()) CreateFolderLevels(path);
    std::string text = path.string();
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          DWORD(text.size() + 1)) == ERROR_SUCCESS;
}

bool OpenOrCreateRegistryKey(HKEY parent, const char* name, RegKey& key) {
    if (RegOpenKeyExA(parent, name, 0, KEY_ALL_ACCESS, key.put()) == ERROR_SUCCESS) return true;
    return RegCreateKeyExA(parent, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.put(),
                           nullptr) == ERROR_SUCCESS;
}

// Whether the engine's folder holds the file of a style's dictionary: the engine refuses a
// dictionary setting that names a file which is gone, and with it every use of the style.
bool EngineFileExists(const std::filesystem::path& folder, std::u16string_view path,
                      std::u16string_view suffix) {
    std::u16string_view name = path;
    if (std::size_t slash = name.find_last_of(u"/\\:"); slash != std::u16string_view::npos)
        name.remove_prefix(slash + 1);
    if (std::size_t dot = name.rfind(u'.'); dot != std::u16string_view::npos)
        name = name.substr(0, dot);
    std::error_code error;
    return !folder.empty() && !name.empty() &&
           std::filesystem::exists(
               folder / SystemPathOf(std::u16string(name) + std::u16string(suffix)), error);
}

}  // namespace

std::filesystem::path JEProgramFolder() {
    return SystemPathOf(EngineDataFolders(kJEEngineFolderNames).EngineProgramFolder());
}

std::filesystem::path JELibraryFolder() {
    if (const char* folder = std::getenv(kJELibraryFolderVariable); folder && *folder)
        return folder;
    return (win32::ProgramFolder().parent_path() / "lib/ztpro").lexically_normal();
}

std::string ShiftJISBaseName(std::u16string_view path) {
    std::string text = ToShiftJIS(path);
    std::size_t slash = text.find_last_of("/\\:");
    if (slash != std::string::npos) text.erase(0, slash + 1);
    std::size_t dot = text.rfind('.');
    if (dot != std::string::npos) text.erase(dot);
    return text;
}

std::vector<std::u16string> LoadBuiltInDictionaryList() {
    static const std::vector<std::u16string> list = [] {
        std::vector<std::u16string> names;
        std::vector<std::string> lines;
        if (ReadLines(JEProgramFolder() / "BuiltIn.ztinf", lines)) {
            for (std::string& line : lines) {
                for (char& c : line)
                    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
                names.push_back(MultiByteToWide(kShiftJIS, line));
            }
        }
        return names;
    }();
    return list;
}

// ---- construction and shutdown

namespace {

// The first user dictionary made from its master: nothing when it exists or there is no master;
// otherwise the whole master under the new name, or no file at all and the reason.
std::string CopyFirstUserDictionary(const std::filesystem::path& master,
                                    const std::filesystem::path& target) {
    std::error_code error;
    if (std::filesystem::exists(target, error) || !std::filesystem::exists(master, error))
        return {};
    try {
        std::ifstream in(master, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), {}};
        const std::uintmax_t size = std::filesystem::file_size(master, error);
        if (!in.good() && !in.eof()) return "cannot read " + master.string();
        if (error || bytes.size() != size) return "cannot read all of " + master.string();
        win32::AtomicFileWriter out(target);
        out.Write(bytes);
        // Another server may have made it meanwhile; its file is kept.
        out.Commit(win32::AtomicFileWriter::Placement::NewNameOnly);
    } catch (const std::system_error& e) {
        if (e.code() == std::errc::file_exists) return {};
        return "cannot copy " + master.string() + " to " + target.string() + ": " + e.what();
    } catch (const std::exception& e) {
        return "cannot copy " + master.string() + " to " + target.string() + ": " + e.what();
    }
    return {};
}

}  // namespace

bool HalvornEngineWrapper::SetUpEngineEnvironment(std::string* failure) {
    auto fail = [&](std::string why) {
        if (failure) *failure = std::move(why);
        return false;
    };
    try {
        EngineDataFolders folders(kJEEngineFolderNames);
        std::filesystem::path program = JEProgramFolder();
        std::filesystem::path libraries = JELibraryFolder();
        std::filesystem::path control = DataFolder(u"JETranslation\\CTL");
        std::filesystem::path user = DataFolder(u"JETranslation\\USER");
        std::filesystem::path temp = DataFolder(u"JETranslation\\TEMP");
        std::filesystem::path tech = SystemPathOf(folders.TechnicalDictionaryFolder());
        RegKey common, je;
        if (!OpenOrCreateRegistryKey(HKEY_CURRENT_USER, kCommonPreferencesKey, common) ||
            !WriteRegistryPathValue(common.get(), "KDRMTDLLPATH", libraries) ||
            !OpenOrCreateRegistryKey(common.get(), "JE", je) ||
            !WriteRegistryPathValue(je.get(), "JEPATH", program) ||
            !WriteRegistryPathValue(je.get(), "JEPATH_CTL", control) ||
            !WriteRegistryPathValue(je.get(), "JEPATH_USER", user) ||
            !WriteRegistryPathValue(je.get(), "JETMPDIR", temp) ||
            !WriteRegistryPathValue(je.get(), "JEPATH_TECH", tech))
            return fail("a registry value could not be written");
        // Without its own folder the engine would keep its custom settings in the program
        // folder, or in the working folder.
        if (control.empty()) return fail("the folder JETranslation/CTL could not be made");
        if (!user.empty()) {
            CreateFolderLevels(user / "tm2_usr");
            // The first user dictionary comes from the empty master once; an
            // existing one is never replaced.
            std::string copied =
                CopyFirstUserDictionary(program / "jeuser.master", user / "mirodel.jud");
            if (!copied.empty()) return fail(std::move(copied));
            // So are the default co-occurrence rules, which the user may edit.
            copied = CopyFirstUserDictionary(program / "jekyoki.jkd", user / "jekyoki.jkd");
            if (!copied.empty()) return fail(std::move(copied));
        }
        return true;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

HalvornEngineWrapper::HalvornEngineWrapper(IUnknown* preferences) {
    std::lock_guard own(ownLock_);
    if (std::string failure; !SetUpEngineEnvironment(&failure))
        throw HalvornConfigurationError(failure);
    TranslationPreferencesRef ref(preferences);
    std::string customName = ReadNarrowOr(ref, u"kDefaultCtlName", "ZTPro");
    dummyUserDictionaryName_ = ReadNarrowOr(ref, u"kDummyUserDictName", "mirodel.jud");
    dummyTechDictionaryName_ = ReadNarrowOr(ref, u"kDummyTechDictName", "mirodel.jtd");
    dummyUserBaseName_ = ShiftJISBaseName(AnsiToWide(dummyUserDictionaryName_));
    dummyTechBaseName_ = ShiftJISBaseName(AnsiToWide(dummyTechDictionaryName_));

    // The folder is what the set-up wrote under the fixed key, the name a
    // constant: a style's kDefaultRegPath and kHalvornDLLName are not used.
    RegKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kCommonPreferencesKey, 0, KEY_QUERY_VALUE, key.put()) !=
        ERROR_SUCCESS)
        throw HalvornDLLsNotFound();
    char folder[260];
    DWORD size = sizeof folder, type = 0;
    if (RegQueryValueExA(key.get(), "KDRMTDLLPATH", nullptr, &type, reinterpret_cast<BYTE*>(folder),
                         &size) != ERROR_SUCCESS ||
        type != REG_SZ || size == 0)
        throw HalvornDLLsNotFound();
    folder[std::min<DWORD>(size, sizeof folder - 1)] = '\0';
    std::string path = std::string(folder) + "/" + kHalvornDLLName;
    library_ = LoadedLibrary(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!library_.get()) throw HalvornDLLsNotFound();
#define ZT_BIND_ENTRY_POINT(name)                                                          \
    entry_.name = reinterpret_cast<decltype(entry_.name)>(::dlsym(library_.get(), #name)); \
    if (!entry_.name) throw HalvornDLLsNotFound();
    ZT_ENGINE_ENTRY_POINTS(ZT_BIND_ENTRY_POINT)
#undef ZT_BIND_ENTRY_POINT

    mt_settings_block block{};
    block.settingsKey = kCommonPreferencesKey;
    block.defaultsFile = customName.c_str();
    block.codeMode = 1;
    block.markerStyle = 0;
    block.lockMode = 0;
    customFile_ = DataFolder(u"JETranslation\\CTL") / (customName + ".ctl");
    if (entry_.mtdll_initialize(&block) != 0) throw HalvornError(entry_.mt_get_last_error(1));
    bool started = false;
    try {
        // A custom made by an earlier start is the one to use.
        auto createCustom = [&] {
            if (entry_.mt_create_new_custom(1, customName.c_str()) != 0 &&
                entry_.mt_get_last_error(1) != kCustomExists)
                throw HalvornError(entry_.mt_get_last_error(1));
        };
        createCustom();
        Check(entry_.mt_initialize(1, customName.c_str()));
        started = true;
        // Before start-up the engine knows no control folder and makes no custom (once it
        // made one in the working folder): it is made now, where the engine keeps it.
        std::error_code error;
        if (!std::filesystem::exists(customFile_, error)) createCustom();
    } catch (...) {
        // Leave nothing initialised behind, so the next try starts clean.
        if (started) entry_.mt_terminate(1);
        entry_.mtdll_terminate();
        throw;
    }
    tempFolder_ = DataFolder(u"JETranslation\\TEMP");
    userFolder_ = DataFolder(u"JETranslation\\USER");
    tmFolder_ = userFolder_ / "tm2_usr";
    techFolder_ = SystemPathOf(EngineDataFolders(kJEEngineFolderNames).TechnicalDictionaryFolder());
}

HalvornEngineWrapper::~HalvornEngineWrapper() = default;

bool HalvornEngineWrapper::Exists() {
    std::lock_guard hold(EngineLock());
    return Singleton() != nullptr;
}

void HalvornEngineWrapper::Shutdown() {
    std::lock_guard hold(EngineLock());
    std::unique_ptr<HalvornEngineWrapper>& wrapper = Singleton();
    if (!wrapper) return;
    {
        std::lock_guard own(wrapper->ownLock_);
        wrapper->Check(wrapper->entry_.mt_terminate(1));
        wrapper->Check(wrapper->entry_.mtdll_terminate());
        wrapper->library_.Free();
    }
    wrapper.reset();
}

void HalvornEngineWrapper::Check(int result) const {
    if (result != 0) throw HalvornError(entry_.mt_get_last_error(1));
}

// ---- configuration from a style

CustomFileStamp CustomFileStamp::Of(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return {};
    auto nanoseconds = [](const timespec& time) {
        return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
    };
    return {true,
            std::uint64_t(info.st_dev),
            std::uint64_t(info.st_ino),
            std::uint64_t(info.st_size),
            nanoseconds(info.st_mtim),
            nanoseconds(info.st_ctim)};
}

void HalvornEngineWrapper::SetEngineSetting(const std::string& name, const std::string& value) {
    char* current = nullptr;
    Check(entry_.mt_get_env_value(1, name.c_str(), &current));
    if (current && value == current) return;
    pushed_.reset();
    char* settings[] = {const_cast<char*>(name.c_str()), const_cast<char*>(value.c_str()), nullptr,
                        nullptr};
    Check(entry_.mt_set_new_env(1, settings));
}

namespace {

// A dictionary setting's value: up to most names joined by "/"; nothing to write for no names
// when the engine's value is kept, else the placeholder.
std::optional<std::string> DictionarySettingValue(const std::vector<std::string>& names,
                                                  std::size_t most, bool keepWhenEmpty) {
    std::string value;
    for (std::size_t i = 0; i < names.size() && i < most; ++i) value += names[i] + "/";
    if (!value.empty()) value.pop_back();
    if (value.empty()) {
        if (keepWhenEmpty) return std::nullopt;
        value = kDoNotUse;
    }
    return value;
}

}  // namespace

void HalvornEngineWrapper::SetDictionarySetting(const char* setting,
                                                const std::vector<std::string>& names,
                                                std::size_t most, bool keepWhenEmpty) {
    if (std::optional<std::string> value = DictionarySettingValue(names, most, keepWhenEmpty))
        SetEngineSetting(setting, *value);
}

void HalvornEngineWrapper::WriteSettings(const PushedSettings& wanted) {
    // The engine reloads its custom when the file changed (another server saved its own
    // style there), so while neither the file nor the wanted values changed since the last
    // push, the engine still holds them. The file is looked at before the engine: a save
    // during this push, ours included, makes the next push compare again.
    PushedSettings now = wanted;
    if (!customFile_.empty()) now.custom = CustomFileStamp::Of(customFile_);
    if (now.custom && pushed_ == now) return;
    pushed_.reset();
    for (const auto& [name, value] : now.settings) SetEngineSetting(name, value);
    pushed_ = std::move(now);
}

void HalvornEngineWrapper::SetUserDictionaries(const std::vector<std::string>& names) {
    SetDictionarySetting("DICT_USER", names, kMostUserDictionaries, true);
}
void HalvornEngineWrapper::SetTechnicalDictionaries(const std::vector<std::string>& names) {
    SetDictionarySetting("DICT_TECH", names, kMostTechnicalDictionaries, false);
}
void HalvornEngineWrapper::SetTranslationMemories(const std::vector<std::string>& names) {
    SetDictionarySetting("DICT_TM", names, kMostMemories, false);
}

void HalvornEngineWrapper::LoadPreEdit(const std::vector<std::u16string>& files,
                                       const char* folderName, PrePostTranslateEditor& editor) {
    // Only a base name inside the rule folder: a style cannot point the
    // engine at any other file.
    std::u16string_view name = files.front();
    std::size_t slash = name.find_last_of(u"/\\");
    if (slash != std::u16string_view::npos) name.remove_prefix(slash + 1);
    if (name.empty() || name == u"." || name == u"..") return;
    std::filesystem::path folder = DataFolder(AnsiToWide(folderName));
    if (folder.empty()) return;
    editor.PPED_LoadEntries((folder / SystemPathOf(name)).string());
}

void HalvornEngineWrapper::ApplyPreferences(IUnknown* preferences, bool dictionariesOnly) {
    TranslationPreferencesRef ref(preferences);
    PushedSettings wanted;
    wanted.dictionariesOnly = dictionariesOnly;
    static const std::vector<std::u16string> wideSettings = [] {
        std::vector<std::u16string> names;
        for (const char* setting : kEngineSettings) names.push_back(AnsiToWide(setting));
        return names;
    }();
    for (std::size_t i = 0; i < std::size(kEngineSettings); ++i)
        wanted.settings.emplace_back(kEngineSettings[i],
                                     ToShiftJIS(ref.GetPreferenceOrEmpty(wideSettings[i])));
    dictionaryList_ = ref.GetDictionaryList();
    std::vector<std::string> user, technical, memories;
    if (!dictionariesOnly) {
        std::vector<std::u16string> learning = ref.GetIndexedPreferenceList(u"LearningFile_");
        if (IsOn(ref, u"UseLearning") && !learning.empty()) {
            std::string name = ShiftJISBaseName(learning.front());
            int result = entry_.mt_dic_create_new_transdic(1, name.c_str());
            if (result == 0 || result == 701) user.push_back(name);
        }
        if (user.empty()) user.push_back(dummyUserBaseName_);
        std::vector<std::u16string> builtIn = LoadBuiltInDictionaryList();
        dictionaryList_.insert(dictionaryList_.end(), builtIn.begin(), builtIn.end());
        std::vector<std::u16string> pre = ref.GetIndexedPreferenceList(u"PreEditFile_");
        if (IsOn(ref, u"UsePreEdit") && !pre.empty()) {
            LoadPreEdit(pre, "JETranslation\\PRE", preEditor_);
            preEditor_.SetTextPair(u"#%", u"+%");
        }
        std::vector<std::u16string> post = ref.GetIndexedPreferenceList(u"PostEditFile_");
        if (IsOn(ref, u"UsePostEdit") && !post.empty())
            LoadPreEdit(post, "JETranslation\\POST", postEditor_);
    }
    for (const std::u16string& name : dictionaryList_) {
        if (HasSuffixIgnoringAsciiCase(name, JEDictionarySuffixes().user)) {
            if (EngineFileExists(userFolder_, name, u".jud"))
                user.push_back(ShiftJISBaseName(name));
        } else if (HasSuffixIgnoringAsciiCase(name, JEDictionarySuffixes().technical)) {
            if (EngineFileExists(techFolder_, name, u".jtd"))
                technical.push_back(ShiftJISBaseName(name));
        } else if (HasSuffixIgnoringAsciiCase(name, JEDictionarySuffixes().tma)) {
            if (EngineFileExists(tmFolder_, name, u".tmd"))
                memories.push_back(ShiftJISBaseName(name));
        }
    }
    if (technical.empty()) technical.push_back(dummyTechBaseName_);
    auto dictionaries = [&](const char* setting, const std::vector<std::string>& names,
                            std::size_t most, bool keepWhenEmpty) {
        if (std::optional<std::string> value = DictionarySettingValue(names, most, keepWhenEmpty))
            wanted.settings.emplace_back(setting, std::move(*value));
    };
    dictionaries("DICT_USER", user, kMostUserDictionaries, true);
    dictionaries("DICT_TECH", technical, kMostTechnicalDictionaries, false);
    if (!dictionariesOnly) dictionaries("DICT_TM", memories, kMostMemories, false);
    wanted_ = wanted;
    WriteSettings(wanted);
}

void HalvornEngineWrapper::RestoreStyleSettings() {
    if (wanted_ && !pushed_) WriteSettings(*wanted_);
}

std::vector<std::u16string> HalvornEngineWrapper::GetPossibleDictionaryNames(const char* setting) {
    std::lock_guard own(ownLock_);
    jemt_class_list list{};
    Check(entry_.mt_get_possible_env_value(1, setting, &list));
    std::vector<std::u16string> names;
    for (char** value = list.list; value && *value; ++value) {
        std::string_view text = *value;
        if (EqualsIgnoringAsciiCase(text, kDoNotUse) || EqualsIgnoringAsciiCase(text, "mirodel") ||
            (!text.empty() && text.back() == '_'))
            continue;
        std::u16string wide = FromShiftJIS(*value);
        for (char16_t& c : wide)
            if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
        names.push_back(std::move(wide));
    }
    return names;
}

std::vector<std::u16string> HalvornEngineWrapper::GetPossibleLearningDictionaryNames(
    const char* setting) {
    std::lock_guard own(ownLock_);
    jemt_class_list list{};
    Check(entry_.mt_get_possible_env_value(1, setting, &list));
    std::vector<std::u16string> names;
    for (char** value = list.list; value && *value; ++value) {
        std::string_view text = *value;
        if (!text.empty() && text.back() == '_') names.push_back(FromShiftJIS(*value));
    }
    return names;
}

int HalvornEngineWrapper::FindDictionaryByFileName(const std::string& fileName,
                                                   std::u16string_view suffix) const {
    bool anyName = HasSuffixIgnoringAsciiCase(suffix, JEDictionarySuffixes().system);
    for (std::size_t i = 0; i < dictionaryList_.size(); ++i)
        if (HasSuffixIgnoringAsciiCase(dictionaryList_[i], suffix) &&
            (anyName || EqualsIgnoringAsciiCase(ShiftJISBaseName(dictionaryList_[i]), fileName)))
            return int(i);
    return kNoDictionary;
}

// ---- translation memories

std::u16string HalvornEngineWrapper::GetEngineErrorMessage(int code) {
    std::lock_guard own(ownLock_);
    return FromShiftJIS(entry_.mt_get_err_msg(code));
}

void HalvornEngineWrapper::CreateTranslationMemory(std::u16string_view memoryPath) {
    std::lock_guard own(ownLock_);
    Check(entry_.mt_tm_create_new_dic(1, ShiftJISBaseName(memoryPath).c_str()));
}

void RemoveEngineFiles(const std::filesystem::path& folder, const std::string& name,
                       std::initializer_list<const char*> suffixes) {
    if (name.empty() || name == "." || name == "..") return;
    std::optional<std::system_error> first;
    for (const char* suffix : suffixes) {
        std::filesystem::path file = folder / (name + suffix);
        std::error_code error;
        std::filesystem::remove(file, error);
        if (error && !first) first.emplace(error, "cannot remove " + file.string());
    }
    if (first) throw *first;
}

void HalvornEngineWrapper::DeleteTranslationMemoryFiles(std::u16string_view memoryPath) {
    std::lock_guard own(ownLock_);
    RemoveEngineFiles(tmFolder_, ShiftJISBaseName(memoryPath), {".tmd", ".tmd2", ".tmd3", ".tmd4"});
}

void HalvornEngineWrapper::ImportIntoTranslationMemory(std::u16string_view memoryPath,
                                                       std::u16string_view importFile,
                                                       std::u16string_view errorLogFile,
                                                       ISimpleTranslationProgress* progress) {
    std::lock_guard own(ownLock_);
    std::string input = ToShiftJIS(importFile), log = ToShiftJIS(errorLogFile);
    Check(entry_.mt_tm_file_init(1, 0, input.c_str(), ShiftJISBaseName(memoryPath).c_str(),
                                 log.data()));
    // The import is closed on every way out, a failed step included.
    bool closed = false;
    try {
        if (progress) {
            float frequency = 0;
            ThrowIfFailed(progress->get_NotificationFrequency(&frequency));
        }
        for (int state = 0; state == 0;) {
            Check(entry_.mt_tm_file_process_data(1, 1, &state));
            if (progress) ThrowIfFailed(progress->NoteBytesProcessed(1));
        }
        closed = true;
        Check(entry_.mt_tm_file_close(1));
    } catch (...) {
        if (!closed) entry_.mt_tm_file_close(1);
        if (progress) progress->Done(FALSE);
        throw;
    }
    if (progress) ThrowIfFailed(progress->Done(TRUE));
}

int HalvornEngineWrapper::ExportTranslationMemory(std::u16string_view memoryPath,
                                                  std::u16string_view exportFile, int format) {
    std::lock_guard own(ownLock_);
    int count = 0;
    Check(entry_.mt_tm_dump(1, ShiftJISBaseName(memoryPath).c_str(), ToShiftJIS(exportFile).c_str(),
                            format, &count));
    return count;
}

void HalvornEngineWrapper::AddTranslationMemoryPair(std::u16string_view source,
                                                    std::u16string_view target) {
    std::lock_guard own(ownLock_);
    Check(entry_.mt_tm_add(1, ToShiftJIS(source).c_str(), ToShiftJIS(target).c_str()));
}

void HalvornEngineWrapper::DeleteTranslationMemoryPair(std::u16string_view source,
                                                       std::u16string_view target) {
    std::lock_guard own(ownLock_);
    Check(entry_.mt_tm_del(1, ToShiftJIS(source).c_str(), ToShiftJIS(target).c_str()));
}

SimilarMemoryPairs HalvornEngineWrapper::FindSimilarMemoryPairs(std::u16string_view source,
                                                                int minimumSimilarity,
                                                                int maximumNumber) {
    std::lock_guard own(ownLock_);
    SimilarMemoryPairs pairs;
    std::string text = ToShiftJIS(source);
    for (int i = 0; i < maximumNumber; ++i) {
        jemt_tm_search_record found{};
        Check(entry_.mt_tm_find_str_ex(1, i == 0 ? 0 : 1, minimumSimilarity, text.c_str(), &found));
        if (found.score == 0) break;
        pairs.dictionaryIndexes.push_back(
            FindDictionaryByFileName(found.memory ? found.memory : "", JEDictionarySuffixes().tma));
        pairs.similarities.push_back(found.score);
        pairs.sources.push_back(FromShiftJIS(found.source));
        pairs.targets.push_back(FromShiftJIS(found.target));
    }
    return pairs;
}

std::u16string HalvornEngineWrapper::MakeTargetBySimilarity(std::u16string_view source,
                                                            std::u16string_view similarSource,
                                                            std::u16string_view similarTarget) {
    std::lock_guard own(ownLock_);
    char* made = nullptr;
    Check(entry_.mt_tm_make_tgt(1, ToShiftJIS(source).c_str(), &made,
                                ToShiftJIS(similarSource).c_str(),
                                ToShiftJIS(similarTarget).c_str()));
    if (made && *made) return FromShiftJIS(made);
    return std::u16string(similarTarget);
}

// ---- the holder

EngineAccess::EngineAccess(IUnknown* preferences, bool dictionariesOnly)
    : hold_(EngineLock()), preferences_(preferences) {
    std::unique_ptr<HalvornEngineWrapper>& wrapper = Singleton();
    if (!wrapper) wrapper.reset(new HalvornEngineWrapper(preferences));
    wrapper->ApplyPreferences(preferences, dictionariesOnly);
}

EngineAccess::~EngineAccess() {
    if (HalvornEngineWrapper* wrapper = Singleton().get()) {
        wrapper->preEditor_.ClearEntries();
        wrapper->postEditor_.ClearEntries();
    }
}

HalvornEngineWrapper& EngineAccess::Wrapper() const { return *Singleton(); }

std::vector<std::u16string> EngineAccess::GetTechnicalDictionaryNames() const {
    std::lock_guard hold(EngineLock());
    return Wrapper().GetPossibleDictionaryNames("DICT_TECH");
}
std::vector<std::u16string> EngineAccess::GetUserDictionaryNames() const {
    std::lock_guard hold(EngineLock());
    return Wrapper().GetPossibleDictionaryNames("DICT_USER");
}
std::vector<std::u16string> EngineAccess::GetLearningDictionaryNames() const {
    std::lock_guard hold(EngineLock());
    return Wrapper().GetPossibleLearningDictionaryNames("DICT_USER");
}
std::vector<std::u16string> EngineAccess::GetTranslationMemoryList() const {
    std::lock_guard hold(EngineLock());
    return Wrapper().GetPossibleDictionaryNames("DICT_TM");
}

void EngineAccess::TranslateSentence(std::u16string_view source, std::u16string& target,
                                     SharedWordEntries& entries) const {
    std::lock_guard hold(EngineLock());
    if (source.empty() ||
        std::all_of(source.begin(), source.end(), [](char16_t c) { return c < 0x80; })) {
        target = source;
        return;
    }
    TranslationPreferencesRef ref(preferences_.get());
    auto number = [&](std::u16string_view name) {
        try {
            return std::atoi(ToShiftJIS(ref.GetPreferenceOrEmpty(name)).c_str());
        } catch (const HResultError&) {
            return 0;
        }
    };
    int strength = number(u"UseFuzzy") != 0 ? number(u"FuzzyStrength") : 0;
    target = Wrapper().TranslateSentence(source, entries, strength);
}

namespace {

// The sentence without white space at either end, and the position moved with it.
std::u16string_view TrimmedSentence(std::u16string_view sentence, int& position) {
    auto space = [](char16_t c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' ||
               c == u'\u3000';
    };
    std::size_t start = 0;
    while (start < sentence.size() && space(sentence[start])) ++start;
    std::size_t end = sentence.size();
    while (end > start && space(sentence[end - 1])) --end;
    position -= int(start);
    return sentence.substr(start, end - start);
}

}  // namespace

std::vector<WordCandidate> EngineAccess::GetWordCandidates(std::u16string_view sentence,
                                                           int position,
                                                           int translationIndex) const {
    std::lock_guard hold(EngineLock());
    if (translationIndex == -1) return {};
    std::u16string_view trimmed = TrimmedSentence(sentence, position);
    return Wrapper().GetWordCandidates(translationIndex, trimmed, position, -1);
}

void EngineAccess::LearnWordChoice(std::u16string_view sentence, int position, int translationIndex,
                                   int choice) const {
    std::lock_guard hold(EngineLock());
    std::u16string_view trimmed = TrimmedSentence(sentence, position);
    Wrapper().GetWordCandidates(translationIndex, trimmed, position, choice);
}
