/*
 * Turns the items of a filled parse chart into a forest of nodes that share their daughters, each
 * node holding one or more scored derivations. Building starts at the cell of the whole sentence
 * and recurses into daughter cells; each finished list is cached by cell and item, so a
 * constituent used by several mothers is built once. Equal nodes of one list are merged in a
 * scratch table, then pruned against the best score. If no sentence tree results and the setting
 * allows it, the cheapest run of fragments is joined into a single head instead. A cell (a, b)
 * covers the a + 1 tokens that end at token b.
 */
#include "ej-engine/parse/forest_builder.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <limits>

#include "ej-engine/lexical/hit_limit_exception.h"

namespace ej {

namespace gl = grammar_layout;

namespace {

// Categories whose nodes the distance score measures (node flag bit 3).
constexpr std::array<std::uint16_t, 112> kListedCategories = {
    11,   13,   14,   23,   28,   31,   53,   70,   85,   86,   88,   89,   92,   101,  107,  135,
    139,  140,  143,  155,  157,  180,  182,  186,  192,  193,  194,  198,  205,  213,  214,  239,
    247,  248,  249,  251,  253,  259,  268,  277,  308,  329,  334,  335,  336,  406,  409,  426,
    434,  488,  489,  510,  527,  528,  529,  541,  542,  561,  564,  565,  568,  598,  604,  607,
    610,  625,  627,  633,  641,  643,  700,  702,  722,  726,  727,  728,  731,  742,  744,  745,
    746,  747,  749,  750,  844,  844,  845,  848,  856,  947,  963,  964,  965,  969,  970,  971,
    1091, 1091, 1094, 1103, 1104, 1105, 1123, 1129, 1132, 1147, 1631, 1661, 1740, 1743, 1745, 1910};

// The mark category 14 is in this list too, so a token that is marked also counts as a clause
// start.
constexpr std::array<std::uint16_t, 10> kClauseStartCategories = {14, 70,  259, 86,  268,
                                                                  85, 186, 565, 214, 89};
constexpr std::uint16_t kClauseMarkCategory = 14;

// What a fragment costs when its cell has an item of this category; lower is better. With
// needsKeyBit the item must carry kItemKeyBit as well.
struct FragmentCost {
    std::uint16_t category;
    std::uint16_t cost;
    bool needsKeyBit;
};
constexpr std::array<FragmentCost, 14> kFragmentCosts = {{{42, 1, false},
                                                          {43, 3, true},
                                                          {34, 3, true},
                                                          {35, 3, true},
                                                          {26, 3, true},
                                                          {30, 5, true},
                                                          {52, 5, true},
                                                          {4, 5, true},
                                                          {7, 5, true},
                                                          {39, 7, true},
                                                          {40, 7, true},
                                                          {44, 7, false},
                                                          {45, 7, true},
                                                          {27, 7, true}}};
// The costs work as classes: table entries are at most 7, a plain phrase is 11 and no cover is 21.
// FragmentPieces tells them apart by comparing with 10 and 21, so new values must keep that order.
constexpr std::uint16_t kNoFragmentCost = 21;
constexpr std::uint16_t kPhraseFragmentCost = 11;
constexpr std::uint16_t kPieceJoinCost = 10;
constexpr std::uint16_t kPhraseCategoryLimit = 14999;
constexpr std::uint16_t kFragmentWithoutTreeCategory = 38;

// (outer conjunct, mother with key bit, mother) of the clause-boundary check.
struct BoundaryTriple {
    std::uint16_t outer;
    std::uint16_t keyed;
    std::uint16_t any;
};
// The first row, for example, matches outer category 26 under a mother of category 26 with the key
// bit, or under a mother of category 1039 with or without it.
constexpr std::array<BoundaryTriple, 3> kBoundaryTriples = {
    {{26, 26, 1039}, {1025, 1025, 1039}, {1026, 1026, 1403}}};

constexpr std::uint16_t kRestrictedRulesCell = 0x0010;
// The rule field of an item also carries kRulePenalisedMark, so the number has to be masked out
// before it is compared or used as an index.
constexpr std::uint16_t kRuleNumberMask = 0x7FFF;

// The listed categories as bits, read for every node the forest makes.
constexpr std::size_t kListedWords = kListedCategories.back() / 64 + 1;
// The array is sized from the last listed category, so the list must end with its largest: 1910 /
// 64 + 1 gives 30 words. Category 70 becomes bit 6 of word 1.
constexpr std::array<std::uint64_t, kListedWords> kListedBits = [] {
    std::array<std::uint64_t, kListedWords> bits{};
    for (const std::uint16_t category : kListedCategories) {
        bits[category / 64] |= std::uint64_t{1} << (category % 64);
    }
    return bits;
}();

// The range test comes first because categories above the last listed one would index past the
// table.
bool IsListed(std::uint32_t category) {
    return category / 64 < kListedWords && (kListedBits[category / 64] >> (category % 64) & 1u);
}

bool MatchesFragmentCost(const ChartItem& item, const FragmentCost& record) {
    return item.category == record.category && ((item.flags & kItemKeyBit) || !record.needsKeyBit);
}

bool MatchesAnyFragmentCost(const ChartItem& item) {
    return std::any_of(kFragmentCosts.begin(), kFragmentCosts.end(),
                       [&](const FragmentCost& r) { return MatchesFragmentCost(item, r); });
}

// A binary derivation: its right daughter spans split + 1 tokens.
bool IsBinary(const ChartItem& item) { return item.split < kUnarySplit - 1; }

bool BoundaryTripleMatches(std::uint16_t outer, const ChartItem& mother) {
    const bool keyed = mother.flags & kItemKeyBit;
    return std::any_of(
        kBoundaryTriples.begin(), kBoundaryTriples.end(), [&](const BoundaryTriple& t) {
            return outer == t.outer &&
                   ((mother.category == t.keyed && keyed) || mother.category == t.any);
        });
}

// The pointer leads into the cell's own item vector and holds only while that vector is not
// resized.
const ChartItem* ItemAt(const ParseCell& cell, std::size_t index) {
    return index < cell.items.size() ? &cell.items[index] : nullptr;
}

// The cell index fills the upper 32 bits and the item index the lower 32, so ids are distinct as
// long as an item index fits in 32 bits.
std::uint64_t ItemId(std::size_t extra, std::size_t last, std::size_t item) {
    return static_cast<std::uint64_t>(ParseChart::CellIndex(extra, last)) << 32 | item;
}

// Trees go by score, and at an equal score by the dictionary order of their
// translations. The order is a whole number beside the score, not a step
// taken off it, which a large score would have no room for.
std::partial_ordering TreeOrder(float score, std::uint32_t translationRank,
                                const ParseDerivation& other) {
    // A NaN score compares as unordered, which is not equal, and is returned here; callers testing
    // > 0 or >= 0 then see false.
    if (const auto byScore = score <=> other.score; byScore != 0) return byScore;
    // The operands are swapped so that the lower rank wins: at equal scores, rank 0 against rank 2
    // comes out as greater.
    return other.translationRank <=> translationRank;
}

}  // namespace

// Looks at the readings in each one-token cell and notes whether any has a clause-start category
// or the mark category. BoundaryCheckHolds reads both lists.
TokenClassFlags MarkTokenClassFlags(const EJAnalysisSession& session) {
    const std::size_t n = session.chart.TokenCount();
    TokenClassFlags marks;
    marks.clauseStarts.assign(n + 1, 0);
    marks.clauseMarks.assign(n, 0);
    // The extra entry stands for the position after the last token. It counts as a clause start,
    // so a span that ends the sentence never meets the boundary check.
    marks.clauseStarts[n] = 1;
    for (std::size_t i = 0; i < n; ++i) {
        for (const ChartItem& item : session.chart.Cell(0, i).items) {
            if (marks.clauseStarts[i] && marks.clauseMarks[i]) break;
            if (item.left >= session.lexicalItems.size()) continue;
            const LexicalItemValue& reading = session.lexicalItems[item.left];
            const std::uint16_t category = reading.rep().GetPOSCode(reading.key());
            if (std::find(kClauseStartCategories.begin(), kClauseStartCategories.end(), category) !=
                kClauseStartCategories.end()) {
                marks.clauseStarts[i] = 1;
            }
            if (category == kClauseMarkCategory) marks.clauseMarks[i] = 1;
        }
    }
    return marks;
}

ForestBuilder::ForestBuilder(EJAnalysisSession& session, const GrammarTables& grammar,
                             ParseChart& chart, ParseForest& forest, const TokenClassFlags& marks,
                             TranslationClassSwitches classes)
    : session_(session),
      grammar_(grammar),
      chart_(chart),
      forest_(forest),
      marks_(marks),
      classes_(classes),
      scorer_(grammar, session, &chart) {}

// Fills the forest's heads from the sentence items of the top cell, falling back to fragments when
// there are none. In single-best mode the best head is moved to the front. With no tokens the
// heads stay empty and the sum is 0.
void ForestBuilder::BuildTrees() {
    forest_.heads.clear();
    forest_.fragmentResult = false;
    const std::size_t n = chart_.TokenCount();
    if (n > 0) {
        const ParseCell& top = chart_.Cell(n - 1, n - 1);
        for (std::size_t i = 0; i < top.items.size(); ++i) {
            const ChartItem& item = top.items[i];
            // A sentence item reached from an earlier root is no root itself.
            if ((item.flags & (kItemUnusable | kItemKeyBit)) ||
                item.category != gl::kSentenceCategory ||
                forest_.Cached(ParseChart::CellIndex(n - 1, n - 1), i)) {
                continue;
            }
            for (ParseNode* node : BuildNode(n - 1, n - 1, i)) forest_.heads.push_back(node);
        }
        if (forest_.heads.empty() && session_.settings.fragmentFallback) {
            BuildFragments();
            forest_.fragmentResult = true;
        }
    }
    if (SingleBest() && !forest_.heads.empty()) {
        // A head without derivations never beats another. The test is strict, so of equal heads
        // the earliest stays the best.
        auto better = [](const ParseNode* node, const ParseNode* than) {
            const ParseDerivation* d = node->derivations;
            if (!d || !than->derivations) return d != nullptr;
            return TreeOrder(d->score, d->translationRank, *than->derivations) > 0;
        };
        auto best = forest_.heads.begin();
        for (auto it = forest_.heads.begin(); it != forest_.heads.end(); ++it) {
            if (better(*it, *best)) best = it;
        }
        // Moves the best head to the front and keeps the others in order: A, B, C with C best
        // becomes C, A, B.
        std::rotate(forest_.heads.begin(), best, best + 1);
    }
    // What is summed is the tree count of each head, not its derivation score.
    forest_.headScoreSum = 0.0f;
    for (const ParseNode* head : forest_.heads) forest_.headScoreSum += head->treeCount;
}

// Returns the nodes for the run of items that starts at i and goes on while kItemMoreFollow is
// set. The reference points into the forest's cache, except for the shared empty list given back
// on a cycle. Items of the run may get their penalty mark here, so the chart is changed as well as
// read.
const std::vector<ParseNode*>& ForestBuilder::BuildNode(std::size_t a, std::size_t b, std::size_t i,
                                                        std::size_t depth) {
    static const std::vector<ParseNode*> kNone;
    const std::size_t cellIndex = ParseChart::CellIndex(a, b);
    if (const auto* cached = forest_.Cached(cellIndex, i)) return *cached;
    if (depth > kMaxDepth) throw HitLimitException("parse forest deeper than 400 nodes");
    // A unary cycle in the grammar reaches its own item again: no finite tree there.
    const std::uint64_t id = ItemId(a, b, i);
    // The empty list is not cached: the outer call for the same item is still running and will
    // store the real result.
    if (std::find(building_.begin(), building_.end(), id) != building_.end()) return kNone;
    building_.push_back(id);
    ParseCell& cell = chart_.Cell(a, b);
    // Each level of recursion needs its own table, as a mother's table is partly filled while her
    // daughters are built. The tables are held by pointer, so this reference survives when deeper
    // calls grow the vector.
    if (tablesInUse_ == tables_.size()) tables_.push_back(std::make_unique<NodeTable>());
    NodeTable& table = *tables_[tablesInUse_];
    // Left as it was when a limit ended an earlier build.
    table.Clear();
    // The destructor gives the table back on every way out, including when a limit exception
    // passes through.
    struct TableInUse {
        std::size_t& count;
        explicit TableInUse(std::size_t& c) : count(c) { ++count; }
        ~TableInUse() { --count; }
    } inUse(tablesInUse_);
    for (std::size_t j = i; j < cell.items.size(); ++j) {
        ChartItem& item = cell.items[j];
        // This copy is masked before the penalty mark is set below, so it stays a plain rule
        // number for scoring and for the derivation.
        const std::uint32_t rule = item.rule & kRuleNumberMask;
        if (item.split == kLexicalSplit) {
            AddLeaves(table, item, a, b);
        } else if (item.split == kUnarySplit) {
            const std::vector<ParseNode*>& daughters = DaughterNodes(a, b, item.left, depth + 1);
            const ParseNode shape = Template(item, a, b);
            const float ruleStat = scorer_.RuleStatScore(shape, rule);
            for (ParseNode* daughter : daughters) {
                ParseNode node = shape;
                const float score = scorer_.NodeScore(node, daughter, nullptr, rule, ruleStat);
                AddDerivation(FindOrCreateNode(table, node), score, daughter, nullptr, rule);
            }
        } else if (item.split < a) {
            // The right daughter takes the last s + 1 tokens and the left one the rest. With a =
            // 4, b = 6 and s = 1, tokens 2-6 split into cell (2, 4) for tokens 2-4 and cell (1, 6)
            // for tokens 5-6. As s < a, neither subtraction can wrap.
            const std::size_t s = item.split;
            // Must come before Template, which copies the mark into the node flags that scoring
            // and merging then see.
            if (BoundaryCheckHolds(item, a, b)) item.rule |= kRulePenalisedMark;
            // Cached lists stay where they are while others are added: no copies.
            const std::vector<ParseNode*>& lefts =
                DaughterNodes(a - s - 1, b - s - 1, item.left, depth + 1);
            const std::vector<ParseNode*>& rights = DaughterNodes(s, b, item.right, depth + 1);
            const ParseNode shape = Template(item, a, b);
            // Worked out once per item, since it depends on the shape and the rule but not on the
            // daughters.
            const float ruleStat = scorer_.RuleStatScore(shape, rule);
            for (ParseNode* left : lefts) {
                for (ParseNode* right : rights) {
                    ParseNode node = shape;
                    const float score = scorer_.NodeScore(node, left, right, rule, ruleStat);
                    AddDerivation(FindOrCreateNode(table, node), score, left, right, rule);
                }
            }
        }
        if (!(item.flags & kItemMoreFollow)) break;
    }
    std::vector<ParseNode*> nodes = FlattenHash(table);
    PruneNodes(nodes, a);
    // Nested calls have removed their own ids by now, so the last one belongs to this call.
    building_.pop_back();
    return forest_.Cache(cellIndex, i) = std::move(nodes);
}

// Makes one leaf for each usable translation of the item's reading; for a lexical item, left is an
// index into the session's lexical items. If no translation is usable, the item adds no node.
void ForestBuilder::AddLeaves(NodeTable& table, const ChartItem& item, std::size_t a,
                              std::size_t b) {
    if (item.left >= session_.lexicalItems.size()) return;
    // Readings that score alike go by the order of their translations in the
    // dictionary, which lists the usual one first, not by the node table's
    // hash order.
    std::uint32_t position = 0;
    for (const Paraphrase_EX& translation : UsableTranslations(session_.lexicalItems[item.left])) {
        ParseNode node = Template(item, a, b);
        node.translation = translation;
        node.flags |= kNodeLexicalLeaf;
        node.tokens = static_cast<std::uint8_t>(a + 1);
        const float score = scorer_.NodeScore(node, nullptr, nullptr, 0);
        // The position becomes the translation rank, which TreeOrder uses to settle equal scores.
        // The first usable translation gets 0.
        AddDerivation(FindOrCreateNode(table, node), score, nullptr, nullptr, 0, position++);
    }
}

// Collects the translations of a reading, then keeps those that pass the class, domain and
// learning tests. The result can be empty, as the second pass drops only the test for disabled
// translations.
std::vector<Paraphrase_EX> ForestBuilder::UsableTranslations(
    const LexicalItemValue& reading) const {
    std::vector<Paraphrase_EX> all;
    for (auto it = reading.GetParaphrases(); !it.AtEnd(); it.Next()) {
        all.push_back(it.Current());
        // After a fragment cover only the first translation of a word is used.
        if (session_.flags & kFragmentCoverDone) return all;
    }
    // Tells whether a learned weight exists and, if so, leaves it in weight. A dictionary without
    // a learning interface has none.
    auto learnedWeight = [&](const Paraphrase_EX& p, float& weight) {
        DictionaryLearningInterface_* learning =
            p.GetEntry().GetDictionary().GetLearningInterface(true);
        return learning && learning->GetWeight(reading, p, weight);
    };
    auto allowed = [&](const Paraphrase_EX& p) {
        const int kind = p.rep().GetParaphraseSmallCode(p.key());
        // Kind 0 belongs to no class and passes. Kinds 1 to 3 read switches 0 to 2, and anything
        // above 3 is refused before it could index past them.
        if (kind != 0 && (kind > 3 || !classes_[kind - 1])) return false;
        float weight = 0.0f;
        // A translation with a category set outside the active domains still passes when it has a
        // learned weight, whatever its value. The learning lookup comes last, so it runs only when
        // the other tests leave the matter open.
        if (!p.rep().GetParaphraseCategorySet(p.key()).IsEmpty() &&
            !session_.domainState.ParaphraseInActiveDomain(p) && !learnedWeight(p, weight)) {
            return false;
        }
        return true;
    };
    auto disabled = [&](const Paraphrase_EX& p) {
        float weight = 0.0f;
        // The exact value -1 marks a translation as disabled; other weights have no effect here.
        return learnedWeight(p, weight) && weight == -1.0f;
    };
    std::vector<Paraphrase_EX> chosen;
    for (const Paraphrase_EX& p : all) {
        if (allowed(p) && !disabled(p)) chosen.push_back(p);
    }
    // When the user disabled every translation, the disabled ones are used after all.
    if (chosen.empty()) {
        for (const Paraphrase_EX& p : all) {
            if (allowed(p)) chosen.push_back(p);
        }
    }
    return chosen;
}

// Fills in what all nodes made from one item have in common. The caller adds the translation or
// scores the node with its daughters.
ParseNode ForestBuilder::Template(const ChartItem& item, std::size_t a, std::size_t b) const {
    ParseNode node;
    node.category = item.category;
    node.features = item.features;
    const std::uint16_t cellFlags = session_.chart.Cell(a, b).flags;
    // The listed and hyphen-edge flags are given only to categories below the internal ones; an
    // internal node never gets them here.
    if (item.category >= gl::kFirstInternalCategory) {
        node.flags |= kNodeInternal;
    } else {
        if (IsListed(item.category)) node.flags |= kNodeListedCategory;
        if (cellFlags & kCellAcrossHyphenEdge) node.flags |= kNodeAcrossHyphenEdge;
    }
    if (cellFlags & kRestrictedRulesCell) node.flags |= kNodeRestrictedCell;
    if (item.flags & kItemKeyBit) node.flags |= kNodeKeyBit;
    if (item.rule & kRulePenalisedMark) node.flags |= kNodePenalised;
    node.spanLength = static_cast<std::uint16_t>(a);
    node.spanEnd = static_cast<std::uint16_t>(b);
    return node;
}

// Switches a table from searching in turn to hash buckets by linking the entries it already has.
// Links are indexes into entries, not pointers, so they stay valid when that vector grows.
void ForestBuilder::NodeTable::Chain() {
    // Allocated on first need and then kept, so a reused table pays for the full bucket array
    // once.
    if (heads.empty()) heads.assign(ParseForest::kBuckets, -1);
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const std::uint16_t bucket = entries[e].bucket;
        if (heads[bucket] < 0) filled.push_back(bucket);
        // Each entry goes in front of its bucket's chain, which makes the chain run from newest to
        // oldest. FlattenHash depends on that order.
        entries[e].next = heads[bucket];
        heads[bucket] = static_cast<std::int32_t>(e);
    }
    chained = true;
}

