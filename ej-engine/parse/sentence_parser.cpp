#include "ej-engine/parse/sentence_parser.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <tuple>

#include "ej-engine/lexical/hit_limit_exception.h"
#include "ej-engine/parse/category_classes.h"
#include "ej-engine/parse/rule_application.h"

namespace ej {

namespace {

constexpr std::uint8_t kNodeClassFlags = kItemPreferredMark | kItemPenalised;
constexpr std::uint16_t kCellAllowsRestricted = 0x0010;
constexpr std::uint16_t kBeamKeyLimit = 30000;
constexpr std::uint16_t kDispreferredCategoryLimit = 14999;

bool Before(std::pair<std::size_t, std::size_t> a, std::pair<std::size_t, std::size_t> b) {
    return a.first < b.first || (a.first == b.first && a.second < b.second);
}

bool SameDerivation(const ChartItem& a, const ChartItem& b) {
    return a.split == b.split && a.left == b.left && a.right == b.right && a.rule == b.rule;
}

}  // namespace

std::mutex& AnalysisLock() {
    static std::mutex lock;
    return lock;
}

SentenceParser::SentenceParser(EJAnalysisSession& session, const GrammarTables& grammar,
                               ParseChart& chart)
    : session_(session), grammar_(grammar), chart_(chart), scorer_(grammar, session, &chart) {
    if (chart.TokenCount() != session.chart.TokenCount()) {
        throw std::invalid_argument("parse chart and lexical chart differ in length");
    }
}

void SentenceParser::ParseAllSpans() {
    const std::size_t n = chart_.TokenCount();
    if (n == 0) return;
    derivationCount_ = 0;
    for (std::size_t a = 0; a + 1 < n; ++a) {
        for (std::size_t b = a; b < n; ++b) {
            if (session_.chart.Cell(a, b).flags & kCellParsedAlone) ParseSpan(a, b);
        }
    }
    ParseSpan(n - 1, n - 1);
}

void SentenceParser::ParseSpan(std::size_t extra, std::size_t last) {
    for (std::size_t q = 0; q <= extra; ++q) {
        for (std::size_t r = last - extra + q; r <= last; ++r) {
            const std::uint16_t flags = session_.chart.Cell(q, r).flags;
            if ((flags & kCellBuiltInside) || ((flags & kCellParsedAlone) && q < extra)) continue;
            BuildCell(q, r);
        }
    }
    // Cells inside a span parsed on its own are never used as parts again.
    for (std::size_t q = 0; q < extra; ++q) {
        for (std::size_t r = last - extra + q; r <= last; ++r) {
            session_.chart.Cell(q, r).flags |= kCellBuiltInside;
        }
    }
}

void SentenceParser::BuildCell(std::size_t extra, std::size_t last) {
    const std::lock_guard guard(AnalysisLock());
    extra_ = extra;
    last_ = last;
    cell_ = &chart_.Cell(extra, last);
    *cell_ = ParseCell();
    cellFlags_ = session_.chart.Cell(extra, last).flags;
    setting_ = session_.chart.Cell(extra, last).setPOSCode;
    try {
        SeedCell();
        pruning_ = UsesScores() && setting_ == 0;
        for (std::size_t k = 0; k < extra; ++k) {
            if ((session_.chart.Cell(extra - k - 1, last - k - 1).flags & kCellBuiltInside) ||
                (session_.chart.Cell(k, last).flags & kCellBuiltInside)) {
                continue;
            }
            ApplyGrammarRules(chart_.Cell(extra - k - 1, last - k - 1), chart_.Cell(k, last), k);
        }
        pruning_ = false;
        if (setting_ == 0) PruneByBeam();
        UnaryClosure();
        if (setting_ != 0 && !ApplyUserSetting()) UnaryClosure();
        CloseCell();
        if (session_.flags & kSingleBestMode) MarkDispreferred();
        BuildGroupList();
        cell_->bundles.reserve(cell_->items.size());
        for (const ChartItem& item : cell_->items) {
            cell_->bundles.push_back(CellBundle(*cell_, item.features));
        }
        ListUsableItems();
    } catch (...) {
        ReleaseCandidates();
        throw;
    }
    ReleaseCandidates();
    cell_->parsed = true;
}

void SentenceParser::SeedCell() {
    nextVariantId_ = 0;
    closureStack_.clear();
    beam_.clear();
    for (ChartItem item : session_.chart.Cell(extra_, last_).items) {
        if (item.left >= session_.lexicalItems.size()) continue;
        const LexicalItemValue& reading = session_.lexicalItems[item.left];
        item.category = reading.rep().GetPOSCode(reading.key());
        item.features = 0;
        item.split = kLexicalSplit;
        item.right = 0;
        item.score = UsesScores() ? scorer_.LexicalChartScore(item, extra_, last_) : 0.0f;
        const auto bundle = ReadingBundle(reading, item.category);
        AddCandidate(ItemKey(item), item, bundle ? bundle->View() : BundleView());
    }
}

std::optional<FeatureBundle> SentenceParser::ReadingBundle(const LexicalItemValue& reading,
                                                           std::uint16_t category) const {
    FeatureStrings strings;
    reading.rep().GetFeatureStrings(strings, reading.key());
    if (std::all_of(strings.begin(), strings.end(),
                    [](const std::string& s) { return s.empty(); })) {
        return std::nullopt;
    }
    return BuildBundle(grammar_.Features(), category, strings);
}

void SentenceParser::AddCandidate(std::uint16_t key, ChartItem derivation, BundleView bundle,
                                  bool compatible) {
    if (++derivationCount_ > kDerivationLimit) {
        throw HitLimitException("chart items in a sentence");
    }
    // The derivations of a rule run mostly make the node the one before made.
    if (lastMerge_.first < candidates_.size() && candidates_[lastMerge_.first].key == key) {
        const auto [c, v] = lastMerge_;
        const ParseVariant& variant = candidates_[c].variants[v];
        if (CompareNode(derivation.flags & kNodeClassFlags, bundle, variant) == 0) {
            derivation.features = variant.best.features;
            MergeDerivation(c, v, derivation, compatible);
            return;
        }
    }
    const auto at =
        std::lower_bound(candidates_.begin(), candidates_.end(), key,
                         [](const ParseCandidate& c, std::uint16_t k) { return c.key < k; });
    const auto index = static_cast<std::size_t>(at - candidates_.begin());
    if (at == candidates_.end() || at->key != key) {
        ParseCandidate fresh;
        fresh.key = key;
        if (!spareVariants_.empty()) {
            fresh.variants = std::move(spareVariants_.back());
            spareVariants_.pop_back();
        }
        candidates_.insert(at, std::move(fresh));
        lastMerge_ = kNoPosition;
        NoteInsertion(index, 0, true);
    }
    AddToCandidate(index, derivation, bundle, compatible);
}

void SentenceParser::AddToCandidate(std::size_t c, ChartItem derivation, BundleView bundle,
                                    bool compatible) {
    ParseCandidate& candidate = candidates_[c];
    const std::uint8_t nodeFlags = derivation.flags & kNodeClassFlags;
    // The variants ascend and differ: the search stops at an equal one, else at
    // the place a new one goes.
    std::size_t v = 0;
    for (std::size_t end = candidate.variants.size(); v < end;) {
        const std::size_t middle = v + (end - v) / 2;
        const int order = CompareNode(nodeFlags, bundle, candidate.variants[middle]);
        if (order == 0) {
            derivation.features = candidate.variants[middle].best.features;
            MergeDerivation(c, middle, derivation, compatible);
            lastMerge_ = {c, middle};
            return;
        }
        if (order > 0) {
            v = middle + 1;
        } else {
            end = middle;
        }
    }
    candidate.variants.insert(candidate.variants.begin() + static_cast<std::ptrdiff_t>(v),
                              ParseVariant());
    NoteInsertion(c, v, false);
    InitVariant(c, v, derivation, bundle, compatible);
    // The next derivations of the run mostly make this node again.
    lastMerge_ = {c, v};
    ParseCandidate& grown = candidates_[c];
    if (bundle.empty()) return;
    // A variant without features passes no rule's check, so the union starts
    // at the first variant that has them, whichever came first.
    if (grown.unionWords == 0) {
        grown.unionBundle = cell_->features.Store(bundle);
        grown.unionWords = static_cast<std::uint16_t>(bundle.size());
    } else {
        // The union lets a rule reject the whole group before any item is tried.
        auto words = cell_->features.MutableWords(grown.unionBundle, grown.unionWords);
        for (std::size_t i = 1; i < std::min(words.size(), bundle.size()); ++i) {
            words[i] |= bundle[i];
        }
    }
}

void SentenceParser::InitVariant(std::size_t c, std::size_t v, ChartItem derivation,
                                 BundleView bundle, bool compatible) {
    ParseVariant& variant = candidates_[c].variants[v];
    derivation.features = bundle.empty() ? 0 : cell_->features.Store(bundle);
    variant.bundleLength =
        bundle.empty() ? 0
                       : static_cast<std::uint16_t>(BundleLength(grammar_.Features(), bundle[0]));
    if (setting_ != 0) {
        if (compatible || CategoryFitsPOSSetting(setting_, candidates_[c].key >> 1)) {
            derivation.flags |= kItemCompatible;
        } else {
            derivation.flags |= kItemUnusable;
            variant.state |= kVariantHidden;
        }
    }
    variant.best = derivation;
    variant.single = true;
    variant.id = ++nextVariantId_;
    BeamInsert(c, v, false);
}

void SentenceParser::MergeDerivation(std::size_t c, std::size_t v, ChartItem derivation,
                                     bool compatible) {
    ParseVariant& variant = candidates_[c].variants[v];
    const bool closing = !closureStack_.empty();
    if (setting_ == 0 && closing && (variant.state & kVariantHidden)) {
        // The closure extends a node that the beam had pruned: keep it after all.
        variant.state &= static_cast<std::uint8_t>(~kVariantHidden);
        lastInsertion_ = {c, v};
    }
    if (setting_ != 0) {
        if (compatible) {
            variant.state &= static_cast<std::uint8_t>(~kVariantHidden);
            derivation.flags |= kItemCompatible;
        } else {
            derivation.flags |= kItemUnusable;
        }
    }
    bool replaced = false;
    if (closing) {
        if (variant.single && SameDerivation(variant.best, derivation)) {
            const float best = std::max(variant.best.score, derivation.score);
            variant.best = derivation;
            variant.best.score = best;
            replaced = true;
        } else if (!variant.single) {
            for (ChartItem& existing : variant.derivations) {
                if (SameDerivation(existing, derivation)) {
                    existing = derivation;
                    replaced = true;
                    break;
                }
            }
        }
    }
    if (!replaced) {
        if (variant.single) {
            // A node with two derivations mostly gets several more.
            if (!spareDerivations_.empty()) {
                variant.derivations = std::move(spareDerivations_.back());
                spareDerivations_.pop_back();
            }
            variant.derivations.reserve(8);
            variant.derivations.push_back(variant.best);
            variant.single = false;
        }
        variant.derivations.push_back(derivation);
    }
    if (derivation.score > variant.best.score) {
        variant.best.score = derivation.score;
        BeamInsert(c, v, true);
        lastInsertion_ = {c, v};
    }
}

void SentenceParser::NoteInsertion(std::size_t c, std::size_t v, bool newCandidate) {
    if (closureStack_.empty()) return;
    lastInsertion_ = {c, v};
    for (Position& entry : closureStack_) {
        if (newCandidate && entry.first >= c) ++entry.first;
        if (!newCandidate && entry.first == c && entry.second >= v) ++entry.second;
    }
}

void SentenceParser::BeamInsert(std::size_t c, std::size_t v, bool update) {
    const std::uint16_t key = candidates_[c].key;
    if (!pruning_ || key >= kBeamKeyLimit) return;
    ParseVariant& variant = candidates_[c].variants[v];
    variant.state |= kVariantHidden;
    const std::size_t limit = session_.pruneItemLimit;
    std::size_t at = beam_.size();
    while (at > 0 && variant.best.score > beam_[at - 1].score) --at;
    if (at >= limit) return;
    const BeamEntry entry{variant.best.score, key, variant.best};
    if (update) {
        for (std::size_t j = beam_.size(); j-- > at;) {
            if (beam_[j].key == key && SameNode(beam_[j].derivation, variant.best)) {
                std::move_backward(beam_.begin() + static_cast<std::ptrdiff_t>(at),
                                   beam_.begin() + static_cast<std::ptrdiff_t>(j),
                                   beam_.begin() + static_cast<std::ptrdiff_t>(j) + 1);
                beam_[at] = entry;
                return;
            }
        }
    }
    if (beam_.size() >= limit) beam_.pop_back();
    beam_.insert(beam_.begin() + static_cast<std::ptrdiff_t>(at), entry);
}

void SentenceParser::PruneByBeam() {
    const float margin = session_.pruneMargin;
    const std::size_t limit = session_.pruneItemLimit;
    const bool grows = margin > 0 && limit > 0 && !beam_.empty();
    float threshold = grows ? beam_.front().score - margin : -1e30f;
    for (const BeamEntry& entry : beam_) {
        if (entry.score < threshold) break;
        const auto found =
            std::lower_bound(candidates_.begin(), candidates_.end(), entry.key,
                             [](const ParseCandidate& c, std::uint16_t k) { return c.key < k; });
        if (found != candidates_.end() && found->key == entry.key) {
            for (ParseVariant& variant : found->variants) {
                if (found->variants.size() == 1 || SameNode(variant.best, entry.derivation)) {
                    variant.state &= static_cast<std::uint8_t>(~kVariantHidden);
                    break;
                }
            }
        }
        if (grows) threshold += margin / static_cast<float>(limit);
    }
}

bool SentenceParser::ApplyUserSetting() {
    LexicalChartCell& lexicalCell = session_.chart.Cell(extra_, last_);
    if (setting_ & 0x8000) lexicalCell.flags |= kCellBindsOutput;
    bool fitted = false;
    for (std::size_t c = 0; c < candidates_.size(); ++c) {
        if (!CategoryFitsPOSSetting(setting_, candidates_[c].key >> 1)) continue;
        fitted = true;
        for (std::size_t v = 0; v < candidates_[c].variants.size(); ++v) KeepWithDaughters(c, v);
    }
    if (fitted) return true;
    // Nothing the grammar built fits: the cell holds the user-set words instead.
    lexicalCell.flags |= kCellBindsOutput;
    ReleaseCandidates();
    for (const LexicalItemValue& word : lexicalCell.setPOSItems) {
        ChartItem item;
        item.category = word.rep().GetPOSCode(word.key());
        item.split = kLexicalSplit;
        item.left = static_cast<std::uint32_t>(session_.lexicalItems.size());
        session_.lexicalItems.push_back(word);
        item.score = UsesScores() ? scorer_.LexicalChartScore(item, extra_, last_) : 0.0f;
        const auto bundle = ReadingBundle(word, item.category);
        AddCandidate(static_cast<std::uint16_t>(item.category * 2), item,
                     bundle ? bundle->View() : BundleView(), true);
    }
    return false;
}

void SentenceParser::KeepWithDaughters(std::size_t c, std::size_t v) {
    constexpr auto kShown = static_cast<std::uint8_t>(~kItemUnusable);
    std::vector<Position> work{{c, v}};
    while (!work.empty()) {
        const auto [cc, vv] = work.back();
        work.pop_back();
        ParseVariant& variant = candidates_[cc].variants[vv];
        if (variant.state & kVariantVisited) continue;
        variant.state =
            static_cast<std::uint8_t>((variant.state | kVariantVisited) & ~kVariantHidden);
        variant.best.flags &= kShown;
        for (ChartItem& derivation : variant.derivations) derivation.flags &= kShown;
        const std::span<const ChartItem> derivations =
            variant.single ? std::span<const ChartItem>(&variant.best, 1)
                           : std::span<const ChartItem>(variant.derivations);
        for (const ChartItem& derivation : derivations) {
            if (derivation.split != kUnarySplit) continue;
            // A unary derivation names its daughter by key and id while the cell is open.
            const auto daughter = std::lower_bound(
                candidates_.begin(), candidates_.end(), derivation.left,
                [](const ParseCandidate& k, std::uint32_t key) { return k.key < key; });
            if (daughter == candidates_.end() || daughter->key != derivation.left) continue;
            for (std::size_t dv = 0; dv < daughter->variants.size(); ++dv) {
                if (daughter->variants[dv].id == derivation.right) {
                    work.emplace_back(static_cast<std::size_t>(daughter - candidates_.begin()), dv);
                }
            }
        }
    }
}

void SentenceParser::ApplyGrammarRules(const ParseCell& leftCell, const ParseCell& rightCell,
                                       std::size_t split) {
    if (leftCell.items.empty() || rightCell.items.empty()) return;
    std::size_t leftFirst = 0;
    for (const ItemGroup* left = leftCell.groups.data(); left->key != ItemGroup::kEndKey;
         leftFirst += left->count, ++left) {
        const auto leftOrdinal = static_cast<std::size_t>(left - leftCell.groups.data());
        if (!(left->active & 1)) continue;
        const RulePair* pair = grammar_.PairList(left->key);
        if (!pair) continue;
        std::uint16_t rule = grammar_.BinaryBlock(left->key).first;
        const ItemGroup* right = rightCell.groups.data();
        std::size_t rightFirst = 0;
        // Both lists ascend by key: one merge finds the pairs that match.
        while (pair->key != grammar_layout::rule_pair::kEndKey &&
               right->key != ItemGroup::kEndKey) {
            if (pair->key < right->key) {
                rule = static_cast<std::uint16_t>(rule + pair->count);
                ++pair;
            } else if (right->key < pair->key) {
                rightFirst += right->count;
                ++right;
            } else {
                if (right->active & 1) {
                    const auto rightOrdinal =
                        static_cast<std::size_t>(right - rightCell.groups.data());
                    ApplyBinaryRuleRun({rule, pair->count}, leftCell, leftFirst, leftOrdinal, *left,
                                       rightCell, rightFirst, rightOrdinal, *right, split);
                }
                rule = static_cast<std::uint16_t>(rule + pair->count);
                ++pair;
                rightFirst += right->count;
                ++right;
            }
        }
    }
}

void SentenceParser::ApplyBinaryRuleRun(RuleRun run, const ParseCell& leftCell,
                                        std::size_t leftFirst, std::size_t leftOrdinal,
                                        const ItemGroup& leftGroup, const ParseCell& rightCell,
                                        std::size_t rightFirst, std::size_t rightOrdinal,
                                        const ItemGroup& rightGroup, std::size_t split) {
    const std::size_t spanStart = last_ - extra_;
    const std::span<const BundleView> leftViews =
        std::span<const BundleView>(leftCell.bundles).subspan(leftFirst, leftGroup.count);
    const std::span<const BundleView> rightViews =
        std::span<const BundleView>(rightCell.bundles).subspan(rightFirst, rightGroup.count);
    const BundleView leftUnion = CellBundle(leftCell, leftGroup.unionBundle);
    const BundleView rightUnion = CellBundle(rightCell, rightGroup.unionBundle);
    auto usableOf = [](const ParseCell& cell, std::size_t ordinal) {
        return std::span<const std::uint16_t>(cell.usable)
            .subspan(cell.usableStarts[ordinal],
                     cell.usableStarts[ordinal + 1] - cell.usableStarts[ordinal]);
    };
    const std::span<const std::uint16_t> leftUsable = usableOf(leftCell, leftOrdinal);
    const std::span<const std::uint16_t> rightUsable = usableOf(rightCell, rightOrdinal);
    for (std::uint16_t number = run.first; number < run.first + run.count; ++number) {
        const GrammarRule& rule = grammar_.Rule(number);
        if (rule.minimumStart > spanStart) continue;
        if ((rule.flags & grammar_layout::rule::kRestricted) &&
            !(cellFlags_ & kCellAllowsRestricted)) {
            continue;
        }
        if (!PassesGroupConstraints(grammar_, leftUnion, rule.leftChecks) ||
            !PassesGroupConstraints(grammar_, rightUnion, rule.rightChecks)) {
            continue;
        }
        const float ruleScore = UsesScores() ? scorer_.RuleScore(number, rule.mother) : 0.0f;
        const ProgramReads reads = ReadsOfProgram(grammar_, rule);
        // The last mother made, kept while the daughters its program reads stay.
        bool made = false;
        bool passed = false;
        bool hasBundle = false;
        // Whether a right daughter fits the rule does not depend on the left one.
        bool rightChecked = false;
        for (const std::uint16_t leftAt : leftUsable) {
            const std::size_t i = leftFirst + leftAt;
            const ChartItem& left = leftCell.items[i];
            const BundleView leftBundle = leftViews[leftAt];
            if (!PassesItemConstraints(grammar_, leftBundle, rule.leftChecks)) continue;
            if (reads.left) made = false;
            if (!rightChecked) {
                rightFits_.clear();
                for (const std::uint16_t j : rightUsable) {
                    if (PassesItemConstraints(grammar_, rightViews[j], rule.rightChecks)) {
                        rightFits_.push_back(j);
                    }
                }
                rightChecked = true;
            }
            for (const std::uint16_t fit : rightFits_) {
                const std::size_t j = rightFirst + fit;
                const ChartItem& right = rightCell.items[j];
                if (reads.right || !made) {
                    passed = RunFeatureProgramInto(grammar_, rule, leftBundle, rightViews[fit],
                                                   motherParts_);
                    hasBundle =
                        passed && ApplyTemplatesInto(grammar_, motherParts_, rule, motherBundle_);
                    made = true;
                }
                if (!passed) {
                    // The same for every right daughter when the program reads none.
                    if (!reads.right) break;
                    continue;
                }
                ChartItem mother;
                mother.category = rule.mother;
                mother.flags =
                    static_cast<std::uint8_t>((rule.MotherKeyBit() ? kItemKeyBit : 0) |
                                              ((left.flags | right.flags) & kItemPenalised));
                mother.split = static_cast<std::uint8_t>(split);
                mother.left = static_cast<std::uint32_t>(i);
                mother.right = static_cast<std::uint16_t>(j);
                mother.rule = number;
                mother.score = UsesScores() ? ruleScore + left.score + right.score : 0.0f;
                AddCandidate(static_cast<std::uint16_t>(rule.mother * 2 + rule.MotherKeyBit()),
                             mother, hasBundle ? motherBundle_.View() : BundleView());
            }
        }
    }
}

void SentenceParser::ApplyUnaryRule(std::uint16_t number, std::size_t c, std::size_t v,
                                    bool compatible) {
    const GrammarRule& rule = grammar_.Rule(number);
    // Read before the mother is added, which may move the daughter.
    const ParseVariant& held = candidates_[c].variants[v];
    const ChartItem best = held.best;
    const std::uint16_t daughterId = held.id;
    const std::uint16_t daughterKey = candidates_[c].key;
    const BundleView bundle = VariantBundle(held);
    // Unary programs only copy parts: they cannot fail.
    const auto parts = RunFeatureProgram(grammar_, rule, bundle, BundleView());
    const auto motherBundle = ApplyTemplates(grammar_, parts.value_or(ComputedParts{}), rule);
    ChartItem mother;
    mother.category = rule.mother;
    mother.flags = static_cast<std::uint8_t>((rule.MotherKeyBit() ? kItemKeyBit : 0) |
                                             (best.flags & kNodeClassFlags));
    mother.split = kUnarySplit;
    mother.left = daughterKey;
    mother.right = daughterId;
    mother.rule = number;
    mother.score = UsesScores() ? scorer_.RuleScore(number, rule.mother) + best.score : 0.0f;
    AddCandidate(static_cast<std::uint16_t>(rule.mother * 2 + rule.MotherKeyBit()), mother,
                 motherBundle ? motherBundle->View() : BundleView(), compatible);
}

void SentenceParser::CloseUnder(std::size_t c, std::size_t v) {
    if (closureStack_.size() >= kClosureDepthLimit) {
        throw HitLimitException("unary closure nested too deeply");
    }
    closureStack_.push_back({c, v});
    const RuleRun run = grammar_.UnaryRules(candidates_[c].key);
    for (std::uint16_t number = run.first; number < run.first + run.count; ++number) {
        const auto [cc, vv] = closureStack_.back();
        const ParseVariant& variant = candidates_[cc].variants[vv];
        // In a user-set span every node is extended; its mothers are kept when it is.
        const bool kept =
            !(variant.state & kVariantHidden) && !(variant.best.flags & kItemUnusable);
        if (!kept && setting_ == 0) break;
        const GrammarRule& rule = grammar_.Rule(number);
        if ((rule.flags & grammar_layout::rule::kRestricted) &&
            !(cellFlags_ & kCellAllowsRestricted)) {
            continue;
        }
        if (!PassesItemConstraints(grammar_, VariantBundle(variant), rule.leftChecks)) continue;
        lastInsertion_ = kNoPosition;
        ApplyUnaryRule(number, cc, vv, kept);
        const Position added = lastInsertion_;
        // A node added before this one is not reached by the outer loop: close it now.
        if (added != kNoPosition && Before(added, closureStack_.back()) &&
            (candidates_[added.first].key >> 1) < grammar_layout::kFirstInternalCategory) {
            CloseUnder(added.first, added.second);
        }
    }
    closureStack_.pop_back();
}

void SentenceParser::UnaryClosure() {
    for (std::size_t c = 0; c < candidates_.size(); ++c) {
        if ((candidates_[c].key >> 1) >= grammar_layout::kFirstInternalCategory) continue;
        for (std::size_t v = 0; v < candidates_[c].variants.size(); ++v) {
            // The closure keeps a sentinel of the loop's own place on the stack, so
            // that insertions before it move the loop along with the nodes.
            closureStack_.push_back({c, v});
            CloseUnder(c, v);
            std::tie(c, v) = closureStack_.back();
            closureStack_.pop_back();
        }
    }
}

void SentenceParser::CloseCell() {
    auto kept = [](const ChartItem& d) { return !(d.flags & kItemUnusable); };
    std::size_t total = 0;
    std::vector<std::uint16_t> finalById(std::size_t{nextVariantId_} + 1, kNoItem);
    for (ParseCandidate& candidate : candidates_) {
        for (ParseVariant& variant : candidate.variants) {
            if (variant.state & kVariantHidden) continue;
            const std::size_t count =
                variant.single ? (kept(variant.best) ? 1 : 0)
                               : static_cast<std::size_t>(std::count_if(
                                     variant.derivations.begin(), variant.derivations.end(), kept));
            if (count == 0) continue;
            variant.finalIndex = static_cast<std::uint16_t>(total);
            finalById[variant.id] = variant.finalIndex;
            total += count;
            if (total >= kFinalItemLimit) throw HitLimitException("final items in a cell");
        }
    }
    if (total == 0) return;
    std::span<ChartItem> items = chart_.Arena().AllocateArray<ChartItem>(total);
    std::size_t written = 0;
    for (const ParseCandidate& candidate : candidates_) {
        for (const ParseVariant& variant : candidate.variants) {
            if (variant.finalIndex == kNoItem) continue;
            const std::size_t first = written;
            const std::span<const ChartItem> derivations =
                variant.single ? std::span<const ChartItem>(&variant.best, 1)
                               : std::span<const ChartItem>(variant.derivations);
            for (ChartItem item : derivations) {
                if (!kept(item)) continue;
                item.category = static_cast<std::uint16_t>(candidate.key >> 1);
                item.features = variant.best.features;
                item.flags = static_cast<std::uint8_t>(item.flags | kItemMoreFollow |
                                                       (written > first ? kItemUnusable : 0));
                if (item.split == kUnarySplit) {
                    const std::uint16_t daughter =
                        item.right < finalById.size() ? finalById[item.right] : kNoItem;
                    // A daughter that did not survive leaves its mother unusable.
                    if (daughter == kNoItem) item.flags |= kItemUnusable;
                    item.left = daughter == kNoItem ? 0 : daughter;
                    item.right = kNoItem;
                }
                items[written++] = item;
            }
            items[written - 1].flags &= static_cast<std::uint8_t>(~kItemMoreFollow);
        }
    }
    cell_->items = items;
}

void SentenceParser::MarkDispreferred() {
    std::span<ChartItem> items = cell_->items;
    std::vector<bool> marked(items.size(), false);
    for (std::size_t p = 0; p < items.size(); ++p) {
        const ChartItem preferred = items[p];
        if (!(preferred.flags & kItemPreferredMark) ||
            preferred.category >= kDispreferredCategoryLimit) {
            continue;
        }
        const bool penalisedToo = preferred.flags & kItemPenalised;
        auto outranked = [&](const ChartItem& item) {
            return !(item.flags & kItemPreferredMark) &&
                   (penalisedToo || !(item.flags & kItemPenalised));
        };
        std::vector<std::size_t> work;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i != p && !marked[i] && items[i].category == preferred.category &&
                outranked(items[i])) {
                items[i].flags |= kItemUnusable;
                marked[i] = true;
                work.push_back(i);
            }
        }
        // Unary nodes over a marked node go with it.
        while (!work.empty()) {
            const std::size_t daughter = work.back();
            work.pop_back();
            for (std::size_t i = 0; i < items.size(); ++i) {
                if (items[i].split != kUnarySplit || items[i].left != daughter ||
                    !outranked(items[i])) {
                    continue;
                }
                std::size_t first = i;
                while (first > 0 && (items[first - 1].flags & kItemMoreFollow)) --first;
                if (!marked[first]) {
                    items[first].flags |= kItemUnusable;
                    marked[first] = true;
                    work.push_back(first);
                }
            }
        }
    }
}

