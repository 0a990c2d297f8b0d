// The working tables of one pattern-transfer rule: its condition text cut
// into named rows, its source and target pattern texts cut into element rows,
// and the variables the rule deletes with the variable that takes over each.
// Element rows keep the 34-byte layout that compiled patterns are stored in:
// label, arc mode (the name kind: 'c' fixed, 'v' wildcard, 'w' '*' and digits,
// ' ' a bare variable, 0 a parenthesis), variable, node mode (the mark), and
// in the last field the link mark (0 unchanged between source and target).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/rules/rule_diagnostics.h"
#include "je-engine/transfer/source_match.h"
#include "je-engine/transfer/target_build.h"

namespace je {

inline constexpr std::size_t kPatternTableRows = 50;  // pttblen
inline constexpr std::size_t kConditionTableRows = 50;
inline constexpr std::size_t kConditionValueLimit = 2000;  // uloglen
inline constexpr std::size_t kConditionNameLimit = 10;     // with its NUL
inline constexpr std::size_t kDeletedVarRecords = 140;
inline constexpr std::size_t kPatternTextLimit = 199;
inline constexpr std::size_t kPatternElementBytes = 34;
inline constexpr std::size_t kPatternNameLimit = 20;     // with its NUL
inline constexpr std::size_t kPatternVariableLimit = 3;  // with its NUL

// The stored 34 bytes of a row; a row whose name does not fit is refused by
// the table builder, so packing never cuts. Throws std::invalid_argument on a
// record of another size.
std::string pattern_element_pack(const PatternElement& row);
PatternElement pattern_element_unpack(std::string_view record);

struct ConditionRow {
    std::string name;  // a variable, "$", "WK" or "INFO"
    std::string value;
};

struct ConditionTable {
    std::vector<ConditionRow> rows;
    // Set when the text broke the notation or a limit: a row was dropped or
    // the table ended early. The engine goes on with what was built; the
    // compiler refuses the rule.
    bool damaged = false;
    // More items than rows: the rule is not applied.
    bool full = false;
};

struct PatternTable {
    std::vector<PatternElement> rows;
};

// The four tables of the current rule.
struct PatternRuleTables {
    ConditionTable conditions;
    PatternTable source;
    PatternTable target;
    std::vector<DeleteListEntry> deleted;
    const RuleDiagnostics* diagnostics = nullptr;
};

// 0, or -1 after "Malloc error!" when the tables cannot be had.
int ptn_tables_alloc(PatternRuleTables& tables);

// 0 when the rule's tables were built, 1 when a pattern did not fit its table
// (or named an element too long for its row) or the condition text gave more
// rows than the table holds: the rule is then not applied.
int prepare_pattern_rule(PatternRuleTables& tables, std::string_view source,
                         std::string_view target, std::string_view condition);
int tmkcndtbl(PatternRuleTables& tables, std::string_view condition);
int build_pattern_tables(PatternRuleTables& tables, std::string_view source,
                         std::string_view target);
int ptntbl(const PatternRuleTables& tables, std::string_view pattern, PatternTable& table);
// 0, or 1 when the element does not fit its row.
int ptntbl_element(const PatternRuleTables& tables, std::string_view element, PatternElement& row);
void mark_optional_members(PatternRuleTables& tables);
void copy_optional_marks(PatternRuleTables& tables);
void link_unchanged_rows(PatternRuleTables& tables);

void map_deleted_vars(PatternRuleTables& tables, std::string_view headword, std::string_view source,
                      std::string_view target);
void strip_var_markers(std::string& source);

// A variable of a pattern text: its digits, the direction mark before them
// (0 for none) and where the digits start and end.
struct PatternVar {
    std::string name;
    char mark = 0;
    std::size_t start = 0;
    std::size_t end = 0;
};
// The next variable at or after `from`; false when there is none.
bool next_pattern_var(std::string_view pattern, std::size_t from, PatternVar& var);
int pattern_has_var(std::string_view pattern, std::string_view variable);
// The name written before the variable whose digits start at `at`, and the
// delimiter before the name when it is '!' or '?' (else 0).
std::string element_name_before(std::string_view pattern, std::size_t at, char& mark);
std::string ancestor_var(const PatternRuleTables& tables, std::string_view source,
                         std::string_view target, std::size_t at);
std::string child_var(const PatternRuleTables& tables, std::string_view headword,
                      std::string_view source, std::string_view target, std::size_t at);
// The next source row at or after `from` that has a variable, or -1.
int next_src_var_row(const PatternTable& source, int from);
// The target row of a variable and the variable of its parent element
// ("-1" when it has none); -1 when the target lacks the variable.
int tgt_row_and_parent(const PatternTable& target, std::string_view variable,
                       std::string& parentVariable);

}  // namespace je
