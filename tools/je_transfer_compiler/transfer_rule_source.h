// The source language of the transfer rule files and its compiler.
//
// One rule a line (a line ending with "\" goes on on the next):
//
//   [#]SOURCE [= TARGET] KIND [CONDITIONS] [ACTIONS]
//
// SOURCE and TARGET are pattern texts ("1(subj_2 obj_3)"; TARGET "#" is the
// source without its deleted elements); a leading "#" marks the source.
// KIND is "/", "//", "/&" or "/#" for a rule with a target, "%" or "%%" for
// one without target and action. CONDITIONS is a condition text of
// variable items ("2:...:") and a global "$" item; ACTIONS the action text.
// A line "{" opens the sub-rules of the rule before it, "}" closes them.
// A line whose first character is "#" followed by a blank (or nothing) is a
// comment; blank lines are skipped. Texts are UTF-8 and stored in EUC-JP.
//
// The default lexical rules by part of speech are lines "PATTERN<TAB>RULE".
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/transfer/compiled_condition.h"
#include "je-engine/transfer/rule_files.h"

namespace je_transfer_compiler {

// A source that breaks the notation or a limit of the stored form; the text
// names the file and line.
class RuleSourceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct SourceRule {
    std::string file;
    int line = 0;
    bool hashSource = false;
    std::string source;
    bool hasTarget = false;
    std::string target;
    std::uint8_t kindCode = 16;
    std::string condition;
    std::string action;
    std::vector<SourceRule> subRules;
};

// Throws RuleSourceError.
std::vector<SourceRule> ParseRuleSource(std::string_view text, const std::string& file);
std::vector<je::DefaultLexRule> ParseDefaultRules(std::string_view text, const std::string& file);

// Compiles one condition text into the table and gives the index of its
// group's first record; throws for a text it cannot compile.
using ConditionCompiler = std::function<int(std::string_view text, je::CompiledConditions& table)>;

// Every rule of every source, in order, into one rule file. Throws
// RuleSourceError for the first rule that cannot be stored.
std::string CompileRuleFile(const std::vector<SourceRule>& rules,
                            const ConditionCompiler& conditions);

}  // namespace je_transfer_compiler
