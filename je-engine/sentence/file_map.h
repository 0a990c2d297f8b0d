// Read-only mapping of a whole data file, the one every loader of the engine
// uses. The record owns its handles: file_unmap (or a new file_map_readonly)
// gives them back.
#pragma once

#include <cstdint>

#include "platform/win32/types.h"

struct file_map {
    const std::uint8_t* view = nullptr;
    DWORD size = 0;
    HANDLE file = nullptr;
    HANDLE mapping = nullptr;

    file_map() = default;
    file_map(const file_map&) = delete;
    file_map& operator=(const file_map&) = delete;
    ~file_map();
};

// The view, or null when the file cannot be opened or mapped (an empty file
// cannot be mapped either); the record is then cleared.
const std::uint8_t* file_map_readonly(file_map& record, const char* fileName);
void file_unmap(file_map& record);
