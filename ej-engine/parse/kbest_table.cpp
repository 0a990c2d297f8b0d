/*
 * Keeps short lists of the best scores for the nodes and analyses of a parse forest, each score
 * with a 16-bit code for rebuilding its reading. ScoreForest drives the walker, which builds an
 * analysis's list from its daughters and a node's list from its analyses, then merges the heads
 * into the whole-sentence list. SentenceChoice and Choice decode the other way, from a sentence
 * entry down to daughters' entries. Codes count just the contributing items, so the no-reading
 * flags and the derivation order must still match the merge that made them.
 */
#include "ej-engine/parse/kbest_table.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ej-engine/lexical/hit_limit_exception.h"

namespace ej {

namespace {

constexpr std::uint16_t kFirstK = 2;
// A choice code keeps the entry in its low 5 bits and the position in the upper 11, so entries
// must stay within 0 to 31 and positions within 0 to 2047.
constexpr unsigned kEntryBits = 5;
constexpr std::uint16_t kEntryMask = (1u << kEntryBits) - 1;

// An entry of a merge, by the list and entry it came from.
struct Sourced {
    float score;
    std::size_t position;
    std::size_t entry;
};

// Inserts after the entries of equal score (the earlier stays first); false
// when the list is full and the entry does not beat its last.
template <class Entry>
bool InsertBest(std::vector<Entry>& list, std::size_t k, Entry entry) {
    // In a full list a tie loses to the entry already there. The false result lets callers with
    // sorted input stop early, since what follows scores no higher. k must be at least 1, as
    // back() needs an entry.
    if (list.size() >= k && !(entry.score > list.back().score)) return false;
    // Finds the first entry with a strictly lower score: with k = 3, adding 3 to [5, 3, 1] puts it
    // at index 2, and the 1 drops off.
    const auto at = std::upper_bound(list.begin(), list.end(), entry.score,
                                     [](float s, const Entry& e) { return s > e.score; });
    list.insert(at, entry);
    if (list.size() > k) list.pop_back();
    return true;
}

// The k best of several lists, each entry coded by its list's position among
// the lists that contribute and its entry there; `contributes` tells which do.
std::vector<KBestEntry> MergeLists(const std::vector<std::vector<KBestEntry>>& lists, std::size_t k,
                                   std::vector<bool>& contributes) {
    std::vector<Sourced> merged;
    for (std::size_t p = 0; p < lists.size(); ++p) {
        for (std::size_t e = 0; e < lists[p].size(); ++e) {
            if (!InsertBest(merged, k, Sourced{lists[p][e].score, p, e})) break;
        }
    }
    contributes.assign(lists.size(), false);
    for (const Sourced& entry : merged) contributes[entry.position] = true;
    // Lists without an entry in the result get no number of their own. With k = 2 and scores [5,
    // 1], [2] and [4], the result is 5 and 4; the third list gets rank 1, and the codes are 0 and
    // 1 << 5 | 0 = 32.
    std::vector<std::size_t> rank(lists.size(), 0);
    std::size_t next = 0;
    for (std::size_t p = 0; p < lists.size(); ++p) {
        if (contributes[p]) rank[p] = next++;
    }
    std::vector<KBestEntry> entries;
    for (const Sourced& entry : merged) {
        if (rank[entry.position] > KBestTable::kMaxPosition) {
            throw HitLimitException("choice position above 2047");
        }
        entries.push_back({entry.score, ChoiceCode(rank[entry.position], entry.entry)});
    }
    return entries;
}

// The n-th of the items (in list order) that have a reading.
template <class Item, class HasReading>
const Item* NthWithReading(std::span<Item* const> items, std::size_t n, HasReading has) {
    for (Item* item : items) {
        if (!has(*item)) continue;
        if (n-- == 0) return item;
    }
    return nullptr;
}

}  // namespace

// A record holds k + 1 codes, k + 1 scores and, in its last 2 bytes, the flags; the extra slot is
// for the end marker of a full list. For even k, 2 bytes of padding after the codes keep the
// scores at a multiple of 4: k = 20 puts them at 44 in 132 bytes, k = 19 at 40 in 124.
KBestGeometry KBestGeometry::For(std::uint16_t k, std::uint32_t idCount) {
    KBestGeometry g;
    g.k = k;
    const bool even = k % 2 == 0;
    g.recordSize = static_cast<std::uint16_t>(6 * k + (even ? 12 : 10));
    g.scoreOffset = static_cast<std::uint16_t>(2 * k + (even ? 4 : 2));
    g.recordsPerBlock = static_cast<std::uint16_t>(KBestTable::kBlockBytes / g.recordSize);
    g.blockCount = static_cast<std::uint16_t>(idCount / g.recordsPerBlock + 1);
    return g;
}

KBestTable::KBestTable(std::uint16_t k, std::uint32_t idCount)
    : geometry_(KBestGeometry::For(k, idCount)) {
    try {
        while (blocks_.size() < geometry_.blockCount) {
            if (blocks_.size() >= kMaxBlocks) throw std::bad_alloc();
            // make_unique zero-fills the block, so flags start clear. Scores start at 0, which is
            // no end marker, so a record reads as a full list until SetList writes it.
            blocks_.push_back(std::make_unique<std::byte[]>(kBlockBytes));
        }
    } catch (const std::bad_alloc&) {
        if (blocks_.size() < 2) throw;
        // Give one block back, then make do with fewer readings per node.
        blocks_.pop_back();
        // Smaller records fit more to a block, so the blocks in hand may do with a lower k. The
        // geometry can change here because no record has been written yet.
        for (std::uint16_t smaller = k - 1; smaller >= kFirstK; --smaller) {
            const KBestGeometry g = KBestGeometry::For(smaller, idCount);
            if (g.blockCount <= blocks_.size()) {
                geometry_ = g;
                return;
            }
        }
        throw;
    }
}

std::byte* KBestTable::Record(std::uint32_t id) const {
    const std::size_t block = id / geometry_.recordsPerBlock;
    if (block >= blocks_.size()) throw std::out_of_range("no score record for this node");
    return blocks_[block].get() +
           static_cast<std::size_t>(id % geometry_.recordsPerBlock) * geometry_.recordSize;
}

std::vector<KBestEntry> KBestTable::List(std::uint32_t id) const {
    const std::byte* record = Record(id);
    std::vector<KBestEntry> entries;
    for (std::size_t i = 0; i < geometry_.k; ++i) {
        KBestEntry entry;
        std::memcpy(&entry.score, record + geometry_.scoreOffset + 4 * i, 4);
        if (entry.score > KBestTable::kEndThreshold) break;
        std::memcpy(&entry.code, record + 2 * i, 2);
        entries.push_back(entry);
    }
    return entries;
}

void KBestTable::SetList(std::uint32_t id, std::span<const KBestEntry> entries) {
    std::byte* record = Record(id);
    // Entries past k are dropped, so the end marker lands in slot k at the latest. Slots after the
    // marker keep their old contents, which Entry can still read.
    const std::size_t count = std::min<std::size_t>(entries.size(), geometry_.k);
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(record + 2 * i, &entries[i].code, 2);
        std::memcpy(record + geometry_.scoreOffset + 4 * i, &entries[i].score, 4);
    }
    const std::uint16_t noCode = 0;
    std::memcpy(record + 2 * count, &noCode, 2);
    std::memcpy(record + geometry_.scoreOffset + 4 * count, &kEndMarker, 4);
}

