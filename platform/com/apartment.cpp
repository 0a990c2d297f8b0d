/*
 * Carries calls between apartments: a call for a single-threaded apartment becomes a task in its
 * owner thread's queue while the caller waits on an event. Caller, owner thread and ending
 * apartment share one CallState, whose mutex lets just one of them settle a call that has not
 * started. Waits made in a single-threaded apartment run queued tasks meanwhile, so two apartments
 * can call into each other without deadlock. Per-thread state counts initialisations; the
 * multithreaded apartment ends when its last counted thread leaves.
 */
#include "platform/com/apartment.h"

#include <new>
#include <utility>
#include <vector>

#include "platform/com/comptr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/message_filter.h"
#include "platform/win32/kernel_object.h"
#include "platform/win32/message_queue.h"

namespace com {

namespace {

// An exception thrown on the owner thread would unwind that thread's message loop instead of
// reaching the caller, so it is turned into a result here.
HRESULT InvokeGuarded(const std::function<HRESULT()>& call) {
    try {
        return call();
    } catch (const HResultError& error) {
        return error.Hr();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

}  // namespace

// One call posted to another apartment: pending until the owner thread
// starts it, then running, then done. A pending call can be given up (by a
// caller's time-out or by the end of the apartment); a running one cannot,
// because it works on the caller's arguments.
class CallState {
  public:
    // Keeps only a pointer to the caller's function, which must outlive any run; ApartmentCall
    // ensures this by not returning while the call runs. A failed event creation throws bad_alloc,
    // which ApartmentCall reports as E_OUTOFMEMORY.
    explicit CallState(const std::function<HRESULT()>* call)
        : call_(call), done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        if (!done_) throw std::bad_alloc();
    }
    ~CallState() { CloseHandle(done_); }
    CallState(const CallState&) = delete;
    CallState& operator=(const CallState&) = delete;

    void Run() {
        {
            std::lock_guard lock(mutex_);
            if (state_ != State::Pending) return;
            state_ = State::Running;
        }
        // The mutex is not held here, so a GiveUp from another thread returns false at once
        // instead of blocking until the call ends.
        HRESULT hr = InvokeGuarded(*call_);
        std::lock_guard lock(mutex_);
        FinishLocked(hr);
    }

    // True when the call had not started and now never will.
    bool GiveUp(HRESULT hr) {
        std::lock_guard lock(mutex_);
        if (state_ != State::Pending) return false;
        FinishLocked(hr);
        return true;
    }

    HANDLE doneEvent() const { return done_; }
    HRESULT Result() const {
        std::lock_guard lock(mutex_);
        return result_;
    }

  private:
    enum class State { Pending, Running, Done };

    // Needs mutex_ held. The result is stored before the event is set, so a woken waiter cannot
    // read the initial E_UNEXPECTED.
    void FinishLocked(HRESULT hr) {
        state_ = State::Done;
        result_ = hr;
        SetEvent(done_);
    }

    const std::function<HRESULT()>* call_;
    HANDLE done_;
    mutable std::mutex mutex_;
    State state_ = State::Pending;
    HRESULT result_ = E_UNEXPECTED;
};

namespace {

class CallTask : public win32::ThreadTask {
  public:
    explicit CallTask(std::shared_ptr<CallState> state) : state_(std::move(state)) {}
    // A task destroyed unrun means the owner thread ended.
    ~CallTask() override { state_->GiveUp(RPC_E_DISCONNECTED); }
    void Run() override { state_->Run(); }

  private:
    std::shared_ptr<CallState> state_;
};

class PostedWork : public win32::ThreadTask {
  public:
    PostedWork(ApartmentPtr home, std::function<void()> work)
        : home_(std::move(home)), work_(std::move(work)) {}
    void Run() override {
        // Checked again here because the apartment can end between posting and running; home_
        // keeps the object valid for the question.
        if (home_->Alive()) work_();
    }

  private:
    ApartmentPtr home_;
    std::function<void()> work_;
};

// The process's multithreaded apartment, while threads are in it.
struct MultiThreadedApartment {
    std::mutex mutex;
    ApartmentPtr apartment;
    int threads = 0;
};
// Never deleted, so threads that leave COM while the process is exiting still find a valid mutex.
MultiThreadedApartment& mta() {
    static MultiThreadedApartment* instance = new MultiThreadedApartment;
    return *instance;
}

ApartmentPtr EnterMta() {
    auto& m = mta();
    std::lock_guard lock(m.mutex);
    // Created before the count goes up: if the allocation throws, the count still matches the
    // threads inside.
    if (!m.apartment) m.apartment = std::make_shared<Apartment>(Apartment::Kind::MultiThreaded, 0);
    ++m.threads;
    return m.apartment;
}

void LeaveMta() {
    ApartmentPtr ending;
    {
        auto& m = mta();
        std::lock_guard lock(m.mutex);
        // Taken out under the lock, so a thread entering from now on gets a new apartment.
        // Shutdown runs after the lock is released, because its work may ask for the current
        // apartment, which locks the same mutex.
        if (--m.threads == 0) ending = std::exchange(m.apartment, nullptr);
    }
    if (ending) ending->Shutdown();
}

ApartmentPtr CurrentMta() {
    auto& m = mta();
    std::lock_guard lock(m.mutex);
    return m.apartment;
}

struct ThreadComState {
    int initCount = 0;
    ApartmentPtr apartment;

