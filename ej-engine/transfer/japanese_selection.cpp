/*
 * Finds the forest node behind a selected stretch of Japanese text and pins its source stretch in
 * the selector. Stretches the selector already knows are asked first, and the tree is searched
 * only when none covers the selection.
 */
#include "ej-engine/transfer/japanese_selection.h"

#include <algorithm>

namespace ej {

const ParseNode* FindTranslatingNode(const JapaneseTreeNode& root, JapaneseRange request,
                                     bool exact) {
    const ParseNode* found = nullptr;
    // Down one sibling list at a time, so that a deep tree needs no stack.
    for (const JapaneseTreeNode* node = &root; node;) {
        const bool ranged = node->targetStart != kNoOffset && node->targetEnd != kNoOffset;
        if (!ranged || node->targetEnd <= request.start) {
            node = node == &root ? nullptr : node->next.get();
            continue;
        }
        if (node->targetStart > request.start || node->targetEnd < request.end) break;
        // A node without a forest node leaves the nearest covering ancestor's in `found`, while
        // the search still goes deeper. For 8..12 over children 0..10 and 10..30, the first child
        // ends too early, so the parent's stays.
        if (node->parseNode) found = node->parseNode;
        if (exact && node->targetStart == request.start && node->targetEnd == request.end) break;
        node = node->firstChild.get();
    }
    return found;
}

int SelectJapaneseStretch(AlternativesSelector& selector, const JapaneseTreeNode& root,
                          JapaneseRange request, bool exact) {
    if (root.targetEnd == kNoOffset || request.start >= root.targetEnd) {
        return AlternativesSelector::kNoStretch;
    }
    request.end = std::min(request.end, root.targetEnd);
    if (const auto known = selector.KnownForJapanese(request.start, request.end)) {
        return selector.SelectStretch(*known, exact);
    }
    const ParseNode* node = FindTranslatingNode(root, request, exact);
    return node ? selector.SelectTranslatedNode(*node) : AlternativesSelector::kNoStretch;
}

}  // namespace ej
