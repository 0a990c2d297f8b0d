// The server's tests: the stand-in engine translating its few words in this
// process and in servers this test starts, a COM apartment, and an engine.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string_view>

#include "engine-server/frame/error_log_test_support.h"
#include "engine-server/server/engine_registration.h"
#include "framework/translation_engine_remoting.h"
#include "framework/translation_preferences_ref.h"
#include "je-server/engine/wrapper_test_support.h"
#include "je-server/server/je_engine_identity.h"
#include "je-server/server/translation_engine.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/session_bus_test_support.h"
#include "platform/win32/codepage.h"

namespace server_testing {

class ServerTest : public wrapper_testing::WrapperTest {
  protected:
    ServerTest() {
        set_("gloss", "on");
        ::setenv("ZT_FAKE_ENGINE_GLOSS", "1", 1);
        apartment_ = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    }
    ~ServerTest() override {
        if (SUCCEEDED(apartment_)) CoUninitialize();
        ::unsetenv("ZT_FAKE_ENGINE_GLOSS");
    }

    HRESULT apartment_ = E_FAIL;
};

// Sends the engine to the library and the data this build makes, and tells whether the build has
// them (a sanitizer build has no engine library).
inline bool UseTheBuiltEngine() {
    ::unsetenv(kJELibraryFolderVariable);
    ::unsetenv(kJEDataFolderVariable);
    return std::filesystem::exists(JELibraryFolder() / kHalvornDLLName) &&
           std::filesystem::exists(JEProgramFolder() / "jecustom.dic");
}

// The built engine and the default style of its object, over the data folders the test gives
// it (a fixture of its own makes them).
class RealEngineUse : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!UseTheBuiltEngine())
            GTEST_SKIP() << "this build has no engine library or no engine data";
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        initialised_ = true;
        engine_ = make_com<je::TranslationEngine>();
        ASSERT_EQ(engine_->GetDefaultPreferences(style_.put()), S_OK);
    }
    void TearDown() override {
        style_.reset();
        engine_.reset();
        HalvornEngineWrapper::Shutdown();
        if (initialised_) CoUninitialize();
    }

    std::filesystem::path UserFolder() {
        EngineAccess access(style_.get());
        return access.Wrapper().UserFolder();
    }
    // The style's dictionaries with these first.
    void ListFirst(std::vector<std::u16string> names) {
        TranslationPreferencesRef ref(style_.get());
        std::vector<std::u16string> list = ref.GetDictionaryList();
        names.insert(names.end(), list.begin(), list.end());
        ref.SetDictionaryList(names);
    }
    std::u16string NewUserDictionary(const std::string& name) {
        const std::u16string path = Utf8ToUtf16((UserFolder() / name).string());
        EngineAccess access(style_.get());
        access.Wrapper().CreateUserDictionary(path);
        return path;
    }

    bool initialised_ = false;
    ComPtr<je::TranslationEngine> engine_;
    ComPtr<IDispatch> style_;
};

// Registers the server program on the test's own bus and makes its engine by ProgID from this
// process, as a client of the suite does; the engine's error object is the log given.
inline void CreateEngineInServerProgram(std::string_view program, IDispatch* log,
                                        ComPtr<ITranslationEngine3>& engine) {
    ASSERT_TRUE(com_testing::TestProgramBus().Running());
    ASSERT_EQ(RegisterEngineServer(Utf8ToUtf16(program), kJEEngineIdentity), S_OK);
    RegisterTranslationEngineRemoting();
    CLSID clsid = CLSID_NULL;
    ASSERT_EQ(CLSIDFromProgID(u"ZPJETranslationEngine.TranslationEngine", &clsid), S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_ITranslationEngine3,
                               engine.put_void()),
              S_OK);
    if (log) {
        ASSERT_EQ(engine->put_ErrorInterface(log), S_OK);
    }
}

// Waits for Done; a stuck translation fails the test instead of hanging it.
class WaitingProgress : public NoDispatchObject<ISimpleTranslationProgress> {
  public:
    HRESULT get_NotificationFrequency(float* seconds) override {
        *seconds = -1;
        return S_OK;
    }
    HRESULT NoteBytesProcessed(LONG) override { return S_OK; }
    HRESULT Done(LONG success) override {
        std::lock_guard lock(mutex_);
        ++done_;
        success_ = success;
        changed_.notify_all();
        return S_OK;
    }
    bool WaitDone(LONG* success = nullptr) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, std::chrono::seconds(60), [this] { return done_ > 0; }))
            return false;
        if (success) *success = success_;
        return true;
    }
    int DoneCount() {
        std::lock_guard lock(mutex_);
        return done_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int done_ = 0;
    LONG success_ = 0;
};

}  // namespace server_testing
