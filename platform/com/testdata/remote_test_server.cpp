// The local server of the cross-process tests. "--sta" serves from a
// single-threaded apartment, "--single-use" registers for one client.
// It ends when its last object is released.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/errorinfo.h"
#include "platform/com/moniker.h"
#include "platform/com/remote_object.h"
#include "platform/com/server_module.h"
#include "platform/com/testdata/remote_test_objects.h"
#include "platform/win32/message_queue.h"

namespace {

// Constructed on first use and shared by the objects, the class factory and main, so one count
// decides when the process may end.
ModuleLock& ServerModuleLock() {
    static ModuleLock lock;
    return lock;
}

// Written by main before the class object is registered and not changed afterwards, so calls on
// other threads read it without a lock.
DWORD mainThread = 0;
// Counted per process and not per object, so one test object can report the runs of another.
// Atomic because calls may arrive on several threads in the multithreaded apartment.
std::atomic<std::int32_t> canceledSpins{0};
std::atomic<std::int32_t> spinning{0};

// IDispatch calls go through the table below, while Combine and the Scale accessors are reached as
// plain methods of IRemoteTest. Children made by MakeChild are of the same class and hold the same
// module lock, so a client that keeps just a child still keeps the process alive.
class RemoteTestObject : public DispatchObject<RemoteTestObject, IRemoteTest> {
  public:
    RemoteTestObject() : hold_(ServerModuleLock()) {}

    // Text "ab" with number 7 joins to "ab7". The joined string is made before the sink is called,
    // and a failing sink ends the call before inOut and the run count change.
    HRESULT Combine(LONG number, BSTR text, IDispatch* sink, BSTR* joined, VARIANT* inOut,
                    UINT* calls) override {
        std::u16string result = text ? text : u"";
        // to_string yields ASCII digits and perhaps a minus sign, so widening one char at a time
        // is exact.
        for (char c : std::to_string(number)) result += static_cast<char16_t>(c);
        *joined = SysAllocString(result.c_str());
        if (sink) {
            // A null text reaches the sink as an empty string, the same way it enters the joined
            // text.
            Variant argument(std::u16string_view(text ? text : u""));
            DISPPARAMS params{&argument, nullptr, 1, 0};
            HRESULT hr =
                sink->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
            if (FAILED(hr)) return hr;
        }
        // A VARIANT of another type is handed back unchanged, without an error.
        if (inOut->vt == VT_I4) ++inOut->lVal;
        *calls = ++combined_;
        return S_OK;
    }
    HRESULT get_Scale(float* scale) override {
        *scale = scale_;
        return S_OK;
    }
    HRESULT put_Scale(float scale) override {
        scale_ = scale;
        return S_OK;
    }

