#include "je-engine/base/settings.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "je-engine/base/engine_state.h"
#include "platform/win32/errors.h"
#include "platform/win32/registry.h"

namespace je {
namespace {

constexpr DWORD kValueBufferSize = 256;
constexpr std::string_view kLocalMachinePrefix = "HKEY_LOCAL_MACHINE\\";
constexpr std::string_view kCurrentUserPrefix = "HKEY_CURRENT_USER\\";

// Closes the key on every way out.
class OpenKey {
  public:
    OpenKey(HKEY hive, const std::string& path) {
        if (RegOpenKeyExA(hive, path.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
    }
    ~OpenKey() {
        if (key_) RegCloseKey(key_);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    HKEY get() const { return key_; }

  private:
    HKEY key_ = nullptr;
};

const char* registry_value(const char* name) {
    EngineState& state = engine_state();
    OpenKey key(state.registryHive, state.registryKey);
    if (!key.get()) return nullptr;
    char buffer[kValueBufferSize];
    DWORD size = sizeof buffer;
    DWORD type = REG_NONE;
    if (RegQueryValueExA(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
        ERROR_SUCCESS)
        return nullptr;
    // Taken as text whatever its type; without a NUL in the buffer it does not fit.
    const void* end = std::memchr(buffer, '\0', size);
    if (end == nullptr) {
        if (size >= sizeof buffer) return nullptr;
        buffer[size] = '\0';
    }
    state.settingValue.assign(buffer);
    return state.settingValue.c_str();
}

}  // namespace

const char* engine_getenv(const char* name) {
    if (name == nullptr) return nullptr;
    if (engine_state().registryMode == 1) return registry_value(name);
    return std::getenv(name);
}

int registry_mode_set(const char* key) {
    if (key == nullptr || *key == '\0') {
        registry_mode_reset();
        return 1;
    }
    if (engine_state().registryMode == 1) registry_mode_reset();
    std::string_view rest(key);
    HKEY hive = HKEY_CURRENT_USER;
    if (rest.starts_with(kLocalMachinePrefix)) {
        hive = HKEY_LOCAL_MACHINE;
        rest.remove_prefix(kLocalMachinePrefix.size());
    } else if (rest.starts_with(kCurrentUserPrefix)) {
        rest.remove_prefix(kCurrentUserPrefix.size());
    } else if (const char* mode = std::getenv("KDRMT_HKEY_MODE")) {
        hive = std::string_view(mode) == "USER" ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    }
    EngineState& state = engine_state();
    state.registryHive = hive;
    state.registryKey.assign(rest);
    state.registryMode = 1;
    return 0;
}

int registry_mode_reset() {
    EngineState& state = engine_state();
    state.registryMode = 0;
    state.registryKey.clear();
    return 0;
}

}  // namespace je
