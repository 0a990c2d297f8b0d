/*
 * Turns the numbered dictionary entries of a translation style into open dictionaries, translation
 * memory archives and a table from names to ids. LoadDictionaries first settles the learning
 * folder and the extended list, then resolves and opens the entries in list order.
 * OpenEngineDictionary chooses between user and compiled dictionaries by suffix and attaches
 * learning where a folder is given. A dictionary that cannot be opened ends the load with an
 * exception, while trouble with a learning file gives only a warning.
 */
#include "engine-server/frame/dictionary_set.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "ej-engine/dictionary/compiled_learning_interface.h"
#include "ej-engine/dictionary/ud_dictionary.h"
#include "engine-server/frame/dictionary_kinds.h"
#include "engine-server/frame/engine_data_files.h"
#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/engine_exceptions.h"
#include "engine-server/frame/engine_failure.h"
#include "engine-server/frame/engine_file_helpers.h"
#include "engine-server/frame/translation_error_helper.h"
#include "engine-server/frame/translation_settings.h"
#include "engine-server/frame/user_dictionary_file.h"
#include "engine-server/frame/user_dictionary_table.h"
#include "framework/ansi_text.h"
#include "platform/com/hresult_error.h"
#include "platform/com/variant.h"
#include "platform/win32/codepage.h"
#include "platform/win32/paths.h"
#include "platform/win32/unique_fd.h"

