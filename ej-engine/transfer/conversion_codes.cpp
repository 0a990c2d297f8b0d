/*
 * Rearranges the children of tree nodes as the conversion steps of their grammar rules direct.
 * ApplyConversionCodes lists the nodes children first, picks the steps that belong to the pass,
 * and finds for each step the node it works on, either the rule's own node or an inserted one
 * below it. ApplyConversionCode then detaches that node's children and puts them back in the
 * code's order, flat or one level deeper.
 */
#include "ej-engine/transfer/conversion_codes.h"

#include <algorithm>
#include <vector>

#include "ej-engine/lexical/engine_diagnostics.h"

namespace ej {

namespace {

namespace tc = transfer_layout::conversion;

void CollectPostOrder(JapaneseTreeNode& node, std::vector<JapaneseTreeNode*>& out, int depth) {
    // Trees are at most as deep as the parser's walks; deeper ones are cut.
    if (depth > 1000) return;
    for (JapaneseTreeNode* c = node.firstChild.get(); c; c = c->next.get()) {
        CollectPostOrder(*c, out, depth + 1);
    }
    out.push_back(&node);
}

// The first transfer-inserted node of the category among the node's children
// and, below them, the children of inserted nodes, not yet used by the list.
JapaneseTreeNode* FindInsertedTarget(JapaneseTreeNode& node, std::uint32_t category,
                                     const std::vector<JapaneseTreeNode*>& used) {
    // The search goes down through inserted nodes only, and a node is tried before those below it.
    for (JapaneseTreeNode* c = node.firstChild.get(); c; c = c->next.get()) {
        if (!c->HasFlag(node_flags::kInserted)) continue;
        if (c->category == category && std::find(used.begin(), used.end(), c) == used.end()) {
            return c;
        }
        if (JapaneseTreeNode* below = FindInsertedTarget(*c, category, used)) return below;
    }
    return nullptr;
}

// A name with a small first letter becomes the Japanese text of a node of category 0; any other
// name is looked up as a category.
JapaneseNodePtr NewNamedNode(const std::string& name) {
    if (name[0] >= 'a' && name[0] <= 'z') {
        JapaneseNodePtr node = MakeInsertedNode(0);
        node->jtext = name;
        return node;
    }
    return MakeInsertedNode(RequiredCategory(name));
}

void Diagnose(const char* what, std::uint16_t code) {
    ReportDiagnostic(std::string(what) + " " + std::to_string(code),
                     std::string(what) + ", " + std::to_string(code));
}

}  // namespace

void ApplyConversionCode(JapaneseTreeNode& node, const ConversionCode& code,
                         const SourceTextOf& sourceText) {
    if (code.IsSourceText()) {
        node.jtext = sourceText(node);
        node.firstChild.reset();
        return;
    }
    // The count is checked before any term is taken off, so a diagnostic
    // leaves every child in place and no word vanishes from the output.
    const std::size_t children = node.ChildCount();
    if (children < code.termCount)
        return Diagnose("Data lacks enough terms for conv code", code.code);
    if (children > code.termCount && !code.extraAllowed) {
        return Diagnose("Too many data terms for conv code", code.code);
    }
    std::vector<JapaneseNodePtr> terms;
    while (node.firstChild) terms.push_back(DetachJapaneseNode(*node.firstChild));
    // Children past termCount are set aside: with 5 children and a termCount of 3, the last two go
    // back behind everything the references place.
    std::vector<JapaneseNodePtr> extras(std::make_move_iterator(terms.begin() + code.termCount),
                                        std::make_move_iterator(terms.end()));
    terms.resize(code.termCount);
    // References count from 1, so reference 2 takes terms[1]. Taking moves the term out, so it can
    // be placed only once.
    auto take = [&](std::uint16_t reference) {
        return reference == tc::kNewNode ? NewNamedNode(code.name)
                                         : std::move(terms[reference - 1]);
    };
    std::size_t r = 0;
    if (!code.IsStructured()) {
        for (; r < code.references.size(); ++r) AppendChild(node, take(code.references[r]));
    } else {
        // The first firstLevel + 1 references go directly under the node, and the last of them
        // becomes the parent of the next |inside| terms. With references 2 1 3 4, firstLevel 1 and
        // inside 1, the node gets 2, 1 and 4, and 3 goes under 1.
        JapaneseTreeNode* last = nullptr;
        for (; r < std::min<std::size_t>(code.firstLevel + 1u, code.references.size()); ++r) {
            last = &AppendChild(node, take(code.references[r]));
        }
        if (last && code.wrap) SplitJapaneseNode(*last, nullptr, false);
        const std::size_t inside = static_cast<std::size_t>(std::abs(code.inside));
        JapaneseTreeNode* front = nullptr;  // the last node put in front, for negative counts
        for (std::size_t i = 0; i < inside && r < code.references.size() && last; ++i, ++r) {
            JapaneseNodePtr term = take(code.references[r]);
            JapaneseTreeNode* placed = term.get();
            if (code.inside > 0) {
                AppendChild(*last, std::move(term));
            } else if (front) {
                InsertAfter(*front, std::move(term));
            } else {
                // A negative count puts terms before the children already there, in reference
                // order: x and y before o gives x o, then x y o. The old children are taken out
                // first because the link to the first child owns them.
                JapaneseNodePtr old = std::move(last->firstChild);
                SetFirstChild(*last, std::move(term));
                if (old) SetNextSibling(*placed, std::move(old));
            }
            front = placed;
        }
        for (; r < code.references.size(); ++r) AppendChild(node, take(code.references[r]));
    }
    for (JapaneseNodePtr& extra : extras) AppendChild(node, std::move(extra));
    // Terms no reference used go with the vector.
}

void ApplyConversionCodes(JapaneseTreeNode& root, int pass, const TransferTables& tables,
                          const SourceTextOf& sourceText) {
    // The order is fixed before any code runs. A code may destroy nodes below its own, but those
    // come earlier in the list and have been handled by then.
    std::vector<JapaneseTreeNode*> order;
    CollectPostOrder(root, order, 0);
    for (JapaneseTreeNode* node : order) {
        if (node->rule == 0 || node->rule == kNoRule) continue;
        const RuleAnnotation* annotation = tables.Annotation(node->rule);
        if (!annotation) continue;
        bool afterSeparator = false;
        std::vector<JapaneseTreeNode*> used;
        for (const ConversionStep& step : annotation->conversions) {
            // With steps A, separator, B, pass 0 applies A and stops, while pass 1 skips A and
            // applies B.
            if (step.code == tc::kSeparator) {
                if (pass == 0) break;
                afterSeparator = true;
                continue;
            }
            if ((pass == 1) != afterSeparator) continue;
            JapaneseTreeNode* target = node;
            if (step.target != 0) {
                // Two steps with the same target category get two different nodes, since used ones
                // are passed over. When none is left, the node's remaining steps are dropped.
                target = FindInsertedTarget(*node, step.target, used);
                if (!target) break;
                used.push_back(target);
            }
            if (const ConversionCode* code = tables.FindConversionCode(step.code)) {
                ApplyConversionCode(*target, *code, sourceText);
            }
        }
    }
}

}  // namespace ej
