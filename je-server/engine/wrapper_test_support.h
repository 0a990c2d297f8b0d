// The wrapper's tests: a private registry and data folders, and the fake
// engine interface library installed as the installation's library.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine-server/frame/engine_test_support.h"
#include "engine-server/frame/translation_preferences.h"
#include "framework/translation_preferences_ref.h"
#include "je-server/engine/halvorn_engine_wrapper.h"

namespace wrapper_testing {

using engine_testing::WriteFile;

// env_ is the first member, so it is constructed before the constructor body asks for paths under
// its root, and it is destroyed after the other members.
class WrapperTest : public ::testing::Test {
  protected:
    WrapperTest() {
        ::setenv(kJEDataFolderVariable, JEData().c_str(), 1);
        ::setenv(kJELibraryFolderVariable, Libraries().c_str(), 1);
        std::filesystem::create_directories(Libraries());
        std::filesystem::create_directories(JEData());
        std::filesystem::copy_file(ZT_FAKE_ENGINE_INTERFACE, Libraries() / kHalvornDLLName);
        // Opening the same file twice yields one loaded library, so the counts and settings read
        // here are those the wrapper works with once it loads this path. RTLD_LOCAL keeps the
        // symbols out of global lookup; they are fetched by name through the handle.
        fake_ = ::dlopen((Libraries() / kHalvornDLLName).c_str(), RTLD_NOW | RTLD_LOCAL);
        count_ = reinterpret_cast<int (*)(const char*)>(::dlsym(fake_, "fake_count"));
        set_ = reinterpret_cast<void (*)(const char*, const char*)>(::dlsym(fake_, "fake_set"));
        setting_ = reinterpret_cast<const char* (*)(const char*)>(::dlsym(fake_, "fake_setting"));
    }
    ~WrapperTest() override {
        // The wrapper is shut down first, while the library, the folders and both variables are
        // still in place.
        HalvornEngineWrapper::Shutdown();
        if (fake_) ::dlclose(fake_);
        ::unsetenv(kJEDataFolderVariable);
        ::unsetenv(kJELibraryFolderVariable);
    }

    std::filesystem::path JEData() const { return env_.Root() / "je"; }
    std::filesystem::path Libraries() const { return env_.Root() / "lib"; }
    std::filesystem::path UserData() const { return env_.UserDataFolder(); }
    IUnknown* Style() { return static_cast<ITranslationPreferences2*>(style_.get()); }
    void Set(std::u16string_view name, std::u16string_view value) {
        TranslationPreferencesRef(Style()).SetPreference(name, value);
    }
    std::string Setting(const char* name) {
        const char* value = setting_(name);
        return value ? value : "<none>";
    }

    engine_testing::EngineEnvironment env_;
    ComPtr<TranslationPreferences> style_ = make_com<TranslationPreferences>();
    void* fake_ = nullptr;
    int (*count_)(const char*) = nullptr;
    void (*set_)(const char*, const char*) = nullptr;
    const char* (*setting_)(const char*) = nullptr;

    // The caller names the full function pointer type; nothing checks it against the library's
    // function.
    template <typename F>
    F Fake(const char* name) {
        return reinterpret_cast<F>(::dlsym(fake_, name));
    }
};

}  // namespace wrapper_testing
