// Custom management: the settings lists, single values and allowed values
// that the caller reads, the settings it sets, new customs, the list of
// customs, and the start-up check of the dictionary settings. Dictionary
// settings hold file names (Shift-JIS, as stored): several dictionaries of one
// kind show as one '/'-separated value, and "no dictionary" shows as
// "<DO-NOT-USE>".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace je {

constexpr char kListItemSeparator = 0x14;
constexpr char kListFieldSeparator = 0x12;
constexpr const char* kDoNotUse = "<DO-NOT-USE>";

bool is_dic_setting(const std::string& name);
// "jtd", "jud", … or empty for a setting that names no file.
std::string dic_file_suffix(const std::string& name);
// The file of a dictionary of that setting; empty for a setting without
// files or a name that would leave its folder.
std::string dic_file_path(const std::string& setting, const std::string& base);

// The settings list ("name 0x12 value 0x12 kind", items joined by 0x14) of the
// current values (which 0) or the defaults, in engine code.
std::string current_env_list(int which);
// The display value of one setting: 0, or 1 with error 400.
int env_value_body(const char* name, std::string& out);
// Applies "name 0x12 value" items joined by 0x14 (engine code): 0, or the
// result of saving the custom; 400 for a dictionary name that would leave its
// folder.
std::int32_t env_set_body(const std::string& list);
// The setting's class and the values it may take: 0, -1 when listing
// dictionary files failed, 1 with error 400.
int possible_env_values(const char* name, int& settingClass, std::vector<std::string>& out);
// A new custom holding the defaults, its name in the engine's code: 0, 700
// bad name, 701 exists, 702 the file could not be written.
std::int32_t custom_create(const char* name);
// The names of all customs, in byte order.
std::vector<std::string> custom_list_names();
// The dictionary files a setting may name, "<DO-NOT-USE>" first but for
// DICT_USER.
std::vector<std::string> dic_file_names_list(const std::string& name);
// The start-up check of the dictionary settings: 0, the save's result, 321 (no
// tm2_usr or corpus_db folder) or 319 (no technical or user dictionary). The
// user and custom folders lose the temporary files of saves that died first.
std::int32_t engine_paths_setup();
// 1 when the start-up check corrected and saved the settings.
int engine_paths_corrected();
// The dictionary label list: "c", "c1", … for the common dictionaries
// ("jecom" and DICT_COMM_OPTIONAL), "t…" technical, "u…" user, "k" the
// co-occurrence dictionary; names in the caller's code.
int dic_label_list_build();
const std::vector<std::pair<std::string, std::string>>& dic_label_list();
void dic_label_list_free();

// Kinds of settings changed by the last env_set_body: 1 translation
// dictionaries, 4 memories, 6 pattern, 7 co-occurrence, 8 corpus.
int dic_setting_changed(int kind);
int dic_settings_changed();

}  // namespace je
