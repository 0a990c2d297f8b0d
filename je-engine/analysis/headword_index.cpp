/*
 * Turns the packed headword index of a dictionary into a flat table of records that can be
 * searched without walking the buckets again. Build passes each run that is not empty to ReadRun,
 * which appends its records to records_; runs_ notes where they lie and whether they are sorted,
 * and byNumber_ leads from a run's number to that note. Find returns a view into records_, so a
 * later Build or Clear ends its use.
 */
#include "je-engine/analysis/headword_index.h"

#include <algorithm>
#include <cstring>

#include "je-engine/dictionary/translation_dictionary_format.h"

namespace je {

using namespace tdic_format;

namespace {

constexpr std::uint32_t kNoRun = UINT32_MAX;

std::uint64_t RunKey(const IndexRun& run) { return std::uint64_t{run.word} << 32 | run.end; }

// Whether a key holds a zero byte; `head` is its KeyHead.
bool HoldsZeroByte(std::string_view key, std::uint64_t head) {
    if (key.size() > 8 && std::memchr(key.data() + 8, 0, key.size() - 8)) return true;
    // Past a shorter key the head's bytes are set, so only the key's can be zero.
    const std::size_t n = std::min<std::size_t>(key.size(), 8);
    // Eight bytes are taken as they stand, since a shift by 64 would be undefined. For a key of
    // two bytes the shift is 16 and the low 48 bits are set.
    const std::uint64_t bytes = n == 8 ? head : head | ~std::uint64_t{0} >> (8 * n);
    return ((bytes - 0x0101010101010101ull) & ~bytes & 0x8080808080808080ull) != 0;
}

}  // namespace

IndexRecord ReadIndexRecord(std::span<const std::uint8_t> bytes) {
    IndexRecord record;
    record.size = IndexRecordSize(bytes);
    if (record.size == 0) return record;
    const std::uint8_t lengthCode = bytes[0] >> kIndexLengthShift & kIndexLengthMask;
    // In the long form a length byte of 5 gives 2 * 5 + 14 = 24 key bytes. The key closes the
    // record, so its place is counted back from the end.
    record.keyBytes =
        lengthCode == kIndexLongLength ? 2u * bytes[kIndexHeaderSize] + 14 : 2u * lengthCode;
    record.keyAt = record.size - record.keyBytes;
    return record;
}

void HeadwordIndex::Clear() {
    records_.clear();
    runs_.clear();
    byNumber_.clear();
}

std::optional<bool> HeadwordIndex::ReadRun(std::span<const std::uint8_t> index, const IndexRun& run,
                                           std::vector<Record>& out) {
    const std::size_t start = BucketOffset(run.word);
    const std::size_t end = BucketOffset(run.end);
    const std::size_t tail = BucketTail(run.word);
    // This check and the one for an empty body come before the first append, so a refused run
    // leaves `out` as it was.
    if (end > index.size() || start > end || end - start < tail) return std::nullopt;
    const std::span<const std::uint8_t> body = index.subspan(start, end - start - tail);
    std::size_t at = 0;
    if (run.word & kBucketSubIndex) {
        if (body.empty()) return std::nullopt;
        // A first byte of 3 puts the first record at 5, a first byte of 0 at 1.
        at = body[0] ? 2u * body[0] - 1 : 1;
    }
    const std::size_t first = out.size();
    bool sorted = true;
    std::string_view previous;
    std::uint64_t previousHead = 0;
    while (at < body.size()) {
        if (body[at] == kIndexFiller) {
            ++at;
            continue;
        }
        const std::size_t size = IndexRecordSize(body.subspan(at));
        // Without a size there is no next position: the run ends here and the records before it
        // are kept.
        if (size == 0) break;
        const std::uint8_t lengthCode = body[at] >> kIndexLengthShift & kIndexLengthMask;
        const std::size_t keyBytes = lengthCode == kIndexLongLength
                                         ? 2u * body[at + kIndexHeaderSize] + 14
                                         : 2u * lengthCode;
        const std::string_view key(
            reinterpret_cast<const char*>(body.data() + at + size - keyBytes), keyBytes);
        const Record record{static_cast<std::uint32_t>(start + at),
                            static_cast<std::uint16_t>(size), static_cast<std::uint16_t>(keyBytes),
                            KeyHead(key)};
        // Keys without zero bytes order as their heads do: the bytes are read
        // only when the heads agree.
        if (sorted) {
            // Descending order, equal keys allowed. Once cleared the flag stays clear, yet the
            // records are still added.
            sorted = !key.empty() && !HoldsZeroByte(key, record.head) &&
                     (out.size() == first || record.Compare(index, previous, previousHead) <= 0);
        }
        previous = key;
        previousHead = record.head;
        out.push_back(record);
        at += size;
    }
    return sorted;
}

void HeadwordIndex::Build(std::span<const std::uint8_t> index, std::span<const IndexRun> runs) {
    Clear();
    for (const IndexRun& run : runs) {
        if (run.word & kBucketEmpty) continue;
        const auto first = static_cast<std::uint32_t>(records_.size());
        const std::optional<bool> sorted = ReadRun(index, run, records_);
        if (!sorted) continue;
        if (run.number >= byNumber_.size()) byNumber_.resize(run.number + 1, kNoRun);
        byNumber_[run.number] = static_cast<std::uint32_t>(runs_.size());
        runs_.push_back(
            {RunKey(run), first, static_cast<std::uint32_t>(records_.size()) - first, *sorted});
    }
}

HeadwordIndex::Run HeadwordIndex::Find(const IndexRun& run) const {
    if (run.number >= byNumber_.size() || byNumber_[run.number] == kNoRun) return {};
    const Entry* found = &runs_[byNumber_[run.number]];
    // The number alone is not enough: a run with other bucket words than the one built under it
    // gets an empty result.
    if (found->run != RunKey(run)) return {};
    return {std::span<const Record>(records_).subspan(found->first, found->count), found->sorted};
}

}  // namespace je
