/*
 * Reads and edits the corpus database and the no-learn list in place, as raw bytes in memory. Both
 * are hash tables: a header with a bucket table, then records appended at the used size and
 * chained by offset, newest first. Lookups go through UsedSize, WalkBucket and RecordAt, so an
 * offset is checked before its record is read. An insertion fills the record first, then links it
 * from its bucket, and raises the used size last; this order lets readers walk while one writer
 * appends. Records are not moved or unlinked, so an offset stays good while the image lives.
 */
#include "je-engine/learning/learning_files.h"

#include <cstring>

#include "je-engine/rules/target_word_record.h"
#include "platform/win32/byte_order.h"

namespace je {
namespace {

std::uint32_t load32(const unsigned char* bytes) {
    return byte_order::LoadLittle<std::uint32_t>(bytes);
}
void store32(unsigned char* bytes, std::uint32_t value) { byte_order::StoreLittle(bytes, value); }

// A zero-terminated text inside [start, end): its length, or npos.
std::size_t text_length(const unsigned char* bytes, std::size_t start, std::size_t end) {
    // Needs start <= end, or the subtraction would wrap to a huge length; RecordAt makes sure of
    // that before it calls.
    const void* zero = std::memchr(bytes + start, 0, end - start);
    return zero ? static_cast<const unsigned char*>(zero) - (bytes + start)
                : std::string_view::npos;
}

bool joined_key(std::string_view key) {
    return key.find("==") != std::string_view::npos || key.find("--") != std::string_view::npos;
}

}  // namespace

std::uint32_t corpus_hash(std::string_view key, BucketLayout layout) {
    std::uint32_t h = 0;
    // The cast matters for bytes from 0x80 up: 0xA5 must add 165, not -91 as a signed char would,
    // or the key lands in another bucket than the one stored in existing files. Overflow wraps
    // modulo 2^32 and is part of the hash.
    for (char c : key) h = h * 37u + static_cast<unsigned char>(c);
    if (layout == BucketLayout::plain) return h % kCorpusBuckets;
    // Tested before the character type, so a pair of two katakana words still goes to the ordinary
    // buckets.
    if (joined_key(key)) return h % kCorpusOrdinaryBuckets;
    std::string code;
    word_char_type_code(std::string(key), code);
    // Gives 9473 to 9972. The two ranges together fill the same 9973 slots as the plain layout, so
    // the header has one size for both.
    if (code == "kat") return kCorpusOrdinaryBuckets + h % kCorpusKatakanaBuckets;
    return h % kCorpusOrdinaryBuckets;
}

std::uint32_t nolearn_hash(std::string_view word) {
    std::uint32_t h = 0;
    // The multiplier is 31 here and 37 for the corpus, so the two hashes cannot be swapped. "ab"
    // gives 97 * 31 + 98 = 3105, and 3105 % 557 = bucket 320.
    for (char c : word) h = h * 31u + static_cast<unsigned char>(c);
    return h % kNolearnBuckets;
}

bool corpus_bucket_is_katakana(std::uint32_t bucket) {
    return bucket >= kCorpusOrdinaryBuckets && bucket < kCorpusBuckets;
}

std::string corpus_header_init(std::string_view name) {
    // Zeros mean empty buckets and zero counters. The bucket table ends the header: 308 + 4 * 9973
    // = 40200, which as the used size is also where the first record goes.
    std::string header(kCorpusHeaderSize, '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(header.data());
    store32(bytes, kCorpusHeaderSize);
    header.replace(kCorpusSignatureOffset, kCorpusSignature.size(), kCorpusSignature);
    // One byte of the 258 is kept back, so the field ends in the zero that Name looks for.
    const std::string_view kept = name.substr(0, std::min(name.size(), kCorpusNameField - 1));
    header.replace(kCorpusNameOffset, kept.size(), kept);
    return header;
}

std::string nolearn_header_init() {
    std::string header(kNolearnHeaderSize, '\0');
    store32(reinterpret_cast<unsigned char*>(header.data()), kNolearnHeaderSize);
    return header;
}

// ---- CorpusImage ----

bool CorpusImage::SignatureMatches() const {
    // The size test has to come first: it keeps memcmp from reading past a short image. The 25
    // bytes compared include the closing zero, so a longer text with the same start does not
    // match.
    return capacity_ >= kCorpusHeaderSize &&
           std::memcmp(bytes_ + kCorpusSignatureOffset, kCorpusSignature.data(),
                       kCorpusSignature.size()) == 0;
}

std::uint32_t CorpusImage::UsedSize() const {
    if (capacity_ < kCorpusHeaderSize) return 0;
    // Loaded once into a local: another process may change the stored size, and the value returned
    // must be the one that was checked.
    const std::uint32_t used = load32(bytes_);
    return used >= kCorpusHeaderSize && used <= capacity_ ? used : 0;
}

// Neither accessor checks its offset; callers first make sure, through UsedSize, that the header
// is there.
std::uint32_t CorpusImage::Field(std::size_t offset) const { return load32(bytes_ + offset); }
void CorpusImage::SetField(std::size_t offset, std::uint32_t value) {
    store32(bytes_ + offset, value);
}

std::string CorpusImage::Name() const {
    const std::size_t length =
        text_length(bytes_, kCorpusNameOffset, kCorpusNameOffset + kCorpusNameField);
    return std::string(reinterpret_cast<const char*>(bytes_ + kCorpusNameOffset),
                       length == std::string_view::npos ? kCorpusNameField : length);
}

bool CorpusImage::RecordAt(std::uint32_t offset, CorpusRecordView& record) const {
    const std::uint32_t used = UsedSize();
    // The smallest record is 16 fixed bytes and 4 of text. Testing used against 20 first keeps the
    // subtraction below from wrapping, and also turns away a used size of 0.
    if (offset < kCorpusHeaderSize || used < kCorpusRecordFixed + 4 ||
        offset > used - kCorpusRecordFixed - 4)
        return false;
    const std::uint32_t length = load32(bytes_ + offset);
    // Compared with the room left rather than by adding to offset, which could wrap for a damaged
    // length. With used 40220 and offset 40200, a length of 20 passes and 21 does not.
    if (length < kCorpusRecordFixed + 4 || length > used - offset) return false;
    const std::size_t keyLength = text_length(bytes_, offset + kCorpusRecordFixed, offset + length);
    if (keyLength == std::string_view::npos) return false;
    record.offset = offset;
    record.count = static_cast<std::int32_t>(load32(bytes_ + offset + 8));
    record.weight = std::bit_cast<float>(load32(bytes_ + offset + 12));
    // The key points into the image and is not a copy, so it is valid only as long as those bytes
    // stay mapped.
    record.key = {reinterpret_cast<const char*>(bytes_ + offset + kCorpusRecordFixed), keyLength};
    return true;
}

void CorpusImage::WalkBucket(std::uint32_t bucket,
                             const std::function<bool(const CorpusRecordView&)>& visit) const {
    const std::uint32_t used = UsedSize();
    if (used == 0 || bucket >= kCorpusBuckets) return;
    // No chain holds more records than fit the used part.
    std::uint32_t steps = (used - kCorpusHeaderSize) / (kCorpusRecordFixed + 4) + 1;
    std::uint32_t offset = load32(bytes_ + kCorpusBucketsOffset + 4 * bucket);
    CorpusRecordView record;
    while (offset != 0 && steps-- > 0 && RecordAt(offset, record)) {
        if (!visit(record)) return;
        offset = load32(bytes_ + offset + 4);
    }
}

// The layout must be the one the key was inserted with; with the other one the search may go to a
// different bucket and report the key as absent.
std::uint32_t CorpusImage::Find(std::string_view key, BucketLayout layout) const {
    if (UsedSize() == 0 || Field(kUsedBucketsOffset) == 0) return 0;
    std::uint32_t found = 0;
    WalkBucket(corpus_hash(key, layout), [&](const CorpusRecordView& record) {
        if (record.key != key) return true;
        found = record.offset;
        return false;
    });
    return found;
}

// Does not look for an existing record. A second one for the same key would sit ahead of the first
// and hide it from Find, so callers look the key up beforehand.
bool CorpusImage::Insert(std::string_view key, std::int32_t count, float weight,
                         BucketLayout layout) {
    const std::uint32_t used = UsedSize();
    if (used == 0 || key.find('\0') != std::string_view::npos) return false;
    const std::uint64_t length = RecordLength(key);
    // The sum is 64 bits wide and cannot wrap. A file that ends exactly at the limit is still
    // accepted.
    if (used + length > kCorpusMappingSize || used + length > capacity_) return false;
    const std::uint32_t bucket = corpus_hash(key, layout);
    unsigned char* slot = bytes_ + kCorpusBucketsOffset + 4 * bucket;
    const std::uint32_t first = load32(slot);
    unsigned char* record = bytes_ + used;
    // Clears whatever lies past the used size; the key's terminator and padding come from these
    // zeros. "abc" takes 8 text bytes, five of them zero.
    std::memset(record, 0, length);
    store32(record, static_cast<std::uint32_t>(length));
    store32(record + 4, first);
    store32(record + 8, static_cast<std::uint32_t>(count));
    store32(record + 12, std::bit_cast<std::uint32_t>(weight));
    std::memcpy(record + kCorpusRecordFixed, key.data(), key.size());
    // Counted before the slot is written, because Find gives up at once while this field is 0.
    if (first == 0) SetField(kUsedBucketsOffset, Field(kUsedBucketsOffset) + 1);
    // The record is whole before its bucket names it: readers walk without a lock.
    __atomic_thread_fence(__ATOMIC_RELEASE);
    store32(slot, used);
    if (corpus_bucket_is_katakana(bucket)) AdvanceKatakanaStamp();
    SetField(kRecordCountOffset, Field(kRecordCountOffset) + 1);
    __atomic_thread_fence(__ATOMIC_RELEASE);
    // RecordAt refuses an offset at the old used size, so it is this store that makes the new
    // record readable.
    store32(bytes_, static_cast<std::uint32_t>(used + length));
    return true;
}

// The offset must be one that Find or RecordAt accepted. It is not checked here, and 0, Find's
// answer for an absent key, would write into the header's signature.
void CorpusImage::SetCount(std::uint32_t offset, std::int32_t count) {
    store32(bytes_ + offset + 8, static_cast<std::uint32_t>(count));
}

void CorpusImage::SetWeight(std::uint32_t offset, float weight) {
    store32(bytes_ + offset + 12, std::bit_cast<std::uint32_t>(weight));
}

void CorpusImage::AdvanceKatakanaStamp() {
    SetField(kKatakanaStampOffset, Field(kKatakanaStampOffset) + 1);  // wraps to 0
}

// ---- NolearnImage ----

std::uint32_t NolearnImage::UsedSize() const {
    if (capacity_ < kNolearnHeaderSize) return 0;
    const std::uint32_t used = load32(bytes_);
    return used >= kNolearnHeaderSize && used <= capacity_ ? used : 0;
}

// A stored counter, not a recount of the flags, so Add and Remove have to change both together.
std::uint32_t NolearnImage::ActiveCount() const {
    return capacity_ < kNolearnHeaderSize ? 0 : load32(bytes_ + 4);
}

bool NolearnImage::RecordAt(std::uint32_t offset, NolearnRecordView& record) const {
    const std::uint32_t used = UsedSize();
    // A record is the next offset (4 bytes), the flag at 4 and the word from 8, so 12 bytes at
    // least. It stores no length; the word's terminator gives it.
    if (offset < kNolearnHeaderSize || used < 12 || offset > used - 12) return false;
    const std::size_t length = text_length(bytes_, offset + 8, used);
    if (length == std::string_view::npos || length > kNolearnWordLimit ||
        offset + 8 + padded_text_length(length) > used)
        return false;
    record.offset = offset;
    record.active = bytes_[offset + 4] == 1;
    record.word = {reinterpret_cast<const char*>(bytes_ + offset + 8), length};
    return true;
}

void NolearnImage::WalkBucket(std::uint32_t bucket,
                              const std::function<bool(const NolearnRecordView&)>& visit) const {
    const std::uint32_t used = UsedSize();
    if (used == 0 || bucket >= kNolearnBuckets) return;
    std::uint32_t steps = (used - kNolearnHeaderSize) / 12 + 1;
    std::uint32_t offset = load32(bytes_ + kNolearnBucketsOffset + 4 * bucket);
    NolearnRecordView record;
    while (offset != 0 && steps-- > 0 && RecordAt(offset, record)) {
        if (!visit(record)) return;
        offset = load32(bytes_ + offset);
    }
}

void NolearnImage::WalkAll(const std::function<bool(const NolearnRecordView&)>& visit) const {
    // WalkBucket does not report why it ended, so going carries the visitor's stop out to the loop
    // over buckets.
    bool going = true;
    for (std::uint32_t bucket = 0; going && bucket < kNolearnBuckets; ++bucket)
        WalkBucket(bucket, [&](const NolearnRecordView& record) { return going = visit(record); });
}

std::uint32_t NolearnImage::Find(std::string_view word) const {
    std::uint32_t found = 0;
    WalkBucket(nolearn_hash(word), [&](const NolearnRecordView& record) {
        if (record.word != word) return true;
        found = record.offset;
        return false;
    });
    return found;
}

bool NolearnImage::Blocks(std::string_view word) const {
    bool blocked = false;
    WalkBucket(nolearn_hash(word), [&](const NolearnRecordView& record) {
        blocked = record.active && record.word == word;
        return !blocked;
    });
    if (blocked) return true;
    // A pattern is filed under the hash of its own text, brackets included, so the word's bucket
    // does not lead to it and the whole list is walked. The size test keeps "<>" from being a
    // pattern, since its empty text would be found in every word.
    WalkAll([&](const NolearnRecordView& record) {
        const std::string_view text = record.word;
        if (record.active && text.size() >= 3 && text.front() == '<' && text.back() == '>' &&
            word.find(text.substr(1, text.size() - 2)) != std::string_view::npos)
            blocked = true;
        return !blocked;
    });
    return blocked;
}

bool NolearnImage::Add(std::string_view word) {
    const std::uint32_t used = UsedSize();
    if (used == 0 || word.size() > kNolearnWordLimit || word.find('\0') != std::string_view::npos)
        return false;
    std::uint32_t existing = 0;
    bool active = false;
    WalkBucket(nolearn_hash(word), [&](const NolearnRecordView& record) {
        if (record.word != word) return true;
        existing = record.offset;
        active = record.active;
        return false;
    });
    if (existing != 0 && active) return false;
    // Stands before both ways of adding, so re-activating a removed word also counts against the
    // limit of 1024.
    if (ActiveCount() >= static_cast<std::uint32_t>(kNolearnActiveLimit)) return false;
    if (existing != 0) {
        SetActive(existing, true);
        SetUint(4, ActiveCount() + 1);
        return true;
    }
    const std::uint32_t length = 8 + padded_text_length(word.size());
    // Unlike the corpus limit, a file of exactly the mapping size is refused here.
    if (std::uint64_t{used} + length >= kNolearnMappingSize || used + length > capacity_)
        return false;
    unsigned char* slot = bytes_ + kNolearnBucketsOffset + 4 * nolearn_hash(word);
    unsigned char* record = bytes_ + used;
    std::memset(record, 0, length);
    store32(record, load32(slot));
    record[4] = 1;
    std::memcpy(record + 8, word.data(), word.size());
    __atomic_thread_fence(__ATOMIC_RELEASE);
    // The flag and the count are set before the slot names the record, and the used size follows
    // last, as in CorpusImage::Insert.
    SetUint(4, ActiveCount() + 1);
    store32(slot, used);
    SetUint(0, used + length);
    return true;
}

void NolearnImage::Remove(std::string_view word) {
    std::uint32_t found = 0;
    WalkBucket(nolearn_hash(word), [&](const NolearnRecordView& record) {
        if (!record.active || record.word != word) return true;
        found = record.offset;
        return false;
    });
    if (found == 0) return;
    // The record stays in its chain, so walks in progress are not cut short and Add can use it
    // again.
    SetActive(found, false);
    // Guards a stored count of 0, which would wrap to 4294967295 and make Add refuse further
    // words.
    if (ActiveCount() > 0) SetUint(4, ActiveCount() - 1);
}

void NolearnImage::SetActive(std::uint32_t offset, bool active) {
    bytes_[offset + 4] = active ? 1 : 0;
}
void NolearnImage::SetUint(std::size_t offset, std::uint32_t value) {
    store32(bytes_ + offset, value);
}

}  // namespace je
