#include "platform/com/activation.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <thread>

#include "platform/com/apartment.h"
#include "platform/com/dispatch.h"
#include "platform/com/server_module.h"
#include "platform/com/taskmem.h"
#include "platform/com/test_objects.h"
#include "platform/win32/registry.h"

namespace {

// The class of testdata/test_server.cpp.
constexpr CLSID CLSID_ServerThing{
    0x5B0C8F0E, 0x1D2A, 0x4C3B, {0x9E, 0x4F, 0x60, 0x71, 0x82, 0x93, 0xA4, 0xB5}};
// {7A6B5C4D-3E2F-4A1B-8C9D-0E1F2A3B4C5D}: registered only at run time.
constexpr CLSID CLSID_LocalThing{
    0x7A6B5C4D, 0x3E2F, 0x4A1B, {0x8C, 0x9D, 0x0E, 0x1F, 0x2A, 0x3B, 0x4C, 0x5D}};

class CountedThing : public ComObject<ITestThing> {
  public:
    CountedThing() : hold_(ThingsModuleLock()) {}
    int Value() override { return 7; }
    static ModuleLock& ThingsModuleLock() {
        static ModuleLock lock;
        return lock;
    }

  private:
    ModuleLockHolder hold_;
};

class ActivationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/zt-activation-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        setenv("ZTPRO_HOME", home_.c_str(), 1);
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    }
    void TearDown() override {
        CoUninitialize();
        std::filesystem::remove_all(home_);
    }

    static bool ServerLoaded() {
        void* handle = dlopen(ZT_COM_TEST_SERVER, RTLD_NOW | RTLD_NOLOAD);
        if (handle) dlclose(handle);
        return handle != nullptr;
    }

    // Runs one of the server's registration exports, as regsvr32 would.
    static HRESULT RunServerExport(const char* name) {
        void* handle = dlopen(ZT_COM_TEST_SERVER, RTLD_NOW | RTLD_LOCAL);
        if (!handle) return E_FAIL;
        auto entry = reinterpret_cast<HRESULT (*)()>(dlsym(handle, name));
        HRESULT hr = entry ? entry() : E_FAIL;
        dlclose(handle);
        return hr;
    }

    static void SetClassesString(const std::u16string& subKey, const std::u16string& value) {
        RegKey key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, key.put(), nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key.get(), nullptr, 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR))),
                  ERROR_SUCCESS);
    }

    std::filesystem::path home_;
};

