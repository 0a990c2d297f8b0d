/*
 * Reads, shows, changes and repairs the engine's custom settings, above all those that name
 * dictionary files. The rows of customTable say which settings exist, while dictionary values go
 * through custom_env_get and cset_env. Dictionary names are stored in Shift-JIS and exchanged with
 * callers in EUC-JP, so conversions sit at that border. env_set_body applies a list of changes and
 * records their kinds in the engine state for the dic_setting_changed queries. engine_paths_setup
 * drops names whose files are gone, and dic_label_list_build gives the dictionaries in use short
 * labels.
 */
#include "je-engine/base/custom_management.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

#include "je-engine/base/char_codes.h"
#include "je-engine/base/custom_settings.h"
#include "je-engine/base/data_files.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/new_user_dic.h"
#include "je-engine/base/settings.h"
#include "platform/win32/atomic_file.h"
#include "platform/win32/paths.h"

namespace je {
namespace {

// Lengths must stay below these limits: a setting name has at most 127 bytes, a listed file name
// at most 15.
constexpr std::size_t kSettingNameLimit = 128;
constexpr std::size_t kListedNameLimit = 16;
// Stored in place of a name when a setting uses no dictionary. It must not be taken for a file
// name, so it is tested before paths are built.
constexpr const char* kNull = "_Null_";
constexpr const char* kBuiltInTech = "mirodel";

// Also the test for a dictionary setting: a name without an entry here is treated as an ordinary
// setting.
const std::map<std::string, std::string> kSuffixes = {
    {"DICT_TECH", "jtd"}, {"DICT_USER", "jud"},   {"DICT_KYOKI", "jkd"}, {"DICT_PTN", "jpd"},
    {"DICT_TM", "jtm"},   {"DICT_TM_SYS", "jts"}, {"CORPUS_DB", "cdb"},
};

// Bit numbers in dicChangedKinds. Settings with the same number cannot be told apart afterwards: a
// change of DICT_TECH and one of DICT_USER both set bit 1.
const std::map<std::string, int> kChangeKinds = {
    {"DICT_TECH", 1}, {"DICT_USER", 1},  {"DICT_TM", 4},   {"DICT_TM_SYS", 4},
    {"DICT_PTN", 6},  {"DICT_KYOKI", 7}, {"CORPUS_DB", 8},
};

// These two settings can hold several dictionaries: the first under the setting's own name, the
// rest under the name with "_OPTIONAL". with_companion joins the parts and store splits them
// again.
bool has_companion(const std::string& name) { return name == "DICT_TECH" || name == "DICT_USER"; }

// A dictionary name stays inside its folder.
bool plain_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("\\/") == std::string::npos;
}

std::vector<std::string> split_names(const std::string& value) {
    std::vector<std::string> names;
    split_string(value, "/", names);
    // Drops empty names, so "a//b" gives a and b, and an empty value gives an empty list.
    names.erase(std::remove(names.begin(), names.end(), std::string()), names.end());
    return names;
}

std::string join_names(const std::vector<std::string>& names) {
    std::string text;
    join_strings(names, "/", text);
    return text;
}

std::string value_of(const std::string& name, bool defaults) {
    std::string value;
    if (defaults)
        custom_env_get_default(name.c_str(), value);
    else
        custom_env_get(name.c_str(), value);
    return value;
}

// The main name with its optional companion, when one is set.
std::string with_companion(const std::string& name, bool defaults) {
    std::string value = value_of(name, defaults);
    const std::string optional = value_of(name + "_OPTIONAL", defaults);
    // Main "a" with the companion value "b/c" gives "a/b/c". An unset companion adds nothing, not
    // even the slash.
    if (!optional.empty() && optional != kNull) value += "/" + optional;
    return value;
}

std::string display_value(const CustomRow& row, bool defaults) {
    if (!is_dic_setting(row.name)) return defaults ? row.defaultValue : row.value;
    const std::string value =
        has_companion(row.name) ? with_companion(row.name, defaults) : value_of(row.name, defaults);
    // The built-in technical dictionary on its own counts as none in use, but "mirodel/x" is shown
    // in full. For settings without a companion it is the null mark that is shown as not in use.
    if ((row.name == "DICT_TECH" && value == kBuiltInTech) ||
        (!has_companion(row.name) && value == kNull))
        return kDoNotUse;
    return sjis_text_to_euc(value);
}

// Null when there is no such setting. The result points into customTable and holds only as long as
// the table's rows stay in place.
const CustomRow* find_row(const std::string& name) {
    for (const CustomRow& row : engine_state().customTable)
        if (row.name == name) return &row;
    return nullptr;
}

// Stores a value, and a main name with its companion for the two settings
// that have one.
void store(const std::string& name, const std::string& value) {
    if (!has_companion(name)) {
        cset_env(name.c_str(), value.c_str());
        return;
    }
    // "a/b/c" stores "b/c" as the companion and "a" as the main name. A value without a slash
    // stores the null mark as companion, which clears an earlier one that with_companion would
    // otherwise add again.
    const std::size_t slash = value.find('/');
    const std::string rest = slash == std::string::npos ? "" : value.substr(slash + 1);
    cset_env((name + "_OPTIONAL").c_str(), rest.empty() ? kNull : rest.c_str());
    cset_env(name.c_str(), value.substr(0, slash).c_str());
}

// The file names of a folder that match a suffix, as the engine names files.
void list_folder(const std::string& dir, const std::string& suffix,
                 std::vector<std::string>& names) {
    std::error_code error;
    std::filesystem::path folder;
    try {
        folder = win32::SystemPath(dir);
    } catch (const std::exception&) {
        return;
    }
    // With the error code passed in, a folder that cannot be opened gives an empty range instead
    // of an exception, so no names are added.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::string file;
        try {
            file = win32::AnsiFromSystemPath(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;  // a name the engine's code cannot write
        }
        // Something must stand before the dot: with suffix "jud" the name needs more than 4 bytes,
        // so ".jud" is passed over and "a.jud" gives "a".
        if (file.size() <= suffix.size() + 1 || !file.ends_with("." + suffix)) continue;
        // Listed as it is named, so that the listed name opens the file.
        const std::string base = file.substr(0, file.size() - suffix.size() - 1);
        if (base.size() < kListedNameLimit && base.find('.') == std::string::npos)
            names.push_back(sjis_text_to_euc(base));
    }
}

bool valid_setting_name(const char* name) {
    // The order matters: the null test protects the reads after it, and find_row needs a real
    // string to build its argument. A caller that gets true may use find_row's result without a
    // null test.
    if (name == nullptr || *name == '\0' || std::strlen(name) >= kSettingNameLimit ||
        find_row(name) == nullptr) {
        engine_error_set(400);
        return false;
    }
    return true;
}

}  // namespace

