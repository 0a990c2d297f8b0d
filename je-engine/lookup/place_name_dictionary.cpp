#include "je-engine/lookup/place_name_dictionary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <type_traits>

#include "je-engine/lookup/field_bytes.h"
#include "je-engine/lookup/headword_index.h"
#include "je-engine/lookup/table_sum.h"

namespace je {
namespace {

// std::partition_point, with the first item asked alone first: a search of
// the keys nearly always stops at the key it stands at, and the halving
// would read keys far off (cache misses) to come back to it.
template <typename Iterator, typename Predicate>
Iterator PartitionPointFrom(Iterator first, Iterator last, const Predicate& holds) {
    if (first == last || !holds(*first)) return first;
    return std::partition_point(first + 1, last, holds);
}

using namespace place_name_format;

constexpr std::uint16_t kCity = 0xBBD4;  // 市
constexpr std::uint16_t kTown = 0xC4AE;  // 町
constexpr std::size_t kMaxText = 119;

std::uint16_t Code(std::string_view text, std::size_t i) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(text[i]) << 8 |
                                      static_cast<std::uint8_t>(text[i + 1]));
}
void Put(std::string& out, std::uint16_t c) {
    out += static_cast<char>(c >> 8);
    out += static_cast<char>(c & 0xFF);
}
// "ヵ" and "ヶ" are read as "カ" and "ケ".
std::uint16_t KanaRead(std::uint16_t c) { return c == 0xA5F5 ? 0xA5AB : c == 0xA5F6 ? 0xA5B1 : c; }
bool Kanji(std::string_view text, std::size_t i) {
    return i < text.size() && static_cast<std::uint8_t>(text[i]) >= 0xB0;
}
std::uint32_t Swap(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::string Cut(std::string_view text) {
    return std::string(text.substr(0, std::min(text.size(), kMaxText)));
}

// "一".."九" as 1..9, "十" as 10, else 0.
int NumeralValue(std::uint16_t c) {
    // Asked of every character of the text after most positions.
    if (c < PlaceNameDictionary::kLowestKanjiNumeral ||
        c > PlaceNameDictionary::kHighestKanjiNumeral)
        return 0;
    switch (c) {
        case 0xB0EC:
            return 1;
        case 0xC6F3:
            return 2;
        case 0xBBB0:
            return 3;
        case 0xBBCD:
            return 4;
        case 0xB8DE:
            return 5;
        case 0xCFBB:
            return 6;
        case 0xBCB7:
            return 7;
        case 0xC8AC:
            return 8;
        case 0xB6E5:
            return 9;
        case 0xBDBD:
            return 10;
        default:
            return 0;
    }
}

}  // namespace

std::string kanji_numeral_to_digits(std::string_view text, std::size_t* consumed) {
    std::vector<int> values;
    std::size_t i = 0;
    while (i + 1 < text.size() && values.size() < 9) {
        const int value = NumeralValue(Code(text, i));
        if (value == 0) break;
        values.push_back(value);
        i += 2;
    }
    if (consumed) *consumed = i;
    const auto tens = std::count(values.begin(), values.end(), 10);
    if (values.empty() || tens >= 2) return {};
    std::string out;
    if (tens == 0) {
        if (values.size() > 2) return {};
        for (int v : values) out += static_cast<char>('0' + v);
        return out;
    }
    if (values.size() == 1) return "10";
    if (values[0] == 10 && values.size() == 2)
        return std::string("1") + static_cast<char>('0' + values[1]);
    if (values[1] == 10 && values.size() == 2)
        return std::string(1, static_cast<char>('0' + values[0])) + "0";
    if (values[1] == 10 && values.size() == 3) {
        return std::string(1, static_cast<char>('0' + values[0])) +
               static_cast<char>('0' + values[2]);
    }
    return {};
}

void PlaceNameDictionary::ForgetKeyRuns() {
    // The runs first: they view the gathered runs and the key-run file.
    runOfFirst_.clear();
    keyRuns_.clear();
    gatheredRuns_.clear();
    keyRunsFile_.reset();
}

int PlaceNameDictionary::Fail(const char* message) {
    if (verbose_) errors_ << message << "\n";
    file_.reset();
    mapped_.reset();
    offsets_.clear();
    firstKeys_.clear();
    ForgetKeyRuns();
    keyData_.clear();
    bitmap_.clear();
    mayBegin_.clear();
    return 1;
}

