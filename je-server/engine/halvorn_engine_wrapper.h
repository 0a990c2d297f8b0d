// HalvornEngineWrapper: the one way into the Japanese-to-English engine. It
// loads the engine interface library at run time, binds its entry points by
// name and keeps the engine's settings in step with the caller's style.
// EngineAccess holds the engine for one use: while one lives, its thread has
// the engine (which is not re-entrant) to itself.
#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine-server/frame/engine_data_folders.h"
#include "framework/document-model/shared_word_entry.h"
#include "framework/pre_post_translate_editor.h"
#include "je-engine/libs/interface/mt.h"
#include "je-server/engine/engine_result_record.h"
#include "je-server/engine/entry_records.h"
#include "platform/com/comptr.h"
#include "platform/com/unknown.h"

struct ISimpleTranslationProgress;

// The library's name is fixed and its folder is the installation's, so a
// style can never make the server load another library.
inline constexpr char kHalvornDLLName[] = "libKDRMT2_02a.so";
inline constexpr char kCommonPreferencesKey[] = "Software\\Zentrovia\\ZTPro\\CommonPreferences";
// Override the installation's folders (engine data, engine libraries).
inline constexpr char kJEDataFolderVariable[] = "ZTPRO_JE_DATA_DIR";
inline constexpr char kJELibraryFolderVariable[] = "ZTPRO_JE_LIBRARY_DIR";
inline constexpr int kNoDictionary = 99999;

// The bound entry points, in binding order.
struct EngineEntryPoints {
// clang-format off
#define ZT_ENGINE_ENTRY_POINTS(M) \
    M(mtdll_initialize) \
    M(mtdll_terminate) \
    M(mt_initialize) \
    M(mt_terminate) \
    M(mt_get_last_error) \
    M(mt_get_err_msg) \
    M(mt_set_src) \
    M(mt_exc_trans) \
    M(mt_exc_trans_mx) \
    M(mt_get_twcand_mx) \
    M(mt_memorize_tw_preference) \
    M(mt_dic_show_ex) \
    M(mt_dic_get_sw_pos_cand) \
    M(mt_dic_create_new_transdic) \
    M(mt_dump_transdic_ex) \
    M(mt_dic2_show) \
    M(mt_dic2_add) \
    M(mt_dic2_del) \
    M(mt_tm_make_tgt) \
    M(mt_exc_trans_and_chktm) \
    M(mt_set_new_env) \
    M(mt_get_env_value) \
    M(mt_get_possible_env_value) \
    M(mt_create_new_custom) \
    M(mt_get_src_sent) \
    M(mt_tm_create_new_dic) \
    M(mt_tm_add) \
    M(mt_tm_del) \
    M(mt_tm_search_ex) \
    M(mt_tm_file_init) \
    M(mt_tm_file_close) \
    M(mt_tm_file_process_data) \
    M(mt_tm_dump) \
    M(mt_tm_find_str_ex)
// clang-format on
#define ZT_ENGINE_ENTRY_POINT_FIELD(name) decltype(&::name) name = nullptr;
    ZT_ENGINE_ENTRY_POINTS(ZT_ENGINE_ENTRY_POINT_FIELD)
#undef ZT_ENGINE_ENTRY_POINT_FIELD
};

