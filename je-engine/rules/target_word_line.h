// Pieces of a target-word line: the word part (optional "-sem-" marker, "*"
// and two characters, "+case+" marker, "/" and a three-character inflection
// code, then the word), TAB, the part-of-speech code, feature fields split by
// 0x01 up to 0x02, and the record body behind 0x02. Also the attribute-code
// tables naming the property bits of target words, and the 30-bit code mask.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "je-engine/rules/property_area.h"
#include "je-engine/rules/rule_diagnostics.h"

// Removes the semantic marker, the '*' group and the case marker in front of
// the word; returns the position behind the line. A marker without its end
// prints a warning in verbose mode and leaves the word empty.
std::size_t tsimpletw(std::string& line, const RuleDiagnostics* diagnostics = nullptr);
std::size_t tw_split_pos(const std::string& line, std::string& code);
int tw_tagged_field(const std::string& line, char tag, std::string& out);
void tw_line_body(const std::string& line, std::string& out);
// The value of a feature ("cou", "tcase", "sem" or a free name; "Yes" for a
// bare flag), empty when the line has none.
void tw_feature(const std::string& line, const std::string& name, std::string& out);
void copy_until_tab(std::string& out, const std::string& text);
void strncpy_term(std::string& out, const std::string& text, std::size_t n);

// Accessors of a word's line (the transfer fetches the line of a tree word).
void tw_word(const std::string& line, std::string& out);
std::size_t tw_pos(const std::string& line, std::string& code);
void tw_inflection(const std::string& line, std::string& out);
void tw_first_field(const std::string& line, std::string& out);
void tw_char_type(const std::string& line, std::string& code);

int tw_attr_code_valid(const std::string& pos, const std::string& code);
// "(n;to)": the names of the bits set in the attribute byte of the code's letter.
int tw_attr_names(const std::uint8_t attributes[4], const std::string& code, std::string& out);
// 0 and the mask bit of a code, or -1 and 0 when '*' stands in its first two characters.
int code_bit30(const std::string& code, std::uint32_t& mask);

// The guarded property update of the generation rules, for `tw_line_split`.
using WordPropertySetter = std::function<void(int wordNumber, const char* name, const char* value)>;
struct TargetWordLineParts {
    std::string word;
    std::string pos;
    std::string features;
    std::string rest;
};
void tw_line_split(const std::string& line, TargetWordLineParts& parts, int wordNumber, bool update,
                   const WordPropertySetter& setProperty);
// Moves `pos` over n lines within 600 characters; 0 when they were passed.
int skip_lines(const std::string& text, std::size_t& pos, int n);
int count_lines(const std::string& text);
// Deletes the property "kt" of the words first..end-1 (not beyond the list).
void clear_kt_props(PropArea& area, std::vector<std::int16_t>& wordProperties, std::size_t first,
                    std::size_t end);
