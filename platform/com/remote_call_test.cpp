// Calls between processes: the test program is the client of the test
// server program (testdata/remote_test_server.cpp), both on a session bus of
// their own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/bus_connection.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/moniker.h"
#include "platform/com/safearray.h"
#include "platform/com/session_bus_test_support.h"
#include "platform/com/testdata/remote_test_objects.h"
#include "platform/com/wire_value.h"
#include "platform/win32/registry.h"

// StartClient hands this to the client it spawns, which thereby gets the ZTPRO_HOME set for the
// suite.
extern char** environ;

// Two steps are needed because ## does not expand its operands. ZT_U16 first expands the path
// macro to "..." and ZT_U16_ then puts the u in front; a single step would paste u onto the
// macro's name.
#define ZT_U16_(text) u##text
#define ZT_U16(text) ZT_U16_(text)

namespace {

using com_testing::PrivateSessionBus;

// Writes the default value of a key, which is what the null value name means. An ASSERT here
// leaves only this function, so the caller goes on after a failure.
void SetClassesString(const std::u16string& subKey, const std::u16string& value) {
    RegKey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, key.put(), nullptr),
              ERROR_SUCCESS);
    // The size is in bytes and includes the terminator: a value of two characters gives (2 + 1) *
    // 2 = 6.
    ASSERT_EQ(
        RegSetValueExW(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR))),
        ERROR_SUCCESS);
}

// The client's callback object: remembers what it heard and on which thread.
class Sink : public DispatchObject<Sink, IDispatch> {
  public:
    // Built on first use and shared by all sinks, so the handler gets its object as self. The
    // interface id is ignored because there is only one table.
    static const DispatchTable<Sink>& DispatchTableOf(REFIID) {
        static const DispatchTable<Sink> table{
            {u"Receive", 1, DISPATCH_METHOD, {{VT_BSTR}}, [](Sink& self, DispatchCall& call) {
                 // A null BSTR stands for the empty string. Texts are appended, not replaced, so
                 // one sink can collect several calls.
                 self.heard += call.args[0].bstrVal ? call.args[0].bstrVal : u"";
                 self.thread = GetCurrentThreadId();
                 // The answer is the length of everything heard so far, not of this call's text
                 // alone.
                 call.result = Variant(static_cast<std::int32_t>(self.heard.size()));
                 return S_OK;
             }}};
        return table;
    }
    std::u16string heard;
    DWORD thread = 0;
};

// Calls a member with arguments in reading order. The vector is taken by value, so it can be
// reversed without touching the caller's list, and it outlives the call that points into it.
HRESULT invoke(IDispatch* object, DISPID member, WORD flags, std::vector<Variant> args,
               Variant* result = nullptr, EXCEPINFO* exception = nullptr) {
    std::reverse(args.begin(), args.end());  // DISPPARAMS holds them last first
    DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    // Receives the result when the caller wants none, so the call has a place to store it either
    // way.
    Variant ignored;
    return object->Invoke(member, IID_NULL, 0, flags, &params, result ? result : &ignored,
                          exception, nullptr);
}

// Reads an integer property. A failing call is recorded, but the test continues with whatever the
// value then holds.
std::int32_t property(IDispatch* object, DISPID member) {
    Variant value;
    EXPECT_EQ(invoke(object, member, DISPATCH_PROPERTYGET, {}, &value), S_OK);
    return value.lVal;
}

// The bus, the home directory and the class registrations are shared by the whole suite, while
// each test enters and leaves the multithreaded apartment itself. A server started for
// CLSID_RemoteTest can therefore serve several clients, and tests that stop or kill a server use
// the single-use class.
class RemoteCallTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        bus_ = new PrivateSessionBus;
        // An array rather than a pointer to a literal, because mkdtemp writes the chosen name into
        // it.
        char pattern[] = "/tmp/zt-remote-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = new std::filesystem::path(pattern);
        setenv("ZTPRO_HOME", pattern, 1);
        // The client's own test kills the server's parent: servers it left
        // become this program's children.
        prctl(PR_SET_CHILD_SUBREAPER, 1);

        // The quotes keep a path with spaces together once options follow it, as in "/some
        // dir/server" --sta.
        const std::u16string server = u"\"" ZT_U16(ZT_COM_REMOTE_TEST_SERVER) u"\"";
        auto registerClass = [](REFCLSID clsid, const std::u16string& commandLine) {
            SetClassesString(u"CLSID\\" + guid_to_u16string(clsid) + u"\\LocalServer32",
                             commandLine);
        };
        // One server program is registered under three classes; the option on the command line
        // selects how it behaves.
        registerClass(CLSID_RemoteTest, server);
        registerClass(CLSID_RemoteTestSta, server + u" --sta");
        registerClass(CLSID_RemoteTestSingle, server + u" --single-use");
        // Lets CLSIDFromProgID go from the readable name to the class, which the first test relies
        // on.
        SetClassesString(std::u16string(kRemoteTestProgId) + u"\\CLSID",
                         guid_to_u16string(CLSID_RemoteTest));
        RegisterIRemoteTestRemoting();
    }
    static void TearDownTestSuite() {
        delete bus_;
        std::filesystem::remove_all(*home_);
        delete home_;
    }

    void SetUp() override {
        ASSERT_TRUE(bus_->Running());
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    }
    void TearDown() override { CoUninitialize(); }

    // A failure is only recorded here and gives a null pointer, so callers assert on the result
    // before using it.
    static ComPtr<IDispatch> Create(REFCLSID clsid) {
        ComPtr<IDispatch> object;
        EXPECT_EQ(
            CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, object.put_void()),
            S_OK);
        return object;
    }

    static PrivateSessionBus* bus_;
    static std::filesystem::path* home_;
};
PrivateSessionBus* RemoteCallTest::bus_ = nullptr;
std::filesystem::path* RemoteCallTest::home_ = nullptr;

