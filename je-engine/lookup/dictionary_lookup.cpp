#include "je-engine/lookup/dictionary_lookup.h"

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "je-engine/dictionary/translation_dictionary_format.h"
#include "je-engine/lookup/dictionary_entry_reader.h"
#include "je-engine/lookup/headword_index.h"
#include "platform/win32/byte_order.h"

namespace je {
namespace {

using namespace tdic_format;

// A kept result: its address, its merged addresses up to the last that is
// not zero (nearly all have none, the rest one or two), the fields from the
// attribute to the length as they lie in a result but for the properties,
// which are kept only when there are any (ended by zeros; a search's hits
// have none, nearly all), and only the used part of the word (what a search
// left after it means nothing), so that many searches fit where a few whole
// results would and a kept search takes few lines. The word is followed by
// zeros up to a whole number of 4-byte pieces, its end among them (most
// words are one or two characters), so that it is read back a piece at a
// time. One with a text that fills its field is kept whole.
constexpr std::size_t kWordPiece = 4;
constexpr std::size_t KeptWordBytes(std::size_t length) {
    return (length + kWordPiece) & ~(kWordPiece - 1);
}

// The length of a text that ends before the end of its field.
template <std::size_t N>
std::optional<std::size_t> TextLength(const char (&text)[N]) {
    const std::size_t length = strnlen(text, N);
    if (length == N) return std::nullopt;
    return length;
}

// What heads a kept result, in six bytes: its address, how many merged
// addresses follow (up to the last that is not zero) or kKeptWhole, and the
// word's length with whether the properties are kept.
struct KeptFields {
    std::uint32_t address = 0;
    std::uint8_t merged = 0;
    std::uint8_t word = 0;
    bool properties = false;
};
constexpr std::uint8_t kKeptWhole = 0xFF;
constexpr std::size_t kKeptFieldsBytes = 6;
constexpr std::uint8_t kKeptProperties = 0x80;
static_assert(sizeof LookupResultHead::word <= kKeptProperties);

void PutFields(char* out, const KeptFields& fields) {
    std::memcpy(out, &fields.address, sizeof fields.address);
    out[4] = static_cast<char>(fields.merged);
    out[5] = static_cast<char>(fields.word | (fields.properties ? kKeptProperties : 0));
}

KeptFields GetFields(const char* in) {
    KeptFields fields;
    std::memcpy(&fields.address, in, sizeof fields.address);
    fields.merged = static_cast<std::uint8_t>(in[4]);
    const auto word = static_cast<std::uint8_t>(in[5]);
    fields.word = word & (kKeptProperties - 1);
    fields.properties = (word & kKeptProperties) != 0;
    return fields;
}

// Merged addresses up to the last that is not zero: a word merges with few.
std::uint8_t MergedInUse(const LookupResultHead& result) {
    std::size_t used = result.merged.size();
    while (used > 0 && result.merged[used - 1] == 0) --used;
    return static_cast<std::uint8_t>(used);
}

// From the attribute to the length, with no room between them: the
// properties and the fields before and after them.
constexpr std::size_t kFieldRunAt = offsetof(LookupResultHead, attribute);
constexpr std::size_t kFieldRunBytes = offsetof(LookupResultHead, length) + 1 - kFieldRunAt;
static_assert(kFieldRunBytes == sizeof LookupResultHead::attribute + 2 * sizeof(std::uint16_t) +
                                    sizeof LookupResultHead::classBytes +
                                    sizeof LookupResultHead::properties + 2);
constexpr std::size_t kPropertiesAt = offsetof(LookupResultHead, properties);
constexpr std::size_t kBeforePropertiesBytes = kPropertiesAt - kFieldRunAt;
constexpr std::size_t kAfterPropertiesAt = kPropertiesAt + sizeof LookupResultHead::properties;
constexpr std::size_t kAfterPropertiesBytes = kFieldRunAt + kFieldRunBytes - kAfterPropertiesAt;

// The most bytes PutResult writes.
constexpr std::size_t kMaxKeptResultBytes = kKeptFieldsBytes + sizeof(LookupResultHead);

// Writes a kept result at `out`; where it ends.
char* PutResult(char* out, const LookupResultHead& result) {
    const auto word = TextLength(result.word);
    const auto properties = TextLength(result.properties);
    KeptFields fields;
    fields.address = result.address;
    if (!word || !properties) {
        fields.merged = kKeptWhole;
        PutFields(out, fields);
        std::memcpy(out + kKeptFieldsBytes, &result, sizeof result);
        return out + kKeptFieldsBytes + sizeof result;
    }
    fields.merged = MergedInUse(result);
    fields.word = static_cast<std::uint8_t>(*word);
    fields.properties = *properties != 0;
    char* to = out;
    PutFields(to, fields);
    to += kKeptFieldsBytes;
    const std::size_t mergedBytes = fields.merged * sizeof result.merged[0];
    std::memcpy(to, result.merged.data(), mergedBytes);
    to += mergedBytes;
    const char* const head = reinterpret_cast<const char*>(&result);
    if (fields.properties) {
        std::memcpy(to, head + kFieldRunAt, kFieldRunBytes);
        // Nothing of a search is kept past the properties' end.
        const std::size_t propertiesAt = kPropertiesAt - kFieldRunAt;
        std::memset(to + propertiesAt + *properties, 0, sizeof result.properties - *properties);
        to += kFieldRunBytes;
    } else {
        std::memcpy(to, head + kFieldRunAt, kBeforePropertiesBytes);
        std::memcpy(to + kBeforePropertiesBytes, head + kAfterPropertiesAt, kAfterPropertiesBytes);
        to += kBeforePropertiesBytes + kAfterPropertiesBytes;
    }
    const std::size_t kept = KeptWordBytes(fields.word);
    std::memcpy(to, result.word, fields.word);
    std::memset(to + fields.word, 0, kept - fields.word);
    return to + kept;
}
static_assert(kKeptFieldsBytes + sizeof(std::array<std::uint32_t, 16>) + kFieldRunBytes +
                  KeptWordBytes(sizeof LookupResultHead::word - 1) <=
              kMaxKeptResultBytes);

const char* GetResult(const char* in, LookupResultHead& result) {
    const KeptFields fields = GetFields(in);
    in += kKeptFieldsBytes;
    if (fields.merged == kKeptWhole) {
        std::memcpy(&result, in, sizeof result);
        return in + sizeof result;
    }
    result.address = fields.address;
    // Apart, so that the usual result, of no merges, clears them in whole
    // vector stores.
    if (fields.merged == 0) {
        result.merged.fill(0);
    } else {
        result.merged.fill(0);
        const std::size_t mergedBytes = fields.merged * sizeof result.merged[0];
        std::memcpy(result.merged.data(), in, mergedBytes);
        in += mergedBytes;
    }
    char* const head = reinterpret_cast<char*>(&result);
    if (fields.properties) {
        std::memcpy(head + kFieldRunAt, in, kFieldRunBytes);
        in += kFieldRunBytes;
    } else {
        std::memcpy(head + kFieldRunAt, in, kBeforePropertiesBytes);
        std::memset(head + kPropertiesAt, 0, sizeof result.properties);
        std::memcpy(head + kAfterPropertiesAt, in + kBeforePropertiesBytes, kAfterPropertiesBytes);
        in += kBeforePropertiesBytes + kAfterPropertiesBytes;
    }
    // A kept word fits its field: its zeros end within it. It is copied in
    // eight-byte pieces, the last one's second half zeroed when the word was
    // kept in its first half; the bytes read past it lie in the room, which
    // keeps more after each search than the search takes.
    const std::size_t kept = KeptWordBytes(fields.word);
    static_assert(KeptWordBytes(sizeof result.word - 1) <= sizeof result.word &&
                  sizeof result.word % 8 == 0 && std::endian::native == std::endian::little);
    const auto copyPiece = [&](std::size_t at) {
        std::uint64_t piece;
        std::memcpy(&piece, in + at, sizeof piece);
        if (kept - at < sizeof piece) piece &= 0xFFFF'FFFFu;
        std::memcpy(result.word + at, &piece, sizeof piece);
    };
    copyPiece(0);  // most words end in it
    for (std::size_t at = 8; at < kept; at += 8) copyPiece(at);
    return in + kept;
}

constexpr int kPlaceholderNumber = 203;

// A memo key is hashed at every position: eight bytes at a time, the last
// word read with the zero bytes that must follow the key.
constexpr std::size_t kMemoHashPad = 8;
std::uint64_t MemoHash(std::string_view key) {
    std::uint64_t hash = 0xCBF29CE484222325ull ^ key.size();
    for (std::size_t at = 0; at < key.size(); at += sizeof hash) {
        std::uint64_t word;
        std::memcpy(&word, key.data() + at, sizeof word);
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 29;
    }
    return hash;
}

std::uint16_t CodeAt(const char* text) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(text[0]) << 8 |
                                      static_cast<std::uint8_t>(text[1]));
}