bool is_dic_setting(const std::string& name) { return kSuffixes.count(name) != 0; }

std::string dic_file_suffix(const std::string& name) {
    const auto found = kSuffixes.find(name);
    return found == kSuffixes.end() ? std::string() : found->second;
}

// For the two DICT_TM settings an existing ".tmd" file in the tm2 folder wins; otherwise the path
// is built from the suffix. DICT_TM with "a" gives tm2_usr/a.tmd if that exists, else a.jtm in the
// user folder. The returned path need not exist, so callers check it. An unknown setting or a name
// with a path in it gives an empty string.
std::string dic_file_path(const std::string& setting, const std::string& base) {
    const std::string suffix = dic_file_suffix(setting);
    if (suffix.empty() || !plain_name(base)) return {};
    if (setting == "DICT_TM") {
        const std::string path = engine_path_join(
            engine_path_join(engine_dir_first(kUserDir), "tm2_usr"), base + ".tmd");
        if (engine_path_exists(path)) return path;
    } else if (setting == "DICT_TM_SYS") {
        const std::string path = engine_path_join(
            engine_path_join(engine_dir_first(kDataDir), "tm2_sys"), base + ".tmd");
        if (engine_path_exists(path)) return path;
    }
    const int kind = setting == "DICT_TM_SYS" ? kDataDir
                     : setting == "DICT_TECH" ? kTechDir
                                              : kUserDir;
    return engine_path_join(engine_dir_first(kind), base + "." + suffix);
}

std::string current_env_list(int which) {
    std::string text;
    for (const CustomRow& row : engine_state().customTable) {
        // Skipped before the separator is added, so a hidden row leaves no empty item in the list.
        if (row.hidden) continue;
        if (!text.empty()) text += kListItemSeparator;
        text += row.name + kListFieldSeparator + display_value(row, which != 0) +
                kListFieldSeparator + std::to_string(row.displayKind);
    }
    return text;
}

int env_value_body(const char* name, std::string& out) {
    out.clear();
    if (!valid_setting_name(name)) return 1;
    out = display_value(*find_row(name), false);
    return 0;
}

