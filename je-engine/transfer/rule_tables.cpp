/*
 * Turns the text of a transfer rule into tables of pattern rows and conditions, and works out
 * which variable takes the place of each one the target drops. prepare_pattern_rule drives the
 * first part: conditions are parsed before the patterns, because every pattern element looks up
 * its condition row by variable name, and then the optional marks and the links between source and
 * target are set. map_deleted_vars does the second part directly on the pattern texts, with
 * ancestor_var and child_var searching up and down from a dropped variable. All of them share one
 * PatternRuleTables, whose lists are refilled for each rule. Messages appear only in verbose mode,
 * so callers must go by the results and the table flags.
 */
#include "je-engine/transfer/rule_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

#include "je-engine/base/wildcard.h"
#include "je-engine/rules/euc_text.h"

namespace je {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// The marks that may stand between the '_' and the number of a variable, as in "obj_<2".
bool IsDirection(char c) { return c == '$' || c == '<' || c == '>'; }

bool Verbose(const RuleDiagnostics* diagnostics) {
    return diagnostics != nullptr && diagnostics->verbose != 0;
}

// The engine's messages are Japanese unless it is set to English.
template <typename... Args>
void Say(const RuleDiagnostics* diagnostics, const char* english, const char* japanese,
         Args... args) {
    if (!Verbose(diagnostics)) return;
    // A message without a Japanese form is printed in English in either mode. Both forms receive
    // the same arguments, so their conversions must agree in type and order.
    const std::string format =
        (diagnostics->japaneseMessages && japanese != nullptr) ? EucText(japanese) : english;
    // With no arguments the text is written as it is, so a '%' in it is not taken for a
    // conversion.
    if constexpr (sizeof...(Args) == 0)
        std::fputs(format.c_str(), diagnostics->out);
    else
        std::fprintf(diagnostics->out, format.c_str(), args...);
}

void PutInt16(std::string& out, std::size_t at, std::int16_t value) {
    out[at] = static_cast<char>(value & 0xFF);
    out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

std::int16_t GetInt16(std::string_view in, std::size_t at) {
    // The bytes are widened as unsigned first; a signed char of 0xFF would otherwise spread its
    // sign over the high byte. FF FF gives -1.
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(in[at]) |
                                     static_cast<std::uint8_t>(in[at + 1]) << 8);
}

std::string Field(std::string_view in, std::size_t at, std::size_t width) {
    const std::string_view field = in.substr(at, width);
    // A field filled to its full width has no NUL; find then returns npos and the whole field is
    // taken.
    return std::string(field.substr(0, std::min(field.find('\0'), field.size())));
}

bool IsParenthesis(const PatternElement& row) { return row.Opens() || row.Closes(); }

// The name stays empty, which is how the searches by variable pass over these rows. The zero
// condition is no reference to condition row 0.
PatternElement Parenthesis(char c) {
    PatternElement row;
    row.label = std::string(1, c);
    row.arcMode = 0;
    row.nodeMode = 0;
    row.condition = 0;
    row.target = 0;
    return row;
}

// The variable of the element that owns the group enclosing row `i`; "-1" at
// the top level.
std::string ParentVariable(const PatternTable& table, int i) {
    // Counts the groups already closed on the way back, so that a sibling's group is not taken for
    // the enclosing one. In "v_1(obj_2(n_3) adv_4)" the search from adv_4 skips the pair around
    // n_3, stops at the first '(' and returns "1".
    int depth = 0;
    for (int j = i - 1; j >= 0; --j) {
        const PatternElement& row = table.rows[j];
        if (row.Closes()) {
            ++depth;
        } else if (row.Opens()) {
            if (depth == 0) return j > 0 ? table.rows[j - 1].name : "-1";
            --depth;
        }
    }
    return "-1";
}

// Where the value of a variable item ends: at the next ':' followed by a digit
// or the end of the text; "\:" and (with a message) any other ':' belong to
// the value.
std::size_t VariableValueEnd(const PatternRuleTables& tables, std::string_view text,
                             std::size_t from) {
    for (std::size_t at = from; at < text.size(); ++at) {
        if (text[at] != ':') continue;
        // In "1:n\:3:2:v" the value starts at 2. The ':' at 4 is escaped although a digit follows;
        // the one at 6 is followed by 2 and ends the value "n\:3", which Unescape turns into
        // "n:3".
        if (at > from && text[at - 1] == '\\') continue;
        if (at + 1 == text.size() || IsDigit(text[at + 1])) return at;
        const std::string rest(text.substr(from));
        Say(tables.diagnostics,
            "*<tmkcndtbl>* Illegal ':' in condition (must be \"\\:\" if string): %s\n",
            "*<tmkcndtbl>* 条件記述に不正な ':'あり (文字列の場合は \"\\:\"と書く): %s\n",
            rest.c_str());
    }
    return text.size();
}

std::string Unescape(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Only a backslash directly before ':' is dropped; any other stays part of the value.
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == ':') continue;
        out += value[i];
    }
    return out;
}

