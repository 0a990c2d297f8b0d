// A new, empty user translation dictionary: a copy of the master user
// dictionary "jeuser.master" of the data directory, under a checked name in
// the user directory.
#pragma once

#include <cstdint>

namespace je {

// 0, or the error code recorded: 700 bad name, 701 the dictionary exists, 703
// no master, 702 the copy failed (and left nothing behind).
std::int32_t new_user_dic(const char* name);

// 0 when the name serves for a new user file: not "<DO-NOT-USE>", 1 to 15
// bytes, no space, '/', '-', '.', '?', '*' or '\' (two-byte characters are
// stepped over whole); else 1.
int file_name_check(const char* name);

// 0, -1 when the source cannot be opened, -2 when the target cannot be made, 1
// when the copy fails. The target is replaced only by a complete copy.
int file_copy(const char* source, const char* target);

}  // namespace je
