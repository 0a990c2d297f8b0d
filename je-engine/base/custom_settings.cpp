/*
 * Keeps the table of custom settings in engine_state() and moves it to and from text files.
 * load_jecustom_dic builds the rows, and a defaults file may then change their default values.
 * custom_file_read starts from such a fresh table and lays the custom's own lines over it.
 * cset_env changes a row and marks it, which is what custom_file_update goes by, while
 * custom_file_write puts out every row. custom_save and custom_load wrap the whole-file forms in
 * the custom's lock, so code sharing a settings file between processes should go through them.
 */
#include "je-engine/base/custom_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>

#include "je-engine/base/data_files.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/jecustom_format.h"
#include "je-engine/base/xproc_lock.h"
#include "platform/win32/atomic_file.h"
#include "platform/win32/paths.h"

namespace je {
namespace {

constexpr const char* kJecustomName = "jecustom.dic";
// The name with its ".defctl" must stay below this. A base of 56 bytes gives 63 and is taken, one
// of 57 gives 64 and is dropped.
constexpr std::size_t kDefctlNameLimit = 64;
constexpr std::size_t kLineLimit = 349;  // bytes of a settings line with its line end
constexpr std::size_t kWrittenLineLimit = 256;

// Messages without a "%s" may be passed too, since printf ignores arguments that its format does
// not use.
void verbose(const char* format, const char* text = "") {
    if (engine_state().verbose) std::printf(format, text);
}

std::vector<CustomRow>& table() { return engine_state().customTable; }

// The pointer leads into the table's vector, so it must not be kept across a load or unload. With
// equal names the first row wins.
CustomRow* find_row(const char* name) {
    if (name == nullptr || !engine_state().customTableLoaded) return nullptr;
    for (CustomRow& row : table())
        if (row.name == name) return &row;
    return nullptr;
}

bool read_engine_file(const char* name, std::string& bytes) {
    std::string found;
    EngineFile file = engine_file_open(name, found);
    if (!file) return false;
    // The file was opened only to learn which folder holds it. It is closed here and read again by
    // its full path.
    file.reset();
    return read_engine_path(found, bytes);
}

// Lines of a text file; the last one counts without its line feed too.
std::vector<std::string> split_lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        // The line feed stays on the line, so joining the pieces gives back the same bytes: "a\nb"
        // becomes "a\n" and "b".
        lines.push_back(bytes.substr(start, end - start + 1));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> tokens(const std::string& line, std::size_t most) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; words.size() < most && in >> word;) words.push_back(word);
    return words;
}

// The defaults file: tokens in pairs, name then value.
void apply_defctl() {
    const std::string& name = engine_state().defaultsFileName;
    std::string bytes;
    // A defaults file is optional: with no name set, or no readable file, the defaults of
    // jecustom.dic stand.
    if (name.empty() || !read_engine_file(name.c_str(), bytes)) return;
    std::istringstream in(bytes);
    // A last name without a value ends the loop unused, and names missing from the table are
    // skipped. The current value is not touched.
    for (std::string key, value; in >> key >> value;)
        if (CustomRow* row = find_row(key.c_str())) row->defaultValue = value;
}

}  // namespace

int load_jecustom_dic() {
    // Emptying the table first means that a failed load leaves no rows of an earlier one behind.
    custom_table_unload();
    std::string bytes;
    if (!read_engine_file(kJecustomName, bytes)) {
        verbose("File Open Error on %s\n", kJecustomName);
        return -1;
    }
    JecustomContent content;
    try {
        content = read_jecustom(bytes);
    } catch (const JecustomVersionError&) {
        verbose("***** custom.dic version error\n");
        return -1;
    } catch (const CorruptJecustom&) {
        verbose("File Open Error on %s\n", kJecustomName);
        return -1;
    }
    for (CustomSettingSpec& spec : content.settings) {
        CustomRow row;
        row.name = std::move(spec.name);
        // Copied here because the next line moves the string away. Both values start out equal.
        row.value = spec.defaultValue;
        row.defaultValue = std::move(spec.defaultValue);
        row.displayKind = spec.displayKind;
        row.settingClass = spec.settingClass;
        row.hidden = spec.hidden;
        row.choices = std::move(spec.choices);
        table().push_back(std::move(row));
    }
    // Must come before apply_defctl: find_row finds nothing while the table is marked as not
    // loaded.
    engine_state().customTableLoaded = true;
    apply_defctl();
    return 0;
}

