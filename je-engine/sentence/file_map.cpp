#include "je-engine/sentence/file_map.h"

#include "platform/win32/files.h"
#include "platform/win32/mapping.h"
#include "platform/win32/sync.h"

file_map::~file_map() { file_unmap(*this); }

const std::uint8_t* file_map_readonly(file_map& record, const char* fileName) {
    file_unmap(record);
    HANDLE file = CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    record.file = file;
    record.size = GetFileSize(file, nullptr);
    if (record.size == 0 || record.size == INVALID_FILE_SIZE) {
        file_unmap(record);
        return nullptr;
    }
    record.mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (record.mapping == nullptr) {
        file_unmap(record);
        return nullptr;
    }
    record.view =
        static_cast<const std::uint8_t*>(MapViewOfFile(record.mapping, FILE_MAP_READ, 0, 0, 0));
    if (record.view == nullptr) {
        file_unmap(record);
        return nullptr;
    }
    return record.view;
}

void file_unmap(file_map& record) {
    if (record.view != nullptr) UnmapViewOfFile(record.view);
    if (record.mapping != nullptr) CloseHandle(record.mapping);
    if (record.file != nullptr && record.file != INVALID_HANDLE_VALUE) CloseHandle(record.file);
    record.view = nullptr;
    record.size = 0;
    record.file = nullptr;
    record.mapping = nullptr;
}
