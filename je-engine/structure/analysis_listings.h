// Developers' listings of the parse tree: the arc names, the tree drawn with
// its arcs, and the node table. Nothing in the translation depends on them;
// the texts are fixed so that a diagnostic run prints the same listing.
#pragma once

#include <iostream>
#include <string_view>

#include "je-engine/rules/property_area.h"
#include "je-engine/structure/parse_tree.h"

namespace je {

// "<<text>>" when the text starts with a printable byte or a two-byte lead,
// else "<n>" with its first byte.
void word_text_print(std::ostream& out, std::string_view text);

// "---arc list---", the number of names, then one "%2d %s" line a name.
void arc_list_dump(std::ostream& out, const ParseTree& tree);

// The tree from its root (the first root node, else node 0), children depth
// first: each outer level indented by " |   " while it has further
// children (else five spaces), " |__" before a child, " /__" for a root node
// or the arc's name and "__", then the word, ":pos:subpos:fuzoku", the
// target text (control bytes as '/') and ":properties". Flushes `out`.
void analysis_tree_dump(std::ostream& out, const ParseTree& tree, PropArea& area);

// The header line, then per node "no. = n, p-c flag = f, node feature =
// properties, " with its word, and a line per child arc ("nodep", "arcf")
// and per parent arc ("rnodep", "rarcf").
void pnode_tree_dump(std::ostream& out, const ParseTree& tree, PropArea& area);

// "---node---" and one line a node: its root flag, node flag, word and
// "PROP=..." when it has properties.
void node_dump(std::ostream& out, const ParseTree& tree, PropArea& area);

}  // namespace je
