#include "je-engine/analysis/merged_headword_index.h"

#include <algorithm>
#include <array>
#include <functional>

#include "je-engine/dictionary/translation_dictionary_format.h"

namespace je {

void MergedHeadwordIndex::Clear() {
    areas_ = {};
    keys_ = {};
    postingFirst_ = {0};
    postings_ = {};
    tails_ = {};
    runs_ = {};
    groupCodes_ = {};
    groupStarts_ = {};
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
    merged.firstGroup = static_cast<std::uint32_t>(groupCodes_.size());
    for (std::uint32_t k = merged.first; k < keys_.size(); ++k) {
        const auto code = static_cast<std::uint16_t>(keys_[k].head >> 48);
        if (k == merged.first || code != groupCodes_.back()) {
            groupCodes_.push_back(code);
            groupStarts_.push_back(k);
        }
    }
    merged.groupCount = static_cast<std::uint32_t>(groupCodes_.size()) - merged.firstGroup;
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
            const HeadwordIndex::Record& leading = runs[best].run.records[next[best]];
            // Most keys part within their heads: the leading key's bytes are
            // found only when the heads agree.
            if (record.head != leading.head
                    ? record.head > leading.head
                    : record.Compare(runs[r].index, keyOf(best), leading.head) > 0)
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

std::span<const MergedHeadwordIndex::Key> MergedHeadwordIndex::Group(std::uint32_t number,
                                                                     std::string_view key) const {
    if (number >= runs_.size() || key.size() < 2) return {};
    const CharacterRun& merged = runs_[number];
    // Every prefix of two bytes or more lies in the group of the key's first two.
    const auto code = static_cast<std::uint16_t>(static_cast<std::uint8_t>(key[0]) << 8 |
                                                 static_cast<std::uint8_t>(key[1]));
    const auto codes =
        std::span<const std::uint16_t>(groupCodes_).subspan(merged.firstGroup, merged.groupCount);
    const auto group = std::lower_bound(codes.begin(), codes.end(), code, std::greater<>());
    if (group == codes.end() || *group != code) return {};
    const std::size_t g = merged.firstGroup + static_cast<std::size_t>(group - codes.begin());
    const std::size_t begin = groupStarts_[g];
    const std::size_t end = g + 1 < merged.firstGroup + merged.groupCount
                                ? groupStarts_[g + 1]
                                : merged.first + merged.count;
    return std::span<const Key>(keys_).subspan(begin, end - begin);
}

std::size_t MergedHeadwordIndex::FindPrefixes(std::uint32_t number, std::string_view key,
                                              std::span<Match, kMaxMatches> out) const {
    std::size_t count = 0;
    HeadwordIndex::ForEachPrefixOf(
        Group(number, key), [this](const Key& found) { return KeyText(found); }, key, 1,
        [&](const Key& found) {
            if (count == out.size()) return false;
            out[count++] = {static_cast<std::uint32_t>(&found - keys_.data()), found.keyBytes};
            return true;
        });
    return count;
}

std::size_t MergedHeadwordIndex::LongestSharedStart(std::uint32_t number,
                                                    std::string_view key) const {
    // Outside the key's group no key shares its first character.
    const std::span<const Key> group = Group(number, key);
    if (group.empty()) return std::min<std::size_t>(key.size(), 1);
    return HeadwordIndex::LongestSharedStart(
        group, [this](const Key& found) { return KeyText(found); }, key);
}

std::size_t MergedHeadwordIndex::MemoryBytes() const {
    return keys_.capacity() * sizeof(Key) + postingFirst_.capacity() * sizeof(std::uint32_t) +
           (postings_.capacity() + tails_.capacity()) * sizeof(Posting) +
           runs_.capacity() * sizeof(CharacterRun) +
           groupCodes_.capacity() * sizeof(std::uint16_t) +
           groupStarts_.capacity() * sizeof(std::uint32_t);
}

}  // namespace je
