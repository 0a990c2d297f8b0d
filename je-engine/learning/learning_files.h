// Byte layouts of the learning files: the corpus database (.cdb), whose
// rollback copy (.sav) is a byte copy of its used part, and the no-learn
// list (nolearn.nld). Numbers are little-endian; offset 0 means "none".
//
// Both files are shared by every process that maps them, and neither can be
// trusted: every offset, length and chain read here is checked against the
// used size and the mapped size, and a chain that loops ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace je {

// ---- Corpus database ----
constexpr std::uint32_t kCorpusHeaderSize = 40200;
constexpr std::uint32_t kCorpusMappingSize = 0x4000000;  // and the size limit
constexpr std::uint32_t kCorpusBuckets = 9973;
constexpr std::uint32_t kCorpusOrdinaryBuckets = 9473;  // split layout
constexpr std::uint32_t kCorpusKatakanaBuckets = 500;
constexpr std::size_t kCorpusNameOffset = 34;
constexpr std::size_t kCorpusNameField = 258;
constexpr std::size_t kCorpusSignatureOffset = 4;
constexpr std::string_view kCorpusSignature{"Corpus Database for next\0", 25};
constexpr std::size_t kKatakanaStampOffset = 292;
constexpr std::size_t kRecordCountOffset = 296;
constexpr std::size_t kLearningTotalOffset = 300;
constexpr std::size_t kUsedBucketsOffset = 304;
constexpr std::size_t kCorpusBucketsOffset = 308;
constexpr std::uint32_t kCorpusRecordFixed = 16;

// ---- No-learn list ----
constexpr std::uint32_t kNolearnHeaderSize = 2236;
constexpr std::uint32_t kNolearnMappingSize = 0x400000;
constexpr std::uint32_t kNolearnBuckets = 557;
constexpr std::size_t kNolearnBucketsOffset = 8;
constexpr int kNolearnActiveLimit = 1024;
constexpr std::size_t kNolearnWordLimit = 255;

// A text field: the text, then zeros up to ((length + 1) rounded down to 4)
// + 4 bytes.
constexpr std::uint32_t padded_text_length(std::size_t length) {
    return static_cast<std::uint32_t>(((length + 1) & ~std::size_t{3}) + 4);
}

enum class BucketLayout { plain, split };

// Bucket of a key; the split layout keeps keys of katakana alone in the last
// 500 buckets.
std::uint32_t corpus_hash(std::string_view key, BucketLayout layout);
std::uint32_t nolearn_hash(std::string_view word);
bool corpus_bucket_is_katakana(std::uint32_t bucket);

// The 40,200 bytes of a new corpus database; the name is cut to 257 bytes.
std::string corpus_header_init(std::string_view name);
std::string nolearn_header_init();

// A record as read: where it lies, and its fields.
struct CorpusRecordView {
    std::uint32_t offset = 0;
    std::int32_t count = 0;
    float weight = 0;
    std::string_view key;
};

// Checked access to the bytes of a corpus database: a view of `capacity`
// bytes of which the header's used size is in use. Changes are the caller's
// to guard.
class CorpusImage {
  public:
    CorpusImage(unsigned char* bytes, std::size_t capacity) : bytes_(bytes), capacity_(capacity) {}

    bool SignatureMatches() const;
    // The header's used size when it lies between the header and the mapped
    // size; 0 (nothing usable) otherwise.
    std::uint32_t UsedSize() const;
    std::uint32_t Field(std::size_t offset) const;
    void SetField(std::size_t offset, std::uint32_t value);
    std::string Name() const;

    // The record at an offset, when it lies whole inside the used part.
    bool RecordAt(std::uint32_t offset, CorpusRecordView& record) const;
    // Walks a bucket's chain; the visitor returns false to stop.
    void WalkBucket(std::uint32_t bucket,
                    const std::function<bool(const CorpusRecordView&)>& visit) const;
    // Offset of the key's record, 0 when absent.
    std::uint32_t Find(std::string_view key, BucketLayout layout) const;
    // Bytes a new record of the key takes.
    static std::uint32_t RecordLength(std::string_view key) {
        return kCorpusRecordFixed + padded_text_length(key.size());
    }
    // Appends a record at the head of its bucket; false, changing nothing,
    // when the used size would pass the limit (or the key holds a zero byte).
    bool Insert(std::string_view key, std::int32_t count, float weight, BucketLayout layout);
    void SetCount(std::uint32_t offset, std::int32_t count);
    void SetWeight(std::uint32_t offset, float weight);
    void AdvanceKatakanaStamp();

    unsigned char* data() const { return bytes_; }

  private:
    unsigned char* bytes_;
    std::size_t capacity_;
};

struct NolearnRecordView {
    std::uint32_t offset = 0;
    bool active = false;
    std::string_view word;
};

// Checked access to the bytes of a no-learn list.
class NolearnImage {
  public:
    NolearnImage(unsigned char* bytes, std::size_t capacity) : bytes_(bytes), capacity_(capacity) {}

    std::uint32_t UsedSize() const;
    std::uint32_t ActiveCount() const;
    bool RecordAt(std::uint32_t offset, NolearnRecordView& record) const;
    void WalkBucket(std::uint32_t bucket,
                    const std::function<bool(const NolearnRecordView&)>& visit) const;
    // Every record, bucket by bucket in chain order.
    void WalkAll(const std::function<bool(const NolearnRecordView&)>& visit) const;
    // The record of the word (active or not), 0 when absent.
    std::uint32_t Find(std::string_view word) const;
    // Whether the active list blocks the word: the word itself, or a "<text>"
    // pattern whose text occurs in it.
    bool Blocks(std::string_view word) const;
    // Adds or re-activates; false when already active or past a limit.
    bool Add(std::string_view word);
    // Clears the word's flag; a word that is not active changes nothing.
    void Remove(std::string_view word);

  private:
    void SetActive(std::uint32_t offset, bool active);
    void SetUint(std::size_t offset, std::uint32_t value);

    unsigned char* bytes_;
    std::size_t capacity_;
};

}  // namespace je
