#include "je-engine/lookup/merged_headword_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <optional>

#include "je-engine/dictionary/translation_dictionary_format.h"
#include "je-engine/lookup/merged_headword_format.h"
#include "platform/win32/byte_order.h"

namespace je {

void MergedHeadwordIndex::Clear() {
    loaded_ = false;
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
    groupParts_ = {};
    groupStates_ = {};
    coded_ = {};
    ReadMerged();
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
            groups_.push_back({});
            groupParts_.push_back({static_cast<std::uint32_t>(parts_.size()), 0});
            groupStates_.push_back(GroupState::Unread);
        }
        parts_.push_back(coded_[c].part);
        ++groupParts_.back().partCount;
    }
    merged.groupCount = static_cast<std::uint32_t>(groupCodes_.size()) - merged.firstGroup;
    ReadMerged();
}

void MergedHeadwordIndex::MergeGroup(std::size_t g) const {
    groupStates_[g] = GroupState::Read;
    KeyGroup& group = groups_[g];
    group.firstKey = static_cast<std::uint32_t>(keys_.size());
    const auto parts = std::span<const GroupPart>(parts_).subspan(groupParts_[g].firstPart,
                                                                  groupParts_[g].partCount);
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
    ReadMerged();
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
    const auto codes = read_.groupCodes.subspan(merged.firstGroup, merged.groupCount);
    const auto found = std::lower_bound(codes.begin(), codes.end(), code, std::greater<>());
    if (found == codes.end() || *found != code) return {};
    const std::size_t g = merged.firstGroup + static_cast<std::size_t>(found - codes.begin());
    if (groupStates_[g] == GroupState::Unread) {
        if (loaded_)
            CheckGroup(g);
        else
            MergeGroup(g);
    }
    if (groupStates_[g] == GroupState::Empty) return {};
    const KeyGroup& group = read_.groups[g];
    return read_.keys.subspan(group.firstKey, group.keyCount);
}

std::size_t MergedHeadwordIndex::FindPrefixes(std::uint32_t number, std::string_view key,
                                              std::span<Match, kMaxMatches> out) const {
    std::size_t count = 0;
    if (!read_.cells.empty()) {
        WalkTree(number, key, out.data(), count);
        return count;
    }
    HeadwordIndex::ForEachPrefixOf(
        Group(number, key), [this](const Key& found) { return KeyText(found); }, key, 1,
        [&](const Key& found) {
            if (count == out.size()) return false;
            out[count++] = {static_cast<std::uint32_t>(&found - read_.keys.data()), found.keyBytes};
            return true;
        });
    return count;
}

std::size_t MergedHeadwordIndex::LongestSharedStart(std::uint32_t number,
                                                    std::string_view key) const {
    if (!read_.cells.empty()) {
        std::size_t count = 0;
        return WalkTree(number, key, nullptr, count);
    }
    // Outside the key's group no key shares its first character.
    const std::span<const Key> group = Group(number, key);
    if (group.empty()) return std::min<std::size_t>(key.size(), 1);
    return HeadwordIndex::LongestSharedStart(
        group, [this](const Key& found) { return KeyText(found); }, key);
}

