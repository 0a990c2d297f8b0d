// COM apartments: CoInitialize per thread, the single-threaded apartment of
// a thread (its calls arrive through the thread's message queue) and the one
// multithreaded apartment of the process, and waits that let calls in.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/com/unknown.h"
#include "platform/win32/sync.h"

constexpr DWORD COINIT_MULTITHREADED = 0x0;
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
constexpr DWORD COINIT_DISABLE_OLE1DDE = 0x4;
constexpr DWORD COINIT_SPEED_OVER_MEMORY = 0x8;

// S_OK for the first call on a thread, S_FALSE when the thread is already in
// an apartment of that kind (each success needs its CoUninitialize),
// RPC_E_CHANGED_MODE when it is in the other kind.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
// A single-threaded apartment.
HRESULT CoInitialize(LPVOID reserved);
// The last call of a thread leaves its apartment: class objects it
// registered are revoked, objects it handed to other apartments are released
// and calls still waiting for it fail with RPC_E_DISCONNECTED.
void CoUninitialize();

constexpr DWORD COWAIT_WAITALL = 0x1;
constexpr DWORD COWAIT_ALERTABLE = 0x2;
constexpr DWORD COWAIT_INPUTAVAILABLE = 0x4;

// Waits for handles; a single-threaded apartment meanwhile runs the calls
// other threads make on its objects (other messages stay queued). S_OK with
// the WaitForMultipleObjects result in *index, RPC_S_CALLPENDING on time-out.
HRESULT CoWaitForMultipleHandles(DWORD flags, DWORD milliseconds, ULONG count,
                                 const HANDLE* handles, LPDWORD index);

namespace com {

class CallState;

class Apartment : public std::enable_shared_from_this<Apartment> {
  public:
    enum class Kind { SingleThreaded, MultiThreaded };

    Apartment(Kind kind, DWORD threadId) : kind_(kind), threadId_(threadId) {}
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;

    Kind kind() const { return kind_; }
    bool SingleThreaded() const { return kind_ == Kind::SingleThreaded; }
    // The owner thread of a single-threaded apartment; 0 for the MTA.
    DWORD ThreadId() const { return threadId_; }
    bool Alive() const;
    // True when calls on this apartment's objects may run on the calling thread.
    bool IsCurrentThreadInside() const;

    // Work to do in this apartment when it ends (on the thread that ends
    // it), under a key to cancel it by. False when the apartment has ended.
    bool OnShutdown(const void* key, std::function<void()> work);
    void CancelOnShutdown(const void* key);

    // Ends the apartment: refuses new calls, fails the waiting ones and runs
    // the shutdown work.
    void Shutdown();

    // Calls posted to the owner thread and not yet finished; false when the
    // apartment has ended.
    bool TrackCall(const std::shared_ptr<CallState>& call);
    void UntrackCall(const std::shared_ptr<CallState>& call);

  private:
    const Kind kind_;
    const DWORD threadId_;
    mutable std::mutex mutex_;
    bool alive_ = true;
    std::map<const void*, std::function<void()>> shutdownWork_;
    std::set<std::shared_ptr<CallState>> pendingCalls_;
};
using ApartmentPtr = std::shared_ptr<Apartment>;

// The apartment of the calling thread: its own, or the process's MTA when
// the thread has not initialised COM but another thread has entered the MTA
// (the implicit MTA); null otherwise.
ApartmentPtr CurrentApartment();
// True when the calling thread runs in a single-threaded apartment.
bool InSingleThreadedApartment();

// Runs `call` in the apartment `home`: at once when the calling thread may
// enter it, otherwise posted to the owner thread's queue while the caller
// waits (a single-threaded caller meanwhile runs calls made to its own
// apartment). RPC_E_DISCONNECTED when the apartment ends before the call
// ran; RPC_E_TIMEOUT when the time-out passed before the call started (once
// started, a call is always waited for). Exceptions from `call` become
// HRESULTs.
HRESULT ApartmentCall(const ApartmentPtr& home, const std::function<HRESULT()>& call,
                      DWORD milliseconds = INFINITE);
// Runs `work` in the apartment `home` without waiting; dropped when the
// apartment has ended.
void ApartmentPost(const ApartmentPtr& home, std::function<void()> work);

}  // namespace com
