// Over the engine library this build makes, as the installed server meets it:
// the library is found and bound, and what it answers comes back to the client
// (the installation does not have all the data the engine needs yet).
#include <gtest/gtest.h>

#include "engine-server/frame/engine_test_support.h"
#include "engine-server/frame/error_log_test_support.h"
#include "je-server/engine/halvorn_engine_wrapper.h"
#include "je-server/server/translation_engine.h"
#include "platform/com/apartment.h"
#include "platform/com/bstr.h"

namespace {

TEST(RealEngineLibrary, TheServerStartsTheEngineAndTranslatesThroughIt) {
    engine_testing::EngineEnvironment environment;
    ::unsetenv(kJELibraryFolderVariable);
    ::unsetenv(kJEDataFolderVariable);
    if (!std::filesystem::exists(JELibraryFolder() / kHalvornDLLName))
        GTEST_SKIP() << "this build has no engine library";
    // The engine keeps a settings file in the working folder while its own is not set up.
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    std::filesystem::current_path(environment.Root());
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    {
        auto engine = make_com<je::TranslationEngine>();
        auto log = make_com<RecordingErrorLog>();
        engine->put_ErrorInterface(log.get());
        // The library is found and bound: the engine itself answers, either with the text
        // (which has no Japanese and passes it by) or with its own refusal to start while the
        // installation lacks data it needs. A missing library would be code 22.
        BStr result;
        const HRESULT hr = engine->Translate(BStr(u"Hello.").get(), result.put());
        if (SUCCEEDED(hr)) {
            EXPECT_EQ(bstr_view(result.get()), u"Hello. ");
            EXPECT_TRUE(log->reports.empty());
            EXPECT_TRUE(HalvornEngineWrapper::Exists());
        } else {
            ASSERT_EQ(log->reports.size(), 1u);
            EXPECT_EQ(log->reports[0].code, 23);
            EXPECT_NE(log->reports[0].arg1.lVal, 0);
        }
        // A Japanese sentence comes back, or its failure is reported and returned.
        log->reports.clear();
        if (SUCCEEDED(engine->Translate(BStr(u"猫が寝る。").get(), result.put())))
            EXPECT_TRUE(log->reports.empty());
        else
            EXPECT_FALSE(log->reports.empty());
    }
    HalvornEngineWrapper::Shutdown();
    CoUninitialize();
    std::filesystem::current_path(workingFolder);
}

}  // namespace
