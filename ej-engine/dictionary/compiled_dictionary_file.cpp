#include "ej-engine/dictionary/compiled_dictionary_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/dictionary_exceptions.h"
#include "ej-engine/dictionary/eight_byte_text.h"
#include "platform/win32/byte_order.h"

namespace ej {

using namespace compiled_format;

namespace {

// Headword order over whole texts, and over their first n bytes at most.
int Compare(std::string_view a, std::string_view b) {
    return CompareSJISNoCase(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}
int CompareFirst(std::string_view a, std::string_view b, std::size_t n) {
    return Compare(a.substr(0, n), b.substr(0, n));
}

constexpr std::size_t kKeyBytes = sizeof(std::uint64_t);

// Little-endian words of the file in one move: the lookups read records word
// by word, and byte_order's loads put them together a byte at a time.
void LoadWords(const unsigned char* bytes, std::uint32_t* words, std::size_t count) {
    static_assert(sizeof *words == kWordSize);
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(words, bytes, kWordSize * count);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            words[i] = byte_order::LoadLittle32(bytes + kWordSize * i);
    }
}

// The first eight bytes of a text as they stand, big-endian, padded with zeros.
std::uint64_t Head(std::string_view text) {
    return eight_bytes::BigEndian(eight_bytes::LoadUpTo8(text.data(), text.size()));
}

using eight_bytes::AllAscii;
using eight_bytes::BigEndian;
using eight_bytes::FoldAscii;
using eight_bytes::HasZeroByte;
using eight_bytes::kOnes;
using eight_bytes::Load;

// The text's bytes after its first eight, up to eight of them, in memory
// order and padded with zeros.
std::uint64_t Tail(std::string_view text) {
    if (text.size() <= kKeyBytes) return 0;
    return eight_bytes::LoadUpTo8(text.data() + kKeyBytes, text.size() - kKeyBytes);
}

// FoldedHead for a head with a byte from 0x80.
[[gnu::noinline]] std::uint64_t FoldedTwoByteHead(std::uint64_t head) {
    std::uint64_t key = 0;
    bool trail = false;
    for (int shift = 56; shift >= 0; shift -= 8) {
        auto c = static_cast<unsigned char>(head >> shift);
        if (trail) {
            trail = false;
        } else {
            trail = ej::IsSJISLeadByte(c);
            c = ej::FoldAsciiLower(c);
        }
        key = key << 8 | c;
    }
    return key;
}

// The key of a text from its head: ASCII letters lowered, except the second
// byte of a two-byte character. Most heads are ASCII: their folding is made
// where it is asked for.
inline std::uint64_t FoldedHead(std::uint64_t head) {
    return AllAscii(head) ? FoldAscii(head) : FoldedTwoByteHead(head);
}

// The first eight bytes of a text (at most n of them) folded as headwords
// compare (A-Z as a-z, the second byte of a two-byte character as it is),
// big-endian and padded with zeros. Headwords hold no NUL, so keys compare as
// numbers the way the texts' beginnings compare in headword order.
std::uint64_t HeadwordKey(std::string_view text, std::size_t n) {
    return FoldedHead(Head(text.substr(0, std::min(n, text.size()))));
}

// The hash index of the headwords: an index below 2^24 and the length of its
// run (up to 255) in a slot's run word. A file of at most 32 MiB holds fewer
// sorted headwords, and its offsets leave the top bit of a word free.
constexpr std::uint32_t kMaxHashedHeadwords = (std::uint32_t{1} << 24) - 1;
constexpr std::uint32_t kMaxRunInSlot = 255;
constexpr std::uint32_t kSingleEntry = std::uint32_t{1} << 31;
// A slot's tag: bits of the hash that its index does not use, never 0.
std::uint8_t SlotTag(std::uint64_t hash) { return static_cast<std::uint8_t>(hash >> 56) | 1; }

using FoldedText = CompiledDictionaryFile::FoldedWord;
std::uint64_t FinishHash(std::uint64_t hash) {
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    return hash;
}

// An ASCII text (bytes 1 to 0x7F) of eight bytes or more, folded eight bytes at a time (the
// last eight may overlap the eight before); false for any other text. ASCII
// texts compare equal only to ASCII texts of their length, so their hash may
// be made otherwise than the others'.
bool FoldAsciiText(std::string_view text, FoldedText& folded) {
    const std::size_t n = text.size();
    if (n < kKeyBytes) return false;
    const char* p = text.data();
    const std::uint64_t last = Load(p + n - kKeyBytes);
    std::uint64_t any = last;
    bool nul = HasZeroByte(last);
    for (std::size_t i = 0; i + kKeyBytes <= n; i += kKeyBytes) {
        const std::uint64_t bytes = Load(p + i);
        any |= bytes;
        nul = nul || HasZeroByte(bytes);
    }
    if (!AllAscii(any) || nul) return false;
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ n;
    const auto add = [&hash](std::uint64_t bytes) {
        hash = eight_bytes::MixHash(hash, FoldAscii(bytes));
    };
    for (std::size_t i = 0; i + kKeyBytes <= n; i += kKeyBytes) add(Load(p + i));
    if (n % kKeyBytes != 0) add(last);
    const std::uint64_t first = Load(p);
    folded.hash = FinishHash(hash);
    folded.key = BigEndian(FoldAscii(first));
    folded.ascii = true;
    return true;
}

// The same for an ASCII text of one to seven bytes, read in loads that stay
// within it: most words looked up are this short, and the byte loop below
// would cost more than the lookup's search.
bool FoldShortAsciiText(std::string_view text, FoldedText& folded) {
    const std::size_t n = text.size();
    if (n == 0 || n >= kKeyBytes) return false;
    const std::uint64_t bytes = eight_bytes::LoadShort(text.data(), n);
    // The padding after the text is no NUL of it.
    const std::uint64_t padding = ~std::uint64_t{0} << 8 * n & kOnes;
    if (!AllAscii(bytes) || HasZeroByte(bytes | padding)) return false;
    const std::uint64_t lowered = FoldAscii(bytes);
    folded.hash = FinishHash((0x9E3779B97F4A7C15ull ^ n ^ lowered) * 0x9FB21C651E98DF25ull);
    folded.key = BigEndian(lowered);
    return true;
}

FoldedText Fold(std::string_view text) {
    FoldedText folded;
    if (FoldShortAsciiText(text, folded) || FoldAsciiText(text, folded)) return folded;
    bool trail = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (trail) {
            trail = false;
        } else {
            trail = ej::IsSJISLeadByte(c);
            c = ej::FoldAsciiLower(c);
        }
        if (i < 8) {
            folded.key |= std::uint64_t{c} << (56 - 8 * i);
            folded.nulInKey = folded.nulInKey || c == 0;
        }
        folded.hash = (folded.hash ^ c) * 1099511628211ull;
    }
    folded.hash = FinishHash(folded.hash);
    return folded;
}

// Keys by their first two bytes.
constexpr std::size_t kBuckets = std::size_t{1} << 16;
// Keys per sample: one cache line of the key array.
constexpr std::uint32_t kKeysPerSample = 8;
std::size_t BucketOf(std::uint64_t key) { return static_cast<std::size_t>(key >> 48); }

// A key cut to its first n bytes.
std::uint64_t FirstBytesOfKey(std::uint64_t key, std::size_t n) {
    if (n >= kKeyBytes) return key;
    return n == 0 ? 0 : key & ~(~std::uint64_t{0} >> (8 * n));
}

// The first byte of the word's key: the byte whose keys a search of it reads.
std::size_t FirstByteOfKey(std::string_view word) {
    return word.empty() ? 0 : FoldAsciiLower(static_cast<unsigned char>(word.front()));
}

// The first key position in [begin, end) that fails the test, which keys
// pass in a run from the start. The samples (every kKeysPerSample-th key, a
// small array that stays cached) pick the one line of keys where it lies.
template <class Test>
std::uint32_t PartitionKeys(const std::uint64_t* keys, const std::uint64_t* samples,
                            std::uint32_t begin, std::uint32_t end, Test passes) {
    const std::uint32_t firstSample = (begin + kKeysPerSample - 1) / kKeysPerSample;
    const std::uint32_t endSample = (end + kKeysPerSample - 1) / kKeysPerSample;
    std::uint32_t from = begin, to = end;
    if (firstSample < endSample) {
        const std::uint64_t* sample =
            std::partition_point(samples + firstSample, samples + endSample, passes);
        const auto j = static_cast<std::uint32_t>(sample - samples);
        if (j > firstSample) from = (j - 1) * kKeysPerSample + 1;
        if (j < endSample) to = j * kKeysPerSample;
    }
    return static_cast<std::uint32_t>(std::partition_point(keys + from, keys + to, passes) - keys);
}

}  // namespace