int PlaceNameDictionary::jpdb_open(const std::filesystem::path& path, std::uint8_t byteOffset) {
    if (IsOpen()) return 0;
    byteOffset_ = byteOffset;
    file_.reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file_) return Fail("JPDB: Cannot open dic");
    // Mapped before anything is read, so that even the first read brings the
    // blocks in whole 2 MB pages.
    try {
        mapped_.emplace(file_.get(), path, win32::MappedFile::Pages::Huge);
    } catch (const std::exception&) {
        return Fail("JPDB: Memory alloc error");
    }
    const win32::MappedFile& database = *mapped_;
    std::array<std::uint8_t, kUnit> header{};
    if (!database.Read(header.data(), header.size(), 0)) return Fail("JPDB: Header read error");
    if (std::memcmp(header.data(), kMagic.data(), kMagic.size()) != 0)
        return Fail("JPDB: Wrong dic");
    if (std::memcmp(header.data() + kVersionAt, kVersion.data(), kVersion.size()) != 0) {
        return Fail("JPDB: Wrong version");
    }
    const bool swapped = header[kByteOrderAt] != 0;
    auto number = [&](std::size_t at) {
        const std::uint32_t v = Le32(header.data() + at);
        return swapped ? Swap(v) : v;
    };
    const std::uint32_t directory = number(kDirectoryAt);
    blockCount_ = number(kBlockCountAt);
    const std::uint32_t keyBytes = number(kKeyDataSizeAt);
    // A directory larger than the file is no directory.
    if (blockCount_ > database.size() / 4 || keyBytes > database.size()) {
        return Fail("JPDB: Memory alloc error");
    }
    offsets_.assign(blockCount_, 0);
    keyData_.assign(keyBytes, '\0');
    if (!database.Read(offsets_.data(), 4 * blockCount_, directory) ||
        !database.Read(keyData_.data(), keyBytes, directory + 4 * blockCount_)) {
        return Fail("JPDB: Dir data read error");
    }
    for (auto& offset : offsets_) {
        offset = Le32(reinterpret_cast<const std::uint8_t*>(&offset));
        if (swapped) offset = Swap(offset);
    }
    for (std::size_t i = 0; i < keyData_.size(); i += 4) {
        keyData_[i] = static_cast<char>(keyData_[i] - byteOffset_);
    }
    firstKeys_.clear();
    ForgetKeyRuns();
    for (const std::uint32_t at : offsets_) {
        firstKeys_.push_back(
            at >= keyData_.size()
                ? std::string_view{}
                : std::string_view(keyData_.data() + at,
                                   strnlen(keyData_.data() + at, keyData_.size() - at)));
    }
    bitmap_.assign(kBitmapSize, 0);
    mayBegin_.clear();
    if (!database.Read(bitmap_.data(), kBitmapSize, directory + 4 * blockCount_ + keyBytes)) {
        return Fail("JPDB: Dir data read error");
    }
    struct stat status;
    databaseTime_ = -1;
    if (::fstat(file_.get(), &status) == 0) databaseTime_ = WriteTime(status);
    OpenKeyRuns(path);
    currentBlock_ = SIZE_MAX;
    return 0;
}

void PlaceNameDictionary::jpdb_close() {
    if (!IsOpen()) return;
    matches_.clear();
    offsets_.clear();
    firstKeys_.clear();
    ForgetKeyRuns();
    keyData_.clear();
    bitmap_.clear();
    mayBegin_.clear();
    file_.reset();
    mapped_.reset();
    currentBlock_ = SIZE_MAX;
}

void PlaceNameDictionary::StoredBlock::Unscramble(std::array<std::uint8_t, kUnit>& into) const {
    // Sixteen bytes at a time, each lane on its own: a walk reads every
    // block of a run. The last byte, the entry count, is at an odd place
    // and stays as it is.
    using Lanes = std::uint8_t __attribute__((vector_size(16)));
    static_assert(kUnit % sizeof(Lanes) == 0);
    Lanes less{};
    for (std::size_t lane = 0; lane < sizeof less; lane += 4) less[lane] = offset_;
    for (std::size_t i = 0; i < kUnit; i += sizeof(Lanes)) {
        Lanes bytes;
        std::memcpy(&bytes, bytes_ + i, sizeof bytes);
        bytes -= less;
        std::memcpy(into.data() + i, &bytes, sizeof bytes);
    }
}

std::size_t PlaceNameDictionary::StoredBlock::ZeroFrom(std::size_t at, std::size_t end) const {
    // Eight bytes at a time: a byte stored with the offset reads zero where
    // it holds the offset.
    for (; at + 8 <= end; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes_ + at, 8);
        const std::uint64_t offsets = wordOffsets_ << (8 * (-at & 3));
        if (const std::uint64_t zeros = ZeroBytesFromFirst(word ^ offsets); zeros != 0)
            return at + static_cast<std::size_t>(std::countr_zero(zeros) / 8);
    }
    while (at < end && (*this)[at] != 0) ++at;
    return at;
}

std::optional<PlaceNameDictionary::StoredBlock> PlaceNameDictionary::jpdb_stored_block(
    std::size_t block) {
    if (block >= blockCount_ || !mapped_) return std::nullopt;
    if (mapped_->size() / kUnit < block + 2) {
        if (verbose_) errors_ << "JPDB: load block error\n";
        return std::nullopt;
    }
    return StoredBlock(reinterpret_cast<const std::uint8_t*>(mapped_->data()) + (block + 1) * kUnit,
                       byteOffset_);
}

bool PlaceNameDictionary::jpdb_load_block(std::size_t block) {
    if (block == currentBlock_) return true;
    currentBlock_ = SIZE_MAX;
    const std::optional<StoredBlock> stored = jpdb_stored_block(block);
    if (!stored) return false;
    stored->Unscramble(block_);
    currentBlock_ = block;
    entryCount_ = stored->EntryCount();
    return true;
}

// Asked of every key a search or a gathering reads: inline.
[[gnu::always_inline]] inline std::string_view PlaceNameDictionary::EntryKey(int entry) const {
    const std::size_t table = kCountAt - 2 * static_cast<std::size_t>(entryCount_);
    const std::size_t offset = block_[table + 2 * entry] << 8 | block_[table + 2 * entry + 1];
    if (offset >= table) return {};
    const auto* start = reinterpret_cast<const char*>(block_.data() + offset);
    const std::size_t room = table - offset;
    // Most keys are a few characters: their end is found in one read of
    // eight bytes (the first zero byte a word holds).
    if (room >= 8) {
        std::uint64_t word;
        std::memcpy(&word, start, 8);
        if (const std::uint64_t zeros = ZeroBytesFromFirst(word); zeros != 0)
            return {start, static_cast<std::size_t>(std::countr_zero(zeros) / 8)};
    }
    return {start, strnlen(start, room)};
}

// Asked at nearly every lookup: inline.
[[gnu::always_inline]] inline bool PlaceNameDictionary::jpdb_has_first(std::uint16_t c) const {
    const auto b1 = static_cast<std::uint8_t>(c >> 8);
    const auto b2 = static_cast<std::uint8_t>(c & 0xFF);
    return blockCount_ != 0 && (bitmap_[BitmapByte(b1, b2)] & BitmapBit(b2));
}

