// The compiler of the network source language into jcnet.dic and jkkr.dic,
// and the listing that prints a compiled network file back as source.
//
// Source, one statement a line ('#' starts a comment):
//   network NAME
//   [|] STATE KIND ARG... [t] [cut=all | cut=N | stop] [if CONDITION]
//       [when[TEXT]] [after[TEXT]] [{COMMAND...}] [-> STATE]
// KIND is "pos" or "surf" (arcs: bare category names or "quoted" wildcard
// patterns), "jump", "push NETWORK" or "pop". A line that begins with '|' is
// a further alternative of the choice the line above it belongs to. "t"
// consumes the tested word. Without "->" a state goes on to the first state
// after its choice. Category codes number the parts of speech the lattice
// words carry (PosNamesOfRegistrationRules); a bare name outside them is
// refused. Compiled without such a list (tests), the codes number the bare
// names in order of first use.
//
// "if" gives the condition the search tests, terms joined by "and"/"or"
// (see CompileCondition). The rest is read when an accepted path is built:
// when[TEXT] must hold when the builder reaches the state, after[TEXT] at a
// push state once its sub-network has returned (TEXT: conditions of terms
// joined by '&', alternatives by '|', a leading '%' for "none holds"; an
// operand whose path reaches a node may keep it under a name of one or two
// characters, "A_subj:S", which later operands of the path read like a
// register: "S.sw", "S_obj"), and
// {COMMAND...} are the action commands, separated by blanks, that build the
// tree (a(R;SRC), b(CHILD;PARENT;"label"), c/d/o modifications, e(R) ...;
// see je-engine/structure/network_actions.h). A push state's commands run
// after its sub-network has returned, with the sub-network's head register
// as the builder's current node ('*' there binds it). Labels longer than 9
// characters and literals wider than their register or node field are
// refused.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/structure/connection_networks.h"

namespace je_network_compiler {

class CompileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct CompiledFiles {
    std::vector<std::uint8_t> jcnet;
    std::vector<std::uint8_t> jkkr;
};

// Sources are compiled together, so that a push may name a network of
// another source. `categories` (UTF-8) are the category names in code order.
// Throws CompileError with "name:line: what".
CompiledFiles Compile(const std::vector<std::pair<std::string, std::string>>& named_sources,
                      const std::vector<std::string>& categories = {});

// The parts of speech that the registration rules of the morphology
// (data/je/bunsetsu/registration-rules.txt) give lattice words, in order of
// first use.
std::vector<std::string> PosNamesOfRegistrationRules(const std::string& text);

// The networks of a loaded file in source form.
std::string ListNetworks(const je::ConnectionNetwork& net);

}  // namespace je_network_compiler