KBestEntry KBestTable::Entry(std::uint32_t id, std::size_t i) const {
    if (i > geometry_.k) throw std::out_of_range("entry beyond the record");
    const std::byte* record = Record(id);
    KBestEntry entry;
    std::memcpy(&entry.score, record + geometry_.scoreOffset + 4 * i, 4);
    std::memcpy(&entry.code, record + 2 * i, 2);
    return entry;
}

void KBestTable::SetEntry(std::uint32_t id, std::size_t i, KBestEntry entry) {
    if (i > geometry_.k) throw std::out_of_range("entry beyond the record");
    std::byte* record = Record(id);
    std::memcpy(record + 2 * i, &entry.code, 2);
    std::memcpy(record + geometry_.scoreOffset + 4 * i, &entry.score, 4);
}

std::uint16_t KBestTable::Flags(std::uint32_t id) const {
    std::uint16_t flags = 0;
    std::memcpy(&flags, Record(id) + geometry_.recordSize - 2, 2);
    return flags;
}

void KBestTable::SetFlags(std::uint32_t id, std::uint16_t flags) {
    std::memcpy(Record(id) + geometry_.recordSize - 2, &flags, 2);
}

void MarkReadings(KBestTable& table, const std::vector<std::uint32_t>& ids,
                  const std::vector<bool>& contributes) {
    for (std::size_t p = 0; p < ids.size(); ++p) {
        const std::uint16_t flags = table.Flags(ids[p]);
        table.SetFlags(ids[p], contributes[p] ? flags & ~KBestTable::kNoReading
                                              : flags | KBestTable::kNoReading);
    }
}

std::pair<const ParseNode*, unsigned> KBestTable::SentenceChoice(
    const std::vector<ParseNode*>& heads, std::size_t entry) const {
    if (entry >= sentence.size()) return {nullptr, 0};
    const std::uint16_t code = sentence[entry].code;
    // Code 37 is 1 << 5 | 5: the second head that has a reading, and entry 5 of its list.
    const ParseNode* head =
        NthWithReading(std::span<ParseNode* const>(heads), code >> kEntryBits,
                       [&](const ParseNode& h) { return !(Flags(h.id) & kNoReading); });
    return {head, code & kEntryMask};
}

