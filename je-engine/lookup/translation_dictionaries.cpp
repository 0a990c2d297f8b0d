/*
 * Opens a set of dictionary files into numbered slots, brings their tables and indexes into memory
 * in clear form, and prepares the headword indexes used by lookups. tdic_open_all places the
 * requested files, reserves one room for their indexes and opens the first file of each kind
 * before the extra ones; the first file opened settles the header form and detail mode that the
 * rest must share. An index comes from a mapped copy beside its dictionary or from the dictionary
 * itself. The merged headword index is then loaded from its file or built character by character.
 * User dictionaries can be reloaded while the set stays open; tdic_convert_file works on a path
 * alone.
 */
#include "je-engine/lookup/translation_dictionaries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

#include "je-engine/dictionary/translation_dictionary_format.h"
#include "je-engine/lookup/merged_headword_format.h"
#include "je-engine/lookup/table_sum.h"
#include "platform/win32/atomic_file.h"
#include "platform/win32/byte_order.h"
#include "platform/win32/file_calls.h"
#include "platform/win32/system_error.h"

namespace je {
namespace {

using namespace tdic_format;

// Limits the base path and the paths made from optional names: 199 bytes is the longest accepted,
// 200 is refused.
constexpr std::size_t kMaxPathBytes = 200;
// With the base dictionary this makes eight positions per kind, 0 to 7, which is as far as the
// second opening loop in tdic_open_all counts.
constexpr int kExtraNamesPerKind = 7;

// Takes the bare code, before tdic_open_all subtracts the hundreds of the kind. The text returned
// is a printf format with at most one %s, for the path. Several steps that fail in the same way
// share one text, and read failures such as -17, -21, -24 and -27 fall to the default.
const char* MessageOf(int code) {
    switch (code) {
        case -28:
            return "********* dictionary permission error (dic = %s) ************";
        case -1:
            return "********* dictionary open error (dic = %s) ************";
        case -2:
        case -12:
        case -16:
        case -20:
        case -23:
        case -26:
            return "********* dictionary seek error (dic = %s) ************";
        case -3:
            return "********* dictionary header no.2 read error (dic = %s) ************";
        case -4:
            return "********* dictionary cipher mode error (dic = %s) *********";
        case -5:
            return "********* dictionary is not for MT(JE) or VIVEVI (dic = %s) ************";
        case -6:
            return "********* dictionary is not for word (dic = %s) ************";
        case -7:
            return "********* dictionary is for ROM (dic = %s) ************";
        case -8:
            return "********* dictionary detail mode error (dic = %s) *********";
        case -9:
            return "********* dictionary format too old (dic = %s) *********";
        case -10:
            return "********* lexvers error (dic = %s) *********";
        case -11:
        case -15:
        case -19:
        case -22:
        case -25:
            return "********* memory allocate error  ************";
        case -13:
            return "********* header read error (dic = %s) *******";
        case -14:
            return "*********** dictionary kaind compaer error (dic = %s) *************";
        default:
            return "********* dictionary read error (dic = %s) ************";
    }
}

// Reads exactly size bytes or fails. pread may deliver fewer bytes than asked, so the loop goes on
// from where it stopped, and the descriptor's own position is neither used nor moved.
bool ReadAt(int fd, std::uint8_t* buffer, std::size_t size, std::size_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n =
            ::pread(fd, buffer + done, size - done, static_cast<off_t>(offset + done));
        // End of file counts as a failure like an error does, so a caller never takes a partly
        // filled buffer for a full one.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The file's bytes from its mapping when it has one (which holds the file as
// it was at open: nothing past its end), else read from the file.
bool ReadSlot(const DictionarySlotData& slot, std::uint8_t* out, std::size_t size,
              std::size_t offset) {
    if (!slot.mapped) return ReadAt(slot.file.get(), out, size, offset);
    return slot.mapped->Read(out, size, offset);
}

// Takes both slash and backslash as separators and gives npos for a bare file name, which the
// callers have to test for.
std::size_t LastSeparator(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash;
}

// The two halves go through different routines, and the table starts afresh at the second half.
// tdic_convert_file undoes this with the matching _sub calls on the same halves, so a change of
// the split has to be made in both places.
void UnscrambleHeader(const ScrambleKey& scramble, std::uint8_t* header) {
    scramble_key_add(scramble, header, kHeaderKeyHalf);
    scramble_table_add(scramble, header + kHeaderKeyHalf, kHeaderKeyHalf);
}

// Looks at the header as it lies in the file, so it must be asked before UnscrambleHeader changes
// those bytes.
bool PlainTag(const std::uint8_t* header) {
    return std::equal(kPlainTag.begin(), kPlainTag.end(), header);
}

// The sum of an index area a slot's identity for the merged index is taken
// from: one that a copy of the index keeps, wherever the slot lies.
constexpr std::uint64_t kIndexSumSeed = 0x7A746978u;
// Expects the unscrambled index. Since a copy holds the index in that form too, an index mapped
// from its copy and one read from the dictionary have the same sum.
std::uint64_t IndexSum(std::span<const std::uint8_t> index) {
    return TableSum(kIndexSumSeed, index.data(), index.size());
}

namespace index_copy {

// Compared as a whole when a copy is mapped. A change to the layout below needs a different value
// here, or copies in the former layout would still be accepted.
constexpr std::array<char, 8> kMagic = {'Z', 'T', 'I', 'X', 'C', 'O', 'P', '1'};
constexpr std::uint32_t kOrder = 0x01020304;  // reads otherwise on a machine of another order
constexpr std::size_t kIndexAt = 64;          // the index, on a cache line of its own

// Written and read as raw bytes, so the order and widths of the fields are the file layout. The
// unused field fills the four bytes that alignment would otherwise leave as padding with no set
// value before the 64-bit fields. The fields take 56 bytes in all.
struct Header {
    std::array<char, 8> magic = kMagic;
    std::uint32_t order = kOrder;
    std::uint32_t unused = 0;
    // The dictionary the copy was made of: its size, the time it was last
    // written (nanoseconds) and the sum of its header, first-character table
    // and code table as read.
    std::uint64_t dictionaryBytes = 0;
    std::int64_t dictionaryTime = 0;
    std::uint64_t tablesSum = 0;
    std::uint64_t indexSum = 0;
    std::uint64_t indexBytes = 0;
};
// memcpy to and from the file needs the first condition; the second keeps the header from running
// into the index at byte 64.
static_assert(std::is_trivially_copyable_v<Header> && sizeof(Header) <= kIndexAt);

// The size and write time of the open file; none when unknown.
std::optional<std::pair<std::uint64_t, std::int64_t>> Stamp(int fd) {
    // Asks the descriptor and not the path, so the answer belongs to the file the tables were read
    // from even if another file has taken over its name since.
    struct stat status;
    if (::fstat(fd, &status) != 0) return std::nullopt;
    return std::pair{static_cast<std::uint64_t>(status.st_size), WriteTime(status)};
}

// Each sum seeds the next, so the order of the three tables is part of the result. It needs the
// header and tables loaded, unscrambled and cut to their final size; saving and checking a copy
// would otherwise sum different bytes.
std::uint64_t TablesSum(const DictionarySlotData& slot) {
    std::uint64_t sum = TableSum(kIndexSumSeed, slot.header.data(), slot.header.size());
    sum = TableSum(sum, slot.firstChars.data(), slot.firstChars.size() * sizeof slot.firstChars[0]);
    return TableSum(sum, slot.codeTable.data(), slot.codeTable.size());
}

// The kinds whose indexes are copied: the ones never written while open.
bool Copied(int kind) { return kind == kCommonDictionary || kind == kTechnicalDictionary; }

}  // namespace index_copy

}  // namespace

TranslationDictionaries::TranslationDictionaries(DictionaryOptions options)
    : options_(std::move(options)) {}

TranslationDictionaries::~TranslationDictionaries() { close_translation_dics(); }

void TranslationDictionaries::Report(int code, const std::string& path) const {
    if (!options_.verbose) return;
    // The message is itself the format. The memory message has no %s, and printf then ignores the
    // path passed with it.
    std::printf(MessageOf(code), path.c_str());
    std::printf("\n");
}

// Adds a request for each name in the kind's setting, a list divided by slashes, in the folder of
// the base dictionary. With the base "/d/main.dic" and the value "a/b", the common kind gains
// "/d/a.dic" and "/d/b.dic". An unset or empty setting, or "_Null_", adds nothing. On -1, requests
// already added stay in the vector, so the caller has to drop the whole list.
int TranslationDictionaries::tdic_optional_names(int kind, const std::string& basePath,
                                                 std::vector<DictionaryRequest>& requests) const {
    // Indexed by kind, as is the list of extensions. The first place is empty because the caller
    // starts at the common dictionary.
    static constexpr const char* kSettings[] = {"", "DICT_COMM_OPTIONAL", "DICT_TECH_OPTIONAL",
                                                "DICT_USER_OPTIONAL"};
    static constexpr const char* kExtensions[] = {"", ".dic", ".jtd", ".jud"};
    const std::optional<std::string> value = options_.setting(kSettings[kind]);
    if (!value || value->empty() || *value == "_Null_") return 0;
    const std::size_t separator = LastSeparator(basePath);
    // A base dictionary that was not given arrives as an empty path, which has no separator, so
    // extra names without a base are refused here.
    if (basePath.size() >= kMaxPathBytes || separator == std::string::npos) return -1;
    const std::string folder = basePath.substr(0, separator + 1);
    int count = 0;
    std::size_t start = 0;
    while (start <= value->size()) {
        // For the last name find gives npos, which min turns into the end of the value; start then
        // passes the end and the loop stops. "a//b" yields "a", an empty name that is skipped, and
        // "b".
        const std::size_t end = std::min(value->find('/', start), value->size());
        const std::string name = value->substr(start, end - start);
        start = end + 1;
        if (name.empty()) continue;
        // A name stays inside the folder of its kind.
        if (name == "." || name == ".." || name.find('\\') != std::string::npos) return -1;
        // Counts only names that are not empty; the eighth one fails the whole list.
        if (++count > kExtraNamesPerKind) return -1;
        const std::string path = folder + name + kExtensions[kind];
        if (path.size() >= kMaxPathBytes) return -1;
        // Extra dictionaries are requested as not writable, so tdic_open_one opens even extra user
        // dictionaries for reading only.
        requests.push_back({static_cast<std::int16_t>(kind), 0, path});
    }
    return 0;
}

// The base dictionaries go into the list first, so each takes position 0 of its kind and the
// optional ones follow from position 1. Of the base files only the user dictionary is asked for as
// writable.
int TranslationDictionaries::open_translation_dics(
    const std::optional<std::string>& functionWordPath,
    const std::optional<std::string>& commonPath, const std::optional<std::string>& technicalPath,
    const std::optional<std::string>& userPath, std::int16_t* lexiconVersionOut) {
    std::vector<DictionaryRequest> requests = {{kFunctionWordDictionary, 0, functionWordPath},
                                               {kCommonDictionary, 0, commonPath},
                                               {kTechnicalDictionary, 0, technicalPath},
                                               {kUserDictionary, 1, userPath}};
    // Indexed by kind; the loop starts at the common dictionary, so the null first place is never
    // followed.
    const std::optional<std::string>* bases[] = {nullptr, &commonPath, &technicalPath, &userPath};
    for (int kind = kCommonDictionary; kind <= kUserDictionary; ++kind) {
        if (tdic_optional_names(kind, bases[kind]->value_or(""), requests) != 0) return -1;
    }
    const std::optional<std::string> mode = options_.setting("MULTIDIC_SRCH_MODE");
    // Search mode is 0 for the exact value "Merge_All" and 1 for any other value or none.
    return tdic_open_all(requests, lexiconVersionOut, mode && *mode == "Merge_All" ? 0 : 1);
}

// Drops memory, mappings and descriptors together with the views into them; a room left in a slot
// would make IndexRoom hand out freed memory at the next read. The kind and path of a slot stay,
// and close_translation_dics clears those afterwards. The generation moves on here, after an open
// and at a user reload, so a number kept from before no longer matches.
void TranslationDictionaries::ReleaseSlots() {
    for (auto& slot : slots_) {
        slot.mapped.reset();
        slot.file.reset();
        slot.index = {};
        slot.room = {};
        slot.ownIndex = {};
        slot.indexCopy.reset();
        slot.indexSum.reset();
        slot.firstChars = {};
        slot.codeTable = {};
        slot.extraTable = {};
        slot.headwords.Clear();
    }
    ClearHeadwords();
    functionWords_ = {};
    indexRoom_ = {};
    indexRoomUsed_ = 0;
    entryBytes_ = {};
    ++generation_;
}

// Maps only the two kinds that are not written while open. User dictionaries may change or be
// replaced, and function-word entries are read whole at open, so both use plain reads. ReadSlot
// falls back to the descriptor wherever no mapping exists.
void TranslationDictionaries::MapFile(DictionarySlotData& slot) const {
    slot.mapped.reset();
    if (slot.kind != kCommonDictionary && slot.kind != kTechnicalDictionary) return;
    try {
        slot.mapped.emplace(slot.file.get(), slot.path, win32::MappedFile::Pages::Huge);
    } catch (const win32::FileSystemError&) {
        // Entries are then read from the file.
        slot.mapped.reset();
    }
}

// The table restarts at every page, so pages unscrambled from their own start
// read as the whole area would.
constexpr std::size_t kScrambleCycle = std::tuple_size_v<decltype(ScrambleKey::table)>;
static_assert((std::size_t{1} << kPlainPageShift) % kScrambleCycle == 0 &&
              (std::size_t{1} << kDetailPageShift) % kScrambleCycle == 0);

// pageStart counts from the start of the data area and must be a page boundary, because
// unscrambling begins its table at the first byte read. The result looks into one buffer shared by
// all slots: the next call overwrites or moves it, so a caller must finish with the bytes first,
// and calls must not overlap. An empty span means failure or a size of zero.
std::span<const std::uint8_t> TranslationDictionaries::EntryPages(int slotNumber,
                                                                  std::size_t pageStart,
                                                                  std::size_t size) const {
    const DictionarySlotData& slot = slots_[slotNumber];
    const std::size_t areaAt = GetArea(slot.header, kDataAreaAt).Offset();
    // Unscramble passes the length on as a signed 32-bit number, hence the upper limit; the last
    // test keeps the sum below from wrapping.
    if (size == 0 || size > INT32_MAX || pageStart > SIZE_MAX - areaAt) return {};
    const std::size_t at = areaAt + pageStart;
    // The buffer grows but does not shrink here, so it may be longer than this request; the span
    // returned carries the size asked for.
    if (entryBytes_.size() < size) entryBytes_.resize(size);
    std::uint8_t* bytes = entryBytes_.data();
    if (!ReadUnscrambled(slot, bytes, size, at)) return {};
    return {bytes, size};
}

// Returns 0, -401 when a set is already open, -402 for a set of requests that does not fit, or the
// failing file's code less 100 times its kind. An open fails as a whole: one bad file releases the
// slots opened before it.
int TranslationDictionaries::tdic_open_all(const std::vector<DictionaryRequest>& requests,
                                           std::int16_t* lexiconVersionOut, int searchMode) {
    if (IsOpen()) return -401;
    searchMode_ = searchMode;
    // These start undecided: the first file opened fixes the header form and detail mode, and the
    // first with a version of 0 or more fixes the version.
    lexiconVersion_ = -1;
    form_ = HeaderForm::Undecided;
    detailMode_ = -1;

    std::array<int, 4> counts{};
    for (const auto& request : requests) {
        // A request of this kind ends the list, while one without a path is passed over. The loop
        // that fills the slots keeps the same two rules; were they to differ, it could place files
        // that were not counted or checked here.
        if (request.kind == kNoDictionary) break;
        if (!request.path) continue;
        if (request.kind < 0 || request.kind > 3) return -402;
        ++counts[request.kind];
    }
    // The set needs exactly one function-word dictionary and at least one common one; technical
    // and user dictionaries may be missing, which the two state bits below record.
    if (counts[0] != 1 || counts[1] < 1 || counts[1] > kMaxDictionariesPerKind ||
        counts[2] > kMaxDictionariesPerKind || counts[3] > kMaxDictionariesPerKind) {
        return -402;
    }
    // Kept apart from state_ until all files are open, so a failed open leaves the state as it
    // was.
    std::uint8_t working = 0;
    if (counts[2] == 0) working |= kStateNoTechnical;
    if (counts[3] == 0) working |= kStateNoUser;

    for (auto& slot : slots_) slot = DictionarySlotData{};
    std::array<int, 4> positions{};
    for (const auto& request : requests) {
        if (request.kind == kNoDictionary) break;
        if (!request.path) continue;
        // Positions of a kind are handed out in list order without gaps, which lets the opening
        // loop below stop at the first empty one.
        DictionarySlotData& slot = slots_[DictionarySlot(request.kind, positions[request.kind]++)];
        slot.kind = request.kind;
        slot.writable = request.writable;
        slot.path = *request.path;
    }
    // Needs the paths just set, and must come before the first open: the slots keep pointers into
    // the room, so it cannot be replaced once an index lies in it.
    ReserveIndexRoom();

    // Reports with the bare code, since MessageOf knows no kinds, and logs the path even when
    // messages are off. The path refers into the slot, so it is used before the release. A code of
    // -27 for kind 3 is returned as -327.
    auto fail = [&](int code, int kind, const std::string& path) {
        Report(code, path);
        if (const auto log = options_.setting("INIT_LOG_FILE"); log && !log->empty()) {
            std::ofstream out(*log, std::ios::app);
            out << path << "\n";
        }
        ReleaseSlots();
        return code - 100 * kind;
    };
    // A kind's first slot has the number of the kind. The function-word dictionary, which must be
    // present, therefore comes first and sets the form and detail mode that the others are held
    // to.
    for (int kind = 0; kind <= 3; ++kind) {
        if (slots_[kind].kind == kNoDictionary) continue;
        if (const int code = tdic_open_one(0, kind); code != 0) {
            return fail(code, kind, slots_[kind].path);
        }
    }
    for (int kind = 1; kind <= 3; ++kind) {
        for (int m = 1; m <= 7; ++m) {
            const int slot = DictionarySlot(kind, m);
            if (slots_[slot].kind == kNoDictionary) break;
            if (const int code = tdic_open_one(m, kind); code != 0) {
                return fail(code, kind, slots_[slot].path);
            }
        }
    }
    // The room was sized from whole files, of which the indexes took only the part counted in
    // indexRoomUsed_.
    indexRoom_.Keep(indexRoomUsed_);
    if (lexiconVersionOut) *lexiconVersionOut = lexiconVersion_;
    state_ = working & (kStateNoTechnical | kStateNoUser);
    // Has to wait until the last file is open, because it looks through all slots for those with
    // words to merge.
    MergeHeadwords();
    ++generation_;
    return 0;
}

void TranslationDictionaries::ReserveIndexRoom() {
    // No index is larger than its file. One with a copy is mapped from it:
    // the room left for the few small indexes read then is in small pages,
    // not one 2 MB page made for them. (A copy that does not fit after all
    // has its index read into room of its own.)
    std::size_t total = 0;
    for (const DictionarySlotData& slot : slots_) {
        struct stat status;
        // A file that cannot be found adds nothing here; opening it later gives the error.
        if (slot.kind == kNoDictionary || ::stat(slot.path.c_str(), &status) != 0) continue;
        if (index_copy::Copied(slot.kind) && ::access(IndexCopyPath(slot.path).c_str(), F_OK) == 0)
            continue;
        const auto size = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
        // The total stops at SIZE_MAX instead of wrapping round to a small room.
        total = size > SIZE_MAX - total ? SIZE_MAX : total + size;
    }
    indexRoom_ = AreaMemory(total);
    indexRoomUsed_ = 0;
}

// Tries three places in turn: the slot's present room, the next free stretch of the shared room,
// then memory of the slot's own. The result can also be null for a size of zero, which ReadIndex
// allows for.
std::uint8_t* TranslationDictionaries::IndexRoom(DictionarySlotData& slot, std::size_t size) {
    // A reload that did not grow the index reads it where it was.
    if (size <= slot.room.size()) return slot.room.data();
    if (size <= indexRoom_.size() - indexRoomUsed_) {
        std::uint8_t* room = indexRoom_.data() + indexRoomUsed_;
        // Each area on a cache line of its own.
        indexRoomUsed_ += std::min((size + 63) / 64 * 64, indexRoom_.size() - indexRoomUsed_);
        return room;
    }
    // Refused, the index read before stays as it was.
    AreaMemory own(size);
    if (own.data() == nullptr) return nullptr;
    slot.ownIndex = std::move(own);
    return slot.ownIndex.data();
}

// Loads the index from the dictionary into writable memory and unscrambles it in place. Returns
// -25 when no memory is to be had and -27 when the file is too short or cannot be read.
int TranslationDictionaries::ReadIndex(DictionarySlotData& slot) {
    const Area area = GetArea(slot.header, kIndexAreaAt);
    const std::size_t size = area.Size();
    std::uint8_t* room = IndexRoom(slot, size);
    if (size != 0 && room == nullptr) return -25;
    // Read straight into its room: no zeroing first.
    slot.room = {room, size};
    slot.index = slot.room;
    // The view has already moved to the new room, so nothing in the slot looks into the copy when
    // it is unmapped. Its stored sum goes too, as it would describe the former index;
    // HeadwordIdentities then sums the bytes itself.
    slot.indexCopy.reset();
    slot.indexSum.reset();
    // From the file, not its mapping: copied whole once, through the mapping
    // it would only fill the page tables with entries never used again.
    if (!ReadAt(slot.file.get(), room, size, area.Offset())) return -27;
    Unscramble(room, size);
    return 0;
}

// Appends to the whole name, so "main.dic" has its copy in "main.dic.idx", unlike HeadwordsPath,
// which replaces the extension.
std::string TranslationDictionaries::IndexCopyPath(const std::string& dictionaryPath) {
    return dictionaryPath + ".idx";
}

// Returns the bytes of a copy file and leaves writing them to the caller. An empty result means
// that this slot gets no copy: it is closed, of another kind, or its file gives no size and time.
std::vector<std::uint8_t> TranslationDictionaries::SaveIndexCopy(int slotNumber) const {
    using namespace index_copy;
    const DictionarySlotData& slot = slots_[slotNumber];
    if (!Copied(slot.kind) || !slot.Open()) return {};
    const auto stamp = Stamp(slot.file.get());
    if (!stamp) return {};
    Header header;
    header.dictionaryBytes = stamp->first;
    header.dictionaryTime = stamp->second;
    header.tablesSum = TablesSum(slot);
    header.indexSum = IndexSum(slot.index);
    header.indexBytes = slot.index.size();
    // The vector starts as zeros, so the bytes between the end of the header and the index have a
    // fixed value.
    std::vector<std::uint8_t> file(kIndexAt + slot.index.size());
    std::memcpy(file.data(), &header, sizeof header);
    std::copy(slot.index.begin(), slot.index.end(), file.begin() + kIndexAt);
    return file;
}

// Points the slot at the index in its copy if that copy still fits the dictionary; on false the
// caller reads the index from the dictionary instead. The header and tables must be loaded first,
// because their sum is part of the test.
bool TranslationDictionaries::MapIndexCopy(DictionarySlotData& slot) const {
    using namespace index_copy;
    if (!Copied(slot.kind) || !slot.Open()) return false;
    const auto stamp = Stamp(slot.file.get());
    if (!stamp) return false;  // unknown: no copy can be told to fit
    try {
        slot.indexCopy.emplace(IndexCopyPath(slot.path), win32::MappedFile::Pages::Huge);
    } catch (const win32::FileSystemError&) {
        return false;
    }
    Header header;
    const std::span<const std::byte> bytes = slot.indexCopy->Bytes();
    // A file too short for a header leaves the default values in place, and the size test below
    // turns it away.
    if (bytes.size() >= sizeof header) std::memcpy(&header, bytes.data(), sizeof header);
    const std::size_t size = GetArea(slot.header, kIndexAreaAt).Size();
    // The length is tested first, so the later subtraction cannot wrap, and the table sum last, as
    // it costs the most. An index of 4096 bytes needs a copy of exactly 4160. A kept time of 5.25
    // s still fits a dictionary now stamped 5 s sharp, but not one stamped 5.5 s.
    if (bytes.size() < kIndexAt || header.magic != kMagic || header.order != kOrder ||
        header.dictionaryBytes != stamp->first ||
        !SameWriteTime(header.dictionaryTime, stamp->second) || header.indexBytes != size ||
        bytes.size() - kIndexAt != size || header.tablesSum != TablesSum(slot)) {
        slot.indexCopy.reset();
        return false;
    }
    slot.index = {reinterpret_cast<const std::uint8_t*>(bytes.data()) + kIndexAt, size};
    // The mapping is no room to read into. Left empty, the slot makes a later ReadIndex of a
    // nonempty index find other memory.
    slot.room = {};
    // Taking the stored sum spares HeadwordIdentities a pass over the whole index.
    slot.indexSum = header.indexSum;
    return true;
}

// The offset has to be the start of an area or a page, since the table is applied from the first
// byte read.
bool TranslationDictionaries::ReadUnscrambled(const DictionarySlotData& slot, std::uint8_t* out,
                                              std::size_t size, std::size_t offset) const {
    if (!ReadSlot(slot, out, size, offset)) return false;
    Unscramble(out, size);
    return true;
}

// Does nothing for a plain set. One form is kept for all files, which is why tdic_open_one refuses
// a file whose form differs.
void TranslationDictionaries::Unscramble(std::uint8_t* bytes, std::size_t size) const {
    if (Scrambled()) scramble_table_add(options_.scramble, bytes, static_cast<std::int32_t>(size));
}

// The caller names the codes for lack of memory and for a failed read, so each area reports its
// own. The size comes from the header alone; a caller that needs a least size tests the result.
int TranslationDictionaries::ReadArea(DictionarySlotData& slot, std::size_t headerAt,
                                      std::vector<std::uint8_t>& out, int allocCode,
                                      int readCode) const {
    // Positioned reads: no seek that could fail on its own.
    const Area area = GetArea(slot.header, headerAt);
    try {
        out.assign(area.Size(), 0);
    } catch (const std::bad_alloc&) {
        return allocCode;
    }
    return ReadUnscrambled(slot, out.data(), out.size(), area.Offset()) ? 0 : readCode;
}

// Opens and checks one file, then loads its tables and, after them, its index, as a copy of the
// index is matched against the tables. The codes carry no kind, and on failure what was opened so
// far stays in the slot for the caller to release.
int TranslationDictionaries::tdic_open_one(int m, int kind) {
    DictionarySlotData& slot = slots_[DictionarySlot(kind, m)];
    const bool functionWord = kind == kFunctionWordDictionary;
    const bool update = kind == kUserDictionary && slot.writable;
    auto openFile = [&]() -> int {
        if (update) {
            slot.file.reset(
                win32::file_calls::OpenForWriting(slot.path.c_str(), O_RDWR | O_CLOEXEC));
            if (!slot.file) {
                // Tells a file that may be read but not written, -28, from one that cannot be
                // opened at all, -1.
                win32::UniqueFd readOnly(::open(slot.path.c_str(), O_RDONLY | O_CLOEXEC));
                return readOnly ? -28 : -1;
            }
        } else {
            slot.file.reset(::open(slot.path.c_str(), O_RDONLY | O_CLOEXEC));
            if (!slot.file) return -1;
        }
        // Turns away what cannot seek, such as a pipe; the later reads give their own offsets and
        // do not depend on this position.
        if (::lseek(slot.file.get(), 0, SEEK_SET) != 0) return -2;
        // Mapped before the first read, so even that reads in 2 MB pages.
        MapFile(slot);
        if (!ReadSlot(slot, slot.header.data(), kHeaderSize, 0)) return -3;
        return 0;
    };
    if (const int code = openFile(); code != 0) return code;

    // Decided on the bytes as read and kept, because the header is unscrambled a few lines on and
    // once more if the file is converted.
    const bool plain = PlainTag(slot.header.data());
    const HeaderForm form = plain ? HeaderForm::Plain : HeaderForm::Scrambled;
    if (form_ == HeaderForm::Undecided) form_ = form;
    if (form_ != form) return -4;
    if (!plain) UnscrambleHeader(options_.scramble, slot.header.data());

    const std::uint8_t classByte = slot.header[kClassAt];
    if ((classByte & kClassPurposeMask) != kClassPurposeJapaneseEnglish) return -5;
    if (classByte & kClassNotWordMask) return -6;
    if (classByte & kClassReadOnlyMemory) return -7;
    const int detail = (classByte & kClassDetailMode) ? 1 : 0;
    // The first file sets the page size and address unit for the whole set, so a later file in the
    // other mode is refused.
    if (detailMode_ < 0) {
        detailMode_ = detail;
        pageShift_ = detail ? kDetailPageShift : kPlainPageShift;
        addressShift_ = detail ? kDetailAddressShift : 0;
    }
    if (detail != detailMode_) return -8;
    // A detail-mode file must hold its index addresses in the shortened form. A technical or user
    // dictionary that does not is rewritten on disk and opened again; the other kinds are refused.
    if (detail && !(slot.header[kFlagsAt] & kFlagsAddressesConverted)) {
        if (kind != kUserDictionary && kind != kTechnicalDictionary) return -9;
        // The mapping and descriptor belong to the file before its rewriting, so both are closed
        // first and openFile makes new ones. The conversion writes the header back in the form it
        // had, so plain still holds.
        slot.mapped.reset();
        slot.file.reset();
        if (tdic_convert_file(slot.path, 0, options_.scramble) != 0) return -9;
        if (const int code = openFile(); code != 0) return code;
        if (!plain) UnscrambleHeader(options_.scramble, slot.header.data());
        if (!(slot.header[kFlagsAt] & kFlagsAddressesConverted)) return -9;
    }
    slot.option = (slot.header[kFlagsAt] & kFlagsPerDictionaryOption) != 0;

    const auto version =
        static_cast<std::int16_t>(byte_order::LoadLittle16(slot.header, kLexiconVersionAt));
    // Versions of 0 and up must agree across the set, while a negative one fits any: 3, -1, 3
    // opens, but 3 followed by 4 gives -10. The stored value is read as signed, so 0xFFFF is -1.
    if (version >= 0) {
        if (lexiconVersion_ >= 0 && lexiconVersion_ != version) return -10;
        lexiconVersion_ = version;
    }

    std::vector<std::uint8_t> area;
    if (const int code = ReadArea(slot, kFirstCharAreaAt, area, -11, -13); code != 0) {
        return code;
    }
    const std::uint8_t expected = functionWord ? kKindFunctionWord : kKindOther;
    // The first byte tells which of the two table layouts follows, so a file given for the wrong
    // kind stops here before its table is read.
    if (area.empty() || area[0] != expected) return -14;
    std::span<const std::uint8_t> bytes(area);
    if (functionWord) {
        const std::size_t listed = area[kListedCountAt];
        if (listed > kMaxListedChars) return -14;
        // Each listed character has a two-byte code, and there is one more four-byte word than
        // codes, because a run lies between two neighbouring words. Ten characters need 20 + 44 =
        // 64 bytes after the start of the codes.
        if (area.size() < kListedCodesAt + 2 * listed + 4 * (listed + 1)) return -13;
        std::copy_n(area.begin() + kSkipBitmapAt, kSkipBitmapSize,
                    functionWords_.skipBitmap.begin());
        byte_order::LoadLittle32Run(bytes, kKanaTableAt, functionWords_.kanaWords);
        functionWords_.listedCodes.clear();
        for (std::size_t i = 0; i < listed; ++i) {
            functionWords_.listedCodes.push_back(
                byte_order::LoadLittle16(bytes, kListedCodesAt + 2 * i));
        }
        functionWords_.listedWords.resize(listed + 1);
        byte_order::LoadLittle32Run(bytes, kListedCodesAt + 2 * listed, functionWords_.listedWords);
        if (const int code = ReadArea(slot, kDataAreaAt, functionWords_.data, -15, -17);
            code != 0) {
            return code;
        }
    } else {
        if (area.size() < kFirstCharAreaSize) return -13;
        slot.firstChars.resize(kFirstCharTableWords);
        byte_order::LoadLittle32Run(bytes, kFirstCharTableAt, slot.firstChars);
    }
    // True only for the first user dictionary, whose slot number equals its kind; extra user
    // dictionaries are opened without this table.
    if (DictionarySlot(kind, m) == kUserDictionary) {
        if (const int code = ReadArea(slot, kExtraTableAreaAt, slot.extraTable, -19, -21);
            code != 0) {
            return code;
        }
    }
    if (const int code = ReadArea(slot, kCodeTableAreaAt, slot.codeTable, -22, -24); code != 0) {
        return code;
    }
    // The area may be longer than the table. It is cut to size before MapIndexCopy, so the sum
    // covers the same bytes as when the copy was saved.
    if (slot.codeTable.size() < kCodeTableSize) return -24;
    slot.codeTable.resize(kCodeTableSize);
    if (!MapIndexCopy(slot)) {
        if (const int code = ReadIndex(slot); code != 0) return code;
    }
    // Works on the index just loaded and on the word tables filled above, so it comes last.
    if (kind == kFunctionWordDictionary) IndexFunctionWords();
    return 0;
}

// Turns neighbouring words into runs: word i starts a run and word i - 1 ends it. Three kana words
// give two runs, numbered 1 and 2; the listed characters count on from kListedRunNumbers, which
// keeps the two groups apart.
void TranslationDictionaries::IndexFunctionWords() {
    // The other dictionaries' headwords go into the merged index.
    std::vector<IndexRun> runs;
    auto addRuns = [&runs](std::span<const std::uint32_t> words, std::uint32_t firstNumber) {
        for (std::size_t i = 1; i < words.size(); ++i) {
            runs.push_back(
                {words[i], words[i - 1], firstNumber + static_cast<std::uint32_t>(i) - 1});
        }
    };
    addRuns(functionWords_.kanaWords, 1);
    addRuns(functionWords_.listedWords, kListedRunNumbers);
    DictionarySlotData& slot = slots_[kFunctionWordDictionary];
    slot.headwords.Build(slot.index, runs);
}

// The index is cleared before its file is unmapped, since Load was given the bytes of that
// mapping. MergeHeadwords starts from this state.
void TranslationDictionaries::ClearHeadwords() {
    headwords_.Clear();
    headwordFile_.reset();
    merged_.clear();
    mergeOnUse_ = false;
    headwordsRead_ = false;
    mergedSlots_ = 0;
}

// Gives each slot in the merged index a number made from its index and first-character table,
// seeded with the slot number, so the same dictionary in another slot counts as different. It
// relies on mergedSlots_ being filled in.
std::array<std::uint64_t, 32> TranslationDictionaries::HeadwordIdentities() const {
    std::array<std::uint64_t, 32> identities{};
    for (int s = 1; s < kDictionarySlots; ++s) {
        const DictionarySlotData& slot = slots_[s];
        // A user dictionary is indexed on its own.
        if (!(mergedSlots_ >> s & 1u) || slot.kind == kUserDictionary) continue;
        const std::uint64_t indexSum = slot.indexSum ? *slot.indexSum : IndexSum(slot.index);
        std::uint64_t hash = TableSum(static_cast<std::uint64_t>(s), &indexSum, sizeof indexSum);
        hash ^= TableSum(hash, slot.firstChars.data(),
                         slot.firstChars.size() * sizeof slot.firstChars[0]);
        // The low bit is set so that zero can mean only that a slot has no part in the index.
        identities[s] = hash | 1;
    }
    return identities;
}

// Only a dot after the last separator starts an extension: "/a/main.dic" is cut to "/a/main",
// while "/a.b/main" stays whole before the new extension is added.
std::string TranslationDictionaries::HeadwordsPath(const std::string& commonPath) {
    const std::size_t separator = LastSeparator(commonPath);
    const std::size_t dot = commonPath.rfind('.');
    const std::size_t stem =
        dot != std::string::npos && (separator == std::string::npos || dot > separator)
            ? dot
            : commonPath.size();
    return commonPath.substr(0, stem) + std::string(merged_index_format::kExtension);
}

// Headwords() first goes through all characters, so a partly merged index is not what gets saved.
std::vector<std::uint8_t> TranslationDictionaries::SaveHeadwords() const {
    return Headwords().Save(HeadwordIdentities());
}

// Takes the merged index from the file beside the first common dictionary. False, when that file
// cannot be mapped or Load turns it down, sends the caller on to build the index. On success the
// mapping stays for as long as the index does.
bool TranslationDictionaries::ReadHeadwords() {
    const DictionarySlotData& common = slots_[DictionarySlot(kCommonDictionary, 0)];
    if (!common.Open()) return false;
    try {
        headwordFile_.emplace(HeadwordsPath(common.path), win32::MappedFile::Pages::Huge);
    } catch (const win32::FileSystemError&) {
        return false;
    }
    std::array<std::span<const std::uint8_t>, 32> areas{};
    // The areas are placed by slot number, like the identities passed with them.
    for (int s = 0; s < kDictionarySlots; ++s) areas[s] = slots_[s].index;
    const std::span<const std::byte> bytes = headwordFile_->Bytes();
    if (headwords_.Load({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                        HeadwordIdentities(), areas))
        return true;
    headwordFile_.reset();
    return false;
}

// Sets out afresh which slots take part, then loads the index or prepares to build it. The slot
// bits must be complete before ReadHeadwords, because the identities are made from them.
void TranslationDictionaries::MergeHeadwords() {
    ClearHeadwords();
    // One without words (as the default technical dictionary) adds nothing.
    for (int s = 1; s < kDictionarySlots; ++s) {
        const DictionarySlotData& slot = slots_[s];
        if (slot.Open() && slot.kind != kFunctionWordDictionary &&
            slot.firstChars.size() == kFirstCharTableWords &&
            std::any_of(slot.firstChars.begin() + 1, slot.firstChars.end(),
                        [](std::uint32_t word) { return (word & kBucketEmpty) == 0; }))
            mergedSlots_ |= 1u << s;
    }
    merged_.assign(kFirstCharTableWords, false);
    merged_[0] = true;  // no character has number 0
    mergeOnUse_ = true;
    // Read from its file, the index is still checked a character at a time.
    headwordsRead_ = ReadHeadwords();
    if (headwordsRead_) {
        // An index from the file holds no user words, so each user dictionary gets one of its own.
        // When the index is built instead, their runs are merged along with the others and this
        // step is not needed.
        for (int s = 0; s < kDictionarySlots; ++s) IndexUserWords(s);
        return;
    }
    // A sorted run's records hold keys, so each takes at least eight bytes.
    std::size_t indexBytes = 0;
    for (int s = 1; s < kDictionarySlots; ++s) indexBytes += slots_[s].index.size();
    // An upper estimate, to avoid growing during the merge: 800 bytes of index make room for 100
    // records.
    headwords_.Reserve(indexBytes / (kIndexHeaderSize + 2));
}

// Builds the index of one user dictionary and leaves other kinds alone. The earlier index is
// cleared first, so a slot that is closed or has no full table ends up without one. Each run is
// numbered by its character.
void TranslationDictionaries::IndexUserWords(int slotNumber) {
    DictionarySlotData& slot = slots_[slotNumber];
    if (slot.kind != kUserDictionary) return;
    slot.headwords.Clear();
    if (!slot.Open() || slot.firstChars.size() != kFirstCharTableWords) return;
    std::vector<IndexRun> runs;
    for (std::uint32_t number = 1; number < kFirstCharTableWords; ++number) {
        if (!(slot.firstChars[number] & kBucketEmpty))
            runs.push_back({slot.firstChars[number], slot.firstChars[number - 1], number});
    }
    slot.headwords.Build(slot.index, runs);
}

// Asks for each character in turn before handing out the index, so the result covers them all;
// this can change the index although the method is const.
const MergedHeadwordIndex& TranslationDictionaries::Headwords() const {
    for (std::uint32_t number = 1; number < merged_.size(); ++number) Headwords(number);
    return headwords_;
}

// Handles one character, either checking it in the loaded index or merging its runs from the
// slots. The number must be at least 1, as the run ends at the word before it; MergeHeadwords
// marks 0 as done for that reason.
void TranslationDictionaries::MergeCharacter(std::uint32_t number) const {
    merged_[number] = true;
    if (headwordsRead_) {
        headwords_.CheckCharacter(number);
        return;
    }
    // One character at a time, so only the merged index is ever held whole.
    std::array<MergedHeadwordIndex::SlotRun, kDictionarySlots> runs;
    std::size_t runCount = 0;
    std::uint32_t emptySlots = 0;
    for (int s = 1; s < kDictionarySlots; ++s) {
        const DictionarySlotData& slot = slots_[s];
        if (!(mergedSlots_ >> s & 1u)) continue;
        const std::uint32_t word = slot.firstChars[number];
        // Slots without words for this character are passed on as bits, apart from slots outside
        // the merge. With slots 1, 2 and 5 merged and only 5 empty here, there are two runs and
        // emptySlots is 32.
        if (word & kBucketEmpty) {
            emptySlots |= 1u << s;
            continue;
        }
        runs[runCount++] = {s, slot.index, {word, slot.firstChars[number - 1], 0}};
    }
    headwords_.AddCharacter(number, std::span(runs.data(), runCount), emptySlots);
}

// May be called repeatedly, as by the destructor after an explicit close: once closed, it returns
// at once.
void TranslationDictionaries::close_translation_dics() {
    if (!IsOpen()) return;
    ReleaseSlots();
    for (auto& slot : slots_) slot = DictionarySlotData{};
    state_ = kStateClosed;
}

// Reloads one slot and then renews whichever index holds its words. Without any user dictionary it
// succeeds and does nothing.
int TranslationDictionaries::tdic_reload_user(int slotNumber) {
    if (state_ & kStateNoUser) return 0;
    const bool read = headwordsRead_;
    const int result = ReloadUser(slotNumber);
    if (read) {
        // The system dictionaries' index, read from its file, stays: only the
        // user dictionary's own is made again, and after a failed reload its
        // runs are read as they are.
        if (result == 0) IndexUserWords(slotNumber);
        return result;
    }
    // Rebuilt from the tables as they now stand, after a failed reload too:
    // a run that no longer sorts is then read as it is.
    MergeHeadwords();
    return result;
}

// Reads the header and tables of an open slot again, returning 0 or -1; the detailed code goes
// only into the message. Making the new headword index is left to tdic_reload_user.
int TranslationDictionaries::ReloadUser(int slotNumber) {
    DictionarySlotData& slot = slots_[slotNumber];
    if (!slot.Open()) return 0;
    // A failed reload leaves the lookup to read the runs as they are.
    slot.headwords.Clear();
    // An index built in memory contains the old user words and has to go. One loaded from its file
    // has none and is kept.
    if (!headwordsRead_) ClearHeadwords();
    ++generation_;
    auto fail = [this](int code) {
        if (options_.verbose) {
            std::string message = MessageOf(code);
            if (const auto at = message.find(" (dic = %s)"); at != std::string::npos) {
                // Cuts out exactly the 11 characters of " (dic = %s)", as this message is printed
                // without a path.
                message.erase(at, 11);
            }
            std::printf("%s\n", message.c_str());
        }
        return -1;
    };
    // A writer that replaces the file (a new file renamed over the old one)
    // leaves the descriptor on the old file: read the one the path names.
    struct stat held {};
    struct stat named {};
    // A file is known by inode and device together, since another device can use the same inode
    // number. If either call fails, the descriptor in hand is used.
    if (::fstat(slot.file.get(), &held) == 0 && ::stat(slot.path.c_str(), &named) == 0 &&
        (held.st_ino != named.st_ino || held.st_dev != named.st_dev)) {
        win32::UniqueFd again(
            ::open(slot.path.c_str(), (slot.writable ? O_RDWR : O_RDONLY) | O_CLOEXEC));
        if (!again) return fail(-3);
        // Replaced only once the new file is open, so a failed open keeps the old descriptor.
        slot.file = std::move(again);
    }
    if (!ReadAt(slot.file.get(), slot.header.data(), kHeaderSize, 0)) return fail(-3);
    // The form is the one settled at open and is not decided again, so a file put in place of the
    // old one must have the same form.
    if (form_ == HeaderForm::Scrambled) UnscrambleHeader(options_.scramble, slot.header.data());
    std::vector<std::uint8_t> area;
    if (const int code = ReadArea(slot, kFirstCharAreaAt, area, -11, -13); code != 0) {
        return fail(code);
    }
    if (area.size() < kFirstCharAreaSize) return fail(-13);
    slot.firstChars.resize(kFirstCharTableWords);
    byte_order::LoadLittle32Run(area, kFirstCharTableAt, slot.firstChars);
    if (slotNumber == kUserDictionary) {
        if (const int code = ReadArea(slot, kExtraTableAreaAt, slot.extraTable, -19, -21);
            code != 0) {
            return fail(code);
        }
    }
    if (GetArea(slot.header, kIndexAreaAt).blocks != 0) {
        if (const int code = ReadIndex(slot); code != 0) {
            return fail(code);
        }
    }
    return 0;
}

// Stops at the first failure, leaving the user dictionaries in later slots as they were.
int TranslationDictionaries::tdic_reload_user_dics() {
    for (int slot = 0; slot < kDictionarySlots; ++slot) {
        if (slots_[slot].Open() && slots_[slot].kind == kUserDictionary &&
            tdic_reload_user(slot) != 0) {
            return -1;
        }
    }
    return 0;
}

namespace {

// Rewrites the 22-bit address of every index record of the runs that one
// group of bucket words names (word b starts bucket b, word b-1 ends it).
int ConvertRuns(std::span<std::uint8_t> index, std::span<const std::uint32_t> words,
                int direction) {
    // Offsets fall as b rises, so counting down goes through the index from front to back. There
    // must be at least one word, or the start value would wrap.
    for (std::size_t b = words.size() - 1; b >= 1; --b) {
        if (words[b] & kBucketEmpty) continue;
        std::size_t at = BucketOffset(words[b]);
        const std::size_t end = BucketOffset(words[b - 1]);
        if (end > index.size() || at > end) return -8;
        if (words[b] & kBucketSubIndex) {
            // Steps over the sub-index to the first record: a count of 3 takes five bytes, the
            // count itself and four more, while a count of 0 takes only its own byte.
            const std::size_t count = index[at];
            at += count ? 2 * count - 1 : 1;
        }
        while (at < end) {
            if (index[at] == kIndexFiller) {
                ++at;
                continue;
            }
            const std::size_t size = IndexRecordSize(index.subspan(at, end - at));
            // A size of zero would keep the loop on the same record for ever.
            if (size == 0) return -8;
            // Bytes 3 to 5 of a record, highest first, hold the address in their low 22 bits; the
            // two bits above it are kept as they are.
            std::uint32_t word = static_cast<std::uint32_t>(index[at + 3]) << 16 |
                                 static_cast<std::uint32_t>(index[at + 4]) << 8 | index[at + 5];
            std::uint32_t address = word & kEntryAddressMask;
            if (direction == 0) {
                // Shortening drops three bits, so they must be zero: 0x1238 becomes 0x247, and
                // 0x1239 is refused.
                if (address & 7) return -8;
                address >>= 3;
            } else {
                // The way back needs the top three of the 22 bits free, or the shift would push
                // address bits out: 0x247 becomes 0x1238 again.
                if (address & (7u << 19)) return -8;
                address <<= 3;
            }
            word = (word & ~kEntryAddressMask) | address;
            index[at + 3] = static_cast<std::uint8_t>(word >> 16);
            index[at + 4] = static_cast<std::uint8_t>(word >> 8);
            index[at + 5] = static_cast<std::uint8_t>(word);
            at += size;
        }
    }
    return 0;
}

}  // namespace

// Direction 0 divides the index addresses by eight and direction 1 multiplies them back. The whole
// file is changed in memory and written only after all runs are converted. The codes are its own
// and do not match MessageOf; tdic_open_one turns any failure into -9.
int tdic_convert_file(const std::string& path, int direction, const ScrambleKey& scramble) {
    std::vector<std::uint8_t> file;
    {
        // The inner block closes the input before the same path is written.
        std::ifstream in(path, std::ios::binary);
        if (!in) return -3;
        file.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (file.size() < kHeaderSize) return -4;
    std::span<std::uint8_t> header(file.data(), kHeaderSize);
    const bool scrambled = !PlainTag(file.data());
    if (scrambled) UnscrambleHeader(scramble, file.data());
    const std::uint8_t classByte = header[kClassAt];
    if ((classByte & kClassPurposeMask) != kClassPurposeJapaneseEnglish ||
        (classByte & (kClassNotWordMask | kClassReadOnlyMemory)) ||
        !(classByte & kClassDetailMode)) {
        return -7;
    }
    const bool converted = header[kFlagsAt] & kFlagsAddressesConverted;
    // The flag keeps a file from being shifted twice in the same direction, which would divide its
    // addresses by 64.
    if (direction == 0 && converted) return -11;
    if (direction == 1 && !converted) return -12;

    auto area = [&](std::size_t at) -> std::span<std::uint8_t> {
        const Area a = GetArea(header, at);
        // An area reaching past the end of the file comes back empty; for the first-character area
        // that ends the conversion with -4.
        if (a.Offset() + a.Size() > file.size()) return {};
        return {file.data() + a.Offset(), a.Size()};
    };
    std::span<std::uint8_t> firstChars = area(kFirstCharAreaAt);
    std::span<std::uint8_t> index = area(kIndexAreaAt);
    if (firstChars.empty() || GetArea(header, kFirstCharAreaAt).blocks == 0) return -4;
    auto unscramble = [&](std::span<std::uint8_t> bytes) {
        if (scrambled)
            scramble_table_add(scramble, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    };
    // Only these two areas are put in clear form; the rest of the file passes through as read.
    unscramble(firstChars);
    unscramble(index);

    int result = 0;
    // The first two bytes choose the layout: one table of words, or the kana words followed by the
    // listed ones. The second case repeats the size rule of tdic_open_one, 6 bytes per listed
    // character and 4 more.
    if (firstChars[0] == kKindOther && firstChars[1] == 0 &&
        firstChars.size() >= kFirstCharAreaSize) {
        std::vector<std::uint32_t> words(kFirstCharTableWords);
        byte_order::LoadLittle32Run(firstChars, kFirstCharTableAt, words);
        result = ConvertRuns(index, words, direction);
    } else if (firstChars[0] == kKindFunctionWord && firstChars[1] <= kMaxListedChars &&
               firstChars.size() >= kListedCodesAt + 6u * firstChars[1] + 4) {
        std::vector<std::uint32_t> kana(kKanaTableWords);
        byte_order::LoadLittle32Run(firstChars, kKanaTableAt, kana);
        std::vector<std::uint32_t> listed(firstChars[1] + 1u);
        byte_order::LoadLittle32Run(firstChars, kListedCodesAt + 2u * firstChars[1], listed);
        result = ConvertRuns(index, kana, direction);
        if (result == 0) result = ConvertRuns(index, listed, direction);
    } else {
        result = -8;
    }
    // A failed run may leave the index in memory half converted; returning here keeps that from
    // reaching the file.
    if (result != 0) return result;

    // Set while the header is still in clear form, since the scrambling below covers the flags
    // with the rest.
    header[kFlagsAt] = direction == 0 ? header[kFlagsAt] | kFlagsAddressesConverted
                                      : header[kFlagsAt] & ~kFlagsAddressesConverted;
    if (scrambled) {
        // The first-character area was only read, but it too was unscrambled in place, so both
        // areas must be scrambled again.
        for (auto bytes : {firstChars, index}) {
            scramble_table_sub(scramble, bytes.data(), static_cast<std::int32_t>(bytes.size()));
        }
        scramble_table_sub(scramble, file.data() + kHeaderKeyHalf, kHeaderKeyHalf);
        scramble_key_sub(scramble, file.data(), kHeaderKeyHalf);
    }
    try {
        // Up to this point the file on disk has not been touched; an exception from the writer is
        // returned as -5.
        win32::AtomicFileWriter writer(path);
        writer.Write(std::as_bytes(std::span(file)));
        writer.Commit();
    } catch (const std::exception&) {
        return -5;
    }
    return 0;
}

}  // namespace je