// Takes items of a name, a field separator and a value. Items without a separator or with an
// unknown name are passed over. The change bits are cleared first, so they describe the latest
// call only.
std::int32_t env_set_body(const std::string& list) {
    EngineState& state = engine_state();
    state.dicChangedKinds = 0;
    bool changed = false;
    std::vector<std::string> items;
    split_string(list, std::string(1, kListItemSeparator), items);
    for (const std::string& item : items) {
        const std::size_t split = item.find(kListFieldSeparator);
        if (item.empty() || split == std::string::npos) continue;
        const std::string name = item.substr(0, split);
        std::string value = item.substr(split + 1);
        if (!find_row(name)) continue;
        if (is_dic_setting(name)) {
            // The mark for no dictionary counts wherever it stands in the value. For DICT_TECH it
            // means the built-in dictionary, for the others the null mark.
            if (value.find(kDoNotUse) != std::string::npos) {
                value = name == "DICT_TECH" ? kBuiltInTech : kNull;
            } else {
                // Converted before the comparison below, because stored names are in Shift-JIS and
                // a value in the other code would look changed.
                value = euc_text_to_sjis(value);
                for (const std::string& part : split_names(value))
                    if (!plain_name(part)) {
                        engine_error_set(400);
                        return 400;
                    }
            }
        }
        const std::string current =
            has_companion(name) ? with_companion(name, false) : value_of(name, false);
        // An equal value sets no bit and causes no save, so sending the whole list back with one
        // edit marks that edit alone.
        if (value == current) continue;
        // DICT_TM has kind 4, so its change sets 1 << 4 = 16. A setting without a kind sets no bit
        // but is still stored and saved.
        if (const auto kind = kChangeKinds.find(name); kind != kChangeKinds.end())
            state.dicChangedKinds |= 1u << kind->second;
        store(name, value);
        changed = true;
    }
    return changed ? custom_save() : 0;
}

int possible_env_values(const char* name, int& settingClass, std::vector<std::string>& out) {
    out.clear();
    if (!valid_setting_name(name)) return 1;
    // Reached for valid names only; on failure settingClass keeps the caller's value.
    settingClass = custom_setting_class(name);
    if (is_dic_setting(name))
        out = dic_file_names_list(name);
    else
        out = find_row(name)->choices;
    return 0;
}

std::int32_t custom_create(const char* name) {
    std::string base;
    if (new_user_file_base_name(name, base) != 0) return 700;
    // Without a custom folder (before start-up has read the settings) there is nowhere to make
    // it: nothing is written, least of all into the working folder.
    const std::string folder = engine_dir_first(kCustomDir);
    if (folder.empty()) return 0;
    const std::string path = engine_path_join(folder, base + ".ctl");
    // An existing custom is never overwritten; the caller gets 701 instead.
    if (engine_path_exists(path)) {
        engine_error_set(701);
        return 701;
    }
    // A custom that could not be written is no custom made.
    if (custom_file_write(path, 1) != 0) {
        engine_error_set(702);
        return 702;
    }
    return 0;
}

std::vector<std::string> custom_list_names() {
    std::vector<std::string> names;
    list_folder(engine_dir_first(kCustomDir), "ctl", names);
    // Directory iteration has no fixed order, so the names are sorted to give the same list each
    // time.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> dic_file_names_list(const std::string& name) {
    const std::string suffix = dic_file_suffix(name);
    std::vector<std::string> found;
    const std::string user = engine_dir_first(kUserDir);
    if (name == "CORPUS_DB") {
        list_folder(engine_path_join(user, "corpus_db"), suffix, found);
    } else {
        list_folder(name == "DICT_TECH" ? engine_dir_first(kTechDir) : user, suffix, found);
        if (name == "DICT_TM") list_folder(engine_path_join(user, "tm2_usr"), "tmd", found);
    }
    // Sorting also brings equal names together, which the duplicate test in the loop below relies
    // on: DICT_TM can find "a" both as a.jtm and as a.tmd in tm2_usr.
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    // DICT_USER gets no such entry, so the first item of its list is a real file.
    // engine_paths_setup counts on that when it picks a replacement.
    if (name != "DICT_USER") names.push_back(kDoNotUse);
    for (const std::string& file : found) {
        if (!names.empty() && names.back() == file) continue;
        // The built-in dictionary is not offered by name, because the entry for no dictionary
        // already stands for it.
        if (name == "DICT_TECH" && file == kBuiltInTech) continue;
        names.push_back(file);
    }
    return names;
}

