// Semantic features of case slots and the coarse labels users see.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ej-engine/dictionary/case_slot.h"

namespace ej {

// The process-wide feature name list: index 0 "<<BAD>>", features 1 to 606.
const char* const* SemanticFeatureNameList();
int SemanticFeatureNameCount();
constexpr int kSemanticFeatureCount = 606;
constexpr std::int16_t kFeatureAll = 44;
// The feature's code, or 0 when the list has no such name.
int FindSemanticFeature(std::string_view name);

namespace UserSemantics {
class InvalidSemanticLabel : public std::runtime_error {
  public:
    explicit InvalidSemanticLabel(std::string label)
        : std::runtime_error("invalid semantic label: " + label), label_(std::move(label)) {}
    const std::string& label() const { return label_; }

  private:
    std::string label_;
};
}  // namespace UserSemantics

int SemanticLabelCount();
// The n-th label in byte order of the names.
std::u16string SemanticLabelName(int n);
std::vector<std::int16_t> LookupSemanticLabel(const std::string& label);
// The labels that cover the codes, sorted and without duplicates.
std::vector<std::u16string> SemanticCodesToLabels(const std::vector<std::int16_t>& codes);
// Whether the label of that name is among those that cover the code, without listing them.
bool SemanticCodeHasLabel(std::int16_t code, std::string_view name);
void ParseSemanticSlotText(CaseSlot& slot, const char* text, bool isNoun, bool* truncated);

}  // namespace ej
