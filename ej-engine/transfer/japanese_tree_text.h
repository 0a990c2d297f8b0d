// A readable form of Japanese trees, for tests, golden files and the
// developers' translation tool:
//   (S0 (NP' "hon":N {book}) (VP+ (VT01 "yom-":VCm)))
// a node is its category (a trailing ' sets flag 0x01, a trailing + marks it
// inserted by the transfer, #N gives a grouping category by number), then its
// attributes: "text" the Japanese text (UTF-8 here, Shift-JIS in the tree),
// :CLASS the Japanese class, {headword} a reading of that headword from the
// given dictionary, [one|two|three] the slot texts, @N the grammar rule,
// $feature a tag, %pattern% a phrase pattern; then its children.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "ej-engine/dictionary/dictionary_model.h"
#include "ej-engine/transfer/japanese_tree.h"

namespace ej {

class MalformedTreeText : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Headwords need a dictionary to hold their readings; without one, "{...}" is refused.
JapaneseNodePtr ParseJapaneseTree(std::string_view text, const Dictionary_EX* words = nullptr);
// Category, flags, text and class of every node, children in order.
std::string FormatJapaneseTree(const JapaneseTreeNode& root);

// Conversions between the tree's Shift-JIS text and UTF-8.
std::string TreeTextFromUtf8(std::string_view utf8);
std::string TreeTextToUtf8(std::string_view sjis);

}  // namespace ej
