// The engine's translation dictionaries: up to 25 slots of four kinds
// (function-word, common, technical, user), opened together with their header
// checks, kept in memory as far as the lookup needs them (header, first-
// character table, index, code table; the function-word dictionary's data
// area), and closed together. Not re-entrant: one set per engine.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/dictionary/scramble.h"
#include "je-engine/lookup/area_memory.h"
#include "je-engine/lookup/headword_index.h"
#include "je-engine/lookup/merged_headword_index.h"
#include "platform/win32/mapping.h"
#include "platform/win32/unique_fd.h"

namespace je {

constexpr int kDictionarySlots = 25;
constexpr int kMaxDictionariesPerKind = 8;

enum DictionaryKind : std::int16_t {
    kNoDictionary = -1,
    kFunctionWordDictionary = 0,
    kCommonDictionary = 1,
    kTechnicalDictionary = 2,
    kUserDictionary = 3,
};

// Numbers of the runs of a dictionary's index: a first character's bucket
// number; in the function-word dictionary a kana's table position, and the
// listed characters' runs from this number on.
constexpr std::uint32_t kListedRunNumbers = 128;

// Slot of the m-th dictionary (m = 0 the first) of a kind.
constexpr int DictionarySlot(int kind, int m) { return m ? m - 7 * kind + 24 : kind; }

struct DictionaryRequest {
    std::int16_t kind = kNoDictionary;
    std::int16_t writable = 0;
    std::optional<std::string> path;
};

// The engine settings the dictionaries read; a setting that is not registered
// gives no value.
using SettingReader = std::function<std::optional<std::string>(std::string_view name)>;

struct DictionaryOptions {
    SettingReader setting = [](std::string_view) { return std::nullopt; };
    ScrambleKey scramble = ScrambleKey::Default();
    bool verbose = false;
};

struct DictionarySlotData {
    std::int16_t kind = kNoDictionary;
    std::int16_t writable = 0;
    std::string path;
    win32::UniqueFd file;
    std::array<std::uint8_t, 256> header{};
    std::span<const std::uint8_t> index;  // in `room` or in indexCopy
    // Where the index was read: in the owner's index room or in ownIndex.
    std::span<std::uint8_t> room;
    AreaMemory ownIndex;  // for an index the index room cannot hold
    // The index as it reads unscrambled, mapped from the copy the dictionary
    // builder writes beside a common or technical dictionary (IndexCopyPath)
    // when the copy was made of this same file; none when read.
    std::optional<win32::MappedFile> indexCopy;
    // The index's sum, as its copy keeps it; none when the index was read.
    std::optional<std::uint64_t> indexSum;
    std::vector<std::uint32_t> firstChars;  // 7427 bucket words
    std::vector<std::uint8_t> codeTable;    // 12288 bytes
    std::vector<std::uint8_t> extraTable;   // slot 3 only
    // Over `index`: the function words', and a user dictionary's beside a
    // merged index read from its file.
    HeadwordIndex headwords;
    // The whole file as it was at open, for every read of it after the open;
    // none for a user dictionary, which may be rewritten in place, nor for the
    // function words, read whole at open, nor when it cannot be mapped.
    std::optional<win32::MappedFile> mapped;
    bool option = false;
    bool Open() const { return static_cast<bool>(file); }
};

// Tables of the function-word dictionary (slot 0) in place of a first-
// character table.
struct FunctionWordTables {
    std::array<std::uint8_t, 929> skipBitmap{};
    std::array<std::uint32_t, 84> kanaWords{};
    std::vector<std::uint16_t> listedCodes;
    std::vector<std::uint32_t> listedWords;  // a leading word, then one per code
    std::vector<std::uint8_t> data;
};

enum class HeaderForm { Undecided, Plain, Scrambled };

class TranslationDictionaries {
  public:
    static constexpr std::uint8_t kStateClosed = 0xFF;
    static constexpr std::uint8_t kStateNoTechnical = 0x01;
    static constexpr std::uint8_t kStateNoUser = 0x08;

    explicit TranslationDictionaries(DictionaryOptions options = {});
    ~TranslationDictionaries();
    TranslationDictionaries(const TranslationDictionaries&) = delete;
    TranslationDictionaries& operator=(const TranslationDictionaries&) = delete;

    // 0 or a negative code (-1 bad extra-name setting, -401, -402, or an open
    // failure less 100 x kind).
    int open_translation_dics(const std::optional<std::string>& functionWordPath,
                              const std::optional<std::string>& commonPath,
                              const std::optional<std::string>& technicalPath,
                              const std::optional<std::string>& userPath,
                              std::int16_t* lexiconVersionOut);
    int tdic_open_all(const std::vector<DictionaryRequest>& requests,
                      std::int16_t* lexiconVersionOut, int searchMode);
    void close_translation_dics();
    int tdic_reload_user_dics();
    int tdic_reload_user(int slot);

    // "/"-separated names of a setting into requests of `kind` in the folder
    // of `basePath`; -1 when the base path or the names are unusable.
    int tdic_optional_names(int kind, const std::string& basePath,
                            std::vector<DictionaryRequest>& requests) const;

