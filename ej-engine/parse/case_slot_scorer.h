// Selectional scores: how well the semantic classes of one case slot fit the
// restrictions of another, through the thesaurus; the merging of two slots
// into one; and the case-slot operations of a grammar rule's program, which
// fill a phrase's slots from its daughters' and add up the "selres" and
// "dist" sums of the node.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ej-engine/dictionary/case_slot.h"
#include "ej-engine/parse/grammar_tables.h"
#include "ej-engine/parse/parse_node.h"

namespace ej {

enum class SimilarityMode {
    kRestriction,  // how a filler class fits a restriction class
    kWeighted,     // the common ancestor's weight, for merging slots
};

// Named semantic classes the scores hard-wire.
namespace semantic_class {
inline constexpr int kAll = 44;
inline constexpr int kAny = 50;
inline constexpr int kAdjectiveStative = 72;
inline constexpr int kCoordinationAny = 131;
inline constexpr int kDoSpeak = 151;
inline constexpr int kNonHuman = 287;
inline constexpr int kPlace = 325;
inline constexpr int kReflexive = 356;
inline constexpr int kVerbNonAgent = 443;
}  // namespace semantic_class

class CaseSlotScorer {
  public:
    static constexpr float kNoSimilarity = -1e30f;

    explicit CaseSlotScorer(const GrammarTables& grammar);

    struct Similarity {
        float value = kNoSimilarity;
        int ancestor = 0;  // the common ancestor that gave the value
    };
    struct Unification {
        bool success = false;
        float score = 0.0f;
    };

    // Starts a node: both sums 0, the context flag clear.
    void Reset();
    float SelectionalSum() const { return selres_; }
    float DistanceSum() const { return dist_; }

    // a is the restriction class; only ancestors flagged 0 in both lists
    // count unless anyFlags.
    Similarity ClassSimilarity(int a, int b, SimilarityMode mode, bool anyFlags = true);
    float SlotMatch(const CaseSlot& a, const CaseSlot& b, bool singleName = false);
    // Without an out slot only the score is computed.
    float SlotMerge(CaseSlot* out, const CaseSlot& a, const CaseSlot& b, bool anyFlags,
                    SimilarityMode mode);
    CaseSlot IntersectSlots(const CaseSlot& a, const CaseSlot& b) const;
    Unification UnifyIdioms(CaseSlot& scratch, const CaseSlot& left, const CaseSlot& right);
    float SlotFill(CaseSlot& scratch, const CaseSlot& left, const CaseSlot& right);

    // The slot holds the class or one under it.
    bool PassesClassTest(const CaseSlot& slot, int semanticClass) const;
    // Every class of the slot text (a case-frame text) passes the class test
    // on the slot; a negated class must fail it.
    bool SlotClassesPass(const CaseSlot& slot, const char* slotText) const;

    // A leaf's slots from the case frame of its chosen translation.
    void FillLeafSlots(ParseNode& leaf) const;
    // Runs the case-slot operations of the rule's program. The free-feature
    // ids head the daughters' bundles (0 when a bundle starts otherwise).
    void ApplyCaseSlotOps(ParseNode& node, const ParseNode& left, const ParseNode* right,
                          const GrammarRule& rule, std::uint16_t leftFreeFeature,
                          std::uint16_t rightFreeFeature);

    // Whether the rule's case-slot operations test the slots of a right
    // daughter: only those tests read the daughters' free features.
    bool TestsSlots(std::uint16_t number) const;

  private:
    void SlotTest(unsigned mode, const CaseSlot& left, const CaseSlot& right, CaseSlot& scratch,
                  std::uint16_t leftFreeFeature, std::uint16_t rightFreeFeature);
    void NodeWide(unsigned mode, std::uint16_t operand, ParseNode& node, const ParseNode& left);

    const GrammarTables& grammar_;
    const Thesaurus& thesaurus_;
    bool contextFlag_ = false;
    float selres_ = 0.0f;
    float dist_ = 0.0f;
    float similarityWeight_ = 0.0f;
    int restrictionClass_ = 0;
    float levelWeight_ = 0.0f;
    // TestsSlots by rule number, found on first asking: 0 not yet, 1 no, 2 yes.
    mutable std::vector<std::uint8_t> testsSlots_;
};

}  // namespace ej
