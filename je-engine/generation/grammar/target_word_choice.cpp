/*
 * Splits a text of target-word candidates into lines and picks one of them by the technical field
 * in the settings, or else by a learned choice. tw_lines_split fills the field and rest of each
 * line, and tech_field_setting relies on both, so the split comes first. Two independent tests on
 * hyphens and endings close the code.
 */
#include "je-engine/generation/grammar/target_word_choice.h"

#include <algorithm>

namespace je {

namespace {

// The digits behind the first 't' of a rest text; false without a 't'.
bool Group(const std::optional<std::string>& rest, std::string& group) {
    if (!rest) return false;
    const std::size_t t = rest->find('t');
    if (t == std::string::npos) return false;
    std::size_t end = t + 1;
    while (end < rest->size() && (*rest)[end] >= '0' && (*rest)[end] <= '9') ++end;
    // A 't' with no digit behind it gives an empty group and still counts as found.
    group = rest->substr(t + 1, end - t - 1);
    return true;
}

}  // namespace

// Empty lines between others are kept, so an index in out is the line's number; a final newline
// adds no line.
int tw_lines_split(const std::string& candidates, std::vector<CandidateLine>& out) {
    out.clear();
    for (std::size_t from = 0;
         from < candidates.size() && out.size() < std::size_t(kCandidateLinesMax);) {
        std::size_t end = candidates.find('\n', from);
        if (end == std::string::npos) end = candidates.size();
        CandidateLine c;
        c.line = candidates.substr(from, end - from);
        from = end + 1;
        const std::size_t tab = c.line.find('\t');
        if (tab != std::string::npos) {
            std::size_t search = tab;
            const std::size_t one = c.line.find('\x01', tab);
            if (one != std::string::npos) {
                // Field marks count only before the \x02 that ends this part, or up to the line's
                // end if there is none.
                const std::size_t stop = std::min(c.line.find('\x02', one), c.line.size());
                for (std::size_t f = one; f < stop && f != std::string::npos;
                     f = c.line.find('\x01', f + 1)) {
                    if (c.line.compare(f + 1, 6, "#tfld=") == 0) {
                        // The mark takes one byte and "#tfld=" six, hence f + 7.
                        c.field = c.line.substr(f + 7);
                        search = f + 7;
                        break;
                    }
                }
            }
            const std::size_t two = c.line.find('\x02', search);
            if (two != std::string::npos) c.rest = c.line.substr(two + 1);
        }
        out.push_back(std::move(c));
    }
    return int(out.size());
}

int tech_field_setting(LexicalTable& table, const std::vector<CandidateLine>& lines, int n,
                       const SettingReader& settings) {
    std::string group0;
    if (lines.empty() || !lines[0].rest || lines[0].rest->find('u') != std::string::npos ||
        !Group(lines[0].rest, group0))
        return -1;
    std::string field;
    if (!settings || !settings("TECH_FIELD", field) || field == "Unknown") return -1;
    rule_path_lookup(table, field.c_str());
    int best = -1, bestScore = -1, otherGroup = -1;
    for (int i = 0; i < n && i < int(lines.size()); ++i) {
        std::string group;
        if (!Group(lines[std::size_t(i)].rest, group)) break;
        if (group != group0) {
            otherGroup = i;
            break;
        }
        const std::optional<std::string>& value = lines[std::size_t(i)].field;
        int score = 0;
        // A line without a field, or with one starting with "X", beats a rank of 0 but loses to 2
        // or more.
        if (!value || value->starts_with("X")) {
            score = 1;
        } else {
            // A value such as "A+B" counts with the best rank of its parts.
            for (std::size_t from = 0; from <= value->size();) {
                std::size_t plus = value->find('+', from);
                if (plus == std::string::npos) plus = value->size();
                score = std::max(score,
                                 field_path_rank(table, value->substr(from, plus - from).c_str()));
                from = plus + 1;
            }
        }
        // The strict comparison keeps the earlier line on a tie.
        if (score > bestScore) best = i, bestScore = score;
    }
    if (bestScore > 0) return best;
    std::string priority;
    if (!settings("TECH_FIELD_PRIORITY", priority) || priority == "Preferential") return -1;
    return otherGroup;
}

// Returns 0 when a choice was made and 1 when not; learned is asked only if the field decides
// nothing.
int tw_choose_by_field(LexicalTable& table, const std::vector<CandidateLine>& lines, int n,
                       const SettingReader& settings, const LearnedChoice& learned, int& choice) {
    choice = tech_field_setting(table, lines, n, settings);
    if (choice < 0 && learned) choice = learned();
    return choice < 0 ? 1 : 0;
}

// Gives 1 for position 4 of "well-known", but 0 at either end of the text or beside a space or
// another hyphen.
int is_inner_hyphen(std::string_view text, std::size_t pos) {
    if (pos == 0 || pos >= text.size() || text[pos] != '-') return 0;
    const char before = text[pos - 1];
    if (before == ' ' || before == '-') return 0;
    if (pos + 1 >= text.size()) return 0;
    const char after = text[pos + 1];
    return after == ' ' || after == '-' ? 0 : 1;
}

// 0 means equal, as with strcmp: "walked" and "ed" with n = 2 give 0.
int ends_with(std::string_view text, std::string_view suffix, std::size_t n) {
    // The caller's n must fit both texts; one that does not compares unequal.
    if (n > text.size() || n > suffix.size()) return 1;
    return text.substr(text.size() - n) == suffix.substr(0, n) ? 0 : 1;
}

}  // namespace je
