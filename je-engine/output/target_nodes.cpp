/*
 * Finds a node's property by name and, on top of that lookup, reads it as an int.
 */
#include "je-engine/output/target_nodes.h"

#include <charconv>

namespace je {

std::optional<std::string_view> TargetNode::Property(std::string_view name) const {
    auto it = properties.find(name);
    if (it == properties.end()) return std::nullopt;
    // A view into the map's own string, valid until that property is changed or erased.
    return std::string_view(it->second);
}

std::optional<int> decimal_property(const TargetNode& node, std::string_view name) {
    auto text = node.Property(name);
    if (!text || text->empty()) return std::nullopt;
    int value = 0;
    const char* end = text->data() + text->size();
    auto [stop, error] = std::from_chars(text->data(), end, value);
    // The whole text must be the number: "12a" stops before end, and "+5" or an out-of-range value
    // sets error.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace je
