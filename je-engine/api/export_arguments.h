// What the dictionary, choice-list and learning exports share around their
// bodies: the argument limits and error codes, the start-up check, and the
// caller's property list as the registration reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace je {

// Room for one word argument after its check and conversion.
constexpr std::size_t kWordArgumentSize = 256;
constexpr std::int32_t kErrorBadArgument = 400;
constexpr std::int32_t kErrorBadSourceWord = 404;
constexpr std::int32_t kErrorBadTargetWord = 408;
constexpr std::int32_t kErrorSourceCharacters = 414;

// Records `code` unless the checks before recorded a more precise one.
void error_unless_recorded(std::int32_t code);
// False, with error 103, before start-up.
bool engine_started();
// The caller's property list as the registration reads it: "name=value"
// items, names and values separated by 0x12 and pairs by 0x13.
std::string registration_properties(char** properties);
// A Japanese source word checked (kind 0), encoded as entry words are: false
// with 404 unless the check recorded a more precise code.
bool source_entry_word(const char* word, std::string& out);

}  // namespace je