// Declared ahead because values and arrays compare each other: an array of VARIANTs can hold
// further arrays.
bool SameValue(const VARIANT& a, const VARIANT& b);

// Compares arrays of one dimension, bounds first. The element type is read from a alone, since
// SameValue has already found both types equal. An empty array has an upper bound one below its
// lower bound, so the loop does not run and equal bounds suffice.
bool SameArray(SAFEARRAY* a, SAFEARRAY* b) {
    LONG lowA = 0, highA = 0, lowB = 0, highB = 0;
    SafeArrayGetLBound(a, 1, &lowA);
    SafeArrayGetUBound(a, 1, &highA);
    SafeArrayGetLBound(b, 1, &lowB);
    SafeArrayGetUBound(b, 1, &highB);
    if (lowA != lowB || highA != highB) return false;
    VARTYPE type = 0;
    SafeArrayGetVartype(a, &type);
    for (LONG i = lowA; i <= highA; ++i) {
        Variant x, y;
        if (type == VT_VARIANT) {
            // A VARIANT element fills the whole variant, its type included, whereas the other
            // branch gets only the bare value.
            SafeArrayGetElement(a, &i, static_cast<VARIANT*>(&x));
            SafeArrayGetElement(b, &i, static_cast<VARIANT*>(&y));
        } else {
            // The type is set by hand because SafeArrayGetElement delivers only the value. It also
            // makes x and y the owners of a copied string, so that it is freed.
            x.vt = y.vt = type;
            SafeArrayGetElement(a, &i, &x.llVal);
            SafeArrayGetElement(b, &i, &y.llVal);
        }
        if (!SameValue(x, y)) return false;
    }
    return true;
}

bool SameValue(const VARIANT& a, const VARIANT& b) {
    if (a.vt != b.vt) return false;
    // Tested before the switch, because an array's type is VT_ARRAY combined with the element type
    // and matches none of the cases.
    if (a.vt & VT_ARRAY) return SameArray(a.parray, b.parray);
    switch (a.vt) {
        case VT_EMPTY:
        case VT_NULL:
            return true;
        case VT_BSTR:
            // Lengths are compared first and then that many characters, so text after an embedded
            // NUL counts. A null BSTR has length 0 and equals an empty one.
            return SysStringLen(a.bstrVal) == SysStringLen(b.bstrVal) &&
                   std::equal(a.bstrVal, a.bstrVal + SysStringLen(a.bstrVal), b.bstrVal);
        case VT_R4:
            return a.fltVal == b.fltVal;
        case VT_R8:
        case VT_DATE:
            // NaN is unequal to itself, so two NaNs have to be accepted explicitly.
            return a.dblVal == b.dblVal || (std::isnan(a.dblVal) && std::isnan(b.dblVal));
        default:
            // Only the bytes the type uses are compared, 2 for VT_I2 for example; the rest of the
            // union may differ.
            return std::memcmp(&a.llVal, &b.llVal, vartype_value_size(a.vt)) == 0;
    }
}

// Stores the bits in the widest member of the union, and narrower types use its low bytes on a
// little-endian machine: -5 as VT_I1 is the byte 0xFB.
Variant typed(VARTYPE type, std::int64_t bits) {
    Variant v;
    v.vt = type;
    v.llVal = bits;
    return v;
}

// Builds a one-dimensional array whose first index is lower. With two elements and lower 5 the
// indexes are 5 and 6. SafeArrayPutElement copies, so the vector still owns its elements.
Variant array(VARTYPE type, std::vector<Variant> elements, LONG lower = 0) {
    SAFEARRAYBOUND bound{static_cast<ULONG>(elements.size()), lower};
    SAFEARRAY* made = SafeArrayCreate(type, 1, &bound);
    for (LONG i = 0; i < static_cast<LONG>(elements.size()); ++i) {
        LONG index = lower + i;
        if (type == VT_VARIANT)
            SafeArrayPutElement(made, &index, &elements[i]);
        else if (type == VT_BSTR)
            SafeArrayPutElement(made, &index, elements[i].bstrVal);
        else
            SafeArrayPutElement(made, &index, &elements[i].llVal);
    }
    // The returned variant takes over the array, so nothing here destroys it.
    Variant v;
    v.vt = VT_ARRAY | type;
    v.parray = made;
    return v;
}

