#include "je-engine/analysis/merged_headword_index.h"

#include <array>

#include "je-engine/dictionary/translation_dictionary_format.h"

namespace je {

void MergedHeadwordIndex::Clear() {
    areas_ = {};
    keys_ = {};
    postingFirst_ = {0};
    postings_ = {};
    tails_ = {};
    runs_ = {};
}

void MergedHeadwordIndex::Reserve(std::size_t records) {
    // An upper bound: pages never written to are never mapped in.
    keys_.reserve(records);
    postingFirst_.reserve(records + 1);
    postings_.reserve(records);
}

void MergedHeadwordIndex::AddCharacter(std::uint32_t number, std::span<const SlotRun> runs,
                                       std::uint32_t emptySlots) {
    if (number >= runs_.size()) runs_.resize(number + 1);
    CharacterRun& merged = runs_[number];
    merged.first = static_cast<std::uint32_t>(keys_.size());
    merged.emptySlots = emptySlots;
    merged.firstTail = static_cast<std::uint32_t>(tails_.size());
    for (const SlotRun& run : runs) {
        merged.slots |= 1u << run.slot;
        areas_[run.slot] = run.index;
        // Read as the lookup reads a tail: filler skipped, a cut record ends it.
        const std::span<const std::uint8_t> tail = run.index.subspan(run.tailAt, run.tailBytes);
        std::size_t at = 0;
        while (at < tail.size()) {
            if (tail[at] == tdic_format::kIndexFiller) {
                ++at;
                continue;
            }
            const std::size_t size = tdic_format::IndexRecordSize(tail.subspan(at));
            if (size == 0) break;
            tails_.push_back({static_cast<std::uint32_t>(run.tailAt + at),
                              static_cast<std::uint16_t>(size),
                              static_cast<std::uint8_t>(run.slot)});
            at += size;
        }
    }
    merged.tailCount = static_cast<std::uint32_t>(tails_.size()) - merged.firstTail;
    if (runs.size() == 1) {
        // Nothing to interleave: the run's keys in its order.
        for (const HeadwordIndex::Record& record : runs[0].run.records)
            AddPosting(merged, record, record.Key(runs[0].index), runs[0].slot);
    } else {
        MergeRuns(merged, runs);
    }
    merged.count = static_cast<std::uint32_t>(keys_.size()) - merged.first;
}

void MergedHeadwordIndex::MergeRuns(const CharacterRun& merged, std::span<const SlotRun> runs) {
    // Each run sorts descending already: take the greatest key of all runs
    // each time, the earlier run first on a tie, so a key's postings come by
    // dictionary and in file order.
    std::array<std::size_t, 32> next{};
    auto keyOf = [&](std::size_t r) { return runs[r].run.records[next[r]].Key(runs[r].index); };
    for (;;) {
        std::size_t best = runs.size();
        for (std::size_t r = 0; r < runs.size(); ++r) {
            if (next[r] == runs[r].run.records.size()) continue;
            if (best == runs.size()) {
                best = r;
                continue;
            }
            const HeadwordIndex::Record& record = runs[r].run.records[next[r]];
            if (record.Compare(runs[r].index, keyOf(best),
                               runs[best].run.records[next[best]].head) > 0)
                best = r;
        }
        if (best == runs.size()) break;
        AddPosting(merged, runs[best].run.records[next[best]], keyOf(best), runs[best].slot);
        ++next[best];
    }
}

void MergedHeadwordIndex::AddPosting(const CharacterRun& merged,
                                     const HeadwordIndex::Record& record, std::string_view key,
                                     int slot) {
    if (keys_.size() == merged.first || keys_.back().head != record.head ||
        KeyText(keys_.back()) != key) {
        keys_.push_back({record.head, record.at + record.size - record.keyBytes, record.keyBytes,
                         static_cast<std::uint8_t>(slot)});
        postingFirst_.push_back(postingFirst_.back());
    }
    postings_.push_back({record.at, record.size, static_cast<std::uint8_t>(slot)});
    ++postingFirst_.back();
}

std::size_t MergedHeadwordIndex::FindPrefixes(std::uint32_t number, std::string_view key,
                                              std::span<Match, kMaxMatches> out) const {
    if (number >= runs_.size()) return 0;
    const CharacterRun& merged = runs_[number];
    std::size_t count = 0;
    HeadwordIndex::ForEachPrefixOf(
        std::span<const Key>(keys_).subspan(merged.first, merged.count),
        [this](const Key& found) { return KeyText(found); }, key, 1,
        [&](const Key& found) {
            if (count == out.size()) return false;
            out[count++] = {static_cast<std::uint32_t>(&found - keys_.data()), found.keyBytes};
            return true;
        });
    return count;
}

std::size_t MergedHeadwordIndex::MemoryBytes() const {
    return keys_.capacity() * sizeof(Key) + postingFirst_.capacity() * sizeof(std::uint32_t) +
           (postings_.capacity() + tails_.capacity()) * sizeof(Posting) +
           runs_.capacity() * sizeof(CharacterRun);
}

}  // namespace je
