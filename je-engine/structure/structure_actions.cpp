/*
 * Runs textual actions that change the fields and properties of items in a list. pmact_apply
 * splits the text into actions, and pmact_call sends each one either to pmact_copy_properties or,
 * once its node and groups are cut out, to pmact_do. pmact_do finds the target item, reads the
 * name and value groups in order and has Apply write each value to a fixed field or a property.
 * Changes are made as the text is read, so a malformed group leaves the earlier ones in effect.
 * Items are addressed relative to the current one and checked against the item count before use.
 */
#include "je-engine/structure/structure_actions.h"

#include <array>
#include <string>

#include "je-engine/base/wildcard.h"

namespace je {
namespace {

constexpr std::size_t kNodeChars = 10;
constexpr std::size_t kGroupChars = 800;
constexpr std::size_t kNameChars = 149;
constexpr std::size_t kValueChars = 149;
constexpr int kHighestItem = 100;

constexpr std::array<std::string_view, 9> kKeywords = {"setf", "modf", "delf", "mcpp", "scpp",
                                                       "apnf", "setp", "modp", "delp"};

// Only the start is compared. Keywords are four characters long, which is why pmact_apply can cut
// the keyword off with a fixed length.
bool StartsWithKeyword(std::string_view text) {
    for (const std::string_view keyword : kKeywords)
        if (text.starts_with(keyword)) return true;
    return false;
}

}  // namespace

// With current 3, "*+2" is 5 and "*-4" is -1. The result may still lie past the last item, so
// callers compare it with count_.
int StructureActions::pmact_element_index(std::string_view node, int current) const {
    if (node == "*") return current;
    // At most nine characters leave room for seven digits, so n cannot overflow an int.
    if (node.size() < 3 || node.size() > 9 || node[0] != '*' || (node[1] != '+' && node[1] != '-'))
        return -1;
    int n = 0;
    for (const char ch : node.substr(2)) {
        if (ch < '0' || ch > '9') return -1;
        n = n * 10 + (ch - '0');
    }
    const int index = node[1] == '+' ? current + n : current - n;
    return index >= 0 && index <= kHighestItem ? index : -1;
}

int StructureActions::pmact_apply(std::string_view text, int current) {
    while (!text.empty() && text != ";") {
        // The action runs to the next ";" that a keyword follows.
        std::size_t end = 0;
        // Semicolons also separate names from values inside an action, as in modf(*;(gender;"m")),
        // so only one with a keyword right after it ends the action.
        for (;;) {
            end = text.find(';', end);
            if (end == std::string_view::npos || StartsWithKeyword(text.substr(end + 1))) break;
            ++end;
        }
        const std::string_view action = text.substr(0, end);
        if (!StartsWithKeyword(action)) return 1;
        // The result is not used: an action that fails does not stop those after it. Only text
        // that does not start with a keyword ends the run with 1.
        pmact_call(action.substr(0, 4), action, current);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return 0;
}

int StructureActions::pmact_call(std::string_view keyword, std::string_view action, int current) {
    if (keyword == "mcpp" || keyword == "scpp")
        return pmact_copy_properties(action, keyword, current);
    if (keyword == "delp") return -1;
    const std::size_t open = action.find('(');
    if (open == std::string_view::npos) return -1;
    // The first separator after the parenthesis ends the node; what follows it, less the final
    // character, is the list of groups.
    const std::size_t separator = action.find_first_of(",;", open + 1);
    if (separator == std::string_view::npos) return -1;
    const std::string_view node = action.substr(open + 1, separator - open - 1);
    if (node.size() > kNodeChars) return -1;
    std::string_view groups = action.substr(separator + 1);
    if (!groups.empty()) groups.remove_suffix(1);  // the action's closing parenthesis
    if (groups.size() > kGroupChars) return -1;
    return pmact_do(node, groups, keyword, current);
}

// Returns 1 when the groups were worked through, also when there are none, and -1 for a bad target
// or malformed text.
int StructureActions::pmact_do(std::string_view node, std::string_view groups,
                               std::string_view keyword, int current) {
    const int t = pmact_element_index(node, current);
    if (t < 0 || t >= count_) return -1;
    if (groups.empty()) return 1;
    while (!groups.empty()) {
        if (groups[0] != '(') return -1;
        // The search starts behind the opening parenthesis, so a separator at 1 means an empty
        // name, which is refused along with a group that ends at its separator.
        const std::size_t separator = groups.find_first_of(",;", 1);
        if (separator == std::string_view::npos || separator == 1 || separator - 1 > kNameChars ||
            separator + 1 >= groups.size())
            return -1;
        const std::string name(groups.substr(1, separator - 1));
        std::string_view rest = groups.substr(separator + 1);
        std::string value;
        bool last = false;
        if (rest[0] == '"') {
            const std::size_t close = rest.find('"', 1);
            if (close == std::string_view::npos || close - 1 > kValueChars) return -1;
            value = rest.substr(1, close - 1);
            rest.remove_prefix(close + 1);
            // The closing parenthesis is skipped if present, which leaves rest at the next group.
            if (!rest.empty() && rest[0] == ')') rest.remove_prefix(1);
        } else if ((name == "sem" || name == "TW") && rest[0] == '(') {
            // Parenthesised parts joined by "+".
            while (!rest.empty() && rest[0] == '(') {
                const std::size_t close = rest.find(')');
                if (close == std::string_view::npos) return -1;
                value += rest.substr(1, close - 1);
                rest.remove_prefix(close + 1);
                if (!rest.empty() && rest[0] == '+') rest.remove_prefix(1);
            }
            if (!rest.empty() && rest[0] == ')') rest.remove_prefix(1);
            // A joined value that is too long keeps only the text up to its last newline, or
            // nothing without one, and the groups after it are not read.
            if (value.size() > kValueChars) {
                const std::size_t newline = value.rfind('\n');
                value = newline == std::string::npos ? std::string() : value.substr(0, newline + 1);
                last = true;
            }
        } else if (rest[0] == '*') {
            const std::size_t dot = rest.find('.');
            const std::size_t close = rest.find(')');
            // A dot behind the parenthesis belongs to a later group, so this one names no feature.
            if (dot == std::string_view::npos || close == std::string_view::npos || dot > close)
                return -1;
            // The source counts from the current item, not from the target: with current 4, a
            // target "*+1" and a value "*-1.gender" copy from item 3 to item 5.
            const int source = pmact_element_index(rest.substr(0, dot), current);
            if (source < 0 || source >= count_) return -1;
            const std::string feature(rest.substr(dot + 1, close - dot - 1));
            rest.remove_prefix(close + 1);
            // The source is read only now, so it shows changes made by earlier groups. If the read
            // fails, the target keeps its value and the next group follows.
            if (keyword != "setp" && keyword != "modp" &&
                item_feature_get(area_, items_[static_cast<std::size_t>(source)], feature, value) ==
                    0)
                Apply(items_[static_cast<std::size_t>(t)], name, value, keyword);
            groups = rest;
            continue;
        } else {
            return -1;
        }
        Apply(items_[static_cast<std::size_t>(t)], name, value, keyword);
        if (last) break;
        groups = rest;
    }
    return 1;
}

bool StructureActions::Apply(FilterItem& item, const std::string& name, const std::string& value,
                             std::string_view keyword) {
    if (name == "sw") {
        pmact_text_action(item.sw, keyword, value);
    } else if (name == "pos") {
        pmact_text_action(item.pos, keyword, value);
    } else if (name == "gender") {
        pmact_text_action(item.gender, keyword, value);
    } else if (name == "number") {
        pmact_text_action(item.number, keyword, value);
    } else if (name == "fuzoku") {
        pmact_text_action(item.fuzoku, keyword, value);
    } else if (name == "subpos") {
        // The name "subpos" is stored in the field katsuyo.
        pmact_text_action(item.katsuyo, keyword, value);
    } else if (name == "flag") {
        if (keyword == "modf") item.flag = static_cast<std::uint8_t>(std::atoi(value.c_str()));
    } else {
        pmact_property_action(item, name, value, keyword);
    }
    return true;
}

// setf fills only an empty field, modf overwrites even with an empty value, and delf clears the
// field if the value is empty or is a pattern that matches it. Other keywords leave the field
// alone.
void StructureActions::pmact_text_action(std::string& field, std::string_view keyword,
                                         const std::string& value) {
    if (keyword == "setf") {
        if (field.empty()) field = value;
    } else if (keyword == "modf") {
        field = value;
    } else if (keyword == "delf") {
        if (value.empty() || WildcardMatches(field, value)) field.clear();
    }
}

void StructureActions::pmact_property_action(FilterItem& item, std::string name, std::string value,
                                             std::string_view keyword) {
    if (area_ == nullptr) return;
    // For these names "(a;b)" is stored as "a b": the parentheses go and the semicolons become
    // spaces.
    if ((name == "sem" || name == "nu" || name == "ssem" || name.starts_with("NUM")) &&
        !value.empty() && value[0] == '(') {
        const std::size_t close = value.find(')');
        value = value.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        for (char& ch : value)
            if (ch == ';') ch = ' ';
    }
    const auto has = [&](const char* property) {
        return prop_match(*area_, item.props, property, "*") == 0;
    };
    if (keyword == "setf") {
        if (!value.empty())
            prop_update(*area_, &item.props, name.c_str(), value.c_str(), kPropSetWhenAbsent);
    } else if (keyword == "apnf") {
        if (value.empty()) return;
        if (name == "mod") {
            // apnf keeps an existing mod and moves on to mod2, then to mod3. A further value
            // replaces mod3.
            if (has("mod")) name = has("mod2") ? "mod3" : "mod2";
            prop_update(*area_, &item.props, name.c_str(), value.c_str(), kPropReplace);
        } else {
            prop_update(*area_, &item.props, name.c_str(), value.c_str(), kPropAddMissing);
        }
    } else if (keyword == "modf") {
        // A new or deleted mod also removes mod2, which an earlier apnf may have added and which
        // would otherwise outlive it.
        if (name == "mod" && has("mod2")) prop_delete(*area_, &item.props, "mod2", "*");
        // modf with an empty value deletes the property, whereas setf and apnf with an empty value
        // change nothing.
        if (!value.empty())
            prop_update(*area_, &item.props, name.c_str(), value.c_str(), kPropReplace);
        else
            prop_delete(*area_, &item.props, name.c_str(), "*");
    } else if (keyword == "delf") {
        if (name == "mod" && has("mod2")) prop_delete(*area_, &item.props, "mod2", "*");
        prop_delete(*area_, &item.props, name.c_str(), value.empty() ? "*" : value.c_str());
    }
}

// In mcpp(*,*-1) the target comes first and the source second. A source without properties gives
// 0, like a finished copy.
int StructureActions::pmact_copy_properties(std::string_view action, std::string_view keyword,
                                            int current) {
    const std::size_t open = action.find('('), comma = action.find(','), close = action.rfind(')');
    if (open == std::string_view::npos || comma == std::string_view::npos ||
        close == std::string_view::npos || comma < open || close < comma)
        return -1;
    const int target = pmact_element_index(action.substr(open + 1, comma - open - 1), current);
    const int source = pmact_element_index(action.substr(comma + 1, close - comma - 1), current);
    if (target < 0 || source < 0 || target >= count_ || source >= count_ || area_ == nullptr)
        return -1;
    // The groups are read from this separate text, so updating the target does not disturb the
    // loop, even if both indexes name the same item.
    std::string text;
    if (prop_get(*area_, items_[static_cast<std::size_t>(source)].props, "", text) != 0 ||
        text.empty())
        return 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '(') return -1;
        // Depth is counted because values can contain parentheses: "(sem (a b))" is one group with
        // the name "sem" and the value "(a b)".
        int depth = 0;
        std::size_t end = i;
        for (; end < text.size(); ++end) {
            if (text[end] == '(') ++depth;
            if (text[end] == ')' && --depth == 0) break;
        }
        if (end >= text.size()) return -1;
        const std::string group = text.substr(i + 1, end - i - 1);
        const std::size_t space = group.find(' ');
        // A group without a space has no value and is passed over. mcpp overwrites what the target
        // has, while scpp only fills in what it lacks.
        if (space != std::string::npos)
            prop_update(*area_, &items_[static_cast<std::size_t>(target)].props,
                        group.substr(0, space).c_str(), group.substr(space + 1).c_str(),
                        keyword == "mcpp" ? kPropReplace : kPropSetWhenAbsent);
        i = end + 1;
    }
    return 0;
}

}  // namespace je