// The variable written after the '_' at `underscore` (its mark skipped).
PatternVar VarAfter(std::string_view text, std::size_t underscore) {
    PatternVar var;
    std::size_t at = underscore + 1;
    // "_<12(" gives the mark '<' and the name "12". When no digit follows, the name is empty and
    // start equals end, which callers can test.
    if (at < text.size() && IsDirection(text[at])) var.mark = text[at++];
    var.start = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    var.end = at;
    var.name = std::string(text.substr(var.start, at - var.start));
    return var;
}

const DeleteListEntry* DeletedRecord(const std::vector<DeleteListEntry>& deleted,
                                     std::string_view variable) {
    for (const DeleteListEntry& record : deleted)
        if (record.deleted == variable) return &record;
    return nullptr;
}

}  // namespace

// Lays a row out in the 34-byte stored form: label from 0, arc mode at 20, variable from 21, node
// mode at 24 and four little-endian int16 values from 26. Texts are cut to leave room for a NUL,
// and the buffer starts zeroed, so equal rows give equal bytes.
std::string pattern_element_pack(const PatternElement& row) {
    std::string out(kPatternElementBytes, '\0');
    std::memcpy(out.data(), row.label.data(), std::min(row.label.size(), kPatternNameLimit - 1));
    out[20] = row.arcMode;
    std::memcpy(out.data() + 21, row.name.data(),
                std::min(row.name.size(), kPatternVariableLimit - 1));
    out[24] = row.nodeMode;
    PutInt16(out, 26, row.active);
    PutInt16(out, 28, row.tried);
    PutInt16(out, 30, row.condition);
    PutInt16(out, 32, row.target);
    return out;
}

// The inverse of pattern_element_pack. Any other record size throws, since the fixed offsets below
// rely on the full length.
PatternElement pattern_element_unpack(std::string_view record) {
    if (record.size() != kPatternElementBytes)
        throw std::invalid_argument("a pattern row is 34 bytes");
    PatternElement row;
    row.label = Field(record, 0, kPatternNameLimit);
    row.arcMode = record[20];
    row.name = Field(record, 21, kPatternVariableLimit);
    row.nodeMode = record[24];
    row.active = GetInt16(record, 26);
    row.tried = GetInt16(record, 28);
    row.condition = GetInt16(record, 30);
    row.target = GetInt16(record, 32);
    return row;
}

int ptn_tables_alloc(PatternRuleTables& tables) {
    try {
        // clear keeps the capacity, so a second call on the same tables needs no new memory.
        // Reserving up front brings an allocation failure here, where it becomes -1.
        tables.conditions.rows.clear();
        tables.conditions.rows.reserve(kConditionTableRows);
        tables.conditions.damaged = false;
        tables.conditions.full = false;
        tables.source.rows.clear();
        tables.source.rows.reserve(kPatternTableRows);
        tables.target.rows.clear();
        tables.target.rows.reserve(kPatternTableRows);
        tables.deleted.clear();
        tables.deleted.reserve(kDeletedVarRecords);
    } catch (const std::bad_alloc&) {
        std::fputs("Malloc error!\n", stdout);
        return -1;
    }
    return 0;
}

