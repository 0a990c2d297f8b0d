/*
 * Keeps the links of the Japanese tree right while nodes are moved, split, copied and freed, and
 * looks up the symbols and headwords the transfer asks for. Each linked node has one owner, its
 * parent's firstChild or its previous sibling's next, and `back` points to the node holding that
 * owner. Moving a node therefore means changing the owner and `back` together, which the link
 * helpers do; code that sets the pointers directly has to do the same.
 */
#include "ej-engine/transfer/japanese_tree.h"

#include <stdexcept>
#include <string>
#include <unordered_map>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/parse/category_classes.h"

namespace ej {

// Each step takes the rest of the chain out of a node before that node is freed, so the node's own
// destructor finds `next` empty. Children are freed through firstChild, with recursion as deep as
// the tree.
JapaneseTreeNode::~JapaneseTreeNode() {
    JapaneseNodePtr chain = std::move(next);
    while (chain) chain = std::move(chain->next);
}

// For a node that is not a first child `back` is the previous sibling, so the loop goes left to
// the first child, whose `back` is the parent. The cost grows with the node's position among its
// siblings.
JapaneseTreeNode* JapaneseTreeNode::Parent() const {
    const JapaneseTreeNode* node = this;
    while (node->back && !node->IsFirstChild()) node = node->back;
    return node->back;
}

JapaneseTreeNode* JapaneseTreeNode::LastChild() const {
    JapaneseTreeNode* child = firstChild.get();
    while (child && child->next) child = child->next.get();
    return child;
}

std::size_t JapaneseTreeNode::ChildCount() const {
    std::size_t count = 0;
    for (const JapaneseTreeNode* c = firstChild.get(); c; c = c->next.get()) ++count;
    return count;
}

// Frees whatever chain the node still holds in `next`; a caller that wants to keep it moves it out
// first.
void SetNextSibling(JapaneseTreeNode& node, JapaneseNodePtr sibling) {
    if (sibling) sibling->back = &node;
    node.next = std::move(sibling);
}

void SetFirstChild(JapaneseTreeNode& node, JapaneseNodePtr child) {
    if (child) child->back = &node;
    node.firstChild = std::move(child);
}

JapaneseNodePtr UnlinkNextSibling(JapaneseTreeNode& node) {
    JapaneseNodePtr sibling = std::move(node.next);
    if (sibling) {
        SetNextSibling(node, std::move(sibling->next));
        sibling->back = nullptr;
    }
    return sibling;
}

namespace {

// The owner of the node: its parent's firstChild or its previous sibling's next.
JapaneseNodePtr& OwnerOf(JapaneseTreeNode& node) {
    // Also thrown for a node that has been detached, since its `back` is null.
    if (!node.back) throw std::logic_error("the root of a Japanese tree has no owner");
    return node.IsFirstChild() ? node.back->firstChild : node.back->next;
}

}  // namespace

JapaneseNodePtr DetachJapaneseNode(JapaneseTreeNode& node) {
    JapaneseTreeNode* back = node.back;
    JapaneseNodePtr& owner = OwnerOf(node);
    JapaneseNodePtr detached = std::move(owner);
    // The owner lies in the neighbour, not in the node, so the reference stays good after the
    // move. Detaching B from A B C makes A's next own C, and C's `back` is then set to A.
    owner = std::move(detached->next);
    if (owner) owner->back = back;
    detached->back = nullptr;
    return detached;
}

void InsertAfter(JapaneseTreeNode& where, JapaneseNodePtr node) {
    // `node` must not be null. The tail is found first, so that a whole chain goes in and the old
    // followers hang behind its last member.
    JapaneseTreeNode* last = node.get();
    while (last->next) last = last->next.get();
    SetNextSibling(*last, std::move(where.next));
    SetNextSibling(where, std::move(node));
}

void InsertBefore(JapaneseTreeNode& where, JapaneseNodePtr node) {
    // Both the owner and `back` are read before relinking, because hanging `where` behind the new
    // nodes changes its `back`.
    JapaneseTreeNode* back = where.back;
    JapaneseNodePtr& owner = OwnerOf(where);
    JapaneseTreeNode* last = node.get();
    while (last->next) last = last->next.get();
    SetNextSibling(*last, std::move(owner));
    owner = std::move(node);
    owner->back = back;
}

JapaneseTreeNode& AppendChild(JapaneseTreeNode& parent, JapaneseNodePtr child) {
    JapaneseTreeNode& added = *child;
    if (JapaneseTreeNode* last = parent.LastChild()) {
        SetNextSibling(*last, std::move(child));
    } else {
        SetFirstChild(parent, std::move(child));
    }
    return added;
}

void FreeJapaneseSubtree(JapaneseTreeNode& node) { DetachJapaneseNode(node); }

namespace {

// A member added to the node has to be added here too, or copies lose it and ClearJapaneseNode
// leaves its old value. The links are left out on purpose, as each caller sets its own.
void CopyMembers(JapaneseTreeNode& to, const JapaneseTreeNode& from) {
    to.category = from.category;
    to.slotText = from.slotText;
    to.nodeFlags = from.nodeFlags;
    to.secondFlags = from.secondFlags;
    to.marks = from.marks;
    to.rule = from.rule;
    to.spanLength = from.spanLength;
    to.spanEnd = from.spanEnd;
    to.parseNode = from.parseNode;
    to.targetStart = from.targetStart;
    to.targetEnd = from.targetEnd;
    to.sourceStart = from.sourceStart;
    to.sourceEnd = from.sourceEnd;
    to.jtext = from.jtext;
    to.phrasePattern = from.phrasePattern;
    to.jcategory = from.jcategory;
    to.entryJcategory = from.entryJcategory;
    to.finePOS = from.finePOS;
    to.translation = from.translation;
    to.features = from.features;
}

}  // namespace

JapaneseNodePtr CopyJapaneseNode(const JapaneseTreeNode& node) {
    auto copy = std::make_unique<JapaneseTreeNode>();
    CopyMembers(*copy, node);
    return copy;
}

JapaneseNodePtr CopyJapaneseTree(const JapaneseTreeNode& node) {
    JapaneseNodePtr head;
    JapaneseTreeNode* last = nullptr;
    for (const JapaneseTreeNode* from = &node; from; from = from->next.get()) {
        JapaneseNodePtr copy = CopyJapaneseNode(*from);
        // Recursion goes down only; siblings are handled by the loop, so a long list adds no stack
        // depth.
        if (from->firstChild) SetFirstChild(*copy, CopyJapaneseTree(*from->firstChild));
        JapaneseTreeNode* added = copy.get();
        if (last) {
            SetNextSibling(*last, std::move(copy));
        } else {
            head = std::move(copy);
        }
        last = added;
    }
    return head;
}

// Splitting X, which has a word, with `other` O and `before` set gives X(O, X'), where X' has the
// word and the old children. References to X stay valid and now mean the group. X keeps its
// category, rule, spans and features.
JapaneseTreeNode& SplitJapaneseNode(JapaneseTreeNode& node, JapaneseNodePtr other, bool before) {
    // The copy has to be made before the word is reset below, or the word would be lost.
    JapaneseNodePtr copy = CopyJapaneseNode(node);
    SetFirstChild(*copy, std::move(node.firstChild));
    JapaneseTreeNode& result = *copy;
    node.jtext.reset();
    node.phrasePattern.reset();
    node.jcategory = 0;
    node.finePOS.reset();
    node.translation.reset();
    node.nodeFlags &= static_cast<std::uint8_t>(~(node_flags::kWord | node_flags::kName));
    if (other && before) {
        // Replaces any siblings `other` carries, so in this order it must be a single node.
        SetNextSibling(*other, std::move(copy));
        SetFirstChild(node, std::move(other));
    } else {
        if (other) SetNextSibling(*copy, std::move(other));
        SetFirstChild(node, std::move(copy));
    }
    return result;
}

void ClearJapaneseNode(JapaneseTreeNode& node) {
    // Copying from a default node restores the defaults that are not zero as well, such as kNoRule
    // and kNoOffset.
    JapaneseTreeNode empty;
    CopyMembers(node, empty);
    node.firstChild.reset();
}

JapaneseTreeNode* NextInPreOrder(const JapaneseTreeNode* node, const JapaneseTreeNode* root) {
    if (node->firstChild) return node->firstChild.get();
    // The climb stops at `root` before looking at its siblings, so a walk over a subtree does not
    // run on into what follows it.
    while (node && node != root) {
        if (node->next) return node->next.get();
        node = node->Parent();
    }
    return nullptr;
}

namespace {

template <typename NameOf>
std::unordered_map<std::string, std::uint32_t> IndexNames(int count, NameOf nameOf) {
    std::unordered_map<std::string, std::uint32_t> index;
    for (int i = 0; i < count; ++i) {
        index.emplace(std::string(nameOf(i)), static_cast<std::uint32_t>(i));  // first one wins
    }
    return index;
}

std::optional<std::uint32_t> Find(const std::unordered_map<std::string, std::uint32_t>& index,
                                  std::string_view name) {
    const auto found = index.find(std::string(name));
    // "<<FREE>>" counts as missing even when the index holds it, so no caller gets its number.
    if (found == index.end() || name == "<<FREE>>") return std::nullopt;
    return found->second;
}

}  // namespace

std::string_view JapaneseClassName(std::uint32_t jcategory) {
    return JapaneseSymbolName(static_cast<int>(jcategory));
}

std::optional<std::uint32_t> FindJapaneseClass(std::string_view name) {
    static const auto index = IndexNames(JapaneseSymbolCount(), JapaneseSymbolName);
    return Find(index, name);
}

std::uint32_t RequiredCategory(std::string_view name) {
    if (const auto found = FindCategory(name)) return *found;
    throw std::logic_error("the grammar symbols lack the category " + std::string(name));
}

std::uint32_t RequiredJapaneseClass(std::string_view name) {
    if (const auto found = FindJapaneseClass(name)) return *found;
    throw std::logic_error("the Japanese symbols lack the class " + std::string(name));
}

JapaneseNodePtr MakeInsertedNode(std::uint32_t category) {
    auto node = std::make_unique<JapaneseTreeNode>();
    node->category = category;
    node->nodeFlags = node_flags::kInserted;
    return node;
}

bool IsVerbLike(const JapaneseTreeNode& node) {
    const std::string_view name = CategoryName(node.category);
    return CategoryInClass(6, node.category) || IsNameWithTwoDigits(name, "VI") ||
           IsNameWithTwoDigits(name, "VT");
}

std::string Headword(const JapaneseTreeNode& node) {
    if (!node.finePOS || node.finePOS->GetEntry().IsNull()) return {};
    return node.finePOS->GetEntry().GetText();
}

std::string RelatedHeadword(const JapaneseTreeNode& node) {
    if (!node.finePOS || node.finePOS->GetEntry().IsNull()) return {};
    const FinePOS_EX principal = node.finePOS->rep().GetPrincipalFinePOS(node.finePOS->key());
    // Without a principal entry the reading counts as its own principal, so the comparison in
    // IsVerbBaseForm comes out equal.
    if (principal.GetEntry().IsNull()) return Headword(node);
    return principal.GetEntry().GetText();
}

bool IsVerbBaseForm(const JapaneseTreeNode& node) {
    const std::string_view name = CategoryName(node.category);
    if (!IsNameWithTwoDigits(name, "VI") && !IsNameWithTwoDigits(name, "VT")) return false;
    // A guessed word is its own principal too, but its features tell its form.
    const std::string& features = node.slotText[0];
    // The size check guards the third character. An inflected reading such as "brought" fails the
    // comparison because its principal is "bring".
    return features.size() > 2 && features[2] == 'I' && Headword(node) == RelatedHeadword(node);
}

std::size_t CountJapaneseNodes(const JapaneseTreeNode& root) {
    std::size_t count = 0;
    for (const JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) ++count;
    return count;
}

}  // namespace ej
