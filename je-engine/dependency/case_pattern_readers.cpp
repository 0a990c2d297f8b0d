/*
 * Reads case patterns, slash-separated groups of four bracketed fields, and the case slots of a
 * clause. SplitPatterns cuts a text into views of its fields, and two readers build on it: one
 * joins a single field of all patterns, the other parses whole slots with length limits. The
 * particle lookup works on those parsed slots. The clause reader takes its fields from the case
 * tables instead, and the part-of-speech matcher stands alone.
 */
#include "je-engine/dependency/case_pattern_readers.h"

#include <array>

#include "je-engine/base/wildcard.h"
#include "je-engine/dependency/case_patterns.h"

namespace {

constexpr std::size_t kAlternativeLimit = 300;

// Splits the patterns into their four fields; false on a field holding "/",
// one that ends early, or a pattern not followed by "/" or the end.
bool SplitPatterns(std::string_view text, std::vector<std::array<std::string_view, 4>>& patterns) {
    // The fields are views into the text, so it must outlive them. An empty text succeeds with no
    // patterns.
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::array<std::string_view, 4> fields;
        for (std::string_view& field : fields) {
            if (pos >= text.size() || text[pos] != '[') return false;
            const std::size_t close = text.find(']', pos);
            if (close == std::string_view::npos) return false;
            field = text.substr(pos + 1, close - pos - 1);
            if (field.find('/') != std::string_view::npos) return false;
            pos = close + 1;
        }
        patterns.push_back(fields);
        if (pos == text.size()) break;
        if (text[pos] != '/') return false;
        ++pos;
        // A slash promises another pattern, so a trailing one is malformed.
        if (pos == text.size()) return false;
    }
    return true;
}

// Gives the field's position in a pattern; 2, the condition, has no name and can't be asked for.
int FieldIndex(std::string_view name, std::string_view surface, std::string_view arc,
               std::string_view deep) {
    if (name == surface) return 0;
    if (name == arc) return 1;
    if (name == deep) return 3;
    return -1;
}

void AppendField(std::string& out, std::string_view field) {
    if (field.empty()) return;
    if (!out.empty()) out += ' ';
    for (char c : field) out += c == ',' ? ' ' : c;
}

bool SplitItems(std::string_view field, std::vector<std::string>& items, std::size_t longest) {
    if (field.empty()) return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = field.find(',', start);
        const std::string_view item =
            field.substr(start, comma == std::string_view::npos ? comma : comma - start);
        // The test for five comes before the add, so a sixth item fails the whole field. Nothing
        // between two commas counts as an empty item.
        if (item.size() > longest || items.size() == 5) return false;
        items.emplace_back(item);
        if (comma == std::string_view::npos) return true;
        start = comma + 1;
    }
}

}  // namespace

int case_field_of_pattern(std::string_view pattern, std::string_view name, std::string& out) {
    out.clear();
    const int field = FieldIndex(name, "lscs", "lsac", "ldcs");
    if (field < 0) return -1;
    std::vector<std::array<std::string_view, 4>> patterns;
    if (!SplitPatterns(pattern, patterns)) return -1;
    for (const auto& fields : patterns) AppendField(out, fields[static_cast<std::size_t>(field)]);
    return 0;
}

int case_field_of_clause(const CaseTables& tables, int link, std::string_view name,
                         std::string& out) {
    out.clear();
    const int field = FieldIndex(name, "iscs", "isac", "idcs");
    if (field < 0) return -1;
    if (link < 0 || static_cast<std::size_t>(link) >= CaseTables::kLinkCount) return 0;
    const int first = tables.firstSlot[static_cast<std::size_t>(link)];
    if (first < 0) return 0;
    // The link's slots are one run of the shared table. With a first slot of 0 and a count of 3 it
    // visits 0, 1 and 2, and the second test stops it at the end of the table.
    for (std::size_t s = static_cast<std::size_t>(first);
         s < first + std::size_t{tables.linkSlotCount[static_cast<std::size_t>(link)]} &&
         s < tables.slotCount;
         ++s) {
        const CaseSlot& slot = tables.slots[s];
        if (slot.used != 1) continue;
        const std::int16_t offset = field == 0   ? slot.surface
                                    : field == 1 ? slot.arcCases
                                                 : slot.deep;
        AppendField(out, tables.strings.TextAt(offset));
    }
    return 0;
}

int case_pattern_slots(std::string_view pattern, std::vector<ParsedCaseSlot>& slots) {
    slots.clear();
    if (pattern.empty()) return 0;
    // The flat form is refused first, because case_pattern_has_marker also accepts it. With an
    // empty marker and test 0 that call only checks the layout and the total length.
    if (is_plain_bracket(pattern) == 1 || case_pattern_has_marker(pattern, "", 0) < 0) return -1;
    std::vector<std::array<std::string_view, 4>> patterns;
    if (!SplitPatterns(pattern, patterns) || patterns.size() > kParsedSlotLimit) return -1;
    for (const auto& fields : patterns) {
        ParsedCaseSlot slot;
        // A failure here leaves the slots parsed so far in the vector, so the result has to be
        // checked before they are used.
        if (!SplitItems(fields[0], slot.surfaces, 19) || !SplitItems(fields[1], slot.arcCases, 9) ||
            fields[2].size() > 299 || fields[3].size() > 9)
            return -1;
        slot.condition.assign(fields[2]);
        slot.deep.assign(fields[3]);
        slots.push_back(std::move(slot));
    }
    return static_cast<int>(slots.size());
}

// Adds to what out already holds, so a caller wanting only this result clears it first. A slot
// with two markers that match is listed twice.
int deep_cases_of_particle(std::string_view pattern, std::string_view particle, std::string& out) {
    std::vector<ParsedCaseSlot> slots;
    const int count = case_pattern_slots(pattern, slots);
    if (count < 0) return -1;
    if (count == 0) return 1;
    const std::string text(particle);
    bool found = false;
    for (const ParsedCaseSlot& slot : slots) {
        for (const std::string& surface : slot.surfaces) {
            // wildcard_match gives 0 for a match; the particle is the text and the marker is the
            // pattern.
            if (je::wildcard_match(text.c_str(), surface.c_str()) != 0) continue;
            if (!out.empty()) out += '|';
            out += slot.deep;
            found = true;
        }
    }
    return found ? 0 : 2;
}

int pos_match_any(std::string_view alternatives, std::string_view posName) {
    const std::string name(posName);
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = alternatives.find('|', start);
        const std::string_view one =
            alternatives.substr(start, bar == std::string_view::npos ? bar : bar - start);
        // Ends the whole search, so later alternatives aren't tried.
        if (one.size() >= kAlternativeLimit) return 1;
        if (je::wildcard_match(name.c_str(), std::string(one).c_str()) == 0) return 0;
        if (bar == std::string_view::npos) return 1;
        start = bar + 1;
    }
}
