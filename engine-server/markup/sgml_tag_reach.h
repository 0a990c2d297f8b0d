// Where a tag that the SGML scanner's tag rules would match from a '<' ends: follows the tag's
// body the way the rules read it (plain characters, quoted strings and hyphens, up to '>'), all
// readings at once, as the scanner's automaton does. The walk of the last '<' is kept, and a later
// walk that meets it in the same state at the same place shares its outcome, so that the '<'
// characters of a long text without '>' are not each followed to its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class SGMLTagReach {
  public:
    enum class Outcome {
        kUnknown,  // not decided from what has been read: the scanner's rules decide
        kNoTag,    // no tag rule matches
        kTag,      // the longest tag body ends at *closing, a '>'
    };
    // ahead: the code units read from position at on; the body begins at position from; ended:
    // no more input comes. Asked at increasing positions.
    Outcome Find(std::u16string_view ahead, std::size_t at, bool ended, std::size_t from,
                 std::size_t* closing);

  private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    Outcome Decision(std::size_t at, std::size_t* closing) const;

    // The kept walk: its set of states before each code unit from walkStart_ on, up to the one
    // at which every state ended (or the first one not read yet), and the furthest '>' at which
    // the body could end.
    std::size_t walkStart_ = 0;
    std::vector<std::uint8_t> states_;
    std::size_t lastAccepted_ = kNone;
    bool decided_ = false;  // false: the walk waits for more input
};