void CopyText(char* out, std::size_t capacity, std::string_view text) {
    const std::size_t n = std::min(text.size(), capacity - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

std::string_view CodeTableName(const std::vector<std::uint8_t>& table, std::size_t offsetAt) {
    if (table.size() < kCodeTableSize || offsetAt + 2 > kNamesAt) return {};
    const std::size_t at = kNamesAt + byte_order::LoadLittle16(table, offsetAt);
    if (at >= table.size()) return {};
    const auto* start = reinterpret_cast<const char*>(table.data() + at);
    return {start, strnlen(start, table.size() - at)};
}

bool SameDictionary(std::uint32_t a, std::uint32_t b) { return ((a ^ b) >> 22 & 0x1F) == 0; }

// The matched word with each digit placeholder replaced by its digit group.
std::string DisplayString(const LookupResult& hit, bool& broken) {
    const std::string word = hit.word;
    broken = false;
    std::string out;
    std::string_view groups = hit.digitGroups;
    for (std::size_t i = 0; i + 1 < word.size(); i += 2) {
        if (CodeAt(word.data() + i) == kDigitPlaceholder) {
            if (groups.empty()) {
                broken = true;
                return word;
            }
            const std::size_t tab = std::min(groups.find('\t'), groups.size());
            out.append(groups.substr(0, tab));
            groups = tab < groups.size() ? groups.substr(tab + 1) : std::string_view{};
        } else {
            out.append(word, i, 2);
        }
    }
    return out;
}

}  // namespace

LookupResult& LookupResult::operator=(const LookupResult& other) {
    if (this == &other) return *this;
    static_cast<LookupResultHead&>(*this) = other;
    // Nearly all results have none.
    if (other.digitGroups[0] == '\0') {
        digitGroups[0] = '\0';
        return *this;
    }
    const std::size_t groups = strnlen(other.digitGroups, sizeof digitGroups - 1);
    std::memcpy(digitGroups, other.digitGroups, groups);
    digitGroups[groups] = '\0';
    return *this;
}

int DictionaryLookup::tdic_add_hit(int m, int kind, std::span<const std::uint8_t> record,
                                   std::size_t keyAt, std::size_t keyBytes,
                                   const KeyComparison& comparison) {
    if (hitCount_ >= kMaxLookupHits) return -1;
    LookupResult& hit = hits_[hitCount_++];
    const DictionarySlotData& slot = dictionaries_.Slot(DictionarySlot(kind, m));
    const std::uint8_t flags = record[0];
    const std::uint8_t value = record[1];
    const std::uint8_t attribute = record[2];
    hit.address = ((static_cast<std::uint32_t>(record[3]) << 16 | record[4] << 8 | record[5]) &
                   kEntryAddressMask) |
                  static_cast<std::uint32_t>(kind) << 22 | static_cast<std::uint32_t>(m) << 24 |
                  static_cast<std::uint32_t>(record[3] >> 6) << 30;
    hit.merged.fill(0);
    const std::uint16_t first = placeholderSearch_ ? kDigitPlaceholder : firstCharacter_;
    hit.word[0] = static_cast<char>(first >> 8);
    hit.word[1] = static_cast<char>(first & 0xFF);
    const std::size_t stored = std::min(keyBytes, sizeof hit.word - 3);
    std::memcpy(hit.word + 2, record.data() + keyAt, stored);
    hit.word[2 + stored] = '\0';
    CopyText(hit.attribute, sizeof hit.attribute,
             CodeTableName(slot.codeTable, kSourcePosNamesAt + 2 * attribute));
    hit.left = hit.right = 0;
    std::memset(hit.classBytes, 0, sizeof hit.classBytes);
    hit.properties[0] = '\0';
    if (flags & kIndexHasConnection) {
        if (flags & kIndexSubNumberOnly) {
            hit.left = value;
        } else {
            hit.left = record[kIndexHeaderSize + ((flags >> 4 & 7) == kIndexLongLength ? 1 : 0)];
            hit.right = static_cast<std::uint16_t>((flags & 1) * 256 + value);
        }
    } else if ((flags & kIndexFlagBitsMask) || value) {
        hit.classBytes[0] = static_cast<std::uint8_t>((flags & kIndexFlagBitsMask) | 0x80);
        hit.classBytes[1] = value;
        hit.classBytes[2] = attribute;
    }
    const std::uint8_t wordClass = flags & kIndexClassMask;
    hit.connectionKind = wordClass == 4 ? '0' : wordClass == 8 ? '1' : 0;
    hit.length =
        static_cast<std::uint8_t>(keyBytes / 2 + comparison.extraCharacters + leadExtra_ + 1);
    if (leadGroup_.empty() && comparison.digitGroups.empty()) {
        hit.digitGroups[0] = '\0';
    } else {
        std::string groups = leadGroup_;
        if (!groups.empty() && !comparison.digitGroups.empty()) groups += '\t';
        groups += comparison.digitGroups;
        CopyText(hit.digitGroups, sizeof hit.digitGroups, groups);
    }
    longest_ = std::max(longest_, hit.length + 1);
    return 0;
}

int DictionaryLookup::tdic_scan_run(int m, int kind, const Bucket& bucket, std::string_view key,
                                    std::uint8_t minimumLength, bool loose,
                                    const std::string* lengthMarks) {
    const DictionarySlotData& slot = dictionaries_.Slot(DictionarySlot(kind, m));
    const std::span<const std::uint8_t> index = slot.index;
    const std::size_t start = BucketOffset(bucket.word);
    const std::size_t end = BucketOffset(bucket.end);
    const std::size_t tail = BucketTail(bucket.word);
    if (end > index.size() || start > end || end - start < tail) return 0;
    const std::span<const std::uint8_t> run(index.data() + start, end - start - tail);
    const int hitsBefore = hitCount_;
    KeyComparer comparer(sokuonMode_, maskSwitch_);
    const int minimumKey = std::max(0, minimumLength - 1);

    auto record = [&](std::span<const std::uint8_t> bytes, std::size_t at, std::size_t& size,
                      std::size_t& keyAt, std::size_t& keyBytes) {
        const IndexRecord read = ReadIndexRecord(bytes.subspan(at));
        size = read.size;
        keyAt = at + read.keyAt;
        keyBytes = read.keyBytes;
        return size != 0;
    };
    auto keyOf = [&](std::size_t keyAt, std::size_t keyBytes) {
        return std::string_view(reinterpret_cast<const char*>(run.data() + keyAt), keyBytes);
    };

    const bool earlyStop = !loose && !(maskSwitch_ && key.find('\xA3') != std::string_view::npos);
    const int slotNumber = DictionarySlot(kind, m);
    const bool mergedRun = earlyStop && key.size() >= 2 && kind != kFunctionWordDictionary &&
                           dictionaries_.Headwords(bucket.number).Covers(bucket.number, slotNumber);
    const HeadwordIndex::Run indexed = earlyStop && key.size() >= 2 && !mergedRun
                                           ? slot.headwords.Find(bucket)
                                           : HeadwordIndex::Run{};
    if (mergedRun) {
        if (tdic_add_merged_hits(m, kind, bucket.number, key, minimumKey) < 0) return -1;
    } else if (indexed.sorted) {
        // An exact key: its prefixes are found by halving, not by reading the run.
        const std::span<const std::uint8_t> area(index);
        const bool stored = HeadwordIndex::ForEachPrefix(
            area, indexed, key, static_cast<std::size_t>(minimumKey),
            [&](const HeadwordIndex::Record& record) {
                if ((area[record.at] & kIndexClassMask) == kIndexClassNotWord) return true;
                return tdic_add_hit(m, kind, area.subspan(record.at, record.size),
                                    record.size - record.keyBytes, record.keyBytes,
                                    KeyComparison{}) == 0;
            });
        if (!stored) return -1;
    } else if (key.size() >= 2) {
        std::size_t at = 0;
        if (bucket.word & kBucketSubIndex) {
            // Groups of records: a group whose successor's first key still
            // sorts above the key holds no prefix of it.
            if (run.empty()) return 0;
            const std::size_t groups = run[0];
            const std::size_t first = groups ? 2 * groups - 1 : 1;
            std::size_t chosen = first;
            if (earlyStop) {
                // The group starts come as 16-bit offsets that wrap; read them
                // in order, then halve over the groups: their first keys sort
                // descending, so the ones above the key come first.
                std::array<std::size_t, 256> starts;
                std::size_t count = 0;
                std::size_t previous = 0;
                std::size_t carry = 0;
                for (std::size_t g = 1; g < groups && 2 * g + 1 <= run.size(); ++g) {
                    std::size_t offset = byte_order::LoadBig16(run, 2 * g - 1) + carry;
                    if (offset < previous) {
                        carry += 0x10000;
                        offset += 0x10000;
                    }
                    previous = offset;
                    if (first + offset >= run.size()) break;
                    starts[count++] = first + offset;
                }
                auto above = [&](std::size_t next) {
                    std::size_t size, keyAt, keyBytes;
                    if (!record(run, next, size, keyAt, keyBytes)) return false;
                    const std::string_view groupKey = keyOf(keyAt, keyBytes);
                    return groupKey.compare(0, std::min(groupKey.size(), key.size()),
                                            key.substr(0, std::min(groupKey.size(), key.size()))) >
                               0 ||
                           (groupKey.size() > key.size() && groupKey.substr(0, key.size()) == key);
                };
                std::size_t low = 0;  // groups [0, low) lie above the key
                std::size_t high = count;
                while (low < high) {
                    const std::size_t middle = low + (high - low) / 2;
                    if (above(starts[middle]))
                        low = middle + 1;
                    else
                        high = middle;
                }
                if (low > 0) chosen = starts[low - 1];
            }
            at = chosen;
        }
        std::size_t limit = key.size();
        while (at < run.size()) {
            if (run[at] == kIndexFiller) {
                ++at;
                continue;
            }
            std::size_t size, keyAt, keyBytes;
            if (!record(run, at, size, keyAt, keyBytes)) break;
            const std::string_view entry = keyOf(keyAt, keyBytes);
            at += size;
            if (earlyStop && keyBytes > limit) continue;
            comparer.allowance = 0;
            const KeyComparison comparison = comparer.Compare(key, entry, loose, firstCharacter_);
            if (comparison.result == 0) {
                if (static_cast<int>(keyBytes / 2) >= minimumKey &&
                    (run[at - size] & kIndexClassMask) != kIndexClassNotWord &&
                    tdic_add_hit(m, kind, run.subspan(at - size, size), keyAt - (at - size),
                                 keyBytes, comparison) != 0) {
                    return -1;
                }
                continue;
            }
            if (!earlyStop || comparison.result < 0) continue;
            // Every later record sorts below this one: only keys no longer than
            // the common start can still be prefixes of the key.
            std::size_t common = 0;
            while (common + 1 < std::min(entry.size(), key.size()) &&
                   entry[common] == key[common] && entry[common + 1] == key[common + 1]) {
                common += 2;
            }
            limit = std::min(limit, common);
            if (limit == 0 || static_cast<int>(limit / 2) < minimumKey) break;
        }
    }
    if (tail != 0 && minimumLength < 2) {
        const std::span<const std::uint8_t> tailBytes(index.data() + end - tail, tail);
        std::size_t at = 0;
        while (at < tailBytes.size()) {
            if (tailBytes[at] == kIndexFiller) {
                ++at;
                continue;
            }
            const std::size_t size = IndexRecordSize(tailBytes.subspan(at));
            if (size == 0) break;
            if ((tailBytes[at] & kIndexClassMask) != kIndexClassNotWord &&
                tdic_add_hit(m, kind, tailBytes.subspan(at), size, 0, KeyComparison{}) != 0) {
                return -1;
            }
            at += size;
        }
    }
    if (lengthMarks) {
        // Lengths of hits under a spelling variant go back to input characters.
        for (int h = hitsBefore; h < hitCount_; ++h) {
            int correction = 0;
            for (std::size_t i = 0; i + 1 < hits_[h].length && i < lengthMarks->size(); ++i) {
                correction += static_cast<signed char>((*lengthMarks)[i + 1]);
            }
            hits_[h].length = static_cast<std::uint8_t>(hits_[h].length + correction);
        }
    }
    return 0;
}

int DictionaryLookup::tdic_add_merged_hits(int m, int kind, std::uint32_t number,
                                           std::string_view key, int minimumKey) {
    // One walk of the merged index serves every dictionary of the position.
    const int slotNumber = DictionarySlot(kind, m);
    const std::span<const std::uint8_t> index(dictionaries_.Slot(slotNumber).index);
    const MergedHeadwordIndex& merged = dictionaries_.Headwords(number);
    const std::size_t floor = 2 * static_cast<std::size_t>(std::max(minimumKey, 1));
    const std::span<const MergedHeadwordIndex::Match> matches = MergedMatches(number, key);
    for (std::size_t k = 0; k < matches.size(); ++k) {
        const MergedHeadwordIndex::Match& match = matches[k];
        if (match.keyBytes < floor || !(matchKeySlots_[k] >> slotNumber & 1u)) continue;
        if (tdic_add_postings(m, kind, index, merged.Postings(match.key), match.keyBytes) != 0)
            return -1;
    }
    return 0;
}

int DictionaryLookup::tdic_add_postings(int m, int kind, std::span<const std::uint8_t> index,
                                        std::span<const MergedHeadwordIndex::Posting> postings,
                                        std::size_t keyBytes) {
    // Postings come by slot, ascending.
    const int slotNumber = DictionarySlot(kind, m);
    for (const MergedHeadwordIndex::Posting& posting : postings) {
        if (posting.slot < slotNumber) continue;
        if (posting.slot > slotNumber) break;
        if (!MergedHeadwordIndex::PostingHolds(index, posting, keyBytes) ||
            (index[posting.at] & kIndexClassMask) == kIndexClassNotWord)
            continue;
        if (tdic_add_hit(m, kind, index.subspan(posting.at, posting.size), posting.size - keyBytes,
                         keyBytes, KeyComparison{}) != 0) {
            return -1;
        }
    }
    return 0;
}

int DictionaryLookup::tdic_add_merged_tails(int m, int kind, std::uint32_t number) {
    const int slotNumber = DictionarySlot(kind, m);
    const MergedHeadwordIndex& merged = dictionaries_.Headwords(number);
    if (!(merged.TailSlots(number) >> slotNumber & 1u)) return 0;
    return tdic_add_postings(m, kind, dictionaries_.Slot(slotNumber).index, merged.Tails(number),
                             0);
}

std::span<const MergedHeadwordIndex::Match> DictionaryLookup::MergedMatches(std::uint32_t number,
                                                                            std::string_view key) {
    // Within a search the dictionaries are handed the same key: it is known
    // by where it lies (a search starts with no matches).
    if (!matchesValid_ || matchNumber_ != number || matchKey_.data() != key.data() ||
        matchKey_.size() != key.size()) {
        const MergedHeadwordIndex& merged = dictionaries_.Headwords(number);
        matchCount_ = merged.FindPrefixes(number, key, matches_);
        matchNumber_ = number;
        matchKey_ = key;
        matchesValid_ = true;
        // Every dictionary of the position reads its records of these keys and
        // its one-character words: their reads are started together.
        // The slots of a key's postings are told by the postings themselves,
        // which are read here anyway.
        // A damaged file's posting may name no slot: it is read as none.
        const auto prefetch = [this](const MergedHeadwordIndex::Posting& posting) {
            if (posting.slot >= kDictionarySlots) return 0u;
            __builtin_prefetch(dictionaries_.Slot(posting.slot).index.data() + posting.at);
            return 1u << posting.slot;
        };
        matchSlots_ = merged.TailSlots(number);
        for (std::size_t k = 0; k < matchCount_; ++k) {
            std::uint32_t slots = 0;
            for (const auto& posting : merged.Postings(matches_[k].key)) slots |= prefetch(posting);
            matchKeySlots_[k] = slots;
            matchSlots_ |= slots;
        }
        for (const auto& posting : merged.Tails(number)) prefetch(posting);
    }
    return std::span<const MergedHeadwordIndex::Match>(matches_).first(matchCount_);
}

int DictionaryLookup::tdic_search_run(int m, int kind, const Bucket& bucket, std::string_view key,
                                      std::uint8_t minimumLength) {
    const int exact = tdic_scan_run(m, kind, bucket, key, minimumLength, false, nullptr);
    if (exact < 0 || sokuonMode_ == 0 || kind == kFunctionWordDictionary) return exact;
    if (const int loose = tdic_scan_run(m, kind, bucket, key, minimumLength, true, nullptr);
        loose < 0) {
        return loose;
    }
    if (sokuonMode_ == 1 || placeholderSearch_) return 0;
    std::string whole;
    whole += static_cast<char>(firstCharacter_ >> 8);
    whole += static_cast<char>(firstCharacter_ & 0xFF);
    whole.append(key);
    std::string marks;
    const std::string variant = kana_variant(whole, &marks);
    if (variant != whole && variant.substr(0, 2) == whole.substr(0, 2)) {
        if (tdic_scan_run(m, kind, bucket, std::string_view(variant).substr(2), minimumLength, true,
                          &marks) < 0) {
            return -1;
        }
    }
    const std::string longVowel = long_vowel_variant(whole);
    if (longVowel != whole) {
        if (tdic_scan_run(m, kind, bucket, std::string_view(longVowel).substr(2), minimumLength,
                          true, nullptr) < 0) {
            return -1;
        }
    }
    return 0;
}

DictionaryLookup::SlotRun DictionaryLookup::FindSlotRun(int m, int kind,
                                                        std::string_view key) const {
    const DictionarySlotData& slot = dictionaries_.Slot(DictionarySlot(kind, m));
    if (!slot.Open()) return {};
    const int number = placeholderSearch_
                           ? kPlaceholderNumber
                           : CharacterNumber(static_cast<std::uint8_t>(firstCharacter_ >> 8),
                                             static_cast<std::uint8_t>(firstCharacter_));
    if (kind == kFunctionWordDictionary) {
        const FunctionWordTables& tables = dictionaries_.FunctionWords();
        if (tables.skipBitmap[number >> 3] & (0x80 >> (number & 7))) return {};
        const std::uint16_t jis =
            (placeholderSearch_ ? kDigitPlaceholder : firstCharacter_) & 0x7F7F;
        if ((jis >> 8) == 0x24) {
            const int k = (jis & 0xFF) - 0x20;
            if (k < 1 || k >= static_cast<int>(tables.kanaWords.size())) return {};
            if (tables.kanaWords[k] & kBucketEmpty) return {};
            return {SlotRun::kRun,
                    {tables.kanaWords[k], tables.kanaWords[k - 1], static_cast<std::uint32_t>(k)}};
        }
        for (std::size_t i = 0; i < tables.listedCodes.size(); ++i) {
            if (tables.listedCodes[i] != jis) continue;
            if (i + 1 >= tables.listedWords.size() || (tables.listedWords[i + 1] & kBucketEmpty)) {
                return {};
            }
            return {SlotRun::kRun,
                    {tables.listedWords[i + 1], tables.listedWords[i],
                     kListedRunNumbers + static_cast<std::uint32_t>(i)}};
        }
        return {};
    }
    if (number < 1) return {};
    // A run of the merged index is searched there, without the slot's tables.
    const auto character = static_cast<std::uint32_t>(number);
    const MergedHeadwordIndex& merged = dictionaries_.Headwords(character);
    const int slotNumber = DictionarySlot(kind, m);
    if (merged.Lacks(character, slotNumber)) return {};
    if (sokuonMode_ == 0 && key.size() >= 2 && merged.Covers(character, slotNumber) &&
        !(maskSwitch_ && key.find('\xA3') != std::string_view::npos)) {
        return {SlotRun::kMerged, {0, 0, character}};
    }
    if (slot.firstChars.size() != kFirstCharTableWords) return {};
    const std::uint32_t word = slot.firstChars[number];
    if (word & kBucketEmpty) return {};
    return {SlotRun::kRun, {word, slot.firstChars[number - 1], static_cast<std::uint32_t>(number)}};
}

int DictionaryLookup::tdic_search_slot(int m, int kind, std::string_view key,
                                       std::uint8_t minimumLength) {
    return SearchSlotRun(m, kind, FindSlotRun(m, kind, key), key, minimumLength);
}

int DictionaryLookup::SearchSlotRun(int m, int kind, const SlotRun& run, std::string_view key,
                                    std::uint8_t minimumLength) {
    switch (run.path) {
        case SlotRun::kMerged:
            // Most of the position's dictionaries hold none of its keys.
            MergedMatches(run.bucket.number, key);
            if (!(matchSlots_ >> DictionarySlot(kind, m) & 1u)) return 0;
            if (tdic_add_merged_hits(m, kind, run.bucket.number, key,
                                     std::max(0, minimumLength - 1)) < 0)
                return -1;
            return minimumLength < 2 ? tdic_add_merged_tails(m, kind, run.bucket.number) : 0;
        case SlotRun::kRun:
            return tdic_search_run(m, kind, run.bucket, key, minimumLength);
        case SlotRun::kNone:
            break;
    }
    return 0;
}

template <typename Visit>
int DictionaryLookup::ForEachSearchedSlot(std::uint32_t flags, std::uint8_t state,
                                          Visit&& visit) const {
    // Of a kind, the dictionaries its selection byte names, or the first alone.
    const auto kindSlots = [&](int kind, int selectionBitBase) {
        const std::uint32_t selection = flags >> selectionBitBase & 0xFF;
        if (selection == 0) return visit(0, kind);
        for (int m = 0; m < 8; ++m) {
            if (!(selection & (0x80u >> m))) continue;
            if (!dictionaries_.Slot(DictionarySlot(kind, m)).Open()) continue;
            if (const int result = visit(m, kind); result < 0) return result;
        }
        return 0;
    };
    int result = 0;
    if (userFirst_ && (flags & kUser)) {
        if (state & TranslationDictionaries::kStateNoUser) return -1;
        if ((result = kindSlots(kUserDictionary, 8)) < 0) return result;
    }
    if (flags & kFunctionWords) {
        if ((result = visit(0, kFunctionWordDictionary)) < 0) return result;
    }
    if (flags & kCommon) {
        if ((result = kindSlots(kCommonDictionary, 24)) < 0) return result;
    }
    if (flags & kTechnical) {
        if (state & TranslationDictionaries::kStateNoTechnical) return -1;
        if ((result = kindSlots(kTechnicalDictionary, 16)) < 0) return result;
    }
    if (!userFirst_ && (flags & kUser)) {
        if (state & TranslationDictionaries::kStateNoUser) return -1;
        if ((result = kindSlots(kUserDictionary, 8)) < 0) return result;
    }
    return 0;
}

std::size_t DictionaryLookup::PropertyText(const LookupResult& record,
                                           char (&out)[sizeof LookupResult::properties]) const {
    const int value = (record.classBytes[0] << 8 | record.classBytes[1]) & 0x7FFF;
    std::size_t size = 0;
    if (value) {
        const auto& table = dictionaries_.Slot(AddressSlot(record.address)).codeTable;
        if (table.size() >= kCodeTableSize) {
            const std::size_t row = table[kPosClassAt + record.classBytes[2]];
            for (int bit = 0; bit < 10 && size + 1 < sizeof out; ++bit) {
                if (!(value & (1 << bit))) continue;
                const std::string_view name =
                    CodeTableName(table, kFlagCountsAt + 20 * row + 2 * bit);
                const std::size_t n = std::min(name.size(), sizeof out - 1 - size);
                std::memcpy(out + size, name.data(), n);
                size += n;
            }
        }
    }
    out[size] = '\0';
    return size;
}

void DictionaryLookup::PropertyNames(LookupResult& record) const {
    PropertyText(record, record.properties);
}

bool DictionaryLookup::tdic_hit_masked(const LookupResult& record) const {
    // Without a mask nothing is masked: most searches ask nothing more.
    if (!maskSwitch_ || !mask_) return false;
    if (record.length && AddressKind(record.address) != 0 && std::strchr(record.properties, 'I')) {
        return false;
    }
    if (!mask_->Holds(record.word, record.attribute, nullptr)) return false;
    std::string label;
    if (!tdic_entry_label(dictionaries_, record.address, label)) label.clear();
    const std::string_view labelView = label;
    return mask_->Holds(record.word, record.attribute, &labelView);
}

void DictionaryLookup::tdic_merge_hit_group(LookupResult* records, int begin, int end) {
    // Most groups are one record, which takes in none: only its names are set.
    if (end - begin == 1) {
        PropertyNames(records[begin]);
        return;
    }
    // Only a main record's class bytes change, after its own test: each
    // record's test is read once.
    // The names are each record's final ones unless its class bytes take in
    // another record's.
    std::array<bool, kMaxLookupHits + 1> indeclinable{};
    std::array<bool, kMaxLookupHits + 1> absorbed{};
    for (int r = begin; r < end; ++r) {
        const std::size_t size = PropertyText(records[r], records[r].properties);
        indeclinable[r - begin] = std::memchr(records[r].properties, 'I', size) != nullptr;
    }
    for (int r = begin; r < end; ++r) {
        LookupResult& main = records[r];
        if (!main.length || AddressKind(main.address) == 0) continue;
        if (indeclinable[r - begin]) continue;
        for (int q = r + 1; q < end; ++q) {
            LookupResult& other = records[q];
            if (!other.length) continue;
            if (indeclinable[q - begin] || SameDictionary(main.address, other.address) ||
                AddressKind(other.address) == 0) {
                continue;
            }
            if (std::strcmp(main.attribute, other.attribute) != 0) {
                const bool nounMerge = AddressKind(main.address) == kCommonDictionary &&
                                       std::strcmp(main.attribute, "\xCE\xBE\xCC\xBE") == 0 &&
                                       AddressKind(other.address) >= kTechnicalDictionary &&
                                       (std::strcmp(other.attribute, "\xCC\xBE") == 0 ||
                                        std::strcmp(other.attribute, "\xA4\xB5\xA4\xB5") == 0);
                if (!nounMerge) continue;
            }
            const bool held = std::any_of(
                main.merged.begin(), main.merged.end(),
                [&](std::uint32_t a) { return a != 0 && SameDictionary(a, other.address); });
            if (held) continue;
            if (AddressKind(main.address) == kUserDictionary && userFirst_) continue;
            const auto slot = std::find(main.merged.begin(), main.merged.end(), 0u);
            if (slot == main.merged.end()) continue;
            *slot = other.address;
            if (main.classBytes[0] == 0 && main.classBytes[1] == 0) {
                std::copy_n(other.classBytes, 3, main.classBytes);
            } else {
                main.classBytes[0] |= other.classBytes[0];
                main.classBytes[1] |= other.classBytes[1];
            }
            if (!main.connectionKind) main.connectionKind = other.connectionKind;
            other.length = 0;
            absorbed[r - begin] = true;
        }
    }
    for (int r = begin; r < end; ++r) {
        if (absorbed[r - begin]) PropertyNames(records[r]);
    }
}

DictionaryLookup::RunsKnown DictionaryLookup::ReadRuns(std::uint32_t flags, std::uint8_t state,
                                                       std::string_view rest) const {
    const std::uint64_t id = RunsId(flags, state);
    if (runsFlags_ != id || runsByCharacter_.empty()) {
        runsByCharacter_.assign(kRunsCharacters, 0);
        decidingRuns_.clear();
        runsFlags_ = id;
    }
    std::uint32_t& known = runsByCharacter_[RunsIndex(firstCharacter_)];
    if (known != 0) return Known(known);
    DecidingRuns runs;
    // One a dictionary searched: room for the usual few, made once.
    runs.walk.reserve(8);
    const int walked = ForEachSearchedSlot(flags, state, [&](int m, int kind) {
        const SlotRun run = FindSlotRun(m, kind, rest);
        runs.walk.push_back({m, kind, run});
        if (run.path == SlotRun::kMerged) {
            // Every merged dictionary reads the same keys.
            runs.merged = true;
            runs.number = run.bucket.number;
        } else if (run.path == SlotRun::kRun) {
            // As tdic_scan_run reads the run: by halving when it is sorted.
            const DictionarySlotData& slot = dictionaries_.Slot(DictionarySlot(kind, m));
            const std::size_t start = BucketOffset(run.bucket.word);
            const std::size_t end = BucketOffset(run.bucket.end);
            const std::size_t tail = BucketTail(run.bucket.word);
            if (end > slot.index.size() || start > end || end - start < tail) return 0;
            const HeadwordIndex::Run indexed = slot.headwords.Find(run.bucket);
            if (!indexed.sorted) return -1;
            runs.sorted.push_back({DictionarySlot(kind, m), indexed.records});
        }
        return 0;
    });
    runs.decided = walked >= 0;
    static_assert(kRunsCharacters < 1u << kKnownPlaceBits && kLastBucket < 1 << 15);
    known = static_cast<std::uint32_t>(decidingRuns_.size() + 1) | runs.number << kKnownPlaceBits |
            (runs.decided && runs.merged && runs.sorted.empty() ? kKnownMergedAlone : 0);
    decidingRuns_.push_back(std::move(runs));
    return Known(known);
}

std::uint32_t DictionaryLookup::FindMemo(std::uint64_t hash, std::string_view memoKey) const {
    if (memoSlots_ == nullptr) return 0;
    constexpr std::size_t mask = kMemoSlots - 1;
    for (std::size_t at = hash & mask; memoSlots_[at].bits != 0; at = (at + 1) & mask) {
        const MemoSlot& slot = memoSlots_[at];
        if (!slot.Tagged(hash)) continue;
        const char* kept = Kept(slot.Kept());
        if (static_cast<std::uint8_t>(kept[kKeptKeyBytesAt]) == memoKey.size() &&
            std::memcmp(kept + kKeptKeyAt, memoKey.data(), memoKey.size()) == 0)
            return slot.Kept();
    }
    return 0;
}

inline std::uint32_t DictionaryLookup::SlotHolding(std::uint64_t search, FrontBytes text,
                                                   std::uint64_t hash) const {
    const FrontSlot& slot = frontSlots_[FrontIndex(hash)];
    if (slot.kept == 0 || slot.tag != FrontTag(hash)) return 0;
    // The memo key begins with the search and whether the text ends with
    // its deciding bytes, which follow.
    const char* const head = Kept(slot.kept);
    const char* const at = head + kKeptKeyAt;
    std::uint64_t kept;
    std::memcpy(&kept, at, sizeof kept);
    const std::size_t deciding = static_cast<std::uint8_t>(head[kKeptKeyBytesAt]) - sizeof kept;
    // Only searches decided within the slots' bytes are kept in them.
    if (deciding > kFrontBytes) return 0;
    const bool ends = kept >> 56 != 0;
    kept &= ~std::uint64_t{0} >> 8;
    // The memo keeps room to read kFrontBytes past a shorter key.
    FrontBytes bytes;
    std::memcpy(&bytes, at + sizeof kept, sizeof bytes);
    if (search >> 63) {
        if (search != DecidedSearch(kept, deciding, ends)) return 0;
        bytes = FrontText(bytes, deciding);
    } else {
        // A text that ends with its deciding bytes has no front slot.
        if (ends || search != FrontSearch(kept, deciding + 2)) return 0;
        bytes = FrontText(bytes, deciding) | FrontBytes{slot.parting} << (8 * deciding);
    }
    return bytes == text ? slot.kept : 0;
}

std::uint32_t DictionaryLookup::FindFront(std::uint64_t front, FrontBytes text,
                                          std::size_t keyBytes) const {
    // Unrolled, each probe's byte count is known where it is checked.
#pragma GCC unroll 8
    for (std::size_t n = 4; n <= kFrontBytes; n += 2) {
        if (n > keyBytes) break;
        if (const std::uint32_t kept = SlotHolding(FrontSearch(front, n), FrontText(text, n)))
            return kept;
    }
    // A key that ends there is its own deciding bytes.
    if (keyBytes > kFrontBytes) return 0;
    return SlotHolding(DecidedSearch(front, keyBytes, true), FrontText(text, keyBytes));
}

void DictionaryLookup::PrefetchFront(std::uint64_t front, FrontBytes text,
                                     std::size_t keyBytes) const {
    // Most searches are found in the slots of their first few bytes: only
    // those are read ahead.
#pragma GCC unroll 3
    for (std::size_t n = 4; n <= kProbedFrontBytes; n += 2) {
        if (n > keyBytes) break;
        __builtin_prefetch(
            &frontSlots_[FrontIndex(FrontHash(FrontSearch(front, n), FrontText(text, n)))]);
    }
    if (keyBytes <= kProbedFrontBytes)
        __builtin_prefetch(&frontSlots_[FrontIndex(
            FrontHash(DecidedSearch(front, keyBytes, true), FrontText(text, keyBytes)))]);
}

int DictionaryLookup::GetKept(std::uint32_t kept, LookupResult* results) const {
    const char* at = Kept(kept);
    // Each result's place follows from the one before: the reads of all
    // its lines are started at once, not one after another's parse.
    std::uint16_t bytes;
    std::memcpy(&bytes, at + kKeptBytesAt, sizeof bytes);
    constexpr std::uintptr_t kLine = 64;
    const auto first = reinterpret_cast<std::uintptr_t>(at) & ~(kLine - 1);
    for (std::uintptr_t line = first + kLine; line < reinterpret_cast<std::uintptr_t>(at) + bytes;
         line += kLine)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
    const int count = static_cast<std::uint8_t>(at[0]);
    at += kKeptKeyAt + static_cast<std::uint8_t>(at[kKeptKeyBytesAt]);
    for (int r = 0; r < count; ++r) {
        at = GetResult(at, results[r]);
        results[r].digitGroups[0] = '\0';
    }
    return count;
}

void DictionaryLookup::MakeMemoRoom() {
    // Each table on a cache line of its own; the bytes last, as they fill.
    constexpr std::size_t kLine = 64;
    constexpr auto lines = [](std::size_t bytes) { return (bytes + kLine - 1) / kLine * kLine; };
    constexpr std::size_t slotsBytes = lines(kMemoSlots * sizeof(MemoSlot));
    constexpr std::size_t frontBytes = lines(kFrontSlots * sizeof(FrontSlot));
    static_assert(std::is_trivially_copyable_v<MemoSlot> &&
                  std::is_trivially_copyable_v<FrontSlot>);
    DropMemoRoom();
    memoRoom_ = AreaMemory(slotsBytes + frontBytes + kMemoBytes);
    std::uint8_t* const room = memoRoom_.data();
    if (room == nullptr) return;
    // Zero bytes are empty slots: no slot is written before it is kept.
    memoSlots_ = reinterpret_cast<MemoSlot*>(room);
    frontSlots_ = reinterpret_cast<FrontSlot*>(room + slotsBytes);
    memoBytes_ = reinterpret_cast<char*>(room + slotsBytes + frontBytes);
    // Kept search 0 is none.
    memoBytesUsed_ = kKeptAlign;
}

void DictionaryLookup::DropMemoRoom() {
    memoRoom_ = AreaMemory();
    memoSlots_ = nullptr;
    frontSlots_ = nullptr;
    memoBytes_ = nullptr;
    memoBytesUsed_ = 0;
    memoCount_ = 0;
}

std::uint32_t DictionaryLookup::KeepMemo(std::uint64_t hash, std::string_view memoKey,
                                         const LookupResult* results, int count) {
    // The slots read kFrontBytes of a key that may be shorter.
    const std::size_t most = kKeptAlign + kKeptKeyAt + memoKey.size() + sizeof(FrontBytes) +
                             static_cast<std::size_t>(count) * kMaxKeptResultBytes;
    if (memoSlots_ == nullptr || memoCount_ >= kMaxMemo || most > kMemoBytes - memoBytesUsed_)
        MakeMemoRoom();
    if (memoSlots_ == nullptr) return 0;
    const auto kept = static_cast<std::uint32_t>(memoBytesUsed_ / kKeptAlign);
    constexpr std::size_t mask = kMemoSlots - 1;
    std::size_t at = hash & mask;
    while (memoSlots_[at].bits != 0) at = (at + 1) & mask;
    memoSlots_[at].bits = kept | MemoSlot::Tag(hash);
    char* const head = memoBytes_ + memoBytesUsed_;
    head[0] = static_cast<char>(count);
    head[kKeptKeyBytesAt] = static_cast<char>(memoKey.size());
    char* to = head + kKeptKeyAt;
    std::memcpy(to, memoKey.data(), memoKey.size());
    to += memoKey.size();
    for (int r = 0; r < count; ++r) to = PutResult(to, results[r]);
    static_assert(kKeptKeyAt + 0xFF + kMaxLookupResults * kMaxKeptResultBytes <= 0xFFFF);
    const auto bytes = static_cast<std::uint16_t>(to - head);
    std::memcpy(head + kKeptBytesAt, &bytes, sizeof bytes);
    const std::size_t used = static_cast<std::size_t>(to - memoBytes_);
    memoBytesUsed_ = (used + kKeptAlign - 1) / kKeptAlign * kKeptAlign;
    ++memoCount_;
    return kept;
}

std::optional<std::size_t> DictionaryLookup::DecidingBytes(RunsKnown read,
                                                           std::string_view key) const {
    const std::string_view rest = key.substr(2);
    // Without a second character only the one-character words are read.
    if (rest.size() < 2) return key.size();
    if (read.mergedAlone) {
        const std::size_t shared =
            dictionaries_.Headwords(read.number).LongestSharedStart(read.number, rest);
        return std::min(key.size(), 2 + (shared & ~std::size_t{1}));
    }
    if (!read.runs || !read.runs->decided) return std::nullopt;
    const DecidingRuns& runs = *read.runs;
    std::size_t shared = 0;
    if (runs.merged)
        shared = dictionaries_.Headwords(runs.number).LongestSharedStart(runs.number, rest);
    for (const auto& [slot, records] : runs.sorted) {
        const std::span<const std::uint8_t> area(dictionaries_.Slot(slot).index);
        shared = std::max(
            shared,
            HeadwordIndex::LongestSharedStart(
                records, [area](const HeadwordIndex::Record& record) { return record.Key(area); },
                rest));
    }
    return std::min(key.size(), 2 + (shared & ~std::size_t{1}));
}

int DictionaryLookup::multidic_search(std::uint32_t flags, std::string_view whole,
                                      bool mayHoldRow13, LookupResult* results,
                                      std::uint8_t minimumLength) {
    ++searches_;
    // As the dictionaries read it when they opened: what merging their
    // entries follows.
    searchMode_ = dictionaries_.SearchMode();
    userFirst_ = flags & kUserFirst;

    // Most texts are searched where they lie. One with row 13 (rare: most
    // texts are not walked for it) or whose key takes the high prefix is
    // copied behind room for the prefix, so the key is the same bytes.
    char keyBuffer[2 + kMaxKeyBytes];  // written before it is read
    const char* const word = whole.data();
    const std::size_t length = std::min(whole.size(), kMaxKeyBytes) & ~std::size_t{1};
    const char* text = word;
    if (mayHoldRow13 && std::memchr(word, 0xAD, length)) {
        char* const copy = keyBuffer + 2;
        std::memcpy(copy, word, length);
        for (std::size_t i = 0; i < length; i += 2) {
            if (static_cast<std::uint8_t>(copy[i]) == 0xAD) copy[i] = static_cast<char>(0xF5);
        }
        text = copy;
    }
    const std::uint8_t state = dictionaries_.State();
    if (state & 0x06) return -1;
    hitCount_ = 0;
    longest_ = 1;
    matchesValid_ = false;
    if (length < 2) return 0;
    const auto b1 = static_cast<std::uint8_t>(text[0]);
    const auto b2 = static_cast<std::uint8_t>(text[1]);
    if (b1 < 0xA1 || b1 == 0xFF || b2 < 0xA1 || b2 == 0xFF) return 0;
    const std::uint16_t jis = CodeAt(text) & 0x7F7F;
    if (jis >= 0x2800 && jis < 0x3021) return 0;

    // Keys from JIS 0x767E up are stored whole behind the high prefix.
    std::string_view key(text, length);
    if (jis >= 0x767E) {
        if (text == word) {
            std::memcpy(keyBuffer + 2, word, length);
            text = keyBuffer + 2;
        }
        keyBuffer[0] = static_cast<char>(kHighPrefix >> 8);
        keyBuffer[1] = static_cast<char>(kHighPrefix & 0xFF);
        key = std::string_view(keyBuffer, std::min(length + 2, kMaxKeyBytes));
    }
    if (userFirst_) minimumLength = static_cast<std::uint8_t>(length / 2);

    const bool digitFirst = CodeAt(text) >= 0xA3B0 && CodeAt(text) <= 0xA3B9;
    firstCharacter_ = CodeAt(key.data());
    auto searchAll = [&](std::string_view rest) {
        return ForEachSearchedSlot(flags, state, [&](int m, int kind) {
            return tdic_search_slot(m, kind, rest, minimumLength);
        });
    };
    placeholderSearch_ = false;
    leadGroup_.clear();
    leadExtra_ = 0;
    // Exact searches of sorted runs are decided by a few bytes of the text.
    // Made in place: at most the flags, four bytes and the key.
    char memoKeyBytes[sizeof(std::uint32_t) + 4 + kMaxKeyBytes + 4 + kMemoHashPad];
    static_assert(sizeof memoKeyBytes - kMemoHashPad <= 0xFF);  // a kept search's key length
    std::string_view memoKey;
    std::uint64_t memoHash = 0;
    const DecidingRuns* walk = nullptr;  // the dictionaries to read, when known
    std::uint64_t front = 0;             // the search, for the front slots; 0 none
    FrontBytes frontText = 0;    // the first kFrontBytes of the key, zeros after a shorter one
    std::size_t frontBytes = 0;  // the bytes the search's front slot reads; 0 none
    std::uint64_t decided = 0;   // the search's slot by its deciding bytes; 0 none
    FrontBytes decidedText = 0;
    if (sokuonMode_ == 0 && !maskSwitch_ && !userFirst_ && !digitFirst &&
        !dictionaries_.Options().verbose) {
        if (memoGeneration_ != dictionaries_.Generation()) {
            DropMemoRoom();
            runsByCharacter_.clear();
            memoGeneration_ = dictionaries_.Generation();
        }
        if (frontSlots_ != nullptr) {
            front = std::uint64_t{flags} | std::uint64_t{minimumLength} << 32 |
                    std::uint64_t{state} << 40 | std::uint64_t(searchMode_ & 0xFF) << 48;
            frontText = ReadFront(key.data(), key.size());
            // Most searches come at the character after the last one's, with
            // its flags: the slots of the next are read while this one's
            // words are registered, up to the last character of a sentence.
            if (whole.size() >= 2 + kProbedFrontBytes) {
                std::uint64_t next;
                std::memcpy(&next, whole.data() + 2, sizeof next);
                PrefetchFront(front, next, kProbedFrontBytes + 2);
            } else if (whole.size() >= 4) {
                const std::size_t nextBytes = (whole.size() - 2) & ~std::size_t{1};
                std::uint64_t next = 0;
                std::memcpy(&next, whole.data() + 2, nextBytes);
                PrefetchFront(front, next, nextBytes);
            }
            if (const std::uint32_t kept = FindFront(front, frontText, key.size())) {
                ++memoHits_;
                ++frontHits_;
                return GetKept(kept, results);
            }
        }
        // Read once here: a later read of another character may move it.
        const RunsKnown read =
            key.size() >= 4 ? RunsRead(flags, state, key.substr(2)) : RunsKnown{};
        if (const auto deciding = DecidingBytes(read, key)) {
            walk = read.runs;
            // Texts that agree on their first n bytes are decided alike when
            // fewer bytes decide them (and neither ends there).
            frontBytes = std::max<std::size_t>(4, *deciding + 2);
            if (front == 0 || frontBytes > std::min(key.size(), kFrontBytes)) frontBytes = 0;
            if (front != 0 && *deciding <= kFrontBytes) {
                decided = DecidedSearch(front, *deciding, *deciding == key.size());
                decidedText = FrontText(frontText, *deciding);
                if (const std::uint32_t kept = SlotHolding(decided, decidedText)) {
                    ++memoHits_;
                    if (frontBytes != 0) KeepFront(front, frontBytes, frontText, kept);
                    return GetKept(kept, results);
                }
            }
            char* at = memoKeyBytes;
            std::memcpy(at, &flags, sizeof flags);
            at += sizeof flags;
            *at++ = static_cast<char>(minimumLength);
            *at++ = static_cast<char>(state);
            *at++ = static_cast<char>(searchMode_);
            *at++ = static_cast<char>(*deciding == key.size());  // the text ends there
            std::memcpy(at, key.data(), *deciding);
            memoKey = std::string_view(memoKeyBytes,
                                       static_cast<std::size_t>(at - memoKeyBytes) + *deciding);
            std::memset(at + *deciding, 0, kMemoHashPad);
            memoHash = MemoHash(memoKey);
            if (const std::uint32_t kept = FindMemo(memoHash, memoKey)) {
                ++memoHits_;
                if (frontBytes != 0) KeepFront(front, frontBytes, frontText, kept);
                if (decided != 0) KeepSlot(decided, decidedText, kept);
                return GetKept(kept, results);
            }
        }
    }
    int searched = 0;
    if (walk) {
        // The dictionaries searchAll reads, in its order, as RunsRead found them.
        for (const auto& [m, kind, run] : walk->walk) {
            if ((searched = SearchSlotRun(m, kind, run, key.substr(2), minimumLength)) < 0) break;
        }
    } else {
        searched = searchAll(key.substr(2));
    }
    if (searched >= 0 && digitFirst) {
        placeholderSearch_ = true;
        const std::size_t group = digit_group_length(key);
        leadGroup_.assign(key.substr(0, group));
        leadExtra_ = static_cast<int>(group / 2) - 1;
        searched = searchAll(key.substr(group));
        placeholderSearch_ = false;
        leadGroup_.clear();
        leadExtra_ = 0;
    }
    if (searched < 0 && hitCount_ == 0) return -1;

    int count = RemoveDuplicateHits(key);
    const std::string_view input(text, length);
    bool many = false;
    int stored = 0;
    if (!maskSwitch_ && count < kMaxLookupResults && ExactHits(count, key, input)) {
        stored = OrderExactHits(count, results);
    } else {
        GroupEqualWords(count);
        count = SetDisplayStrings(count);
        many = count >= kMaxLookupResults;
        stored = OrderHits(count, input, results);
    }

    // Behind the high prefix the pseudo-character goes again; row 85 back to row 13.
    int user = 0;
    for (int r = 0; r < stored; ++r) {
        LookupResult& result = results[r];
        if (CodeAt(result.word) == kHighPrefix) {
            std::memmove(result.word, result.word + 2, std::strlen(result.word + 2) + 1);
            --result.length;
        }
        for (std::size_t i = 0; result.word[i] && result.word[i + 1]; i += 2) {
            if (static_cast<std::uint8_t>(result.word[i]) == 0xF5)
                result.word[i] = static_cast<char>(0xAD);
        }
        if (AddressKind(result.address) == kUserDictionary) ++user;
    }
    if (userFirst_) {
        if (!many) return user * 256 + (stored - user);
        int lead = 0;
        while (lead < stored && AddressKind(results[lead].address) == kUserDictionary) ++lead;
        return (stored - lead) * 256 + lead;
    }
    if (!memoKey.empty() && std::all_of(results, results + stored, [](const LookupResult& result) {
            return result.digitGroups[0] == '\0';
        })) {
        if (const std::uint32_t kept = KeepMemo(memoHash, memoKey, results, stored)) {
            if (frontBytes != 0) KeepFront(front, frontBytes, frontText, kept);
            if (decided != 0) KeepSlot(decided, decidedText, kept);
        }
    }
    return stored;
}

int DictionaryLookup::RemoveDuplicateHits(std::string_view key) {
    auto same = [](const LookupResult& a, const LookupResult& b) {
        return a.address == b.address && a.length == b.length && a.left == b.left &&
               a.right == b.right && a.connectionKind == b.connectionKind &&
               std::memcmp(a.classBytes, b.classBytes, 3) == 0 &&
               std::strcmp(a.attribute, b.attribute) == 0 && std::strcmp(a.word, b.word) == 0;
    };
    int count = 0;
    for (int h = 0; h < hitCount_; ++h) {
        bool duplicate = false;
        for (int k = 0; k < count && !duplicate; ++k) duplicate = same(hits_[k], hits_[h]);
        if (duplicate) continue;
        if (count != h) hits_[count] = hits_[h];
        ++count;
    }
    // A loose hit goes where an exact one of the same length and digits exists.
    auto exact = [&](const LookupResult& hit) {
        const std::size_t n = std::strlen(hit.word);
        return n <= key.size() && std::memcmp(hit.word, key.data(), n) == 0;
    };
    int kept = 0;
    for (int h = 0; h < count; ++h) {
        bool drop = false;
        if (!exact(hits_[h])) {
            for (int k = 0; k < count && !drop; ++k) {
                drop = k != h && hits_[k].length == hits_[h].length && exact(hits_[k]) &&
                       !tdic_hit_masked(hits_[k]) &&
                       std::strcmp(hits_[k].digitGroups, hits_[h].digitGroups) == 0;
            }
        }
        if (drop) continue;
        if (kept != h) hits_[kept] = hits_[h];
        ++kept;
    }
    return kept;
}

void DictionaryLookup::GroupEqualWords(int count) {
    std::array<int, kMaxLookupHits + 1> group{};
    bool ordered = true;
    for (int h = 0; h < count; ++h) {
        group[h] = h;
        for (int k = 0; k < h; ++k) {
            if (hits_[k].length == hits_[h].length &&
                std::strcmp(hits_[k].word, hits_[h].word) == 0) {
                group[h] = group[k];
                break;
            }
        }
        ordered = ordered && (h == 0 || group[h] >= group[h - 1]);
    }
    if (ordered) return;
    std::array<int, kMaxLookupHits + 1> order{};
    for (int h = 0; h < count; ++h) order[h] = h;
    std::stable_sort(order.begin(), order.begin() + count,
                     [&](int a, int b) { return group[a] < group[b]; });
    for (int h = 0; h < count; ++h) working_[h] = hits_[order[h]];
    std::copy_n(working_.begin(), count, hits_.begin());
}

int DictionaryLookup::SetDisplayStrings(int count) {
    int kept = 0;
    for (int h = 0; h < count; ++h) {
        if (maskSwitch_) {
            bool broken = false;
            std::string shown = DisplayString(hits_[h], broken);
            if (broken) continue;  // a placeholder without its digit group
            expanded_[kept] = std::move(shown);
        }
        if (kept != h) hits_[kept] = hits_[h];
        display_[kept] =
            maskSwitch_ ? std::string_view(expanded_[kept]) : std::string_view(hits_[kept].word);
        ++kept;
    }
    return kept;
}

bool DictionaryLookup::ExactHits(int count, std::string_view key, std::string_view input) const {
    // Each hit's word the key's first characters, as many as its length, and
    // the input beginning with all of them or with none.
    int atInput = 0;
    for (int h = 0; h < count; ++h) {
        const LookupResult& hit = hits_[h];
        const std::size_t bytes = 2u * hit.length;
        if (hit.digitGroups[0] != '\0' || bytes > key.size() ||
            strnlen(hit.word, sizeof hit.word) != bytes ||
            std::memcmp(hit.word, key.data(), bytes) != 0)
            return false;
        atInput += input.substr(0, bytes) == std::string_view(hit.word, bytes);
    }
    return atInput == 0 || atInput == count;
}

int DictionaryLookup::OrderExactHits(int count, LookupResult* results) {
    // With one word a length, OrderHits takes a length's hits in the order
    // found, all in one pass over them, after GroupEqualWords has moved
    // nothing across lengths: longest first, each length's run merged.
    std::bitset<256> lengths;
    for (int h = 0; h < count; ++h) lengths.set(hits_[h].length);
    int stored = 0;
    for (int L = longest_; L >= 0; --L) {
        if (!lengths.test(L)) continue;
        const int before = stored;
        for (int h = 0; h < count; ++h) {
            if (hits_[h].length == L) results[stored++] = hits_[h];
        }
        tdic_merge_hit_group(results, before, stored);
        int kept = before;
        for (int r = before; r < stored; ++r) {
            if (results[r].length == 0) continue;
            if (kept != r) results[kept] = results[r];
            ++kept;
        }
        stored = kept;
    }
    return stored;
}

int DictionaryLookup::OrderHits(int count, std::string_view input, LookupResult* results) {
    // Up to 17 hits go straight to the results, longest first; more go shortest
    // first through the working list and are cut at 18.
    const bool many = count >= kMaxLookupResults;
    LookupResult* out = many ? working_.data() : results;
    const int capacity = many ? kMaxLookupHits : kMaxLookupResults;
    int stored = 0;
    std::array<bool, kMaxLookupHits + 1> placed{};
    auto store = [&](int h) {
        placed[h] = true;
        if (stored >= capacity) {
            if (dictionaries_.Options().verbose) {
                std::printf("\n\ndicdic overflow: %s(%s) will be ignored\n\n", hits_[h].word,
                            hits_[h].attribute);
            }
            return;
        }
        out[stored++] = hits_[h];
    };
    auto passes = [&](int L) {
        const int before = stored;
        for (int h = 0; h < count; ++h) {
            if (placed[h] || hits_[h].length != L) continue;
            const std::size_t over = std::max<std::size_t>(display_[h].size(), 2u * L);
            if (input.substr(0, over) == display_[h]) store(h);
        }
        for (int h = 0; h < count; ++h) {
            if (!placed[h] && hits_[h].length == L && display_[h].size() == 2u * L) store(h);
        }
        // Then the rest, longer displayed words first.
        std::array<int, kMaxLookupHits + 1> rest;
        int restCount = 0;
        for (int h = 0; h < count; ++h) {
            if (!placed[h] && hits_[h].length == L && display_[h].size() >= 2 &&
                display_[h].size() <= 2u * longest_) {
                rest[restCount++] = h;
            }
        }
        std::stable_sort(rest.begin(), rest.begin() + restCount,
                         [&](int a, int b) { return display_[a].size() > display_[b].size(); });
        for (int i = 0; i < restCount; ++i) store(rest[i]);
        // Merge runs of equal words among the records just stored, then drop masked ones.
        int runStart = before;
        for (int r = before + 1; r <= stored; ++r) {
            if (r == stored || std::strcmp(out[r].word, out[runStart].word) != 0) {
                tdic_merge_hit_group(out, runStart, r);
                runStart = r;
            }
        }
        int kept = before;
        for (int r = before; r < stored; ++r) {
            if ((!many || out[r].length) && tdic_hit_masked(out[r])) continue;
            if (!many && out[r].length == 0) continue;
            if (kept != r) out[kept] = out[r];
            ++kept;
        }
        stored = kept;
    };
    // A length no hit has would be three empty scans of the hits.
    std::bitset<256> lengths;
    for (int h = 0; h < count; ++h) lengths.set(hits_[h].length);
    if (!many) {
        for (int L = longest_; L >= 0 && stored < kMaxLookupResults; --L) {
            if (lengths.test(L)) passes(L);
        }
        return stored;
    }
    for (int L = 1; L <= longest_; ++L) {
        if (lengths.test(L)) passes(L);
    }
    int copied = 0;
    for (int r = 0; r < stored && copied < kMaxLookupResults; ++r) {
        if (working_[r].length == 0 || tdic_hit_masked(working_[r])) continue;
        results[copied++] = working_[r];
    }
    return copied;
}

}  // namespace je
