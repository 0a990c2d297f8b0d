// The layout of the co-occurrence dictionary (".jkd"), shared by the engine's
// reader and the maintenance library, its only writer: a header of two page
// counts and two indexes (rule records, pair records), then 2048-byte pages
// of records sorted by headword. Records are encoded and walked here alone;
// a walk never reads past the bytes it is given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace je {

namespace cooccurrence_format {
constexpr std::size_t kIndexEntryBytes = 104;
constexpr std::size_t kIndexKeyBytes = 100;
constexpr std::size_t kRuleIndexEntries = 1000;
constexpr std::size_t kPairIndexEntries = 200;
constexpr std::size_t kRuleCountAt = 0;
constexpr std::size_t kPairCountAt = 2;
constexpr std::size_t kRuleIndexAt = 4;
constexpr std::size_t kPairIndexAt = kRuleIndexAt + kRuleIndexEntries * kIndexEntryBytes;
constexpr std::size_t kPagesAt = kPairIndexAt + kPairIndexEntries * kIndexEntryBytes;  // 124804
constexpr std::size_t kPageBytes = 2048;
constexpr std::uint8_t kRulePage = 1;
constexpr std::uint8_t kPairPage = 2;
constexpr std::size_t kRuleEndBytes = 2;  // an int16 zero after the last rule record
constexpr std::size_t kPairEndBytes = 1;  // a zero byte after the last pair record
constexpr int kConditions = 5;
// Limits of the records: a headword fits an index key, a pair key and a
// condition their slots, a record its length field and one page.
constexpr std::size_t kHeadwordLimit = kIndexKeyBytes - 1;
constexpr std::size_t kPairKeyBytes = 39;
constexpr std::size_t kConditionBytes = 79;
constexpr std::size_t kPairRecordBytes = 255;
constexpr std::size_t kRuleRecordBytes = kPageBytes - 1 - 2 - kRuleEndBytes;  // 2043
// The full-width space: the first pair index key of every file.
constexpr std::string_view kFirstPairKey = "\xA1\xA1";
// The pair records' type marks, "共機" and "共接".
constexpr std::string_view kMarkFunction = "\xB6\xA6\xB5\xA1";
constexpr std::string_view kMarkConnective = "\xB6\xA6\xC0\xDC";

inline std::int16_t Int16At(std::string_view bytes, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                     static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}
inline void PutInt16(std::string& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}
}  // namespace cooccurrence_format

// One rule record: a rule of a headword with its number among the rules of
// that headword (from 1) and the value its author gave.
struct KyokiRule {
    std::string entry;
    std::string pos;
    std::int32_t number = 0;
    std::int32_t value = 0;
    std::string type;  // "verb", "meishi_kinou_yogen" or "bun_setsuzoku"
    std::string rule;
};

// One pair record: its key, the type mark that becomes the word's part of
// speech ("共機" or "共接"), the rule it belongs to and its conditions.
struct KyokiPair {
    std::string key;
    std::string mark;
    std::int32_t number = 0;
    std::uint8_t form = 0;  // verb form code of the rule's head part
    std::string nearBefore;
    std::array<std::string, cooccurrence_format::kConditions> before;
    std::string nearAfter;
    std::array<std::string, cooccurrence_format::kConditions> after;
};

// A record with its two-byte (rule) or one-byte (pair) length in front.
std::string EncodeRuleRecord(const KyokiRule& rule);
std::string EncodePairRecord(const KyokiPair& pair);

// Walks the records of a page's bytes in use (the kind byte first): calls
// `visit` with each record, the offset of its length field and the bytes it
// takes with that field, until the end marker, the end of the bytes or a
// record running past them, or until `visit` returns false.
using RuleVisitor = std::function<bool(const KyokiRule& rule, std::size_t at, std::size_t bytes)>;
using PairVisitor = std::function<bool(const KyokiPair& pair, std::size_t at, std::size_t bytes)>;
void ForEachRuleRecord(std::string_view page, const RuleVisitor& visit);
void ForEachPairRecord(std::string_view page, const PairVisitor& visit);
// The same walks handing only each record's headword or key (searches
// decode the records they take).
using KeyVisitor = std::function<bool(std::string_view key, std::size_t at, std::size_t bytes)>;
void ForEachRuleKey(std::string_view page, const KeyVisitor& visit);
void ForEachPairKey(std::string_view page, const KeyVisitor& visit);
// One record, its length field first, as a walk hands it.
KyokiRule DecodeRuleRecord(std::string_view record);
KyokiPair DecodePairRecord(std::string_view record);

}  // namespace je