std::size_t MergedHeadwordIndex::WalkTree(std::uint32_t number, std::string_view key, Match* out,
                                          std::size_t& count) const {
    namespace format = merged_index_format;
    count = 0;
    const Tables& tables = read_;
    if (number >= tables.roots.size()) return 0;
    const std::uint64_t* const cells = tables.cells.data();
    const std::size_t cellCount = tables.cells.size();
    // The root's base is kept with the character, so the first step reads
    // the cell of the text's first character.
    std::size_t base = tables.roots[number];
    if (base == 0) return 0;
    // A step reads one cell of the table: a cell whose code is the one
    // stepped on is the state's child, as bases are the states' own. Each
    // step reads on in the text, so a damaged tree's walk ends. The roots
    // keep no child bits: nearly every code has a child there.
    std::uint32_t children = format::kChildBitsMask;
    std::size_t walked = 0;
    while (walked + 2 <= key.size()) {
        const std::uint32_t code = format::TreeCode(static_cast<std::uint8_t>(key[walked]),
                                                    static_cast<std::uint8_t>(key[walked + 1]));
        if (!(children >> format::ChildBit(code) & 1u)) break;
        const std::size_t to = base + code;
        if (to >= cellCount || (cells[to] & format::kCodeMask) != code) break;
        const std::uint64_t cell = cells[to];
        base = cell >> format::kCodeBits & (format::kMaxCells - 1);
        children =
            static_cast<std::uint32_t>(cell >> format::kChildBitsAt) & format::kChildBitsMask;
        walked += 2;
        if (out == nullptr) continue;
        const std::uint64_t ends = cell >> format::kKeyAt;
        if (ends == 0) continue;
        const auto k = static_cast<std::uint32_t>(ends - 1);
        if (!PostingsHold(k)) continue;
        // Longer keys matter more: with the list full the shortest goes.
        if (count == kMaxMatches) {
            std::copy(out + 1, out + count, out);
            --count;
        }
        out[count++] = {k, static_cast<std::uint16_t>(walked)};
    }
    if (out != nullptr) std::reverse(out, out + count);
    return walked;
}

