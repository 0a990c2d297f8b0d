// Reads any input as a filter-rule file: a file the reader takes is listed
// and merges a fixed group of items, whose program walk must end and whose
// offsets must stay inside the file.
#include <cstdint>
#include <memory>
#include <vector>

#include "je-engine/ordering/filter_rules.h"
#include "je-engine/ordering/source_word_merge.h"
#include "je-engine/rules/property_area.h"
#include "tools/filter_rule_compiler/filter_rule_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    je::FilterRules rules;
    if (rules.LoadBytes(std::vector<std::uint8_t>(data, data + size)) != 0) return 0;
    filter_rule_compiler::ListFilterRules(std::vector<std::uint8_t>(data, data + size));
    static const auto area = [] {
        auto made = std::make_unique<PropArea>();
        prop_area_reset(*made);
        return made;
    }();
    std::vector<je::MergeItem> items(4);
    const char* const surfaces[] = {"\xC5\xEC\xB5\xFE", "\xC5\xD4", "\xA4\xCB", "\xA4\xCF"};
    const char* const longPos[] = {"\xCC\xBE\xBB\xEC", "\xC0\xDC\xC8\xF8",
                                   "\xB3\xCA\xBD\xF5\xBB\xEC", "\xB7\xB8\xBD\xF5\xBB\xEC"};
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].surface = surfaces[i];
        items[i].longPos = longPos[i];
        items[i].pos = "x";
        items[i].start = static_cast<std::uint8_t>(1 + 2 * i);
        items[i].length = 1;
        items[i].merge = i == 0 ? 0 : '&';
        prop_update(*area, &items[i].props, "sem", "(a b)", kPropReplace);
    }
    je::SourceWordMerge merge(rules, *area);
    const auto words = merge.merge_items(items);
    // The area is kept from run to run: its cells go back.
    for (auto& item : items) prop_delete_current(*area, &item.props);
    for (auto word : words) prop_delete_current(*area, &word.props);
    return 0;
}