bool PlaceNameDictionary::jpdb_may_begin(std::uint16_t c) {
    if (mayBegin_.empty()) mayBegin_.assign(0x10000, 0);
    std::int8_t& known = mayBegin_[c];
    if (known == 0) {
        // The searches below start from the character, its reading with
        // "カ"/"ケ" or, for a number, the placeholder.
        const bool number = IsAddressNumeral(c);
        known = jpdb_has_first(c) || jpdb_has_first(KanaRead(c)) ||
                        (number && jpdb_has_first(kDigitPlaceholder))
                    ? 1
                    : -1;
    }
    return known > 0;
}

PlaceNameDictionary::KeyAt::Readings PlaceNameDictionary::CheckReadings(const KeyRun& run,
                                                                        std::size_t k) {
    const KeyAt& key = run.keys[k];
    const std::optional<StoredBlock> block = jpdb_stored_block(run.BlockOf(k));
    return block && ReadEntry(*block, key.entry, key.bytes, Mode::Plain, nullptr)
               ? KeyAt::Readings::Fit
               : KeyAt::Readings::RunPast;
}

void PlaceNameDictionary::jpdb_add_match(KeyRun& run, std::size_t k, Mode mode,
                                         std::string_view text, int suffixKind,
                                         std::size_t keyLength) {
    const KeyAt& found = run.keys[k];
    const std::uint32_t blockOfKey = run.BlockOf(k);
    PlaceMatch match;
    if (mode == Mode::Plain && !readings_) {
        // Checked, so that the match stands as it would with its readings.
        using Readings = KeyAt::Readings;
        if (found.readings == Readings::Unchecked) found.readings = CheckReadings(run, k);
        if (found.readings != Readings::Fit) return;
        match.unread = PlaceMatch::Entry{blockOfKey, found.entry, found.bytes};
    } else {
        const std::optional<StoredBlock> block = jpdb_stored_block(blockOfKey);
        if (!block || !ReadEntry(*block, found.entry, found.bytes, mode, &match.readings)) return;
    }
    match.suffixKind = suffixKind;
    match.sourceLength = mode == Mode::Digits && keyLength / 2 < digits_.sourcePositions.size()
                             ? digits_.sourcePositions[keyLength / 2] - digits_.base
                             : static_cast<int>(keyLength);
    match.text = Cut(text.substr(0, std::min<std::size_t>(match.sourceLength, text.size())));
    matches_.push_back(std::move(match));
}

bool PlaceNameDictionary::ReadReadings(const PlaceMatch::Entry& entry,
                                       std::vector<PlaceReading>& readings) {
    if (!IsOpen()) return false;
    const std::optional<StoredBlock> block = jpdb_stored_block(entry.block);
    return block && static_cast<int>(entry.entry) < block->EntryCount() &&
           ReadEntry(*block, static_cast<int>(entry.entry), entry.keyBytes, Mode::Plain, &readings);
}

bool PlaceNameDictionary::ReadEntry(const StoredBlock& block, int entry, std::size_t keyBytes,
                                    Mode mode, std::vector<PlaceReading>* readings) const {
    const std::size_t table = block.Table();
    std::size_t at = (block[table + 2 * entry] << 8 | block[table + 2 * entry + 1]) + keyBytes + 1;
    if (at >= table) return false;
    const int count = block[at++];
    if (readings) readings->reserve(static_cast<std::size_t>(count));
    std::string reading;
    for (int r = 0; r < count; ++r) {
        if (at >= table) return false;
        const std::size_t start = at;
        const std::size_t end = block.ZeroFrom(at, table);
        at = end + 1;
        if (at >= table) return false;
        const int codes = block[at++];
        if (at + 3u * codes > table) return false;
        if (!readings) {
            at += 3u * codes;
            continue;
        }
        reading.resize(end - start);
        for (std::size_t i = start; i < end; ++i) reading[i - start] = static_cast<char>(block[i]);
        PlaceReading out;
        if (mode == Mode::Digits) {
            // The digits go back where the placeholders stand.
            std::size_t digit = 0;
            for (std::size_t i = 0; i + 1 < reading.size(); i += 2) {
                if (Code(reading, i) == kDigitPlaceholder && digit < digits_.digitTexts.size()) {
                    out.text += digits_.digitTexts[digit++];
                } else {
                    out.text.append(reading.substr(i, 2));
                }
            }
            out.text = Cut(out.text);
        } else {
            out.text = Cut(reading);
        }
        out.codes.reserve(static_cast<std::size_t>(codes));
        for (int c = 0; c < codes; ++c, at += 3) {
            out.codes.push_back(block[at] << 16 | block[at + 1] << 8 | block[at + 2]);
        }
        readings->push_back(std::move(out));
    }
    return true;
}

template <typename Below>
bool PlaceNameDictionary::jpdb_partition_point(Below below, Position& point) {
    std::size_t low = 0;
    std::size_t high = blockCount_;
    while (low < high) {  // first block whose first key is not below
        const std::size_t middle = (low + high) / 2;
        if (below(firstKeys_[middle]))
            low = middle + 1;
        else
            high = middle;
    }
    if (low == 0) {
        point = {0, 0};
        return true;
    }
    if (!jpdb_load_block(low - 1)) return false;
    int first = 0;
    int last = entryCount_;
    while (first < last) {
        const int middle = (first + last) / 2;
        if (below(EntryKey(middle)))
            first = middle + 1;
        else
            last = middle;
    }
    point = first < entryCount_ ? Position{low - 1, first} : Position{low, 0};
    return true;
}