CompiledDictionaryFile::CompiledDictionaryFile(const std::filesystem::path& path,
                                               CompiledDictVersion version)
    : CompiledDictionaryFile(win32::MappedFile(path), path.string(), version) {}

CompiledDictionaryFile::CompiledDictionaryFile(int fd, const std::string& name,
                                               CompiledDictVersion version)
    : CompiledDictionaryFile(win32::MappedFile(fd, name), name, version) {}

CompiledDictionaryFile::CompiledDictionaryFile(win32::MappedFile view, std::string fileName,
                                               CompiledDictVersion version)
    : view_(std::move(view)),
      base_(reinterpret_cast<const unsigned char*>(view_.data())),
      fileName_(std::move(fileName)),
      version_(version) {
    const std::size_t headerSize = HeaderSizeOf(version);
    if (view_.size() < headerSize) ThrowCorrupt();
    const std::string_view magic = MagicOf(version);
    std::array<char, kMagicSize> expected{};
    std::copy(magic.begin(), magic.end(), expected.begin());
    if (std::memcmp(base_, expected.data(), kMagicSize) != 0) ThrowCorrupt();
    // Masked offsets reach 32 MiB only; a bigger file cannot be ours.
    if (view_.size() > kMaxFileSize) ThrowCorrupt();

    number_ = byte_order::LoadLittle16(base_ + kNumberAt);
    entryList_ = Word(kEntryListAt) & kOffsetMask;
    entryCount_ = Word(kEntryCountAt);
    sortedEntries_ = Word(kSortedEntriesAt) & kOffsetMask;
    sortedCount_ = Word(kSortedCountAt);
    idiomTable_ = Word(kIdiomTableAt) & kOffsetMask;
    sortedHeadwords_ = Word(kSortedHeadwordsAt) & kOffsetMask;
    grammaticalFormWords_ = Word(kGrammaticalFormWordsAt) & kOffsetMask;
    grammaticalFormWordCount_ = Word(kGrammaticalFormWordCountAt);
    domains_ = ReadDomainSet(kDomainSetAt);
    if (version == CompiledDictVersion::V50) trailer_ = Word(kTrailerAt);

    if (entryList_ == 0 || Word(kStampAt) != StampOf(version) || sortedHeadwords_ == 0 ||
        sortedEntries_ == 0) {
        ThrowCorrupt();
    }
    // The arrays that lookups search without further checks.
    CheckRange(entryList_, kWordSize);
    CheckRange(sortedHeadwords_, std::uint64_t{kWordSize} * sortedCount_);
    CheckRange(sortedEntries_, std::uint64_t{kWordSize} * sortedCount_);
    if (grammaticalFormWordCount_ != 0) {
        CheckRange(grammaticalFormWords_, std::uint64_t{kWordSize} * grammaticalFormWordCount_);
    }
    if (idiomTable_ != 0) CheckRange(idiomTable_, kIdiomPairSize * kIdiomListCount);
    std::size_t recordsEnd = view_.size();
    if (auto stored = ReadStoredPrefixes()) {
        storedPrefixes_ = *stored;
        recordsEnd = static_cast<std::size_t>(stored->blocks.data() - base_);
    }
    if (const void* lastNul = ::memrchr(base_, 0, recordsEnd))
        textEnd_ = static_cast<const unsigned char*>(lastNul) - base_ + 1;
    // Left unset until a byte's keys are read: only the pages read are touched.
    keyRanges_ = std::make_unique<std::array<KeyRange, 256>>();
    headwordKeys_ = std::make_unique_for_overwrite<std::uint64_t[]>(sortedCount_);
    bucketStarts_ = std::make_unique_for_overwrite<std::uint32_t[]>(kBuckets);
    sampledKeys_ =
        std::make_unique_for_overwrite<std::uint64_t[]>(sortedCount_ / kKeysPerSample + 1);
    if (sortedCount_ < kMaxHashedHeadwords)
        hashTables_ = std::make_unique<std::array<HashTable, kHashTables>>();
}

