// The small expression language of the network builder and its commands:
// operands that name a word near a position, a register's node, a text
// register, a local variable or a user setting, with a feature selector, and
// condition texts of terms joined by '&' that compare operand values.
#pragma once

#include <string>
#include <string_view>

#include "je-engine/structure/action_context.h"

namespace je {

enum EvalMode {
    kEvalReplay = 0,         // the builder replays a path
    kEvalReuse = 1,          // the same, with the nodes reused
    kEvalArc = 2,            // the dependency parser's arc: '*' and '@' are its nodes
    kEvalWordCondition = 3,  // network conditions on words, from the item position
};

// 1 with a value, 2 with the value of a flag-like word feature, 0 when false
// or not applicable, -1 when it names something that does not exist. A
// user setting ('$NAME') gives 0 with its value, -1 when unknown.
int operand_eval(ActionContext& ctx, std::string_view operand, std::string& out, int mode,
                 int arc1 = -1, int arc2 = -1);
// Operands joined by '+': their values merged into one list ("d" when one
// is "d").
int operand_list_eval(ActionContext& ctx, std::string_view text, std::string& out, int mode,
                      int arc1 = -1, int arc2 = -1);
// Operands joined by '^': each value narrows the one before; "d" and "(d)"
// leave the other side.
int operand_chain_eval(ActionContext& ctx, std::string_view text, std::string& out, int mode,
                       int arc1 = -1, int arc2 = -1);
// 1 when every term holds, -1 when they hold but one had an unknown
// operator (it was skipped), 0 when a term fails.
int cond_text_eval(ActionContext& ctx, std::string_view text, int mode, int arc1 = -1,
                   int arc2 = -1);

// The membership test of a network condition, X;Y: X (a quoted literal or
// an operand read in mode 3) matches one of the '|'-separated patterns of Y
// (a quoted literal where '+' stands for '|', or an operand). True as well
// when an operand cannot be evaluated.
bool lvar_membership(ActionContext& ctx, std::string_view text);

// The bit of a one-letter feature's value letter ("t" with "a" gives 2), 0
// when the feature or the letter has none.
int OneLetterMask(std::string_view feature, char letter);

}  // namespace je
