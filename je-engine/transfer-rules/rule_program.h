// Transfer-rule programs as the rule records of dictionary entries store
// them: read into statements and blocks with every length checked against the
// record, and written back with every length checked against the form.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/transfer-rules/rule_program_format.h"

namespace je {

// A stored program that breaks its form: a length that runs past the record,
// a part or list too long for its field, an unbalanced block.
class RuleProgramFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Parts are kept as their stored bytes.
struct RuleStatement {
    std::uint8_t kind = rule_program::kKindTransfer;
    std::string source;
    std::string target;  // kinds 16..19 only
    std::string condition;
    bool hasAction = true;  // kinds 18 and 19 always have one, 64 and 68 never
    std::string action;
};

struct RuleProgramItem {
    enum class Kind { Statement, BlockOpen, BlockClose };
    Kind kind = Kind::Statement;
    RuleStatement statement;
};

struct RuleProgram {
    std::vector<std::string> words;
    std::vector<RuleProgramItem> body;
};

// Throws RuleProgramFormatError. Bytes after the total length are not read.
RuleProgram ReadRuleProgram(std::string_view record);
// The stored form; throws RuleProgramFormatError when the program cannot be stored.
std::string WriteRuleProgram(const RuleProgram& program);

// Calls `visit` on the text of every "TW" value of an action part (nested
// lists included) and stores what it returns in its place; the texts of
// feature references' extensions are passed over. Returns the new action part.
// Throws RuleProgramFormatError for a malformed part or a text too long.
std::string RewriteTargetWordValues(std::string_view action,
                                    const std::function<std::string(std::string_view)>& visit);

// The action part of "setf(node; (TW; items))".
std::string TargetWordsAction(std::uint8_t node, std::string_view items);

}  // namespace je
