#include "engine-server/server/code_page_stand_ins.h"

#include <algorithm>

#include "ej-engine/base/currency_signs.h"
#include "platform/win32/codepage.h"

namespace {

// Code page 932's user-defined area: F040 to F9FC, U+E000 to U+E757.
constexpr char16_t kFirst = 0xE000;
constexpr char16_t kLast = 0xE757;

bool IsStandInRange(char16_t c) { return c >= kFirst && c <= kLast; }

bool CodePageHolds(std::u16string_view text) {
    try {
        WideToMultiByte(932, text, InvalidText::Strict);
        return true;
    } catch (const TextConversionError&) {
        return false;
    }
}

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

CodePageStandIns::CodePageStandIns()
    : originals_(ej::kCurrencySignsOutsideCodePage.begin(),
                 ej::kCurrencySignsOutsideCodePage.end()) {}

std::size_t CodePageStandIns::Capacity() {
    return static_cast<std::size_t>(kLast - kFirst) + 1 - ej::kCurrencySignsOutsideCodePage.size();
}

std::u16string CodePageStandIns::Replace(std::u16string_view text) {
    // Code page 932 holds the user-defined area too, so CodePageHolds alone would let such
    // characters through and Restore could turn them into something else.
    const bool anyInRange = std::any_of(text.begin(), text.end(), IsStandInRange);
    if (!anyInRange && CodePageHolds(text)) return std::u16string(text);
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (!IsStandInRange(c) && !IsSurrogate(c) && CodePageHolds(std::u16string_view(&c, 1))) {
            out += c;
            continue;
        }
        const auto known = std::find(originals_.begin(), originals_.end(), c);
        if (known != originals_.end()) {
            // The index in originals_ is the offset from kFirst: index 2 becomes U+E002.
            out += static_cast<char16_t>(kFirst + (known - originals_.begin()));
        } else if (originals_.size() <= static_cast<std::size_t>(kLast - kFirst)) {
            out += static_cast<char16_t>(kFirst + originals_.size());
            originals_.push_back(c);
        } else {
            out += u'?';
            // Counts occurrences, as the unit is not stored: the same one met three times adds
            // three.
            ++lost_;
        }
    }
    return out;
}

std::u16string CodePageStandIns::Restore(std::u16string_view text) const {
    std::u16string out(text);
    for (char16_t& c : out) {
        if (IsStandInRange(c) && static_cast<std::size_t>(c - kFirst) < originals_.size())
            c = originals_[c - kFirst];
    }
    return out;
}