std::optional<PlaceNameDictionary::FoundRun> PlaceNameDictionary::GatherKeys(std::uint16_t c,
                                                                             GatheredRun& into) {
    std::string head;
    Put(head, c);
    Position at;
    if (!jpdb_partition_point([&head](std::string_view entry) { return entry < head; }, at))
        return std::nullopt;
    FoundRun found;
    KeyRun& run = found.run;
    gathered_.clear();
    into.blockStarts.clear();
    std::size_t textBytes = 0;
    std::uint32_t seconds = 0;  // SecondMask of every second character
    run.firstBlock = static_cast<std::uint32_t>(at.block);
    into.blockStarts.push_back(0);
    // The keys of a block are read one after another: it is loaded once.
    if (at.block < blockCount_ && !jpdb_load_block(at.block)) return std::nullopt;
    while (at.block < blockCount_) {
        if (at.entry >= entryCount_) {
            ++at.block;
            at.entry = 0;
            if (at.block < blockCount_ && !jpdb_load_block(at.block)) return std::nullopt;
            into.blockStarts.push_back(static_cast<std::uint32_t>(gathered_.size()));
            continue;
        }
        const int entry = at.entry++;
        const std::string_view key = EntryKey(entry);
        if (key.empty()) continue;  // a search steps over it
        if (key.size() < 2 || Code(key, 0) != c) break;
        // Keys lie before the block's entry table: eight bytes can nearly
        // always be read in one piece.
        const auto keyAt = static_cast<std::size_t>(
            reinterpret_cast<const std::uint8_t*>(key.data()) - block_.data());
        const std::uint64_t keyHead = KeyHeadAt(block_, keyAt, key.size());
        gathered_.push_back({keyHead, static_cast<std::uint32_t>(textBytes),
                             static_cast<std::uint16_t>(key.size()),
                             static_cast<std::uint8_t>(entry)});
        // Most keys are copied in one piece of sixteen bytes.
        constexpr std::size_t kPiece = 16;
        if (gatheredText_.size() < textBytes + key.size() + kPiece)
            gatheredText_.resize(2 * (textBytes + key.size() + kPiece));
        if (key.size() <= kPiece && keyAt + kPiece <= block_.size())
            std::memcpy(gatheredText_.data() + textBytes, key.data(), kPiece);
        else
            std::memcpy(gatheredText_.data() + textBytes, key.data(), key.size());
        textBytes += key.size();
        run.longest = std::max(run.longest, key.size());
        if (key.size() < 4 || key.size() % 2 != 0) {
            run.single = true;
            continue;
        }
        const std::uint16_t second = Code(key, 2);
        run.cityStem = run.cityStem || (key.size() == 4 && (second == kCity || second == kTown));
        const std::size_t bit = KeyRun::SecondBit(second);
        run.filters.seconds.set(bit);
        seconds |= SecondMask(second);
        const bool cut = key.size() == 6 && (Code(key, 4) == kCity || Code(key, 4) == kTown);
        if (key.size() == 4 || cut) run.filters.lastSeconds.set(bit);
        if (key.size() >= 6) run.filters.pairs.set(KeyRun::PairBit(second, Code(key, 4)));
    }
    into.keys.assign(gathered_.begin(), gathered_.end());  // sized once
    into.text.assign(gatheredText_.begin(),
                     gatheredText_.begin() + static_cast<std::ptrdiff_t>(textBytes));
    run.keys = into.keys;
    run.text = std::string_view(into.text.data(), into.text.size());
    run.blockStarts = into.blockStarts;
    // A run of no key at all (the first characters' bitmap is coarse) keeps
    // a mask other than 0: its bitsets turn every search away.
    found.seconds = run.single || run.cityStem ? 0 : std::max(seconds, 1u);
    return found;
}

const PlaceNameDictionary::KeyRun* PlaceNameDictionary::KeysBeginning(std::uint16_t c) {
    if (runOfFirst_.empty()) runOfFirst_.assign(0x10000, kUngathered);
    if (runOfFirst_[c] != kUngathered) return &keyRuns_[RunIndex(runOfFirst_[c])];
    std::optional<FoundRun> found = StoredKeys(c);
    if (!found) {
        found = GatherKeys(c, gatheredRuns_.emplace_back());
        if (!found) {
            gatheredRuns_.pop_back();
            return nullptr;
        }
    }
    runOfFirst_[c] = static_cast<std::uint32_t>(keyRuns_.size()) << 16 | found->seconds;
    keyRuns_.push_back(found->run);
    return &keyRuns_.back();
}

