// A new, empty user translation dictionary: a copy of the master user
// dictionary "jeuser.master" of the data directory, under a checked name in
// the user directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace je {

// The name in the engine's code (EUC-JP). 0, or the error code recorded: 700
// bad name, 701 the dictionary exists, 703 no master, 702 the copy failed (and
// left nothing behind).
std::int32_t new_user_dic(const char* name);

// 0 when the name serves for a new user file: not "<DO-NOT-USE>", 1 to 15
// bytes, no control character, space, '/', '-', '.', '?', '*' or '\'
// (two-byte characters are stepped over whole); else 1.
int file_name_check(const char* name);

// The one conversion of a name in the engine's code (EUC-JP) to the base name
// of a user file, in Shift-JIS as the names of the user files are on disk: 0,
// or 1 when a byte sequence is no EUC-JP character, a character has no
// Shift-JIS form, or the name holds a control character.
int user_file_base_name(std::string_view name, std::string& base);

// file_name_check, then user_file_base_name: 0 with the base name, or 700
// recorded as the engine error.
std::int32_t new_user_file_base_name(const char* name, std::string& base);

// 0, -1 when the source cannot be opened, -2 when the target cannot be made, 1
// when the copy fails. The target is replaced only by a complete copy.
int file_copy(const char* source, const char* target);

}  // namespace je
