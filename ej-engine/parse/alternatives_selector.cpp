/*
 * Walks the parse forest to find a stretch to pin, then rescores the forest around it.
 * SelectStretch and SelectTranslatedNode collect offers, and Pin keeps the best. GetBestTopScores
 * then walks twice: one walker gathers the best readings on the pinned stretch, the next gives
 * each a fixed entry number j and carries it up to the heads, whose lists become the sorted
 * table_.sentence that SelectAlternative picks from. Rescoring overwrites entries in the shared
 * score table, so the readings must be gathered first.
 */
#include "ej-engine/parse/alternatives_selector.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "ej-engine/lexical/hit_limit_exception.h"

namespace ej {

namespace {

constexpr KBestEntry kNoEntry{KBestTable::kEndMarker, 0};

// A rescored list may begin with end markers and still have readings among
// its pinned entries.
bool HasReading(const KBestTable& table, std::uint32_t id) {
    if (!(table.Flags(id) & KBestTable::kRescored)) {
        return !KBestTable::IsEndMarker(table.Entry(id, 0).score);
    }
    // At least entry 0 is looked at, even when pinnedCount is 0.
    for (std::size_t j = 0; j < std::max<std::size_t>(table.pinnedCount, 1); ++j) {
        if (!KBestTable::IsEndMarker(table.Entry(id, j).score)) return true;
    }
    return false;
}

bool Contains(SourceStretch outer, SourceStretch inner) {
    return outer.start <= inner.start && inner.end <= outer.end;
}

// The first `count` entries of a record as stored.
std::vector<KBestEntry> Entries(const KBestTable& table, std::uint32_t id, std::size_t count) {
    std::vector<KBestEntry> entries;
    for (std::size_t j = 0; j < count; ++j) entries.push_back(table.Entry(id, j));
    return entries;
}

// Entry j is the highest entry j among the lists (a reading beats an end
// marker), coded by its list's position among the lists that contribute.
std::vector<KBestEntry> CombineByPosition(const std::vector<std::vector<KBestEntry>>& lists,
                                          std::size_t count, std::vector<bool>& contributes) {
    std::vector<KBestEntry> combined(count, kNoEntry);
    std::vector<std::size_t> from(count, lists.size());
    for (std::size_t p = 0; p < lists.size(); ++p) {
        for (std::size_t j = 0; j < count; ++j) {
            const float score = lists[p][j].score;
            if (KBestTable::IsEndMarker(score)) continue;
            // Equal scores leave the earlier list in place. With lists {-5, none} and {-7, -6},
            // entry 0 comes from the first and entry 1 from the second.
            if (from[j] == lists.size() || score > combined[j].score) {
                combined[j].score = score;
                from[j] = p;
            }
        }
    }
    contributes.assign(lists.size(), false);
    for (std::size_t p : from) {
        if (p < lists.size()) contributes[p] = true;
    }
    std::vector<std::size_t> rank(lists.size(), 0);
    std::size_t next = 0;
    for (std::size_t p = 0; p < lists.size(); ++p) {
        // Lists that supply no entry are left out of the numbering: if lists 0 and 2 of three
        // contribute, list 2 gets position 1. Callers pass the same `contributes` to MarkReadings,
        // so codes and marks agree.
        if (contributes[p]) rank[p] = next++;
    }
    for (std::size_t j = 0; j < count; ++j) {
        if (from[j] == lists.size()) continue;
        if (rank[from[j]] > KBestTable::kMaxPosition) {
            throw HitLimitException("choice position above 2047");
        }
        combined[j].code = ChoiceCode(rank[from[j]], j);
    }
    return combined;
}

}  // namespace

// A stretch becomes best only when it proves ambiguous, by a second reading of one node or by a
// repeated offer of the same stretch. A first offer is merely remembered, and one that does not
// beat the current best is dropped.
void StretchOffers::Offer(SourceStretch stretch, unsigned entry) {
    if (found_ && !Better(stretch)) return;
    if (entry >= 2 || std::ranges::find(candidates_, stretch) != candidates_.end()) {
        best_ = stretch;
        found_ = true;
    } else {
        candidates_.push_back(stretch);
    }
}

void StretchOffers::OfferReadings(SourceStretch stretch, std::size_t readings) {
    for (unsigned entry = 1; entry <= std::min<std::size_t>(readings, 2); ++entry) {
        Offer(stretch, entry);
    }
}

// The sum is best's width less e's: for best 2..20 and e 5..18 it is 3 + 2 = 5, so e wins. At
// equal widths the smaller overhang wins: around target 8..10, 6..12 reaches out by 2 and 4..10 by
// 4. Full ties keep the earlier best.
bool StretchOffers::Better(SourceStretch e) const {
    const auto s = [](std::uint32_t v) { return static_cast<std::int64_t>(v); };
    const std::int64_t narrower = (s(e.start) - s(best_.start)) + (s(best_.end) - s(e.end));
    if (narrower != 0) return narrower > 0;
    const auto reach = [&](SourceStretch x) {
        return std::max(s(target_.start) - s(x.start), s(x.end) - s(target_.end));
    };
    return reach(e) < reach(best_);
}

bool ScoreTableWalker::HasReadings(const ParseNode& node) const {
    return HasReading(table_, node.id);
}

// Offers a node on the target on entry, and one around it on leaving. Returning true on entry
// keeps the walk out of the node.
bool GetExtentsGraphWalker::Visit(StretchRelation relation, ParseNode& node,
                                  ParseDerivation* analysis, WalkPhase phase) {
    const SourceStretch own = NodeSourceRange(Session(), node);
    switch (phase) {
        case WalkPhase::kEnterNode:
            if (relation == StretchRelation::kSame && !exact_) {
                offers_.OfferReadings(own, table_.List(node.id).size());
            }
            return relation != StretchRelation::kContainsTarget;
        case WalkPhase::kBeforeAnalysis:
            return KBestTable::IsEndMarker(table_.Entry(analysis->id, 0).score);
        case WalkPhase::kAfterAnalysis:
            return false;
        case WalkPhase::kLeaveNode:
            if (relation == StretchRelation::kContainsTarget) {
                // The node's parent is one below the top of the stack. When both have the same
                // stretch, the offer is left to the parent; otherwise a chain of single-child
                // analyses would offer one stretch twice and look ambiguous with a single reading.
                const auto& stack = Stack();
                if (stack.size() < 2 ||
                    NodeSourceRange(Session(), *stack[stack.size() - 2]) != own) {
                    offers_.OfferReadings(own, table_.List(node.id).size());
                }
            }
            return false;
    }
    return false;
}

// Counts entries over the analyses' lists instead of the node's own. Two analyses with one entry
// each make the stretch ambiguous at once; a total of one leaves it a candidate until the same
// stretch is offered again.
bool CheckJExtentEquivGraphWalker::Visit(StretchRelation relation, ParseNode& node,
                                         ParseDerivation*, WalkPhase phase) {
    if (phase != WalkPhase::kEnterNode) return false;
    if (relation == StretchRelation::kSame) {
        std::size_t scored = 0;
        for (const ParseDerivation* d = node.derivations; d && scored < 2; d = d->next) {
            scored += table_.List(d->id).size();
        }
        offers_.OfferReadings(NodeSourceRange(Session(), node), scored);
    }
    return relation != StretchRelation::kContainsTarget;
}

// Keeps readings_ sorted from high to low and no longer than K. With K = 2 and scores -3 and -5
// held, a -4 goes between them and -5 drops out.
bool GetBestTopScoresGraphWalker::Visit(StretchRelation relation, ParseNode& node, ParseDerivation*,
                                        WalkPhase phase) {
    if (phase != WalkPhase::kEnterNode) return false;
    if (relation == StretchRelation::kSame) {
        const std::vector<KBestEntry> list = table_.List(node.id);
        for (std::size_t e = 0; e < list.size(); ++e) {
            // Relies on the node's list running best first: once an entry fails to beat the last
            // kept reading, the rest cannot either.
            if (readings_.size() >= table_.K() && !(list[e].score > readings_.back().score)) break;
            const PinnedReading reading{list[e].score, &node, static_cast<std::uint16_t>(e)};
            const auto at =
                std::upper_bound(readings_.begin(), readings_.end(), reading.score,
                                 [](float s, const PinnedReading& r) { return s > r.score; });
            readings_.insert(at, reading);
            if (readings_.size() > table_.K()) readings_.pop_back();
        }
    }
    return relation != StretchRelation::kContainsTarget &&
           relation != StretchRelation::kContainsNoReading;
}

bool PinnableScoreGraphWalker::Contains(const ParseNode& node) const {
    return ej::Contains(NodeSourceRange(Session(), node), Target());
}

// Blanks as many entries as there are alternatives, and sets the flag that makes HasReading scan
// them rather than go by entry 0.
void PinnableScoreGraphWalker::ClearPinnedEntries(std::uint32_t id) {
    for (std::size_t j = 0; j < readings_.size(); ++j) table_.SetEntry(id, j, kNoEntry);
    table_.SetFlags(id, table_.Flags(id) | KBestTable::kRescored);
}

// Gives each alternative its own slot on the node it came from. With readings (A, 0), (B, 0), (A,
// 1), A ends as a0, none, a1 and B as none, b0, none.
void PinnableScoreGraphWalker::SetPinnedReadings(const ParseNode& node) {
    // Copied first, because the clearing overwrites the entries read back below.
    const std::vector<KBestEntry> original = table_.List(node.id);
    ClearPinnedEntries(node.id);
    for (std::size_t j = 0; j < readings_.size(); ++j) {
        if (readings_[j].node == &node) table_.SetEntry(node.id, j, original[readings_[j].entry]);
    }
}

// Builds entry j of an analysis from entry j of the child around the stretch, so the children must
// be rescored first. Without a reading, end markers are written over the old scores.
void PinnableScoreGraphWalker::ScoreAnalysis(const ParseDerivation& analysis, bool noReading) {
    const std::size_t count = readings_.size();
    std::vector<KBestEntry> entries(count, kNoEntry);
    if (noReading || !analysis.left) {
        // A word, or a node around the stretch without a reading: nothing pinned.
    } else if (!analysis.right) {
        for (std::size_t j = 0; j < count; ++j) {
            entries[j] = {table_.Entry(analysis.left->id, j).score, static_cast<std::uint16_t>(j)};
        }
    } else if (Contains(*analysis.left) != Contains(*analysis.right)) {
        // Exactly one child holds the pinned stretch here. If neither does, the analysis splits
        // the stretch and its entries stay end markers.
        const bool leftPinned = Contains(*analysis.left);
        const ParseNode& pinned = leftPinned ? *analysis.left : *analysis.right;
        const ParseNode& other = leftPinned ? *analysis.right : *analysis.left;
        const KBestEntry otherBest = table_.Entry(other.id, 0);
        if (!KBestTable::IsEndMarker(otherBest.score)) {
            for (std::size_t j = 0; j < count; ++j) {
                const float score = table_.Entry(pinned.id, j).score;
                if (KBestTable::IsEndMarker(score)) continue;
                // The left child's entry goes in the low byte of the code and the right one's in
                // the high byte: alternative 3 gives 3 or 0x300, with entry 0 for the other child.
                entries[j] = {score + otherBest.score,
                              static_cast<std::uint16_t>(leftPinned ? j : j << 8)};
            }
        }
    }
    for (KBestEntry& entry : entries) {
        if (!KBestTable::IsEndMarker(entry.score)) entry.score += analysis.score;
    }
    for (std::size_t j = 0; j < count; ++j) table_.SetEntry(analysis.id, j, entries[j]);
    table_.SetFlags(analysis.id, table_.Flags(analysis.id) | KBestTable::kRescored);
}

// Nodes around the stretch are cleared on entry, their analyses scored after their children, and
// the results combined on leaving. Nodes on the stretch just get their slots and are not entered.
bool PinnableScoreGraphWalker::Visit(StretchRelation relation, ParseNode& node,
                                     ParseDerivation* analysis, WalkPhase phase) {
    const bool around = relation == StretchRelation::kContainsTarget ||
                        relation == StretchRelation::kContainsNoReading;
    switch (phase) {
        case WalkPhase::kEnterNode:
            if (around) ClearPinnedEntries(node.id);
            if (relation == StretchRelation::kSame) SetPinnedReadings(node);
            return !around;
        case WalkPhase::kBeforeAnalysis:
            return false;
        case WalkPhase::kAfterAnalysis:
            ScoreAnalysis(*analysis, relation == StretchRelation::kContainsNoReading);
            return false;
        case WalkPhase::kLeaveNode: {
            if (!around) return false;
            std::vector<std::vector<KBestEntry>> lists;
            std::vector<std::uint32_t> ids;
            // ids, lists and `contributes` must share this order, which the positions in the codes
            // count along.
            for (const ParseDerivation* d = node.derivations; d; d = d->next) {
                ids.push_back(d->id);
                lists.push_back(Entries(table_, d->id, readings_.size()));
            }
            std::vector<bool> contributes;
            const std::vector<KBestEntry> combined =
                CombineByPosition(lists, readings_.size(), contributes);
            for (std::size_t j = 0; j < combined.size(); ++j)
                table_.SetEntry(node.id, j, combined[j]);
            MarkReadings(table_, ids, contributes);
            return false;
        }
    }
    return false;
}

SourceStretch AlternativesSelector::Clip(SourceStretch request) const {
    const std::vector<WordLookupResult>& tokens = session_.tokenRecords;
    if (tokens.empty()) return request;
    const std::uint32_t first = tokens.front().start;
    const std::uint32_t last = tokens.back().end;
    return {std::clamp(request.start, first, last), std::clamp(request.end, first, last)};
}

std::optional<SourceStretch> AlternativesSelector::KnownForJapanese(std::uint16_t start,
                                                                    std::uint16_t end) const {
    for (const TranslatedStretch& known : known_) {
        if (known.japaneseStart <= start && end <= known.japaneseEnd) return known.source;
    }
    return std::nullopt;
}

std::optional<SourceStretch> AlternativesSelector::LongestKnownAround(SourceStretch request) const {
    std::optional<SourceStretch> longest;
    for (const TranslatedStretch& known : known_) {
        if (!Contains(known.source, request)) continue;
        if (!longest || known.source.end - known.source.start > longest->end - longest->start) {
            longest = known.source;
        }
    }
    return longest;
}

// Clips first, so that a selection running past the tokens can still fall inside a known stretch.
// With 0..8 and 0..20 known, 3..5 becomes 0..20.
int AlternativesSelector::SelectStretch(SourceStretch request, bool exact) {
    const SourceStretch clipped = Clip(request);
    const SourceStretch target = LongestKnownAround(clipped).value_or(clipped);
    StretchOffers offers(target);
    GetExtentsGraphWalker(session_, forest_, table_, target, exact, offers)
        .WalkForest(forest_.heads);
    return Pin(offers);
}

int AlternativesSelector::SelectTranslatedNode(const ParseNode& node) {
    const SourceStretch target = NodeSourceRange(session_, node);
    StretchOffers offers(target);
    CheckJExtentEquivGraphWalker(session_, forest_, table_, target, offers)
        .WalkForest(forest_.heads);
    return Pin(offers);
}

int AlternativesSelector::Pin(const StretchOffers& offers) {
    // A failed search leaves an earlier pin as it was.
    if (!offers.Found()) return kNoStretch;
    pinned_ = offers.Best();
    isPinned_ = true;
    return 0;
}

std::size_t AlternativesSelector::GetBestTopScores() {
    if (!isPinned_) return alternatives_ = table_.sentence.size();
    // The rescoring walker keeps a reference to the collector's readings, so the collector has to
    // outlive that walk.
    GetBestTopScoresGraphWalker collector(session_, forest_, table_, pinned_);
    collector.WalkForest(forest_.heads);
    const std::vector<PinnedReading>& readings = collector.Readings();
    const std::size_t count = readings.size();
    PinnableScoreGraphWalker(session_, forest_, table_, pinned_, readings)
        .WalkForest(forest_.heads);

    // The heads are combined just as a node combines its analyses, so a sentence code names a head
    // and its entry.
    std::vector<std::vector<KBestEntry>> lists;
    std::vector<std::uint32_t> ids;
    for (const ParseNode* head : forest_.heads) {
        ids.push_back(head->id);
        lists.push_back(Entries(table_, head->id, count));
    }
    std::vector<bool> contributes;
    table_.sentence = CombineByPosition(lists, count, contributes);
    MarkReadings(table_, ids, contributes);
    // order[i] holds the alternative number of sentence entry i, which sorting would otherwise
    // lose.
    table_.order.resize(count);
    for (std::size_t i = 0; i < count; ++i) table_.order[i] = static_cast<std::uint16_t>(i);
    table_.pinned = true;
    table_.pinnedCount = count;

    // Best first; an entry no head reaches goes last.
    const auto rank = [](const KBestEntry& e) {
        return KBestTable::IsEndMarker(e.score) ? -KBestTable::kEndMarker : e.score;
    };
    // Scores -4, -2, none become -2, -4, none, with order 1, 0, 2.
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < count; ++j) {
            if (rank(table_.sentence[j]) > rank(table_.sentence[best])) best = j;
        }
        std::swap(table_.sentence[i], table_.sentence[best]);
        std::swap(table_.order[i], table_.order[best]);
    }
    alternatives_ = count;
    table_.chosen = 0;
    return count;
}

// `entry` counts in the sorted list when a stretch is pinned, so 0 is the best; an index out of
// range throws and leaves the choice as it was.
void AlternativesSelector::SelectAlternative(std::size_t entry) {
    if (entry >= table_.sentence.size()) throw std::out_of_range("no such alternative");
    table_.chosen = entry;
}

}  // namespace ej