namespace {

// The key-run file: a header, the first characters of the runs in order
// (two bytes each, searched before any record is read), a record for each,
// then each run's data: its keys, their bytes, its block starts and its
// filters, each on eight bytes. Numbers as the machine holds them: the
// file is built beside the database, on the machine that reads it.
namespace key_runs {

constexpr std::array<char, 8> kRunsMagic = {'j', 'p', 'd', 'b', 'k', 'e', 'y', 's'};
constexpr std::uint32_t kRunsVersion = 2;
constexpr std::uint32_t kOrder = 0x01020304;  // reads otherwise on a machine of another order
constexpr std::uint64_t kSumSeed = 0x6A70646Bu;

struct Header {
    std::array<char, 8> magic = kRunsMagic;
    std::uint32_t version = kRunsVersion;
    std::uint32_t order = kOrder;
    // The database the runs were gathered from: its size, the time it was
    // last written (nanoseconds) and DirectorySum.
    std::uint64_t databaseBytes = 0;
    std::int64_t databaseTime = 0;
    std::uint64_t directorySum = 0;
    std::uint32_t runCount = 0;
    std::uint32_t keyBytes = 0;     // of a key
    std::uint32_t filterBytes = 0;  // of a run's filters
    std::uint32_t unused = 0;
};

struct Record {
    std::uint64_t dataAt = 0;  // from the file's start
    std::uint32_t firstBlock = 0;
    std::uint32_t blockStarts = 0;
    std::uint32_t keys = 0;
    std::uint32_t textBytes = 0;
    std::uint32_t longest = 0;
    std::uint32_t seconds = 0;
    std::uint16_t first = 0;
    std::uint8_t single = 0;
    std::uint8_t cityStem = 0;
    std::uint32_t unused = 0;
};
static_assert(std::is_trivially_copyable_v<Header> && std::is_trivially_copyable_v<Record>);

constexpr std::size_t Aligned(std::size_t bytes) { return (bytes + 7) / 8 * 8; }

// Where the records of a file of `runs` begin.
constexpr std::size_t RecordsAt(std::size_t runs) { return sizeof(Header) + Aligned(2 * runs); }

// Where a run's parts lie from its data's start.
struct Layout {
    std::size_t text = 0;
    std::size_t blockStarts = 0;
    std::size_t filters = 0;
    std::size_t end = 0;
    Layout(const Record& record, std::size_t keyBytes, std::size_t filterBytes)
        : text(Aligned(std::size_t{record.keys} * keyBytes)),
          blockStarts(text + Aligned(record.textBytes)),
          filters(blockStarts + Aligned(std::size_t{record.blockStarts} * 4)),
          end(filters + filterBytes) {}
};

}  // namespace key_runs

}  // namespace

std::filesystem::path PlaceNameDictionary::KeyRunsPath(const std::filesystem::path& path) {
    std::filesystem::path runs = path;
    return runs.replace_extension(".jpk");
}

std::uint64_t PlaceNameDictionary::DirectorySum() const {
    std::uint64_t sum = TableSum(key_runs::kSumSeed ^ byteOffset_, offsets_.data(),
                                 offsets_.size() * sizeof offsets_[0]);
    sum = TableSum(sum, keyData_.data(), keyData_.size());
    return TableSum(sum, bitmap_.data(), bitmap_.size());
}

std::vector<std::uint8_t> PlaceNameDictionary::SaveKeyRuns() {
    if (!IsOpen()) return {};
    using namespace key_runs;
    std::vector<Record> records;
    std::vector<std::uint8_t> data;
    GatheredRun gathered;
    // Every character of two EUC-JP bytes that may begin a key.
    for (unsigned lead = 0xA1; lead <= 0xFE; ++lead) {
        for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
            const auto c = static_cast<std::uint16_t>(lead << 8 | trail);
            if (!jpdb_has_first(c)) continue;
            const std::optional<FoundRun> found = GatherKeys(c, gathered);
            if (!found) continue;
            const KeyRun& run = found->run;
            // Checked here, so that no key of the file is checked (or
            // written) when read.
            for (std::size_t k = 0; k < run.keys.size(); ++k)
                gathered.keys[k].readings = CheckReadings(run, k);
            Record record;
            record.dataAt = data.size();
            record.firstBlock = run.firstBlock;
            record.blockStarts = static_cast<std::uint32_t>(run.blockStarts.size());
            record.keys = static_cast<std::uint32_t>(run.keys.size());
            record.textBytes = static_cast<std::uint32_t>(run.text.size());
            record.longest = static_cast<std::uint32_t>(run.longest);
            record.seconds = found->seconds;
            record.first = c;
            record.single = run.single;
            record.cityStem = run.cityStem;
            const Layout layout(record, sizeof(KeyAt), sizeof(KeyFilters));
            data.resize(data.size() + layout.end);
            std::uint8_t* const at = data.data() + record.dataAt;
            std::memcpy(at, run.keys.data(), run.keys.size_bytes());
            std::memcpy(at + layout.text, run.text.data(), run.text.size());
            std::memcpy(at + layout.blockStarts, run.blockStarts.data(),
                        run.blockStarts.size_bytes());
            std::memcpy(at + layout.filters, &run.filters, sizeof(KeyFilters));
            records.push_back(record);
        }
    }
    Header header;
    header.databaseBytes = mapped_->size();
    header.databaseTime = databaseTime_;
    header.directorySum = DirectorySum();
    header.runCount = static_cast<std::uint32_t>(records.size());
    header.keyBytes = sizeof(KeyAt);
    header.filterBytes = sizeof(KeyFilters);
    const std::size_t recordsAt = RecordsAt(records.size());
    const std::size_t dataAt = recordsAt + records.size() * sizeof(Record);
    for (Record& record : records) record.dataAt += dataAt;
    std::vector<std::uint8_t> file(dataAt + data.size());
    std::memcpy(file.data(), &header, sizeof header);
    for (std::size_t i = 0; i < records.size(); ++i)
        std::memcpy(file.data() + sizeof header + 2 * i, &records[i].first, 2);
    std::memcpy(file.data() + recordsAt, records.data(), records.size() * sizeof(Record));
    std::memcpy(file.data() + dataAt, data.data(), data.size());
    return file;
}

void PlaceNameDictionary::OpenKeyRuns(const std::filesystem::path& path) {
    using namespace key_runs;
    keyRunsFile_.reset();
    if (databaseTime_ < 0) return;  // unknown: no file can be told to fit
    try {
        keyRunsFile_.emplace(KeyRunsPath(path), win32::MappedFile::Pages::Huge);
    } catch (const std::exception&) {
        return;  // the runs are gathered from the blocks
    }
    Header header;
    const std::span<const std::byte> bytes = keyRunsFile_->Bytes();
    if (bytes.size() >= sizeof header) std::memcpy(&header, bytes.data(), sizeof header);
    const bool fits =
        bytes.size() >= sizeof header && bytes.size() >= RecordsAt(header.runCount) &&
        (bytes.size() - RecordsAt(header.runCount)) / sizeof(Record) >= header.runCount;
    if (!fits || header.magic != kRunsMagic || header.version != kRunsVersion ||
        header.order != kOrder || header.databaseBytes != mapped_->size() ||
        !SameWriteTime(header.databaseTime, databaseTime_) ||
        header.directorySum != DirectorySum() || header.keyBytes != sizeof(KeyAt) ||
        header.filterBytes != sizeof(KeyFilters)) {
        keyRunsFile_.reset();
    }
}