// Sends one value of each kind to the server's Echo and compares what comes back in type and
// content.
TEST_F(RemoteCallTest, EveryArgumentTypeRoundTrips) {
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(kRemoteTestProgId, &clsid), S_OK);
    ComPtr<IDispatch> object = Create(clsid);
    ASSERT_TRUE(object);
    // With no in-process server registered, any context reaches the local one.
    ComPtr<IDispatch> again;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, again.put_void()), S_OK);

    Variant real;
    real.vt = VT_R8;
    real.dblVal = -1.0e-300;
    Variant single;
    single.vt = VT_R4;
    single.fltVal = 3.25f;
    const std::u16string awkward(u"a\0b\xD800z\U0001F600", 6);  // NUL, lone surrogate, pair
    std::vector<Variant> cases;
    // A default-constructed variant: VT_EMPTY.
    cases.emplace_back();
    cases.push_back(Variant::Null());
    cases.push_back(typed(VT_I1, -5));
    cases.push_back(typed(VT_UI1, 250));
    cases.push_back(typed(VT_I2, -30000));
    cases.push_back(typed(VT_UI2, 60000));
    cases.push_back(Variant(std::int32_t{-2000000000}));
    cases.push_back(Variant(std::uint32_t{4000000000u}));
    cases.push_back(Variant(std::int64_t{-9000000000000000000}));
    // The value is beyond the signed range; the cast keeps its 64 bits, with the top one set.
    cases.push_back(typed(VT_UI8, static_cast<std::int64_t>(0xFFFF0000FFFF0000ull)));
    // Currency is scaled by 10,000, so this is 12345.6789.
    cases.push_back(typed(VT_CY, 123456789));
    cases.push_back(Variant(true));
    cases.push_back(Variant::Error(E_ACCESSDENIED));
    cases.push_back(real);
    cases.push_back(single);
    cases.push_back(Variant(std::u16string_view(awkward)));
    cases.push_back(Variant(std::u16string_view(u"")));
    // A lower bound other than 0 shows that bounds cross along with the elements.
    cases.push_back(array(VT_I4, {Variant(std::int32_t{1}), Variant(std::int32_t{-2})}, 5));
    cases.push_back(array(VT_BSTR, {Variant(u"one"), Variant(std::u16string_view(awkward))}));
    cases.push_back(array(
        VT_VARIANT, {Variant(u"mixed"), Variant(2.5), array(VT_I4, {Variant(std::int32_t{7})})}));
    // No elements: the bounds alone have to describe the array.
    cases.push_back(array(VT_I4, {}));
    for (const Variant& value : cases) {
        // Names the type in a failure, as all the cases share the same assertions.
        SCOPED_TRACE(value.vt);
        Variant echoed;
        ASSERT_EQ(invoke(object.get(), RemoteTestDispId::Echo, DISPATCH_METHOD, {value}, &echoed),
                  S_OK);
        EXPECT_TRUE(SameValue(value, echoed));
    }
}

TEST_F(RemoteCallTest, OutAndInOutArgumentsComeBack) {
    ComPtr<IDispatch> object = Create(CLSID_RemoteTest);
    ASSERT_TRUE(object);
    // Through IDispatch: by-reference arguments.
    BSTR text = SysAllocString(u"word");
    LONG length = -1;
    // Plain VARIANTs, because they only point at text and length; the locals stay the owners.
    VARIANT args[2];
    // Arguments are stored last first, so index 1 is the first parameter, the text, and index 0
    // the length.
    args[1].vt = VT_BYREF | VT_BSTR;
    args[1].pbstrVal = &text;
    args[0].vt = VT_BYREF | VT_I4;
    args[0].plVal = &length;
    DISPPARAMS params{args, nullptr, 2, 0};
    ASSERT_EQ(object->Invoke(RemoteTestDispId::Decorate, IID_NULL, 0, DISPATCH_METHOD, &params,
                             nullptr, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(std::u16string(text), u"word!");
    // The length is that of the word sent, 4, although the text comes back with five characters.
    EXPECT_EQ(length, 4);
    SysFreeString(text);

    // Through the custom interface: [out] and [in, out] parameters.
    ComPtr<IRemoteTest> custom;
    ASSERT_EQ(object->QueryInterface(IID_IRemoteTest, custom.put_void()), S_OK);
    BStr joined;
    Variant counter(std::int32_t{41});
    UINT calls = 0;
    // The text and the number are joined to "seven7", the numeric counter goes from 41 to 42, and
    // no sink is passed.
    ASSERT_EQ(custom->Combine(7, BStr(u"seven").get(), nullptr, joined.put(), &counter, &calls),
              S_OK);
    EXPECT_EQ(std::u16string(joined.get()), u"seven7");
    EXPECT_EQ(counter.lVal, 42);
    EXPECT_EQ(calls, 1u);
    // 0.125 is a power of two and exact in a float, so plain equality works after the round trip.
    ASSERT_EQ(custom->put_Scale(0.125f), S_OK);
    float scale = 0;
    ASSERT_EQ(custom->get_Scale(&scale), S_OK);
    EXPECT_EQ(scale, 0.125f);
    EXPECT_EQ(custom->get_Scale(nullptr), E_POINTER);
}

TEST_F(RemoteCallTest, FailuresAndNamesCross) {
    ComPtr<IDispatch> object = Create(CLSID_RemoteTest);
    ASSERT_TRUE(object);
    std::u16string name = u"MakeChild";
    LPOLESTR names[] = {name.data()};
    DISPID id = 0;
    ASSERT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, RemoteTestDispId::MakeChild);
    std::u16string unknown = u"NoSuchMember";
    names[0] = unknown.data();
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);

    // Zeroed first, so that strings which are not filled in stay null; freeing null is harmless.
    EXCEPINFO exception{};
    EXPECT_EQ(
        invoke(object.get(), RemoteTestDispId::Fail, DISPATCH_METHOD, {}, nullptr, &exception),
        DISP_E_EXCEPTION);
    // The result says only that an exception was raised. The server's actual error code travels in
    // scode.
    EXPECT_EQ(exception.scode, E_ACCESSDENIED);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);

    // An interface the object lacks.
    ComPtr<IClassFactory> notThere;
    EXPECT_EQ(object->QueryInterface(IID_IClassFactory, notThere.put_void()), E_NOINTERFACE);
}