MergedHeadwordIndex::Tree MergedHeadwordIndex::BuildTree() const {
    namespace format = merged_index_format;
    constexpr std::uint32_t kNoKey = format::kNoKey;
    Tree tree;
    tree.roots.assign(runs_.size(), 0);
    tree.cells.assign(1, 0);
    std::vector<bool> used(1, true);
    // Per cell, one at or after it that may be free (itself when it is), so
    // runs of cells in use are passed over in a step or two.
    std::vector<std::uint32_t> onward(1, 1);
    std::vector<bool> bases(1, true);  // base 0 is no state's
    const auto take = [&](std::size_t cell, std::uint64_t value) {
        if (cell >= used.size()) {
            used.resize(cell + 1, false);
            tree.cells.resize(cell + 1, 0);
            const std::size_t from = onward.size();
            onward.resize(cell + 1);
            for (std::size_t c = from; c <= cell; ++c) onward[c] = static_cast<std::uint32_t>(c);
        }
        used[cell] = true;
        onward[cell] = static_cast<std::uint32_t>(cell + 1);
        tree.cells[cell] = value;
    };
    const auto noTree = [&] {
        // Too many for the cells' fields: the index is read without a tree.
        tree.cells.clear();
        tree.roots.assign(runs_.size(), 0);
        return tree;
    };
    if (read_.keys.size() >= format::kMaxTreeKeys) return noTree();
    const auto freeFrom = [&](std::size_t cell) {
        std::size_t at = cell;
        while (at < used.size() && used[at]) at = onward[at];
        // The cells passed over lead straight to the free one now.
        for (std::size_t c = cell; c < used.size() && used[c] && onward[c] != at;) {
            const std::size_t next = onward[c];
            onward[c] = static_cast<std::uint32_t>(at);
            c = next;
        }
        return at;
    };
    std::size_t firstFree = 1;  // no cell before it is free
    // Each character's tree is built with a list of children a state, then
    // placed: each state's children where their codes fit among the cells
    // still free.
    struct Built {
        std::uint32_t code = 0;
        std::uint32_t key = kNoKey;
        std::vector<std::uint32_t> children;
    };
    std::vector<Built> built(1);                         // 0 for none
    std::vector<std::uint32_t> rootOf(runs_.size(), 0);  // by character
    std::vector<std::pair<std::string_view, std::uint32_t>> sorted;
    for (std::size_t number = 0; number < runs_.size(); ++number) {
        const CharacterRun& run = runs_[number];
        sorted.clear();
        for (std::size_t g = run.firstGroup; g < run.firstGroup + run.groupCount; ++g) {
            if (groupStates_[g] == GroupState::Empty) continue;
            const KeyGroup& group = read_.groups[g];
            for (std::uint32_t k = group.firstKey; k < group.firstKey + group.keyCount; ++k)
                sorted.emplace_back(KeyText(read_.keys[k]), k);
        }
        if (sorted.empty()) continue;
        // In order, so the keys through a state come together.
        std::sort(sorted.begin(), sorted.end());
        const auto root = static_cast<std::uint32_t>(built.size());
        built.emplace_back();
        rootOf[number] = root;
        for (const auto& [text, k] : sorted) {
            // A walk reads whole characters: a last byte alone leads nowhere.
            std::uint32_t state = root;
            for (std::size_t at = 0; at + 2 <= text.size(); at += 2) {
                const std::uint32_t code = format::TreeCode(
                    static_cast<std::uint8_t>(text[at]), static_cast<std::uint8_t>(text[at + 1]));
                if (built[state].children.empty() ||
                    built[built[state].children.back()].code != code) {
                    built.push_back({code, kNoKey, {}});
                    built[state].children.push_back(static_cast<std::uint32_t>(built.size() - 1));
                }
                state = built[state].children.back();
            }
            if (state != root && text.size() % 2 == 0 && built[state].key == kNoKey)
                built[state].key = k;
        }
    }
    // The cells of a state's children, at the first base no state has, from
    // the first free cell on, where the cells of every child are free (after
    // many tries, past the cells in use); the base, 0 for a state without
    // children, none when the cells' fields cannot hold it.
    // A state's own cell, when it has one: children whose codes span few
    // cells are put as near it as they fit, so a walk's next step reads
    // close to the line it just read (the nearer the window, the fewer
    // children find room). Wider windows walk faster still, but the search
    // below tries each distance in turn: 16,383 cells doubled the build's
    // time and 65,535 made it six times as long, for 2-3% more speed.
    const auto place = [&](std::uint32_t from,
                           std::optional<std::size_t> cell) -> std::optional<std::size_t> {
        const std::vector<std::uint32_t>& children = built[from].children;
        if (children.empty()) return 0;
        std::size_t low = format::kCodeMask;
        std::size_t high = 0;
        for (const std::uint32_t child : children) {
            low = std::min<std::size_t>(low, built[child].code);
            high = std::max<std::size_t>(high, built[child].code);
        }
        const auto fits = [&](std::size_t base) {
            const auto free = [&](std::size_t to) { return to >= used.size() || !used[to]; };
            return (base >= bases.size() || !bases[base]) &&
                   std::all_of(children.begin(), children.end(),
                               [&](std::uint32_t child) { return free(base + built[child].code); });
        };
        std::optional<std::size_t> near;
        constexpr std::size_t kNear = 4095;
        if (cell && high - low < kNear) {
            for (std::size_t d = 1; d <= kNear && !near; ++d) {
                if (*cell + d >= low + 1 && fits(*cell + d - low))
                    near = *cell + d;
                else if (*cell >= low + 1 + d && fits(*cell - d - low))
                    near = *cell - d;
            }
        }
        std::size_t at = near ? *near : freeFrom(std::max(firstFree, low + 1));
        for (int tries = 0; !near; ++tries) {
            if (tries == 1 << 20) at = std::max(used.size(), low + 1);
            if (fits(at - low)) break;
            at = freeFrom(at + 1);
        }
        const std::size_t base = at - low;
        if (base + high >= format::kMaxCells) return std::nullopt;
        if (base >= bases.size()) bases.resize(base + 1, false);
        bases[base] = true;
        for (const std::uint32_t child : children) {
            const std::uint32_t key = built[child].key;
            take(
                base + built[child].code,
                built[child].code | (key == kNoKey ? 0 : std::uint64_t{key + 1} << format::kKeyAt));
        }
        firstFree = freeFrom(firstFree);
        return base;
    };
    // The roots' children first, all characters' together: every walk reads
    // one of them, and so they lie in the fewest lines. The roots have no
    // cells: their bases are the characters'.
    for (std::size_t number = 0; number < runs_.size(); ++number) {
        if (rootOf[number] == 0) continue;
        const auto base = place(rootOf[number], std::nullopt);
        if (!base) return noTree();
        tree.roots[number] = static_cast<std::uint32_t>(*base);
    }
    // Then each character's states depth first, the first child next: a walk
    // goes down one path, and a path's states then lie near one another.
    std::vector<std::pair<std::uint32_t, std::size_t>> pending;  // built state, cell
    const auto pushChildren = [&](std::uint32_t from, std::size_t base) {
        const std::vector<std::uint32_t>& children = built[from].children;
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.emplace_back(*child, base + built[*child].code);
    };
    for (std::size_t number = 0; number < runs_.size(); ++number) {
        if (rootOf[number] == 0) continue;
        pushChildren(rootOf[number], tree.roots[number]);
        while (!pending.empty()) {
            const auto [from, cell] = pending.back();
            pending.pop_back();
            const auto base = place(from, cell);
            if (!base) return noTree();
            std::uint64_t childBits = 0;
            for (const std::uint32_t child : built[from].children)
                childBits |= std::uint64_t{1} << format::ChildBit(built[child].code);
            tree.cells[cell] |=
                std::uint64_t{*base} << format::kCodeBits | childBits << format::kChildBitsAt;
            pushChildren(from, *base);
        }
    }
    return tree;
}