std::optional<CompiledDictionaryFile::StoredPrefixFilter>
CompiledDictionaryFile::ReadStoredPrefixes() const {
    const std::uint64_t size = view_.size();
    if (size < HeaderSizeOf(version_) + kPrefixFilterFooterSize) return std::nullopt;
    const auto footer = DecodePrefixFilterFooter(base_ + size - kPrefixFilterFooterSize);
    if (!footer) return std::nullopt;
    const std::uint64_t at = footer->blocksAt;
    const std::uint64_t count = footer->blockCount;
    const std::uint64_t indexEnd =
        std::max(sortedHeadwords_, sortedEntries_) + std::uint64_t{kWordSize} * sortedCount_;
    if (at < indexEnd || at % kPrefixFilterAlignment != 0 || count == 0 ||
        (count & (count - 1)) != 0 ||
        at + count * kPrefixFilterBlockSize + kPrefixFilterFooterSize != size ||
        footer->sortedCount != sortedCount_ || footer->sortedHeadwords != sortedHeadwords_) {
        return std::nullopt;
    }
    return StoredPrefixFilter{
        footer->scheme, {base_ + at, static_cast<std::size_t>(count * kPrefixFilterBlockSize)}};
}

void CompiledDictionaryFile::ThrowCorrupt() const { throw CorruptDictionary(fileName_); }

void CompiledDictionaryFile::CheckRange(std::uint64_t offset, std::uint64_t length) const {
    if (offset > view_.size() || length > view_.size() - offset) ThrowCorrupt();
}

std::uint32_t CompiledDictionaryFile::Word(std::uint64_t offset) const {
    CheckRange(offset, kWordSize);
    std::uint32_t word;
    LoadWords(base_ + offset, &word, 1);
    return word;
}

std::uint8_t CompiledDictionaryFile::Byte(std::uint64_t offset) const {
    CheckRange(offset, 1);
    return base_[offset];
}

std::string_view CompiledDictionaryFile::Text(std::uint64_t offset) const {
    CheckRange(offset, 1);
    const auto* start = reinterpret_cast<const char*>(base_ + offset);
    const void* end = std::memchr(start, 0, view_.size() - offset);
    if (!end) ThrowCorrupt();
    return {start, static_cast<std::size_t>(static_cast<const char*>(end) - start)};
}

DomainSet CompiledDictionaryFile::ReadDomainSet(std::uint64_t offset) const {
    CheckRange(offset, DomainSetSizeOf(version_));
    return DecodeDomainSet(base_ + offset, version_);
}

std::string_view CompiledDictionaryFile::SortedHeadword(std::uint32_t index) const {
    return Text(Word(sortedHeadwords_ + std::uint64_t{kWordSize} * index));
}

std::uint32_t CompiledDictionaryFile::SortedEntry(std::uint32_t index) const {
    return Word(sortedEntries_ + std::uint64_t{kWordSize} * index);
}

bool CompiledDictionaryFile::HeadwordBeginsWith(std::uint32_t index,
                                                std::string_view prefix) const {
    return CompareSJISNoCaseBeginning(SortedHeadwordText(index), prefix) == 0;
}

// Made where it is asked for: every headword key and hashed lookup reads one.
[[gnu::always_inline]] inline const char* CompiledDictionaryFile::TextInPlace(
    std::uint64_t offset) const {
    if (offset >= textEnd_) ThrowCorrupt();
    return reinterpret_cast<const char*>(base_ + offset);
}

const char* CompiledDictionaryFile::SortedHeadwordText(std::uint32_t index) const {
    return TextInPlace(Word(sortedHeadwords_ + std::uint64_t{kWordSize} * index));
}

