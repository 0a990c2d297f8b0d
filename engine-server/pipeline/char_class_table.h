// The scanners read bytes: every UTF-16 code unit goes through a class table to one byte.
#pragma once

#include <array>
#include <initializer_list>

class CharClassTable {
  public:
    struct Range {
        char16_t first, last;
        unsigned char byteClass;
    };
    // ASCII stands for itself; other code units get otherClass unless a range names them
    // (later ranges win). U+0000 gets otherClass so that no class byte is a NUL.
    CharClassTable(unsigned char otherClass, std::initializer_list<Range> ranges);
    unsigned char operator[](char16_t c) const { return classes_[c]; }

  private:
    std::array<unsigned char, 0x10000> classes_;
};
