// The most recently used files of a program, newest first, kept in its profile as the values
// "File1", "File2" ... of the section "Recent File List".
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "platform/ui/app_profile.h"

namespace ui {

class RecentFileList {
  public:
    explicit RecentFileList(std::size_t capacity) : capacity_(capacity) {}

    // Puts the file first; a file already listed moves up, the oldest beyond the capacity goes.
    void Add(const std::filesystem::path& file);
    // A file that could not be opened leaves the list.
    void Remove(std::size_t index);
    const std::vector<std::filesystem::path>& Files() const { return files_; }
    std::size_t Capacity() const { return capacity_; }

    // Reads "File1" up to "File<capacity>" in order; empty and missing ones are skipped.
    void ReadList(const AppProfile& profile);
    // Writes the list and removes the values of entries it no longer has.
    void WriteList(AppProfile& profile) const;

  private:
    std::size_t capacity_;
    std::vector<std::filesystem::path> files_;
};

}  // namespace ui