// Returns 0 when the tables are complete, else nonzero. On a pattern failure it returns before
// marking and linking, so the rows left behind are not fit for use.
int prepare_pattern_rule(PatternRuleTables& tables, std::string_view source,
                         std::string_view target, std::string_view condition) {
    // Must come first: ptntbl_element stores the index of a condition row, so rows added later
    // would never be found.
    tmkcndtbl(tables, condition);
    const int result = build_pattern_tables(tables, source, target);
    if (result != 0) return result;
    // A source that is just "1" has no members that could be optional.
    if (source != "1") {
        mark_optional_members(tables);
        // For the target "#" the rows were copied from the source before any '&' was set, so the
        // new marks reach the target only through this step.
        copy_optional_marks(tables);
    }
    link_unchanged_rows(tables);
    // A condition table cut short would test less than the rule says.
    return tables.conditions.full ? 1 : 0;
}

// The result is 0 in every case; damaged and full tell how the parse went. "$x:1:voi" gives the
// rows {"$", "$x"} and {"1", "voi"}.
int tmkcndtbl(PatternRuleTables& tables, std::string_view text) {
    ConditionTable& table = tables.conditions;
    table.rows.clear();
    table.damaged = false;
    table.full = false;
    const std::string whole(text);
    std::size_t at = 0;
    auto store = [&](std::string name, std::string_view value) {
        // An overlong value is left out and marks the table damaged, but the items after it are
        // still parsed.
        if (value.size() > kConditionValueLimit) {
            Say(tables.diagnostics, "*<tmkcndtbl>* Condition length overflow (%d > uloglen=%d)\n",
                "*<tmkcndtbl>* 条件記述長さオーバー (%d > uloglen=%d)\n",
                static_cast<int>(value.size()), static_cast<int>(kConditionValueLimit));
            table.damaged = true;
            return;
        }
        table.rows.push_back({std::move(name), std::string(value)});
    };
    // Clamped to the end of the text, so the last item needs no ':'. Stepping to end + 1 then goes
    // past the size and ends the loop.
    auto itemEnd = [&](std::size_t from) { return std::min(text.find(':', from), text.size()); };
    while (at < text.size()) {
        if (table.rows.size() >= kConditionTableRows - 1) {
            // The last row is the end row.
            table.damaged = true;
            table.full = true;
            return 0;
        }
        const bool first = table.rows.empty();
        if (text[at] == '$') {
            // A misplaced item only draws a message; it is stored all the same. Its value keeps
            // the '$', whereas a WK item loses its prefix.
            if (!first)
                Say(tables.diagnostics, "*<tmkcndtbl>* Condition with $ (%s) must be first!\n",
                    "*<tmkcndtbl>* $記述の条件(%s)は最初に書く!\n", whole.c_str());
            const std::size_t end = itemEnd(at);
            store("$", text.substr(at, end - at));
            at = end + 1;
        } else if (text.substr(at, 3) == "WK:") {
            if (!first)
                Say(tables.diagnostics, "*<tmkcndtbl>* Condition with WK (%s) must be first!\n",
                    "*<tmkcndtbl>* WK記述の条件(%s)は最初に書く!\n", whole.c_str());
            const std::size_t end = itemEnd(at + 3);
            store("WK", text.substr(at + 3, end - at - 3));
            at = end + 1;
        } else if (IsLetter(text[at])) {
            // Tested after "WK:", which also starts with a letter and would otherwise be stored as
            // INFO. The whole item up to the next ':' becomes the value.
            const std::size_t end = itemEnd(at);
            store("INFO", text.substr(at, end - at));
            at = end + 1;
        } else {
            const std::size_t nameEnd = itemEnd(at);
            const std::string_view name = text.substr(at, nameEnd - at);
            const std::size_t valueStart = std::min(nameEnd + 1, text.size());
            // An item without a ':' gets an empty value here and is refused as a format error
            // below.
            const std::size_t valueEnd =
                nameEnd < text.size() ? VariableValueEnd(tables, text, valueStart) : valueStart;
            const std::string_view value = text.substr(valueStart, valueEnd - valueStart);
            if (name.empty() || value.empty() || name.size() >= kConditionNameLimit) {
                Say(tables.diagnostics, "*<tmkcndtbl>* condition format error ***\n",
                    "*<tmkcndtbl>* 条件記述formatエラー ***\n");
                Say(tables.diagnostics, "* %s\n", nullptr, whole.c_str());
                table.damaged = true;
                // Parsing stops at a malformed item, since the start of the next one is uncertain.
                // Rows stored before it stay in the table.
                return 0;
            }
            store(std::string(name), Unescape(value));
            at = valueEnd + 1;
        }
    }
    return 0;
}

