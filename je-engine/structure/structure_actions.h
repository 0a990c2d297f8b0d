// Structure actions on word items: "setf", "modf", "delf" and "apnf" of
// feature groups, "mcpp" and "scpp" copying a whole property list, joined by
// ";" (e.g. setf(*,(pos,"n")(sem,(a)+(b)));modf(*+1,(sw,"x"))). Rule-pointer
// actions ("setp", "modp", "delp") find no rule pointers on these items and
// do nothing.
#pragma once

#include <string_view>
#include <vector>

#include "je-engine/structure/word_items.h"

namespace je {

class StructureActions {
  public:
    StructureActions(PropArea* area, std::vector<FilterItem>& items, int count)
        : area_(area), items_(items), count_(count) {}

    // 0, or 1 at an unknown keyword (the actions before it stay applied).
    int pmact_apply(std::string_view text, int current);
    // The item a node names ("*", "*+n", "*-n"), or -1.
    int pmact_element_index(std::string_view node, int current) const;

  private:
    int pmact_call(std::string_view keyword, std::string_view action, int current);
    int pmact_do(std::string_view node, std::string_view groups, std::string_view keyword,
                 int current);
    void pmact_text_action(std::string& field, std::string_view keyword, const std::string& value);
    void pmact_property_action(FilterItem& item, std::string name, std::string value,
                               std::string_view keyword);
    int pmact_copy_properties(std::string_view action, std::string_view keyword, int current);
    bool Apply(FilterItem& item, const std::string& name, const std::string& value,
               std::string_view keyword);

    PropArea* area_;
    std::vector<FilterItem>& items_;
    int count_;
};

}  // namespace je