std::size_t MergedHeadwordIndex::MemoryBytes() const {
    return keys_.capacity() * sizeof(Key) +
           (postingFirst_.capacity() + keySlots_.capacity()) * sizeof(std::uint32_t) +
           (postings_.capacity() + tails_.capacity()) * sizeof(Posting) +
           runs_.capacity() * sizeof(CharacterRun) +
           groupRecords_.capacity() * sizeof(HeadwordIndex::Record) +
           parts_.capacity() * sizeof(GroupPart) + groupCodes_.capacity() * sizeof(std::uint16_t) +
           groups_.capacity() * sizeof(KeyGroup) + groupParts_.capacity() * sizeof(GroupParts) +
           groupStates_.capacity() * sizeof(GroupState) + coded_.capacity() * sizeof(CodedPart);
}

namespace {

namespace format = merged_index_format;

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    byte_order::AppendLittle(out, value);
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    byte_order::AppendLittle(out, value);
}
void PutU64(std::vector<std::uint8_t>& out, std::uint64_t value) {
    byte_order::AppendLittle(out, value);
}
// A number as the file holds it: Load takes files on little-endian machines
// only, where the bytes are the number.
template <typename T>
T GetLe(std::span<const std::uint8_t> bytes, std::size_t at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

}  // namespace

