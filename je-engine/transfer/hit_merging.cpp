/*
 * Combines two dictionary hits by merging their line lists and choosing, slot by slot, which hit's
 * rule block is kept. A list line is a word, a tab, a code and optional parts opened by \x01 or
 * \x02, the latter holding flags; two lines count as the same when their words match. hit_merge
 * unpacks both areas, merges the other hit's list into the kept blocks of even slots, packs the
 * result and merges the lists last, because the blocks need them as they came. Actions name table
 * lines by index, so a block's table grows only at its end.
 */
#include "je-engine/transfer/hit_merging.h"

#include <algorithm>
#include <array>
#include <optional>

#include "je-engine/transfer-rules/rule_program.h"

namespace je {
namespace {

constexpr char kTab = '\t';
constexpr char kStx = '\x02';
constexpr std::size_t kMaxActionNumbers = 62;
constexpr std::size_t kMaxTableLines = 255;
constexpr std::size_t kTableTextLimit = 8192;

// Splits at LF without keeping it; empty lines vanish, and a last line without LF still counts.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        if (end > at) lines.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::string Word(std::string_view line) { return std::string(line.substr(0, line.find(kTab))); }

// The code ends at the first \x01 or \x02 after the tab, so "eat\tv\x02t" gives "v"; a line
// without a tab has an empty code.
std::string Code(std::string_view line) {
    const std::size_t tab = line.find(kTab);
    if (tab == std::string_view::npos) return {};
    const std::size_t end = std::min(line.find_first_of("\x01\x02", tab + 1), line.size());
    return std::string(line.substr(tab + 1, end - tab - 1));
}

std::string Flags(std::string_view line) {
    const std::size_t stx = line.find(kStx);
    return stx == std::string_view::npos ? std::string() : std::string(line.substr(stx + 1));
}

// Replaces whatever followed \x02 rather than adding to it. A bare "eat" becomes "eat\t\x02t":
// without the tab, Word would take the flags as part of the word.
std::string WithFlags(const std::string& line, std::string_view flags) {
    const std::size_t stx = line.find(kStx);
    if (stx != std::string::npos) return line.substr(0, stx + 1) + std::string(flags);
    return line + (line.find(kTab) == std::string::npos ? "\t" : "") + kStx + std::string(flags);
}

// The lines joined, each with its LF, as many as fit the limit.
std::string Join(const std::vector<std::string>& lines, std::size_t limit) {
    std::string text;
    // A line that does not fit is skipped, and shorter ones after it can still get in.
    for (const std::string& line : lines)
        if (text.size() + line.size() + 1 <= limit) text += line + '\n';
    return text;
}

// A code belongs to a group by prefix, so "nc" falls under "n". code_compatible relies on the
// positions of "adj" (2) and "det" (3), so the order of kGroups must stay in step with it.
int Group(std::string_view code) {
    static constexpr std::array<std::string_view, 5> kGroups = {"n", "v", "adj", "det", "adv"};
    for (std::size_t i = 0; i < kGroups.size(); ++i)
        if (code.starts_with(kGroups[i])) return static_cast<int>(i);
    return -1;
}

std::string_view LeadingLetters(std::string_view code) {
    std::size_t n = 0;
    while (n < code.size() && code[n] >= 'a' && code[n] <= 'z') ++n;
    return code.substr(0, n);
}

// A rule area: up to six blocks by slot.
using Slots = std::array<std::optional<std::string>, kRuleAreaSlots>;

// A first entry of 0x8000, the last mark with offset 0, stands for an area without blocks.
bool IsEmptyArea(std::string_view area) {
    return area.size() < 2 || (static_cast<std::uint8_t>(area[0]) == 0x80 && area[1] == 0);
}

Slots ReadArea(std::string_view area) {
    Slots slots;
    if (IsEmptyArea(area) || area.size() < 2 * kRuleAreaSlots) return slots;
    for (std::size_t i = 0; i < kRuleAreaSlots; ++i) {
        // A big-endian entry holds a 15-bit offset from the start of the area, and its top bit
        // marks the last entry: 0x800C is a last block at byte 12. The casts to unsigned bytes
        // keep values from 0x80 up from turning negative.
        const unsigned entry = static_cast<std::uint8_t>(area[2 * i]) << 8 |
                               static_cast<std::uint8_t>(area[2 * i + 1]);
        const std::size_t offset = entry & 0x7FFF;
        if (offset != 0 && offset + 2 <= area.size()) {
            // The two length bytes count themselves, so a length below 2 is not accepted.
            const std::size_t length = static_cast<std::uint8_t>(area[offset]) << 8 |
                                       static_cast<std::uint8_t>(area[offset + 1]);
            // A block that runs past the area is not taken.
            if (length >= 2 && offset + length <= area.size())
                slots[i] = std::string(area.substr(offset, length));
        }
        if (entry & 0x8000) break;
    }
    return slots;
}

// Packs the blocks one after another behind a table of fixed size, 12 bytes. With a 20-byte block
// in slot 0 and another in slot 2, the entries are 0x000C, 0 and 0x8020.
std::string WriteArea(const Slots& slots) {
    int last = -1;
    for (std::size_t i = 0; i < kRuleAreaSlots; ++i)
        if (slots[i]) last = static_cast<int>(i);
    // The explicit length keeps the zero byte, which would otherwise end the literal.
    if (last < 0) return std::string("\x80\x00", 2);
    std::string table(2 * kRuleAreaSlots, '\0');
    std::string blocks;
    for (int i = 0; i <= last; ++i) {
        unsigned entry = 0;
        if (slots[i]) {
            entry = static_cast<unsigned>(table.size() + blocks.size());
            blocks += *slots[i];
        }
        if (i == last) entry |= 0x8000;
        table[2 * i] = static_cast<char>(entry >> 8);
        table[2 * i + 1] = static_cast<char>(entry & 0xFF);
    }
    return table + blocks;
}

// True when a numbered line contains the mark; numbers beyond the table are passed over.
bool Carries(const std::vector<std::string>& lines, const std::vector<int>& numbers,
             std::string_view mark) {
    for (int n : numbers)
        if (static_cast<std::size_t>(n) < lines.size() &&
            lines[n].find(std::string("mrg=") + std::string(mark)) != std::string::npos)
            return true;
    return false;
}

}  // namespace

// Codes in a group are compared by group, others by their leading lower-case letters, so "pr1"
// goes with "pr". A code in a group against one in none gives 1.
int code_compatible(std::string_view a, std::string_view b) {
    const int ga = Group(a);
    const int gb = Group(b);
    if (ga >= 0 || gb >= 0) {
        if (ga == gb) return 0;
        // adj and det go together.
        if ((ga == 2 && gb == 3) || (ga == 3 && gb == 2)) return 0;
        return 1;
    }
    return LeadingLetters(a) == LeadingLetters(b) ? 0 : 1;
}

void tw_lines_merge(std::string& list, std::string_view other, bool mergeFlags) {
    std::vector<std::string> lines = Lines(list);
    for (const std::string& line : Lines(other)) {
        const std::string word = Word(line);
        // The search runs over the growing list, so a new word repeated within the other list is
        // added just once.
        const auto same = std::find_if(lines.begin(), lines.end(),
                                       [&](const std::string& l) { return Word(l) == word; });
        if (same == lines.end())
            lines.push_back(line);
        else if (mergeFlags)
            *same = WithFlags(*same, Flags(line));
    }
    list = Join(lines, kMergedListLimit);
}

// Room under the limit goes to the lines placed first, so without priority A's own lines can be
// the ones dropped.
void tw_lists_merge(bool priority, std::string& a, std::string_view b, bool mergeFlags) {
    if (priority) {
        tw_lines_merge(a, b, mergeFlags);
        return;
    }
    const std::vector<std::string> first = Lines(a);
    const std::string code = first.empty() ? std::string() : Code(first[0]);
    std::vector<std::string> compatible, others;
    for (const std::string& line : Lines(b))
        (code_compatible(Code(line), code) == 0 ? compatible : others).push_back(line);
    std::string result = Join(compatible, kMergedListLimit);
    // A word already taken from B keeps B's line and place here, but with mergeFlags it gets A's
    // flags.
    tw_lines_merge(result, a, mergeFlags);
    tw_lines_merge(result, Join(others, kMergedListLimit), mergeFlags);
    a = std::move(result);
}

// The code of the first fresh line decides which old numbers stay. With old {0, 1} coded n and v,
// and fresh {2} coded v, the result is {2, 1} with replace and {1, 2} without.
std::vector<int> tw_index_merge(const std::vector<int>& old, const std::vector<int>& fresh,
                                bool replace, const std::vector<std::string>& lines) {
    if (fresh.empty()) return old;
    auto line = [&](int n) -> std::string_view {
        return static_cast<std::size_t>(n) < lines.size() ? std::string_view(lines[n]) : "";
    };
    const std::string code = Code(line(fresh[0]));
    std::vector<int> order;
    auto addCompatibleOld = [&] {
        for (int n : old)
            if (code_compatible(Code(line(n)), code) == 0) order.push_back(n);
    };
    if (replace) {
        order = fresh;
        addCompatibleOld();
    } else {
        addCompatibleOld();
        order.insert(order.end(), fresh.begin(), fresh.end());
    }
    std::vector<int> result;
    std::size_t length = 0;
    for (int n : order) {
        if (std::find(result.begin(), result.end(), n) != result.end()) continue;
        // Stops at the first number that would make a 63rd entry or bring the text, one LF per
        // line included, to 600 bytes. Unlike in Join, nothing after it is tried.
        if (result.size() >= kMaxActionNumbers || length + line(n).size() + 1 >= 600) break;
        length += line(n).size() + 1;
        result.push_back(n);
    }
    return result;
}

void tw_block_merge(std::string& block, std::string_view list, bool replace) {
    try {
        RuleProgram program = ReadRuleProgram(block);
        std::vector<int> fresh;
        std::size_t tableText = 0;
        for (const std::string& word : program.words) tableText += word.size() + 1;
        for (const std::string& line : Lines(list)) {
            // A word found in the table reuses its index and the table's own line. A new one goes
            // to the end, so the indices already held by actions remain valid.
            const std::string word = Word(line);
            std::size_t index = 0;
            while (index < program.words.size() && Word(program.words[index]) != word) ++index;
            if (index == program.words.size()) {
                // A line the table has no room for is left out of the fresh numbers too, so no
                // action can come to name it.
                if (index >= kMaxTableLines || index > rule_program::kMaxItemWord ||
                    tableText + line.size() + 1 >= kTableTextLimit)
                    continue;
                program.words.push_back(line);
                tableText += line.size() + 1;
            }
            fresh.push_back(static_cast<int>(index));
        }
        for (RuleProgramItem& item : program.body) {
            if (item.kind != RuleProgramItem::Kind::Statement || !item.statement.hasAction)
                continue;
            item.statement.action =
                RewriteTargetWordValues(item.statement.action, [&](std::string_view text) {
                    std::vector<int> old;
                    for (const char c : text) {
                        const auto n = static_cast<std::uint8_t>(c);
                        // Source-word items are not lines of the table.
                        if (n > rule_program::kMaxItemWord) return std::string(text);
                        old.push_back(n);
                    }
                    // An action whose current lines hold mrg=n takes the fresh numbers alone;
                    // mrg=r puts them ahead of the compatible old ones.
                    const std::vector<int> merged =
                        Carries(program.words, old, "n")
                            ? fresh
                            : tw_index_merge(old, fresh,
                                             replace || Carries(program.words, old, "r"),
                                             program.words);
                    std::string out;
                    for (int n : merged) out += static_cast<char>(n);
                    return out;
                });
        }
        // Assigned only after the whole program has been written, so an exception on the way
        // leaves the caller's block intact.
        block = WriteRuleProgram(program);
    } catch (const RuleProgramFormatError&) {
        // What does not fit is dropped: the block stays as it was.
    }
}

void hit_merge(std::string& areaA, std::string_view areaB, std::string& listA, std::string listB,
               bool priority, bool mergeFlags) {
    const bool emptyA = IsEmptyArea(areaA);
    if (emptyA && IsEmptyArea(areaB)) {
        tw_lists_merge(priority, listA, listB, mergeFlags);
        return;
    }
    if (emptyA && listA.empty()) {
        areaA = std::string(areaB);
        listA = listB;
        // Both lists are equal here, so no word is added. The call applies the size limit and,
        // without priority, moves the lines compatible with the first one forward.
        tw_lists_merge(priority, listA, listB, mergeFlags);
        return;
    }
    const Slots a = ReadArea(areaA);
    const Slots b = ReadArea(areaB);
    Slots merged;
    // The slot table itself counts towards the area's limit.
    std::size_t size = 2 * kRuleAreaSlots;
    for (std::size_t i = 0; i < kRuleAreaSlots; ++i) {
        if (!a[i] && !b[i]) continue;
        // Priority matters only where both hits fill the slot.
        const bool fromA = a[i] && (!b[i] || priority);
        std::string block = fromA ? *a[i] : *b[i];
        // Blocks in odd slots are carried over without taking in a list.
        if (i % 2 == 0) {
            if (fromA && !listB.empty()) {
                tw_block_merge(block, listB, false);
                // When A has no list, B's list goes only into the first even-slot block kept from
                // A. Clearing the local copy also leaves listA empty after the final merge.
                if (listA.empty()) listB.clear();
            } else if (!fromA && !listA.empty()) {
                tw_block_merge(block, listA, false);
            }
        }
        // Slots past the area's limit are dropped.
        if (size + block.size() > kMergedAreaLimit) break;
        size += block.size();
        merged[i] = std::move(block);
    }
    areaA = WriteArea(merged);
    tw_lists_merge(priority, listA, listB, mergeFlags);
}

// Lines that already end in the same flags do not count as a change. If no block changes, the area
// is not repacked, so its bytes stay the same even where WriteArea would have laid them out
// differently.
void tw_flags_stamp(std::string& area, std::string_view flags) {
    if (IsEmptyArea(area)) return;
    Slots slots = ReadArea(area);
    bool changed = false;
    for (std::size_t i = 0; i < kRuleAreaSlots; i += 2) {
        if (!slots[i]) continue;
        try {
            RuleProgram program = ReadRuleProgram(*slots[i]);
            bool blockChanged = false;
            for (std::string& word : program.words) {
                const std::string stamped = WithFlags(word, flags);
                blockChanged = blockChanged || stamped != word;
                word = stamped;
            }
            if (!blockChanged) continue;
            slots[i] = WriteRuleProgram(program);
            changed = true;
        } catch (const RuleProgramFormatError&) {
            // A damaged or full block is left as it is.
        }
    }
    if (changed) area = WriteArea(slots);
}

}  // namespace je
