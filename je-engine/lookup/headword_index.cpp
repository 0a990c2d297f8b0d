/*
 * Build scans each non-empty run into one shared record array and notes the slice it filled, its
 * sort flag and its number; Find follows the number back to that slice. What Find returns views
 * the shared array, so a later Build or Clear invalidates it.
 */
#include "je-engine/lookup/headword_index.h"

#include <algorithm>

#include "je-engine/dictionary/translation_dictionary_format.h"

namespace je {

using namespace tdic_format;

namespace {

constexpr std::uint32_t kNoRun = UINT32_MAX;

std::uint64_t RunKey(const IndexRun& run) { return std::uint64_t{run.word} << 32 | run.end; }

}  // namespace

void HeadwordIndex::Clear() {
    records_.clear();
    runs_.clear();
    byNumber_.clear();
}

void HeadwordIndex::Build(std::span<const std::uint8_t> index, std::span<const IndexRun> runs) {
    Clear();
    for (const IndexRun& run : runs) {
        if (run.word & kBucketEmpty) continue;
        const auto first = static_cast<std::uint32_t>(records_.size());
        const std::optional<bool> sorted =
            ScanRun(index, run, [this](const Record& record) { records_.push_back(record); });
        // A run out of bounds gives none before any record is visited, so there is nothing
        // appended to undo.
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
    // The number alone could come with other table words, so both words must match the indexed run
    // too.
    if (found->run != RunKey(run)) return {};
    return {std::span<const Record>(records_).subspan(found->first, found->count), found->sorted};
}

}  // namespace je