namespace {

// Added to an archive's position in the extended list: the entry at position 3 gets number 1003.
constexpr std::uint16_t kFirstArchiveNumber = 1000;
// Raised before use, so the first user dictionary gets 10001.
constexpr std::uint16_t kUserDictionaryCounterStart = 10000;
constexpr std::u16string_view kLearningDataFolder = u"EJTranslation\\LEARNING";

std::string AnsiPath(const std::u16string& path) { return WideToAnsi(path, InvalidText::Replace); }

[[noreturn]] void ThrowFileException(const std::u16string& path, int errorNumber = 0) {
    throw FileException(AnsiPath(path).c_str(), errorNumber);
}

// The learning folder of the style, or empty when it does not learn. The
// learning name is a folder name inside the learning data folder.
std::u16string LearningFolder(const PreferenceMap& preferences, const DictionaryFolders& folders) {
    if (!PreferenceFlag(PreferenceText(preferences, u"UseLearning"))) return {};
    std::u16string name = PreferenceText(preferences, u"LearningDirectory");
    if (name.starts_with(kFileURLPrefix)) name.erase(0, kFileURLPrefix.size());
    const std::u16string folder = folders.DataFolder(kLearningDataFolder);
    // The name must pass as a file name inside the learning folder; an empty or refused one is an
    // error here, since the style asked for learning.
    const std::optional<std::u16string> confined = DataFileFullName(name);
    if (name.empty() || !confined) throw UseLearningButNoLearningDirectorySpecified();
    if (folder.empty()) throw LearningDirectoryNotFullPath(AnsiPath(folder));
    return folder + u"/" + *confined;
}

// The style's list with the built-in dictionaries before its first system
// dictionary, when it asks for them.
std::vector<std::u16string> ExtendedList(const PreferenceMap& preferences,
                                         const DictionarySetSources& sources) {
    std::vector<std::u16string> list;
    for (std::size_t i = 0;; ++i) {
        std::u16string entry =
            PreferenceText(preferences, u"Dictionary_" + AnsiToWide(std::to_string(i)));
        // The first empty text ends the list, so with Dictionary_2 empty a Dictionary_3 is not
        // read.
        if (entry.empty()) break;
        list.push_back(std::move(entry));
    }
    if (!PreferenceFlag(PreferenceText(preferences, u"UseCurrentNewsDictionary"))) return list;
    auto system = std::find_if(list.begin(), list.end(), [](const std::u16string& name) {
        return HasDictionarySuffix(name, kSystemDictionarySuffix);
    });
    // Without a system dictionary there is no place to insert, and the list stays as the style
    // gave it.
    if (system == list.end()) return list;
    std::vector<std::u16string> builtIn;
    for (const std::u16string& name : sources.builtInDictionaries)
        builtIn.push_back(MakeBuiltinDictionaryURL(name));
    list.insert(system, builtIn.begin(), builtIn.end());
    return list;
}

std::string NarrowName(std::u16string_view name) {
    std::string narrow;
    return WStringToAnsiString(narrow, name);
}

bool NameListed(const NameToIDTable& ids, const std::u16string& name) {
    std::uint32_t id = 0;
    return ids.Lookup(NarrowName(name), id);
}

// The learning folder serves only as a switch here: a user dictionary has its statistics enabled
// and gets no weights file. The counter is shared by the whole load, which keeps the numbers of
// its user dictionaries apart.
ej::Dictionary_EX OpenUserDictionary(const std::u16string& path,
                                     const std::u16string& learningFolder, std::uint16_t& counter) {
    const std::string systemPath = win32::SystemPath(path);
    const bool writable = ::access(systemPath.c_str(), W_OK) == 0;
    ComPtr<IDispatch> object;
    try {
        object = OpenUserDictionaryFile(path, kOpenExistingUserDictionary);
    } catch (const HResultError& e) {
        // A lock violation is reported as a file error that carries the path; other failures go on
        // unchanged.
        if (e.Hr() == STG_E_LOCKVIOLATION) ThrowFileException(path);
        throw;
    }
    UDFile* file = UDFile::FromInterface(object.get());
    if (!file) throw HResultError(E_NOINTERFACE);
    ej::Dictionary_EX dictionary = CreateUserDictionary(file->SharedFileObject(), writable);
    // Comes after the open and creation, so a dictionary that fails there uses up no number.
    dictionary.rep()->SetNumber(++counter);
    if (!learningFolder.empty())
        ej::DictionaryRep_EX_50UserDict::SetStatisticsEnabled(dictionary, true);
    return dictionary;
}

// Learning of a compiled dictionary; a learning file that cannot be used
// leaves the dictionary without learning, with a warning.
void AttachLearning(const ej::Dictionary_EX& dictionary, const std::u16string& path,
                    const std::u16string& learningFolder, IUnknown* errorInterface) {
    auto* learning = dynamic_cast<ej::Dictionary_EX_70Compiled_LearningInterface_Helper*>(
        dictionary.GetLearningInterface(false));
    // A dictionary whose learning interface is absent or of another type is left as it is, without
    // a warning.
    if (!learning) return;
    try {
        // Building the path also creates the folder, so it belongs inside the try: a folder that
        // cannot be made costs the learning, not the dictionary.
        learning->Attach(SystemPathOf(MakeLearningWeightsPath(path, learningFolder)));
    } catch (...) {
        ReportEngineWarning(errorInterface, EngineErrorCode::LearningDisabled);
        return;
    }
    // Attaching can succeed and still leave an old file set aside; its name then goes out with the
    // warning.
    const std::filesystem::path aside = learning->TakeSetAsideFile();
    if (!aside.empty()) {
        Variant name(std::u16string_view(WidePathOf(aside)));
        ReportEngineWarning(errorInterface, EngineErrorCode::CorruptDictionary, &name);
    }
}

// Shortcuts are followed before opening, but errors and the opened dictionary carry the path as
// given, not the target.
ej::Dictionary_EX OpenCompiledDictionaryFile(const std::u16string& path) {
    std::string target;
    try {
        ResolveShortcuts(win32::SystemPath(path), &target);
    } catch (...) {
        ThrowFileException(path);
    }
    win32::UniqueFd fd(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
    // errno is passed as an argument, so it is read before the path conversion can change it.
    if (!fd) ThrowFileException(path, errno);
    return OpenCompiledDictionary(std::move(fd), AnsiPath(path));
}

}  // namespace

// "/opt/zt/bin/News.TD" loses its extension, then its folders, and gives "News- Weights.xml" in
// the learning folder. The second cut at a dot takes a further extension off: "Legal.v2.TD" ends
// as "Legal". The folder levels are created as a side effect, and a failure there reaches the
// caller.
std::u16string MakeLearningWeightsPath(std::u16string_view dictionaryPath,
                                       std::u16string_view learningFolder) {
    std::u16string_view title = dictionaryPath;
    if (std::size_t dot = title.rfind(u'.'); dot != std::u16string_view::npos)
        title = title.substr(0, dot);
    if (std::size_t separator = title.find_last_of(u":/\\"); separator != std::u16string_view::npos)
        title = title.substr(separator + 1);
    if (std::size_t dot = title.rfind(u'.'); dot != std::u16string_view::npos)
        title = title.substr(0, dot);
    CreateFolderLevels(SystemPathOf(learningFolder));
    std::u16string path(learningFolder);
    if (!path.empty() && path.back() != u'/' && path.back() != u'\\') path += u'/';
    path += title;
    path += u"- Weights.xml";
    return path;
}

ej::Dictionary_EX OpenEngineDictionary(const std::u16string& path,
                                       const std::u16string& learningFolder,
                                       IUnknown* errorInterface, std::uint16_t& counter) {
    if (HasDictionarySuffix(path, kUserDictionarySuffix))
        return OpenUserDictionary(path, learningFolder, counter);
    // Other kinds are refused by name, before the disk is touched.
    if (!HasDictionarySuffix(path, kSystemDictionarySuffix) &&
        !HasDictionarySuffix(path, kTechnicalDictionarySuffix))
        ThrowFileException(path);
    ej::Dictionary_EX dictionary = OpenCompiledDictionaryFile(path);
    if (!learningFolder.empty()) AttachLearning(dictionary, path, learningFolder, errorInterface);
    return dictionary;
}

ej::Dictionary_EX OpenSystemDictionaryWithLearning(const DictionaryFolders& folders,
                                                   const std::u16string& learningFolder) {
    std::u16string path = folders.EngineProgramFolder();
    if (!path.empty() && path.back() != u'/') path += u'/';
    path += BuiltinSystemDictionaryFileName;
    // Only fills the parameter: the built-in name has the system suffix, so the user dictionary
    // branch that advances the counter is not taken.
    std::uint16_t counter = 10000;
    return OpenEngineDictionary(path, learningFolder, nullptr, counter);
}

// The set is built in a local variable, so an exception at any entry drops everything opened so
// far and the caller gets no partial set.
DictionarySet LoadDictionaries(const PreferenceMap& preferences,
                               const DictionarySetSources& sources) {
    DictionarySet set;
    const std::u16string learningFolder = LearningFolder(preferences, sources.folders);
    const std::vector<std::u16string> list = ExtendedList(preferences, sources);
    std::uint16_t counter = kUserDictionaryCounterStart;
    int systemDictionaries = 0;
    for (std::size_t position = 0; position < list.size(); ++position) {
        const std::u16string& entry = list[position];
        const bool builtIn = entry.starts_with(kBuiltinURLPrefix);
        // The id table uses this normalized name, while the path is resolved from the entry as
        // written.
        const std::u16string name = NormalizeSystemDictionaryName(entry);
        const std::u16string path = ResolveDictionaryPath(entry, sources.folders);
        if (HasDictionarySuffix(entry, kTMADictionarySuffix)) {
            if (path.empty()) ThrowFileException(entry);
            // The position counts all entries of the extended list, including those skipped below.
            const auto number = static_cast<std::uint16_t>(kFirstArchiveNumber + position);
            set.archives.push_back(MakeTBEArchive(AnsiPath(path), number));
            set.ids.Append(NarrowName(name), number);
            continue;
        }
        const bool system = HasDictionarySuffix(entry, kSystemDictionarySuffix);
        // Condition files such as ".SEFEJ" are passed over here, before the path check, so a
        // missing folder for them does not stop the load.
        if (!system && !HasDictionarySuffix(entry, kTechnicalDictionarySuffix) &&
            !HasDictionarySuffix(entry, kUserDictionarySuffix))
            continue;
        if (system) ++systemDictionaries;
        if (path.empty()) ThrowFileException(entry);
        // Built-in technical dictionaries are opened without learning; the built-in system
        // dictionary still learns.
        const bool learns = !learningFolder.empty() && (!builtIn || system);
        ej::Dictionary_EX dictionary = OpenEngineDictionary(path, learns ? learningFolder : u"",
                                                            sources.errorInterface, counter);
        set.dictionaries.push_back(dictionary);
        // A repeated name keeps its first id. Without this test the second one would find its own
        // id in the table and be reported as a clash.
        if (NameListed(set.ids, name)) continue;
        const std::uint16_t id = dictionary.GetNumber();
        // The id is already taken under a different name, so the table could no longer tell the
        // two apart.
        if (set.ids.HasID(id)) {
            if (system) throw TooManySystemDictionariesSpecified();
            throw MoreThanOneTDWithSameIDSpecified();
        }
        set.ids.Append(NarrowName(name), id);
    }
    if (!sources.allowNoSD && systemDictionaries == 0) throw NoSystemDictionarySpecified();
    if (systemDictionaries > 1) throw TooManySystemDictionariesSpecified();
    return set;
}
