// The sample program as a COM local server: a "-RegServer" run writes its
// entries, this test process creates its class by ProgID (COM starts the
// program with -Embedding on the test's own session bus) and calls it, and a
// "-UnregServer" run removes the entries again.
#include "framework/ui/server_module.h"

#include <QProcess>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "framework/ui/desktop_test_support.h"
#include "framework/ui/single_instance.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/session_bus_test_support.h"
#include "platform/com/variant.h"

namespace {

const QString kSampleProgram = QStringLiteral(ZT_BINARY_DIR "/framework/ui/sample/zt_sample_app");
constexpr char16_t kSampleProgId[] = u"ZPSampleApplet.Application";

class ServerModuleTest : public desktop_test::DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        const auto runtime = home_ / "runtime";
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        if (const char* old = ::getenv("XDG_RUNTIME_DIR")) oldRuntime_ = old;
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    // The runtime folder goes with the home folder.
    void TearDown() override {
        if (oldRuntime_)
            ::setenv("XDG_RUNTIME_DIR", oldRuntime_->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        DesktopTest::TearDown();
    }

    // A registration run: it ends at once without a window.
    static void RunSample(const QString& switchName) {
        QProcess run;
        run.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        run.start(kSampleProgram, {switchName});
        ASSERT_TRUE(run.waitForFinished(10000));
        EXPECT_EQ(run.exitCode(), 0);
        EXPECT_EQ(run.readAllStandardOutput(), "");
    }

    std::optional<std::string> oldRuntime_;
};

}  // namespace

TEST_F(ServerModuleTest, AnotherProcessCreatesTheProgramsClassByProgId) {
    com_testing::PrivateSessionBus bus;
    ASSERT_TRUE(bus.Running());
    CLSID clsid = CLSID_NULL;
    EXPECT_EQ(CLSIDFromProgID(kSampleProgId, &clsid), CO_E_CLASSSTRING);
    RunSample("-RegServer");
    ASSERT_EQ(CLSIDFromProgID(kSampleProgId, &clsid), S_OK);

    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    {
        ComPtr<IDispatch> application;
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                   application.put_void()),
                  S_OK);
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        Variant name;
        ASSERT_EQ(
            application->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &none, &name, nullptr, nullptr),
            S_OK);
        ASSERT_EQ(name.vt, VT_BSTR);
        EXPECT_EQ(bstr_view(name.bstrVal), u"ZPSampleApplet");
        EXPECT_FALSE(SingleInstanceLock("ZPSampleApplet").Acquired());
    }
    // The last release ends the server, which frees its instance lock.
    bool ended = false;
    for (int i = 0; i < 200 && !ended; ++i) {
        ended = SingleInstanceLock("ZPSampleApplet").Acquired();
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(ended);
    CoUninitialize();

    RunSample("-UnregServer");
    EXPECT_EQ(CLSIDFromProgID(kSampleProgId, &clsid), CO_E_CLASSSTRING);
}
