// A display line of the layout conversion's window: its bytes, a deletion
// mark per byte and the record of its widths and properties.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace je {

// Line properties, by the names the engine prints.
enum LineProperty : std::uint16_t {
    DBLDLLIN = 0x01,      // two islands of two or more blanks after the text, text after
    BIGDLLIN = 0x02,      // an island of three or more blanks after the text, text after
    KAJOLIN = 0x04,       // an item of an itemized list
    STATABLELIN = 0x08,   // its first character may start a line of text
    DICCNTLIN = 0x10,     // the previous line's end joins this line's head
    FIXLINE = 0x20,       // begins with an item marker
    NULLLINE = 0x40,      // empty or only blanks
    ONPHRLINE = 0x80,     // one pair of brackets
    LISTHEADLINE = 0x100  // heads a list aligned on a fix position
};

struct LineRecord {
    std::uint16_t computed = 0;
    std::uint16_t properties = 0;
    int indent = 0;
    int fixPosition = -1;
    int width = 0;
    int textWidth = 0;

    bool Computed(LineProperty p) const { return (computed & p) != 0; }
    bool Is(LineProperty p) const { return (properties & p) != 0; }
    void Set(LineProperty p, bool value) {
        computed |= p;
        properties = static_cast<std::uint16_t>(value ? properties | p : properties & ~p);
    }
};

struct DisplayLine {
    bool present = false;
    std::string text;
    std::vector<std::uint8_t> drop;  // bit 0: the byte is not written
    LineRecord record;
    bool cutAtLength = false;  // the reading cut it at the line length

    void Clear() {
        present = false;
        cutAtLength = false;
        text.clear();
        drop.clear();
        record = {};
    }
    void Assign(std::string bytes) {
        present = true;
        text = std::move(bytes);
        drop.assign(text.size(), 0);
        record = {};
        cutAtLength = false;
    }
    bool Dropped(std::size_t at) const { return (drop[at] & 1) != 0; }
    void Mark(std::size_t at, bool dropped) {
        drop[at] = static_cast<std::uint8_t>(dropped ? drop[at] | 1 : drop[at] & ~1);
    }
    // Whether the line ends in a line feed or the paragraph mark.
    bool EndsLine() const;
    // The byte offset of its line end (line feed or paragraph mark), or the
    // text's size when it has none.
    std::size_t LineEndAt() const;
};

}  // namespace je
