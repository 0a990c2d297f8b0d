// The analysis core reads and writes code page 932 only. A character of the source that the code
// page cannot hold (é, emoji, most of Unicode) goes through it as a character of the code page's
// user-defined area, one per distinct UTF-16 unit, and comes back as itself in the output: the
// user gets the source's own characters, never "?".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CodePageStandIns {
  public:
    // Currency signs take the first stand-ins, always the same ones (ej::IsCurrencySignText).
    CodePageStandIns();
    // Stand-ins left for other characters.
    static std::size_t Capacity();

    // The text with every unit the code page lacks (and every user-defined-area character, which
    // would otherwise be taken for a stand-in) replaced by its stand-in.
    std::u16string Replace(std::u16string_view text);
    // Stand-ins back to the units they stand for; other characters as they are.
    std::u16string Restore(std::u16string_view text) const;
    // Units that found no stand-in (the area is full) and stay lost as "?".
    std::size_t Lost() const { return lost_; }

  private:
    std::vector<char16_t> originals_;  // originals_[i] is stood in for by kFirst + i
    std::size_t lost_ = 0;
};
