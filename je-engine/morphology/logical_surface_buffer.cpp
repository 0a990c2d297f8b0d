/*
 * Keeps input bytes in a fixed array as they are read and records which stretch of them each
 * element position covers. Stretches are checked against the bytes kept so far, so the bytes must
 * be read before a stretch over them is set. A reset empties both together.
 */
#include "je-engine/morphology/logical_surface_buffer.h"

namespace je {

int LogicalSurfaceBuffer::pysurface_reset() {
    pysurface_.fill(0);
    pysurface_used_ = 0;
    pysurface_elements_.fill(Element{});
    pysurface_overflow_ = 0;
    return 0;
}

int LogicalSurfaceBuffer::pysurface_charget(const std::function<int()>& read_input_byte) {
    const int byte = read_input_byte();
    // Once the buffer has overflowed, reading goes on but the message is not repeated until a
    // reset.
    if (pysurface_overflow_) return byte;
    if (pysurface_used_ >= pysurfacelen) {
        if (verbose_) {
            out_ << "*** pysurface_charget : 論理表層バッファオーバーフロー。必要ならpysurfacelen(="
                 << pysurfacelen << ")を大きくする。\n";
        }
        pysurface_overflow_ = 1;
        return byte;
    }
    pysurface_[pysurface_used_++] = static_cast<char>(byte);
    return byte;
}

// The position is checked first, so a bad position gives 1 even when the stretch is bad too. A
// refused call leaves the stored element as it was.
int LogicalSurfaceBuffer::pysurface_set_element(int position, int start, int end) {
    auto report = [this](auto... parts) {
        if (verbose_) {
            (out_ << ... << parts);
            out_ << "\n";
        }
    };
    if (position < 0 || position >= kElementPositions) {
        report("*** pysurface_charget: 要素位置異常 element_position = ", position);
        return 1;
    }
    if (start < 0 || start > pysurface_used_) {
        report("*** pysurface_charget: 論理表層ポインタ異常 start = ", start);
        return 2;
    }
    if (end < 0 || end > pysurface_used_) {
        report("*** pysurface_charget: 論理表層ポインタ異常 end = ", end);
        return 2;
    }
    if (end < start) {
        report("*** pysurface_charget: 論理表層ポインタ異常 start = ", start, ", end = ", end);
        return 2;
    }
    // Both values are at most pysurfacelen (5000) here, so the narrowing loses nothing.
    pysurface_elements_[position] = {static_cast<std::int16_t>(start),
                                     static_cast<std::int16_t>(end)};
    return 0;
}

}  // namespace je
