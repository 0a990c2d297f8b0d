/*
 * Computes the score of a parse node as a weighted sum of rule statistic, size balance,
 * dictionary, capitalisation, case-slot and user-learning parts. `NodeScore` drives the parts and
 * fills the node on the way, so daughters must be scored before their mothers: the balance step
 * reads their tokens and distance fields. The chart side uses the lighter `RuleScore` and
 * `LexicalChartScore`, which need no node. Between calls the scorer keeps the case-slot sums of
 * the last node and a table of free features by node id.
 */
#include "ej-engine/parse/parse_scorer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/dictionary/ud_dictionary.h"
#include "ej-engine/lexical/ej_analysis_session.h"
#include "ej-engine/lexical/hit_limit_exception.h"

namespace ej {

namespace gl = grammar_layout;

namespace {

constexpr float kUnit = gl::rule_statistics::kUnit;
// These indexes follow the order of `kScoreComponents`; reordering that table without them would
// give components each other's weights.
constexpr float kBalanceWeight = kScoreComponents[1].weight;
constexpr float kDictionaryWeight = kScoreComponents[2].weight;
constexpr float kCapitalisationWeight = kScoreComponents[3].weight;
constexpr float kSelectionalWeight = kScoreComponents[4].weight;
constexpr float kDistanceWeight = kScoreComponents[5].weight;
constexpr float kLearnedTranslationScale = 0.7f * 400.0f;
constexpr std::uint16_t kPunctuationCategory = 12;
constexpr std::uint32_t kFirstIntermediateCategory = 14999;
constexpr std::size_t kMaxFlattenDepth = 400;

// Intermediate nodes are treated as pieces of the constituent above them and not as constituents
// of their own.
bool IsIntermediate(const ParseNode& node) { return node.category >= kFirstIntermediateCategory; }

// The first translation of a reading, or none.
Paraphrase_EX FirstTranslation(const FinePOS_EX& reading) {
    if (reading.GetEntry().IsNull()) return {};
    ForwardIterator<Paraphrase_EX> translations = reading.GetParaphrases();
    return translations.AtEnd() ? Paraphrase_EX() : translations.Current();
}

std::string TranslationText(const Paraphrase_EX& translation) {
    if (translation.GetEntry().IsNull()) return {};
    return translation.rep().GetParaphraseText(translation.key());
}

// A translation's own score, which ranks it among its reading's translations
// (the dictionary lowers the later ones), so that they do not tie.
float TranslationPreference(const Paraphrase_EX& translation) {
    // The code is read as a signed 16-bit number, so a translation can also lower its score.
    const auto value =
        static_cast<std::int16_t>(translation.rep().GetParaphraseCode(translation.key()));
    return static_cast<float>(value) * kUnit;
}

float DomainBonus(const DomainMatch& match) {
    // The two bonuses do not add up: a technical match gives 0.33 even if the active domain
    // matches as well.
    return match.technicalMatch ? 0.33f : match.activeMatch ? 0.32f : 0.0f;
}

SenseRecord SenseOf(const ParseNode& leaf) {
    return {leaf.spanLength, leaf.spanEnd, leaf.Reading(), leaf.translation};
}

float RuleWeightOf(const GrammarTables& grammar, std::uint32_t rule) {
    // Numbers outside the rule table, as a fragment's may be, weigh 1 and leave the penalty
    // unscaled.
    return rule < grammar.RuleCount() ? grammar.Rule(static_cast<std::uint16_t>(rule)).weight
                                      : 1.0f;
}

// The balance penalty over the node's constituents: intermediate nodes give
// way to the daughters of their first derivation, keeping its rule between
// them. The constituents are met from the right, so each join sees the
// smallest size to its right at once and nothing is collected on the way.
class BalanceWalk {
  public:
    explicit BalanceWalk(const GrammarTables& grammar) : grammar_(grammar) {}

