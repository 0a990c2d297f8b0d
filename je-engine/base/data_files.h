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

// "NAME = value" to standard error for each of JEPATH (mask bit 1),
// JEPATH_TECH (2), JEPATH_USER (4), JEPATH_CTL (8) that is set.
void engine_dirs_print(int mask);
void engine_dir_print(int index);

}  // namespace je
