// English case patterns of predicates: which Japanese case markers a word's
// slots take and which English case label or preposition each becomes, the
// two slot texts the default rules carry, and the line helpers of tree texts.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace je {

inline constexpr std::size_t kCaseMarkerLimit = 20;  // with its NUL
inline constexpr std::size_t kCaseCodeLimit = 10;
inline constexpr std::size_t kCaseLabelLimit = 10;

struct case_slot {
    std::string marker;  // the text between "[" and "]"
    std::string code;    // the romanised code of the markers
    std::string label;   // the English case label ("to" is kept as "tto")
};

// Slots "[" markers "]" ["=" label], separated by "/": 0 with the slots, the
// normalised text ("[" markers "][][][" code "]" ...) and the count (also for
// an empty text); 1 for a malformed pattern (the slots parsed so far stay),
// among them markers or labels too long for their fields.
int english_case_pattern_parse(std::vector<case_slot>& slots, std::string_view pattern,
                               std::string& normalised, int& count);
// "(?ga_2 ?wo_3)" and "(subj_2 obj_3)": slots beyond the ninth get no number.
void english_case_slot_texts(std::string& codeText, std::string& caseText,
                             const std::vector<case_slot>& slots);
// Appends the texts in order; the number of bytes appended.
std::size_t concat_texts(std::string& buffer, std::initializer_list<std::string_view> texts);

// Copies the line at the start of `text` (with its LF) to `out` and gives the
// run of lower-case letters after its first tab or unescaped "(". A line
// ending in neither ")" nor LF is closed as its last opener asks. Returns the
// length copied, an added closer not counted.
std::size_t tree_line_label(std::string_view text, std::string& out, std::string& label);
// Copies the line (with its LF) and gives what follows its first tab.
std::size_t tree_line_tail(std::string_view text, std::string& out, std::string& tail);
// In place: "[" and "]" become the part marks 0x81 and 0x82; inside the list
// after each "TW;" an inner "(" becomes a tab, an inner ")" a LF and a "/"
// the byte 0x01. A backslash keeps the next character as it is.
void tree_text_encode(std::string& text);

}  // namespace je