void ForestBuilder::NodeTable::Clear() {
    // Only buckets in use are reset, which is cheaper than wiping the whole array. This has to run
    // before filled is emptied, or old chains would remain.
    for (const std::uint16_t bucket : filled) heads[bucket] = -1;
    filled.clear();
    entries.clear();
    chained = false;
    // Without this, the shortcut in FindOrCreateNode could return a node that belongs to another
    // list.
    last = nullptr;
}

ParseNode* ForestBuilder::FindOrCreateNode(NodeTable& table, const ParseNode& node) {
    // The nodes of the table all differ: at most one is the same as this one.
    if (table.last && SameNode(*table.last, node)) return table.last;
    table.last = FindOrCreateHashed(table, node);
    return table.last;
}

// Small tables are searched entry by entry, larger ones through their bucket chain. Both ways rely
// on equal nodes having the same hash.
ParseNode* ForestBuilder::FindOrCreateHashed(NodeTable& table, const ParseNode& node) {
    const std::uint16_t bucket = NodeHash(node);
    if (!table.chained) {
        for (const NodeTable::Entry& entry : table.entries) {
            if (entry.bucket == bucket && SameNode(*entry.node, node)) return entry.node;
        }
    } else {
        for (std::int32_t e = table.heads[bucket]; e >= 0; e = table.entries[e].next) {
            if (SameNode(*table.entries[e].node, node)) return table.entries[e].node;
        }
    }
    ParseNode* created = forest_.NewNode(node);
    if (!table.chained) {
        table.entries.push_back({created, bucket, -1});
        // Chain links every entry, including the one just added, so the code for chained tables
        // below must not run for it as well.
        if (table.entries.size() > NodeTable::kSearchedInTurn) table.Chain();
        return created;
    }
    // Checked before the head is overwritten, so that each used bucket is listed in filled exactly
    // once.
    if (table.heads[bucket] < 0) table.filled.push_back(bucket);
    table.entries.push_back({created, bucket, table.heads[bucket]});
    table.heads[bucket] = static_cast<std::int32_t>(table.entries.size() - 1);
    return created;
}