std::vector<std::uint8_t> MergedHeadwordIndex::Save(
    std::span<const std::uint64_t, 32> identities) const {
    for (std::size_t g = 0; g < groupStates_.size(); ++g) {
        if (groupStates_[g] != GroupState::Unread) continue;
        if (loaded_)
            CheckGroup(g);
        else
            MergeGroup(g);
    }
    const Tables& tables = read_;
    std::vector<std::uint8_t> out(format::kMagic.begin(), format::kMagic.end());
    PutU32(out, static_cast<std::uint32_t>(runs_.size()));
    PutU32(out, static_cast<std::uint32_t>(tables.tails.size()));
    PutU32(out, static_cast<std::uint32_t>(tables.groups.size()));
    PutU32(out, static_cast<std::uint32_t>(tables.keys.size()));
    PutU32(out, static_cast<std::uint32_t>(tables.postings.size()));
    const Tree tree = BuildTree();
    PutU32(out, static_cast<std::uint32_t>(tree.cells.size()));
    for (const std::uint64_t identity : identities) PutU64(out, identity);
    for (const Key& key : tables.keys) {
        PutU64(out, key.head);
        PutU32(out, key.at);
        PutU16(out, key.keyBytes);
        out.push_back(key.slot);
        out.push_back(0);
    }
    const auto putPosting = [&out](const Posting& posting) {
        PutU32(out, posting.at);
        PutU16(out, posting.size);
        out.push_back(posting.slot);
        out.push_back(0);
    };
    for (const Posting& posting : tables.postings) putPosting(posting);
    for (const Posting& tail : tables.tails) putPosting(tail);
    for (std::size_t g = 0; g < tables.groups.size(); ++g) {
        PutU32(out, tables.groups[g].firstKey);
        PutU32(out, groupStates_[g] == GroupState::Empty ? 0 : tables.groups[g].keyCount);
    }
    for (const std::uint64_t cell : tree.cells) PutU64(out, cell);
    for (const CharacterRun& run : runs_) {
        for (const std::uint32_t field : {run.slots, run.emptySlots, run.firstTail, run.tailCount,
                                          run.tailSlots, run.firstGroup, run.groupCount})
            PutU32(out, field);
    }
    for (const std::uint32_t first : tables.postingFirst) PutU32(out, first);
    for (const std::uint32_t slots : tables.keySlots) PutU32(out, slots);
    for (const std::uint32_t root : tree.roots) PutU32(out, root);
    for (const std::uint16_t code : tables.groupCodes) PutU16(out, code);
    return out;
}

bool MergedHeadwordIndex::Load(std::span<const std::uint8_t> file,
                               std::span<const std::uint64_t, 32> identities,
                               std::span<const std::span<const std::uint8_t>, 32> areas) {
    // The big tables are read from the file as they lie: their records are
    // laid out as the file's.
    static_assert(sizeof(Key) == format::kKeySize && offsetof(Key, head) == 0 &&
                  offsetof(Key, at) == 8 && offsetof(Key, keyBytes) == 12 &&
                  offsetof(Key, slot) == 14);
    static_assert(sizeof(KeyGroup) == format::kGroupSize && offsetof(KeyGroup, keyCount) == 4);
    static_assert(sizeof(Posting) == format::kPostingSize && offsetof(Posting, at) == 0 &&
                  offsetof(Posting, size) == 4 && offsetof(Posting, slot) == 6);
    static_assert(sizeof(std::uint64_t) == format::kCellSize);
    Clear();
    if constexpr (std::endian::native != std::endian::little) return false;
    if (file.size() < format::kHeaderSize || reinterpret_cast<std::uintptr_t>(file.data()) % 8 ||
        !std::equal(format::kMagic.begin(), format::kMagic.end(), file.begin()))
        return false;
    for (std::size_t s = 0; s < format::kSlots; ++s) {
        if (GetLe<std::uint64_t>(file, format::kIdentitiesAt + 8 * s) != identities[s])
            return false;
    }
    const std::uint64_t runs = GetLe<std::uint32_t>(file, format::kRunCountAt);
    const std::uint64_t tails = GetLe<std::uint32_t>(file, format::kTailCountAt);
    const std::uint64_t groups = GetLe<std::uint32_t>(file, format::kGroupCountAt);
    const std::uint64_t keys = GetLe<std::uint32_t>(file, format::kKeyCountAt);
    const std::uint64_t postings = GetLe<std::uint32_t>(file, format::kPostingCountAt);
    const std::uint64_t cells = GetLe<std::uint32_t>(file, format::kCellCountAt);
    if (runs > tdic_format::kFirstCharTableWords || cells > format::kMaxCells) return false;
    const std::uint64_t size =
        format::kHeaderSize + keys * format::kKeySize + (postings + tails) * format::kPostingSize +
        groups * (format::kGroupSize + format::kGroupCodeSize) +
        runs * (format::kRunSize + format::kRootSize) + (keys + 1) * format::kPostingStartSize +
        keys * format::kKeySlotsSize + cells * format::kCellSize;
    if (size != file.size()) return false;
    std::size_t at = format::kHeaderSize;
    const auto view = [&]<typename T>(std::span<const T>& table, std::uint64_t count) {
        table = {reinterpret_cast<const T*>(file.data() + at), static_cast<std::size_t>(count)};
        at += count * sizeof(T);
    };
    Tables tables;
    view(tables.keys, keys);
    view(tables.postings, postings);
    view(tables.tails, tails);
    view(tables.groups, groups);
    view(tables.cells, cells);
    groupStates_.assign(groups, GroupState::Unread);  // each checked on first use
    runs_.resize(runs);
    for (CharacterRun& run : runs_) {
        for (std::uint32_t* field : {&run.slots, &run.emptySlots, &run.firstTail, &run.tailCount,
                                     &run.tailSlots, &run.firstGroup, &run.groupCount}) {
            *field = GetLe<std::uint32_t>(file, at);
            at += 4;
        }
    }
    view(tables.postingFirst, keys + 1);
    view(tables.keySlots, keys);
    view(tables.roots, runs);
    view(tables.groupCodes, groups);
    read_ = tables;
    for (std::size_t s = 0; s < format::kSlots; ++s) {
        if (identities[s] != 0) areas_[s] = areas[s];
    }
    loaded_ = true;
    return true;
}