TEST_F(ActivationTest, ServerLibraryIsRegisteredCreatedByProgIdAndUnloadedWhenUnused) {
    ASSERT_EQ(RunServerExport("DllRegisterServer"), S_OK);
    ASSERT_FALSE(ServerLoaded());

    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"ZtTest.ServerThing", &clsid), S_OK);  // through CurVer
    EXPECT_EQ(clsid, CLSID_ServerThing);
    LPOLESTR progId = nullptr;
    ASSERT_EQ(ProgIDFromCLSID(clsid, &progId), S_OK);
    EXPECT_EQ(std::u16string(progId), u"ZtTest.ServerThing.1");
    CoTaskMemFree(progId);

    ComPtr<ITestThing> thing;
    ASSERT_EQ(
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ITestThing, thing.put_void()),
        S_OK);
    EXPECT_EQ(thing->Value(), 42);
    EXPECT_TRUE(ServerLoaded());
    CoFreeUnusedLibraries();
    EXPECT_TRUE(ServerLoaded()) << "unloaded while one of its objects lives";

    // A LockServer lock keeps it too.
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(clsid, CLSCTX_ALL, nullptr, IID_IClassFactory, factory.put_void()),
              S_OK);
    factory->LockServer(TRUE);
    factory = nullptr;
    thing = nullptr;
    CoFreeUnusedLibraries();
    EXPECT_TRUE(ServerLoaded());
    ASSERT_EQ(CoGetClassObject(clsid, CLSCTX_ALL, nullptr, IID_IClassFactory, factory.put_void()),
              S_OK);
    factory->LockServer(FALSE);
    factory = nullptr;

    CoFreeUnusedLibraries();
    EXPECT_FALSE(ServerLoaded());

    // Loaded again on demand, and gone from the registry once unregistered.
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_ITestThing, thing.put_void()), S_OK);
    thing = nullptr;
    CoFreeUnusedLibraries();
    ASSERT_EQ(RunServerExport("DllUnregisterServer"), S_OK);
    EXPECT_EQ(CLSIDFromProgID(u"ZtTest.ServerThing", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(
        CoCreateInstance(CLSID_ServerThing, nullptr, CLSCTX_ALL, IID_ITestThing, thing.put_void()),
        REGDB_E_CLASSNOTREG);
}

TEST_F(ActivationTest, RegistrationFaults) {
    ComPtr<IUnknown> object;
    // A class known only as a local server that is not running here.
    SetClassesString(u"CLSID\\" + guid_to_u16string(CLSID_LocalThing) + u"\\LocalServer32",
                     u"/usr/bin/false");
    EXPECT_EQ(CoCreateInstance(CLSID_LocalThing, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                               object.put_void()),
              CO_E_SERVER_EXEC_FAILURE);
    EXPECT_EQ(CoCreateInstance(CLSID_LocalThing, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               object.put_void()),
              REGDB_E_CLASSNOTREG);
    // In-process servers must be named by absolute paths, and exist.
    for (std::u16string path : {u"libzt_com_test_server.so", u"/nonexistent/server.so"}) {
        SetClassesString(u"CLSID\\" + guid_to_u16string(CLSID_LocalThing) + u"\\InprocServer32",
                         path);
        EXPECT_EQ(CoCreateInstance(CLSID_LocalThing, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   object.put_void()),
                  CO_E_DLLNOTFOUND);
    }
    // ProgIDs: unknown, malformed CLSID text, a CurVer loop, a path-like name.
    SetClassesString(u"Bad.Clsid\\CLSID", u"not a guid");
    SetClassesString(u"Loop.A\\CurVer", u"Loop.B");
    SetClassesString(u"Loop.B\\CurVer", u"Loop.A");
    CLSID clsid{};
    for (const char16_t* progId : {u"No.Such.Thing", u"Bad.Clsid", u"Loop.A", u"CLSID\\x"})
        EXPECT_EQ(CLSIDFromProgID(progId, &clsid), CO_E_CLASSSTRING) << "ProgID index";
    LPOLESTR progId = nullptr;
    EXPECT_EQ(ProgIDFromCLSID(CLSID_LocalThing, &progId), REGDB_E_CLASSNOTREG);
}

TEST_F(ActivationTest, RegisteredClassObjectsServeTheProcess) {
    auto factory = make_com<ClassFactory<CountedThing>>(&CountedThing::ThingsModuleLock());
    DWORD cookie = 0;
    ASSERT_EQ(CoRegisterClassObject(CLSID_LocalThing, factory.get(), CLSCTX_LOCAL_SERVER,
                                    REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    ComPtr<ITestThing> thing;
    for (DWORD context : {CLSCTX_LOCAL_SERVER, CLSCTX_INPROC_SERVER, CLSCTX_ALL}) {
        ASSERT_EQ(
            CoCreateInstance(CLSID_LocalThing, nullptr, context, IID_ITestThing, thing.put_void()),
            S_OK);
        EXPECT_EQ(thing->Value(), 7);
    }
    ComPtr<IDispatch> none;
    EXPECT_EQ(
        CoCreateInstance(CLSID_LocalThing, nullptr, CLSCTX_ALL, IID_IDispatch, none.put_void()),
        E_NOINTERFACE);
    ComPtr<IUnknown> aggregated;
    EXPECT_EQ(CoCreateInstance(CLSID_LocalThing, thing.get(), CLSCTX_ALL, IID_IUnknown,
                               aggregated.put_void()),
              CLASS_E_NOAGGREGATION);

    EXPECT_EQ(CoSuspendClassObjects(), S_OK);
    EXPECT_EQ(
        CoCreateInstance(CLSID_LocalThing, nullptr, CLSCTX_ALL, IID_ITestThing, thing.put_void()),
        REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoResumeClassObjects(), S_OK);
    EXPECT_EQ(
        CoCreateInstance(CLSID_LocalThing, nullptr, CLSCTX_ALL, IID_ITestThing, thing.put_void()),
        S_OK);

    // Revoked only from its own apartment.
    std::thread([&] {
        CoInitialize(nullptr);
        EXPECT_EQ(CoRevokeClassObject(cookie), RPC_E_WRONG_THREAD);
        CoUninitialize();
    }).join();
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
    EXPECT_EQ(
        CoCreateInstance(CLSID_LocalThing, nullptr, CLSCTX_ALL, IID_ITestThing, thing.put_void()),
        REGDB_E_CLASSNOTREG);
}

TEST_F(ActivationTest, RegistrationFlags) {
    auto factory = make_com<ClassFactory<CountedThing>>();
    ComPtr<ITestThing> thing;
    DWORD cookie = 0;
    // Single use: one activation; multi-separate: not in-process.
    struct Case {
        DWORD flags;
        DWORD context;
        HRESULT first, second;
    } cases[] = {
        {REGCLS_SINGLEUSE, CLSCTX_LOCAL_SERVER, S_OK, REGDB_E_CLASSNOTREG},
        {REGCLS_MULTI_SEPARATE, CLSCTX_INPROC_SERVER, REGDB_E_CLASSNOTREG, REGDB_E_CLASSNOTREG},
        {REGCLS_MULTI_SEPARATE, CLSCTX_LOCAL_SERVER, S_OK, S_OK},
        {REGCLS_MULTIPLEUSE | REGCLS_SUSPENDED, CLSCTX_LOCAL_SERVER, REGDB_E_CLASSNOTREG,
         REGDB_E_CLASSNOTREG},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(CoRegisterClassObject(CLSID_LocalThing, factory.get(), CLSCTX_LOCAL_SERVER,
                                        c.flags, &cookie),
                  S_OK);
        EXPECT_EQ(CoCreateInstance(CLSID_LocalThing, nullptr, c.context, IID_ITestThing,
                                   thing.put_void()),
                  c.first)
            << c.flags;
        EXPECT_EQ(CoCreateInstance(CLSID_LocalThing, nullptr, c.context, IID_ITestThing,
                                   thing.put_void()),
                  c.second)
            << c.flags;
        if (c.flags & REGCLS_SUSPENDED) {
            CoResumeClassObjects();
            EXPECT_EQ(CoCreateInstance(CLSID_LocalThing, nullptr, c.context, IID_ITestThing,
                                       thing.put_void()),
                      S_OK);
        }
        CoRevokeClassObject(cookie);
    }
    // The last server-process reference suspends the class objects.
    ASSERT_EQ(CoRegisterClassObject(CLSID_LocalThing, factory.get(), CLSCTX_LOCAL_SERVER,
                                    REGCLS_MULTIPLEUSE, &cookie),
              S_OK);
    EXPECT_EQ(CoAddRefServerProcess(), 1u);
    EXPECT_EQ(CoReleaseServerProcess(), 0u);
    EXPECT_EQ(CoReleaseServerProcess(), 0u);
    EXPECT_EQ(
        CoCreateInstance(CLSID_LocalThing, nullptr, CLSCTX_ALL, IID_ITestThing, thing.put_void()),
        REGDB_E_CLASSNOTREG);
    CoResumeClassObjects();
    CoRevokeClassObject(cookie);
}

TEST_F(ActivationTest, ClassObjectsOfAnApartmentAreCalledThereAndEndWithIt) {
    // A single-threaded "program" registers its class; the MTA creates objects through it.
    HANDLE registered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD server = 0;
    std::thread program([&] {
        CoInitialize(nullptr);
        server = GetCurrentThreadId();
        auto factory = make_com<ClassFactory<CountedThing>>();
        DWORD cookie = 0;
        CoRegisterClassObject(CLSID_LocalThing, factory.get(), CLSCTX_LOCAL_SERVER,
                              REGCLS_MULTIPLEUSE, &cookie);
        SetEvent(registered);
        DWORD index = 0;
        CoWaitForMultipleHandles(0, INFINITE, 1, &finished, &index);
        CoUninitialize();  // revokes the registration
    });
    WaitForSingleObject(registered, INFINITE);
    ComPtr<IUnknown> object;
    // ITestThing has no proxy: the object cannot leave its apartment that way.
    ComPtr<ITestThing> thing;
    EXPECT_EQ(
        CoCreateInstance(CLSID_LocalThing, nullptr, CLSCTX_ALL, IID_ITestThing, thing.put_void()),
        E_NOINTERFACE);
    ASSERT_EQ(
        CoCreateInstance(CLSID_LocalThing, nullptr, CLSCTX_ALL, IID_IUnknown, object.put_void()),
        S_OK);
    EXPECT_EQ(CountedThing::ThingsModuleLock().GetLockCount(), 1);
    object = nullptr;  // released on the program's thread
    SetEvent(finished);
    program.join();
    EXPECT_EQ(CountedThing::ThingsModuleLock().GetLockCount(), 0);
    EXPECT_EQ(
        CoCreateInstance(CLSID_LocalThing, nullptr, CLSCTX_ALL, IID_IUnknown, object.put_void()),
        REGDB_E_CLASSNOTREG);
    CloseHandle(registered);
    CloseHandle(finished);
}

TEST(ModuleLock, LastUnlockRunsTheCallbackOnce) {
    int calls = 0;
    ModuleLock lock([&] { ++calls; });
    {
        ModuleLockHolder a(lock);
        ModuleLockHolder b(lock);
        EXPECT_EQ(lock.GetLockCount(), 2);
        auto factory = make_com<ClassFactory<CountedThing>>(&lock);
        factory->LockServer(TRUE);
        factory->LockServer(FALSE);
        EXPECT_EQ(calls, 0);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lock.GetLockCount(), 0);
    lock.Lock();
    lock.SetLastUnlockCallback([&] { calls += 10; });
    lock.Unlock();
    EXPECT_EQ(calls, 11);
}

}  // namespace
