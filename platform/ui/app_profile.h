// The program's profile as the class library keeps it: sections of named values below
// HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>. Without a registry key
// there is no profile: reads give their defaults and writes fail.
#pragma once

#include <string>

namespace ui {

class AppProfile {
  public:
    // The company part of the path, such as "Zentrovia\ZTPro".
    void SetRegistryKey(std::u16string registryKey) { registryKey_ = std::move(registryKey); }
    void SetProfileName(std::u16string profileName) { profileName_ = std::move(profileName); }
    bool HasRegistryKey() const { return !registryKey_.empty() && !profileName_.empty(); }

    // The default for a missing value or one of another type.
    std::u16string GetProfileString(std::u16string_view section, std::u16string_view entry,
                                    std::u16string_view defaultValue = {}) const;
    unsigned GetProfileInt(std::u16string_view section, std::u16string_view entry,
                           unsigned defaultValue) const;
    // Create the section when needed; false when the value cannot be written.
    bool WriteProfileString(std::u16string_view section, std::u16string_view entry,
                            std::u16string_view value);
    bool WriteProfileInt(std::u16string_view section, std::u16string_view entry, unsigned value);
    // A missing value is no failure.
    bool DeleteProfileEntry(std::u16string_view section, std::u16string_view entry);

  private:
    std::u16string SectionPath(std::u16string_view section) const;

    std::u16string registryKey_;
    std::u16string profileName_;
};

}  // namespace ui
