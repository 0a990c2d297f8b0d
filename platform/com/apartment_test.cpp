/*
 * Exercises apartments with real threads: the test thread usually owns a single-threaded apartment
 * and its object, and a worker receives the object through a marshalling stream and calls it. The
 * methods record the thread they ran on, which shows whether a call was carried over or made
 * directly. The owner has to let calls in, by a pumping wait or a message loop, or the worker
 * stays blocked; some tests withhold this on purpose to get time-outs and disconnections. Results
 * written by workers are read after join, so plain variables suffice.
 */
#include "platform/com/apartment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/com/activation.h"
#include "platform/com/dispatch.h"
#include "platform/com/marshal.h"
#include "platform/com/test_objects.h"
#include "platform/win32/message_queue.h"

namespace {

// {0E4B7C21-9A3D-4F5E-8B6C-7D8E9FA0B1C2}
constexpr IID IID_ICounter{
    0x0E4B7C21, 0x9A3D, 0x4F5E, {0x8B, 0x6C, 0x7D, 0x8E, 0x9F, 0xA0, 0xB1, 0xC2}};

struct ICounter : IUnknown {
    static constexpr const IID& iid = IID_ICounter;
    // Adds n and tells the thread the call ran on.
    virtual HRESULT Add(int n, DWORD* threadId) = 0;

  protected:
    // Protected, so nobody can delete through an interface pointer; lifetime goes by Release.
    ~ICounter() = default;
};

class Counter : public ComObject<ICounter> {
  public:
    // The flag must outlive the object, since the destructor writes to it on whichever thread
    // drops the last reference.
    explicit Counter(bool* destroyed = nullptr) : destroyed_(destroyed) {}
    ~Counter() override {
        if (destroyed_) *destroyed_ = true;
    }
    HRESULT Add(int n, DWORD* threadId) override {
        // A plain int will do: in these tests the object's own thread does the adding, and the
        // total is read there too.
        total += n;
        *threadId = GetCurrentThreadId();
        return S_OK;
    }
    int total = 0;

  private:
    bool* destroyed_;
};

// IAgileObject marks the object as callable from any thread, so marshalling can hand over the
// pointer itself instead of a proxy.
class FreeCounter : public ComObject<ICounter, IAgileObject> {
  public:
    HRESULT Add(int, DWORD* threadId) override {
        *threadId = GetCurrentThreadId();
        return S_OK;
    }
};

class CounterProxy : public com::InterfaceProxy<ICounter> {
  public:
    using InterfaceProxy::InterfaceProxy;
    HRESULT Add(int n, DWORD* threadId) override {
        // The lambda refers to the caller's arguments, and the owner thread writes the thread id
        // straight into the caller's variable. That works because the caller stays blocked until
        // the call has ended or can no longer start.
        return Forward([&](ICounter* target) { return target->Add(n, threadId); });
    }
};

// DISPID 1: records the thread; calls back an IDispatch argument with
// DISPID 1; returns a new Recorder.
class Recorder : public ComObject<IDispatch> {
  public:
    HRESULT GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO*, UINT*) override {
        if (member != 1) return DISP_E_MEMBERNOTFOUND;
        thread = GetCurrentThreadId();
        // Without an argument callbackResult keeps E_UNEXPECTED, so a test that finds S_OK there
        // knows the callback was made and succeeded.
        if (params && params->cArgs == 1 && params->rgvarg[0].vt == VT_DISPATCH) {
            DISPPARAMS none{};
            callbackResult = params->rgvarg[0].pdispVal->Invoke(1, IID_NULL, 0, DISPATCH_METHOD,
                                                                &none, nullptr, nullptr, nullptr);
        }
        if (result) {
            // Two references are held: child keeps one so that the test can look at the object
            // later, and the AddRef below belongs to the caller, who releases it through the
            // VARIANT.
            child = make_com<Recorder>();
            result->vt = VT_DISPATCH;
            result->pdispVal = child.get();
            child->AddRef();
        }
        return S_OK;
    }
    // Atomic because the caller's thread may read it while the object belongs to another.
    std::atomic<DWORD> thread{0};
    HRESULT callbackResult = E_UNEXPECTED;
    ComPtr<Recorder> child;
};