std::optional<PlaceNameDictionary::FoundRun> PlaceNameDictionary::StoredKeys(
    std::uint16_t c) const {
    using namespace key_runs;
    if (!keyRunsFile_) return std::nullopt;
    const std::span<const std::byte> bytes = keyRunsFile_->Bytes();
    Header header;
    std::memcpy(&header, bytes.data(), sizeof header);
    const auto* firsts = reinterpret_cast<const std::uint16_t*>(bytes.data() + sizeof header);
    const std::uint16_t* const first = std::lower_bound(firsts, firsts + header.runCount, c);
    if (first == firsts + header.runCount || *first != c) return std::nullopt;
    Record record;
    std::memcpy(&record,
                bytes.data() + RecordsAt(header.runCount) +
                    static_cast<std::size_t>(first - firsts) * sizeof record,
                sizeof record);
    if (record.first != c || record.dataAt % 8 != 0 || record.dataAt > bytes.size() ||
        record.blockStarts == 0)
        return std::nullopt;
    const Layout layout(record, sizeof(KeyAt), sizeof(KeyFilters));
    if (bytes.size() - record.dataAt < layout.end) return std::nullopt;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data()) + record.dataAt;
    FoundRun found;
    KeyRun& run = found.run;
    run.keys = {reinterpret_cast<const KeyAt*>(data), record.keys};
    run.text = {reinterpret_cast<const char*>(data + layout.text), record.textBytes};
    run.firstBlock = record.firstBlock;
    run.blockStarts = {reinterpret_cast<const std::uint32_t*>(data + layout.blockStarts),
                       record.blockStarts};
    std::memcpy(&run.filters, data + layout.filters, sizeof(KeyFilters));
    run.single = record.single != 0;
    run.cityStem = record.cityStem != 0;
    run.longest = record.longest;
    found.seconds = record.seconds;
    // A damaged file is gathered around, not read past its runs.
    const auto outside = [&](const KeyAt& key) {
        return key.at > run.text.size() || key.bytes > run.text.size() - key.at ||
               key.bytes > run.longest || key.readings == KeyAt::Readings::Unchecked;
    };
    const auto startsOutside = [&](std::uint32_t start) { return start > run.keys.size(); };
    if (std::any_of(run.keys.begin(), run.keys.end(), outside) ||
        std::any_of(run.blockStarts.begin(), run.blockStarts.end(), startsOutside) ||
        !std::is_sorted(run.blockStarts.begin(), run.blockStarts.end()) ||
        run.blockStarts.front() != 0 || record.firstBlock > blockCount_)
        return std::nullopt;
    return found;
}

void PlaceNameDictionary::jpdb_search(KeyRun& run, std::string_view key, Mode mode,
                                      std::string_view text) {
    const std::span<const KeyAt> keys = run.keys;
    const auto hasPlaceholder = [&] {
        for (std::size_t i = 0; i + 1 < key.size(); i += 2) {
            if (Code(key, i) == kDigitPlaceholder) return true;
        }
        return false;
    };
    const bool adding = mode == Mode::Plain || hasPlaceholder();
    const auto add = [&](std::size_t k, int suffixKind, std::size_t keyLength) {
        jpdb_add_match(run, k, mode, text, suffixKind, keyLength);
    };
    // Keys sort ascending: the prefixes of the key come in order of length,
    // and a key met between them tells which prefix can come next.
    // Heads that differ order two texts as their bytes do.
    const std::uint64_t keyHead = KeyHead(key);
    const auto headOf = [keyHead](std::size_t bytes) {
        return bytes >= 8 ? keyHead : keyHead & ~(~std::uint64_t{0} >> (8 * bytes));
    };
    // A key against the key's first `bytes`, as compare() orders them.
    const auto order = [&](const KeyAt& found, std::size_t bytes) {
        if (const std::uint64_t head = headOf(bytes); found.head != head)
            return found.head < head ? -1 : 1;
        return run.Key(found).compare(key.substr(0, bytes));
    };
    // The first key from `from` on that the key's first `prefixLength`
    // bytes do not sort after; the keys before `from` all sort before.
    const auto seek = [&](std::size_t prefixLength, std::size_t from) -> std::size_t {
        if (prefixLength == 2) return 0;
        const std::size_t bytes = std::min(prefixLength, key.size());
        return static_cast<std::size_t>(
            PartitionPointFrom(keys.begin() + static_cast<std::ptrdiff_t>(from), keys.end(),
                               [&](const KeyAt& entry) { return order(entry, bytes) < 0; }) -
            keys.begin());
    };
    // Most keys are eight bytes or shorter: their heads alone tell whether
    // the key begins with one and where the two part, and the text, which
    // lies apart from the heads, is read only for a longer key. No key holds
    // a zero byte, so a head's zero bytes past its key's end order a
    // shorter text first, as compare() does.
    const auto pairAt = [](std::uint64_t head, std::size_t byte) {
        return head >> (48 - 8 * byte) & 0xFFFF;
    };
    std::size_t at = 0;
    while (at < keys.size()) {
        const KeyAt& found = keys[at];
        const std::size_t bytes = found.bytes;
        if (bytes <= 8 ? headOf(bytes) == found.head
                       : found.head == keyHead && key.starts_with(run.Key(found))) {
            if (adding) add(at, 0, bytes);
            ++at;
            continue;
        }
        // The bytes both have in common, two at a time.
        const std::size_t both = std::min<std::size_t>(bytes, key.size());
        const std::uint64_t differ = found.head ^ keyHead;
        const std::size_t firstDiffering =
            differ != 0 ? static_cast<std::size_t>(std::countl_zero(differ)) / 8 : 8;
        std::size_t common = std::min(firstDiffering, both) & ~std::size_t{1};
        if (differ == 0 && both > 8) {
            const std::string_view entry = run.Key(found);
            while (common + 1 < both && entry[common] == key[common] &&
                   entry[common + 1] == key[common + 1]) {
                common += 2;
            }
        }
        if (common >= key.size()) break;
        if (common < bytes &&
            (common + 2 <= 8 ? pairAt(found.head, common) > pairAt(keyHead, common)
                             : run.Key(found).substr(common, 2) > key.substr(common, 2))) {
            break;
        }
        // The keys up to this one sort before the key's first common + 2
        // bytes (a key shares them, or sorts before at the first that
        // differs): the search goes on after it.
        at = std::max(seek(common + 2, at + 1), at + 1);
    }
    // Keys ending in 市 or 町, met without that character before a non-kanji:
    // such a key sorts right after those the key begins or extends.
    // The keys the search passed sort before the key or begin it.
    const auto after = PartitionPointFrom(
        keys.begin() + static_cast<std::ptrdiff_t>(std::min(at, keys.size())), keys.end(),
        [&](const KeyAt& found) {
            return order(found, std::min<std::size_t>(found.bytes, key.size())) <= 0;
        });
    if (after == keys.end()) return;
    const std::string_view entry = run.Key(*after);
    if (entry.size() < 4) return;
    const std::uint16_t last = Code(entry, entry.size() - 2);
    if (last != kCity && last != kTown) return;
    const std::string_view stem = entry.substr(0, entry.size() - 2);
    if (key.substr(0, stem.size()) == stem && key.size() > stem.size() &&
        static_cast<std::uint8_t>(key[stem.size()]) < 0xB0 && adding) {
        add(static_cast<std::size_t>(after - keys.begin()), last == kCity ? 1 : 2, stem.size());
    }
}