void custom_table_unload() {
    table().clear();
    engine_state().customTableLoaded = false;
}

// Only stores the name. It takes effect at the next load_jecustom_dic, and a null or empty base
// turns the defaults file off.
void defctl_name_set(const char* base) {
    std::string name = base ? base : "";
    if (!name.empty()) name += ".defctl";
    engine_state().defaultsFileName = name.size() < kDefctlNameLimit ? name : std::string();
}

int custom_env_get(const char* name, std::string& out) {
    const CustomRow* row = find_row(name);
    out = row ? row->value : std::string();
    if (!row) verbose("environment name %s is not registered\n", name ? name : "");
    return row ? 1 : 0;
}

int custom_env_get_default(const char* name, std::string& out) {
    const CustomRow* row = find_row(name);
    out = row ? row->defaultValue : std::string();
    return row ? 1 : 0;
}

int cset_env(const char* name, const char* value) {
    if (name == nullptr || *name == '\0') {
        verbose("cset_env: name not specified\n");
        return 0;
    }
    if (!engine_state().customTableLoaded) verbose("rl_custom_table == NULL\n");
    CustomRow* row = find_row(name);
    if (!row) {
        verbose("environment name %s is not registered\n", name);
        return 0;
    }
    // A null value is stored as empty text, and a longer one is cut to 199 bytes. The row counts
    // as changed even when the new text equals the old.
    row->value = value ? value : "";
    if (row->value.size() >= kCustomValueLimit) row->value.resize(kCustomValueLimit - 1);
    row->changed = true;
    return 1;
}

int custom_env_differs(const char* name, const char* text) {
    const CustomRow* row = find_row(name);
    return !row || row->value != (text ? text : "") ? 1 : 0;
}

