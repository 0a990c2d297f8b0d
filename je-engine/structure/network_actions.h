// The action commands that the network builder runs for the states of an
// accepted path: a letter, '(' and operands separated by ';', then ')'.
//   a(R;SRC) assign a register    b(CHILD;PARENT;LABEL) connect
//   c/d/o(...) modify features    e(R) mark the head register
//   f(R;NEW) rename a register    g(SRC;DST) copy agreement
//   h(#R) delete a text register  i(X) write the result text
//   j() stop after this path      k(REF;FEATURE) clear a feature
//   n(REF;FIELD) clear a rule field
//   l(DST;SRC;FIELD), m(...) copy a rule field (where unset, or always)
#pragma once

#include <string_view>

#include "je-engine/structure/action_context.h"

namespace je {

// The node features a command may read.
bool AddressableFeature(std::string_view name);

// 1 when the command succeeded, 0 when it failed (the builder then rejects
// the state).
int action_execute(ActionContext& ctx, std::string_view command);

}  // namespace je
