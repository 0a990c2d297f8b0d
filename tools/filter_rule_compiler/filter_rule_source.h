// The source of the filter-rule file and its compiler and listing. A source
// (EUC-JP text) has three sections; "#" starts a comment line:
//   @keys      CHOICE | KEY1 | KEY2 | KEY3   (term lists: case, other and
//              punctuation item; an empty key holds only without the item)
//   @program   N: ok | if C then T else F | try C then T | need C then T |
//              forbid C then T | do C then T | test [not] [case] OPERATION
//              OPERATION: slot S, read S "NAME", set MODE "NAME" "VALUE",
//              delete "NAME" "VALUE", has "NAME" "VALUE", count "NAME" "NAME",
//              append S "TEMPLATE", clear S; "$1".."$10" in a text stand for
//              that slot's text
//   @trylimit  FROM TO FIRST RETRY FINAL
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ichiji_compiler/ichiji_compiler.h"

namespace filter_rule_compiler {

class SourceError : public std::runtime_error {
  public:
    SourceError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message) {}
};

// The compiled file; throws SourceError. `kindNames` are the property names
// of term kinds 0-22.
std::vector<std::uint8_t> CompileFilterRules(std::string_view source,
                                             const std::vector<std::string>& kindNames);

// Every rule of a compiled file in source form; throws std::runtime_error
// for a file the reader refuses.
std::string ListFilterRules(const std::vector<std::uint8_t>& file);

}  // namespace filter_rule_compiler
