// Readers of the TAB-separated fields of user condition lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Each reads the field that starts at start and ends at the next TAB or the end of the line,
// stores the field's end in *end and answers 1 (value read), 0 (empty field) or -1 (a character
// outside the field's set). A field that would begin past the end of the line throws
// std::out_of_range.
int PPED_ReadIntField(std::u16string_view line, std::size_t start, int* value, std::size_t* end);
int PPED_ReadFlagField(std::u16string_view line, std::size_t start, bool* flag, std::size_t* end);
int PPED_ReadStringField(std::u16string_view line, std::size_t start, std::u16string* text,
                         std::size_t* end);

// Resolves \\ \_ \n \r \t; a backslash before any other character is dropped.
std::u16string PPED_UnescapeField(std::u16string_view field);

#include <vector>

// The lines of a UTF-16LE condition or rule file (an FF FE mark skipped), without their line
// ends, "#" comment lines left out; false when the file cannot be opened.
bool ReadConditionFileLines(const std::string& path, std::vector<std::u16string>* lines);
