// A document another program registered is found by its file: the test
// local server (platform/com/testdata) registers its object under the
// class moniker of its class composed with the file's moniker.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "framework/running_objects.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/session_bus_test_support.h"
#include "platform/com/testdata/remote_test_objects.h"
#include "platform/win32/registry.h"

namespace {

// Asks the object itself, through its dispatch interface, for the process it runs in; for a proxy
// the answer comes from the other program.
std::int32_t ProcessIdOf(IDispatch* object) {
    Variant value;
    DISPPARAMS none{};
    EXPECT_EQ(object->Invoke(RemoteTestDispId::ProcessId, IID_NULL, 0, DISPATCH_PROPERTYGET, &none,
                             &value, nullptr, nullptr),
              S_OK);
    return value.lVal;
}

TEST(RunningObjectsAcrossProcesses, FindsTheDocumentAnotherProgramHasOpen) {
    com_testing::PrivateSessionBus bus;
    ASSERT_TRUE(bus.Running());
    char pattern[] = "/tmp/zt-running-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path home = pattern;
    // Set before the first registry call, so the server is registered in the temporary folder.
    setenv("ZTPRO_HOME", pattern, 1);
    {
        RegKey key;
        // COM looks up the program to start under this key of the class.
        const std::u16string subKey =
            u"CLSID\\" + guid_to_u16string(CLSID_RemoteTest) + u"\\LocalServer32";
        const std::string server = ZT_COM_REMOTE_TEST_SERVER;
        const std::u16string value(server.begin(), server.end());  // the build path is ASCII
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, key.put(), nullptr),
                  ERROR_SUCCESS);
        // The null name writes the key's default value, the server's path. The size is in bytes
        // and includes the terminator: a path of 10 characters takes (10 + 1) * 2 = 22.
        ASSERT_EQ(RegSetValueExW(key.get(), nullptr, 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR))),
                  ERROR_SUCCESS);
    }
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    {
        // The inner block releases every COM pointer before CoUninitialize runs.
        ComPtr<IDispatch> helper;
        ASSERT_EQ(CoCreateInstance(CLSID_RemoteTest, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                   helper.put_void()),
                  S_OK);
        const std::u16string path = u"/data/shared document.ztej";
        // Starting the server is not enough: until it registers the document, the search finds
        // nothing. The test creates no file at this path; the moniker is built from the text
        // alone.
        EXPECT_EQ(FindRunningObjectForFile(CLSID_RemoteTest, path.c_str()), nullptr);

        Variant file(std::u16string_view{path});
        // One positional argument, the path, and no named ones.
        DISPPARAMS params{&file, nullptr, 1, 0};
        ASSERT_EQ(helper->Invoke(RemoteTestDispId::RegisterRunning, IID_NULL, 0, DISPATCH_METHOD,
                                 &params, nullptr, nullptr, nullptr),
                  S_OK);
        ComPtr<IDispatch> found = FindRunningObjectForFile(CLSID_RemoteTest, path.c_str());
        ASSERT_TRUE(found);
        // Equal process ids show that the object found lives in the helper's process and was not
        // created here.
        EXPECT_EQ(ProcessIdOf(found.get()), ProcessIdOf(helper.get()));
        // The same class with another file must not match.
        EXPECT_EQ(FindRunningObjectForFile(CLSID_RemoteTest, u"/data/other.ztej"), nullptr);

        DISPPARAMS none{};
        ASSERT_EQ(helper->Invoke(RemoteTestDispId::RevokeRunning, IID_NULL, 0, DISPATCH_METHOD,
                                 &none, nullptr, nullptr, nullptr),
                  S_OK);
        // After the revocation the helper still runs and is still held, yet the file is no longer
        // found, so the result depends on the table entry alone.
        EXPECT_EQ(FindRunningObjectForFile(CLSID_RemoteTest, path.c_str()), nullptr);
    }
    CoUninitialize();
    // Removed last, after COM has been shut down, since the folder holds the registry.
    std::filesystem::remove_all(home);
}

}  // namespace
