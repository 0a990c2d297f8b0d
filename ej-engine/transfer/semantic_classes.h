// Semantic-class tests of the tree rules: whether a case slot of a node holds
// the classes of a case-frame text. A class is held by the feature itself and
// by every feature that the class covers as one of its semantic labels (a
// "human" noun is "animate" and an "entity").
#pragma once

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

}  // namespace ej