// Takes two lookups: the node's entry names an analysis and one of its entries, and that entry's
// code names the daughters' entries. The choice is empty if either lookup meets an end marker or
// no analysis matches.
KBestChoice KBestTable::Choice(const ParseNode& node, unsigned entry) const {
    if (entry >= geometry_.k) return {};
    const KBestEntry chosen = Entry(node.id, entry);
    if (IsEndMarker(chosen.score)) return {};
    std::vector<ParseDerivation*> analyses;
    for (ParseDerivation* d = node.derivations; d; d = d->next) analyses.push_back(d);
    const ParseDerivation* analysis =
        NthWithReading(std::span<ParseDerivation* const>(analyses), chosen.code >> kEntryBits,
                       [&](const ParseDerivation& d) { return !(Flags(d.id) & kNoReading); });
    if (!analysis) return {};
    const unsigned at = chosen.code & kEntryMask;
    if (at >= geometry_.k) return {};
    const KBestEntry own = Entry(analysis->id, at);
    if (IsEndMarker(own.score)) return {};
    // An analysis's code is laid out differently from a node's: the left entry is in the low byte
    // and the right in the high byte, so 513 means left 1, right 2.
    return {analysis, own.code & 0xFFu, static_cast<unsigned>(own.code >> 8)};
}

// Scoring relies on the walk leaving a daughter node before it finishes the analysis above,
// because ScoreAnalysis reads the list that MergeAnalyses wrote for that daughter.
bool BaseScoreGraphWalker::Visit(StretchRelation, ParseNode& node, ParseDerivation* analysis,
                                 WalkPhase phase) {
    if (phase == WalkPhase::kAfterAnalysis) ScoreAnalysis(*analysis);
    if (phase == WalkPhase::kLeaveNode) MergeAnalyses(node);
    return false;
}

void BaseScoreGraphWalker::ScoreAnalysis(const ParseDerivation& analysis) {
    const std::size_t k = table_.K();
    std::vector<KBestEntry> list;
    if (analysis.left && analysis.right) {
        const std::vector<KBestEntry> left = table_.List(analysis.left->id);
        const std::vector<KBestEntry> right = table_.List(analysis.right->id);
        for (std::size_t i = 0; i < left.size(); ++i) {
            for (std::size_t j = 0; j < right.size(); ++j) {
                const KBestEntry sum{left[i].score + right[j].score + analysis.score,
                                     static_cast<std::uint16_t>(i | j << 8)};
                // The right list is sorted, so after a rejected sum no later j can do better with
                // this i.
                if (!InsertBest(list, k, sum)) break;
            }
        }
    } else if (analysis.left) {
        list = table_.List(analysis.left->id);
        // Adding one constant keeps the list in order, so no new sort is needed; the code i leaves
        // the right entry 0.
        for (std::size_t i = 0; i < list.size(); ++i) {
            list[i] = {list[i].score + analysis.score, static_cast<std::uint16_t>(i)};
        }
    } else {
        list.push_back({analysis.score, 0});
    }
    table_.SetList(analysis.id, list);
    table_.SetFlags(analysis.id, table_.Flags(analysis.id) & ~KBestTable::kRescored);
}

void BaseScoreGraphWalker::MergeAnalyses(const ParseNode& node) {
    std::vector<std::vector<KBestEntry>> lists;
    std::vector<std::uint32_t> ids;
    for (const ParseDerivation* d = node.derivations; d; d = d->next) {
        ids.push_back(d->id);
        lists.push_back(table_.List(d->id));
    }
    std::vector<bool> contributes;
    table_.SetList(node.id, MergeLists(lists, table_.K(), contributes));
    MarkReadings(table_, ids, contributes);
}

void ScoreForest(const EJAnalysisSession& session, const ParseForest& forest, KBestTable& table) {
    // The walk has to come first, since the merge below reads the heads' finished lists.
    BaseScoreGraphWalker(session, forest, table).WalkForest(forest.heads);
    std::vector<std::vector<KBestEntry>> lists;
    std::vector<std::uint32_t> ids;
    for (const ParseNode* head : forest.heads) {
        ids.push_back(head->id);
        lists.push_back(table.List(head->id));
    }
    std::vector<bool> contributes;
    table.sentence = MergeLists(lists, table.K(), contributes);
    MarkReadings(table, ids, contributes);
    table.order.resize(table.sentence.size());
    for (std::size_t i = 0; i < table.order.size(); ++i) {
        table.order[i] = static_cast<std::uint16_t>(i);
    }
    table.chosen = 0;
}

std::unique_ptr<KBestTable> SetUpScoreTable(const EJAnalysisSession& session,
                                            const ParseForest& forest) {
    if (session.flags & kSingleBestMode) return nullptr;
    // The constructor may settle for a k below session.mode, so later code has to ask K() for the
    // list length.
    auto table = std::make_unique<KBestTable>(session.mode, forest.IdCount());
    ScoreForest(session, forest, *table);
    return table;
}

}  // namespace ej