// In single-best mode a node keeps one derivation, whose score and rank include those of its
// daughters. Otherwise every derivation is kept, newest first, with only its own score and rank.
// Daughters must be complete before this call, as their values are read now and not updated later.
void ForestBuilder::AddDerivation(ParseNode* node, float score, ParseNode* left, ParseNode* right,
                                  std::uint32_t rule, std::uint32_t translationRank) {
    ParseDerivation* derivation = nullptr;
    if (SingleBest()) {
        // Each child's best derivation, where it has one, adds its score and
        // rank (the children's scores summed first, as floats round).
        const ParseDerivation* l = left ? left->derivations : nullptr;
        const ParseDerivation* r = right ? right->derivations : nullptr;
        // With an own score of 1, a left daughter at 2 and no right one, the total is 1 + (2 + 0)
        // = 3.
        score += (l ? l->score : 0.0f) + (r ? r->score : 0.0f);
        translationRank += (l ? l->translationRank : 0u) + (r ? r->translationRank : 0u);
        if (!node->derivations) {
            derivation = node->derivations = forest_.NewDerivation();
        } else if (TreeOrder(score, translationRank, *node->derivations) >= 0) {
            // An equal derivation also replaces the old one, so among full ties the last one added
            // stays.
            derivation = node->derivations;
        }
    } else {
        derivation = forest_.NewDerivation();
        derivation->next = node->derivations;
        node->derivations = derivation;
    }
    if (derivation) {
        derivation->left = left;
        derivation->right = right;
        derivation->rule = rule;
        derivation->score = score;
        derivation->translationRank = translationRank;
    }
    // Counts trees even when their derivation was not kept. A missing daughter counts as 1, so a
    // leaf adds 1, and daughters with 2 and 3 trees add 6.
    node->treeCount += (left ? left->treeCount : 1.0f) * (right ? right->treeCount : 1.0f);
}

