// The conversion of a translation memory to the second format: dumped into a
// work file and imported into a second-format memory. The interface layer
// and the environment front run it over their own libraries.
#pragma once

#include <functional>
#include <string>

namespace mt {

// A new, empty file of a unique name (mkstemps) in the folder (the system's
// temporary folder when empty): 0 with its path, or -1.
int MakeWorkFile(std::string folder, const char* prefix, const char* suffix, std::string& path);

// What the conversion asks of a pair's libraries.
struct MemoryLibrary {
    int pair = 0;
    // A setting's text (valid until the next read) or null; the settings of
    // the work folder and of the user folders (the first of them holds the
    // second-format memories in "tm2_usr").
    std::function<const char*(const char*)> setting;
    const char* workFolderSetting = nullptr;
    const char* userFolderSettings[2] = {};
    const char* prefix = "";  // of the work files
    // Dump and memory creation: 0, or non-zero with the error recorded.
    std::function<int(const std::string& source, const std::string& dump)> dump;
    std::function<int(const std::string& name)> newSecondFormat;
    // The front's own stepped import and error record.
    int (*fileInit)(int pair, int mode, const char* input, const char* name,
                    void* options) = nullptr;
    int (*processData)(int pair, int step, int* count) = nullptr;
    int (*fileClose)(int pair) = nullptr;
    int (*lastError)(int pair) = nullptr;
    // Records a code for the pair; returns it.
    std::function<int(int code)> record;
};

// In place (no target, or the source's name) the import goes into a new
// memory of a passing name, which takes the source's second-format file name
// only when the import succeeded, so a failure leaves the original readable;
// the dump is removed after success and kept after a failed import. A marker
// "<source>.conv_tm2" in the work folder then tells the engine the memory is
// converted (106 when it cannot be made). 0, the import's or the marker's
// code, or 1 after a failed step before the import (its code recorded).
int ConvertToSecondFormat(const MemoryLibrary& library, const char* source, const char* target);

}  // namespace mt