int custom_env_compare(const char* name, const char* text) {
    const CustomRow* row = find_row(name);
    // The text is the left side: "aaa" against a value of "mine" gives -1. A setting that is not
    // registered compares as empty text.
    const int order = std::string_view(text ? text : "").compare(row ? row->value : "");
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

int custom_setting_class(const char* name) {
    // Walks the table itself because find_row would stop at a hidden row of the same name.
    if (name != nullptr)
        for (const CustomRow& row : table())
            if (!row.hidden && row.name == name) return row.settingClass;
    return 1;
}

const char* tauras_ctl_name() { return "jetauras.ctl"; }

int custom_file_read(const std::string& path) {
    // Puts every setting back first, so a setting without a line in the file gets its jecustom.dic
    // value and unsaved changes are lost. If the file then cannot be read, the table stays loaded
    // with those values.
    if (load_jecustom_dic() != 0) return -1;
    std::string bytes;
    if (path.empty() || !read_engine_path(path, bytes)) {
        verbose("File Open Error on %s\n", path.c_str());
        return -1;
    }
    for (const std::string& raw : split_lines(bytes)) {
        // The raw line is measured with its line end, and only the line in question is skipped.
        if (raw.size() > kLineLimit) {
            verbose("Line too long. (%s)\n", raw.substr(0, 40).c_str());
            continue;
        }
        const std::string line = raw.substr(0, raw.find_first_of("\r\n"));
        if (line.empty() || line.starts_with("/*")) continue;
        // Two words are enough: whatever follows the value on a line is ignored.
        const std::vector<std::string> words = tokens(line, 2);
        if (words.empty()) continue;
        if (words[0].size() >= kCustomNameLimit) {
            verbose("var name too long. (%s)\n", line.c_str());
        } else if (words.size() < 2) {
            verbose("No value found for (%s). \n", words[0].c_str());
        } else if (words[1].size() >= kCustomValueLimit) {
            verbose("value too long. (%s)\n", line.c_str());
        } else if (CustomRow* row = find_row(words[0].c_str())) {
            // Stored directly and not through cset_env, so values read from the file do not count
            // as changed. If a name occurs twice, the later line wins.
            row->value = words[1];
        } else {
            verbose("environment name %s is not registered.\n", words[0].c_str());
        }
    }
    return 0;
}

int custom_file_write(const std::string& path, int which) {
    std::string bytes;
    for (const CustomRow& row : table()) {
        const std::string line =
            row.name + "\t" + (which == 1 ? row.defaultValue : row.value) + "\n";
        // Name, tab, value and line feed count together: 49 + 1 + 199 + 1 makes 250, which fits.
        // The text is complete before the file is replaced, so this return leaves the old file
        // alone.
        if (line.size() > kWrittenLineLimit) return 1;
        bytes += line;
    }
    if (!replace_engine_file(path, bytes)) {
        verbose("File Open Error on %s\n", path.c_str());
        return -1;
    }
    return 0;
}

int custom_file_update(const std::string& path) {
    if (std::none_of(table().begin(), table().end(),
                     [](const CustomRow& row) { return row.changed; }))
        return 0;
    std::string bytes;
    if (!read_engine_path(path, bytes)) return -1;
    std::vector<std::string> lines = split_lines(bytes);
    // Takes the bytes up to the first blank or control character. The cast keeps bytes from 0x80
    // up from counting as negative and ending the name early. Comment lines give an empty name.
    auto firstToken = [](const std::string& line) -> std::string {
        if (line.starts_with("/*")) return {};
        std::size_t end = 0;
        while (end < line.size() && static_cast<unsigned char>(line[end]) > ' ') ++end;
        return line.substr(0, end);
    };
    for (const CustomRow& row : table()) {
        if (!row.changed) continue;
        auto found =
            std::find_if(lines.begin() + (lines.empty() ? 0 : 1), lines.end(),
                         [&](const std::string& line) { return firstToken(line) == row.name; });
        if (found == lines.end()) {
            // Without this, the new setting would run on from a last line that has no line feed.
            if (!lines.empty() && lines.back().back() != '\n') lines.back() += '\n';
            lines.push_back(row.name + "\t" + row.value + "\n");
            continue;
        }
        // Keeps the name and the spacing after it and replaces the rest of the line: "DICT_USER
        // old # note" becomes "DICT_USER  new".
        const std::size_t valueAt = found->find_first_not_of(" \t", row.name.size());
        *found = found->substr(0, valueAt == std::string::npos ? found->size() : valueAt);
        while (!found->empty() && (found->back() == '\n' || found->back() == '\r'))
            found->pop_back();
        *found += row.value + "\n";
    }
    std::string text;
    for (const std::string& line : lines) text += line;
    return replace_engine_file(path, text) ? 0 : -1;
}

int custom_env_list_text(std::string& out, std::size_t size, const std::string& separator) {
    out.clear();
    int count = 0;
    for (const CustomRow& row : table()) {
        // Each row needs 30 bytes to spare before it is added. On -1, out still holds the rows
        // added so far.
        if (out.size() + 30 > size) {
            verbose("*** Too short buffer in custom \n");
            return -1;
        }
        if (count > 0) out += separator;
        out += row.name + "=" + row.value;
        ++count;
    }
    return count;
}

std::int32_t custom_save() {
    // A copy, so that locking and unlocking use the same path.
    const std::string path = engine_state().customFilePath;
    std::unique_ptr<XprocLockRecord> lock;
    if (file_lock_by_mode(kLockCustom, path, 1, lock) != 0) return kErrorLocked;
    std::int32_t result = 0;
    // Both failures of the write, an overlong line and a file that cannot be replaced, are
    // reported as 1.
    if (custom_file_write(path, 0) != 0) {
        // The old file stays; the caller learns that the settings were not saved.
        engine_error_set(kErrorSystem);
        result = 1;
    }
    file_unlock_by_mode(kLockCustom, path, 1, lock);
    return result;
}

std::int32_t custom_load() {
    const std::string path = engine_state().customFilePath;
    std::unique_ptr<XprocLockRecord> lock;
    if (file_lock_by_mode(kLockCustom, path, 0, lock) != 0) return kErrorLocked;
    std::int32_t result = 0;
    // A custom without a settings file is no error: the second load gives it the jecustom.dic
    // values. Only when that fails too is 211 set.
    if (custom_file_read(path) != 0 && load_jecustom_dic() != 0) {
        engine_error_set(211);
        result = 1;
    }
    file_unlock_by_mode(kLockCustom, path, 0, lock);
    return result;
}

}  // namespace je