// Both table forms give the same order, so the list does not depend on whether the table was
// chained. Nodes created in buckets 5, 2, 5 come out as the second, the third, then the first. The
// table is empty afterwards; the nodes stay in the forest.
std::vector<ParseNode*> ForestBuilder::FlattenHash(NodeTable& table) {
    // By bucket, and in a bucket the newest node first.
    std::vector<ParseNode*> nodes;
    nodes.reserve(table.entries.size());
    if (!table.chained) {
        // Newest first, then a stable insertion sort of these few by bucket.
        std::vector<NodeTable::Entry>& entries = table.entries;
        std::reverse(entries.begin(), entries.end());
        for (std::size_t e = 1; e < entries.size(); ++e) {
            const NodeTable::Entry moved = entries[e];
            std::size_t at = e;
            for (; at > 0 && entries[at - 1].bucket > moved.bucket; --at) {
                entries[at] = entries[at - 1];
            }
            entries[at] = moved;
        }
        for (const NodeTable::Entry& entry : entries) nodes.push_back(entry.node);
    } else {
        // Buckets were noted in the order they were first used, so they are sorted to match the
        // order of the unchained case.
        std::sort(table.filled.begin(), table.filled.end());
        for (const std::uint16_t bucket : table.filled) {
            for (std::int32_t e = table.heads[bucket]; e >= 0; e = table.entries[e].next) {
                nodes.push_back(table.entries[e].node);
            }
        }
    }
    table.Clear();
    return nodes;
}