// Splits an element such as "?obj_2" into node mode '?', label "obj" and variable "2". The row is
// filled even when the result is 1 for a name or label that is too long.
int ptntbl_element(const PatternRuleTables& tables, std::string_view element, PatternElement& row) {
    row = PatternElement{};
    row.nodeMode = ' ';
    row.target = 0;
    if (!element.empty() && (element[0] == '!' || element[0] == '+' || element[0] == '?')) {
        row.nodeMode = element[0];
        element.remove_prefix(1);
    }
    const std::size_t underscore = element.find('_');
    if (underscore == std::string_view::npos) {
        // The blank keeps the label from being empty; an empty one would read as the end of the
        // pattern in the stored form.
        row.label = " ";
        row.arcMode = ' ';
        row.name = std::string(element);
    } else {
        row.label = std::string(element.substr(0, underscore));
        // Everything after '_' is taken, a direction mark included: "obj_<3" gives "<3", which
        // does not match a condition on "3". strip_var_markers produces text without these marks.
        row.name = std::string(element.substr(underscore + 1));
        // A label without '*' is 'c', a leading '*' followed by nothing but digits is 'w', and any
        // other use of '*' is 'v'. So "obj" is 'c', "*12" and a lone "*" are 'w', and "adv*" is
        // 'v'.
        if (row.label.find('*') == std::string::npos) {
            row.arcMode = 'c';
        } else if (row.label[0] == '*' &&
                   std::all_of(row.label.begin() + 1, row.label.end(), IsDigit)) {
            row.arcMode = 'w';
        } else {
            row.arcMode = 'v';
        }
    }
    int result = 0;
    if (row.name.size() >= kPatternVariableLimit) {
        Say(tables.diagnostics, "ptntbl varname error\n", nullptr);
        result = 1;
    }
    if (row.label.size() >= kPatternNameLimit) result = 1;
    row.condition = -1;
    const auto& conditions = tables.conditions.rows;
    // The first row with the variable's name wins; -1 remains when there is none.
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        if (conditions[i].name == row.name) {
            row.condition = static_cast<std::int16_t>(i);
            break;
        }
    }
    return result;
}

// Parses a pattern into rows, one for each parenthesis and one for each element: "v_1(obj_2)"
// gives four. A refused element still gets its row, so positions stay in step with the text, and
// the rest is parsed before 1 is returned.
int ptntbl(const PatternRuleTables& tables, std::string_view pattern, PatternTable& table) {
    table.rows.clear();
    std::size_t counted = 0;
    bool refused = false;
    auto add = [&](PatternElement row) {
        ++counted;
        // Storing stops one row short of the limit, while the count goes on so that the message
        // can give the full size.
        if (counted < kPatternTableRows) table.rows.push_back(std::move(row));
    };
    for (std::size_t at = 0; at < pattern.size();) {
        const char c = pattern[at];
        if (c == ' ') {
            ++at;
        } else if (c == '(' || c == ')') {
            add(Parenthesis(c));
            ++at;
        } else {
            // Elements end at a space or a parenthesis. Neither can be the character at `at`, so
            // each turn of the loop moves forward.
            const std::size_t end = std::min(pattern.find_first_of(" ()", at), pattern.size());
            PatternElement row;
            if (ptntbl_element(tables, pattern.substr(at, end - at), row) != 0) refused = true;
            add(std::move(row));
            at = end;
        }
    }
    if (counted >= kPatternTableRows) {
        const std::string text(pattern);
        Say(tables.diagnostics, "Pattern Table Overflow! ( %d > pttblen=%d ) : %s\n", nullptr,
            static_cast<int>(counted), static_cast<int>(kPatternTableRows), text.c_str());
        return 1;
    }
    return refused ? 1 : 0;
}