    // Goes right daughter, join, left daughter, so sizes reach `Size` from right to left. Only the
    // first derivation is followed, so the penalty depends on which one stands first when the
    // mother is scored. An intermediate node without a left daughter is sized like any other
    // constituent.
    void Visit(const ParseNode& node, std::size_t depth) {
        // The limit bounds the recursion; passing it ends the walk with an exception instead of a
        // score.
        if (depth > kMaxFlattenDepth) throw HitLimitException("balance walk too deep");
        const ParseDerivation* first = node.derivations;
        if (IsIntermediate(node) && first && first->left) {
            if (first->right) {
                Visit(*first->right, depth + 1);
                Join(first->rule);
            }
            Visit(*first->left, depth + 1);
            return;
        }
        Size((node.flags & kNodeListedCategory) ? node.tokens : -1);
    }
    // Only records the rule; the comparison waits until the constituent to the left of the join
    // arrives in `Size`.
    void Join(std::uint32_t rule) {
        pendingJoin_ = true;
        joinRule_ = rule;
    }
    float Penalty() const { return d_; }

  private:
    // A size of -1 is a constituent without one.
    void Size(int size) {
        if (pendingJoin_) {
            pendingJoin_ = false;
            // The constituent just right of the join enters the running minimum now; one without a
            // size (-1) leaves it as it was.
            const int next = previous_;
            if (next >= 0 && (smallestRight_ < 0 || next < smallestRight_)) smallestRight_ = next;
            if (size >= 0 && smallestRight_ >= 0) {
                const float fl = static_cast<float>(size);
                const float c = static_cast<float>(smallestRight_);
                // Only a left constituent larger than the smallest one to its right is penalised.
                // Size 5 against 2 gives 1 - (3 x 0.5 + 5 / 2) = -3; size 2 against 5 gives 0.
                const float b = size > smallestRight_ ? 1.0f - ((fl - c) * 0.5f + fl / c) : 0.0f;
                // The worst join counts, not the sum of them. As `d_` starts at 0, the result is
                // never positive.
                d_ = std::min(d_, RuleWeightOf(grammar_, joinRule_) * b);
            }
        }
        previous_ = size;
    }

