// Compiles condition texts into compiled condition records and the two name
// tables, so that the compiled group gives what the text gives.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "je-engine/transfer/compiled_condition.h"

namespace je {

class ConditionCompileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Appends the records of one condition text to the table and returns the
// index of the group's first record. Throws ConditionCompileError for a
// text the record form cannot express (variable names that are not
// numbers, features only the text form knows, a table past its limits);
// the table is then left as it was.
int condition_compile(std::string_view text, CompiledConditions& table);

}  // namespace je