HRESULT CallRecorder(IDispatch* target, IDispatch* argument = nullptr, VARIANT* result = nullptr) {
    VARIANT arg{};
    arg.vt = VT_DISPATCH;
    arg.pdispVal = argument;
    // With no argument the count is 0, so Invoke does not look at arg, although the pointer to it
    // is passed.
    DISPPARAMS params{&arg, nullptr, argument ? 1u : 0u, 0};
    return target->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, result, nullptr, nullptr);
}

class ApartmentTest : public ::testing::Test {
  protected:
    // The proxy has to be known before an ICounter is marshalled out of a single-threaded
    // apartment; without one, marshalling fails with E_NOINTERFACE, as MarshallingRules shows for
    // ITestThing.
    static void SetUpTestSuite() { com::RegisterInterfaceProxy<ICounter, CounterProxy>(); }
    // Expecting S_OK and not S_FALSE also catches an earlier test that left this thread
    // initialised.
    void SetUp() override { ASSERT_EQ(CoInitialize(nullptr), S_OK); }
    void TearDown() override { CoUninitialize(); }

    // Callers pass the stream on with detach, because CoGetInterfaceAndReleaseStream releases it.
    static ComPtr<IStream> Marshal(REFIID iid, IUnknown* object) {
        ComPtr<IStream> stream;
        EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(iid, object, stream.put()), S_OK);
        return stream;
    }

    // Waits for the event while letting calls into this apartment.
    static void PumpUntil(HANDLE event) {
        // Starts at a value the wait cannot give for one handle, so the 0 checked below must have
        // been written by the call.
        DWORD index = 99;
        ASSERT_EQ(CoWaitForMultipleHandles(0, 10000, 1, &event, &index), S_OK);
        EXPECT_EQ(index, 0u);
    }
};

TEST(Apartment, InitialisationCountsAndModes) {
    // A fresh thread starts with no initialisations, whatever the test runner's thread has done.
    std::thread([] {
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), RPC_E_CHANGED_MODE);
        EXPECT_FALSE(com::InSingleThreadedApartment());
        // The refused call above did not count, so two successes need exactly two CoUninitialize
        // calls.
        CoUninitialize();
        EXPECT_NE(com::CurrentApartment(), nullptr);  // one more CoUninitialize to go
        CoUninitialize();
        EXPECT_EQ(com::CurrentApartment(), nullptr);
        EXPECT_EQ(CoInitialize(nullptr), S_OK);  // a new mode once left
        EXPECT_TRUE(com::InSingleThreadedApartment());
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
        CoUninitialize();
        EXPECT_EQ(CoInitializeEx(reinterpret_cast<LPVOID>(1), 0), E_INVALIDARG);
    }).join();
}

TEST(Apartment, ThreadsWithoutCoInitializeJoinTheMultithreadedApartmentWhileItExists) {
    HANDLE entered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE leave = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Keeps the multithreaded apartment in being between the two events: entered shows that it
    // exists before the first probe, and leave holds the thread inside until the probe is over.
    std::thread member([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        SetEvent(entered);
        WaitForSingleObject(leave, INFINITE);
        CoUninitialize();
    });
    WaitForSingleObject(entered, INFINITE);
    std::thread([] { EXPECT_NE(com::CurrentApartment(), nullptr); }).join();
    SetEvent(leave);
    member.join();
    // The only member has left and been joined, so the apartment is gone and the same question now
    // gives null.
    std::thread([] {
        EXPECT_EQ(com::CurrentApartment(), nullptr);
        ComPtr<IUnknown> object;
        EXPECT_EQ(
            CoCreateInstance(IID_ICounter, nullptr, CLSCTX_ALL, IID_IUnknown, object.put_void()),
            CO_E_NOTINITIALIZED);
    }).join();
    CloseHandle(entered);
    CloseHandle(leave);
}

