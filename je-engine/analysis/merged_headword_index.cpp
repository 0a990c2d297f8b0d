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
    pending_ = {};
    parts_ = {};
    groupCodes_ = {};
    groups_ = {};
    coded_ = {};
}

void MergedHeadwordIndex::Reserve(std::size_t records) {
    // An upper bound: pages never written to are never mapped in.
    keys_.reserve(records);
    postingFirst_.reserve(records + 1);
    postings_.reserve(records);
    pending_.reserve(records);
}

void MergedHeadwordIndex::AddCharacter(std::uint32_t number, std::span<const SlotRun> runs,
                                       std::uint32_t emptySlots) {
    if (number >= runs_.size()) runs_.resize(number + 1);
    CharacterRun& merged = runs_[number];
    merged.emptySlots = emptySlots;
    merged.firstTail = static_cast<std::uint32_t>(tails_.size());
    coded_.clear();
    for (const SlotRun& run : runs) {
        const auto first = static_cast<std::uint32_t>(pending_.size());
        if (HeadwordIndex::ReadRun(run.index, run.bucket, pending_) != true) {
            pending_.resize(first);
            continue;
        }
        merged.slots |= 1u << run.slot;
        areas_[run.slot] = run.index;
        // Read as the lookup reads a tail: filler skipped, a cut record ends it.
        const std::size_t tailBytes = tdic_format::BucketTail(run.bucket.word);
        const std::size_t tailAt = tdic_format::BucketOffset(run.bucket.end) - tailBytes;
        const std::span<const std::uint8_t> tail = run.index.subspan(tailAt, tailBytes);
        std::size_t at = 0;
        while (at < tail.size()) {
            if (tail[at] == tdic_format::kIndexFiller) {
                ++at;
                continue;
            }
            const std::size_t size = tdic_format::IndexRecordSize(tail.subspan(at));
            if (size == 0) break;
            tails_.push_back({static_cast<std::uint32_t>(tailAt + at),
                              static_cast<std::uint16_t>(size),
                              static_cast<std::uint8_t>(run.slot)});
            at += size;
        }
        // The run's records by their first two key bytes, which sort descending.
        for (std::uint32_t r = first; r < pending_.size(); ++r) {
            const auto code = static_cast<std::uint16_t>(pending_[r].head >> 48);
            if (r == first || code != coded_.back().code)
                coded_.push_back({code, {r, 0, static_cast<std::uint8_t>(run.slot)}});
            ++coded_.back().part.count;
        }
    }
    merged.tailCount = static_cast<std::uint32_t>(tails_.size()) - merged.firstTail;
    // Groups descending, each with its runs' parts in the runs' order.
    std::stable_sort(coded_.begin(), coded_.end(),
                     [](const CodedPart& a, const CodedPart& b) { return a.code > b.code; });
    merged.firstGroup = static_cast<std::uint32_t>(groupCodes_.size());
    for (std::size_t c = 0; c < coded_.size(); ++c) {
        if (c == 0 || coded_[c].code != coded_[c - 1].code) {
            groupCodes_.push_back(coded_[c].code);
            groups_.push_back({static_cast<std::uint32_t>(parts_.size()), 0});
        }
        parts_.push_back(coded_[c].part);
        ++groups_.back().partCount;
    }
    merged.groupCount = static_cast<std::uint32_t>(groupCodes_.size()) - merged.firstGroup;
}

void MergedHeadwordIndex::MergeGroup(KeyGroup& group) const {
    group.merged = true;
    group.firstKey = static_cast<std::uint32_t>(keys_.size());
    const auto parts = std::span<const GroupPart>(parts_).subspan(group.firstPart, group.partCount);
    if (parts.size() == 1) {
        // Nothing to interleave: the run's keys in its order.
        for (const HeadwordIndex::Record& record :
             std::span<const HeadwordIndex::Record>(pending_).subspan(parts[0].first,
                                                                      parts[0].count))
            AddPosting(group.firstKey, record, parts[0].slot);
    } else {
        MergeParts(group.firstKey, parts);
    }
    group.keyCount = static_cast<std::uint32_t>(keys_.size()) - group.firstKey;
}

void MergedHeadwordIndex::MergeParts(std::uint32_t firstKey,
                                     std::span<const GroupPart> parts) const {
    // Each part sorts descending already: take the greatest key of all parts
    // each time, the earlier run first on a tie, so a key's postings come by
    // dictionary and in file order.
    std::array<std::uint32_t, 32> next{};
    std::array<std::uint32_t, 32> end{};
    for (std::size_t p = 0; p < parts.size(); ++p) {
        next[p] = parts[p].first;
        end[p] = parts[p].first + parts[p].count;
    }
    for (;;) {
        std::size_t best = parts.size();
        for (std::size_t p = 0; p < parts.size(); ++p) {
            if (next[p] == end[p]) continue;
            if (best == parts.size()) {
                best = p;
                continue;
            }
            const HeadwordIndex::Record& record = pending_[next[p]];
            const HeadwordIndex::Record& leading = pending_[next[best]];
            // Most keys part within their heads: the leading key's bytes are
            // found only when the heads agree.
            if (record.head != leading.head
                    ? record.head > leading.head
                    : record.Compare(areas_[parts[p].slot], KeyText(leading, parts[best].slot),
                                     leading.head) > 0)
                best = p;
        }
        if (best == parts.size()) break;
        AddPosting(firstKey, pending_[next[best]], parts[best].slot);
        ++next[best];
    }
}

void MergedHeadwordIndex::AddPosting(std::uint32_t firstKey, const HeadwordIndex::Record& record,
                                     int slot) const {
    if (keys_.size() == firstKey || keys_.back().head != record.head ||
        keys_.back().keyBytes != record.keyBytes ||
        (record.keyBytes > 8 && KeyText(keys_.back()) != KeyText(record, slot))) {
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
    const auto found = std::lower_bound(codes.begin(), codes.end(), code, std::greater<>());
    if (found == codes.end() || *found != code) return {};
    KeyGroup& group = groups_[merged.firstGroup + static_cast<std::size_t>(found - codes.begin())];
    if (!group.merged) MergeGroup(group);
    return std::span<const Key>(keys_).subspan(group.firstKey, group.keyCount);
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
           pending_.capacity() * sizeof(HeadwordIndex::Record) +
           parts_.capacity() * sizeof(GroupPart) + groupCodes_.capacity() * sizeof(std::uint16_t) +
           groups_.capacity() * sizeof(KeyGroup) + coded_.capacity() * sizeof(CodedPart);
}

}  // namespace je