// Drops derivations that score too far below the best of this list, and then nodes left with none.
// Without single-best mode nothing is pruned.
void ForestBuilder::PruneNodes(std::vector<ParseNode*>& nodes, std::size_t a) {
    if (!SingleBest() || nodes.empty()) return;
    float best = -std::numeric_limits<float>::infinity();
    for (const ParseNode* node : nodes) {
        for (const ParseDerivation* d = node->derivations; d; d = d->next) {
            best = std::max(best, d->score);
        }
    }
    // This is 1 for the whole sentence and grows as spans get shorter. With 30 tokens and a = 14
    // it is 16, and the margin is scaled by 0.2 * 4 = 0.8. At 25 the factor would reach 1, so
    // above 24 the full margin is used.
    const std::size_t d = chart_.TokenCount() - a;
    const float margin = session_.pruneThreshold;
    // The margin narrows towards the whole sentence, which keeps everything.
    const float threshold =
        d == 1 ? -1e30f
               : (d > 24 ? best - margin : best - 0.2f * std::sqrt(static_cast<float>(d)) * margin);
    std::erase_if(nodes, [&](ParseNode* node) {
        // Leaves are kept whatever their score, so pruning cannot take a word's readings away.
        if (node->IsLeaf()) return false;
        // Walking by the address of the link lets the first derivation be unlinked in the same way
        // as a later one.
        ParseDerivation** link = &node->derivations;
        while (*link) {
            if ((*link)->score < threshold) {
                ParseDerivation* pruned = *link;
                *link = pruned->next;
                forest_.FreeDerivation(pruned);
            } else {
                link = &(*link)->next;
            }
        }
        return node->derivations == nullptr;
    });
}

