// The target-word lines of the lookup text: source marks collected from the
// stored texts, the priority that orders them, and the list that merges the
// same word met in several dictionaries.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace je {

constexpr std::size_t kMarksLimit = 100;
constexpr std::size_t kMaxShowItems = 256;

// "(" letter digits ")" for each mark behind the text's 0x02 (letters u, t,
// c, g, y, k), each once, stopping before one that would reach 100 bytes.
std::string tw_source_marks(std::string_view text);

// The first mark's base (g 802, y 801, u 800, t 600, c 400, else 200), 160
// for a mark without a number or 20 x (8 - n) below 8, plus the field
// priority; in field-only mode a word with fields, none selected, gets the
// base alone.
int tw_show_priority(std::string_view marks, int fieldPriority, bool hasFields, bool fieldExclusive,
                     bool fieldOnly);

// The technical-field codes of a stored text's "#tfld=" key: at most five of
// the names `code` knows, the rest skipped; exclusive when the first name
// taken begins with "X".
struct TargetFieldCodes {
    std::vector<std::string> codes;
    bool exclusive = false;
};
TargetFieldCodes tw_field_codes_parse(
    std::string_view text,
    const std::function<std::optional<std::string>(std::string_view name)>& code);

struct ShowItem {
    std::string word;
    std::string marks;
    int priority = 0;
};

// Items keyed by word, a trailing "☆" or "★" ignored; at most 256.
class ShowItems {
  public:
    void Add(std::string_view word, std::string_view marks, int priority);
    // Highest priority first, ties in the order met.
    std::vector<ShowItem> Ordered() const;

  private:
    std::vector<ShowItem> items_;
};

// Usage marks of target lines: the letters after a line's first 0x02 up to
// a space or line feed; a line without 0x02 counts as "c". Flags: 1 "u", 2
// "t", 4 "c".
bool line_has_marks(int flags, std::string_view line);
// Whether any 0x02 of the text is followed, before a space, line feed or
// the end, by "c" or "t".
bool has_ct_mark(std::string_view text);
// The lines with "u" first, then "t", then "c" (and unmarked), each group in
// its order; lines with other letters only follow.
std::vector<std::string> order_by_usage(std::vector<std::string> lines);

}  // namespace je