    // The interface id is ignored because one table serves the object. It is built on the first
    // call and kept for the life of the process, so the handlers capture nothing and receive the
    // object as an argument.
    static const DispatchTable<RemoteTestObject>& DispatchTableOf(REFIID) {
        using namespace RemoteTestDispId;
        static const DispatchTable<RemoteTestObject> table{
            {u"Echo",
             Echo,
             DISPATCH_METHOD,
             {{VT_VARIANT}},
             [](RemoteTestObject&, DispatchCall& call) {
                 call.result = call.args[0];
                 return S_OK;
             }},
            {u"Decorate",
             Decorate,
             DISPATCH_METHOD,
             {DispatchParam::in_out(VT_BSTR), DispatchParam::out(VT_I4)},
             [](RemoteTestObject&, DispatchCall& call) {
                 // Copied out first, because the next assignment replaces the string it was read
                 // from. The length is that of the text as it came in: "abc" goes back as "abc!"
                 // with 3.
                 std::u16string text(call.args[0].bstrVal ? call.args[0].bstrVal : u"");
                 call.args[0] = Variant(std::u16string_view(text + u"!"));
                 call.args[1] = Variant(static_cast<std::int32_t>(text.size()));
                 return S_OK;
             }},
            {u"CallBack",
             CallBack,
             DISPATCH_METHOD,
             {{VT_DISPATCH}, {VT_BSTR}},
             [](RemoteTestObject&, DispatchCall& call) {
                 if (!call.args[0].pdispVal) return E_INVALIDARG;
                 // The text argument is passed on in place, and the sink's result and HRESULT
                 // become those of this call.
                 DISPPARAMS params{&call.args[1], nullptr, 1, 0};
                 return call.args[0].pdispVal->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params,
                                                      &call.result, nullptr, nullptr);
             }},
            {u"ThreadId",
             ThreadId,
             DISPATCH_PROPERTYGET,
             {},
             [](RemoteTestObject&, DispatchCall& call) {
                 // Comparing this with MainThreadId tells whether a call ran on the server's main
                 // thread or on another one.
                 call.result = Variant(static_cast<std::int32_t>(GetCurrentThreadId()));
                 return S_OK;
             }},
            {u"MainThreadId",
             MainThreadId,
             DISPATCH_PROPERTYGET,
             {},
             [](RemoteTestObject&, DispatchCall& call) {
                 call.result = Variant(static_cast<std::int32_t>(mainThread));
                 return S_OK;
             }},
            {u"ProcessId",
             ProcessId,
             DISPATCH_PROPERTYGET,
             {},
             [](RemoteTestObject&, DispatchCall& call) {
                 call.result = Variant(static_cast<std::int32_t>(getpid()));
                 return S_OK;
             }},
            {u"Keep",
             Keep,
             DISPATCH_METHOD,
             {{VT_UNKNOWN}},
             [](RemoteTestObject& self, DispatchCall& call) {
                 // The copy takes its own reference, so the object outlives this call until
                 // another Keep replaces it or this object is destroyed.
                 self.kept_ = call.args[0];
                 return S_OK;
             }},
            {u"Kept",
             Kept,
             DISPATCH_PROPERTYGET,
             {},
             [](RemoteTestObject& self, DispatchCall& call) {
                 // Hands out a further reference and keeps its own. Before the first Keep the
                 // result is an empty VARIANT.
                 call.result = self.kept_;
                 return S_OK;
             }},
            {u"Fail",
             Fail,
             DISPATCH_METHOD,
             {{VT_I4, true}},
             [](RemoteTestObject&, DispatchCall& call) -> HRESULT {
                 // Without an integer argument the call fails with the same code but leaves no
                 // error object, which gives a failure with no description to compare with.
                 if (call.args[0].vt != VT_I4) return E_ACCESSDENIED;
                 ComPtr<ICreateErrorInfo> info;
                 HRESULT hr = CreateErrorInfo(info.put());
                 if (FAILED(hr)) return hr;
                 // An argument of 5 gives "ddddd", so the caller picks how long a description has
                 // to travel back.
                 const std::u16string description(static_cast<std::size_t>(call.args[0].lVal),
                                                  u'd');
                 info->SetDescription(const_cast<LPOLESTR>(description.c_str()));
                 ComPtr<IErrorInfo> error;
                 info->QueryInterface(IID_IErrorInfo, error.put_void());
                 // The error object belongs to the calling thread's state and has to be set before
                 // the failing HRESULT is returned.
                 SetErrorInfo(0, error.get());
                 return E_ACCESSDENIED;
             }},
            {u"RegisterRunning",
             RegisterRunning,
             DISPATCH_METHOD,
             {{VT_BSTR}},
             [](RemoteTestObject& self, DispatchCall& call) {
                 // Each step runs only if the one before it succeeded, and the first failure is
                 // what the caller gets. The class moniker is the left part of the name and the
                 // file moniker the right, so a client has to compose them in the same order to
                 // find the object.
                 ComPtr<IMoniker> file, cls, name;
                 ComPtr<IRunningObjectTable> table;
                 HRESULT hr = CreateFileMoniker(call.args[0].bstrVal, file.put());
                 if (SUCCEEDED(hr)) hr = CreateClassMoniker(CLSID_RemoteTest, cls.put());
                 if (SUCCEEDED(hr)) hr = cls->ComposeWith(file.get(), FALSE, name.put());
                 if (SUCCEEDED(hr)) hr = GetRunningObjectTable(0, table.put());
                 if (SUCCEEDED(hr))
                     hr = table->Register(0, static_cast<IRemoteTest*>(&self), name.get(),
                                          &self.running_);
                 return hr;
             }},
            {u"RevokeRunning",
             RevokeRunning,
             DISPATCH_METHOD,
             {},
             [](RemoteTestObject& self, DispatchCall&) {
                 ComPtr<IRunningObjectTable> table;
                 HRESULT hr = GetRunningObjectTable(0, table.put());
                 // The cookie is zeroed as it is used, so a second call does not revoke with a
                 // stale one.
                 return SUCCEEDED(hr) ? table->Revoke(std::exchange(self.running_, 0)) : hr;
             }},
            {u"Crash",
             Crash,
             DISPATCH_METHOD,
             {},
             [](RemoteTestObject&, DispatchCall&) -> HRESULT { std::_Exit(3); }},
            {u"Repeat",
             Repeat,
             DISPATCH_METHOD,
             {{VT_I4}},
             [](RemoteTestObject&, DispatchCall& call) {
                 const auto length = static_cast<UINT>(call.args[0].lVal);
                 // With a null source the characters are left unset, so they are filled in below;
                 // the terminator is already in place.
                 BSTR text = SysAllocStringLen(nullptr, length);
                 if (!text) return E_OUTOFMEMORY;
                 std::fill_n(text, length, u'x');
                 // The result takes over the string itself, with no second copy, so it must not be
                 // freed here.
                 call.result.vt = VT_BSTR;
                 call.result.bstrVal = text;
                 return S_OK;
             }},
            {u"Spin",
             Spin,
             DISPATCH_METHOD,
             {},
             [](RemoteTestObject&, DispatchCall&) {
                 // A steady clock keeps the 20 second limit independent of changes to the system
                 // time.
                 const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                 // Raised before the loop and lowered after it, so a test can wait until Spinning
                 // is nonzero before it makes the caller leave.
                 ++spinning;
                 HRESULT hr = S_OK;
                 while (hr == S_OK && std::chrono::steady_clock::now() < end) {
                     // A canceled run is counted once, since the changed hr ends the loop after
                     // one more 10 ms sleep. A run that reaches the time limit returns S_OK and is
                     // not counted.
                     if (CoTestCancel() == RPC_E_CALL_CANCELED) {
                         ++canceledSpins;
                         hr = RPC_E_CALL_CANCELED;
                     }
                     std::this_thread::sleep_for(std::chrono::milliseconds(10));
                 }
                 --spinning;
                 return hr;
             }},
            {u"Canceled",
             Canceled,
             DISPATCH_PROPERTYGET,
             {},
             [](RemoteTestObject&, DispatchCall& call) {
                 call.result = Variant(canceledSpins.load());
                 return S_OK;
             }},
            {u"Spinning",
             Spinning,
             DISPATCH_PROPERTYGET,
             {},
             [](RemoteTestObject&, DispatchCall& call) {
                 call.result = Variant(spinning.load());
                 return S_OK;
             }},
            {u"MakeChild",
             MakeChild,
             DISPATCH_METHOD,
             {},
             [](RemoteTestObject&, DispatchCall& call) {
                 // The VARIANT adds its own reference, so the child lives on when the local
                 // pointer goes out of scope.
                 auto child = make_com<RemoteTestObject>();
                 call.result = Variant(static_cast<IDispatch*>(child.get()));
                 return S_OK;
             }},
        };
        return table;
    }