int build_pattern_tables(PatternRuleTables& tables, std::string_view source,
                         std::string_view target) {
    // The target is parsed even when the source fails, so both get their messages in one run.
    const int sourceResult = ptntbl(tables, source, tables.source);
    if (target != "#") {
        const int targetResult = ptntbl(tables, target, tables.target);
        return sourceResult != 0 || targetResult != 0 ? 1 : 0;
    }
    auto& out = tables.target.rows;
    out.clear();
    const auto& in = tables.source.rows;
    for (std::size_t i = 0; i < in.size(); ++i) {
        // For the target "#" the result is the source without its '!' members. "v_1(!obj_2)"
        // becomes the single row v_1, while "v_1(!obj_2 adv_3)" keeps its parentheses around
        // adv_3.
        if (in[i].nodeMode != '!') {
            out.push_back(in[i]);
            continue;
        }
        // A deleted only member takes its parentheses with it.
        if (!out.empty() && out.back().Opens() && i + 1 < in.size() && in[i + 1].Closes()) {
            out.pop_back();
            ++i;
        }
    }
    return sourceResult;
}

// Everything inside the group of a '?' element becomes '&', at any depth: in "?pp_2(n_3)" the row
// n_3 is marked. Members with '!' or '?' keep their own mark, but a '+' is overwritten.
void mark_optional_members(PatternRuleTables& tables) {
    auto& rows = tables.source.rows;
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        if (rows[i].nodeMode != '?' || !rows[i + 1].Opens()) continue;
        int depth = 0;
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            if (rows[j].Opens()) {
                ++depth;
            } else if (rows[j].Closes()) {
                // The depth returns to 0 at the parenthesis that closes the optional element's own
                // group, so later siblings are not marked.
                if (--depth == 0) break;
            } else if (!rows[j].name.empty() && rows[j].nodeMode != '!' &&
                       rows[j].nodeMode != '?') {
                rows[j].nodeMode = '&';
            }
        }
    }
}

void copy_optional_marks(PatternRuleTables& tables) {
    for (const PatternElement& source : tables.source.rows) {
        // Rows are matched by variable, so a source row without one has no counterpart to look
        // for.
        if (source.name.empty() || (source.nodeMode != '?' && source.nodeMode != '&')) continue;
        for (PatternElement& target : tables.target.rows) {
            if (target.name == source.name) {
                target.nodeMode = source.nodeMode;
                break;
            }
        }
    }
}

int next_src_var_row(const PatternTable& source, int from) {
    // A negative start counts as 0, and -1 means that no variable row is left.
    for (int i = std::max(from, 0); i < static_cast<int>(source.rows.size()); ++i)
        if (!IsParenthesis(source.rows[i]) && !source.rows[i].name.empty()) return i;
    return -1;
}

int tgt_row_and_parent(const PatternTable& target, std::string_view variable,
                       std::string& parentVariable) {
    for (int i = 0; i < static_cast<int>(target.rows.size()); ++i) {
        if (!IsParenthesis(target.rows[i]) && target.rows[i].name == variable) {
            parentVariable = ParentVariable(target, i);
            return i;
        }
    }
    // "-1" also stands for the top level, so only the returned row tells a missing variable from
    // one without a parent.
    parentVariable = "-1";
    return -1;
}

// Sets target to 0 in rows the rule leaves as they are, and to -1 in the others. For source
// "v_1(obj_2)", the target "v_1(obj_2)" links row 2 on both sides; "v_1(subj_2)" leaves both at -1
// because the label differs.
void link_unchanged_rows(PatternRuleTables& tables) {
    for (PatternElement& row : tables.source.rows) row.target = -1;
    for (PatternElement& row : tables.target.rows) row.target = -1;
    if (tables.source.rows.size() < 2) return;
    // Rows 0 and 1 are normally the head and its opening parenthesis, so the search starts with
    // the first member.
    for (int i = next_src_var_row(tables.source, 2); i >= 0;
         i = next_src_var_row(tables.source, i + 1)) {
        PatternElement& row = tables.source.rows[i];
        if (row.nodeMode == '!') {
            // A '!' row is settled without looking for a counterpart in the target.
            row.target = 0;
            continue;
        }
        const std::string parent = ParentVariable(tables.source, i);
        std::string targetParent;
        const int t = tgt_row_and_parent(tables.target, row.name, targetParent);
        if (t < 0) continue;
        PatternElement& other = tables.target.rows[t];
        // The parent must agree as well: a member with the same label that moved under another
        // element counts as changed.
        if (other.label == row.label && targetParent == parent) {
            row.target = 0;
            other.target = 0;
        }
    }
}

