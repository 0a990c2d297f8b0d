/*
 * Passes tokens through and, for number and word kinds, rewrites the stored text in the wanted
 * width. The token itself stays the same, so later stages see the change only through the shared
 * store.
 */
#include "engine-server/pipeline/digit_converter.h"

#include <string>

#include "engine-server/pipeline/token_text_store.h"

namespace {

// The distance between the two forms: 0 is 0x30 and its full-width form 0xFF10.
constexpr char16_t kFullWidthOffset = 0xFEE0;

bool IsHalfWidthAlnum(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsFullWidthAlnum(char16_t c) {
    return c > kFullWidthOffset && IsHalfWidthAlnum(static_cast<char16_t>(c - kFullWidthOffset));
}

}  // namespace

Token DigitConverter::GetNextToken() {
    const Token token = source_->GetNextToken();
    if (mode_ == kUnchanged || store_ == nullptr) return token;
    const unsigned kind = KindOf(token);
    if (kind != kNumber && kind != kWord && kind != kNumberSequence && kind != kPhoneNumber)
        return token;
    std::u16string_view text;
    if (!store_->FindView(token, &text)) return token;
    std::u16string converted(text);
    bool changed = false;
    for (char16_t& c : converted) {
        if (mode_ == kHalfWidth && IsFullWidthAlnum(c)) {
            c -= kFullWidthOffset;
            changed = true;
        } else if (mode_ == kFullWidth && IsHalfWidthAlnum(c)) {
            c += kFullWidthOffset;
            changed = true;
        }
    }
    // Unchanged text is not written back.
    if (changed) store_->Store(token, converted);
    return token;
}
