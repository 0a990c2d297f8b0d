#include "ej-engine/transfer/semantic_classes.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ej-engine/dictionary/semantic_categories.h"

namespace ej {

bool SlotHoldsClass(const CaseSlot& slot, int semanticClass) {
    if (semanticClass <= 0 || semanticClass >= SemanticFeatureNameCount()) return false;
    const std::string_view name = SemanticFeatureNameList()[semanticClass];
    // "all" stands above every class, not under them, so it covers no label here.
    for (int i = 0; i < slot.CodeCount(); ++i) {
        const std::int16_t code = slot.codes[i];
        if (code == semanticClass) return true;
        if (code > 0 && code != kFeatureAll && SemanticCodeHasLabel(code, name)) return true;
    }
    return false;
}

CaseSlot ReadSlotClasses(std::string_view classText) {
    std::array<CaseSlot, 4> parsed;
    ParseCaseSlots(parsed, std::string(classText).c_str());
    return parsed[0];
}

bool SlotClassesPass(const CaseSlot& slot, const CaseSlot& wanted) {
    if (wanted.CodeCount() == 0) return false;
    for (int i = 0; i < wanted.CodeCount(); ++i) {
        const int code = wanted.codes[i];
        if (SlotHoldsClass(slot, code < 0 ? -code : code) == (code < 0)) return false;
    }
    return true;
}

bool SlotClassesPass(const CaseSlot& slot, std::string_view classText) {
    return SlotClassesPass(slot, ReadSlotClasses(classText));
}

}  // namespace ej