    ~ThreadComState() {
        if (initCount > 0) Leave();
    }

    void Leave() {
        // Cleared before Shutdown, so shutdown work that asks for the current apartment is not
        // given the one that is ending.
        initCount = 0;
        ApartmentPtr ending = std::exchange(apartment, nullptr);
        if (ending->SingleThreaded())
            ending->Shutdown();
        else
            LeaveMta();
    }
};

ThreadComState& ThreadState();

// Waits; a single-threaded apartment meanwhile runs the calls made to it, and
// tells its message filter of other messages that arrive.
DWORD PumpingWait(DWORD count, const HANDLE* handles, bool waitAll, DWORD milliseconds) {
    if (!InSingleThreadedApartment())
        return win32::WaitForObjects(handles, count, waitAll, milliseconds);
    const ULONGLONG start = GetTickCount64();
    // A fixed deadline keeps the calls run in between from extending the wait. With start 5000 and
    // a time-out of 10000 it is 15000; after a call that ends at 12000, 3000 remain. Past the
    // deadline the remainder is 0, and the handles are still checked once more.
    const ULONGLONG deadline = milliseconds == INFINITE ? 0 : start + milliseconds;
    for (;;) {
        DWORD remaining = INFINITE;
        if (milliseconds != INFINITE) {
            ULONGLONG now = GetTickCount64();
            remaining = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
        }
        // Looked up afresh each round, since a task run by the previous one may have changed the
        // filter.
        ComPtr<IMessageFilter> filter(CurrentMessageFilter());
        // With a filter every new message wakes the wait; without one only calls do. A look at
        // the queue (the filter's below, or the caller's) makes a waiting call old input, which
        // would not wake the filter's wait: waiting calls run first.
        if (filter) win32::RunThreadTasks();
        DWORD result =
            filter ? MsgWaitForMultipleObjectsEx(count, handles, remaining, QS_ALLPOSTMESSAGE,
                                                 waitAll ? MWMO_WAITALL : 0)
                   : win32::WaitForObjectsOrThreadTask(count, handles, waitAll, remaining);
        // Index count means input or a task arrived, not a handle: with one handle, 0 is the
        // handle and 1 the queue. Time-outs and failures are returned as they are.
        if (result != WAIT_OBJECT_0 + count) return result;
        win32::RunThreadTasks();
        MSG pending;
        // The wake may have been for a task that has just run, so the filter hears only of a
        // message still queued. PM_NOREMOVE leaves it there, and the time passed on counts from
        // the start of the whole wait.
        if (filter && PeekMessageW(&pending, nullptr, 0, 0, PM_NOREMOVE | PM_NOYIELD))
            filter->MessagePending(0, static_cast<DWORD>(GetTickCount64() - start),
                                   PENDINGTYPE_TOPLEVEL);
    }
}

ThreadComState& ThreadState() {
    // The queue first, so that it outlives the apartment at thread exit.
    win32::EnsureMessageQueue();
    thread_local ThreadComState state;
    return state;
}

}  // namespace

bool Apartment::Alive() const {
    std::lock_guard lock(mutex_);
    return alive_;
}

bool Apartment::IsCurrentThreadInside() const {
    // Any thread may call straight into the multithreaded apartment, so nothing is ever posted to
    // its thread id of 0.
    if (!SingleThreaded()) return true;
    return threadId_ == GetCurrentThreadId();
}

bool Apartment::OnShutdown(const void* key, std::function<void()> work) {
    std::lock_guard lock(mutex_);
    if (!alive_) return false;
    // A second registration under the same key replaces the first.
    shutdownWork_[key] = std::move(work);
    return true;
}

void Apartment::CancelOnShutdown(const void* key) {
    std::lock_guard lock(mutex_);
    shutdownWork_.erase(key);
}

bool Apartment::TrackCall(const std::shared_ptr<CallState>& call) {
    std::lock_guard lock(mutex_);
    // Checked under the lock that Shutdown takes to empty the set, so a call is either refused
    // here or given up there.
    if (!alive_) return false;
    pendingCalls_.insert(call);
    return true;
}

void Apartment::UntrackCall(const std::shared_ptr<CallState>& call) {
    std::lock_guard lock(mutex_);
    pendingCalls_.erase(call);
}

void Apartment::Shutdown() {
    std::set<std::shared_ptr<CallState>> calls;
    std::map<const void*, std::function<void()>> work;
    {
        std::lock_guard lock(mutex_);
        alive_ = false;
        calls.swap(pendingCalls_);
        work.swap(shutdownWork_);
    }
    // Both steps run without the mutex, because the work may call back into OnShutdown or
    // CancelOnShutdown. Waiting callers are released first. The work runs in key order, not in
    // order of registration, and a second Shutdown finds both containers empty.
    for (auto& call : calls) call->GiveUp(RPC_E_DISCONNECTED);
    for (auto& [key, item] : work) item();
}

ApartmentPtr CurrentApartment() {
    ThreadComState& state = ThreadState();
    if (state.initCount > 0) return state.apartment;
    return CurrentMta();
}

bool InSingleThreadedApartment() {
    ThreadComState& state = ThreadState();
    return state.initCount > 0 && state.apartment->SingleThreaded();
}

HRESULT ApartmentCall(const ApartmentPtr& home, const std::function<HRESULT()>& call,
                      DWORD milliseconds) {
    if (!home || !home->Alive()) return RPC_E_DISCONNECTED;
    if (home->IsCurrentThreadInside()) return InvokeGuarded(call);

    std::shared_ptr<CallState> state;
    try {
        state = std::make_shared<CallState>(&call);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // The apartment may have ended since the check above; this one decides.
    if (!home->TrackCall(state)) return RPC_E_DISCONNECTED;
    if (!win32::PostThreadTask(home->ThreadId(), std::make_unique<CallTask>(state))) {
        home->UntrackCall(state);
        return RPC_E_DISCONNECTED;
    }

    HANDLE done = state->doneEvent();
    // On time-out GiveUp settles a call still pending. If it returns false, the owner thread may
    // be using the caller's arguments, so returning now would leave them dangling; if the call has
    // just finished, the second wait returns at once.
    if (PumpingWait(1, &done, false, milliseconds) != WAIT_OBJECT_0 &&
        !state->GiveUp(RPC_E_TIMEOUT))
        PumpingWait(1, &done, false, INFINITE);  // it started: wait for its end
    home->UntrackCall(state);
    return state->Result();
}

void ApartmentPost(const ApartmentPtr& home, std::function<void()> work) {
    if (!home || !home->Alive()) return;
    if (home->IsCurrentThreadInside()) {
        // Runs before ApartmentPost returns, and an exception from it reaches the poster directly.
        work();
        return;
    }
    win32::PostThreadTask(home->ThreadId(), std::make_unique<PostedWork>(home, std::move(work)));
}

}  // namespace com

HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit) {
    if (reserved) return E_INVALIDARG;
    auto& state = com::ThreadState();
    // Only this bit picks the kind: 0x6 is single-threaded, 0x4 multithreaded.
    const bool singleThreaded = (coInit & COINIT_APARTMENTTHREADED) != 0;
    if (state.initCount > 0) {
        if (state.apartment->SingleThreaded() != singleThreaded) return RPC_E_CHANGED_MODE;
        ++state.initCount;
        return S_FALSE;
    }
    try {
        state.apartment = singleThreaded
                              ? std::make_shared<com::Apartment>(
                                    com::Apartment::Kind::SingleThreaded, GetCurrentThreadId())
                              : com::EnterMta();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // Set only once the apartment exists, so a failed allocation leaves the thread outside COM.
    state.initCount = 1;
    return S_OK;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
    auto& state = com::ThreadState();
    // Surplus calls do nothing. A CoInitializeEx refused with RPC_E_CHANGED_MODE did not raise the
    // count and needs no matching call.
    if (state.initCount == 0) return;
    if (--state.initCount == 0) {
        state.initCount = 1;  // leave() expects a live apartment
        state.Leave();
        com::ReleaseMessageFilter();
    }
}

HRESULT CoWaitForMultipleHandles(DWORD flags, DWORD milliseconds, ULONG count,
                                 const HANDLE* handles, LPDWORD index) {
    if (!index) return E_INVALIDARG;
    if (count == 0 || !handles) return RPC_E_NO_SYNC;
    // The message queue takes one of the wait slots, so 63 handles are the most that fit.
    if (count >= MAXIMUM_WAIT_OBJECTS) return E_INVALIDARG;
    DWORD result = com::PumpingWait(count, handles, (flags & COWAIT_WAITALL) != 0, milliseconds);
    if (result == WAIT_TIMEOUT) return RPC_S_CALLPENDING;
    if (result == WAIT_FAILED) return E_INVALIDARG;
    *index = result;
    return S_OK;
}
