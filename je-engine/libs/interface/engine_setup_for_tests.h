// For the tests of the engine libraries: an installation of the engine in a
// scratch folder (data folder, work folder, the settings in the registry
// under "Software\Test\JE") and a library folder of its own into which a test
// copies the libraries it loads.
#pragma once

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "je-engine/base/engine_test_support.h"
#include "je-engine/base/jecustom_format.h"

namespace je::testing {

inline constexpr const char* kTestSettingsKey = "Software\\Test";

class EngineInstallation {
  public:
    EngineInstallation() {
        set_registry_text(HKEY_CURRENT_USER, "Software\\Test\\JE", "JEPATH", Data());
        set_registry_text(HKEY_CURRENT_USER, "Software\\Test\\JE", "JETMPDIR", Temp());
        JecustomContent settings;
        settings.settings = {{"DICT_USER", "user", 2, 0, false, {}},
                             {"DICT_TECH", "mirodel", 2, 0, false, {}},
                             {"ENGM_SENT_CAP", "top", 1, 3, false, {"top", "none"}}};
        home_.Dir("data/tm2_usr");
        std::ofstream(Data() + "/mirodel.jtd") << "";
        std::ofstream(Data() + "/user.jud") << "";
        std::ofstream(Data() + "/jecustom.dic", std::ios::binary) << write_jecustom(settings);
    }
    std::string Data() const { return home_.Dir("data"); }
    std::string Temp() const { return home_.Dir("tmp"); }
    std::string Libraries() const { return home_.Dir("lib"); }
    const std::filesystem::path& Home() const { return home_.Path(); }

    // Copies a built library into the library folder under a name; false when
    // it cannot.
    bool Install(const std::string& built, const std::string& name) const {
        std::error_code error;
        std::filesystem::copy_file(built, Libraries() + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing, error);
        return !error;
    }
    // Loads an installed library (its own instance: the folder is this
    // installation's).
    void* Load(const std::string& name) const {
        return dlopen((Libraries() + "/" + name).c_str(), RTLD_NOW | RTLD_LOCAL);
    }

  private:
    EngineHome home_;
    ScopedEnv language_{"MESSAGE_PRINT_LANG", nullptr};
    ScopedEnv runtime_{"XDG_RUNTIME_DIR", home_.Dir("run").c_str()};
};

}  // namespace je::testing