TEST_F(RemoteCallTest, ObjectsCrossBothWays) {
    ComPtr<IDispatch> object = Create(CLSID_RemoteTest);
    ASSERT_TRUE(object);
    // The client's own object comes back as itself.
    auto mine = make_com<Sink>();
    // The cast through IDispatch selects one base of the sink, and the final IUnknown type makes
    // the argument VT_UNKNOWN.
    ASSERT_EQ(invoke(object.get(), RemoteTestDispId::Keep, DISPATCH_METHOD,
                     {Variant(static_cast<IUnknown*>(static_cast<IDispatch*>(mine.get())))}),
              S_OK);
    Variant kept;
    ASSERT_EQ(invoke(object.get(), RemoteTestDispId::Kept, DISPATCH_PROPERTYGET, {}, &kept), S_OK);
    ASSERT_EQ(kept.vt, VT_UNKNOWN);
    ComPtr<IUnknown> identity;
    // COM identity is defined by the pointer that QueryInterface gives for IUnknown; other
    // interface pointers of one object may differ.
    mine->QueryInterface(IID_IUnknown, identity.put_void());
    EXPECT_EQ(kept.punkVal, identity.get());

    // A server object made by the server is called through its own proxy.
    Variant child;
    ASSERT_EQ(invoke(object.get(), RemoteTestDispId::MakeChild, DISPATCH_METHOD, {}, &child), S_OK);
    ASSERT_EQ(child.vt, VT_DISPATCH);
    // Equal process ids show that the child lives in the server that made it.
    EXPECT_EQ(property(child.pdispVal, RemoteTestDispId::ProcessId),
              property(object.get(), RemoteTestDispId::ProcessId));
}

// The server calls the client's sink during the call, through IDispatch and
// through a custom interface; an STA client serves it on its own thread
// while it waits.
TEST_F(RemoteCallTest, CallbacksReachTheClientDuringTheCall) {
    for (DWORD model : {COINIT_MULTITHREADED, COINIT_APARTMENTTHREADED}) {
        SCOPED_TRACE(model);
        // Each model gets a new thread, because the test's own thread is already in the
        // multithreaded apartment and cannot switch.
        std::thread client([model] {
            ASSERT_EQ(CoInitializeEx(nullptr, model), S_OK);
            {
                // This inner block releases the proxies and the sink before CoUninitialize runs.
                ComPtr<IDispatch> object = Create(CLSID_RemoteTest);
                ASSERT_TRUE(object);
                auto sink = make_com<Sink>();
                Variant heard;
                ASSERT_EQ(
                    invoke(object.get(), RemoteTestDispId::CallBack, DISPATCH_METHOD,
                           {Variant(static_cast<IDispatch*>(sink.get())), Variant(u"hi")}, &heard),
                    S_OK);
                // The sink's answer travels back through the server: 2 is the length of "hi".
                EXPECT_EQ(heard.lVal, 2);
                ComPtr<IRemoteTest> custom;
                ASSERT_EQ(object->QueryInterface(IID_IRemoteTest, custom.put_void()), S_OK);
                BStr joined;
                // A text here, not a number: Combine is expected to hand it back unchanged.
                Variant unchanged(u"kept");
                UINT calls = 0;
                ASSERT_EQ(custom->Combine(1, BStr(u" there").get(), sink.get(), joined.put(),
                                          &unchanged, &calls),
                          S_OK);
                // The first part came through IDispatch and the second through the custom
                // interface, both to the same sink.
                EXPECT_EQ(sink->heard, u"hi there");
                EXPECT_EQ(std::u16string(unchanged.bstrVal), u"kept");
                // Only a single-threaded apartment promises the thread; in the multithreaded one a
                // callback may arrive on another.
                if (model == COINIT_APARTMENTTHREADED) {
                    EXPECT_EQ(sink->thread, GetCurrentThreadId());
                }
            }
            CoUninitialize();
        });
        client.join();
    }
}

TEST_F(RemoteCallTest, RunningObjectsAreFoundFromAnotherProcess) {
    ComPtr<IDispatch> object = Create(CLSID_RemoteTest);
    ASSERT_TRUE(object);
    // The file need not exist, since a moniker only names it.
    const std::u16string path = u"/tmp/zt remote document.txt";
    ComPtr<IMoniker> file, cls, name;
    ComPtr<IRunningObjectTable> table;
    ASSERT_EQ(CreateFileMoniker(path.c_str(), file.put()), S_OK);
    ASSERT_EQ(CreateClassMoniker(CLSID_RemoteTest, cls.put()), S_OK);
    ASSERT_EQ(cls->ComposeWith(file.get(), FALSE, name.put()), S_OK);
    ASSERT_EQ(GetRunningObjectTable(0, table.put()), S_OK);
    // Whether the table lists an equal moniker, as a search by file does.
    auto listed = [&] {
        // Each call makes a new enumerator, so that it sees the table as it is now and not as it
        // was earlier.
        ComPtr<IEnumMoniker> running;
        EXPECT_EQ(table->EnumRunning(running.put()), S_OK);
        for (ComPtr<IMoniker> item; running->Next(1, item.put(), nullptr) == S_OK;)
            if (name->IsEqual(item.get()) == S_OK) return true;
        return false;
    };
    // Nothing may be listed beforehand, or the later checks would prove nothing.
    EXPECT_FALSE(listed());
    EXPECT_EQ(table->IsRunning(name.get()), S_FALSE);

    // The server registers itself under the path in its own process; the client finds it through
    // the equal name it composed above.
    ASSERT_EQ(invoke(object.get(), RemoteTestDispId::RegisterRunning, DISPATCH_METHOD,
                     {Variant(std::u16string_view(path))}),
              S_OK);
    EXPECT_EQ(table->IsRunning(name.get()), S_OK);
    EXPECT_TRUE(listed());
    ComPtr<IUnknown> found;
    ASSERT_EQ(table->GetObject(name.get(), found.put()), S_OK);
    ComPtr<IDispatch> running;
    ASSERT_EQ(found->QueryInterface(IID_IDispatch, running.put_void()), S_OK);
    // The object found by name and the one created directly must live in the same server process.
    EXPECT_EQ(property(running.get(), RemoteTestDispId::ProcessId),
              property(object.get(), RemoteTestDispId::ProcessId));

    ASSERT_EQ(invoke(object.get(), RemoteTestDispId::RevokeRunning, DISPATCH_METHOD, {}), S_OK);
    EXPECT_EQ(table->IsRunning(name.get()), S_FALSE);
    EXPECT_FALSE(listed());
    found.reset();
    EXPECT_EQ(table->GetObject(name.get(), found.put()), MK_E_UNAVAILABLE);
}