    bool IsOpen() const { return (state_ & 0x60) == 0; }
    std::uint8_t State() const { return state_; }
    int SearchMode() const { return searchMode_; }
    bool Scrambled() const { return form_ == HeaderForm::Scrambled; }
    int PageShift() const { return pageShift_; }
    int AddressShift() const { return addressShift_; }
    const DictionarySlotData& Slot(int slot) const { return slots_[slot]; }
    const FunctionWordTables& FunctionWords() const { return functionWords_; }
    // The common, technical and user dictionaries' headwords in one index,
    // merged a first character at a time when a lookup first reaches it:
    // with the run of first character `number` in it. Read from its file, it
    // holds the system dictionaries' alone, and each user dictionary is
    // searched by its own headwords beside it.
    const MergedHeadwordIndex& Headwords(std::uint32_t number) const {
        if (mergeOnUse_ && number < merged_.size() && !merged_[number]) MergeCharacter(number);
        return headwords_;
    }
    // With every first character's run in it.
    const MergedHeadwordIndex& Headwords() const;
    // The merged index's file form over the open dictionaries, for the
    // builder to write at HeadwordsPath of the first common dictionary: when
    // these same dictionaries open again, the index is read from there
    // instead of merged anew.
    std::vector<std::uint8_t> SaveHeadwords() const;
    static std::string HeadwordsPath(const std::string& commonPath);
    // Whether the merged index was read from its file.
    bool HeadwordsRead() const { return headwordsRead_; }
    // The file form of a common or technical slot's index, unscrambled, for
    // the builder to write at IndexCopyPath of its dictionary: a process that
    // opens that same file maps the copy instead of reading the index into
    // fresh memory. Empty for another slot.
    std::vector<std::uint8_t> SaveIndexCopy(int slot) const;
    static std::string IndexCopyPath(const std::string& dictionaryPath);
    const DictionaryOptions& Options() const { return options_; }
    // Changes whenever the dictionaries open, close or a user dictionary
    // reloads: what was read from them before may no longer hold.
    std::uint64_t Generation() const { return generation_; }
    // `size` bytes of a slot's data area from `pageStart`, unscrambled, each
    // time from the file's mapping (or the file): a copy of every area kept in
    // memory costs more in fresh pages than the few entries a text reads cost
    // to unscramble again. Empty when they do not lie in the file. Valid until
    // the next call.
    std::span<const std::uint8_t> EntryPages(int slot, std::size_t pageStart,
                                             std::size_t size) const;

  private:
    int tdic_open_one(int m, int kind);
    // Reads the slot's index into its room (see indexRoom_): 0, -25 or -27.
    int ReadIndex(DictionarySlotData& slot);
    // Maps the slot's index from its copy when the copy fits the file.
    bool MapIndexCopy(DictionarySlotData& slot) const;
    std::uint8_t* IndexRoom(DictionarySlotData& slot, std::size_t size);
    // Room for the index areas of the slots about to open that have no copy.
    void ReserveIndexRoom();
    // Reads `size` bytes of the slot's file (its mapping when it has one)
    // from `offset` and unscrambles
    // them when the dictionaries are scrambled.
    bool ReadUnscrambled(const DictionarySlotData& slot, std::uint8_t* out, std::size_t size,
                         std::size_t offset) const;
    void Unscramble(std::uint8_t* bytes, std::size_t size) const;
    int ReadArea(DictionarySlotData& slot, std::size_t headerAt, std::vector<std::uint8_t>& out,
                 int allocCode, int readCode) const;
    void ReleaseSlots();
    void IndexFunctionWords();
    // Starts the merged index anew; its runs are merged on use.
    void MergeHeadwords();
    void MergeCharacter(std::uint32_t number) const;
    // Reads the merged index from its file when it covers the open slots.
    bool ReadHeadwords();
    // The headwords of a user slot by run, when the merged index read from
    // its file covers the system dictionaries alone; none for another slot.
    void IndexUserWords(int slot);
    // Each slot's identity for the merged index file: of its index area and
    // first-character table; 0 for a slot the index does not cover.
    std::array<std::uint64_t, 32> HeadwordIdentities() const;
    // The merged index is empty and stays so until MergeHeadwords.
    void ClearHeadwords();
    int ReloadUser(int slot);
    // Maps the slot's file, in 2 MB pages, when its kind is read in place.
    void MapFile(DictionarySlotData& slot) const;
    void Report(int code, const std::string& path) const;

    DictionaryOptions options_;
    std::array<DictionarySlotData, kDictionarySlots> slots_;
    FunctionWordTables functionWords_;
    std::uint8_t state_ = kStateClosed;
    int searchMode_ = 1;
    HeaderForm form_ = HeaderForm::Undecided;
    int detailMode_ = -1;  // -1 undecided
    int pageShift_ = 8;
    int addressShift_ = 0;
    std::int16_t lexiconVersion_ = -1;
    std::uint64_t generation_ = 0;
    // The index areas one after another, in 2 MB pages: each is read whole
    // at open and searched at every lookup, and apart, each under 2 MB, they
    // took a fault for each 4 KB. Reserved at open for the sizes of the files
    // whose indexes are read, not mapped from copies; only what is read is
    // committed, and the rest is given back once all are in.
    AreaMemory indexRoom_;
    std::size_t indexRoomUsed_ = 0;
    // The last pages EntryPages gave; grows to the longest entry read.
    mutable std::vector<std::uint8_t> entryBytes_;
    // Built on use from the open slots, which do not change meanwhile.
    mutable MergedHeadwordIndex headwords_;
    std::optional<win32::MappedFile> headwordFile_;  // when the index was read from its file
    mutable std::vector<bool> merged_;               // per first character
    bool mergeOnUse_ = false;
    bool headwordsRead_ = false;
    std::uint32_t mergedSlots_ = 0;  // bit per slot the merged index may cover
};

// Converts the entry addresses of a detail-mode dictionary file: direction 0
// to the current form (divided by 8), 1 back. The converted file is written
// beside the old one and renamed over it. 0 or a negative code.
int tdic_convert_file(const std::string& path, int direction, const ScrambleKey& scramble);

}  // namespace je
