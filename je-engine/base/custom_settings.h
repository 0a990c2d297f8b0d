// The custom setting table: the translation options of the current custom,
// built from "jecustom.dic" (names, defaults, allowed values), a ".defctl"
// defaults file, and the custom's own settings file ("<name>.ctl": lines of
// name and value). Settings files are read and written under the custom's
// cross-process lock (kind 0) and replaced, never rewritten in place.
#pragma once

#include <cstdint>
#include <string>

namespace je {

constexpr std::size_t kCustomValueLimit = 200;  // values stay below it
constexpr std::size_t kCustomNameLimit = 50;

// 0, or -1 when jecustom.dic cannot be found, read or has another version.
int load_jecustom_dic();
void custom_table_unload();
// Uses "<base>.defctl" when base is given and the name stays below 64 bytes.
void defctl_name_set(const char* base);

// 1 with the current (default) value in out, or 0 with out empty when the
// setting is not registered.
int custom_env_get(const char* name, std::string& out);
int custom_env_get_default(const char* name, std::string& out);
// 1 when registered: stores the value and marks the setting changed; else 0.
int cset_env(const char* name, const char* value);
// 1 when the setting is not registered or its value differs from text.
int custom_env_differs(const char* name, const char* text);
// -1, 0 or 1 as text compares below, equal or above the current value.
int custom_env_compare(const char* name, const char* text);
// The class of the first visible setting of that name, or 1.
int custom_setting_class(const char* name);
const char* tauras_ctl_name();

// Every value back to jecustom.dic's, then the settings file's: 0 or -1.
int custom_file_read(const std::string& path);
// All current values (which 0) or defaults (which 1): 0, 1 when a line would
// exceed 256 bytes (nothing written then), -1 when the file cannot be made.
int custom_file_write(const std::string& path, int which);
// Only the changed settings, into the existing file: 0 or -1.
int custom_file_update(const std::string& path);
// "name=value" of every setting joined by the separator: the count, or -1 when
// size is too short.
int custom_env_list_text(std::string& out, std::size_t size, const std::string& separator);

// The current custom's settings file (its path in the engine state) under
// its lock: 0, 104 when the lock cannot be taken, 1 (load: error 211) when
// reading or writing failed.
std::int32_t custom_save();
std::int32_t custom_load();

}  // namespace je
