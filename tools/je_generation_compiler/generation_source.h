// The source form of the English generation grammar and its compiler into
// the grammar file's tables, with the listing that turns a loaded grammar
// back into source form.
//
// One statement a line; '#' at the start of a line begins a comment.
//   block NAME [keep]        a block of alternatives; "keep" leaves the node
//                            where the block moved it when the block ends
//   alt [if COND]            one alternative of the block above
//   [then] [else] [found] STEP [-> BLOCK] [if COND] [with PROPS]
//                            a step of the alternative above
//   each-word                the property block run for every emitted word,
//                            its lines: [then] [if COND] with PROPS
//   sequence                 the word-sequence rules, one a line:
//                            rule ELEMENT... [=> ACTION, ACTION...]
//   ordering                 where words the program left out go, one a line:
//                            arc LABEL before|after (beside the parent's words)
// STEP is one of: emit | word "TEXT" [at PATH] | value EXPR | subst EXPR "TEXT"
//   | match POS@POS... | path PATH | descend ARC[{COND}] | order x|y|w
//   | call | drop ARC[{COND}] | set (the property list on the current word).
// "then" runs a step only after a "found" descent found its child; steps
// marked "else" in a row run until the first that succeeds.
// COND: terms joined by & and |, ! and parentheses; a term is a path or
// feature test, LEFT OP RIGHT with OP one of = != < >= := ?= (match, no
// match, included or smaller, not, assign, assign when unset), #R for a
// register, or #R(COND) setting register R. A bare RIGHT is a quoted text.
// ELEMENT: B, E, or "PATTERN"[{COND}]; ACTION: N|new ["TEXT"] [(PROPS)].
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "je-engine/generation/grammar/grammar_file.h"

namespace je {

class GenerationSourceError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Compiles one condition into the postfix form the engine runs.
std::string compile_generation_condition(std::string_view source);
// The source form of a compiled condition.
std::string list_generation_condition(std::string_view compiled);

// Throws GenerationSourceError naming "source:line: what".
Grammar compile_generation_grammar(std::string_view text, std::string_view source);
std::string list_generation_grammar(const Grammar& grammar);

}  // namespace je