// Drops the one mark directly after a '_', so "v_1(obj_<2)" becomes "v_1(obj_2)". The same
// characters elsewhere stay.
void strip_var_markers(std::string& source) {
    std::string out;
    out.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        out += source[i];
        if (source[i] == '_' && i + 1 < source.size() && IsDirection(source[i + 1])) ++i;
    }
    source = std::move(out);
}

// Finds the next number that is a variable: one at the very start of the text, after '_' or after
// a direction mark. In "*12_3" the 12 follows '*' and is passed over, and the 3 is returned.
// Callers continue from var.end, where the run of digits is over.
bool next_pattern_var(std::string_view pattern, std::size_t from, PatternVar& var) {
    for (std::size_t at = from; at < pattern.size(); ++at) {
        if (!IsDigit(pattern[at])) continue;
        const bool startsText = at == 0;
        const char before = at > 0 ? pattern[at - 1] : 0;
        if (!startsText && before != '_' && !IsDirection(before)) {
            // Digits of a name: pass over the whole run.
            while (at + 1 < pattern.size() && IsDigit(pattern[at + 1])) ++at;
            continue;
        }
        var = PatternVar{};
        var.mark = IsDirection(before) ? before : 0;
        var.start = at;
        std::size_t end = at;
        while (end < pattern.size() && IsDigit(pattern[end])) ++end;
        var.end = end;
        var.name = std::string(pattern.substr(at, end - at));
        return true;
    }
    return false;
}

int pattern_has_var(std::string_view pattern, std::string_view variable) {
    PatternVar var;
    // Whole names are compared, so "1" is not found in "v_12".
    for (std::size_t at = 0; next_pattern_var(pattern, at, var); at = var.end)
        if (var.name == variable) return 1;
    return 0;
}

// Expects the position of the variable's first digit. For the 3 in "v_1(!advp_3" it steps back
// over '_', collects "advp" and reports the mark '!'.
std::string element_name_before(std::string_view pattern, std::size_t at, char& mark) {
    mark = 0;
    // Back over the mark and the '_' to the end of the name.
    std::size_t end = at;
    if (end > 0 && IsDirection(pattern[end - 1])) --end;
    if (end > 0 && pattern[end - 1] == '_') --end;
    std::size_t start = end;
    while (start > 0) {
        const char c = pattern[start - 1];
        if (c == '(' || c == ' ' || c == '!' || c == '?') {
            if (c == '!' || c == '?') mark = c;
            break;
        }
        --start;
    }
    return std::string(pattern.substr(start, end - start));
}

std::string ancestor_var(const PatternRuleTables& tables, std::string_view source,
                         std::string_view target, std::size_t at) {
    std::size_t from = at;
    for (;;) {
        // Back to the '(' that encloses the position.
        int depth = 0;
        std::size_t open = std::string_view::npos;
        // Runs backwards from the character before `from` and counts closed groups, so that only
        // the enclosing '(' is taken.
        for (std::size_t i = from; i-- > 0;) {
            if (source[i] == ')') {
                ++depth;
            } else if (source[i] == '(') {
                if (depth == 0) {
                    open = i;
                    break;
                }
                --depth;
            }
        }
        if (open == std::string_view::npos) return "";
        const std::size_t underscore = source.rfind('_', open);
        if (underscore == std::string_view::npos) return "";
        const PatternVar var = VarAfter(source, underscore);
        // An owner marked '<' is itself given up to its ancestor, so the climb continues from
        // there. In "v_1(pp_<2(n_<3))" with target "v_1", the search for 3 passes 2 and ends at 1.
        // `from` shrinks each time, which ends the loop.
        if (var.mark == '<') {
            from = underscore;
            continue;
        }
        if (pattern_has_var(target, var.name)) return var.name;
        // An owner that is dropped without '<' passes on its own replacement. The source is mapped
        // from left to right, so an owner's record is made before those of its members.
        const DeleteListEntry* record = DeletedRecord(tables.deleted, var.name);
        return record != nullptr ? record->replacement : "";
    }
}

