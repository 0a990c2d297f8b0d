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
    keySlots_ = {};
    tails_ = {};
    runs_ = {};
    groupRecords_ = {};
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
    keySlots_.reserve(records);
}

void MergedHeadwordIndex::AddCharacter(std::uint32_t number, std::span<const SlotRun> runs,
                                       std::uint32_t emptySlots) {
    if (number >= runs_.size()) runs_.resize(number + 1);
    CharacterRun& merged = runs_[number];
    merged.emptySlots = emptySlots;
    merged.firstTail = static_cast<std::uint32_t>(tails_.size());
    coded_.clear();
    for (const SlotRun& run : runs) {
        // The run's records by their first two key bytes, which sort descending.
        // A part's end is written when the next one begins.
        const std::size_t partsBefore = coded_.size();
        constexpr std::uint32_t kNoPart = 0x10000;  // above every code
        std::uint32_t partCode = kNoPart;
        std::uint32_t partEnd = 0;
        const std::optional<bool> sorted =
            HeadwordIndex::ScanRun(run.index, run.bucket, [&](const HeadwordIndex::Record& record) {
                const auto code = static_cast<std::uint32_t>(record.head >> 48);
                if (code != partCode) {
                    if (partCode != kNoPart) coded_.back().part.end = partEnd;
                    coded_.push_back({static_cast<std::uint16_t>(code),
                                      {record.at, 0, static_cast<std::uint8_t>(run.slot)}});
                    partCode = code;
                }
                partEnd = record.at + record.size;
            });
        if (partCode != kNoPart) coded_.back().part.end = partEnd;
        if (sorted != true) {
            coded_.resize(partsBefore);
            continue;
        }
        // A sorted run's parts descend: merged into those of the runs before,
        // which come first on a tie, they stay in group order.
        std::inplace_merge(coded_.begin(),
                           coded_.begin() + static_cast<std::ptrdiff_t>(partsBefore), coded_.end(),
                           [](const CodedPart& a, const CodedPart& b) { return a.code > b.code; });
        merged.slots |= 1u << run.slot;
        areas_[run.slot] = run.index;
        // Read as the lookup reads a tail: filler skipped, a cut record ends it.
        const std::size_t tailBytes = tdic_format::BucketTail(run.bucket.word);
        const std::size_t tailAt = tdic_format::BucketOffset(run.bucket.end) - tailBytes;
        HeadwordIndex::ForEachRecord(
            run.index, tailAt, tailAt + tailBytes, [&](const HeadwordIndex::Record& record) {
                tails_.push_back({record.at, record.size, static_cast<std::uint8_t>(run.slot)});
                merged.tailSlots |= 1u << run.slot;
            });
    }
    merged.tailCount = static_cast<std::uint32_t>(tails_.size()) - merged.firstTail;
    // Groups descending, each with its runs' parts in the runs' order.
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
    groupRecords_.clear();
    std::array<std::uint32_t, 33> starts{};
    for (std::size_t p = 0; p < parts.size(); ++p) {
        HeadwordIndex::ForEachRecord(
            areas_[parts[p].slot], parts[p].begin, parts[p].end,
            [this](const HeadwordIndex::Record& record) { groupRecords_.push_back(record); });
        starts[p + 1] = static_cast<std::uint32_t>(groupRecords_.size());
    }
    if (parts.size() == 1) {
        // Nothing to interleave: the run's keys in its order.
        for (const HeadwordIndex::Record& record : groupRecords_)
            AddPosting(group.firstKey, record, parts[0].slot);
    } else {
        MergeParts(group.firstKey, parts, std::span(starts).first(parts.size() + 1));
    }
    group.keyCount = static_cast<std::uint32_t>(keys_.size()) - group.firstKey;
}

void MergedHeadwordIndex::MergeParts(std::uint32_t firstKey, std::span<const GroupPart> parts,
                                     std::span<const std::uint32_t> starts) const {
    // Each part sorts descending already: take the greatest key of the parts
    // not yet done each time, the earlier run first on a tie, so a key's
    // postings come by dictionary and in file order. Done parts leave the
    // list, and the last one left is taken as it stands.
    std::array<std::uint32_t, 32> next{};
    std::array<std::uint8_t, 32> live{};  // parts not yet done, in order
    std::size_t liveCount = 0;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        next[p] = starts[p];
        if (starts[p] != starts[p + 1]) live[liveCount++] = static_cast<std::uint8_t>(p);
    }
    while (liveCount > 1) {
        std::size_t bestAt = 0;
        for (std::size_t i = 1; i < liveCount; ++i) {
            const std::size_t p = live[i];
            const std::size_t best = live[bestAt];
            const HeadwordIndex::Record& record = groupRecords_[next[p]];
            const HeadwordIndex::Record& leading = groupRecords_[next[best]];
            // Most keys part within their heads: the leading key's bytes are
            // found only when the heads agree.
            if (record.head != leading.head
                    ? record.head > leading.head
                    : record.Compare(areas_[parts[p].slot], KeyText(leading, parts[best].slot),
                                     leading.head) > 0)
                bestAt = i;
        }
        const std::size_t best = live[bestAt];
        AddPosting(firstKey, groupRecords_[next[best]], parts[best].slot);
        if (++next[best] == starts[best + 1]) {
            std::copy(live.begin() + static_cast<std::ptrdiff_t>(bestAt) + 1,
                      live.begin() + static_cast<std::ptrdiff_t>(liveCount),
                      live.begin() + static_cast<std::ptrdiff_t>(bestAt));
            --liveCount;
        }
    }
    if (liveCount == 1) {
        const std::size_t p = live[0];
        for (std::uint32_t r = next[p]; r < starts[p + 1]; ++r)
            AddPosting(firstKey, groupRecords_[r], parts[p].slot);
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
        keySlots_.push_back(0);
    }
    postings_.push_back({record.at, record.size, static_cast<std::uint8_t>(slot)});
    ++postingFirst_.back();
    keySlots_.back() |= 1u << slot;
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
    return keys_.capacity() * sizeof(Key) +
           (postingFirst_.capacity() + keySlots_.capacity()) * sizeof(std::uint32_t) +
           (postings_.capacity() + tails_.capacity()) * sizeof(Posting) +
           runs_.capacity() * sizeof(CharacterRun) +
           groupRecords_.capacity() * sizeof(HeadwordIndex::Record) +
           parts_.capacity() * sizeof(GroupPart) + groupCodes_.capacity() * sizeof(std::uint16_t) +
           groups_.capacity() * sizeof(KeyGroup) + coded_.capacity() * sizeof(CodedPart);
}

}  // namespace je
