// For the engine core's tests: a fresh registry home and scratch folder per
// test, settings written to the registry, and environment variables restored.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/errors.h"
#include "platform/win32/registry.h"

namespace je::testing {

class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        Set(value);
    }
    ~ScopedEnv() { Set(old_ ? old_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    void Set(const char* value) {
        if (value)
            setenv(name_.c_str(), value, 1);
        else
            unsetenv(name_.c_str());
    }
    std::string name_;
    std::optional<std::string> old_;
};

// A scratch folder that also holds the registry hives of the test.
class EngineHome {
  public:
    EngineHome() {
        char pattern[] = "/tmp/zt-je-XXXXXX";
        path_ = mkdtemp(pattern);
        home_.emplace("ZTPRO_HOME", path_.c_str());
    }
    ~EngineHome() {
        home_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }
    std::string Dir(const std::string& name) const {
        std::filesystem::create_directories(path_ / name);
        return (path_ / name).string();
    }

  private:
    std::filesystem::path path_;
    std::optional<ScopedEnv> home_;
};

// The engine's data as the build installs it, linked (not copied) into a
// test's data folder, and a new user dictionary "user.jud" copied from the
// installed master. A test that changes one of the linked files removes its
// link first, or it would change the build's file.
inline void InstallBuiltEngineData(const std::filesystem::path& folder) {
    const std::filesystem::path built = std::filesystem::path(ZT_BINARY_DIR) / "share/ztpro/je";
    for (const auto& entry : std::filesystem::directory_iterator(built)) {
        const std::string name = entry.path().filename().string();
        // Each test writes a setting dictionary of its own, which must not go through a link.
        if (name.ends_with(".stamp") || name == "jecustom.dic") continue;
        std::filesystem::create_symlink(entry.path(), folder / name);
    }
    std::filesystem::copy_file(built / "jeuser.master", folder / "user.jud",
                               std::filesystem::copy_options::overwrite_existing);
}

// The bytes of a file (empty when it cannot be read).
inline std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Overwrites bytes in place, as a damaged file would have them.
inline void overwrite_at(const std::filesystem::path& path, std::uint64_t offset,
                         const std::string& bytes) {
    std::fstream stream(path, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(static_cast<std::streamoff>(offset));
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Writes a REG_SZ value (created with its key); true on success.
inline bool set_registry_text(HKEY hive, const std::string& key, const std::string& name,
                              const std::string& value) {
    HKEY opened = nullptr;
    if (RegCreateKeyExA(hive, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &opened, nullptr) != ERROR_SUCCESS)
        return false;
    const LONG result = RegSetValueExA(opened, name.c_str(), 0, REG_SZ,
                                       reinterpret_cast<const BYTE*>(value.c_str()),
                                       static_cast<DWORD>(value.size() + 1));
    RegCloseKey(opened);
    return result == ERROR_SUCCESS;
}

}  // namespace je::testing
