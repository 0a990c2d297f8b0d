#include "framework/registry_prefs.h"

#include "platform/win32/codepage.h"
#include "platform/win32/errors.h"

namespace {

constexpr DWORD kValueNameBufferLength = 260;

// Gives the key back on every path on which GetKey returned one.
class KeyLease {
  public:
    explicit KeyLease(RegistryInterface& owner) : owner_(owner), key_(owner.GetKey()) {}
    KeyLease(const KeyLease&) = delete;
    KeyLease& operator=(const KeyLease&) = delete;
    ~KeyLease() {
        if (key_ != nullptr) owner_.ReleaseKey(key_);
    }
    HKEY get() const { return key_; }

  private:
    RegistryInterface& owner_;
    HKEY key_;
};

HKEY CreateSubKey(HKEY parent, const std::string& name, REGSAM access) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(parent, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
        return nullptr;
    }
    return key;
}

}  // namespace

bool RegistryInterface::ReadString(const char* valueName, std::string& value) {
    KeyLease key(*this);
    if (key.get() == nullptr) return false;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key.get(), valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return false;
    }
    std::string buffer(size, '\0');
    if (size > 0 &&
        (RegQueryValueExA(key.get(), valueName, nullptr, &type,
                          reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS ||
         type != REG_SZ)) {
        return false;
    }
    buffer.resize(std::min<std::size_t>(size, buffer.size()));
    if (const auto end = buffer.find('\0'); end != std::string::npos) buffer.resize(end);
    value = std::move(buffer);
    return true;
}

bool RegistryInterface::ReadWideString(const char* valueName, std::u16string& value) {
    std::string narrow;
    if (!ReadString(valueName, narrow)) return false;
    value = AnsiToWide(narrow);
    return true;
}

bool RegistryInterface::ReadDWORD(const char* valueName, DWORD& value) {
    KeyLease key(*this);
    if (key.get() == nullptr) return false;
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof data;
    if (RegQueryValueExA(key.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(&data),
                         &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof data) {
        return false;
    }
    value = data;
    return true;
}

bool RegistryInterface::ReadBool(const char* valueName, bool& value) {
    DWORD number = 0;
    if (!ReadDWORD(valueName, number)) return false;
    value = number != 0;
    return true;
}

bool RegistryInterface::ReadBinary(const char* valueName, std::vector<BYTE>& block) {
    KeyLease key(*this);
    if (key.get() == nullptr) return false;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key.get(), valueName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        size == 0 || type != REG_BINARY) {
        return false;
    }
    std::vector<BYTE> data(size);
    if (RegQueryValueExA(key.get(), valueName, nullptr, &type, data.data(), &size) !=
            ERROR_SUCCESS ||
        type != REG_BINARY) {
        return false;
    }
    data.resize(std::min<std::size_t>(size, data.size()));
    block = std::move(data);
    return true;
}

void RegistryInterface::WriteString(const char* valueName, const std::string& value) {
    KeyLease key(*this);
    if (key.get() == nullptr) return;
    RegSetValueExA(key.get(), valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
}

void RegistryInterface::WriteWideString(const char* valueName, const std::u16string& value) {
    WriteString(valueName, WideToAnsi(value));
}

void RegistryInterface::WriteDWORD(const char* valueName, DWORD value) {
    KeyLease key(*this);
    if (key.get() == nullptr) return;
    RegSetValueExA(key.get(), valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                   sizeof value);
}

void RegistryInterface::WriteBinary(const char* valueName, DWORD byteCount, const void* bytes) {
    KeyLease key(*this);
    if (key.get() == nullptr) return;
    RegSetValueExA(key.get(), valueName, 0, REG_BINARY, static_cast<const BYTE*>(bytes), byteCount);
}

void RegistryInterface::DeleteValue(const char* valueName) {
    KeyLease key(*this);
    if (key.get() == nullptr) return;
    RegDeleteValueA(key.get(), valueName);
}

std::vector<std::string> RegistryInterface::GetValueNames() {
    std::vector<std::string> names;
    KeyLease key(*this);
    if (key.get() == nullptr) return names;
    for (DWORD index = 0;; ++index) {
        char name[kValueNameBufferLength];
        DWORD length = kValueNameBufferLength;
        if (RegEnumValueA(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        names.emplace_back(name, length);
    }
    return names;
}

RegistryInterfaceOnKey::~RegistryInterfaceOnKey() {
    if (key_ != nullptr) RegCloseKey(key_);
}

void PrefFile::Init(const std::string& makerWord, const std::string& programName,
                    const std::string& sectionName) {
    makerWord_ = makerWord;
    productKey_ = "ZTPro";
    programName_ = programName;
    sectionName_ = sectionName;
    if (HKEY key = GetKey()) ReleaseKey(key);
}

HKEY PrefFile::OpenProgramKey() {
    return CreatePreferenceKeyPath({makerWord_, productKey_, programName_}, kPreferenceKeyAccess);
}

HKEY PrefFile::GetKey() {
    RegKey program(OpenProgramKey());
    if (!program) return nullptr;
    return CreateSubKey(program.get(), sectionName_, kPreferenceKeyAccess);
}

void PrefFile::ReleaseKey(HKEY key) { RegCloseKey(key); }

HKEY CreatePreferenceKeyPath(const std::vector<std::string>& names, REGSAM access) {
    // "Software" is created as well: a new store of this system starts empty.
    RegKey key(CreateSubKey(HKEY_CURRENT_USER, "Software", access));
    if (!key) return nullptr;
    for (const std::string& name : names) {
        RegKey next(CreateSubKey(key.get(), name, access));
        if (!next) return nullptr;
        key = std::move(next);
    }
    return key.release();
}