void DigitForm::Read(std::string_view text) {
    key.clear();
    sourcePositions.clear();
    digitTexts.clear();
    placeholdersBefore.clear();
    keyCharOf.assign(text.size() / 2, -1);
    // A key character for nearly every source character.
    key.reserve(text.size());
    sourcePositions.reserve(text.size() / 2 + 1);
    placeholdersBefore.reserve(text.size() / 2 + 1);
    std::size_t i = 0;
    while (i + 1 < text.size()) {
        if (i % 2 == 0) keyCharOf[i / 2] = static_cast<int>(sourcePositions.size());
        placeholdersBefore.push_back(static_cast<int>(digitTexts.size()));
        sourcePositions.push_back(static_cast<int>(i));
        // Most characters are no numeral: they stand for themselves.
        if (!PlaceNameDictionary::IsAddressNumeral(Code(text, i))) {
            key.append(text.substr(i, 2));
            i += 2;
            continue;
        }
        std::string digits;
        std::size_t used = 0;
        while (i + used + 1 < text.size() && used < 18 && Code(text, i + used) >= 0xA3B0 &&
               Code(text, i + used) <= 0xA3B9) {
            digits += static_cast<char>('0' + Code(text, i + used) - 0xA3B0);
            used += 2;
        }
        if (digits.empty() && NumeralValue(Code(text, i)) != 0)
            digits = kanji_numeral_to_digits(text.substr(i), &used);
        if (!digits.empty()) {
            Put(key, kDigitPlaceholder);
            digitTexts.push_back(std::move(digits));
            i += used;
            continue;
        }
        key.append(text.substr(i, 2));
        i += 2;
    }
    sourcePositions.push_back(static_cast<int>(i));
    placeholdersBefore.push_back(static_cast<int>(digitTexts.size()));
}

namespace {

// Whether four characters (eight bytes, lead bytes first) may hold what a
// place text notes: a byte below 0x80, "ヵ", "ヶ" or "つ". Most hold none.
bool MayBeNoted(std::uint64_t bytes) {
    constexpr std::uint64_t kLanes = 0x0001000100010001ull;
    // A character as the two bytes of a lane read.
    const auto holds = [bytes](std::uint16_t c) {
        const std::uint64_t lane = std::endian::native == std::endian::little
                                       ? static_cast<std::uint16_t>(c >> 8 | c << 8)
                                       : c;
        const std::uint64_t v = bytes ^ (kLanes * lane);
        return ((v - kLanes) & ~v & (kLanes << 15)) != 0;
    };
    return (~bytes & 0x8080808080808080ull) != 0 || holds(0xA5F5) || holds(0xA5F6) || holds(0xA4C4);
}

}  // namespace

PlaceText::PlaceText(std::string_view text)
    : text_(text.substr(0, text.size() & ~std::size_t{1})), kana_(text_) {
    for (std::size_t i = 0; i < text_.size(); i += 2) {
        // Four characters with nothing to note are stepped over at once.
        while (i + 8 <= text_.size()) {
            std::uint64_t bytes;
            std::memcpy(&bytes, text_.data() + i, 8);
            if (MayBeNoted(bytes)) break;
            i += 8;
        }
        if (i >= text_.size()) break;
        const auto lead = static_cast<std::uint8_t>(text_[i]);
        const auto trail = static_cast<std::uint8_t>(text_[i + 1]);
        if (lead < 0x80) lowEnd_ = i + 1;
        if (trail < 0x80) lowEnd_ = i + 2;
        // Only "ヵ", "ヶ" and "つ" are read here: their lead bytes turn the
        // other characters away.
        if (lead != 0xA5 && lead != 0xA4) continue;
        const std::uint16_t c = Code(text_, i);
        if (const std::uint16_t read = KanaRead(c); read != c) {
            if (kanaCopy_.empty()) {
                kanaCopy_.assign(text_);
                kana_ = kanaCopy_;
            }
            kanaCopy_[i + 1] = static_cast<char>(read & 0xFF);
        } else if (c == 0xA4C4 && i >= 2 && i + 3 < text_.size() && Kanji(text_, i - 2) &&
                   Kanji(text_, i + 2)) {
            lastTsu_ = static_cast<std::ptrdiff_t>(i);
        }
    }
}

