/*
 * Joins physical lines into entries with one line of look-ahead: the line that ends an entry has
 * already been read by then, so it is kept in ahead_ and handed out first by the next call.
 */
#include "je-engine/libs/flat-entries/logical_lines.h"

namespace je::flat {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

void TrimEnd(std::string& line) {
    while (!line.empty() && (IsBlank(line.back()) || line.back() == '\r')) line.pop_back();
}

}  // namespace

bool LogicalLineReader::ReadPhysical(std::string& line) {
    if (haveAhead_) {
        haveAhead_ = false;
        line = std::move(ahead_);
        return true;
    }
    return static_cast<bool>(std::getline(in_, line));
}

bool LogicalLineReader::Next(std::string& line, bool& tooLong, std::size_t limit) {
    tooLong = false;
    line.clear();
    std::string physical;
    // The first line of an entry: neither empty nor a comment.
    for (;;) {
        if (!ReadPhysical(physical)) return false;
        TrimEnd(physical);
        if (physical.empty() || physical.starts_with("/*")) continue;
        line = std::move(physical);
        break;
    }
    while (ReadPhysical(physical)) {
        // Tested before trimming: a line of blanks alone continues the entry and adds nothing,
        // while an empty line ends it.
        if (physical.empty() || !IsBlank(physical[0])) {
            ahead_ = std::move(physical);
            haveAhead_ = true;
            break;
        }
        TrimEnd(physical);
        std::size_t start = 0;
        while (start < physical.size() && IsBlank(physical[start])) ++start;
        line.append(physical, start);
    }
    // With the default limit, 1499 bytes pass whole and 1500 are cut to 1499.
    if (line.size() >= limit) {
        line.resize(limit - 1);
        tooLong = true;
    }
    return true;
}

}  // namespace je::flat
