// A settings home of its own for one run of the Japanese-to-English engine
// on the built data: the registry, a data folder of links to the built files
// with a new user dictionary and the settings that name it, removed with all
// it holds at the end. The run then needs no setup and touches nothing of
// the user's.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "je-engine/api/jemt.h"
#include "je-engine/base/jecustom_format.h"
#include "platform/win32/errors.h"
#include "platform/win32/registry.h"

namespace je_tools {

class PrivateEngineHome {
  public:
    PrivateEngineHome() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zt_je_engine.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a folder for the run");
        path_ = pattern;
    }
    ~PrivateEngineHome() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    PrivateEngineHome(const PrivateEngineHome&) = delete;
    PrivateEngineHome& operator=(const PrivateEngineHome&) = delete;

    // The built data folder next to the programs' folder.
    static std::filesystem::path BuiltData() {
        return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
               "share/ztpro/je";
    }

    // Prepares the run's folders and settings and starts the engine in
    // `codeMode`: jemt_initialize's result (or 1 when the settings cannot
    // be written).
    int Start(const std::filesystem::path& built, short codeMode) {
        const std::filesystem::path data = path_ / "data";
        std::filesystem::create_directories(data / "tm2_usr");
        std::filesystem::create_directories(path_ / "tmp");
        std::filesystem::create_directories(path_ / "run");
        // The run's own setting dictionary is written below, not through a link to the built one.
        for (const auto& entry : std::filesystem::directory_iterator(built))
            if (entry.path().filename() != "jecustom.dic")
                std::filesystem::create_symlink(entry.path(), data / entry.path().filename());
        std::filesystem::copy_file(built / "jeuser.master", data / "user.jud");
        // The default technical dictionary, every optional common one the
        // build made, the system pattern dictionary and the default
        // co-occurrence rules.
        je::JecustomContent settings;
        settings.settings = {
            {"DICT_USER", "user", 2, 0, false, {}},
            {"DICT_TECH", "mirodel", 2, 0, false, {}},
            {"DICT_COMM_OPTIONAL", "jecom2/jecom3/jecom4/jecom5/jename", 2, 0, false, {}},
            {"DICT_PTN", "jepattern", 2, 0, false, {}},
            {"DICT_KYOKI", "jekyoki", 2, 0, false, {}}};
        std::ofstream(data / "jecustom.dic", std::ios::binary) << je::write_jecustom(settings);
        setenv("ZTPRO_HOME", path_.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (path_ / "run").c_str(), 1);
        const std::string key = std::string(kSettingsKey) + "\\JE";
        if (!SetText(key, "JEPATH", data.string()) ||
            !SetText(key, "JETMPDIR", (path_ / "tmp").string()))
            return 1;
        const jemt_param_block block{0, kSettingsKey, nullptr, codeMode, 0, 0};
        return jemt_initialize(&block);
    }

  private:
    static constexpr const char* kSettingsKey = "Software\\ZtJeRun";

    static bool SetText(const std::string& key, const char* name, const std::string& value) {
        HKEY opened = nullptr;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &opened, nullptr) != ERROR_SUCCESS)
            return false;
        const LONG status =
            RegSetValueExA(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>(value.size() + 1));
        RegCloseKey(opened);
        return status == ERROR_SUCCESS;
    }

    std::filesystem::path path_;
};

}  // namespace je_tools
