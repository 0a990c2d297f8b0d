#include "je-engine/base/target_word_check.h"

#include <string_view>

namespace je {

namespace {

using Byte = unsigned char;

bool IsFullwidthSpace(std::string_view two) {
    return two.size() == 2 && static_cast<Byte>(two[0]) == 0xA1 &&
           static_cast<Byte>(two[1]) == 0xA1;
}

bool TwoByteWordSound(std::string_view word) {
    if (word.size() % 2 != 0) return false;  // a lead byte without its second byte
    for (const char c : word) {
        const auto b = static_cast<Byte>(c);
        if (b <= 0xA0 || b == 0xFF) return false;
    }
    return true;
}

bool AsciiWordSound(std::string_view word) {
    for (const char c : word) {
        const auto b = static_cast<Byte>(c);
        if (b < 0x20 || b > 0x7E) return false;
    }
    return true;
}

bool TargetWordSound(std::string_view word) {
    if (word.empty() || word.front() == ' ' || word.back() == ' ') return false;
    if (word.size() > 1 &&
        (IsFullwidthSpace(word.substr(0, 2)) || IsFullwidthSpace(word.substr(word.size() - 2))))
        return false;
    return (static_cast<Byte>(word.front()) & 0x80) != 0 ? TwoByteWordSound(word)
                                                         : AsciiWordSound(word);
}

// The end of the field starting at `at`: the next TAB, LF or NUL, or the end.
std::size_t FieldEnd(std::string_view text, std::size_t at) {
    const std::size_t end = text.find_first_of(std::string_view("\t\n\0", 3), at);
    return end == std::string_view::npos ? text.size() : end;
}

}  // namespace

int tw_check_text_variant(const char* text, std::size_t length, int /*variant*/) {
    if (length >= kTargetWordTextLimit) return -1;
    if (length == 0) return 0;
    if (text == nullptr) return -1;
    const std::string_view all(text, length);
    int result = 0;
    for (std::size_t at = 0; at < all.size();) {
        std::size_t end = FieldEnd(all, at);
        if (!TargetWordSound(all.substr(at, end - at))) result = 1;
        if (end < all.size() && all[end] == '\t') {
            end = FieldEnd(all, end + 1);
            if (end < all.size() && all[end] == '\t') return -1;
        }
        if (end < all.size() && all[end] != '\n') return -1;
        at = end + 1;
    }
    return result;
}

int tw_check_text(const char* text, std::size_t length) {
    return tw_check_text_variant(text, length, 0);
}

int tw_check_text_1(const char* text, std::size_t length) {
    return tw_check_text_variant(text, length, 1);
}

}  // namespace je