void SentenceParser::BuildGroupList() {
    std::span<ChartItem> items = cell_->items;
    if (items.empty()) return;
    std::size_t groups = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i == 0 || ItemKey(items[i]) != ItemKey(items[i - 1])) ++groups;
    }
    std::span<ItemGroup> list = chart_.Arena().AllocateArray<ItemGroup>(groups + 1);
    std::size_t g = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::uint16_t key = ItemKey(items[i]);
        if (i == 0 || key != ItemKey(items[i - 1])) {
            const auto candidate = std::lower_bound(
                candidates_.begin(), candidates_.end(), key,
                [](const ParseCandidate& c, std::uint16_t k) { return c.key < k; });
            // In a user-set span only groups with a node that fits stay active.
            list[g++] = ItemGroup{key, 0, candidate->unionBundle,
                                  static_cast<std::uint8_t>(setting_ == 0 ? 1 : 0), 0};
        }
        ++list[g - 1].count;
        if (items[i].flags & kItemCompatible) list[g - 1].active = 1;
        items[i].flags &= static_cast<std::uint8_t>(~kItemCompatible);
    }
    list[groups] = ItemGroup{ItemGroup::kEndKey, 0, 0, 0, 0};
    cell_->groups = list;
}

void SentenceParser::ListUsableItems() {
    if (cell_->items.empty()) return;
    // A start for each group and the end; at most every item usable.
    cell_->usableStarts.reserve(cell_->groups.size());
    cell_->usable.reserve(cell_->items.size());
    std::size_t first = 0;
    for (const ItemGroup* group = cell_->groups.data(); group->key != ItemGroup::kEndKey;
         first += group->count, ++group) {
        cell_->usableStarts.push_back(static_cast<std::uint32_t>(cell_->usable.size()));
        for (std::size_t i = 0; i < group->count; ++i) {
            if (!(cell_->items[first + i].flags & kItemUnusable)) {
                cell_->usable.push_back(static_cast<std::uint16_t>(i));
            }
        }
    }
    cell_->usableStarts.push_back(static_cast<std::uint32_t>(cell_->usable.size()));
}

void SentenceParser::ReleaseCandidates() {
    for (ParseCandidate& candidate : candidates_) {
        for (ParseVariant& variant : candidate.variants) {
            if (variant.derivations.capacity() == 0) continue;
            variant.derivations.clear();
            spareDerivations_.push_back(std::move(variant.derivations));
        }
        candidate.variants.clear();
        spareVariants_.push_back(std::move(candidate.variants));
    }
    candidates_.clear();
    lastMerge_ = kNoPosition;
    beam_.clear();
    closureStack_.clear();
    pruning_ = false;
}

BundleView SentenceParser::VariantBundle(const ParseVariant& variant) const {
    return cell_->features.Bundle(variant.best.features, variant.bundleLength);
}

bool SentenceParser::SameNode(const ChartItem& a, const ChartItem& b) const {
    return (a.flags & kNodeClassFlags) == (b.flags & kNodeClassFlags) && a.features == b.features;
}

int SentenceParser::CompareNode(std::uint8_t flags, BundleView bundle,
                                const ParseVariant& variant) const {
    const std::uint8_t other = variant.best.flags & kNodeClassFlags;
    if (flags != other) return flags < other ? -1 : 1;
    return CompareBundles(bundle, VariantBundle(variant));
}

}  // namespace ej
