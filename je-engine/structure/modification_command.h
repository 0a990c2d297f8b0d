// The modification command: features of parse nodes set from literals and
// from values computed out of other nodes and words (letters c, d and o of
// the action language, and the dependency parser's arc form).
#pragma once

#include <string_view>

#include "je-engine/structure/action_context.h"

namespace je {

// The modifiable features, in order.
std::span<const char* const> ModifiableFeatures();

// Target and modification list: the command text after its letter and '('
// is split at the first ';', the final ')' dropped. False when malformed.
bool mod_command_split(std::string_view text, std::string_view& target, std::string_view& list);

// TARGET;(FEATURE;VALUE)...) with the update mode of psetprop (0 c, 1 d,
// 2 o). In arc mode the target is '*' (arc1) or '@' (arc2). 1 or 0.
int mod_command(ActionContext& ctx, std::string_view text, int eval_mode, int update_mode,
                int arc1 = -1, int arc2 = -1);

}  // namespace je
