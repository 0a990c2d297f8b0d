// The logical surface buffer: every byte the sentence driver reads from the
// input, kept unchanged (up to 5000 bytes from the last reset), and for each
// element position of the cut sentence the stretch of that surface it came
// from, so that results map back to the input text.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iostream>

namespace je {

class LogicalSurfaceBuffer {
  public:
    static constexpr int pysurfacelen = 5000;
    static constexpr int kElementPositions = 250;
    struct Element {
        std::int16_t start = -1;
        std::int16_t end = -1;
    };

    // Diagnostics go to `out` when verbose is set.
    explicit LogicalSurfaceBuffer(bool verbose = false, std::ostream& out = std::cout)
        : verbose_(verbose), out_(out) {}

    int pysurface_reset();
    // Reads the next input byte through `read_input_byte`, keeps it while
    // there is room, and returns it in every case.
    int pysurface_charget(const std::function<int()>& read_input_byte);
    // 0 stored; 1 position outside 0..249; 2 start or end outside the surface
    // or end before start.
    int pysurface_set_element(int position, int start, int end);

    const char* Surface() const { return pysurface_.data(); }
    int Used() const { return pysurface_used_; }
    bool Overflowed() const { return pysurface_overflow_ != 0; }
    Element ElementAt(int position) const { return pysurface_elements_.at(position); }

  private:
    bool verbose_;
    std::ostream& out_;
    std::array<char, pysurfacelen> pysurface_{};
    std::int16_t pysurface_used_ = 0;
    std::int16_t pysurface_overflow_ = 0;
    std::array<Element, kElementPositions> pysurface_elements_{};
};

}  // namespace je