TEST_F(RemoteCallTest, StaServerRunsCallsOnItsOwnThread) {
    ComPtr<IDispatch> object = Create(CLSID_RemoteTestSta);
    ASSERT_TRUE(object);
    // The call has to run on the server's main thread, whatever thread the client called from.
    EXPECT_EQ(property(object.get(), RemoteTestDispId::ThreadId),
              property(object.get(), RemoteTestDispId::MainThreadId));
    auto sink = make_com<Sink>();
    Variant heard;
    // The server calls out while it is itself serving a call, which its single thread has to
    // manage without blocking itself.
    EXPECT_EQ(invoke(object.get(), RemoteTestDispId::CallBack, DISPATCH_METHOD,
                     {Variant(static_cast<IDispatch*>(sink.get())), Variant(u"sta")}, &heard),
              S_OK);
    EXPECT_EQ(sink->heard, u"sta");
}

TEST_F(RemoteCallTest, SingleUseStartsAServerPerClient) {
    ComPtr<IDispatch> first = Create(CLSID_RemoteTestSingle);
    ComPtr<IDispatch> second = Create(CLSID_RemoteTestSingle);
    ComPtr<IDispatch> shared1 = Create(CLSID_RemoteTest);
    ComPtr<IDispatch> shared2 = Create(CLSID_RemoteTest);
    // All four objects stay alive until the comparison, so no server ends early and no process id
    // is used twice.
    ASSERT_TRUE(first && second && shared1 && shared2);
    EXPECT_NE(property(first.get(), RemoteTestDispId::ProcessId),
              property(second.get(), RemoteTestDispId::ProcessId));
    EXPECT_EQ(property(shared1.get(), RemoteTestDispId::ProcessId),
              property(shared2.get(), RemoteTestDispId::ProcessId));
}

// Uses single-use servers, so that killing one does not disturb the server other tests share.
TEST_F(RemoteCallTest, AServerThatDiesFailsCallsAtOnce) {
    // Killed between calls: the next call fails.
    ComPtr<IDispatch> object = Create(CLSID_RemoteTestSingle);
    ASSERT_TRUE(object);
    const pid_t server = property(object.get(), RemoteTestDispId::ProcessId);
    ASSERT_EQ(kill(server, SIGKILL), 0);
    Variant result;
    // The proxy still exists, but the call must report the lost connection and not wait for an
    // answer.
    EXPECT_EQ(invoke(object.get(), RemoteTestDispId::ThreadId, DISPATCH_PROPERTYGET, {}, &result),
              RPC_E_DISCONNECTED);
    // Dying during a call: that call fails.
    ComPtr<IDispatch> dying = Create(CLSID_RemoteTestSingle);
    ASSERT_TRUE(dying);
    EXPECT_EQ(invoke(dying.get(), RemoteTestDispId::Crash, DISPATCH_METHOD, {}),
              RPC_E_DISCONNECTED);
}

