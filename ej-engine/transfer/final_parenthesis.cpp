#include "ej-engine/transfer/final_parenthesis.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ej-engine/parse/category_classes.h"
#include "ej-engine/transfer/japanese_tree_text.h"
#include "ej-engine/transfer/tree_builder.h"

namespace ej {

namespace {

struct ParenthesisCategories {
    std::uint32_t open, close;
    std::vector<std::uint32_t> ends;          // the marks that end a sentence
    std::vector<std::uint32_t> conjunctions;  // "or", "and"

    static bool IsOneOf(const JapaneseTreeNode& node, const std::vector<std::uint32_t>& list) {
        return std::find(list.begin(), list.end(), node.category) != list.end();
    }
    bool IsEnd(const JapaneseTreeNode& node) const { return IsOneOf(node, ends); }
    bool IsConjunction(const JapaneseTreeNode& node) const { return IsOneOf(node, conjunctions); }
};

std::optional<ParenthesisCategories> FindParenthesisCategories() {
    const auto open = FindCategory("OPENPAREN"), close = FindCategory("CLOSEPAREN");
    if (!open || !close) return std::nullopt;
    ParenthesisCategories found{*open, *close, {}, {}};
    for (const char* name : {"CRPERIOD", "PRD", "QMARK", "EXMRK"}) {
        if (const auto end = FindCategory(name)) found.ends.push_back(*end);
    }
    for (const char* name : {"OR", "AND"}) {
        if (const auto conjunction = FindCategory(name)) found.conjunctions.push_back(*conjunction);
    }
    return found;
}

bool Writes(const JapaneseTreeNode& leaf) { return leaf.jtext && !leaf.jtext->empty(); }

// Something between the marks is written in Japanese.
bool HasJapanese(const JapaneseTreeNode& open, const JapaneseTreeNode& close) {
    for (const JapaneseTreeNode* node = &open; node && node != close.next.get();
         node = node->next.get()) {
        for (const JapaneseTreeNode* x = node; x; x = NextInPreOrder(x, node)) {
            if (!x->firstChild && Writes(*x) && !x->jtext->starts_with('{') &&
                HasHighByte(*x->jtext))
                return true;
        }
    }
    return false;
}

// に or へ, in the rules' romaji or in kana.
bool SaysWhereTo(std::string_view particle) {
    static const std::string ni = TreeTextFromUtf8("に"), he = TreeTextFromUtf8("へ");
    return particle == "ni" || particle == "he" || particle == ni || particle == he;
}

// The opening mark follows a word of the source with no blank between.
bool WrittenAgainstAWord(JapaneseTreeNode& root, const JapaneseTreeNode& open) {
    if (open.sourceStart == kNoOffset) return false;
    for (JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) {
        if (node != &open && !node->firstChild && node->parseNode &&
            node->sourceEnd == open.sourceStart) {
            return true;
        }
    }
    return false;
}

// The source's last word: the leaf of the parse that ends furthest on, the
// final marks aside.
JapaneseTreeNode* LastSourceWord(JapaneseTreeNode& root, const ParenthesisCategories& categories) {
    JapaneseTreeNode* last = nullptr;
    for (JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) {
        if (node->firstChild || !node->parseNode || categories.IsEnd(*node)) continue;
        if (!last || node->spanEnd > last->spanEnd) last = node;
    }
    return last;
}

// The first final mark after the node.
JapaneseTreeNode* EndAfter(JapaneseTreeNode& root, const JapaneseTreeNode& node,
                           const ParenthesisCategories& categories) {
    for (JapaneseTreeNode* x = NextInPreOrder(&node, &root); x; x = NextInPreOrder(x, &root)) {
        if (categories.IsEnd(*x)) return x;
    }
    return nullptr;
}

// The first leaf written after the node's subtree.
JapaneseTreeNode* FirstWrittenAfter(JapaneseTreeNode& root, JapaneseTreeNode& node) {
    JapaneseTreeNode* x = &node;
    while (x != &root && !x->next) x = x->Parent();
    if (x == &root) return nullptr;
    for (JapaneseTreeNode* n = x->next.get(); n; n = NextInPreOrder(n, &root)) {
        if (!n->firstChild && Writes(*n)) return n;
    }
    return nullptr;
}

// The parenthesis the source ends with, from its opening mark to its closing
// one, both under the same phrase after the words they go with; null pair
// when the source ends otherwise.
std::pair<JapaneseTreeNode*, JapaneseTreeNode*> FinalParenthesis(
    JapaneseTreeNode& root, const ParenthesisCategories& categories) {
    JapaneseTreeNode* close = LastSourceWord(root, categories);
    if (!close || close->category != categories.close || !close->back) return {};
    JapaneseTreeNode* open = close;
    while (open->category != categories.open) {
        if (open->IsFirstChild() || !open->back) return {};
        open = open->back;
    }
    // A parenthesis with nothing before it in its phrase is the phrase itself,
    // one written against the word before it is part of that word (Jn(x)),
    // and one that starts with "or" or "and" offers another thing beside the
    // noun before it ("the current line (or marked lines)").
    if (open->IsFirstChild() || WrittenAgainstAWord(root, *open) ||
        categories.IsConjunction(*open->next))
        return {};
    return {open, close};
}

}  // namespace

void MoveFinalParenthesisToEnd(JapaneseTreeNode& root) {
    static const std::optional<ParenthesisCategories> categories = FindParenthesisCategories();
    if (!categories) return;
    const auto [open, close] = FinalParenthesis(root, *categories);
    // Names and codes alone ("(UTF-8)", "(TLS/SSL)") tell which thing the
    // noun before them is, and stay with it.
    if (!open || !HasJapanese(*open, *close)) return;
    // The final mark the Japanese ends with, and the first word written
    // between the parenthesis and it. A parenthesis before に or へ names the
    // place a thing goes or turns to ("Switch to arc (unclosed shape)" -> 弧
    // (閉じていないシェイプ)に切り替え) and stays with it too.
    JapaneseTreeNode* end = EndAfter(root, *close, *categories);
    const JapaneseTreeNode* firstWritten = nullptr;
    for (JapaneseTreeNode* node = NextInPreOrder(close, &root); node && node != end;
         node = NextInPreOrder(node, &root)) {
        if (!node->firstChild && Writes(*node)) {
            firstWritten = node;
            break;
        }
    }
    if (!end || !firstWritten || SaysWhereTo(*firstWritten->jtext)) return;
    std::vector<JapaneseNodePtr> moved;
    for (JapaneseTreeNode* node = open; node;) {
        JapaneseTreeNode* next = node == close ? nullptr : node->next.get();
        moved.push_back(DetachJapaneseNode(*node));
        node = next;
    }
    for (JapaneseNodePtr& node : moved) InsertBefore(*end, std::move(node));
}

void MoveFinalEllipsisToEnd(JapaneseTreeNode& root) {
    static const std::optional<ParenthesisCategories> categories = FindParenthesisCategories();
    static const std::string ellipsis = TreeTextFromUtf8("…"), asWord = "{" + ellipsis + "}";
    static const auto prep = FindCategory("PREP"), gone = FindCategory("GONE");
    if (!categories || !prep || !gone) return;
    JapaneseTreeNode* word = LastSourceWord(root, *categories);
    if (!word || !word->jtext || *word->jtext != asWord) return;
    JapaneseTreeNode* end = EndAfter(root, *word, *categories);
    if (!end) return;
    // The phrase the ellipsis is all of that is written.
    JapaneseTreeNode* phrase = word;
    for (JapaneseTreeNode* up = word->Parent(); up && up != &root; up = up->Parent()) {
        bool alone = true;
        for (const JapaneseTreeNode* x = up->firstChild.get(); x && alone;
             x = NextInPreOrder(x, up)) {
            alone = x == word || x->firstChild || !Writes(*x);
        }
        if (!alone) break;
        phrase = up;
    }
    if (phrase != word) {
        JapaneseTreeNode* particle = FirstWrittenAfter(root, *phrase);
        if (particle && particle != end && (particle->category == *prep || !particle->parseNode)) {
            ClearJapaneseNode(*particle);
            particle->category = *gone;
        }
    }
    word->jtext = ellipsis;
    InsertBefore(*end, DetachJapaneseNode(*word));
}

}  // namespace ej
