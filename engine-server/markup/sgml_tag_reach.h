// Where a tag that the SGML scanner's tag rules would match from a '<' ends: follows the tag's
// body the way the rules read it (items of plain characters, double-quoted strings without line
// feeds and hyphens, up to '>'). The walk of the last '<' is kept, and a later walk that meets it
// in the same state at the same place shares its outcome, so that the '<' characters of a long
// text without '>' are not each followed to its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class SGMLTagReach {
  public:
    enum class Outcome {
        kUnknown,  // not decided from what has been read (or a single quote, which the rules
                   // read two ways, stands in the body): the scanner's rules decide
        kNoTag,    // no tag rule matches
        kTag,      // the tag's body ends at *closing, a '>'
    };
    // ahead: the code units read from position at on; the body begins at position from; ended:
    // no more input comes. Asked at increasing positions.
    Outcome Find(std::u16string_view ahead, std::size_t at, bool ended, std::size_t from,
                 std::size_t* closing);

  private:
    enum State : std::uint8_t { kPlain, kQuoted, kHyphen };

    // The last walk: its state before each code unit from walkStart_ on, up to the one that
    // decided (or the first one not read yet), and what it found there.
    std::size_t walkStart_ = 0;
    std::vector<std::uint8_t> states_;
    Outcome outcome_ = Outcome::kUnknown;
    std::size_t closing_ = 0;
    bool decided_ = false;  // false: the walk waits for more input
};