bool MergedHeadwordIndex::PostingHolds(std::span<const std::uint8_t> area, const Posting& posting,
                                       std::size_t keyBytes) {
    if (posting.at >= area.size()) return false;
    const IndexRecord record = ReadIndexRecord(area.subspan(posting.at));
    return record.size == posting.size && record.keyBytes == keyBytes &&
           area[posting.at] != tdic_format::kIndexFiller;
}

bool MergedHeadwordIndex::CharacterHolds(const CharacterRun& run) const {
    if (run.slots & run.emptySlots) return false;
    for (int s = 0; s < 32; ++s) {
        if (((run.slots | run.emptySlots) >> s & 1u) && areas_[s].empty()) return false;
    }
    const Tables& tables = read_;
    if (run.firstTail > tables.tails.size() ||
        run.tailCount > tables.tails.size() - run.firstTail ||
        run.firstGroup > tables.groups.size() ||
        run.groupCount > tables.groups.size() - run.firstGroup || (run.tailSlots & ~run.slots))
        return false;
    for (std::uint32_t t = run.firstTail; t < run.firstTail + run.tailCount; ++t) {
        const Posting& tail = tables.tails[t];
        if (tail.slot >= areas_.size() || !PostingHolds(areas_[tail.slot], tail, 0)) return false;
    }
    return true;
}

bool MergedHeadwordIndex::GroupHolds(const KeyGroup& group) const {
    const Tables& tables = read_;
    if (group.firstKey > tables.keys.size() || group.keyCount > tables.keys.size() - group.firstKey)
        return false;
    for (std::uint32_t k = group.firstKey; k < group.firstKey + group.keyCount; ++k) {
        // Keys of whole characters within their areas, and postings within
        // the table (each is checked where it is read: most never are).
        const Key& key = tables.keys[k];
        if (key.slot >= areas_.size() || areas_[key.slot].empty() || key.keyBytes < 2 ||
            key.keyBytes % 2 != 0 || key.at > areas_[key.slot].size() ||
            key.keyBytes > areas_[key.slot].size() - key.at)
            return false;
        const std::uint32_t first = tables.postingFirst[k];
        const std::uint32_t end = tables.postingFirst[k + 1];
        if (first > end || end > tables.postings.size()) return false;
    }
    return true;
}

void MergedHeadwordIndex::CheckCharacter(std::uint32_t number) {
    if (number < runs_.size() && !CharacterHolds(runs_[number])) runs_[number] = CharacterRun{};
}

void MergedHeadwordIndex::CheckGroup(std::size_t g) const {
    groupStates_[g] = GroupHolds(read_.groups[g]) ? GroupState::Read : GroupState::Empty;
}

}  // namespace je