// Returns 321 when a needed folder is missing, 319 when a dictionary that must exist has no file,
// otherwise 0 or the result of the save. The folders are checked first, so nothing is removed or
// corrected when they are not there.
std::int32_t engine_paths_setup() {
    const std::string user = engine_dir_first(kUserDir);
    auto isFolder = [](const std::string& path) {
        struct stat info;
        try {
            return ::stat(win32::SystemPath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        } catch (const std::exception&) {
            return false;
        }
    };
    // The corpus folder is required only when CHK_CDB_DIR is set, whatever its value.
    if (!isFolder(engine_path_join(user, "tm2_usr")) ||
        (engine_getenv("CHK_CDB_DIR") != nullptr &&
         !isFolder(engine_path_join(user, "corpus_db")))) {
        engine_error_set(321);
        return 321;
    }
    // Saves that a killed engine left half done leave their temporary files
    // beside the user's files; the next engine to start removes them.
    for (const std::string& folder :
         {user, engine_path_join(user, "tm2_usr"), engine_dir_first(kCustomDir)}) {
        try {
            win32::RemoveStaleTemporaryFiles(win32::SystemPath(folder));
        } catch (const std::exception&) {
            // a folder the system cannot name holds none of ours
        }
    }
    bool corrected = false;
    bool failed = false;
    for (const char* name : {"DICT_TECH", "DICT_USER", "DICT_TM", "DICT_TM_SYS"}) {
        if (!find_row(name)) continue;
        const std::string value =
            has_companion(name) ? with_companion(name, false) : value_of(name, false);
        if (value == kNull) continue;
        std::vector<std::string> names = split_names(value);
        std::vector<std::string> kept;
        // Keeps the order of the names that have files. From "a/b/c" with b missing, "a/c" is
        // stored; with a missing, b moves up to be the main name.
        for (const std::string& base : names)
            if (engine_path_exists(dic_file_path(name, base))) kept.push_back(base);
        if (!kept.empty()) {
            if (kept != names) {
                store(name, join_names(kept));
                corrected = true;
            }
            continue;
        }
        // No named file is left. DICT_TECH falls back to the built-in dictionary and DICT_USER to
        // the first file found; the DICT_TM settings are switched off.
        std::string replacement = kNull;
        if (std::string_view(name) == "DICT_TECH") {
            replacement = kBuiltInTech;
            failed = failed || !engine_path_exists(dic_file_path(name, kBuiltInTech));
        } else if (std::string_view(name) == "DICT_USER") {
            const std::vector<std::string> files = dic_file_names_list(name);
            failed = failed || files.empty();
            // The listing is in EUC-JP and settings are stored in Shift-JIS, so the name is
            // converted back.
            if (!files.empty()) replacement = euc_text_to_sjis(files.front());
        }
        store(name, replacement);
        corrected = true;
    }
    // These two hold a single name, so there is no list to filter: a missing file simply switches
    // the setting off.
    for (const char* name : {"DICT_PTN", "DICT_KYOKI"}) {
        const std::string value = value_of(name, false);
        if (!find_row(name) || value == kNull || engine_path_exists(dic_file_path(name, value)))
            continue;
        cset_env(name, kNull);
        corrected = true;
    }
    // Tested after both loops, so one failure does not stop the check of the other settings. It
    // returns before the save, and pathsCorrected is not set.
    if (failed) {
        engine_error_set(319);
        return 319;
    }
    if (!corrected) return 0;
    engine_state().pathsCorrected = true;
    return custom_save();
}

int dic_label_list_build() {
    auto& labels = engine_state().dicLabels;
    labels.clear();
    // The first name gets the bare letter and later ones a number: with two optional dictionaries
    // the common group is c, c1 and c2. An empty list adds no label.
    auto group = [&](char letter, std::vector<std::string> names) {
        for (std::size_t i = 0; i < names.size(); ++i)
            labels.emplace_back(i == 0 ? std::string(1, letter) : letter + std::to_string(i),
                                output_string_code(sjis_text_to_euc(names[i])));
    };
    // Takes the list by value and appends the companion names after the main one, so the main
    // dictionary keeps the label without a number.
    auto withOptional = [&](const char* name, std::vector<std::string> names) {
        const std::string optional = value_of(std::string(name) + "_OPTIONAL", false);
        if (optional != kNull)
            for (const std::string& extra : split_names(optional)) names.push_back(extra);
        return names;
    };
    group('c', withOptional("DICT_COMM", {"jecom"}));
    group('t', withOptional("DICT_TECH", {value_of("DICT_TECH", false)}));
    group('u', withOptional("DICT_USER", {value_of("DICT_USER", false)}));
    const std::string kyoki = value_of("DICT_KYOKI", false);
    if (!kyoki.empty() && kyoki != kNull) group('k', {kyoki});
    return 0;
}

// Refers to the engine state's own list, not a copy. Building or freeing the labels changes it, so
// a caller that needs them longer must copy them.
const std::vector<std::pair<std::string, std::string>>& dic_label_list() {
    return engine_state().dicLabels;
}

void dic_label_list_free() { engine_state().dicLabels.clear(); }

int engine_paths_corrected() { return engine_state().pathsCorrected ? 1 : 0; }

int dic_setting_changed(int kind) {
    // The range test comes first because shifting a 32-bit value by 32 or more, or by a negative
    // count, is undefined. After a change of DICT_TM alone the bits are 16, so kind 4 gives 1 and
    // kind 1 gives 0.
    return kind >= 0 && kind < 32 && (engine_state().dicChangedKinds >> kind & 1u) ? 1 : 0;
}

int dic_settings_changed() { return engine_state().dicChangedKinds != 0 ? 1 : 0; }

}  // namespace je
