// Data directories and data-file opening: a data file is found by its plain
// name in the directory list of its kind, with JEPATH as the fallback; a file
// that is not found is recorded in the initialisation log.
//
// Names stay inside the engine's directories: a name with a ".." part is
// refused, and an absolute name is opened only when it lies inside one of
// them.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace je {

// Directory kinds: 0 data (JEPATH alone), 1 technical dictionaries
// (JEPATH_TECH), 2 user files (JEPATH_USER), 3 custom settings (JEPATH_CTL).
enum DirectoryKind { kDataDir = 0, kTechDir = 1, kUserDir = 2, kCustomDir = 3 };

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using EngineFile = std::unique_ptr<std::FILE, FileCloser>;

// The ';'-separated directory list of a kind (JEPATH when the kind's setting is
// unset or empty, or for kind 0); null when that is absent too. The text comes
// from engine_getenv: copy it before the next setting read.
const char* engine_dir_get(int kind);

// Opens a data file for binary reading; found receives the path opened, or
// the last path tried. Null when the file is not found.
EngineFile engine_file_open_kind(const char* name, std::string& found, int kind);
EngineFile engine_file_open(const char* name, std::string& found);
int engine_file_exists_kind(const char* name, std::string& found, int kind);
int engine_file_exists(const char* name, std::string& found);
// As engine_file_open_kind, printing "Opened <path>" to standard error in
// verbose mode.
EngineFile engine_file_open_kind_logged(const char* name, int kind);
EngineFile engine_file_open_logged(const char* name);

// Appends a line (ended by CR LF) to the file INIT_LOG_FILE names: 0, or 1 when
// the setting is unset or empty, or names a path outside the engine's
// directories, or the file cannot be opened.
int log_file_open(const char* text);

// The first directory of a kind's list, or the empty text.
std::string engine_dir_first(int kind);
// A directory and a name with the engine's separator between them (none is
// added after one).
std::string engine_path_join(const std::string& dir, const std::string& name);
bool engine_path_exists(const std::string& path);
// The whole content of a file: false when it cannot be read; missing tells a
// file that is not there (false is returned then too).
bool read_engine_path(const std::string& path, std::string& bytes, bool* missing = nullptr);
// Replaces a file by a complete new one (written beside it, flushed and
// renamed over it): false, with the old file intact, on failure.
bool replace_engine_file(const std::string& path, std::string_view bytes);

// "NAME = value" to standard error for each of JEPATH (mask bit 1),
// JEPATH_TECH (2), JEPATH_USER (4), JEPATH_CTL (8) that is set.
void engine_dirs_print(int mask);
void engine_dir_print(int index);

}  // namespace je
