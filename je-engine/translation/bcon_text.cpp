/*
 * Shifts the buffer's three parallel arrays together, so each character keeps its attribute and
 * offset.
 */
#include "je-engine/translation/bcon_text.h"

#include <algorithm>

namespace je {

void BconText::RemoveFront(int n) {
    // Measured once, before shifting chars changes what Length() returns.
    const int length = Length();
    n = std::clamp(n, 0, length);
    const auto shift = [&](auto& array, auto empty) {
        std::copy(array.begin() + n, array.begin() + length, array.begin());
        std::fill(array.begin() + (length - n), array.begin() + length, empty);
    };
    shift(chars, std::uint16_t{0});
    shift(attrs, std::uint16_t{0});
    shift(offsets, std::int32_t{0});
}

}  // namespace je
