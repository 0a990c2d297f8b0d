// The engine as a local server: another process (this test) creates it by
// its ProgID over the session bus, and the engine calls the test's own
// source, sink, progress and error objects back across the bus.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "engine-server/frame/engine_module.h"
#include "engine-server/frame/engine_test_support.h"
#include "engine-server/frame/error_log_test_support.h"
#include "engine-server/pipeline/chain_test_objects.h"
#include "engine-server/server/engine_registration.h"
#include "framework/translation_engine_interfaces.h"
#include "framework/translation_engine_remoting.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/remote_object.h"
#include "platform/com/session_bus_test_support.h"
#include "platform/win32/codepage.h"

namespace {

// Gathers the translation that the engine writes back. Calls from the engine can arrive on another
// thread than the test's, so both writing and reading take the lock.
class CollectingSink : public NoDispatchObject<ITranslationSink> {
  public:
    HRESULT WriteCharacters(BSTR data) override {
        std::lock_guard lock(mutex_);
        // Appends, because the output may come in several calls; the data is copied here and not
        // kept by pointer.
        text_ += bstr_view(data);
        return S_OK;
    }
    std::string Text() {
        std::lock_guard lock(mutex_);
        return Utf16ToUtf8(text_);
    }

  private:
    std::mutex mutex_;
    std::u16string text_;
};

// Lets the test thread sleep until the engine calls Done, which is how the end of a translation
// begun by StartTranslation becomes known.
class WaitingProgress : public NoDispatchObject<ISimpleTranslationProgress> {
  public:
    HRESULT get_NotificationFrequency(float* seconds) override {
        *seconds = -1;
        return S_OK;
    }
    HRESULT NoteBytesProcessed(LONG) override { return S_OK; }
    HRESULT Done(LONG success) override {
        // The flag and the result change under one lock, so a woken waiter that sees done_ also
        // sees the success value that belongs to it.
        std::lock_guard lock(mutex_);
        done_ = true;
        success_ = success;
        changed_.notify_all();
        return S_OK;
    }
    // Whether the translation ended, and how; a stuck engine fails the test.
    bool WaitDone(LONG* success) {
        std::unique_lock lock(mutex_);
        // The predicate is checked before sleeping, so a Done that came before WaitDone is not
        // missed, and a spurious wake-up does not end the wait. After 60 seconds without Done the
        // result is false and *success stays untouched.
        if (!changed_.wait_for(lock, std::chrono::seconds(60), [this] { return done_; }))
            return false;
        *success = success_;
        return true;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool done_ = false;
    LONG success_ = 0;
};

// Goes through the whole life of a client: register the server, create the engine by its ProgID,
// translate one text directly and one through callbacks, then provoke a failure.
TEST(EngineLocalServer, AnotherProcessTranslatesWithTheClientsObjects) {
    engine_testing::EngineEnvironment environment;
    ::setenv(kEngineDataFolderVariable,
             (std::filesystem::path(ZT_BINARY_DIR) / "share/ztpro/ej").c_str(), 1);
    ASSERT_TRUE(com_testing::TestProgramBus().Running());
    // The registration must come before CLSIDFromProgID and CoCreateInstance, which find the class
    // and its program through these entries.
    ASSERT_EQ(RegisterEngineServer(Utf8ToUtf16(ZT_ENGINE_PROGRAM)), S_OK);
    RegisterTranslationEngineRemoting();
    // Multithreaded, so callbacks from the engine need no message loop on this thread, which
    // blocks in WaitDone.
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    {
        // The inner scope releases every interface pointer before CoUninitialize; a release after
        // it would reach a proxy whose COM support is gone.
        CLSID clsid = CLSID_NULL;
        ASSERT_EQ(CLSIDFromProgID(u"ZPEJTranslationEngine.TranslationEngine", &clsid), S_OK);
        ComPtr<ITranslationEngine3> engine;
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_ITranslationEngine3,
                                   engine.put_void()),
                  S_OK);
        ComPtr<com::IRemoteProxy> remote;
        // Shows that the pointer is a proxy, so the test would notice if the engine were created
        // inside this process.
        EXPECT_EQ(engine->QueryInterface(com::IID_IRemoteProxy, remote.put_void()), S_OK);

        auto log = make_com<RecordingErrorLog>();
        ASSERT_EQ(engine->put_ErrorInterface(log.get()), S_OK);
        ComPtr<IDispatch> prefs;
        ASSERT_EQ(engine->get_Preferences(prefs.put()), S_OK);
        auto style = prefs.As<ITranslationPreferences2>();
        ASSERT_TRUE(style);
        // Both translations below need this dictionary; it is set through the engine's own
        // preferences object, which stays in use for the failure case.
        ASSERT_EQ(style->put_Preference(BStr(u"Dictionary_0").get(),
                                        BStr(u"builtin://Zentrovia E to J Dictionary.sdej").get()),
                  S_OK);

        BStr translated;
        // The direct way: the call returns the finished text, with no sink or progress involved.
        ASSERT_EQ(engine->Translate(BStr(u"The cat sleeps.").get(), translated.put()), S_OK);
        EXPECT_NE(Utf16ToUtf8(bstr_view(translated.get())).find("猫"), std::string::npos);

        // The sentence is split in the middle, so the engine has to join what it reads from
        // several calls into the client.
        auto source = make_com<PieceSource>(std::vector<std::u16string>{u"The dog ", u"runs."});
        auto sink = make_com<CollectingSink>();
        auto progress = make_com<WaitingProgress>();
        ComPtr<IDispatch> job;
        ASSERT_EQ(
            engine->StartTranslation(source.get(), sink.get(), progress.get(), nullptr, job.put()),
            S_OK);
        LONG success = 0;
        // StartTranslation returning S_OK says only that the work began. The sink and the read
        // count are examined after Done.
        ASSERT_TRUE(progress->WaitDone(&success));
        EXPECT_NE(success, 0);
        // Two pieces need at least two reads; further ones, such as to find the end, are allowed.
        EXPECT_GE(source->reads, 2);
        EXPECT_NE(sink->Text().find("犬"), std::string::npos) << sink->Text();

        // A failure reaches the client's error object in this process.
        ASSERT_EQ(style->put_Preference(BStr(u"Dictionary_0").get(), BStr(u"").get()), S_OK);
        // The changed preference must take effect on the existing engine: the sentence translated
        // before now fails, and the report has to cross back to the log object given to
        // put_ErrorInterface.
        EXPECT_EQ(engine->Translate(BStr(u"The cat sleeps.").get(), translated.put()), E_FAIL);
        EXPECT_FALSE(log->reports.empty());
    }
    CoUninitialize();
}

}  // namespace
