// Installation settings of the engine core, read by name from the process
// environment or from one registry key (HKEY_CURRENT_USER or
// HKEY_LOCAL_MACHINE).
#pragma once

#include <string>

namespace je {

// The value of a setting, or null when it is absent. In registry mode the
// value is read into one engine buffer that the next read overwrites; a value
// of 256 bytes or more (with its NUL) reads as absent.
const char* engine_getenv(const char* name);

// Settings come from the registry under the key: 0, or 1 when the key is null
// or empty (environment mode then). "HKEY_LOCAL_MACHINE\" or
// "HKEY_CURRENT_USER\" in front chooses the hive; without it KDRMT_HKEY_MODE
// does ("USER" or unset: current user; any other value: local machine).
int registry_mode_set(const char* key);
// Settings come from the environment again; always 0.
int registry_mode_reset();

}  // namespace je
