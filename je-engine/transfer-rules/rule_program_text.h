// The text form of a stored transfer-rule program: each statement's source
// pattern, kind marks, target pattern, conditions and actions written out,
// blocks as "{" and "}". Names are looked up in the lexical rule table's name
// tables; a name a table does not give is written as "#" and its number.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/transfer-rules/rule_program.h"

namespace je {

struct RuleNameTables {
    using Lookup = std::function<const char*(std::size_t number)>;
    Lookup arc;       // pattern elements
    Lookup property;  // conditions and the "f" commands
    Lookup action;    // the "p" commands: entry kind x 16 + number
    Lookup function;  // function values
};

class RulePartReader;

// The text forms of the stored parts of a program's statements. With
// `escapeWordParentheses` every "(" and ")" of a word-list text gets a
// backslash in front, as the pattern transfer reads the texts. Throws
// RuleProgramFormatError when a part runs past its length or holds a code the
// form does not know.
class RulePartDecoder {
  public:
    RulePartDecoder(const std::vector<std::string>& words, const RuleNameTables& names,
                    bool escapeWordParentheses = false);
    void Statement(const RuleStatement& statement, std::string& out) const;
    void Pattern(std::string_view part, std::string& out) const;
    void Conditions(std::string_view part, std::string& out) const;
    void Actions(std::string_view part, std::string& out) const;
    // An element's arc name with its "*" marks, from its two bytes.
    std::string ElementText(std::uint8_t first, std::uint8_t second) const;

  private:
    static void Named(const RuleNameTables::Lookup& table, std::size_t number, std::string& out);
    std::string Name(RulePartReader& in, std::uint8_t byte,
                     const RuleNameTables::Lookup& table) const;
    void Text(std::string_view text, bool targetWords, std::string& out) const;
    void Value(RulePartReader& in, bool targetWords, const RuleNameTables::Lookup& table,
               std::string& out) const;
    void FeatureList(RulePartReader& in, const RuleNameTables::Lookup& table,
                     std::string& out) const;

    const std::vector<std::string>& words_;
    const RuleNameTables& names_;
    bool escape_;
};

// The whole program; throws RuleProgramFormatError when a part runs past its
// length or holds a code the form does not know.
std::string rule_program_to_text(std::string_view record, const RuleNameTables& names = {});

}  // namespace je
