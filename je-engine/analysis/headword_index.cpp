#include "je-engine/analysis/headword_index.h"

#include <algorithm>

#include "je-engine/dictionary/translation_dictionary_format.h"

namespace je {

using namespace tdic_format;

namespace {

constexpr std::uint32_t kNoRun = UINT32_MAX;

std::uint64_t RunKey(const IndexRun& run) { return std::uint64_t{run.word} << 32 | run.end; }

}  // namespace

IndexRecord ReadIndexRecord(std::span<const std::uint8_t> bytes) {
    IndexRecord record;
    record.size = IndexRecordSize(bytes);
    if (record.size == 0) return record;
    const std::uint8_t lengthCode = bytes[0] >> kIndexLengthShift & kIndexLengthMask;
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

void HeadwordIndex::Build(std::span<const std::uint8_t> index, std::span<const IndexRun> runs) {
    Clear();
    for (const IndexRun& run : runs) {
        if (run.word & kBucketEmpty) continue;
        const std::size_t start = BucketOffset(run.word);
        const std::size_t end = BucketOffset(run.end);
        const std::size_t tail = BucketTail(run.word);
        if (end > index.size() || start > end || end - start < tail) continue;
        const std::span<const std::uint8_t> body = index.subspan(start, end - start - tail);
        std::size_t at = 0;
        if (run.word & kBucketSubIndex) {
            if (body.empty()) continue;
            at = body[0] ? 2u * body[0] - 1 : 1;
        }
        Entry entry{RunKey(run), static_cast<std::uint32_t>(records_.size()), 0, true};
        std::string_view previous;
        while (at < body.size()) {
            if (body[at] == kIndexFiller) {
                ++at;
                continue;
            }
            const IndexRecord record = ReadIndexRecord(body.subspan(at));
            if (record.size == 0) break;
            const std::string_view key(
                reinterpret_cast<const char*>(body.data() + at + record.keyAt), record.keyBytes);
            if (key.empty() || key.find('\0') != std::string_view::npos ||
                (entry.count > 0 && key > previous)) {
                entry.sorted = false;
            }
            previous = key;
            records_.push_back({static_cast<std::uint32_t>(start + at),
                                static_cast<std::uint16_t>(record.size),
                                static_cast<std::uint16_t>(record.keyBytes), KeyHead(key)});
            ++entry.count;
            at += record.size;
        }
        if (run.number >= byNumber_.size()) byNumber_.resize(run.number + 1, kNoRun);
        byNumber_[run.number] = static_cast<std::uint32_t>(runs_.size());
        runs_.push_back(entry);
    }
}

HeadwordIndex::Run HeadwordIndex::Find(const IndexRun& run) const {
    if (run.number >= byNumber_.size() || byNumber_[run.number] == kNoRun) return {};
    const Entry* found = &runs_[byNumber_[run.number]];
    if (found->run != RunKey(run)) return {};
    return {std::span<const Record>(records_).subspan(found->first, found->count), found->sorted};
}

}  // namespace je
