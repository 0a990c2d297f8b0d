/*
 * Scores how well the case slots of two joined nodes fit and builds the slots of the node above
 * them. FillLeafSlots sets up a word's slots; ApplyCaseSlotOps then runs a grammar rule's program,
 * whose steps test slots, copy them or pass them on through one scratch slot. Matches add to
 * selres_ and fills to dist_, and both rest on ClassSimilarity, which compares classes by their
 * shared ancestors in the thesaurus. The sums and contextFlag_ carry over from call to call until
 * Reset.
 */
#include "ej-engine/parse/case_slot_scorer.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "ej-engine/dictionary/semantic_categories.h"
#include "ej-engine/parse/free_feature_registry.h"

namespace ej {

namespace gl = grammar_layout;
namespace sc = semantic_class;

namespace {

constexpr std::uint8_t kSlotBits = CaseSlot::kFlagMask;
constexpr std::uint8_t kRestrictedBit = 0x02;  // the slot holds what restricts
constexpr std::uint8_t kArgumentBit = CaseSlot::kArgumentBit;
// A similarity at or below this means that no shared ancestor was found; it is turned into 0
// before it can reach a sum.
constexpr float kUnmatched = -1e29f;
constexpr std::string_view kPlaceholderName = "xdummy";
constexpr std::string_view kScratchName = "zdummy";

bool Has(const CaseSlot& slot, std::uint8_t bit) { return slot.flags & bit; }

std::span<const std::int16_t> Classes(const CaseSlot& slot) {
    return std::span(slot.codes).first(static_cast<std::size_t>(slot.CodeCount()));
}

bool Holds(const CaseSlot& slot, int code) {
    const auto classes = Classes(slot);
    return std::find(classes.begin(), classes.end(), code) != classes.end();
}

// The slot's i-th name; a list ends at its first empty name.
std::string_view Name(const CaseSlot& slot, int i) {
    return i == 0 || !slot.Text(0).empty() ? slot.Text(i) : std::string_view();
}

int NameCount(const CaseSlot& slot, bool singleName) {
    const int n = Name(slot, 0).empty() ? 0 : (Name(slot, 1).empty() ? 1 : 2);
    return singleName ? std::min(n, 1) : n;
}

bool CarriesNothing(const CaseSlot& slot) {
    return slot.codes[0] == 0 && slot.Text(0).empty() && (slot.flags & kSlotBits) == 0;
}

// A slot that names the placeholder matches another only on equal second names.
bool PlaceholderAllows(const CaseSlot& test, const CaseSlot& other) {
    const bool placeholder =
        Name(test, 0) == kPlaceholderName || Name(other, 0) == kPlaceholderName;
    return !placeholder || (Name(test, 1) == Name(other, 1) && !Name(test, 1).empty());
}

void SetClasses(CaseSlot& slot, const std::vector<int>& classes) {
    slot.codes.fill(0);
    for (std::size_t i = 0; i < classes.size() && i < CaseSlot::kMaxCodes; ++i) {
        slot.codes[i] = static_cast<std::int16_t>(classes[i]);
    }
}

void SetNames(CaseSlot& slot, const std::vector<std::string_view>& names) {
    for (int i = 0; i < 2; ++i) {
        slot.SetText(i, i < static_cast<int>(names.size()) ? names[i] : std::string_view());
    }
}

// Names of the merged slot: the other slot's when one holds "all", else the
// names the two share.
void MergeNames(CaseSlot& out, const CaseSlot& a, const CaseSlot& b) {
    // If both hold "all", b's names are taken. Shared names keep a's order and close up: "dog",
    // "cat" against "cat" leaves "cat" as the first name.
    const CaseSlot* source = Holds(a, sc::kAll) ? &b : Holds(b, sc::kAll) ? &a : nullptr;
    std::vector<std::string_view> names;
    for (int i = 0; i < NameCount(source ? *source : a, false); ++i) {
        const std::string_view name = Name(source ? *source : a, i);
        if (source || Name(b, 0) == name || Name(b, 1) == name) names.push_back(name);
    }
    SetNames(out, names);
}

void SetFlagBits(CaseSlot& slot, std::uint8_t bits) {
    slot.flags = static_cast<std::uint8_t>((slot.flags & ~kSlotBits) | (bits & kSlotBits));
}

// The classes whose names begin "idiom", in code order.
const std::vector<int>& IdiomClasses() {
    static const std::vector<int> classes = [] {
        std::vector<int> result;
        // Code 0 marks an unused class place, so the search starts at 1 and IdiomClassOf can
        // return 0 for none.
        for (int code = 1; code < SemanticFeatureNameCount(); ++code) {
            if (std::string_view(SemanticFeatureNameList()[code]).starts_with("idiom")) {
                result.push_back(code);
            }
        }
        return result;
    }();
    return classes;
}

int IdiomClassOf(const CaseSlot& slot) {
    for (int code : IdiomClasses()) {
        if (Holds(slot, code)) return code;
    }
    return 0;
}

bool IsSelectionalFeature(int code) {
    const std::string_view name = Thesaurus::NameOf(code);
    return name.starts_with("vsf_") || name.starts_with("asf_");
}

// Calls visit(opcode, kind, mode, operand) for each step of a rule's program,
// in order; a step the program's end cuts short ends the walk.
template <typename Visit>
void ForEachProgramStep(std::span<const std::uint16_t> program, Visit&& visit) {
    for (std::size_t at = 0; at < program.size();) {
        const std::uint16_t opcode = program[at];
        const unsigned kind = (opcode >> gl::op::kKindShift) & gl::op::kKindMask;
        const unsigned mode = (opcode >> gl::op::kModeShift) & gl::op::kModeMask;
        // The length must be worked out even for a step the visitor ignores, since otherwise its
        // operand words would be read as opcodes.
        const std::size_t length = mode == gl::op::kOperandMode     ? 3
                                   : mode == gl::op::kCaseFrameMode ? 2
                                                                    : 1;
        if (at + length > program.size()) return;
        const std::uint16_t operand = length == 2 ? program[at + 1] : 0;
        at += length;
        visit(opcode, kind, mode, operand);
    }
}

}  // namespace

CaseSlotScorer::CaseSlotScorer(const GrammarTables& grammar)
    : grammar_(grammar), thesaurus_(grammar.SemanticThesaurus()) {}

// similarityWeight_ is not cleared; it keeps what SlotFill last set.
void CaseSlotScorer::Reset() {
    selres_ = 0.0f;
    dist_ = 0.0f;
    contextFlag_ = false;
}

// Walks both ancestor lists side by side like a merge, which needs them sorted by ascending code,
// and keeps the best-scoring ancestor they share; on a tie the lower code stays. The order of
// arguments matters: a is the restriction, and its level weight enters the score.
CaseSlotScorer::Similarity CaseSlotScorer::ClassSimilarity(int a, int b, SimilarityMode mode,
                                                           bool anyFlags) {
    const auto listA = thesaurus_.AncestorsOf(a);
    const auto listB = thesaurus_.AncestorsOf(b);
    restrictionClass_ = a;
    levelWeight_ = thesaurus_.LevelWeight(a);
    // Depends on the restriction alone, whether or not a shared ancestor turns up, and stays set
    // until Reset; SlotMatch reads it to forgive a non-human filler.
    if (a != sc::kDoSpeak && !listA.empty() && !thesaurus_.IsOpen(a)) contextFlag_ = true;
    Similarity best;
    for (auto x = listA.begin(), y = listB.begin(); x != listA.end() && y != listB.end();) {
        if (x->code != y->code) {
            (x->code < y->code ? x : y)++;
            continue;
        }
        if (anyFlags || (x->flag == 0 && y->flag == 0)) {
            const float e = std::min(x->weight, y->weight);
            float value = e * similarityWeight_;
            // Take a level weight of 100 and a shared weight of 40. Sharing the restriction itself
            // gives 0.005 * 40 = 0.2, sharing another class gives -0.035 * 60 = -2.1, and sharing
            // kDoSpeak gives 0.45 - 2.55 = -2.1. So a filler under the restriction is rewarded,
            // and one that meets it higher up is punished by the distance.
            if (mode == SimilarityMode::kRestriction) {
                value = x->code == sc::kDoSpeak ? 0.45f - 0.0425f * (levelWeight_ - e)
                        : x->code == a          ? std::max(0.1f, 0.005f * e)
                                                : std::min(-1.0f, -0.035f * (levelWeight_ - e));
            }
            if (value > best.value) best = {value, x->code};
        }
        ++x;
        ++y;
    }
    return best;
}

// One slot becomes the test, whose names and classes set the conditions, and the other is measured
// against them. Without an argument slot on the needed side the pair scores 0. When the other slot
// is neither restricted nor an argument, just the names and the reflexive class are looked at.
float CaseSlotScorer::SlotMatch(const CaseSlot& a, const CaseSlot& b, bool singleName) {
    const bool bArgument = Has(b, kArgumentBit) && !Has(b, kRestrictedBit);
    const CaseSlot* test = &b;
    const CaseSlot* other = &a;
    bool namesOnly = true;
    if (Has(a, kRestrictedBit)) {
        if (!bArgument) return 0.0f;
        namesOnly = false;
    } else if (Has(a, kArgumentBit)) {
        test = &a;
        other = &b;
        namesOnly = !Has(b, kRestrictedBit) && !Has(b, kArgumentBit);
    } else if (!bArgument) {
        return 0.0f;
    }
    const CaseSlot& t = *test;
    const CaseSlot& o = *other;

    float names = 0.0f;
    bool negated = false;
    bool negatedMatched = false;
    for (int i = 0; i < NameCount(t, singleName); ++i) {
        std::string_view name = Name(t, i);
        const bool negation = name.starts_with('!');
        if (negation) {
            negated = true;
            name.remove_prefix(1);
        }
        for (int j = 0; j < NameCount(o, singleName); ++j) {
            if (name != Name(o, j)) continue;
            if (negation) {
                negatedMatched = true;
            } else {
                names += 1.5f;
            }
        }
    }
    float reflexive = 0.0f;
    // A reflexive test needs a reflexive partner; a comparison by names alone cannot supply one
    // and costs 40 as well.
    if (Holds(t, sc::kReflexive)) {
        reflexive = namesOnly || !Holds(o, sc::kReflexive) ? -40.0f : 1.0f;
    }
    float h = names + reflexive;
    // A name marked with '!' has to be there: "!dog" against "dog" adds 7, against "cat" it costs
    // 40. Either amount is added once, however many marked names there are.
    if (negated) h += negatedMatched ? 7.0f : -40.0f;
    if (namesOnly) return h;

    if (!PlaceholderAllows(t, o)) return 0.0f;
    float v = kNoSimilarity;
    // The test's class goes first because ClassSimilarity treats its first argument as the
    // restriction.
    for (int restriction : Classes(t)) {
        for (int filler : Classes(o)) {
            v = std::max(v,
                         ClassSimilarity(restriction, filler, SimilarityMode::kRestriction).value);
        }
    }
    // Without a shared class the name score is dropped as well, so the result is 0 and not h.
    if (v <= kUnmatched) return 0.0f;
    // Read after the loop, because the ClassSimilarity calls there may set contextFlag_. A
    // forgiven penalty becomes 0; a positive score is left alone.
    if (v < 0 && (Holds(o, sc::kAny) || (Holds(o, sc::kNonHuman) && contextFlag_))) v = 0.0f;
    return h + v;
}

// Returns the best similarity between a class of a and a class of b, which stays at the no-match
// value if there is none. out may be null when just the score is wanted. A merged slot lists the
// best shared ancestor first, then the classes both slots hold.
float CaseSlotScorer::SlotMerge(CaseSlot* out, const CaseSlot& a, const CaseSlot& b, bool anyFlags,
                                SimilarityMode mode) {
    if (!PlaceholderAllows(a, b)) {
        if (out) *out = grammar_.DefaultSlot();
        return 0.0f;
    }
    Similarity best;
    for (int x : Classes(a)) {
        for (int y : Classes(b)) {
            const Similarity s = ClassSimilarity(x, y, mode, anyFlags);
            if (s.value > best.value) best = s;
        }
    }
    if (!out) return best.value;
    std::vector<int> classes;
    if (best.value > kUnmatched) classes.push_back(best.ancestor);
    // The coordination class stands for whatever the partner holds, so the partner is copied
    // whole, names and flags included.
    if (Holds(a, sc::kCoordinationAny) || Holds(b, sc::kCoordinationAny)) {
        *out = Holds(a, sc::kCoordinationAny) ? b : a;
        return best.value;
    }
    for (int x : Classes(a)) {
        if (x != best.ancestor && Holds(b, x)) classes.push_back(x);
    }
    SetClasses(*out, classes);
    // Looks at the names and flags out held on entry as well as the new classes, so out must come
    // in already initialized.
    if (out->codes[0] != 0 || !out->Text(0).empty() || (out->flags & kSlotBits)) {
        SetFlagBits(*out, a.flags & b.flags);
    }
    MergeNames(*out, a, b);
    return best.value;
}

// An empty slot restricts nothing, so the other comes back whole. Otherwise a class stays if it
// lies under some class of the other slot, checked both ways: if x lies under y, {x} and {y} meet
// in {x}.
CaseSlot CaseSlotScorer::IntersectSlots(const CaseSlot& a, const CaseSlot& b) const {
    if (CarriesNothing(a)) return b;
    if (CarriesNothing(b)) return a;
    CaseSlot result;
    SetFlagBits(result, a.flags & b.flags);
    MergeNames(result, a, b);
    std::vector<int> classes;
    auto collect = [&](const CaseSlot& from, const CaseSlot& against) {
        for (int x : Classes(from)) {
            const bool covered = std::any_of(Classes(against).begin(), Classes(against).end(),
                                             [&](int y) { return thesaurus_.IsUnder(x, y, true); });
            if (covered && std::find(classes.begin(), classes.end(), x) == classes.end()) {
                classes.push_back(x);
            }
        }
    };
    collect(a, b);
    collect(b, a);
    classes.resize(std::min<std::size_t>(classes.size(), CaseSlot::kMaxCodes));
    SetClasses(result, classes);
    // This is also false for an empty list, so slots without a common class give the default slot
    // and lose the names and flags merged above.
    const bool underAll = std::any_of(classes.begin(), classes.end(),
                                      [&](int x) { return thesaurus_.IsUnder(x, sc::kAll); });
    return underAll ? result : grammar_.DefaultSlot();
}

// Joins two slots by their first names. scratch is written only on success, so after a failure
// SlotFill still finds its own merge there. Different names, or two different idiom classes, cost
// 40; an idiom class on one side only is no conflict.
CaseSlotScorer::Unification CaseSlotScorer::UnifyIdioms(CaseSlot& scratch, const CaseSlot& left,
                                                        const CaseSlot& right) {
    if (!PlaceholderAllows(left, right)) return {};
    const int leftIdiom = IdiomClassOf(left);
    const int rightIdiom = IdiomClassOf(right);
    const bool leftNamed = !Name(left, 0).empty();
    const bool rightNamed = !Name(right, 0).empty();
    Unification result;
    int idiom = 0;
    if (leftNamed && rightNamed) {
        if ((leftIdiom && rightIdiom && leftIdiom != rightIdiom) ||
            Name(left, 0) != Name(right, 0)) {
            return {false, -40.0f};
        }
        idiom = leftIdiom ? leftIdiom : rightIdiom;
        SetFlagBits(scratch, left.flags | right.flags);
        SetClasses(scratch, idiom ? std::vector<int>{idiom} : std::vector<int>{});
        SetNames(scratch, {Name(left, 0)});
        result = {true, 7.0f};
    } else if (leftNamed || rightNamed) {
        const CaseSlot& named = leftNamed ? left : right;
        idiom = leftNamed ? leftIdiom : rightIdiom;
        SetFlagBits(scratch, named.flags);
        SetClasses(scratch, idiom ? std::vector<int>{idiom} : std::vector<int>{});
        SetNames(scratch, {Name(named, 0)});
        result = {true, 0.0f};
    } else {
        return {};
    }
    // With no idiom class the ordinary classes are used: the intersection, or the shared ancestor
    // when that is empty. Only the codes are taken over, so the name and flags set above stay.
    if (idiom == 0) {
        CaseSlot classes = IntersectSlots(left, right);
        if (classes.codes[0] == 0) {
            SlotMerge(&classes, left, right, false, SimilarityMode::kRestriction);
        }
        scratch.codes = classes.codes;
    }
    return result;
}

float CaseSlotScorer::SlotFill(CaseSlot& scratch, const CaseSlot& left, const CaseSlot& right) {
    scratch = grammar_.DefaultSlot();
    const bool fill =
        (Has(left, kArgumentBit) && (Has(right, kArgumentBit) || CarriesNothing(right))) ||
        (Has(right, kArgumentBit) && CarriesNothing(left));
    // Must be set before SlotMerge, whose weighted mode multiplies by it: a shared weight of 40
    // counts 0.2 in a fill and 2.0 otherwise.
    similarityWeight_ = fill ? 0.005f : 0.05f;
    float score = SlotMerge(&scratch, left, right, false, SimilarityMode::kWeighted);
    if (score <= kUnmatched) score = 0.0f;
    if (!Has(left, kArgumentBit) && !Has(right, kArgumentBit)) {
        for (int i = 0; i < NameCount(left, false); ++i) {
            if (Name(left, i) == Name(right, 0) || Name(left, i) == Name(right, 1)) score += 10.0f;
        }
    }
    if (!fill || !PlaceholderAllows(left, right)) return score;
    // The empty side adds no condition, so the other slot passes on unchanged and the score
    // gathered so far is dropped.
    if (CarriesNothing(left)) {
        scratch = right;
        return 0.0f;
    }
    if (CarriesNothing(right)) {
        scratch = left;
        return 0.0f;
    }
    for (int x : Classes(left)) {
        if (IsSelectionalFeature(x) && Holds(right, x)) score += 1.25f;
    }
    const Unification idioms = UnifyIdioms(scratch, left, right);
    // Added before the success check, so a clash of names costs its 40 even though the slots are
    // then intersected.
    score += idioms.score;
    if (!idioms.success) {
        const CaseSlot intersection = IntersectSlots(left, right);
        if (!intersection.Text(0).empty() || !CarriesNothing(intersection)) scratch = intersection;
        return score;
    }
    auto merged = [&](const CaseSlot& a, const CaseSlot& b) {
        const float s = SlotMerge(nullptr, a, b, true, SimilarityMode::kRestriction);
        return s <= kUnmatched ? 0.0f : s;
    };
    // Similarity depends on which slot is the restriction, so both directions are tried. The
    // penalty needs both to be negative and takes the milder: -2.1 and -1 cost 3, while -2.1 and
    // 0.2 cost nothing. The null out leaves scratch as UnifyIdioms made it.
    const float s1 = merged(left, right);
    const float s2 = merged(right, left);
    if (s1 < 0 && s2 < 0) score += 3.0f * std::max(s1, s2);
    return score;
}

// A slot without classes fails whatever class is asked for.
bool CaseSlotScorer::PassesClassTest(const CaseSlot& slot, int semanticClass) const {
    const auto classes = Classes(slot);
    return std::any_of(classes.begin(), classes.end(),
                       [&](int x) { return thesaurus_.IsUnder(x, semanticClass); });
}

bool CaseSlotScorer::SlotClassesPass(const CaseSlot& slot, const char* slotText) const {
    std::array<CaseSlot, 4> parsed;
    ParseCaseSlots(parsed, slotText);
    // A positive class must be passed and a negative one must not: 5 and -9 ask for a slot under 5
    // and not under 9. Only the first parsed slot is used, and an empty list passes.
    for (int x : Classes(parsed[0])) {
        if (PassesClassTest(slot, x < 0 ? -x : x) == (x < 0)) return false;
    }
    return true;
}

void CaseSlotScorer::FillLeafSlots(ParseNode& leaf) const {
    for (CaseSlot& slot : leaf.caseSlots) slot.Clear();
    if (!leaf.HasTranslation()) return;
    EntryRep_EX& rep = leaf.translation.rep();
    CaseFrame frame;
    rep.GetCaseSlots(frame.slots, leaf.translation.key());
    CaseFrame copied;
    for (int i = 0; i < 3; ++i) copied.slots[i] = leaf.caseSlots[i];
    copied.CopyFrom(frame);
    std::copy(copied.slots.begin(), copied.slots.end(), leaf.caseSlots.begin());

    CaseSlot& first = leaf.caseSlots[0];
    if (!Has(first, kRestrictedBit)) return;
    const std::string text = rep.GetParaphraseText(leaf.translation.key());
    // The last word of the paraphrase becomes the name: "hot dog" gives "dog". It is cut to 10
    // characters, or 11 with a leading '!', so the mark takes no room from the name.
    const auto space = text.rfind(' ');
    std::string_view name = text;
    if (space != std::string::npos) name.remove_prefix(space + 1);
    // Read before SetText fills the first name. Name hides a second name while the first is empty,
    // so an old one would show up once the first is filled; it is cut off below.
    const bool wasEmpty = first.Text(0).empty();
    first.SetText(0, name.substr(0, name.starts_with('!') ? 11 : 10));
    if (wasEmpty) first.texts[1][0] = '\0';
}

// When right is null, the steps that need it do nothing.
void CaseSlotScorer::ApplyCaseSlotOps(ParseNode& node, const ParseNode& left,
                                      const ParseNode* right, const GrammarRule& rule,
                                      std::uint16_t leftFreeFeature,
                                      std::uint16_t rightFreeFeature) {
    // One scratch slot serves the whole program, so a copy from it takes what the latest test that
    // wrote it left, and the order of steps matters.
    CaseSlot scratch;
    ForEachProgramStep(grammar_.Program(rule), [&](std::uint16_t opcode, unsigned kind,
                                                   unsigned mode, std::uint16_t operand) {
        if (mode < gl::op::kFirstSlotMode) return;
        // In a slot test this part picks the left node's slot and the source part the right
        // node's; nothing is written to the node.
        const unsigned destination = (opcode >> gl::op::kDestinationShift) & gl::op::kPartMask;
        const unsigned source = opcode & gl::op::kPartMask;
        switch (kind) {
            case gl::op::kSlotTest:
                if (right) {
                    SlotTest(mode, left.caseSlots[destination], right->caseSlots[source], scratch,
                             leftFreeFeature, rightFreeFeature);
                }
                break;
            case gl::op::kSlotCopyLeft:
                node.caseSlots[destination].CopyFrom(left.caseSlots[source]);
                break;
            case gl::op::kSlotCopyRight:
                if (right) node.caseSlots[destination].CopyFrom(right->caseSlots[source]);
                break;
            case gl::op::kSlotFromScratch:
                node.caseSlots[destination].CopyFrom(scratch);
                break;
            case gl::op::kSlotNodeWide:
                NodeWide(mode, operand, node, left);
                break;
            default:
                break;
        }
    });
}

// Caches one answer per rule: 0 is not yet known, 1 no slot test, 2 at least one. The cache is
// written although the method is const, so threads must not call it on one scorer at the same
// time.
bool CaseSlotScorer::TestsSlots(std::uint16_t number) const {
    if (testsSlots_.size() < grammar_.RuleCount()) testsSlots_.resize(grammar_.RuleCount(), 0);
    if (number >= testsSlots_.size()) return true;
    std::uint8_t& known = testsSlots_[number];
    if (known == 0) {
        known = 1;
        ForEachProgramStep(grammar_.Program(grammar_.Rule(number)),
                           [&](std::uint16_t, unsigned kind, unsigned mode, std::uint16_t) {
                               if (mode >= gl::op::kFirstSlotMode && kind == gl::op::kSlotTest)
                                   known = 2;
                           });
    }
    return known == 2;
}

void CaseSlotScorer::SlotTest(unsigned mode, const CaseSlot& left, const CaseSlot& right,
                              CaseSlot& scratch, std::uint16_t leftFreeFeature,
                              std::uint16_t rightFreeFeature) {
    // 0 stands for no free feature, so two zeros are not a match.
    const bool sameFreeFeature = leftFreeFeature != 0 && leftFreeFeature == rightFreeFeature;
    switch (mode) {
        case gl::op::kMatchMode:
            selres_ += SlotMatch(left, right);
            break;
        case gl::op::kMatchSecondNameMode:
            if (Has(right, kRestrictedBit) && !Name(left, 1).empty() &&
                Name(left, 1) == Name(right, 1)) {
                selres_ += 0.7f * SlotMatch(left, right, true);
            }
            break;
        case gl::op::kMatchIntoScratchMode: {
            selres_ += SlotMatch(left, right);
            scratch = right;
            const std::string first(Name(right, 0).empty() ? kScratchName : Name(right, 0));
            const std::string second(Name(right, 1));
            scratch.SetText(0, first);
            const std::string preposition =
                leftFreeFeature ? FreeFeatureRegistry::Instance().NameOf(leftFreeFeature) : second;
            scratch.SetText(1, preposition);
            break;
        }
        case gl::op::kFillClearedMode:
            scratch.Clear();
            [[fallthrough]];
        case gl::op::kFillScoredMode:
            dist_ += SlotFill(scratch, left, right) + (sameFreeFeature ? 5.0f : 0.0f);
            break;
        // Run for what it leaves in scratch; the score is not added to dist_.
        case gl::op::kFillMode:
            SlotFill(scratch, left, right);
            break;
        case gl::op::kIdenticalMode:
            if (!(left == right)) selres_ -= 40.0f;
            break;
        default:
            break;
    }
}

void CaseSlotScorer::NodeWide(unsigned mode, std::uint16_t operand, ParseNode& node,
                              const ParseNode& left) {
    // Looks at the node's slots at the moment of the call, so a place test sees what earlier steps
    // put there, and the keep mode tests the slots it has just copied.
    auto anyPasses = [&](int semanticClass) {
        return std::any_of(node.caseSlots.begin(), node.caseSlots.end(), [&](const CaseSlot& slot) {
            return PassesClassTest(slot, semanticClass);
        });
    };
    if (mode == gl::op::kPlaceTestMode) {
        selres_ += anyPasses(sc::kPlace) ? 0.001f : -0.01f;
    } else if (mode == gl::op::kCaseFrameMode) {
        ParseCaseSlots(node.caseSlots, grammar_.OperationText(operand).c_str());
    } else if (mode == gl::op::kKeepSlotsMode) {
        for (std::size_t i = 0; i < node.caseSlots.size(); ++i) {
            node.caseSlots[i].CopyFrom(left.caseSlots[i]);
        }
        // The 1.5 is taken off once, even if both classes are present.
        if (anyPasses(sc::kVerbNonAgent) || anyPasses(sc::kAdjectiveStative)) selres_ -= 1.5f;
    }
}

}  // namespace ej
