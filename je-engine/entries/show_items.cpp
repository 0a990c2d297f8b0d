/*
 * Reads the marks and field codes behind a stored target line, turns them into a priority, and
 * keeps the list of words to show. For the lookup text, tw_source_marks and tw_field_codes_parse
 * feed tw_show_priority, whose result goes with the word into ShowItems::Add; Ordered is called
 * once the words are in. The usage functions at the end read the raw mark letters instead and
 * select or sort whole lines without that list.
 */
#include "je-engine/entries/show_items.h"

#include <algorithm>

namespace je {
namespace {

constexpr std::string_view kMarkLetters = "utcgyk";

// The word without a trailing ☆ or ★.
std::string_view WithoutStar(std::string_view word) {
    // Removes one star at most, and a word that is only a star becomes empty.
    if (word.size() >= 2) {
        const std::string_view last = word.substr(word.size() - 2);
        if (last == "\xA1\xF9" || last == "\xA1\xFA") return word.substr(0, word.size() - 2);
    }
    return word;
}

// The mark letters of a line: after its first 0x02, up to a space or LF.
std::string_view MarkLetters(std::string_view line) {
    // Stops at a space, unlike tw_source_marks, which reads on to the line feed.
    const std::size_t at = line.find('\x02');
    if (at == std::string_view::npos) return {};
    std::string_view rest = line.substr(at + 1);
    return rest.substr(0, rest.find_first_of(" \n"));
}

}  // namespace

std::string tw_source_marks(std::string_view text) {
    std::string marks;
    const std::size_t at = text.find('\x02');
    if (at == std::string_view::npos) return marks;
    std::string_view rest = text.substr(at + 1);
    rest = rest.substr(0, rest.find('\n'));
    // Characters that are no mark letters are passed over, stray digits included. "uu1u" gives
    // "(u)(u1)": the digit belongs to the second u, and the third u is a repeat.
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (kMarkLetters.find(rest[i]) == std::string_view::npos) continue;
        std::string mark = "(";
        mark += rest[i];
        while (i + 1 < rest.size() && rest[i + 1] >= '0' && rest[i + 1] <= '9') mark += rest[++i];
        mark += ')';
        // The brackets are part of the search, so "(u)" is not found inside "(u1)".
        if (marks.find(mark) != std::string::npos) continue;
        // Ends the scan instead of trying shorter marks further on, and keeps the result below
        // kMarksLimit.
        if (marks.size() + mark.size() >= kMarksLimit) break;
        marks += mark;
    }
    return marks;
}

int tw_show_priority(std::string_view marks, int fieldPriority, bool hasFields, bool fieldExclusive,
                     bool fieldOnly) {
    int base = 200;
    int bonus = 0;
    // Only the first mark counts. With none, or with k in front as in "(k)(c)", the base of 200
    // stays and there is no bonus.
    if (marks.size() >= 2 && marks[0] == '(' &&
        std::string_view("gyutc").find(marks[1]) != std::string_view::npos) {
        switch (marks[1]) {
            case 'g':
                base = 802;
                break;
            case 'y':
                base = 801;
                break;
            case 'u':
                base = 800;
                break;
            case 't':
                base = 600;
                break;
            default:
                base = 400;
                break;
        }
        if (marks.size() > 2 && marks[2] == ')') {
            bonus = 160;
        } else {
            int number = 0;
            std::size_t i = 2;
            // The cap keeps a long run of digits from overflowing the int; from 8 on, the exact
            // number makes no difference.
            for (; i < marks.size() && marks[i] >= '0' && marks[i] <= '9'; ++i)
                number = std::min(number * 10 + (marks[i] - '0'), 1000);
            // "(y3)" gives 801 + 20 x (8 - 3) = 901, while "(u9)" stays at 800.
            if (i > 2 && number < 8) bonus = 20 * (8 - number);
        }
    }
    // Takes away the bonus too, so a "(u)" line of another field falls from 960 to 800, below the
    // general words at 960.
    if (fieldOnly && hasFields && fieldPriority == 0 && !fieldExclusive) return base;
    return base + bonus + fieldPriority;
}