// A loaded shared library, closed with its holder.
class LoadedLibrary {
  public:
    LoadedLibrary() = default;
    explicit LoadedLibrary(void* handle) : handle_(handle) {}
    LoadedLibrary(LoadedLibrary&& other) noexcept
        : handle_(std::exchange(other.handle_, nullptr)) {}
    LoadedLibrary& operator=(LoadedLibrary&& other) noexcept {
        if (this != &other) {
            Free();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    ~LoadedLibrary() { Free(); }
    void* get() const { return handle_; }
    void Free() {
        if (handle_) ::dlclose(handle_);
        handle_ = nullptr;
    }

  private:
    void* handle_ = nullptr;
};

// One word the engine could use for a source word (element 0: the one used).
struct WordCandidate {
    std::u16string srcText;
    std::u16string trgText;
    int srcPOS = 0;
    int trgPOS = 0;
    int dictWordLen = 0;
    int dictID = kNoDictionary;
    int enabled = 1;
};

// One similar pair found in the translation memories.
struct SimilarMemoryPairs {
    std::vector<int> dictionaryIndexes;
    std::vector<int> similarities;
    std::vector<std::u16string> sources;
    std::vector<std::u16string> targets;
};

// A file as its folder entry shows it: another writer that saves it changes this.
struct CustomFileStamp {
    bool exists = false;
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modified = 0, changed = 0;  // nanoseconds
    bool operator==(const CustomFileStamp&) const = default;
    static CustomFileStamp Of(const std::filesystem::path& file);
};

class HalvornEngineWrapper {
  public:
    struct EngineDeadException : std::exception {
        const char* what() const noexcept override { return "the engine is not usable"; }
    };
    struct HalvornDLLsNotFound : EngineDeadException {
        const char* what() const noexcept override { return "the engine library was not found"; }
    };
    struct HalvornConfigurationError : EngineDeadException {
        explicit HalvornConfigurationError(const std::string& why = {})
            : text("the engine's settings and folders could not be set up" +
                   (why.empty() ? std::string() : ": " + why)) {}
        const char* what() const noexcept override { return text.c_str(); }
        std::string text;
    };
    struct HalvornError : EngineDeadException {
        explicit HalvornError(int engineCode)
            : code(engineCode), text("the engine refused a call (" + std::to_string(code) + ")") {}
        const char* what() const noexcept override { return text.c_str(); }
        int code;
        std::string text;
    };

    using EntryAttribute = ::EntryAttribute;
    using KakuAttribute = ::KakuAttribute;
    using TranslationInfo = ::TranslationInfo;
    using DictionaryLookupResult = ::DictionaryLookupResult;
    // An entry whose text form the engine could not read back.
    struct EntryTextRefused : std::invalid_argument {
        EntryTextRefused()
            : std::invalid_argument(
                  "the entry holds a character its dictionary cannot keep (; / } or a line "
                  "break)") {}
    };

    HalvornEngineWrapper(const HalvornEngineWrapper&) = delete;
    HalvornEngineWrapper& operator=(const HalvornEngineWrapper&) = delete;
    ~HalvornEngineWrapper();

    // Terminates the engine and frees the library; nothing without a wrapper.
    static void Shutdown();
    // Whether a wrapper exists now (for the server's entry and the tests).
    static bool Exists();

    // Settings and folders the engine reads at start-up; false, with the
    // reason in failure, when a registry value could not be written, the
    // control folder could not be made or the first user dictionary could not
    // be copied from its master.
    static bool SetUpEngineEnvironment(std::string* failure = nullptr);

    // Makes the engine's settings, dictionaries and rules those of the style.
    void ApplyPreferences(IUnknown* preferences, bool dictionariesOnly);
    // Both Shift-JIS; written only when the engine's value differs.
    void SetEngineSetting(const std::string& name, const std::string& value);
    void SetUserDictionaries(const std::vector<std::string>& names);
    void SetTechnicalDictionaries(const std::vector<std::string>& names);
    void SetTranslationMemories(const std::vector<std::string>& names);
    std::vector<std::u16string> GetPossibleDictionaryNames(const char* setting);
    std::vector<std::u16string> GetPossibleLearningDictionaryNames(const char* setting);

    const std::vector<std::u16string>& DictionaryList() const { return dictionaryList_; }
    const PrePostTranslateEditor& PreEditor() const { return preEditor_; }
    const PrePostTranslateEditor& PostEditor() const { return postEditor_; }
    const std::filesystem::path& UserFolder() const { return userFolder_; }
    const std::filesystem::path& TMFolder() const { return tmFolder_; }
    const std::filesystem::path& TempFolder() const { return tempFolder_; }

    // Sentence translation. Engine refusals throw HalvornError; the target
    // and the entries are only written once every engine call succeeded.
    std::u16string TranslateSentence(std::u16string_view source, SharedWordEntries& entries,
                                     int fuzzyStrength);
    std::u16string ConvertResult(std::u16string_view preEditedSource, std::string_view engineText,
                                 int translationIndex, const EngineResultRecord& record,
                                 SharedWordEntries* entries);
    void TranslateAlternatives(int count, std::u16string_view source,
                               std::vector<std::u16string>& texts,
                               std::vector<SharedWordEntries>& entries);
    std::u16string GetFirstSentence(std::u16string_view text);
    static int PosCodeFromName(std::string_view shiftJISName);
    int DictIDFromTag(const char* tag, const DictionaryTagEntry* table) const;
    // With learn >= 1, the engine learns that candidate instead.
    std::vector<WordCandidate> GetWordCandidates(int translationIndex, std::u16string_view sentence,
                                                 int position, int learn);

    // Dictionary lookup. A user-dictionary lookup makes that dictionary the
    // engine's current one.
    std::vector<DictionaryLookupResult> LookupUserDictionary(std::u16string_view word, bool exact,
                                                             std::u16string_view path);
    std::vector<DictionaryLookupResult> LookupSystemDictionary(std::u16string_view word, bool exact,
                                                               std::u16string_view path);
    std::vector<DictionaryLookupResult> LookupTechnicalDictionary(std::u16string_view word,
                                                                  bool exact,
                                                                  std::u16string_view path);
    std::vector<DictionaryLookupResult> ShowEntries(std::u16string_view word, bool exact,
                                                    std::u16string_view path,
                                                    std::string_view kinds);
    std::vector<DictionaryLookupResult> ShowFullEntries(std::u16string_view headword,
                                                        std::u16string_view path);
    std::vector<std::string> PartOfSpeechNames(std::u16string_view word);

    // Entry editing and counts. Add and delete act on the entry's own
    // dictionary, selected in the same hold of the engine; a refused text
    // throws EntryTextRefused.
    bool AddDictionaryEntry(const DictionaryLookupResult& entry);
    bool DeleteDictionaryEntry(const DictionaryLookupResult& entry);
    void AddEntryText(const DictionaryLookupResult& entry);
    int GetEntryCount(std::u16string_view path);
    void StoreEntryCount(std::u16string_view path, int count);
    bool SetEntryCount(std::u16string_view path, int count);
    // A new file of its own in the temporary folder for each dump.
    std::filesystem::path DumpPath(const std::string& fileName);
    int DumpDictionary(const std::string& fileName, const std::filesystem::path& output);
    bool BeginEntryEnumeration(std::u16string_view path);
    DictionaryLookupResult ReadNextEnumeratedEntry(std::u16string_view path);
    void EndEntryEnumeration(std::u16string_view path);
    void CreateUserDictionary(std::u16string_view path);
    // Throws std::system_error for a file that exists and could not be removed.
    void DeleteUserDictionaryFiles(std::u16string_view path);

    // Translation memories and error texts.
    std::u16string GetEngineErrorMessage(int code);
    void CreateTranslationMemory(std::u16string_view memoryPath);
    // Throws std::system_error naming the first file that could not be removed.
    void DeleteTranslationMemoryFiles(std::u16string_view memoryPath);
    void ImportIntoTranslationMemory(std::u16string_view memoryPath, std::u16string_view importFile,
                                     std::u16string_view errorLogFile,
                                     ISimpleTranslationProgress* progress);
    int ExportTranslationMemory(std::u16string_view memoryPath, std::u16string_view exportFile,
                                int format);
    void AddTranslationMemoryPair(std::u16string_view source, std::u16string_view target);
    void DeleteTranslationMemoryPair(std::u16string_view source, std::u16string_view target);
    SimilarMemoryPairs FindSimilarMemoryPairs(std::u16string_view source, int minimumSimilarity,
                                              int maximumNumber);
    std::u16string MakeTargetBySimilarity(std::u16string_view source,
                                          std::u16string_view similarSource,
                                          std::u16string_view similarTarget);
    // The index in the dictionary list of the dictionary of that kind (its
    // suffix) and file name; for system dictionaries the first one.
    int FindDictionaryByFileName(const std::string& fileName, std::u16string_view suffix) const;

  private:
    friend class EngineAccess;
    explicit HalvornEngineWrapper(IUnknown* preferences);
    // Throws HalvornError with the engine's code when result is not 0.
    void Check(int result) const;
    void LoadPreEdit(const std::vector<std::u16string>& files, const char* folder,
                     PrePostTranslateEditor& editor);
    void SetDictionarySetting(const char* setting, const std::vector<std::string>& names,
                              std::size_t most, bool keepWhenEmpty);

    DictionaryLookupResult CountEntry(std::u16string_view path, int count) const;
    void SelectUserDictionary(std::u16string_view path);
    void DeleteEntryText(const DictionaryLookupResult& entry);
    // The count entry of the dictionary, when it has one.
    std::optional<DictionaryLookupResult> FindCountEntry(std::u16string_view path);

    // What the last ApplyPreferences left in the engine: the settings it asked for, in order,
    // and the custom file as it stood afterwards. While both are unchanged the engine holds
    // them still; any other setting write forgets it.
    struct PushedSettings {
        bool dictionariesOnly = false;
        std::vector<std::pair<std::string, std::string>> settings;
        std::optional<CustomFileStamp> custom;
        bool operator==(const PushedSettings&) const = default;
    };
    void WriteSettings(const PushedSettings& wanted);
    // A user-dictionary lookup, edit or count selects that one dictionary; translation puts the
    // style's dictionaries back first.
    void RestoreStyleSettings();

    LoadedLibrary library_;
    std::filesystem::path customFile_;
    std::optional<PushedSettings> pushed_;
    std::optional<PushedSettings> wanted_;  // what the last ApplyPreferences asked for
    EntryTextReader enumeration_;
    std::filesystem::path enumerationDump_;
    EngineEntryPoints entry_;
    std::recursive_mutex ownLock_;
    std::string dummyUserDictionaryName_;
    std::string dummyTechDictionaryName_;
    std::string dummyUserBaseName_, dummyTechBaseName_;  // as the engine names them
    std::filesystem::path tempFolder_;
    std::filesystem::path userFolder_;
    std::filesystem::path tmFolder_;
    std::filesystem::path techFolder_;
    std::vector<std::u16string> dictionaryList_;
    PrePostTranslateEditor preEditor_;
    PrePostTranslateEditor postEditor_;
};

// Holds the engine for one use and pushes the caller's style into it.
class EngineAccess {
  public:
    EngineAccess(IUnknown* preferences, bool dictionariesOnly = false);
    ~EngineAccess();
    EngineAccess(const EngineAccess&) = delete;
    EngineAccess& operator=(const EngineAccess&) = delete;

    HalvornEngineWrapper& Wrapper() const;
    std::vector<std::u16string> GetTechnicalDictionaryNames() const;
    std::vector<std::u16string> GetUserDictionaryNames() const;
    std::vector<std::u16string> GetLearningDictionaryNames() const;
    std::vector<std::u16string> GetTranslationMemoryList() const;

    // ASCII-only text comes back as it is, without an engine call.
    void TranslateSentence(std::u16string_view source, std::u16string& target,
                           SharedWordEntries& entries) const;
    // Positions count from the start of the untrimmed sentence.
    std::vector<WordCandidate> GetWordCandidates(std::u16string_view sentence, int position,
                                                 int translationIndex) const;
    void LearnWordChoice(std::u16string_view sentence, int position, int translationIndex,
                         int choice) const;

    // mode "ExactMatch" or "RoughMatch"; nothing for any other.
    std::vector<HalvornEngineWrapper::DictionaryLookupResult> LookupEntries(
        std::u16string_view word, std::u16string_view mode) const;
    std::vector<std::u16string> GetPartOfSpeechChoices(std::u16string_view word) const;
    std::vector<std::u16string> GetSubCategoryChoices(std::u16string_view word,
                                                      std::u16string_view partOfSpeech) const;
    // Entries of a user dictionary; 0 for other kinds, without an engine call.
    int GetDictionaryEntryCount(std::u16string_view path) const;

  private:
    std::unique_lock<std::recursive_mutex> hold_;
    ComPtr<IUnknown> preferences_;
};

// The headword of the entry that keeps a user dictionary's entry count.
inline constexpr char16_t kEntryCountHeadword[] = u"＊＊エントリ数管理＊＊";

// Removes the files name + suffix in folder; a missing one is no failure,
// any other is thrown (std::system_error) after all were tried.
void RemoveEngineFiles(const std::filesystem::path& folder, const std::string& name,
                       std::initializer_list<const char*> suffixes);

// The file name of a dictionary path in code page 932, without folder and suffix.
std::string ShiftJISBaseName(std::u16string_view path);
// The lower-cased lines of "BuiltIn.ztinf", read once per process.
std::vector<std::u16string> LoadBuiltInDictionaryList();
// The engine's folder names (install data, technical dictionaries).
extern const EngineFolderNames kJEEngineFolderNames;
// The engine's data folder of the installation ("share/ztpro/je" beside bin).
std::filesystem::path JEProgramFolder();
// The folder of the engine libraries ("lib/ztpro" beside bin).
std::filesystem::path JELibraryFolder();