// Tells whether a binary item is to be penalised: its rule asks for the check, the next token
// cannot start a clause, and one conjunct has a single marked token at the seam with fitting
// categories around it.
bool ForestBuilder::BoundaryCheckHolds(const ChartItem& item, std::size_t a, std::size_t b) const {
    const std::uint16_t rule = item.rule & kRuleNumberMask;
    // The order matters: the rule number is checked against the table before it is looked up, and
    // b + 1 against the marks before they are read.
    if (rule >= grammar_.RuleCount() ||
        !(grammar_.Rule(rule).flags & gl::rule::kClauseBoundaryCheck) ||
        b + 1 >= marks_.clauseStarts.size() || marks_.clauseStarts[b + 1]) {
        return false;
    }
    const std::size_t s = item.split;
    const ChartItem* left = ItemAt(chart_.Cell(a - s - 1, b - s - 1), item.left);
    const ChartItem* right = ItemAt(chart_.Cell(s, b), item.right);
    if (!left || !right) return false;
    auto marked = [&](std::size_t token) {
        return token < marks_.clauseMarks.size() && marks_.clauseMarks[token];
    };
    // The right conjunct begins with a single marked token: its outer part is
    // what follows that token.
    if (s >= 1 && IsBinary(*right) && right->split == s - 1 && marked(b - s) &&
        left->category < gl::kFirstInternalCategory) {
        // With b = 9 and s = 3 the right conjunct covers tokens 6-9. Its own split of 2 leaves
        // token 6 alone on the left, and the outer part is cell (2, 9), tokens 7-9.
        const ChartItem* outer = ItemAt(chart_.Cell(s - 1, b), right->right);
        if (outer && BoundaryTripleMatches(outer->category, item)) return true;
    }
    // The left conjunct ends with a single marked token.
    if (IsBinary(*left) && left->split == 0 && a - s - 1 >= 1 && marked(b - s - 1)) {
        // With a = 6, b = 9 and s = 3 the left conjunct covers tokens 3-5. Token 5 is the marked
        // one, and the inner part is cell (1, 4), tokens 3-4. Here the whole right conjunct is the
        // outer category.
        const ChartItem* inner = ItemAt(chart_.Cell(a - s - 2, b - s - 2), left->left);
        if (inner && inner->category < gl::kFirstInternalCategory &&
            BoundaryTripleMatches(right->category, item)) {
            return true;
        }
    }
    return false;
}