void ShowItems::Add(std::string_view word, std::string_view marks, int priority) {
    const std::string_view key = WithoutStar(word);
    for (auto& item : items_) {
        if (WithoutStar(item.word) != key) continue;
        // Empty marks are found in any string and add nothing. Marks that would bring the item to
        // the limit are dropped whole, but the priority below still counts.
        if (item.marks.find(marks) == std::string::npos &&
            item.marks.size() + marks.size() < kMarksLimit)
            item.marks += marks;
        // A repeat can raise an item but not lower it, and the spelling stays that of the first
        // word met.
        item.priority = std::max(item.priority, priority);
        return;
    }
    // Checked after the search, so a full list still merges repeats; a new word is dropped
    // whatever its priority.
    if (items_.size() == kMaxShowItems) return;
    items_.push_back({std::string(word), std::string(marks), priority});
}

std::vector<ShowItem> ShowItems::Ordered() const {
    std::vector<ShowItem> ordered = items_;
    // The sort must be stable, because equal priorities keep the order in which the dictionaries
    // were read.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const ShowItem& a, const ShowItem& b) { return a.priority > b.priority; });
    return ordered;
}

bool line_has_marks(int flags, std::string_view line) {
    // An unmarked line passes only when flag 4 is set.
    if (line.find('\x02') == std::string_view::npos) return (flags & 4) != 0;
    const std::string_view letters = MarkLetters(line);
    return ((flags & 1) && letters.find('u') != std::string_view::npos) ||
           ((flags & 2) && letters.find('t') != std::string_view::npos) ||
           ((flags & 4) && letters.find('c') != std::string_view::npos);
}

bool has_ct_mark(std::string_view text) {
    for (std::size_t at = text.find('\x02'); at != std::string_view::npos;
         at = text.find('\x02', at + 1)) {
        // The cut starts at this 0x02, so MarkLetters reads the marks of this place and not those
        // of an earlier line.
        const std::string_view letters = MarkLetters(text.substr(at));
        if (letters.find_first_of("ct") != std::string_view::npos) return true;
    }
    return false;
}

std::vector<std::string> order_by_usage(std::vector<std::string> lines) {
    // The best letter decides, so "ut" goes with the u lines. A 0x02 with no letters behind it
    // falls into the last group, unlike a line without 0x02.
    auto group = [](const std::string& line) {
        if (line.find('\x02') == std::string::npos) return 2;
        const std::string_view letters = MarkLetters(line);
        if (letters.find('u') != std::string_view::npos) return 0;
        if (letters.find('t') != std::string_view::npos) return 1;
        if (letters.find('c') != std::string_view::npos) return 2;
        return 3;
    };
    std::stable_sort(lines.begin(), lines.end(), [&](const std::string& a, const std::string& b) {
        return group(a) < group(b);
    });
    return lines;
}

TargetFieldCodes tw_field_codes_parse(
    std::string_view text,
    const std::function<std::optional<std::string>(std::string_view name)>& code) {
    constexpr std::size_t kMaxFieldCodes = 5;
    constexpr std::string_view kKey = "#tfld=";
    TargetFieldCodes fields;
    // The key lies in the rest of the line's first part, before its marks.
    const std::size_t start = text.find_first_of(std::string_view("\x01\t", 2));
    if (start == std::string_view::npos || !code) return fields;
    // Ending at 0x02 keeps a "#tfld=" that stands among the marks from being read as the key.
    const std::size_t end = text.find_first_of(std::string_view("\x02\n", 2), start);
    const std::string_view area =
        text.substr(start, end == std::string_view::npos ? end : end - start);
    const std::size_t key = area.find(kKey);
    if (key == std::string_view::npos) return fields;
    std::string_view names = area.substr(key + kKey.size());
    // The names end at the first control byte. The cast matters where char is signed, since bytes
    // from 0x80 up would otherwise be negative and end the names early.
    std::size_t stop = 0;
    while (stop < names.size() && static_cast<unsigned char>(names[stop]) >= 0x20) ++stop;
    names = names.substr(0, stop);
    // The limit counts codes taken, not names read, so unknown and repeated names use up no place.
    while (!names.empty() && fields.codes.size() < kMaxFieldCodes) {
        const std::size_t plus = names.find('+');
        const std::string_view name = names.substr(0, plus);
        names = plus == std::string_view::npos ? std::string_view() : names.substr(plus + 1);
        const std::optional<std::string> found = code(name);
        if (!found) continue;
        // Tested only while no code is taken: in "zz+Xa+b" with zz unknown, Xa decides, and a
        // later X name changes nothing.
        if (fields.codes.empty()) fields.exclusive = name.starts_with("X");
        if (std::find(fields.codes.begin(), fields.codes.end(), *found) == fields.codes.end())
            fields.codes.push_back(*found);
    }
    return fields;
}

}  // namespace je
