// A selection in the Japanese output, turned into the source stretch whose
// alternatives the user is asking for: the innermost node of the Japanese
// tree that covers the selection names the forest node it was made from.
#pragma once

#include <cstdint>

#include "ej-engine/parse/alternatives_selector.h"
#include "ej-engine/transfer/japanese_tree.h"

namespace ej {

// Byte offsets of the Japanese text; end is one past the last byte.
struct JapaneseRange {
    std::uint16_t start = 0;
    std::uint16_t end = 0;
};

// The forest node of the innermost node whose Japanese range contains the
// request (with `exact`, a node of exactly that range is taken as it is);
// null when none does.
const ParseNode* FindTranslatingNode(const JapaneseTreeNode& root, JapaneseRange request,
                                     bool exact);

// Pins the stretch for a Japanese selection, through the selector's known
// stretches when one covers it, else through the tree: 0, or kNoStretch when the
// selection lies beyond the text or no node fits it.
int SelectJapaneseStretch(AlternativesSelector& selector, const JapaneseTreeNode& root,
                          JapaneseRange request, bool exact);

}  // namespace ej
