// Semantic-class tests of the tree rules: whether a case slot of a node holds
// the classes of a case-frame text. A class is held by the feature itself and
// by every feature that the class covers as one of its semantic labels (a
// "human" noun is "animate" and an "entity").
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>

#include "ej-engine/dictionary/case_slot.h"

namespace ej {

bool SlotHoldsClass(const CaseSlot& slot, int semanticClass);

// Every class of the text is held by the slot, and no negated ("-name") one
// is. A text without a known class passes nothing.
bool SlotClassesPass(const CaseSlot& slot, std::string_view classText);
// The same with the text's classes read once (ReadSlotClasses).
bool SlotClassesPass(const CaseSlot& slot, const CaseSlot& wanted);
CaseSlot ReadSlotClasses(std::string_view classText);

// The same tests with each feature's cover of a class worked out once, when first asked:
// the tree rules ask at many nodes, and the cover reads the list of labels. Answers are
// kept for the classes and codes the features name; one object may serve many threads.
class SemanticClassCover {
  public:
    SemanticClassCover();
    bool SlotHoldsClass(const CaseSlot& slot, int semanticClass) const;
    bool SlotClassesPass(const CaseSlot& slot, const CaseSlot& wanted) const;

  private:
    bool Covers(std::int16_t code, int semanticClass, std::string_view name) const;

    std::size_t count_ = 0;  // the features' count: classes and codes below it are kept
    std::unique_ptr<std::atomic<std::uint8_t>[]> known_;  // 0 not asked, 1 no, 2 yes
};

}  // namespace ej
