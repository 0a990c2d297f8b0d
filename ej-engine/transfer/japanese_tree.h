// The Japanese tree: one node per constituent of the chosen parse, carrying
// the English category, the Japanese word class and text, and the byte range
// of its English words. The transfer reshapes it in place and the output
// writer reads it. A node owns its first child and its next sibling; `back`
// is the previous sibling, or the parent for a first child.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ej-engine/dictionary/case_slot.h"
#include "ej-engine/dictionary/dictionary_model.h"
#include "ej-engine/parse/category_classes.h"
#include "ej-engine/parse/grammar_table_layout.h"
#include "ej-engine/parse/parse_chart.h"

namespace ej {

// Categories from here up are grouping nodes of the parser; their name is empty.
inline constexpr std::uint32_t kFirstGroupingCategory = grammar_layout::kFirstInternalCategory;
inline constexpr std::uint16_t kNoOffset = 0xFFFF;
inline constexpr std::size_t kSlotTextSize = 101;

// Bits of `nodeFlags`.
namespace node_flags {
inline constexpr std::uint8_t kParseFlag1 = 0x01;  // tested by the rules as "'"
inline constexpr std::uint8_t kInserted = 0x04;    // made by the transfer
inline constexpr std::uint8_t kWord = 0x08;
inline constexpr std::uint8_t kName = 0x10;
inline constexpr std::uint8_t kPriorityMark5 = 0x20;
inline constexpr std::uint8_t kUserSetSpan = 0x40;
inline constexpr std::uint8_t kPreferredReading = 0x80;
}  // namespace node_flags

struct ParseNode;
struct JapaneseTreeNode;
using JapaneseNodePtr = std::unique_ptr<JapaneseTreeNode>;

struct JapaneseTreeNode {
    JapaneseTreeNode() = default;
    JapaneseTreeNode(const JapaneseTreeNode&) = delete;
    JapaneseTreeNode& operator=(const JapaneseTreeNode&) = delete;
    // Frees the sibling chain iteratively, so a long chain cannot exhaust the stack.
    ~JapaneseTreeNode();

    JapaneseNodePtr next;
    JapaneseNodePtr firstChild;
    JapaneseTreeNode* back = nullptr;

    std::uint32_t category = 0;
    std::array<std::string, 3> slotText;  // each at most kSlotTextSize - 1 bytes
    std::uint8_t nodeFlags = 0;
    std::uint8_t secondFlags = 0;
    std::uint16_t marks = 0;
    std::uint16_t rule = kNoRule;
    std::uint16_t spanLength = 0;
    std::uint16_t spanEnd = 0;
    // The forest node this one was made from; the forest outlives the tree.
    const ParseNode* parseNode = nullptr;
    std::uint16_t targetStart = kNoOffset;
    std::uint16_t targetEnd = kNoOffset;
    std::uint16_t sourceStart = kNoOffset;
    std::uint16_t sourceEnd = kNoOffset;
    std::optional<std::string> jtext;  // internal code
    std::optional<std::string> phrasePattern;
    std::uint32_t jcategory = 0;
    std::uint32_t entryJcategory = 0;
    std::optional<FinePOS_EX> finePOS;
    std::optional<Paraphrase_EX> translation;
    std::array<CaseSlot, 4> features{};  // the first record's codes are the node's tags

    bool HasFlag(std::uint8_t flag) const { return (nodeFlags & flag) != 0; }
    // The parent, or null at the root.
    JapaneseTreeNode* Parent() const;
    bool IsFirstChild() const { return back && back->firstChild.get() == this; }
    JapaneseTreeNode* LastChild() const;
    std::size_t ChildCount() const;
};

// Link helpers: each keeps `back` of the linked node right.
void SetNextSibling(JapaneseTreeNode& node, JapaneseNodePtr sibling);
void SetFirstChild(JapaneseTreeNode& node, JapaneseNodePtr child);
JapaneseNodePtr UnlinkNextSibling(JapaneseTreeNode& node);
// Takes the node out of its place (its next sibling takes the place) and gives
// it back with its subtree but without its following siblings. The root cannot
// be detached.
JapaneseNodePtr DetachJapaneseNode(JapaneseTreeNode& node);
// Puts the node (and any siblings it carries) right after `where` / in its place.
void InsertAfter(JapaneseTreeNode& where, JapaneseNodePtr node);
void InsertBefore(JapaneseTreeNode& where, JapaneseNodePtr node);
// Appends a child after the last one.
JapaneseTreeNode& AppendChild(JapaneseTreeNode& parent, JapaneseNodePtr child);
// Detaches the node (not the root), freeing its children and its strings.
void FreeJapaneseSubtree(JapaneseTreeNode& node);

// The members of the node without links.
JapaneseNodePtr CopyJapaneseNode(const JapaneseTreeNode& node);
// The copy of a node with copies of its children and following siblings.
JapaneseNodePtr CopyJapaneseTree(const JapaneseTreeNode& node);
// A copy of the node takes over its children and word; the node keeps its
// place, loses its word and becomes the parent of the copy and `other` (in
// the order other, copy when `before`), or of the copy alone without `other`.
JapaneseTreeNode& SplitJapaneseNode(JapaneseTreeNode& node, JapaneseNodePtr other, bool before);

// Resets every member to an empty node's, keeping the links to siblings and
// parent; the children are freed.
void ClearJapaneseNode(JapaneseTreeNode& node);

// Pre-order: the node's first child, else its next sibling, else the next
// sibling of the nearest ancestor below `root` that has one; null at the end.
JapaneseTreeNode* NextInPreOrder(const JapaneseTreeNode* node, const JapaneseTreeNode* root);

// The nodes of the tree below and with `root`.
std::size_t CountJapaneseNodes(const JapaneseTreeNode& root);

// Japanese class names; category names are with the category classes.
std::string_view JapaneseClassName(std::uint32_t jcategory);
std::optional<std::uint32_t> FindJapaneseClass(std::string_view name);
// The index of a name the code itself relies on; a missing name is a broken
// build of the symbol lists.
std::uint32_t RequiredCategory(std::string_view name);
std::uint32_t RequiredJapaneseClass(std::string_view name);

// A new empty node of the category, marked as made by the transfer.
JapaneseNodePtr MakeInsertedNode(std::uint32_t category);

// The category is an auxiliary or a plain verb ("VI" or "VT" and two digits).
bool IsVerbLike(const JapaneseTreeNode& node);

// The headword of the node's reading, and of the reading it refers to (the
// principal form of an inflected reading); empty without a reading.
std::string Headword(const JapaneseTreeNode& node);
std::string RelatedHeadword(const JapaneseTreeNode& node);

// The node is a plain verb read as its own base form ("bring", "sing"), whose
// spelling carries no inflection even where it ends like one.
bool IsVerbBaseForm(const JapaneseTreeNode& node);

}  // namespace ej