    const GrammarTables& grammar_;
    float d_ = 0.0f;
    int smallestRight_ = -1;
    int previous_ = -1;
    bool pendingJoin_ = false;
    std::uint32_t joinRule_ = 0;
};

}  // namespace

// The bounds are inclusive, and numbers between the ranges, such as 998 or 30001, fall into class
// 0. The result indexes `kBase` in `TranslationScore`, so a new class needs an entry there.
int DictionaryIdClass(std::uint16_t number) {
    if (number >= 10000 && number <= 30000) return 1;
    if (number >= 100 && number <= 997) return 2;
    if (number == 30002) return 3;
    if (number == 30003) return 4;
    return 0;
}

float IncreaseLearningWeight(float weight) {
    return UDStatisticsInterface::IncreaseLearningWeight(weight);
}

float ParseScorer::NodeScore(ParseNode& node, const ParseNode* left, const ParseNode* right,
                             std::uint32_t rule) {
    return NodeScore(node, left, right, rule, RuleStatScore(node, rule));
}

float ParseScorer::NodeScore(ParseNode& node, const ParseNode* left, const ParseNode* right,
                             std::uint32_t rule, float ruleStat) {
    const bool leaf = node.IsLeaf();
    // A leaf has no daughters to take its size from, so it is set here from the span. The field
    // holds 8 bits: a span of 300 tokens is stored as 255, not wrapped to 44.
    if (leaf) node.tokens = static_cast<std::uint8_t>(std::min(node.spanLength + 1, 255));
    float score = kRuleStatWeight * ruleStat;
    // Called for leaves as well, because it also clears the distance fields that a template may
    // carry from an earlier use.
    const float balance = BalanceScore(node, left, right, rule);
    if (left) score += kBalanceWeight * balance;
    if (leaf) {
        score += kDictionaryWeight * DictionaryScore(node);
        score += kCapitalisationWeight * CapitalisationScore(SenseOf(node));
    }
    // Must come before the two sums below, which belong to the node this step last worked on.
    CaseSlotStep(node, left, right, rule);
    score += kSelectionalWeight * caseSlots_.SelectionalSum();
    score += kDistanceWeight * caseSlots_.DistanceSum();
    const float learning = session_.scoreWeight.value;
    // The learning weight comes from the session. When it is practically zero the lookup is
    // skipped, and `kNodeLearned` is then not set either.
    if (leaf && learning > 1e-7f) score += learning * UserLearningScore(node);
    return score;
}

float ParseScorer::RuleStatScore(const ParseNode& node, std::uint32_t rule) const {
    return RuleStatScoreOf(node.category, node.flags, rule);
}

float ParseScorer::RuleStatScoreOf(std::uint32_t category, std::uint16_t nodeFlags,
                                   std::uint32_t rule) const {
    // Leaves, internal nodes and fragments without a tree get no rule statistic, and so none of
    // the adjustments below.
    if ((nodeFlags & (kNodeLexicalLeaf | kNodeInternal | kNodeFragmentWithoutTree)) ||
        rule == kNoRule || rule >= grammar_.RuleCount()) {
        return 0.0f;
    }
    namespace rs = gl::rule_statistics;
    const GrammarRule& r = grammar_.Rule(static_cast<std::uint16_t>(rule));
    std::int16_t statistic = grammar_.RuleStatistic(r, rs::kScore);
    if (r.flags & gl::rule::kModeScore) {
        const auto id = static_cast<std::uint16_t>(grammar_.RuleStatistic(r, rs::kModeId));
        std::optional<std::int16_t> modeScore;
        if (session_.transDialog) modeScore = grammar_.ModeScore(id, gl::mode_score::kDialog);
        // With both modes on, the parenthesis lookup replaces the dialog one, even with an empty
        // result; the rule's own statistic then stands.
        if (session_.transParenAtEnd) {
            modeScore = grammar_.ModeScore(id, gl::mode_score::kParenAtEnd);
        }
        statistic = modeScore.value_or(statistic);
    }
    float score = static_cast<float>(statistic) * kUnit;
    // These amounts are in score units, before `kRuleStatWeight`: one penalty of 5 takes 5 x 0.178
    // = 0.89 off the node score, and the two penalties add up.
    if (category == kPunctuationCategory) score += 2.0f;
    if (nodeFlags & kNodePenalised) score -= 5.0f;
    if (nodeFlags & kNodeAcrossHyphenEdge) score -= 5.0f;
    return score;
}

float ParseScorer::RuleStatScore(std::uint16_t category, std::uint16_t nodeFlags,
                                 std::uint16_t rule) const {
    return RuleStatScoreOf(category, nodeFlags, rule);
}

float ParseScorer::RuleScore(std::uint16_t rule, std::uint16_t motherCategory) const {
    // There is no node yet, so the internal flag is derived from the category; it makes the
    // statistic 0 for such mothers.
    const std::uint16_t flags =
        motherCategory == 0 || motherCategory >= gl::kFirstInternalCategory ? kNodeInternal : 0;
    return kRuleStatWeight * RuleStatScoreOf(motherCategory, flags, rule);
}

float ParseScorer::RuleWeight(std::uint32_t rule) const { return RuleWeightOf(grammar_, rule); }

float ParseScorer::BalanceScore(ParseNode& node, const ParseNode* left, const ParseNode* right,
                                std::uint32_t rule) const {
    // Cleared before the early returns, so a leaf, unary or join node does not keep old distance
    // fields.
    node.distanceMark = 0;
    node.distanceValue = 0.0f;
    // A join node keeps the token count it came with.
    if (!left || node.category == gl::kJoinCategory) return 0.0f;
    node.tokens = left->tokens;
    if (!right) return 0.0f;
    node.tokens = static_cast<std::uint8_t>(std::min(left->tokens + right->tokens, 255));

    // An intermediate node gets no penalty of its own. Its sizes wait in the distance fields, and
    // the first mother that is not intermediate walks through it below.
    if (IsIntermediate(node)) {
        // The distance fields carry the sizes of the nearest constituents up
        // to the constituent above.
        auto side = [&](const ParseNode& n, float scale) -> std::pair<int, float> {
            // An intermediate daughter passes on what it gathered, without scaling it again.
            if (IsIntermediate(n)) return {n.distanceMark, n.distanceValue};
            if (n.flags & kNodeListedCategory) {
                return {n.tokens, scale * static_cast<float>(n.tokens - 1)};
            }
            return {0, 0.0f};
        };
        // A mark of 0 means no sized constituent on that side. Listed daughters of 3 and 2 tokens
        // under a rule of weight 1 give (3, 2.0) and (2, 1.0).
        const auto [markLeft, valueLeft] = side(*left, RuleWeight(rule));
        const auto [markRight, valueRight] = side(*right, 1.0f);
        // The smaller mark and the larger value are chosen separately and may come from different
        // sides: the pairs above give mark 2 from the right and value 2.0 from the left.
        node.distanceMark =
            static_cast<std::uint8_t>(markLeft && markRight ? std::min(markLeft, markRight)
                                      : markLeft            ? markLeft
                                                            : markRight);
        node.distanceValue = valueLeft == 0.0f    ? valueRight
                             : valueRight == 0.0f ? valueLeft
                                                  : std::max(valueLeft, valueRight);
        return 0.0f;
    }

    BalanceWalk walk(grammar_);
    // The same right, join, left order as inside the walk; visiting the left side first would
    // compare sizes in the wrong direction.
    walk.Visit(*right, 0);
    walk.Join(rule);
    walk.Visit(*left, 0);
    const float d = walk.Penalty();
    // No penalty, mostly: the formula below gives d itself, sign and all.
    if (d == 0.0f) return d;
    // The cube softens small imbalances and sharpens large ones: d = -3 gives -0.75, -6 gives -6
    // and -12 gives -48. The floor bounds the result for extreme sizes.
    return std::max(-50000.0f, -6.0f * std::pow(-d / 6.0f, 3.0f));
}

float ParseScorer::DictionaryScore(const ParseNode& leaf) const {
    const SenseRecord sense = SenseOf(leaf);
    float score = TranslationScore(sense);
    if (!leaf.HasTranslation()) return score;
    // `TranslationScore` has already counted this value of the reading once, so a translated leaf
    // counts it twice, while the chart's lexical score counts it once.
    score += static_cast<float>(sense.reading.rep().GetFinePOSPValue(sense.reading.key())) * kUnit;
    score += TranslationPreference(leaf.translation);
    return score + DomainBonus(session_.domainState.ParaphraseDomainMatch(leaf.translation));
}

float ParseScorer::TranslationScore(const SenseRecord& sense) const {
    if (sense.reading.GetEntry().IsNull()) return 0.0f;
    const Dictionary_EX dictionary = sense.reading.GetEntry().GetDictionary();
    const std::uint16_t number = dictionary.IsNull() ? 0 : dictionary.GetNumber();
    const int idClass = DictionaryIdClass(number);
    static constexpr std::array<float, 5> kBase = {0.0f, 0.0f, 0.0f, -0.5f, -3.0f};
    const float tokens = static_cast<float>(sense.spanLength) + 1.0f;
    // This part grows with the span. Three tokens from dictionary 30003 with a session weight of 1
    // give (-3 - 0.1) x 3 = -9.3.
    const float p =
        (kBase[static_cast<std::size_t>(idClass)] - 0.1f * session_.DictionaryWeight(number)) *
        tokens;
    float q = static_cast<float>(sense.reading.rep().GetFinePOSPValue(sense.reading.key())) * kUnit;
    if (idClass == 1) {
        // A translation whose first space opens " - " and has no space after.
        const std::string text = TranslationText(sense.translation);
        // "foo - bar" qualifies; "foo - bar baz" has a later space, and in "a foo - bar" the first
        // space does not open the dash.
        const auto space = text.find(' ');
        if (space != std::string::npos && text.compare(space, 3, " - ") == 0 &&
            text.find(' ', space + 3) == std::string::npos) {
            q += 0.001f;
        }
    }
    // A small gain for length: three tokens have a `spanLength` of 2 and get 0.014.
    q += 0.007f * static_cast<float>(sense.spanLength);
    if (!session_.domainState.IsNeutral()) {
        q += DomainBonus(session_.domainState.FinePOSDomainMatch(sense.reading));
    }
    return q + p;
}

// A name guessed for the word that opens the sentence writes the English
// word with its capital, which there may be only the sentence's: it counts
// as a capitalised translation, which a word the dictionary writes in lower
// case disfavours ("Align to bottom edge" is no name). A single letter there
// is more often a name of its own ("X coordinate"), and so is a word with a
// capital inside ("AutoCorrect").
bool ParseScorer::CapitalOnlyOpensTheSentence(const SenseRecord& sense) const {
    // `spanEnd` is the last token's index, so 0 means the first token alone. The empty check
    // protects `front()`.
    if (sense.spanEnd != 0 || session_.tokenRecords.empty()) return false;
    const std::string& word = session_.tokenRecords.front().text;
    return word.size() > 1 &&
           std::none_of(word.begin() + 1, word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

float ParseScorer::CapitalisationScore(const SenseRecord& sense) const {
    // Only single tokens are judged, and the bounds check must come before the cell is read.
    if (sense.spanLength != 0 || sense.spanEnd >= session_.chart.TokenCount()) return 0.0f;
    const std::uint16_t flags = session_.chart.Cell(0, sense.spanEnd).flags;
    if (!(flags & kCellUpperInitial)) return 0.0f;
    const bool inner = flags & kCellInnerCapital;
    const bool initial = flags & kCellInitialCapital;
    const bool lower = flags & kCellLowerCase;
    // The sign of b says which translations suffer: a positive b costs the capitalised ones, a
    // negative b the others. The result is therefore never above 0.
    float b = -5.0f;
    if (inner && !initial && lower) {
        b = 8.0f;
    } else if (inner) {
        b = -10.0f;
    } else if (initial && lower) {
        b = -1.5f;
    } else if (initial) {
        b = 0.0f;
    } else if (lower) {
        // A word known only in lower case gives 40, so a capitalised translation gets -40, or
        // -1.36 once weighted by 0.034, and a lower-case one gets 0.
        b = 40.0f;
    }
    const std::string text = TranslationText(sense.translation);
    // Only ASCII capitals count, and an empty text counts as not capitalised.
    const bool capital = (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') ||
                         (text == kUseSurfaceForm && CapitalOnlyOpensTheSentence(sense));
    if (capital) return b > 0 ? -b : 0.0f;
    return b < 0 ? b : 0.0f;
}

float ParseScorer::UserLearningScore(ParseNode& leaf) const {
    if (!leaf.HasTranslation()) return 0.0f;
    const Dictionary_EX dictionary = leaf.translation.GetEntry().GetDictionary();
    DictionaryLearningInterface_* learning =
        dictionary.IsNull() ? nullptr : dictionary.GetLearningInterface(true);
    float weight = 0.0f;
    if (!learning || !learning->GetWeight(leaf.Reading(), leaf.translation, weight)) return 0.0f;
    // Changes the leaf although the method is const. `SameNode` and `NodeHash` read the flags, so
    // a leaf must be scored before it is compared or hashed.
    leaf.flags |= kNodeLearned;
    // The scale is 0.7 x 400 = 280, so a learned weight of 0.5 gives 140 before the session's
    // weight is applied.
    return kLearnedTranslationScale * weight;
}

void ParseScorer::CaseSlotStep(ParseNode& node, const ParseNode* left, const ParseNode* right,
                               std::uint32_t rule) {
    caseSlots_.Reset();
    if (node.IsLeaf()) {
        // The range check also protects the cast to 16 bits below, where a larger number would
        // turn into another rule. Nodes that fail it get no slot operations.
        caseSlots_.FillLeafSlots(node);
    } else if (left && !(node.flags & kNodeFragmentWithoutTree) && rule < grammar_.RuleCount()) {
        const auto number = static_cast<std::uint16_t>(rule);
        // The free features are looked up only for the rules that read them.
        const bool reads = right && caseSlots_.TestsSlots(number);
        caseSlots_.ApplyCaseSlotOps(node, *left, right, grammar_.Rule(number),
                                    reads ? FreeFeatureOf(*left) : 0,
                                    reads ? FreeFeatureOf(*right) : 0);
    }
}

std::uint16_t ParseScorer::FreeFeatureOf(const ParseNode& node) const {
    // Without a chart or a bundle, or with a span that does not fit the chart, the feature is 0,
    // the same answer as for a bundle that has none.
    if (!chart_ || node.features == 0 || node.spanEnd >= chart_->TokenCount() ||
        node.spanLength > node.spanEnd) {
        return 0;
    }
    // A daughter is asked again for every mother it gets: the answer is kept
    // by its number, with what it depends on, since a cell's bundles stay.
    const std::uint64_t key =
        std::uint64_t{node.features} << 32 | std::uint64_t{node.spanLength} << 16 | node.spanEnd;
    // The id alone is not enough, so the key must match too. Features 5, length 2 and end 7 make
    // 0x0000000500020007; as features are not 0 here, an unfilled entry with key 0 cannot match.
    if (node.id < freeFeatures_.size() && freeFeatures_[node.id].key == key) {
        return freeFeatures_[node.id].value;
    }
    return LocateFreeFeature(node, key);
}

std::uint16_t ParseScorer::LocateFreeFeature(const ParseNode& node, std::uint64_t key) const {
    const ParseCell& cell = chart_->Cell(node.spanLength, node.spanEnd);
    const BundlePart part = LocatePart(grammar_.Features(),
                                       cell.features.Bundle(grammar_.Features(), node.features), 1);
    // A part of another set, or one without words, gives 0, and that answer is kept like any
    // other.
    const std::uint16_t value =
        part.setCode != gl::feature_set::kFreeFeatureSet || part.words.empty() ? 0 : part.words[0];
    // Bounds the table at 1,048,576 entries; nodes with higher ids still get the right value but
    // are looked up again at each call.
    constexpr std::size_t kKeptNodes = 1u << 20;
    if (node.id < kKeptNodes) {
        // Derivations use up ids too, so the table has gaps, which keep key 0.
        if (node.id >= freeFeatures_.size()) freeFeatures_.resize(std::size_t{node.id} + 1);
        freeFeatures_[node.id] = {key, value};
    }
    return value;
}

float ParseScorer::LexicalChartScore(const SenseRecord& sense) const {
    return kDictionaryWeight * TranslationScore(sense) +
           kCapitalisationWeight * CapitalisationScore(sense);
}

float ParseScorer::LexicalChartScore(const ChartItem& item, std::size_t extra,
                                     std::size_t last) const {
    // For a lexical item `left` is an index into the session's lexical items, not a daughter; one
    // out of range scores 0.
    if (item.left >= session_.lexicalItems.size()) return 0.0f;
    const FinePOS_EX& reading = session_.lexicalItems[item.left];
    // The chart item names no translation, so the reading's first one stands for it. The score is
    // thus an estimate, and leaves with other translations may score differently in the forest.
    return LexicalChartScore(SenseRecord{static_cast<std::uint16_t>(extra),
                                         static_cast<std::uint16_t>(last), reading,
                                         FirstTranslation(reading)});
}

}  // namespace ej
