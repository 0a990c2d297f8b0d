// The text form of a stored transfer-rule program: each statement's source
// pattern, kind marks, target pattern, conditions and actions written out,
// blocks as "{" and "}". Names are looked up in the lexical rule table's name
// tables; a name a table does not give is written as "#" and its number.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "je-engine/transfer-rules/rule_program.h"

namespace je {

struct RuleNameTables {
    using Lookup = std::function<const char*(std::size_t number)>;
    Lookup arc;       // pattern elements
    Lookup property;  // conditions and the "f" commands
    Lookup action;    // the "p" commands: entry kind x 16 + number
    Lookup function;  // function values
};

// The whole program; throws RuleProgramFormatError when a part runs past its
// length or holds a code the form does not know.
std::string rule_program_to_text(std::string_view record, const RuleNameTables& names = {});

}  // namespace je