TEST_F(ApartmentTest, CallsFromAnotherThreadRunOnTheOwnerThreadDuringAPumpingWait) {
    auto counter = make_com<Counter>();
    ComPtr<IStream> stream = Marshal(IID_ICounter, counter.get());
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD ranOn = 0;
    HRESULT hr = E_FAIL;
    bool sawProxy = false;
    std::thread worker([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        ComPtr<ICounter> proxy;
        hr = CoGetInterfaceAndReleaseStream(stream.detach(), IID_ICounter, proxy.put_void());
        if (SUCCEEDED(hr)) {
            // Comparing pointers shows that the worker did not get the bare object, which it could
            // have called on the wrong thread.
            sawProxy = proxy.get() != counter.get();
            hr = proxy->Add(5, &ranOn);
        }
        // Released before the event is set, while the owner is still pumping, so anything the
        // release needs from the owner thread can still run.
        proxy = nullptr;
        SetEvent(done);
        CoUninitialize();
    });
    // Add is queued to this thread and runs inside this wait; a plain wait here would leave both
    // threads blocked.
    PumpUntil(done);
    worker.join();
    EXPECT_EQ(hr, S_OK);
    EXPECT_TRUE(sawProxy);
    EXPECT_EQ(ranOn, GetCurrentThreadId());
    EXPECT_EQ(counter->total, 5);
    CloseHandle(done);
}

TEST_F(ApartmentTest, TheOwnersMessageLoopRunsCallsToo) {
    auto counter = make_com<Counter>();
    ComPtr<IStream> stream = Marshal(IID_ICounter, counter.get());
    DWORD owner = GetCurrentThreadId();
    DWORD ranOn = 0;
    std::thread worker([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        ComPtr<ICounter> proxy;
        CoGetInterfaceAndReleaseStream(stream.detach(), IID_ICounter, proxy.put_void());
        proxy->Add(1, &ranOn);
        proxy = nullptr;
        // Posted once the call has returned, so the owner's loop cannot end before Add has run.
        PostThreadMessageW(owner, WM_USER, 0, 0);
        CoUninitialize();
    });
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message != WM_USER) DispatchMessageW(&msg);
    worker.join();
    EXPECT_EQ(ranOn, owner);
}

// The caller's thread waits for Invoke on the test thread, which in turn calls the callback that
// lives on the caller's thread. That inner call can finish only because the waiting caller runs
// tasks for its own apartment.
TEST_F(ApartmentTest, CallsBetweenTwoSingleThreadedApartmentsReenterTheWaitingCaller) {
    auto served = make_com<Recorder>();
    ComPtr<IStream> stream = Marshal(IID_IDispatch, served.get());
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD callerThread = 0, callbackThread = 0, childThread = 0;
    HRESULT hr = E_FAIL, childHr = E_FAIL;
    std::thread caller([&] {
        CoInitialize(nullptr);
        callerThread = GetCurrentThreadId();
        ComPtr<IDispatch> proxy;
        CoGetInterfaceAndReleaseStream(stream.detach(), IID_IDispatch, proxy.put_void());
        auto callback = make_com<Recorder>();
        VARIANT result{};
        hr = CallRecorder(proxy.get(), callback.get(), &result);
        // Read here because the callback object does not outlive this thread's function.
        callbackThread = callback->thread;
        if (SUCCEEDED(hr) && result.vt == VT_DISPATCH) {
            // The returned object lives in the owner's apartment too.
            childHr = CallRecorder(result.pdispVal);
            result.pdispVal->Release();
        }
        proxy = nullptr;
        SetEvent(done);
        CoUninitialize();
    });
    PumpUntil(done);
    caller.join();
    // A missing child gives 0, which is no thread's id, so the comparison below fails without a
    // null pointer being followed.
    childThread = served->child ? DWORD(served->child->thread) : 0;
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(served->thread, GetCurrentThreadId());
    EXPECT_EQ(served->callbackResult, S_OK);
    EXPECT_EQ(callbackThread, callerThread);
    EXPECT_EQ(childHr, S_OK);
    EXPECT_EQ(childThread, GetCurrentThreadId());
    CloseHandle(done);
}

