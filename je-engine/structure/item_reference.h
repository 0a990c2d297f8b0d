// Item references of the word-order rules: a base ("*" the current word or
// item, "s" the first, "e" the last, "r", "r1", "r2", "r3" a register), an
// optional signed offset, then "." and a feature name or "%" and a compiled
// word condition.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace je {

enum class ItemBase { kCurrent, kFirst, kLast, kRegister };

struct ItemReference {
    ItemBase base = ItemBase::kCurrent;
    int reg = 0;  // 0-3 for r, r1, r2, r3
    int offset = 0;
    std::string name;     // after "."; spaces dropped
    std::size_t end = 0;  // where the reference ends in the text ("%" itself for the % form)
};

// 0 for the "." form, 1 for the "%" form, 4 when malformed. The name ends
// at an operator character, ",", ")" or the end of the text.
int ivget(std::string_view text, ItemReference& out);

// Where the operator of a condition or assignment begins ("!", "<", "=",
// ">", "?", "^"), or npos.
std::size_t operator_offset(std::string_view text);
// The operator at the start of `text` and its length (0 when none).
std::string_view operator_parse(std::string_view text);

}  // namespace je
