/*
 * Keeps a list of paths, newest first and without duplicates, and stores it in a profile as
 * numbered values. Changes stay in memory until WriteList.
 */
#include "platform/ui/recent_file_list.h"

#include <algorithm>
#include <string>

namespace ui {

namespace {

constexpr char16_t kSection[] = u"Recent File List";

std::u16string EntryName(std::size_t index) {
    // Decimal digits are ASCII, so each char widens to one char16_t; index 0 gives "File1".
    const std::string number = std::to_string(index + 1);
    return u"File" + std::u16string(number.begin(), number.end());
}

}  // namespace

void RecentFileList::Add(const std::filesystem::path& file) {
    if (file.empty() || capacity_ == 0) return;
    // Erasing first avoids a duplicate: adding a to c, b, a gives a, c, b, and nothing falls off a
    // capacity of 3.
    std::erase(files_, file);
    files_.insert(files_.begin(), file);
    if (files_.size() > capacity_) files_.resize(capacity_);
}

void RecentFileList::Remove(std::size_t index) {
    if (index < files_.size()) files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(index));
}

void RecentFileList::ReadList(const AppProfile& profile) {
    files_.clear();
    for (std::size_t i = 0; i < capacity_; ++i) {
        const std::filesystem::path file = profile.GetProfileString(kSection, EntryName(i));
        // For a value stored twice, the earlier position counts.
        if (!file.empty() && std::find(files_.begin(), files_.end(), file) == files_.end())
            files_.emplace_back(file);
    }
}

void RecentFileList::WriteList(AppProfile& profile) const {
    for (std::size_t i = 0; i < capacity_; ++i) {
        if (i < files_.size())
            profile.WriteProfileString(kSection, EntryName(i), files_[i].u16string());
        else
            profile.DeleteProfileEntry(kSection, EntryName(i));
    }
}

}  // namespace ui
