#include "ej-engine/transfer/semantic_classes.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "ej-engine/dictionary/semantic_categories.h"

namespace ej {

bool SlotHoldsClass(const CaseSlot& slot, int semanticClass) {
    if (semanticClass <= 0 || semanticClass >= SemanticFeatureNameCount()) return false;
    // "all" stands above every class, not under them, so it covers no label here.
    std::vector<std::int16_t> codes;
    for (int i = 0; i < slot.CodeCount(); ++i) {
        if (slot.codes[i] == semanticClass) return true;
        if (slot.codes[i] > 0 && slot.codes[i] != kFeatureAll) codes.push_back(slot.codes[i]);
    }
    const std::string_view name = SemanticFeatureNameList()[semanticClass];
    const std::u16string wide(name.begin(), name.end());  // feature names are ASCII
    const std::vector<std::u16string> labels = SemanticCodesToLabels(codes);
    return std::find(labels.begin(), labels.end(), wide) != labels.end();
}

bool SlotClassesPass(const CaseSlot& slot, std::string_view classText) {
    std::array<CaseSlot, 4> parsed;
    ParseCaseSlots(parsed, std::string(classText).c_str());
    const CaseSlot& wanted = parsed[0];
    if (wanted.CodeCount() == 0) return false;
    for (int i = 0; i < wanted.CodeCount(); ++i) {
        const int code = wanted.codes[i];
        if (SlotHoldsClass(slot, code < 0 ? -code : code) == (code < 0)) return false;
    }
    return true;
}

}  // namespace ej