// Values a peer sends that do not hold together are refused, never taken.
TEST_F(RemoteCallTest, MalformedValuesAreRefused) {
    // The messages are built and read in this process without being sent. On the wire a value is
    // (qv): its type number and a variant with the content. An array's content is (qa(ui)a(qv)):
    // the element type, a count and lower bound per dimension, then the elements.
    com::BusConnection& bus = com::BusConnection::Instance();
    const std::string self = bus.UniqueName();
    using Fill = void (*)(sd_bus_message*, const std::string& self);
    // The lambdas capture nothing, which lets them convert to the plain function pointer Fill; the
    // bus name is therefore passed as a parameter.
    const std::pair<const char*, Fill> cases[] = {
        {"content of another type",
         [](sd_bus_message* m, const std::string&) {
             // The number says VT_I4, but the content is a string.
             sd_bus_message_append(m, "(qv)", VT_I4, "s", "text");
         }},
        {"a type that does not cross",
         [](sd_bus_message* m, const std::string&) {
             sd_bus_message_append(m, "(qv)", VT_RECORD, "y", 0);
         }},
        {"a VARIANT holding a VARIANT",
         [](sd_bus_message* m, const std::string&) {
             // Containers are opened by hand because the variant's content is itself a structure.
             // They are closed in the reverse order.
             sd_bus_message_open_container(m, 'r', "qv");
             sd_bus_message_append(m, "q", VT_VARIANT);
             sd_bus_message_open_container(m, 'v', "(qv)");
             sd_bus_message_append(m, "(qv)", VT_I4, "i", 1);
             sd_bus_message_close_container(m);
             sd_bus_message_close_container(m);
         }},
        {"an array with fewer elements than its bounds",
         [](sd_bus_message* m, const std::string&) {
             sd_bus_message_open_container(m, 'r', "qv");
             sd_bus_message_append(m, "q", VT_ARRAY | VT_I4);
             sd_bus_message_open_container(m, 'v', "(qa(ui)a(qv))");
             // One dimension of 3 elements from index 0, followed by just one element, the integer
             // 5.
             sd_bus_message_append(m, "(qa(ui)a(qv))", VT_I4, 1, 3, 0, 1, VT_I4, "i", 5);
             sd_bus_message_close_container(m);
             sd_bus_message_close_container(m);
         }},
        {"an array of two dimensions",
         [](sd_bus_message* m, const std::string&) {
             sd_bus_message_open_container(m, 'r', "qv");
             sd_bus_message_append(m, "q", VT_ARRAY | VT_I4);
             sd_bus_message_open_container(m, 'v', "(qa(ui)a(qv))");
             // Two dimensions of 0 elements each and no elements: the counts agree, so the number
             // of dimensions is the only thing to refuse.
             sd_bus_message_append(m, "(qa(ui)a(qv))", VT_I4, 2, 0, 0, 0, 0, 0);
             sd_bus_message_close_container(m);
             sd_bus_message_close_container(m);
         }},
        {"an element of another type",
         [](sd_bus_message* m, const std::string&) {
             sd_bus_message_open_container(m, 'r', "qv");
             sd_bus_message_append(m, "q", VT_ARRAY | VT_I4);
             sd_bus_message_open_container(m, 'v', "(qa(ui)a(qv))");
             // The array is declared as VT_I4, while its single element says VT_R8 and holds 1.5.
             sd_bus_message_append(m, "(qa(ui)a(qv))", VT_I4, 1, 1, 0, 1, VT_R8, "d", 1.5);
             sd_bus_message_close_container(m);
             sd_bus_message_close_container(m);
         }},
        {"one of this process's objects that does not exist",
         [](sd_bus_message* m, const std::string& self) {
             // An object is written as the bus name of its process and a number; the name is this
             // process's own, but no object has the number.
             sd_bus_message_append(m, "(qv)", VT_UNKNOWN, "(st)", self.c_str(), 12345ull);
         }},
        {"an object of a third process",
         [](sd_bus_message* m, const std::string&) {
             // This name is neither this process's own nor the ":1.1" given to ReadValue below.
             sd_bus_message_append(m, "(qv)", VT_UNKNOWN, "(st)", ":1.9999", 1ull);
         }},
    };
    // A message must be sealed before it can be read, and rewinding puts the read position back to
    // the start of its content.
    auto sealed = [&](Fill fill) {
        com::BusMessage message = bus.NewCall(self, "/", "org.ztpro.Test", "Value");
        fill(message.get(), self);
        EXPECT_GE(sd_bus_message_seal(message.get(), 1, 0), 0);
        EXPECT_GE(sd_bus_message_rewind(message.get(), 1), 0);
        return message;
    };
    // The same framing with sound content reads.
    com::BusMessage sound = sealed([](sd_bus_message* m, const std::string&) {
        sd_bus_message_open_container(m, 'r', "qv");
        sd_bus_message_append(m, "q", VT_ARRAY | VT_I4);
        sd_bus_message_open_container(m, 'v', "(qa(ui)a(qv))");
        // One dimension with 1 element from index 4, then that element, 5. The checks below read
        // it at index 4.
        sd_bus_message_append(m, "(qa(ui)a(qv))", VT_I4, 1, 1, 4, 1, VT_I4, "i", 5);
        sd_bus_message_close_container(m);
        sd_bus_message_close_container(m);
    });
    Variant read;
    // Shows that the framing itself is accepted, so the refusals that follow are due to the
    // content.
    ASSERT_EQ(com::ReadValue(sound.get(), read, ":1.1"), VT_ARRAY | VT_I4);
    LONG index = 4, element = 0;
    ASSERT_EQ(SafeArrayGetElement(read.parray, &index, &element), S_OK);
    EXPECT_EQ(element, 5);

    for (const auto& [what, fill] : cases) {
        SCOPED_TRACE(what);
        com::BusMessage message = sealed(fill);
        Variant value;
        EXPECT_THROW(com::ReadValue(message.get(), value, ":1.1"), com::BusError);
    }
}