// Splits the tokens from first up to but not including end into the cheapest run of pieces, given
// left to right as half-open pairs. An empty range gives no pieces.
std::vector<std::pair<std::size_t, std::size_t>> ForestBuilder::FragmentPieces(
    std::size_t first, std::size_t end) const {
    // The cost of one piece from its cell's best item; any split of a span
    // adds the join cost, so the cheapest split into pieces is a shortest path.
    auto pieceCost = [&](std::size_t s, std::size_t e) -> std::uint32_t {
        // Turns the half-open range into cell terms: s = 2 and e = 5 become cell (2, 4), tokens
        // 2-4.
        const ParseCell& cell = chart_.Cell(e - s - 1, e - 1);
        std::uint32_t cost = kNoFragmentCost;
        bool phrase = false;
        for (const ChartItem& item : cell.items) {
            for (const FragmentCost& record : kFragmentCosts) {
                if (MatchesFragmentCost(item, record))
                    cost = std::min<std::uint32_t>(cost, record.cost);
            }
            if (item.category < kPhraseCategoryLimit) phrase = true;
            // No entry costs less than 1, so the remaining items cannot improve the result.
            if (cost == 1) break;
        }
        if (phrase) cost = std::min<std::uint32_t>(cost, kPhraseFragmentCost);
        const auto tokens = static_cast<std::uint32_t>(e - s);
        // Uncovered words cost 20 each and phrase words 10 each, while a table category has a flat
        // cost whatever its length. A four-token phrase costs 40, but as two phrases of two tokens
        // 20 + 20 + 10 = 50, so it stays whole.
        if (cost >= kNoFragmentCost) return 20 * tokens;
        if (cost > kPieceJoinCost) return 10 * tokens;
        return cost;
    };
    const std::size_t count = end - first;
    // The maximum is never added to: best[s] is already final for every s < e, because every span
    // has a finite cost.
    std::vector<std::uint32_t> best(count + 1, std::numeric_limits<std::uint32_t>::max());
    std::vector<std::size_t> from(count + 1, 0);
    best[0] = 0;
    for (std::size_t e = 1; e <= count; ++e) {
        for (std::size_t s = 0; s < e; ++s) {
            const std::uint32_t cost =
                best[s] + pieceCost(first + s, first + e) + (s > 0 ? kPieceJoinCost : 0);
            // Being strict, this keeps the smallest s on a tie, which makes the last piece as long
            // as possible.
            if (cost < best[e]) {
                best[e] = cost;
                from[e] = s;
            }
        }
    }
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    // Follows the chosen starts back from the end. Each from[e] is less than e, so the walk ends
    // at 0, and the pieces come out last first.
    for (std::size_t e = count; e > 0; e = from[e]) {
        if (pieces.size() >= kMaxFragments) throw HitLimitException("more than 256 fragments");
        pieces.emplace_back(first + from[e], first + e);
    }
    std::reverse(pieces.begin(), pieces.end());
    return pieces;
}