std::uint64_t CompiledDictionaryFile::KeyOfText(std::uint32_t offset) const {
    // A key needs the first eight bytes of its headword, not where the headword ends.
    const char* headword = TextInPlace(offset);
    if (offset + kKeyBytes > view_.size())
        return HeadwordKey({headword, ::strnlen(headword, kKeyBytes)}, kKeyBytes);
    // Eight bytes in one load, those from the headword's end on cleared.
    std::uint64_t head = Load(headword);
    if (const std::uint64_t ends = eight_bytes::ZeroBytes(head)) head &= (ends & -ends) - 1;
    return FoldedHead(BigEndian(head));
}

std::uint32_t CompiledDictionaryFile::FirstIndexOfByte(std::size_t firstByte) const {
    // The keys' first bytes rise through the index as the headwords do.
    std::uint32_t low = 0, high = sortedCount_;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const auto first = static_cast<unsigned char>(*SortedHeadwordText(middle));
        if (FoldAsciiLower(first) < firstByte) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

void CompiledDictionaryFile::ReadKeys(KeyRange& range, std::size_t firstByte) {
    const std::uint32_t begin = FirstIndexOfByte(firstByte);
    const std::uint32_t end = firstByte == 255 ? sortedCount_ : FirstIndexOfByte(firstByte + 1);
    // The offsets' array was checked when the file was opened.
    for (std::uint32_t i = begin; i < end; ++i) {
        std::uint32_t offset;
        LoadWords(base_ + sortedHeadwords_ + std::size_t{kWordSize} * i, &offset, 1);
        headwordKeys_[i] = KeyOfText(offset);
    }
    std::uint32_t position = begin;
    for (std::size_t bucket = firstByte * 256; bucket < (firstByte + 1) * 256; ++bucket) {
        while (position < end && BucketOf(headwordKeys_[position]) < bucket) ++position;
        bucketStarts_[bucket] = position;
    }
    for (std::uint32_t i = (begin + kKeysPerSample - 1) / kKeysPerSample * kKeysPerSample; i < end;
         i += kKeysPerSample)
        sampledKeys_[i / kKeysPerSample] = headwordKeys_[i];
    range.begin = begin;
    range.end = end;
    range.read = true;
}

const CompiledDictionaryFile::KeyRange* CompiledDictionaryFile::KeysOf(std::size_t firstByte) {
    KeyRange& range = (*keyRanges_)[firstByte];
    if (!range.ready.load(std::memory_order_acquire)) {
        std::call_once(range.made, [&] {
            try {
                ReadKeys(range, firstByte);
            } catch (const CorruptDictionary&) {
                // Searches read the file as they go and meet the damage only where it lies.
                range.read = false;
            }
        });
        range.ready.store(true, std::memory_order_release);
    }
    return range.read ? &range : nullptr;
}

std::uint64_t CompiledDictionaryFile::KeyAt(std::uint32_t index, std::size_t firstByte) const {
    const KeyRange& range = (*keyRanges_)[firstByte];
    if (range.ready.load(std::memory_order_acquire) && range.read && index >= range.begin &&
        index < range.end)
        return headwordKeys_[index];
    return KeyOfText(Word(sortedHeadwords_ + std::uint64_t{kWordSize} * index));
}

const CompiledDictionaryFile::HashTable* CompiledDictionaryFile::HashTableFor(
    const FoldedWord& word) {
    if (!hashTables_) return nullptr;
    // The key's first byte is the first byte of the keys of the headwords equal to the word.
    const auto firstByte = static_cast<std::size_t>(word.key >> 56);
    HashTable& table = (*hashTables_)[firstByte];
    if (!table.ready.load(std::memory_order_acquire)) {
        std::call_once(table.made, [&] {
            try {
                // Without the keys the words are searched by position.
                if (const KeyRange* keys = KeysOf(firstByte)) HashHeadwords(table, *keys);
            } catch (const CorruptDictionary&) {
                // A damaged entry record: these words are searched by position.
                table.slots.clear();
            }
        });
        table.ready.store(true, std::memory_order_release);
    }
    return table.slots.empty() ? nullptr : &table;
}

void CompiledDictionaryFile::HashHeadwords(HashTable& table, const KeyRange& keys) const {
    // The headwords whose keys begin with the byte, in one stretch of the sorted index.
    static_assert(kBuckets == 256 * kHashTables);
    const std::uint32_t begin = keys.begin;
    const std::uint32_t end = keys.end;
    // A sorted headword in place; the offsets' array was checked when the file was opened.
    const auto headwordAt = [this](std::uint32_t index) {
        std::uint32_t offset;
        LoadWords(base_ + sortedHeadwords_ + std::size_t{kWordSize} * index, &offset, 1);
        const char* text = TextInPlace(offset);
        return std::string_view(text, std::strlen(text));
    };
    // Where each run of equal headwords begins, one more for the end: a headword is compared
    // with the one before it only where their keys are equal.
    std::vector<std::uint32_t> runStarts;
    std::string_view before;
    std::uint32_t beforeAt = end;  // the index `before` was read at, if any
    for (std::uint32_t i = begin; i < end; ++i) {
        if (i == begin || headwordKeys_[i] != headwordKeys_[i - 1]) {
            runStarts.push_back(i);
            continue;
        }
        if (beforeAt != i - 1) before = headwordAt(i - 1);
        const std::string_view headword = headwordAt(i);
        // Folding keeps a text's length, and a key holds a short headword whole.
        const bool same = headword.size() == before.size() &&
                          (headword.size() <= kKeyBytes || Compare(headword, before) == 0);
        if (!same) runStarts.push_back(i);
        before = headword;
        beforeAt = i;
    }
    runStarts.push_back(end);
    const std::size_t runs = runStarts.size() - 1;
    std::vector<HeadwordSlot> slots(std::bit_ceil(std::max<std::size_t>(runs + runs / 2, 16)));
    std::vector<std::uint32_t> slotRuns(slots.size(), 0);
    std::vector<std::uint8_t> tags(slots.size(), 0);
    const std::size_t mask = slots.size() - 1;
    for (std::size_t run = 0; run < runs; ++run) {
        const std::uint32_t first = runStarts[run], last = runStarts[run + 1];
        // The index's arrays were checked when the file was opened.
        std::uint32_t entry, text;
        LoadWords(base_ + sortedEntries_ + std::size_t{kWordSize} * first, &entry, 1);
        LoadWords(base_ + sortedHeadwords_ + std::size_t{kWordSize} * first, &text, 1);
        // The entry's own headword is the one a lookup hands it; an offset
        // that uses the single-entry bit is out of any file.
        if ((entry & kSingleEntry) || text == 0 || EntryHeadword(entry) != text) return;
        const std::string_view headword = headwordAt(first);
        const std::uint64_t hash = Fold(headword).hash;
        std::size_t slot = hash & mask;
        while (tags[slot] != 0) slot = (slot + 1) & mask;
        tags[slot] = SlotTag(hash);
        slots[slot] = {Head(headword), Tail(headword),
                       entry | (last - first == 1 ? kSingleEntry : 0), text};
        slotRuns[slot] = (std::min(last - first, kMaxRunInSlot) << 24) | (first + 1);
    }
    table.slots = std::move(slots);
    table.runs = std::move(slotRuns);
    table.tags = std::move(tags);
    table.mask = mask;
}

bool CompiledDictionaryFile::HeadwordEquals(std::uint32_t index, std::string_view word,
                                            std::uint64_t key) const {
    return KeyAt(index, static_cast<std::size_t>(key >> 56)) == key &&
           (word.size() < kKeyBytes || RestEquals(SortedHeadwordText(index), word, false));
}

bool CompiledDictionaryFile::RestEquals(const char* headword, std::string_view word,
                                        bool ascii) const {
    // A word of ASCII alone that the headword's text may hold is compared
    // eight bytes at a time: a headword byte from 0x80 or its end differs.
    const auto* textEnd = reinterpret_cast<const char*>(base_ + textEnd_);
    if (ascii && word.size() < static_cast<std::size_t>(textEnd - headword)) {
        const std::size_t n = word.size();
        const auto same = [&](std::size_t at) {
            const std::uint64_t bytes = Load(headword + at);
            return AllAscii(bytes) && FoldAscii(bytes) == FoldAscii(Load(word.data() + at));
        };
        for (std::size_t at = kKeyBytes; at + kKeyBytes <= n; at += kKeyBytes) {
            if (!same(at)) return false;
        }
        return (n % kKeyBytes == 0 || same(n - kKeyBytes)) && headword[n] == 0;
    }
    // A headword whose beginning equals the word ends within the file.
    return CompareSJISNoCaseBeginning(headword, word, kKeyBytes) == 0 && headword[word.size()] == 0;
}

bool CompiledDictionaryFile::SlotEquals(const HeadwordSlot& slot, std::string_view word,
                                        const FoldedWord& folded) const {
    if (FoldedHead(slot.head) != folded.key) return false;
    // A key that ends before its eighth byte shows where its headword ends.
    if (word.size() < kKeyBytes) return true;
    // A tail of a shorter headword ends in a zero byte where an ASCII word's
    // tail has a byte, that of a longer one holds a byte where the word's
    // ends; headwords hold no NUL, and a byte from 0x80 equals no ASCII byte.
    if (folded.ascii && word.size() < 2 * kKeyBytes) {
        const std::uint64_t rest =
            eight_bytes::LoadShort(word.data() + kKeyBytes, word.size() - kKeyBytes);
        return AllAscii(slot.tail) && FoldAscii(slot.tail) == FoldAscii(rest);
    }
    return RestEquals(TextInPlace(slot.text), word, folded.ascii);
}

std::uint32_t CompiledDictionaryFile::EqualHeadwordsEnd(std::uint32_t index,
                                                        std::string_view word) const {
    const std::uint64_t key = HeadwordKey(word, kKeyBytes);
    while (index < sortedCount_ && HeadwordEquals(index, word, key)) ++index;
    return index;
}

std::optional<std::size_t> CompiledDictionaryFile::HashedSlot(const HashTable& table,
                                                              std::string_view word,
                                                              const FoldedWord& folded) const {
    // Headwords hold no NUL.
    if (folded.nulInKey) return std::nullopt;
    const std::uint8_t tag = SlotTag(folded.hash);
    for (std::size_t slot = folded.hash & table.mask;; slot = (slot + 1) & table.mask) {
        const std::uint8_t slotTag = table.tags[slot];
        if (slotTag == 0) return std::nullopt;
        if (slotTag != tag) continue;
        if (SlotEquals(table.slots[slot], word, folded)) return slot;
    }
}

std::pair<std::uint32_t, std::uint32_t> CompiledDictionaryFile::SlotRange(
    const HashTable& table, std::size_t slot, std::string_view word) const {
    const std::uint32_t run = table.runs[slot];
    const std::uint32_t first = (run & kMaxHashedHeadwords) - 1;
    const std::uint32_t length = run >> 24;
    return {first,
            length < kMaxRunInSlot ? first + length : EqualHeadwordsEnd(first + length, word)};
}

bool CompiledDictionaryFile::KeysHoldWholeWord(std::string_view word) {
    // A key that ends before its eighth byte shows where its headword ends;
    // headwords hold no NUL.
    return word.size() < kKeyBytes && KeysOf(FirstByteOfKey(word)) &&
           word.find('\0') == std::string_view::npos;
}

std::size_t CompiledDictionaryFile::BytesKeysTell(std::string_view word) {
    // Keys stand for the headwords' beginnings only where the word's key
    // holds no NUL, which would match a shorter headword's padding.
    const std::string_view keyed = word.substr(0, kKeyBytes);
    if (keyed.find('\0') != std::string_view::npos || !KeysOf(FirstByteOfKey(word))) return 0;
    return keyed.size();
}

// Keys below the word's precede the position searched for, keys above it
// follow it; the search is left with the headwords whose keys equal it.
std::pair<std::uint32_t, std::uint32_t> CompiledDictionaryFile::SearchRange(std::string_view word) {
    const std::size_t n = word.size();
    const std::uint64_t key = HeadwordKey(word, n);
    const KeyRange* keys = KeysOf(static_cast<std::size_t>(key >> 56));
    if (!keys) return {0, sortedCount_};
    // No key sorts below an empty word's.
    if (n == 0) return {0, 0};
    const auto below = [&](std::uint64_t other) { return FirstBytesOfKey(other, n) < key; };
    const auto notAbove = [&](std::uint64_t other) { return FirstBytesOfKey(other, n) <= key; };
    // Keys of other first bytes, or first two bytes, are all below or all above the word's.
    std::uint32_t begin = keys->begin, end = keys->end;
    if (n >= 2) {
        const std::size_t bucket = BucketOf(key);
        begin = bucketStarts_[bucket];
        if ((bucket + 1) % 256 != 0) end = bucketStarts_[bucket + 1];
    }
    const std::uint64_t* const keyArray = headwordKeys_.get();
    const std::uint64_t* const samples = sampledKeys_.get();
    const std::uint32_t first = PartitionKeys(keyArray, samples, begin, end, below);
    // A key that holds the whole word equals a headword's only where the
    // headword begins with the word: that headword does not sort below it.
    const bool wholeWordInKey = n <= kKeyBytes && word.find('\0') == std::string_view::npos;
    const std::uint32_t last =
        wholeWordInKey ? first : PartitionKeys(keyArray, samples, first, end, notAbove);
    return {first, last};
}

std::optional<std::uint32_t> CompiledDictionaryFile::Position(std::string_view word) {
    std::lock_guard lock(lookupLock_);
    std::uint32_t position;
    if (lastWord_.size() > 3 && Compare(lastWord_, word) <= 0 &&
        CompareFirst(word, lastWord_, lastWord_.size()) == 0) {
        position = lastPosition_;
        while (position < sortedCount_ &&
               CompareSJISNoCaseBeginning(SortedHeadwordText(position), word) < 0) {
            ++position;
        }
        if (position == sortedCount_) return std::nullopt;
    } else {
        auto [low, high] = SearchRange(word);
        const std::size_t known = BytesKeysTell(word);
        while (low < high) {
            const std::uint32_t middle = low + (high - low) / 2;
            if (CompareSJISNoCaseBeginning(SortedHeadwordText(middle), word, known) < 0) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        position = low;
    }
    lastWord_.assign(word);
    lastPosition_ = position;
    return position;
}

CompiledDictionaryFile::FoldedWord CompiledDictionaryFile::FoldWord(std::string_view word) {
    return Fold(word);
}

void CompiledDictionaryFile::PrefetchEntries(const FoldedWord& word) {
    const HashTable* table = HashTableFor(word);
    if (!table) return;
    const std::size_t slot = word.hash & table->mask;
    __builtin_prefetch(&table->tags[slot]);
    __builtin_prefetch(&table->slots[slot]);
}

CompiledDictionaryFile::EntryMatch CompiledDictionaryFile::FindEntries(std::string_view word,
                                                                       bool* anyLonger) {
    return FindEntries(word, Fold(word), anyLonger);
}

CompiledDictionaryFile::EntryMatch CompiledDictionaryFile::FindEntries(std::string_view word,
                                                                       const FoldedWord& folded,
                                                                       bool* anyLonger) {
    if (anyLonger) *anyLonger = false;
    if (word.size() > kMaxWordLength) return {};
    const HashTable* table = HashTableFor(folded);
    if (!table) {
        const auto [first, end] = SearchHeadword(word, anyLonger);
        return {first, end};
    }
    const std::optional<std::size_t> slot = HashedSlot(*table, word, folded);
    if (!slot) {
        // Only whether longer headwords begin with the word is left to tell.
        if (anyLonger) SearchHeadword(word, anyLonger);
        return {};
    }
    if (anyLonger) *anyLonger = true;
    const HeadwordSlot& found = table->slots[*slot];
    if (found.entry & kSingleEntry)
        return {0, 0, found.entry & ~kSingleEntry, TextInPlace(found.text), found.head, found.tail};
    const auto [first, end] = SlotRange(*table, *slot, word);
    return {first, end};
}

std::pair<std::uint32_t, std::uint32_t> CompiledDictionaryFile::FindHeadword(std::string_view word,
                                                                             bool* anyLonger) {
    if (anyLonger) *anyLonger = false;
    if (word.size() > kMaxWordLength) return {0, 0};
    const FoldedWord folded = Fold(word);
    if (const HashTable* table = HashTableFor(folded)) {
        if (const std::optional<std::size_t> slot = HashedSlot(*table, word, folded)) {
            if (anyLonger) *anyLonger = true;
            return SlotRange(*table, *slot, word);
        }
        if (!anyLonger) return {0, 0};
    }
    return SearchHeadword(word, anyLonger);
}

std::pair<std::uint32_t, std::uint32_t> CompiledDictionaryFile::SearchHeadword(
    std::string_view word, bool* anyLonger) {
    const std::optional<std::uint32_t> position = Position(word);
    if (!position || *position >= sortedCount_) return {0, 0};
    std::uint32_t end = *position;
    if (KeysHoldWholeWord(word)) {
        const std::uint64_t key = HeadwordKey(word, word.size());
        const auto firstByte = static_cast<std::size_t>(key >> 56);
        while (end < sortedCount_ && KeyAt(end, firstByte) == key) ++end;
        if (anyLonger)
            *anyLonger =
                end > *position || FirstBytesOfKey(KeyAt(*position, firstByte), word.size()) == key;
        return {*position, end};
    }
    const std::size_t known = BytesKeysTell(word);
    if (known) {
        end = EqualHeadwordsEnd(end, word);
    } else {
        // A word with a NUL in its first bytes is no headword.
        while (end < sortedCount_) {
            const char* headword = SortedHeadwordText(end);
            if (CompareSJISNoCaseBeginning(headword, word, 0) != 0 || headword[word.size()] != 0)
                break;
            ++end;
        }
    }
    if (anyLonger) *anyLonger = end > *position || HeadwordBeginsWith(*position, word);
    return {*position, end};
}

SortedEntryRange CompiledDictionaryFile::Lookup(std::string_view word, bool* anyLonger) {
    const auto [first, end] = FindHeadword(word, anyLonger);
    return {*this, first, end};
}

std::uint32_t SortedEntryRange::Iterator::operator*() const { return file_->SortedEntry(index_); }

std::uint32_t SortedEntryRange::at(std::size_t index) const {
    if (index >= size()) throw std::out_of_range("sorted entry range");
    return file_->SortedEntry(first_ + static_cast<std::uint32_t>(index));
}

std::uint32_t CompiledDictionaryFile::EntryListEnd() const {
    // A word at a time within the file, as Word() reads them: every start walks the list.
    const std::uint64_t size = view_.size();
    for (std::uint64_t position = entryList_; position + kWordSize <= size; position += kWordSize) {
        std::uint32_t word;
        LoadWords(base_ + position, &word, 1);
        if (word == 0) return static_cast<std::uint32_t>(position);
    }
    ThrowCorrupt();
}

std::uint32_t CompiledDictionaryFile::EntryHeadword(std::uint32_t offset) const {
    CheckRange(offset, kEntryRecordSize);
    std::uint32_t w0;
    LoadWords(base_ + offset, &w0, 1);
    return kOffsetField.Get(w0);
}

CompiledEntryRecord CompiledDictionaryFile::Entry(std::uint32_t offset) const {
    CheckRange(offset, kEntryRecordSize);
    const EntryWords words{Word(offset), Word(offset + kWordSize)};
    return {kOffsetField.Get(words.w0), kOffsetField.Get(words.w1),
            FinePOSCountOf(words, version_)};
}

std::string_view CompiledDictionaryFile::Headword(std::uint32_t entryOffset) const {
    return Text(Entry(entryOffset).headword);
}

const char* CompiledDictionaryFile::HeadwordText(std::uint32_t entryOffset) const {
    return TextInPlace(Entry(entryOffset).headword);
}

std::uint32_t CompiledDictionaryFile::FinePOSAt(const CompiledEntryRecord& entry,
                                                std::uint32_t index) const {
    if (index >= entry.finePOSCount) ThrowCorrupt();
    return Word(entry.finePOSArray + std::uint64_t{kWordSize} * index);
}

void CompiledDictionaryFile::ReadRecordWords(std::uint32_t offset,
                                             std::uint32_t (&words)[kRecordWordCount]) const {
    CheckRange(offset, sizeof words);
    LoadWords(base_ + offset, words, kRecordWordCount);
}

CompiledFinePOSRecord CompiledDictionaryFile::FinePOS(std::uint32_t offset) const {
    CompiledFinePOSRecord record;
    record.offset = offset;
    ReadRecordWords(offset, record.w);
    record.bits = FlagBitsOf(version_);
    return record;
}

std::uint16_t CompiledDictionaryFile::FinePOSCategory(std::uint32_t offset) const {
    CheckRange(offset, std::uint64_t{kWordSize} * kRecordWordCount);
    CompiledFinePOSRecord record;
    record.w[kCategoryWord] = byte_order::LoadLittle32(base_ + offset + kWordSize * kCategoryWord);
    return record.Category();
}

CompiledFinePOSRecord CompiledDictionaryFile::Resolved(std::uint32_t finePOSOffset) const {
    CompiledFinePOSRecord record = FinePOS(finePOSOffset);
    return record.IsReference() ? FinePOS(record.Referenced()) : record;
}

std::uint32_t CompiledDictionaryFile::ParaphraseAt(const CompiledFinePOSRecord& resolved,
                                                   std::uint32_t index) const {
    if (index >= resolved.ParaphraseCount()) ThrowCorrupt();
    return Word(resolved.ParaphraseArray() + std::uint64_t{kWordSize} * index);
}

CompiledParaphraseRecord CompiledDictionaryFile::Paraphrase(std::uint32_t offset) const {
    CompiledParaphraseRecord record;
    record.offset = offset;
    ReadRecordWords(offset, record.w);
    return record;
}

AttributeStrings CompiledDictionaryFile::Attributes(const CompiledFinePOSRecord& finePOS,
                                                    bool checkLargeFields) const {
    AttributeStrings strings;
    ReadAttributes(strings, finePOS, checkLargeFields);
    return strings;
}

void CompiledDictionaryFile::ReadAttributes(AttributeStrings& strings,
                                            const CompiledFinePOSRecord& finePOS,
                                            bool checkLargeFields) const {
    AttributeViews views;
    ReadAttributeViews(views, finePOS, checkLargeFields);
    for (std::size_t i = 0; i < kAttributeCount; ++i) strings[i].assign(views[i]);
}

void CompiledDictionaryFile::ReadAttributeViews(AttributeViews& views,
                                                const CompiledFinePOSRecord& finePOS,
                                                bool checkLargeFields) const {
    const std::uint64_t block = finePOS.AttributeBlock();
    auto readFields = [&](std::size_t field) {
        for (std::size_t i = 0; i < kAttributeCount; ++i)
            views[i] = Text(block + i * field).substr(0, kMaxAttributeLength);
    };
    if (version_ == CompiledDictVersion::V50 && Byte(block) == kPackedAttributesMark) {
        std::uint64_t at = block + 1;
        for (std::size_t i = 0; i < kAttributeCount; ++i) {
            const std::string_view text = Text(at);
            views[i] = text.substr(0, kMaxAttributeLength);
            at += text.size() + 1;
        }
        return;
    }
    readFields(kAttributeFieldSmall);
    if (version_ == CompiledDictVersion::V40 && checkLargeFields &&
        !MarksSmallFields(views.back())) {
        readFields(kAttributeFieldLarge);
    }
}

std::vector<DomainWeight> CompiledDictionaryFile::DomainWeights(std::uint32_t finePOSOffset) const {
    const CompiledFinePOSRecord record = Resolved(finePOSOffset);
    std::vector<DomainWeight> weights;
    if (!record.HasDomainWeights()) return weights;
    const std::uint64_t list = record.DomainWeightList();
    const std::uint8_t count = Byte(list);
    CheckRange(list + 1, std::uint64_t{kDomainWeightSize} * count);
    for (std::uint8_t i = 0; i < count; ++i)
        weights.push_back(DecodeDomainWeight(base_ + list + 1 + kDomainWeightSize * i));
    return weights;
}

std::string CompiledDictionaryFile::ParaphraseText(
    const CompiledParaphraseRecord& paraphrase) const {
    return std::string(Text(paraphrase.TextOffset()));
}

std::string CompiledDictionaryFile::Note(const CompiledParaphraseRecord& paraphrase) const {
    const std::uint32_t field = paraphrase.NoteField();
    return field ? std::string(Text(field)) : std::string();
}

std::string CompiledDictionaryFile::PhrasePattern(
    const CompiledParaphraseRecord& paraphrase) const {
    if (!paraphrase.HasPhrasePattern()) return {};
    const std::uint64_t text = paraphrase.TextOffset();
    return std::string(Text(text + Text(text).size() + 1));
}

DomainSet CompiledDictionaryFile::ParaphraseDomains(
    const CompiledParaphraseRecord& paraphrase) const {
    const std::uint32_t field = paraphrase.DomainSetField();
    return field ? ReadDomainSet(field) : DomainSet();
}

CompiledSemanticSlots CompiledDictionaryFile::SemanticSlots(
    const CompiledParaphraseRecord& paraphrase) const {
    const std::uint32_t field = paraphrase.SemanticSlotsField();
    if (!field) return {};
    CheckRange(field, kSemanticSlotCount * kSemanticSlotSize);
    return DecodeSemanticSlots(base_ + field);
}

IdiomList CompiledDictionaryFile::Idioms(std::size_t list) const {
    IdiomList items;
    if (idiomTable_ == 0 || list >= kIdiomListCount) return items;
    const std::uint64_t pair = idiomTable_ + kIdiomPairSize * list;
    const std::uint32_t offset = Word(pair);
    const std::uint32_t count = Word(pair + kWordSize);
    CheckRange(offset, std::uint64_t{kIdiomPairSize} * count);
    items.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t item = offset + std::uint64_t{kIdiomPairSize} * i;
        items.emplace_back(std::string(Text(Word(item))), Word(item + kWordSize));
    }
    return items;
}

bool CompiledDictionaryFile::IsGrammaticalFormWord(std::string_view word) const {
    const std::string lowered = ej::LowerAscii(word);
    std::uint32_t low = 0, high = grammaticalFormWordCount_;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const std::string_view text =
            Text(Word(grammaticalFormWords_ + std::uint64_t{kWordSize} * middle));
        if (Compare(text, lowered) < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low < grammaticalFormWordCount_ &&
           Compare(Text(Word(grammaticalFormWords_ + std::uint64_t{kWordSize} * low)), lowered) ==
               0;
}

std::string_view CompiledDictionaryFile::GrammaticalFormWord(std::uint32_t index) const {
    if (index >= grammaticalFormWordCount_) ThrowCorrupt();
    return Text(Word(grammaticalFormWords_ + std::uint64_t{kWordSize} * index));
}

}  // namespace ej
