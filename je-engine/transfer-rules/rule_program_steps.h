// Stepping through a stored transfer-rule program as the pattern transfer
// does for one word: statement by statement, each first tested against the
// word (can its source pattern apply at all?) and then turned into the texts
// the pattern transfer matches; blocks of statements that do not apply are
// skipped whole. Every length is checked against the program: a breach is a
// RuleProgramFormatError, never a read past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/transfer-rules/rule_program_text.h"

namespace je {

// The word tests of the pattern transfer; an empty test passes.
struct RulePatternTests {
    // The text of the element that leads to node 1 against the word's text.
    std::function<bool(std::string_view element, std::string_view word)> word;
    // An arc of node 1 (its name number, a trailing "*") against the word's flags.
    std::function<bool(std::uint32_t wordFlags, int arcNumber, bool trailingStar)> arc;
};

struct RuleProgramReader {
    std::string_view program;  // up to its total length
    std::vector<std::string> words;
    // Positions count from the program's first byte; a program may be longer
    // than a signed 16-bit position reaches.
    std::size_t readPosition = 0;
    std::size_t writePosition = 0;
    int lastResult = 0;
    RuleNameTables names;
};

struct RuleStatementTexts {
    std::string source;
    std::string target;  // kinds 16 to 19
    std::uint8_t kind = 0;
    std::string condition;
    std::size_t actionPosition = 0;
    std::size_t actionLength = 0;
    long blockPosition = -1;  // where the statement's "{" stands; -1 none
};

// Reads the word list; the read position stands behind its NUL. Returns 0.
int rule_program_open(RuleProgramReader& reader, std::string_view program, std::size_t& total);
void rule_position_set(RuleProgramReader& reader, std::size_t position);
// -1 at the end of the program or on a "}" (which stays unread); 1 when the
// source pattern cannot apply to the word (the position is behind the
// statement); 0 with the statement's texts (the position is behind its
// action part). Either way a "{" right after the statement is read.
int rule_statement_next(RuleProgramReader& reader, std::uint32_t wordFlags,
                        std::string_view wordText, const RulePatternTests& tests,
                        RuleStatementTexts& out);
// Moves past the "}" that closes the current block.
void rule_block_skip(RuleProgramReader& reader);
// The action text of one statement, each command followed by ");"; the read
// position stays as it was.
std::string rule_actions_text(const RuleProgramReader& reader, std::size_t position,
                              std::size_t length);

}  // namespace je