bool PlaceNameDictionary::DigitsFrom(PlaceText& text, std::size_t at) {
    if (!text.digits_) text.digits_.emplace().Read(text.text_);
    const DigitForm* form = &*text.digits_;
    int keyChar = form->keyCharOf[at / 2];
    int base = static_cast<int>(at);
    if (keyChar < 0) {
        // A start inside a numeral reads it afresh from there.
        rest_.Read(text.text_.substr(at));
        form = &rest_;
        keyChar = 0;
        base = 0;
    }
    const auto k = static_cast<std::size_t>(keyChar);
    const auto placeholders = static_cast<std::size_t>(form->placeholdersBefore[k]);
    if (placeholders == form->digitTexts.size()) return false;
    digits_.key = std::string_view(form->key).substr(2 * k);
    digits_.sourcePositions = std::span<const int>(form->sourcePositions).subspan(k);
    digits_.base = base;
    digits_.digitTexts = std::span<const std::string>(form->digitTexts).subspan(placeholders);
    return true;
}

// Asked at nearly every lookup, and nearly always answered no at once: inline.
[[gnu::always_inline]] inline std::int32_t PlaceNameDictionary::SearchMayFind(
    std::string_view head) {
    if (head.size() < 2) return kNoRun;
    const std::uint16_t c = Code(head, 0);
    if (!jpdb_has_first(c)) return kNoRun;
    // Asked at most positions, nearly always of a character whose keys are
    // gathered already: those are found here, without a call.
    if (runOfFirst_.empty() || runOfFirst_[c] == kUngathered) {
        if (!KeysBeginning(c)) return kNoRun;
    }
    const std::uint32_t run = runOfFirst_[c];
    return RunMayMatch(run, head) ? RunIndex(run) : kNoRun;
}

namespace {

// The first `bytes` of `text` with each "つ" between kanji read as "ツ"
// (a "ツ" is no kanji, so the test reads the text as it stands); the first
// character has none before it.
void ReadTsu(std::string& into, std::string_view text, std::size_t bytes) {
    into.assign(text.substr(0, bytes));
    for (std::size_t i = 2; i + 1 < bytes && i + 3 < text.size(); i += 2) {
        if (Code(text, i) == 0xA4C4 && Kanji(text, i - 2) && Kanji(text, i + 2)) {
            into[i + 1] = static_cast<char>(0xC4);
            into[i] = static_cast<char>(0xA5);
        }
    }
}

}  // namespace

PlaceNameDictionary::LookupPlan PlaceNameDictionary::PlanSearches(PlaceText& whole, std::size_t at,
                                                                  bool numerals) {
    LookupPlan plan;
    plan.at = at;
    if (!IsOpen() || at >= whole.text_.size()) return plan;
    const std::string_view text = whole.text_.substr(at);
    // Most characters begin no key: the searches would all end at once.
    if (!MayBegin(Code(text, 0))) return plan;
    plan.plain = SearchMayFind(whole.kana_.substr(at, 6));
    if (whole.lastTsu_ >= static_cast<std::ptrdiff_t>(at + 2)) {
        // The head first: most searches are spared before the whole is copied.
        ReadTsu(keyText_, text, std::min<std::size_t>(6, text.size()));
        plan.tsu = SearchMayFind(keyText_);
    }
    // Only a text of wide characters alone is searched in digit form, and
    // only when a placeholder (which stands for numerals) is in it.
    if (numerals && whole.lowEnd_ <= at && DigitsFrom(whole, at))
        plan.digits = SearchMayFind(digits_.key);
    return plan;
}

int PlaceNameDictionary::jpdb_lookup(std::string_view text, bool numerals) {
    PlaceText whole(text);
    return jpdb_lookup(whole, 0, numerals);
}

int PlaceNameDictionary::jpdb_lookup(PlaceText& whole, std::size_t at, bool numerals,
                                     bool readings) {
    return jpdb_lookup(whole, jpdb_plan(whole, at, numerals), readings);
}

int PlaceNameDictionary::jpdb_lookup(PlaceText& whole, const LookupPlan& plan, bool readings) {
    matches_.clear();
    readings_ = readings;
    if (!plan.Searches()) return 0;
    const std::string_view text = whole.text_.substr(plan.at);
    if (plan.plain != kNoRun) {
        KeyRun& run = keyRuns_[static_cast<std::size_t>(plan.plain)];
        // A search reads no further than a character past its longest key.
        const std::size_t reach = std::min(text.size(), std::max<std::size_t>(run.longest + 2, 4));
        jpdb_search(run, whole.kana_.substr(plan.at, reach & ~std::size_t{1}), Mode::Plain, text);
    }
    if (plan.tsu != kNoRun) {
        ReadTsu(keyText_, text, text.size());
        jpdb_search(keyRuns_[static_cast<std::size_t>(plan.tsu)], keyText_, Mode::Plain, text);
    }
    if (plan.digits != kNoRun)
        jpdb_search(keyRuns_[static_cast<std::size_t>(plan.digits)], digits_.key, Mode::Digits,
                    text);
    return static_cast<int>(matches_.size());
}

}  // namespace je