TEST_F(ApartmentTest, CallsFailOnceTheOwnerApartmentEnds) {
    bool destroyed = false;
    ComPtr<ICounter> proxy;
    {
        // The local references end with this block. From then on the object lives only by what
        // marshalling holds, so destroyed turns true when the apartment lets go of it.
        auto counter = make_com<Counter>(&destroyed);
        ComPtr<IStream> stream = Marshal(IID_ICounter, counter.get());
        std::thread([&] {
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            CoGetInterfaceAndReleaseStream(stream.detach(), IID_ICounter, proxy.put_void());
            CoUninitialize();
        }).join();
    }
    ASSERT_TRUE(proxy);
    // A call waiting in the queue when the owner leaves COM fails.
    HRESULT pending = E_FAIL;
    std::thread worker([&] {
        DWORD ignored = 0;
        pending = proxy->Add(1, &ignored);
    });
    // Waits until the worker's call is in the queue but does not run it. With no handles,
    // WAIT_OBJECT_0 + 0 means that a task has arrived, so success here is the task and not a
    // handle.
    ASSERT_EQ(win32::WaitForObjectsOrThreadTask(0, nullptr, false, 10000), WAIT_OBJECT_0);
    // Shutdown gives up the queued call, which wakes the worker with RPC_E_DISCONNECTED; the join
    // below relies on that.
    CoUninitialize();
    worker.join();
    EXPECT_EQ(pending, RPC_E_DISCONNECTED);
    EXPECT_TRUE(destroyed);  // released by its own apartment as it ended
    DWORD ignored = 0;
    std::thread([&] { EXPECT_EQ(proxy->Add(1, &ignored), RPC_E_DISCONNECTED); }).join();
    proxy = nullptr;
    // Clears the task left in the queue. Its call is already settled, so running it does not reach
    // the counter.
    win32::RunThreadTasks();
    ASSERT_EQ(CoInitialize(nullptr), S_OK);  // for TearDown
}

// The test thread sits in join and lets nothing in, so after 20 milliseconds the call is still
// pending and can be given up. The null thread id does no harm because Add, which would write
// through it, never runs.
TEST_F(ApartmentTest, ACallThatNeverStartsTimesOut) {
    auto counter = make_com<Counter>();
    com::ApartmentPtr home = com::CurrentApartment();
    HRESULT hr = E_FAIL;
    std::thread([&] {
        hr = com::ApartmentCall(
            home, [&] { return counter->Add(1, nullptr); }, 20);
    }).join();
    EXPECT_EQ(hr, RPC_E_TIMEOUT);
    // The task itself is still queued and counts as one run, but its state is Done, so it returns
    // without touching the lambda, which no longer exists.
    EXPECT_EQ(win32::RunThreadTasks(), 1u);  // the given-up call does not run
    EXPECT_EQ(counter->total, 0);
}

