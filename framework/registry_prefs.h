// Typed access to one registry key, and the per-program preference file that
// lives below HKEY_CURRENT_USER\Software\<maker>\ZTPro\<program>\<section>.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/registry.h"

// Thrown by the shared preference files when a key on their path can neither
// be opened nor created.
class RegistryEntryNotFound : public std::runtime_error {
  public:
    RegistryEntryNotFound() : std::runtime_error("preference key cannot be opened or created") {}
};

class RegistryInterface {
  public:
    virtual ~RegistryInterface() = default;
    // The key to work on, or null when it cannot be had.
    virtual HKEY GetKey() = 0;
    virtual void ReleaseKey(HKEY key) = 0;

    // Readers return false and leave the output unchanged on any failure (no
    // key, no value, wrong type); callers put their default in the output first.
    bool ReadString(const char* valueName, std::string& value);
    bool ReadWideString(const char* valueName, std::u16string& value);
    bool ReadDWORD(const char* valueName, DWORD& value);
    bool ReadBool(const char* valueName, bool& value);
    // False for a missing or empty value and for a type other than REG_BINARY.
    bool ReadBinary(const char* valueName, std::vector<BYTE>& block);

    // Writers fail silently.
    void WriteString(const char* valueName, const std::string& value);
    void WriteWideString(const char* valueName, const std::u16string& value);
    void WriteDWORD(const char* valueName, DWORD value);
    void WriteBinary(const char* valueName, DWORD byteCount, const void* bytes);
    void DeleteValue(const char* valueName);
    // In enumeration order, up to the first name that cannot be had.
    std::vector<std::string> GetValueNames();

  protected:
    RegistryInterface() = default;
    RegistryInterface(const RegistryInterface&) = default;
    RegistryInterface& operator=(const RegistryInterface&) = default;
};

// Works on a key opened elsewhere, which it owns and closes.
class RegistryInterfaceOnKey : public RegistryInterface {
  public:
    explicit RegistryInterfaceOnKey(HKEY key) : key_(key) {}
    RegistryInterfaceOnKey(const RegistryInterfaceOnKey&) = delete;
    RegistryInterfaceOnKey& operator=(const RegistryInterfaceOnKey&) = delete;
    ~RegistryInterfaceOnKey() override;

    HKEY GetKey() override { return key_; }
    void ReleaseKey(HKEY) override {}
    // Forgets the key without closing it; the caller has taken it over.
    void DetachKey() { key_ = nullptr; }

  private:
    HKEY key_;
};

// Holds no key between calls: every operation walks the path anew, creating
// missing keys on the way, so separate objects may be used on separate threads.
class PrefFile : public RegistryInterface {
  public:
    PrefFile() = default;
    // Makes sure the whole path exists.
    void Init(const std::string& makerWord, const std::string& programName,
              const std::string& sectionName);
    HKEY OpenProgramKey();

    HKEY GetKey() override;
    void ReleaseKey(HKEY key) override;

  private:
    std::string makerWord_;
    std::string productKey_;
    std::string programName_;
    std::string sectionName_;
};

// Access of every step of a preference path: read, create sub-keys, set values.
constexpr REGSAM kPreferenceKeyAccess = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;

// Creates or opens HKEY_CURRENT_USER\Software, then each name below the
// previous key; null when a step fails.
HKEY CreatePreferenceKeyPath(const std::vector<std::string>& names, REGSAM access);
