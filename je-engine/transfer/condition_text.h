// Conditions of transfer rules in text form: terms joined by '&' and '|',
// parenthesised and negated groups, comparisons of node features with
// literals, lists and other features, and existence tests. Results: 1 true,
// 0 false, -1 undetermined. The comparisons are shared with the compiled form.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace je {

struct TransferState;

inline constexpr std::size_t swllen = 100;
inline constexpr std::size_t kLiteralMax = 150;
inline constexpr std::size_t kConditionTextMax = 2000;

int tcond_or(TransferState& state, std::string_view text);
int trcond(TransferState& state, std::string_view text);
int torcond(TransferState& state, std::string_view text, std::size_t& pos, bool& end);

int tsetmem(std::string_view text, std::vector<std::string>& elements, std::size_t tableSize);

enum class ScanResult { Operand, Operator, Exists, NotExists, FunctionCall, Error };
ScanResult op_scan(std::string_view text, std::size_t& pos, std::string& op);

// How a text is cut, shared by the evaluator and the compiler: the
// alternatives at '|' outside parentheses, the terms of one at '&' outside
// parentheses and quotes, the inside of a group term, and the pieces of any
// other term.
std::vector<std::string_view> condition_alternatives(std::string_view text);
std::vector<std::string_view> condition_terms(std::string_view alternative);
bool condition_is_group(std::string_view term);
std::string_view condition_group_inner(std::string_view term, bool& negated);
struct ConditionTerm {
    ScanResult kind = ScanResult::Error;
    std::string_view left;
    std::string op;
    std::string_view right;
};
ConditionTerm condition_term_parts(std::string_view term);
// The text of a quoted literal (starting at its quote), cut to its limit.
std::string condition_literal(std::string_view text);

int number_compare(std::string_view op, int left, int right, int& error);
int char_compare(std::string_view op, char left, char right);
int tcond_text_compare(bool composite, std::string_view right, std::string_view left,
                       std::string_view op, int& error);
int set_cover(std::string_view left, std::string_view right, int mode, bool sameSize);
int kyokigo_check(const TransferState& state, std::string_view right, std::string_view op);
int suw_char_check(std::string_view left, std::string_view right, std::string_view op);
int tswheadcompare(const TransferState& state, std::string_view left, int headOffset,
                   std::string_view right, std::string_view op);
int resemble_check(std::string_view left, std::string_view right, std::string_view op);

}  // namespace je
