/*
 * Hashes arc labels to bits and folds the labels a rule demands around its anchor into one mask.
 * The anchor is the element named "1"; its own label counts when it is not the first element, and
 * below it only direct children, at depth 1, do. A starred label adds no bit and two labels can
 * share one, so a mask can rule a match out but never prove it.
 */
#include "je-engine/transfer/arc_label_bits.h"

namespace je {
namespace {

// A label the element demands as it stands: a fixed name of the required kind.
bool DemandsLabel(const PatternElement& element) {
    return element.arcMode == 'c' && element.nodeMode != '?' && element.nodeMode != '!' &&
           element.nodeMode != '&';
}

std::uint32_t BitOf(std::string_view label) {
    std::uint32_t bit = 0;
    return label_bit(label, bit) == 0 ? bit : 0;
}

}  // namespace

int label_bit(std::string_view name, std::uint32_t& bit) {
    bit = 0;
    if (name.substr(0, 2).find('*') != std::string_view::npos) return -1;
    const auto at = [&](std::size_t i) {
        return i < name.size() ? static_cast<unsigned char>(name[i]) : 0u;
    };
    // For "obj": 'o' is 111, 111 % 30 is 21, 21 * 13 is 273, plus 106 for 'j' is 379, and 379 % 30
    // gives bit 19.
    bit = 1u << ((at(2) + (at(0) % 30) * 13) % 30);
    return 0;
}

std::uint32_t rule_arc_label_mask(const std::vector<PatternElement>& source) {
    std::size_t anchor = 0;
    while (anchor < source.size() &&
           (source[anchor].name != "1" || source[anchor].Opens() || source[anchor].Closes()))
        ++anchor;
    if (anchor == source.size()) return 0;
    std::uint32_t mask = 0;
    if (anchor > 0) {
        mask |= kMaskHasParent;
        if (DemandsLabel(source[anchor])) mask |= BitOf(source[anchor].label);
    }
    if (anchor + 1 >= source.size() || !source[anchor + 1].Opens()) return mask;
    int depth = 0;
    for (std::size_t i = anchor + 1; i < source.size(); ++i) {
        if (source[i].Opens()) {
            ++depth;
        } else if (source[i].Closes()) {
            if (--depth == 0) break;
        } else if (depth == 1 && DemandsLabel(source[i])) {
            mask |= kMaskHasChildren | BitOf(source[i].label);
        }
    }
    return mask;
}

}  // namespace je