// Takes the first variable in text order after `at` that is not marked '>', since those are
// dropped themselves. For "pp_>1(n_2)", searched from behind the 1, the result is "2". An empty
// string means none was found.
std::string child_var(const PatternRuleTables& tables, std::string_view headword,
                      std::string_view source, std::string_view target, std::size_t at) {
    for (std::size_t underscore = source.find('_', at); underscore != std::string_view::npos;
         underscore = source.find('_', underscore + 1)) {
        const PatternVar var = VarAfter(source, underscore);
        if (var.name.empty()) continue;
        if (var.mark != '>') return var.name;
        // A '>' variable that the target still contains contradicts its mark; it is reported and
        // used as the answer.
        if (pattern_has_var(target, var.name)) {
            const std::string word(headword), name(var.name), src(source), tgt(target);
            Say(tables.diagnostics, "[%s] Strange patterns (%s is NOT deleted) : %s=%s\n", nullptr,
                word.c_str(), name.c_str(), src.c_str(), tgt.c_str());
            return var.name;
        }
    }
    return "";
}

void map_deleted_vars(PatternRuleTables& tables, std::string_view headword, std::string_view source,
                      std::string_view target) {
    tables.deleted.clear();
    // The target "#" repeats the source, so the list stays empty.
    if (target == "#") return;
    const std::string word(headword), src(source), tgt(target);
    PatternVar var;
    for (std::size_t at = 0; next_pattern_var(source, at, var); at = var.end) {
        DeleteListEntry record;
        record.deleted = var.name;
        if (var.mark != 0) {
            if (pattern_has_var(target, var.name)) {
                Say(tables.diagnostics, "[%s] Strange patterns (%s is NOT deleted) : ", nullptr,
                    word.c_str(), var.name.c_str());
                Say(tables.diagnostics, "%s=%s\n", nullptr, src.c_str(), tgt.c_str());
                // A marked variable that the target still holds is reported and gets no record.
                continue;
            }
            // The mark is recorded as written. Only '<' and '>' lead to a search; '$' keeps the
            // default replacement.
            record.takePlace = var.mark;
            if (var.mark == '<')
                record.replacement = ancestor_var(tables, source, target, var.start);
            if (var.mark == '>')
                record.replacement = child_var(tables, headword, source, target, var.end);
        } else {
            if (pattern_has_var(target, var.name)) continue;
            // A source that begins with a bare number has no element name to judge by. Its place
            // goes to the target's first variable: source "1" with target "v_2(obj_3)" gives the
            // record 1, '*', 2.
            if (var.start == 0) {
                record.takePlace = '*';
                PatternVar first;
                if (next_pattern_var(target, 0, first)) record.replacement = first.name;
            } else {
                char mark = 0;
                const std::string name = element_name_before(source, var.start, mark);
                const bool opens = var.end < source.size() && source[var.end] == '(';
                const char inside = var.end + 1 < source.size() ? source[var.end + 1] : 0;
                // An unmarked variable is replaced from below only for these names, and only when
                // it opens a group whose first member is neither '!' nor '?'. With target
                // "v_1(n_3)", the 2 in "v_1(npp_2(n_3))" goes to 3, while in "v_1(obj_2(n_3))" it
                // goes to its ancestor 1.
                const bool down = (WildcardMatches(name, "*advp*") || name == "npp") && opens &&
                                  inside != '!' && inside != '?' && mark != '!';
                record.takePlace = down ? '>' : '<';
                record.replacement = down ? child_var(tables, headword, source, target, var.end)
                                          : ancestor_var(tables, source, target, var.start);
            }
        }
        // A value that an earlier record deletes is followed to its own value.
        for (std::size_t r = tables.deleted.size(); r-- > 0;)
            if (tables.deleted[r].deleted == record.replacement)
                record.replacement = tables.deleted[r].replacement;
        // The list is kept one short of kDeletedVarRecords; variables past that get no record.
        if (tables.deleted.size() < kDeletedVarRecords - 1) tables.deleted.push_back(record);
    }
    std::fflush(stdout);
}

}  // namespace je
