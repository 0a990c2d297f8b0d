// The word item record: a parse node record (the words a network reads and
// the nodes it builds share it) followed by the tail the segment passes read.
#pragma once

#include <cstdint>
#include <string>

#include "je-engine/structure/node_properties.h"

namespace je {

inline constexpr std::uint8_t kTerminalPosition = 0xFF;

// Word item flag bits.
inline constexpr std::uint16_t kItemNumberSpace = 0x0040;
inline constexpr std::uint16_t kItemAffixable = 0x0200;
inline constexpr std::uint16_t kItemSkipped = 0x0400;
inline constexpr std::uint16_t kItemNoTranslate = 0x0800;
inline constexpr std::uint16_t kItemFixed = 0x1000;
inline constexpr std::uint16_t kItemTitle = 0x4000;
inline constexpr std::uint16_t kItemHyphen = 0x8000;
inline constexpr std::uint16_t kItemHyphenLow = 0x0001;

struct WordItem {
    NetNode node;  // text in sw, category in pos, cell in props, position
    std::uint16_t flags = 0;
    std::string japanese_pos;  // the word's Japanese part of speech
    std::uint8_t flag_a = 0, flag_b = 0;
    std::uint32_t word_id = 0;
    std::string punctuation;  // punctuation class ("句点", "読点")
    char mark = 0;            // '#': a number of a date or time
    // 1 when the dependency analysis found more than one head for the link.
    std::uint8_t ambiguous = 0;

    const std::string& Text() const { return node.sw; }
    const std::string& Category() const { return node.pos; }
};

// A fresh record: everything empty, the rule fields unset, no cell.
inline WordItem FreshWordItem() {
    WordItem item;
    item.node.rules.fill(-1);
    return item;
}

}  // namespace je