// Starts the test client; the server's process id it printed.
pid_t StartClient(const char* option, pid_t* client) {
    // The client's own process id comes back through the pointer, and the caller must kill and
    // reap that process. A return of 0 means that no server id was read.
    int out[2];
    if (pipe(out) != 0) return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The client's standard output becomes the write end of the pipe.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Without an option the second entry is already the terminating null, so the client gets no
    // arguments.
    char* argv[] = {const_cast<char*>(ZT_COM_REMOTE_TEST_CLIENT), const_cast<char*>(option),
                    nullptr};
    const bool started = posix_spawn(client, argv[0], &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end; otherwise a client that ended without printing would
    // leave the read below waiting for good.
    close(out[1]);
    // Reading stops at the newline and not at the end of the stream, because the client keeps
    // running after it has printed the id.
    std::string line;
    char c;
    while (started && read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    return line.empty() ? 0 : std::stoi(line);
}

// Polls a property until it has the value; what it had last.
std::int32_t AwaitProperty(IDispatch* object, DISPID member, std::int32_t value) {
    // Makes up to 200 more attempts with 50 ms between them, about 10 seconds plus the calls
    // themselves. Returning the last value seen lets the caller's assertion print it.
    std::int32_t now = property(object, member);
    for (int tries = 0; tries < 200 && now != value; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        now = property(object, member);
    }
    return now;
}

TEST_F(RemoteCallTest, ACallerThatLeavesCancelsItsCalls) {
    pid_t client = 0;
    const pid_t server = StartClient("--spin", &client);
    ASSERT_NE(server, 0);
    ComPtr<IDispatch> object = Create(CLSID_RemoteTest);
    ASSERT_TRUE(object);
    // Both clients must share one server, or the properties read here would describe another
    // process.
    ASSERT_EQ(property(object.get(), RemoteTestDispId::ProcessId), server);
    // The kill has to wait until the other client's call is really running, otherwise there would
    // be nothing to cancel.
    ASSERT_EQ(AwaitProperty(object.get(), RemoteTestDispId::Spinning, 1), 1);
    // The server is shared and may have counted cancels in earlier tests, so the check is for one
    // more than now.
    const std::int32_t canceled = property(object.get(), RemoteTestDispId::Canceled);
    kill(client, SIGKILL);
    // Reaps the killed client, so that it does not remain as a zombie.
    waitpid(client, nullptr, 0);
    EXPECT_EQ(AwaitProperty(object.get(), RemoteTestDispId::Canceled, canceled + 1), canceled + 1);
    // The cancelled call notes the cancel, then stops spinning.
    EXPECT_EQ(AwaitProperty(object.get(), RemoteTestDispId::Spinning, 0), 0);
}

TEST_F(RemoteCallTest, ServerEndsWhenItsKilledClientHeldTheLastObject) {
    pid_t client = 0;
    const pid_t server = StartClient(nullptr, &client);
    ASSERT_NE(server, 0);

    kill(client, SIGKILL);
    waitpid(client, nullptr, 0);
    // The server was the client's child and is now ours: it ends by itself.
    int status = 0;
    pid_t ended = 0;
    // Waits up to about 30 seconds. WNOHANG gives 0 while the server still runs; an error gives
    // -1, which ends the loop and fails the assertion.
    for (int tries = 0; tries < 3000 && ended == 0; ++tries) {
        ended = waitpid(server, &status, WNOHANG);
        if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(ended, server) << "the server did not end when its client died";
    // The server must have exited by itself with code 0; death by a signal does not count.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace

namespace {

// Calls over what one message may carry fail alone, either way; the
// connection and the calls after them keep working.
TEST_F(RemoteCallTest, OversizedValuesFailTheirCallAlone) {
    ComPtr<IDispatch> object = Create(CLSID_RemoteTestSingle);
    ASSERT_TRUE(object);
    // Over the 64 MiB the bus takes in one array.
    const std::size_t tooLong = (std::size_t(65) << 20) / sizeof(OLECHAR);
    struct Case {
        const char* what;
        std::function<HRESULT()> call;
    };
    // One string of each size, lent to the arguments without copies.
    auto text = [](std::size_t length, OLECHAR fill) {
        // The null source makes SysAllocStringLen reserve the length without copying, and the fill
        // then writes each character. attach hands the string to the BStr.
        BStr made;
        made.attach(SysAllocStringLen(nullptr, static_cast<UINT>(length)));
        std::fill_n(made.get(), length, fill);
        return made;
    };
    // huge has 34,078,720 characters, 65 MiB in UTF-16. half has 17,039,361, about 32.5 MiB: it is
    // below the 64 MiB limit alone and above it when sent twice.
    const BStr huge = text(tooLong, u'a'), half = text(tooLong / 2 + 1, u'b');
    // The argument is a plain VARIANT, which frees nothing when it goes out of scope, so strings
    // can be lent to it.
    auto invokeWith = [&](DISPID member, VARIANT argument, Variant* result) {
        DISPPARAMS params{&argument, nullptr, 1, 0};
        return object->Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &params, result, nullptr,
                              nullptr);
    };
    const Case cases[] = {
        {"an argument",
         [&] {
             VARIANT view{};
             view.vt = VT_BSTR;
             view.bstrVal = huge.get();
             Variant result;
             return invokeWith(RemoteTestDispId::Echo, view, &result);
         }},
        {"an array argument",
         [&] {
             VARIANT view{};
             view.vt = VT_ARRAY | VT_BSTR;
             view.parray = SafeArrayCreateVector(VT_BSTR, 0, 2);
             BSTR* slots = nullptr;
             SafeArrayAccessData(view.parray, reinterpret_cast<void**>(&slots));
             // Both slots point at the same string, which doubles the size sent without a second
             // allocation.
             slots[0] = slots[1] = half.get();
             Variant result;
             HRESULT hr = invokeWith(RemoteTestDispId::Echo, view, &result);
             slots[0] = slots[1] = nullptr;  // lent, not owned
             // The array stays locked during the call, and SafeArrayDestroy refuses a locked
             // array, so this has to come first.
             SafeArrayUnaccessData(view.parray);
             SafeArrayDestroy(view.parray);
             return hr;
         }},
        {"a result",
         [&] {
             Variant result;
             // The request is only a number; it is the server's reply that grows too large.
             return invokeWith(RemoteTestDispId::Repeat,
                               Variant(static_cast<std::int32_t>(tooLong)), &result);
         }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), com::kMessageTooLarge) << c.what;
        Variant echoed;
        // Uses the same proxy right after the failure, which would not work if the oversized
        // message had cost the connection.
        EXPECT_EQ(invoke(object.get(), RemoteTestDispId::Echo, DISPATCH_METHOD,
                         {Variant(u"still here")}, &echoed),
                  S_OK)
            << c.what;
        EXPECT_EQ(echoed.vt, VT_BSTR);
    }
    // An exception's description is cut to what fits; its code arrives.
    EXCEPINFO exception{};
    // The number asks for a description of that many characters, again more than one message
    // takes.
    EXPECT_EQ(invoke(object.get(), RemoteTestDispId::Fail, DISPATCH_METHOD,
                     {Variant(static_cast<std::int32_t>(tooLong))}, nullptr, &exception),
              DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, E_ACCESSDENIED);
    EXPECT_GT(SysStringLen(exception.bstrDescription), 0u);
    // Some of the description must arrive, but less than was asked for.
    EXPECT_LT(SysStringLen(exception.bstrDescription), tooLong);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    // What fits crosses whole.
    const std::size_t fits = std::size_t(4) << 20;
    Variant result;
    ASSERT_EQ(invoke(object.get(), RemoteTestDispId::Repeat, DISPATCH_METHOD,
                     {Variant(static_cast<std::int32_t>(fits))}, &result),
              S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(SysStringLen(result.bstrVal), fits);
    EXPECT_TRUE(Create(CLSID_RemoteTest));
}

TEST_F(RemoteCallTest, CallsEndAtTheCallersTimeOutAndAreCancelledInTheCallee) {
    ComPtr<IDispatch> object = Create(CLSID_RemoteTestSingle);
    ASSERT_TRUE(object);
    EXPECT_EQ(com::RemoteCallTimeout::Current(), com::RemoteCallTimeout::kDefault);
    {
        // The time-out holds while this object lives. Leaving the block restores the default,
        // which the check after it confirms.
        com::RemoteCallTimeout shortCalls(std::chrono::milliseconds(300));
        EXPECT_EQ(invoke(object.get(), RemoteTestDispId::Spin, DISPATCH_METHOD, {}), RPC_E_TIMEOUT);
    }
    EXPECT_EQ(com::RemoteCallTimeout::Current(), com::RemoteCallTimeout::kDefault);
    // The abandoned call stops in the server, long before it would end by itself.
    std::int32_t canceled = 0;
    // Polls for up to about 5 seconds and sleeps only while nothing has been counted.
    for (int i = 0; i < 100 && canceled == 0; ++i) {
        canceled = property(object.get(), RemoteTestDispId::Canceled);
        if (canceled == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Exactly 1, because this single-use server has had no other call to cancel.
    EXPECT_EQ(canceled, 1);

    // A server that stopped answering holds its caller no longer than the time-out.
    const pid_t server = property(object.get(), RemoteTestDispId::ProcessId);
    // A stopped process keeps its connection open, so the caller gets neither an answer nor a
    // disconnect and only the time-out can end the call.
    ASSERT_EQ(kill(server, SIGSTOP), 0);
    // The stop takes effect when the kernel next runs each of the server's threads: wait
    // for all of them, or a busy machine lets the server answer first.
    const auto stopped = [server] {
        // The kernel lists each thread of the process here as a directory with a stat file of its
        // own.
        const std::filesystem::path tasks = "/proc/" + std::to_string(server) + "/task";
        std::error_code error;
        std::filesystem::directory_iterator each(tasks, error);
        // An unreadable or empty list counts as not stopped, so a vanished process cannot pass for
        // a stopped one.
        if (error || each == std::filesystem::directory_iterator()) return false;
        for (const auto& task : each) {
            std::ifstream stat(task.path() / "stat");
            std::string line;
            std::getline(stat, line);
            // The state letter follows the thread's name, which stands in parentheses and may
            // itself contain spaces or a ')'. The last ')' is therefore the one to look for: in
            // "12 (a) b) T 1" the letter is two places after it.
            const auto close = line.rfind(')');
            if (close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'T')
                return false;
        }
        return true;
    };
    for (int i = 0; i < 500 && !stopped(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(stopped());
    // Kept for later, because the server is first told to continue and the skip message reports
    // this code as well.
    HRESULT stalled = S_OK;
    {
        com::RemoteCallTimeout shortCalls(std::chrono::milliseconds(300));
        Variant result;
        stalled =
            invoke(object.get(), RemoteTestDispId::ThreadId, DISPATCH_PROPERTYGET, {}, &result);
    }
    // No code of the server runs while every thread of it is stopped: one that is gone now
    // was killed from outside (seen once on a loaded machine), which says nothing of the
    // caller's time-out.
    if (kill(server, SIGCONT) != 0 && errno == ESRCH)
        GTEST_SKIP() << "the stopped server was killed from outside; the call gave 0x" << std::hex
                     << static_cast<unsigned>(stalled);
    EXPECT_EQ(stalled, RPC_E_TIMEOUT);
    // Runs under the default time-out again and shows that the proxy still works once the server
    // has been continued.
    EXPECT_GT(property(object.get(), RemoteTestDispId::ThreadId), 0);
}

}  // namespace