// Makes one node for tokens s up to but not including e and hangs the trees of its cell under it
// as unary derivations.
ParseNode* ForestBuilder::FragmentNode(std::size_t s, std::size_t e) {
    const std::size_t a = e - s - 1;
    const std::size_t b = e - 1;
    ParseNode fragment;
    fragment.category = gl::kGlomCategory;
    fragment.spanLength = static_cast<std::uint16_t>(a);
    fragment.spanEnd = static_cast<std::uint16_t>(b);
    fragment.tokens = static_cast<std::uint8_t>(e - s);
    ParseNode* node = forest_.NewNode(fragment);
    const ParseCell& cell = chart_.Cell(a, b);
    // If an item has a category from the cost table, only such items are used; otherwise those
    // below the phrase limit are.
    const bool matching = std::any_of(cell.items.begin(), cell.items.end(), MatchesAnyFragmentCost);
    for (std::size_t i = 0; i < cell.items.size(); ++i) {
        const ChartItem& item = cell.items[i];
        if ((item.flags & kItemUnusable) ||
            (matching ? !MatchesAnyFragmentCost(item) : item.category >= kPhraseCategoryLimit)) {
            continue;
        }
        for (ParseNode* daughter : BuildNode(a, b, i)) {
            // The fragment adds no score of its own, so in single-best mode the daughter with the
            // best tree decides.
            AddDerivation(node, 0.0f, daughter, nullptr, kFragmentRule);
        }
    }
    if (!node->derivations) {
        // Nothing covers the piece: a node of its own stands for its words.
        node->category = kFragmentWithoutTreeCategory;
        node->flags |= kNodeFragmentWithoutTree;
        AddDerivation(node, 0.0f, nullptr, nullptr, kFragmentRule);
    }
    return node;
}

// Covers the sentence with fragments and joins them into a chain that becomes the only head added
// here.
void ForestBuilder::BuildFragments() {
    const std::size_t n = chart_.TokenCount();
    bool settingAtEnd = false;
    for (std::size_t a = 1; a < n; ++a) {
        // Looks at spans of two or more tokens that end at the last token. If one has a set code,
        // splitting off the last token would cut through it, so the whole sentence is divided
        // freely.
        if (session_.chart.Cell(a, n - 1).setPOSCode != 0) settingAtEnd = true;
    }
    std::vector<std::pair<std::size_t, std::size_t>> pieces;
    if (n >= 2 && !settingAtEnd) {
        // The last token (usually the sentence's punctuation) stands alone.
        pieces = FragmentPieces(0, n - 1);
        // FragmentPieces may return exactly the maximum, which would leave no room for the last
        // token's piece.
        if (pieces.size() >= kMaxFragments) throw HitLimitException("more than 256 fragments");
        pieces.emplace_back(n - 1, n);
    } else {
        pieces = FragmentPieces(0, n);
    }
    ParseNode* rest = nullptr;
    // Runs from right to left because each join takes the one after it as its right daughter; the
    // last join has none. Three pieces give join(p0, inner(p1, inner(p2))).
    for (std::size_t k = pieces.size(); k-- > 0;) {
        ParseNode* fragment = FragmentNode(pieces[k].first, pieces[k].second);
        ParseNode join;
        join.category = k == 0 ? gl::kJoinCategory : gl::kInnerJoinCategory;
        join.flags = k == 0 ? 0 : kNodeInternal;
        // A join reaches from the start of its piece to the end of the sentence. With 7 tokens and
        // a piece starting at 4, the length is 2 and the end 6, which is tokens 4-6.
        join.spanLength = static_cast<std::uint16_t>(n - 1 - pieces[k].first);
        join.spanEnd = static_cast<std::uint16_t>(n - 1);
        ParseNode* joined = forest_.NewNode(join);
        AddDerivation(joined, 0.0f, fragment, rest, kFragmentRule);
        rest = joined;
    }
    if (rest) forest_.heads.push_back(rest);
}

}  // namespace ej
