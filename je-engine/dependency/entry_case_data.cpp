#include "je-engine/dependency/entry_case_data.h"

#include <string>

namespace {

constexpr const char* kCaseData[] = {"cp", "sem"};

}  // namespace

int take_entry_case_data(PropArea& fromArea, std::int16_t from, PropArea& toArea,
                         std::int16_t& to) {
    if (from < 0) return 0;
    std::string value;
    for (const char* name : kCaseData) {
        if (prop_get(fromArea, from, name, value) != 0 || value.empty()) continue;
        if (const int code = prop_update(toArea, &to, name, value.c_str(), kPropReplace); code != 0)
            return code;
    }
    return 0;
}

int take_word_case_data(PropArea& area, std::span<const je::WordItem> words,
                        je::NetworkOutput& out) {
    std::string value;
    for (int l = 0; l < out.count && l < int(out.records.size()); ++l) {
        je::NetNode& node = out.records[std::size_t(l)].node;
        // Links the networks made for themselves carry no word's position.
        if (node.position == je::kTerminalPosition || node.position >= words.size()) continue;
        const je::WordItem& word = words[node.position];
        if (word.node.props < 0 || word.node.sw != node.sw) continue;
        for (const char* name : kCaseData) {
            if (prop_get(area, word.node.props, name, value) != 0 || value.empty()) continue;
            if (const int code =
                    prop_update(area, &node.props, name, value.c_str(), kPropSetWhenAbsent);
                code != 0)
                return code;
        }
    }
    return 0;
}
