/*
 * Builds the code-unit-to-byte table: ASCII maps to itself, zero and the rest to otherClass, then
 * ranges override, last one winning.
 */
#include "engine-server/pipeline/utf16_flex_scanner.h"

CharClassTable::CharClassTable(unsigned char otherClass, std::initializer_list<Range> ranges) {
    for (std::size_t c = 0; c < classes_.size(); ++c)
        classes_[c] = c < 0x80 ? static_cast<unsigned char>(c) : otherClass;
    classes_[0] = otherClass;
    for (const Range& r : ranges)
        for (std::size_t c = r.first; c <= r.last; ++c) classes_[c] = r.byteClass;
}