TEST_F(ApartmentTest, FreeThreadedObjectsCrossAsThemselves) {
    // Marked free-threaded.
    auto agile = make_com<FreeCounter>();
    ComPtr<IStream> stream = Marshal(IID_ICounter, static_cast<ICounter*>(agile.get()));
    ComPtr<ICounter> received;
    // This thread is blocked in join meanwhile, so the pointer has to cross without a call to the
    // owner.
    std::thread([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        EXPECT_EQ(
            CoGetInterfaceAndReleaseStream(stream.detach(), IID_ICounter, received.put_void()),
            S_OK);
        CoUninitialize();
    }).join();
    EXPECT_EQ(received.get(), static_cast<ICounter*>(agile.get()));

    // Made in the multithreaded apartment.
    std::thread([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        auto counter = make_com<Counter>();
        ComPtr<IStream> fromMta = Marshal(IID_ICounter, counter.get());
        ComPtr<ICounter> back;
        std::thread([&] {
            CoInitialize(nullptr);
            CoGetInterfaceAndReleaseStream(fromMta.detach(), IID_ICounter, back.put_void());
            CoUninitialize();
        }).join();
        EXPECT_EQ(back.get(), static_cast<ICounter*>(counter.get()));
        // Dropped while this thread is still in COM.
        back = nullptr;
        CoUninitialize();
    }).join();
}

TEST_F(ApartmentTest, MarshallingRules) {
    auto thing = make_com<TestThing>();
    ComPtr<IStream> stream;
    // No proxy for ITestThing: an apartment object cannot leave with it.
    EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_ITestThing, thing.get(), stream.put()),
              E_NOINTERFACE);
    // Nor with an interface it lacks.
    EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IDispatch, thing.get(), stream.put()),
              E_NOINTERFACE);
    // Unmarshalled in its own apartment it is the object itself.
    stream = Marshal(IID_IUnknown, thing.get());
    ComPtr<ITestThing> same;
    EXPECT_EQ(CoGetInterfaceAndReleaseStream(stream.detach(), IID_ITestThing, same.put_void()),
              S_OK);
    EXPECT_EQ(same.get(), static_cast<ITestThing*>(thing.get()));

    // Normal data is used once; table data until released.
    ComPtr<IStream> table = Marshal(IID_IUnknown, thing.get());
    // Stays at offset 0. Reading or writing moves the stream's position, so each step below seeks
    // back to the start first.
    LARGE_INTEGER start{};
    ASSERT_EQ(table->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(CoMarshalInterface(table.get(), IID_IUnknown, thing.get(), MSHCTX_INPROC, nullptr,
                                 MSHLFLAGS_TABLESTRONG),
              S_OK);
    // Two rounds show that the first unmarshalling did not use the table data up.
    for (int i = 0; i < 2; ++i) {
        table->Seek(start, STREAM_SEEK_SET, nullptr);
        ComPtr<IUnknown> again;
        EXPECT_EQ(CoUnmarshalInterface(table.get(), IID_IUnknown, again.put_void()), S_OK);
    }
    table->Seek(start, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(CoReleaseMarshalData(table.get()), S_OK);
    table->Seek(start, STREAM_SEEK_SET, nullptr);
    ComPtr<IUnknown> gone;
    // The bytes in the stream are unchanged; what has gone is the registration they refer to.
    EXPECT_EQ(CoUnmarshalInterface(table.get(), IID_IUnknown, gone.put_void()),
              CO_E_OBJNOTCONNECTED);

    // Garbage is refused; threads outside COM cannot marshal.
    ComPtr<IStream> junk = Marshal(IID_IUnknown, thing.get());
    junk->Seek(start, STREAM_SEEK_SET, nullptr);
    // Overwrites the first 16 bytes of valid data. The expected E_INVALIDARG tells malformed data
    // apart from well-formed data whose object is gone, which gave CO_E_OBJNOTCONNECTED above.
    junk->Write("garbage-garbage!", 16, nullptr);
    junk->Seek(start, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(CoUnmarshalInterface(junk.get(), IID_IUnknown, gone.put_void()), E_INVALIDARG);
    // The fixture's apartment is single-threaded, so there is no multithreaded one for this thread
    // to fall back on.
    std::thread([&] {
        ComPtr<IStream> none;
        EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IUnknown, thing.get(), none.put()),
                  CO_E_NOTINITIALIZED);
    }).join();
}

}  // namespace