  private:
    // Declared first and therefore destroyed last of the members: kept_ releases its object while
    // the module lock is still held.
    ModuleLockHolder hold_;
    Variant kept_;
    UINT combined_ = 0;
    float scale_ = 1.0f;
    // Cookie from the running object table; 0 while nothing is registered.
    DWORD running_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    bool singleThreaded = false, singleUse = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--sta") == 0) singleThreaded = true;
        if (std::strcmp(argv[i], "--single-use") == 0) singleUse = true;
    }
    if (FAILED(CoInitializeEx(nullptr,
                              singleThreaded ? COINIT_APARTMENTTHREADED : COINIT_MULTITHREADED)))
        return 1;
    mainThread = GetCurrentThreadId();
    MSG message;
    // Peeking creates the thread's message queue without removing anything. PostThreadMessageW
    // fails for a thread that has no queue yet, so this comes before anything that could post the
    // quit message.
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    // May run on whichever thread drops the last lock, hence a message posted to the main thread
    // by id. Class objects are suspended first so that no new client is let in while the server is
    // ending.
    ServerModuleLock().SetLastUnlockCallback([] {
        CoSuspendClassObjects();
        PostThreadMessageW(mainThread, WM_QUIT, 0, 0);
    });
    // Done before the class object is registered, because a client may ask for IRemoteTest as soon
    // as it can reach the class.
    RegisterIRemoteTestRemoting();

    // With both switches given, the apartment picks the class id while single use still applies to
    // the registration below.
    const CLSID& clsid = singleThreaded ? CLSID_RemoteTestSta
                         : singleUse    ? CLSID_RemoteTestSingle
                                        : CLSID_RemoteTest;
    DWORD cookie = 0;
    auto factory = make_com<ClassFactory<RemoteTestObject>>(&ServerModuleLock());
    if (FAILED(CoRegisterClassObject(clsid, factory.get(), CLSCTX_LOCAL_SERVER,
                                     singleUse ? REGCLS_SINGLEUSE : REGCLS_MULTIPLEUSE, &cookie)))
        return 1;
    // The registration holds its own reference until CoRevokeClassObject, so main does not need to
    // keep one.
    factory.reset();

    // A server that no client reaches does not stay.
    std::mutex mutex;
    std::condition_variable_any wakeUp;
    // The predicate stays false, so the wait ends on the 60 second limit or on the stop request.
    // The overload that takes a stop token exists only for condition_variable_any, which is why a
    // plain condition_variable does not do here.
    std::jthread idle([&](std::stop_token stop) {
        std::unique_lock lock(mutex);
        wakeUp.wait_for(lock, stop, std::chrono::seconds(60), [] { return false; });
        // After the time limit the server ends only if nothing holds the module lock; a client
        // that has arrived by then keeps it running.
        if (!stop.stop_requested() && ServerModuleLock().GetLockCount() == 0)
            PostThreadMessageW(mainThread, WM_QUIT, 0, 0);
    });
    ServeUntilLastRelease(ServerModuleLock());
    // Wakes the idle thread at once. Without it, the join in the jthread destructor would wait out
    // the rest of the 60 seconds.
    idle.request_stop();
    CoRevokeClassObject(cookie);
    CoUninitialize();
    return 0;
}
