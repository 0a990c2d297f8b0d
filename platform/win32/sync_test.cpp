/*
 * Checks the waiting, thread and atomic calls by what a caller can observe: return values,
 * GetLastError and which objects are still signalled afterwards. Two parameterised suites cover
 * the release of waiters and waits on several events; the single tests cover threads, handles,
 * semaphores, mutexes, named objects, critical sections, ticks and interlocked arithmetic. A
 * successful wait changes an auto-reset event, a semaphore or a mutex, so the order of the waits
 * in a test is part of what it checks. Waits that must succeed are given kSafety or zero, and zero
 * or kBrief serves for those that must time out.
 */
#include "platform/win32/sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/errors.h"
#include "platform/win32/last_error.h"
#include "platform/win32/unique_handle.h"

using win32::UniqueHandle;

namespace {

// Long enough never to expire on a loaded machine; only a fault reaches it.
constexpr DWORD kSafety = 10000;
// A short wait that must expire: only a fault would end it early.
constexpr DWORD kBrief = 50;

struct EventCase {
    const char* name;
    BOOL manualReset;
    // How many of the three waiters one SetEvent lets through: one for auto-reset, all three for
    // manual-reset.
    int wakesPerSet;
};

class EventWakes : public testing::TestWithParam<EventCase> {};

// Three threads wait on one event; each set releases as many as the reset
// mode allows, and an auto-reset event goes to the one waiter it wakes.
TEST_P(EventWakes, ReleasesWaitersByResetMode) {
    const EventCase& c = GetParam();
    UniqueHandle event(CreateEventW(nullptr, c.manualReset, FALSE, nullptr));
    // Counts the waiters that got through. It starts at 0, so each successful wait on it stands
    // for exactly one released thread.
    UniqueHandle woken(CreateSemaphoreW(nullptr, 0, 3, nullptr));
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&] {
            ASSERT_EQ(WaitForSingleObject(event.get(), kSafety), WAIT_OBJECT_0);
            ReleaseSemaphore(woken.get(), 1, nullptr);
        });
    }
    int released = 0;
    // Auto-reset goes round three times with one wake each; manual-reset goes round once with
    // three. The wakes are collected before the next SetEvent because setting an event that is
    // already set adds nothing, so two quick sets could release only one thread.
    while (released < 3) {
        ASSERT_TRUE(SetEvent(event.get()));
        for (int i = 0; i < c.wakesPerSet; ++i) {
            ASSERT_EQ(WaitForSingleObject(woken.get(), kSafety), WAIT_OBJECT_0);
            ++released;
        }
        // Once all three are through nobody is left to be woken wrongly, so the last round skips
        // the brief wait.
        if (released < 3) {
            EXPECT_EQ(WaitForSingleObject(woken.get(), kBrief), WAIT_TIMEOUT);
        }
    }
    for (auto& t : waiters) t.join();
    // A manual-reset event stays set; an auto-reset one was consumed.
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), c.manualReset ? WAIT_OBJECT_0 : WAIT_TIMEOUT);
}

INSTANTIATE_TEST_SUITE_P(Sync, EventWakes,
                         testing::Values(EventCase{"AutoReset", FALSE, 1},
                                         EventCase{"ManualReset", TRUE, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WaitCase {
    const char* name;
    unsigned signalled;  // bit i: auto-reset event i is set before the wait
    BOOL waitAll;
    DWORD expected;
    // The events still set after the wait, with the same bit order as signalled.
    unsigned leftSignalled;
};

class WaitMultiple : public testing::TestWithParam<WaitCase> {};

TEST_P(WaitMultiple, ReturnsIndexAndTakesOnlyWhatItReturns) {
    const WaitCase& c = GetParam();
    UniqueHandle events[3];
    // The wait call needs a plain array of handles; events keeps the ownership and must outlive
    // it.
    HANDLE handles[3];
    for (int i = 0; i < 3; ++i) {
        // With signalled 0b110 the shifts give 0, 1, 1, so events 1 and 2 start set and event 0
        // does not.
        events[i].reset(CreateEventW(nullptr, FALSE, (c.signalled >> i) & 1, nullptr));
        handles[i] = events[i].get();
    }
    // The timeout of zero makes this a poll. For 0b110 a wait for any returns index 1, the lowest
    // one set, and resets that event alone, leaving 0b100. A wait for all that cannot complete
    // takes nothing, so 0b011 stays 0b011.
    EXPECT_EQ(WaitForMultipleObjects(3, handles, c.waitAll, 0), c.expected);
    // Polling an auto-reset event also resets it, so each one is polled once, and only after the
    // wait under test.
    unsigned left = 0;
    for (int i = 0; i < 3; ++i)
        if (WaitForSingleObject(handles[i], 0) == WAIT_OBJECT_0) left |= 1u << i;
    EXPECT_EQ(left, c.leftSignalled);
}

INSTANTIATE_TEST_SUITE_P(
    Sync, WaitMultiple,
    testing::Values(WaitCase{"AnyNone", 0b000, FALSE, WAIT_TIMEOUT, 0b000},
                    WaitCase{"AnyThird", 0b100, FALSE, WAIT_OBJECT_0 + 2, 0b000},
                    WaitCase{"AnyLowestWins", 0b110, FALSE, WAIT_OBJECT_0 + 1, 0b100},
                    WaitCase{"AllIncomplete", 0b011, TRUE, WAIT_TIMEOUT, 0b011},
                    WaitCase{"AllComplete", 0b111, TRUE, WAIT_OBJECT_0, 0b000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sync, WaitAllCompletesWhenTheLastObjectIsSet) {
    UniqueHandle a(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    // Manual-reset, so that the main thread's own wait on b below could not take the signal away
    // from the waiter.
    UniqueHandle b(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HANDLE both[] = {a.get(), b.get()};
    // Starts as WAIT_FAILED so that a wait that never stored its result cannot pass for a success.
    std::atomic<DWORD> result{WAIT_FAILED};
    std::thread waiter([&] { result = WaitForMultipleObjects(2, both, TRUE, kSafety); });
    SetEvent(a.get());
    // b is still unset, so this must time out; it also gives the waiter time to enter its wait
    // with only a set.
    EXPECT_EQ(WaitForSingleObject(b.get(), kBrief), WAIT_TIMEOUT);
    SetEvent(b.get());
    // The result is final only after the join.
    waiter.join();
    EXPECT_EQ(result, WAIT_OBJECT_0);
    // Whether a was taken by the waiter or still set, it can be taken once at most.
    EXPECT_EQ(WaitForSingleObject(a.get(), 0), WAIT_TIMEOUT);
}

TEST(Sync, TimedWaitExpiresAndBadArgumentsFail) {
    UniqueHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    EXPECT_EQ(WaitForSingleObject(event.get(), kBrief), WAIT_TIMEOUT);
    // A null handle fails at once instead of timing out, and the reason is in the last error,
    // which has to be read before another call replaces it.
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // A wait for all refuses an array that names the same handle twice, even with a zero timeout.
    HANDLE twice[] = {event.get(), event.get()};
    EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
    // A count of zero is refused as well, although the array itself is valid.
    EXPECT_EQ(WaitForMultipleObjects(0, twice, FALSE, 0), WAIT_FAILED);
}

// Thread entry point. The parameter is the test's atomic flag, which has to outlive the thread;
// the 42 comes back through GetExitCodeThread and differs from STILL_ACTIVE.
DWORD RecordRun(LPVOID parameter) {
    static_cast<std::atomic<bool>*>(parameter)->store(true);
    return 42;
}

TEST(Sync, SuspendedThreadRunsOnlyAfterResume) {
    std::atomic<bool> ran{false};
    DWORD id = 0;
    UniqueHandle thread(CreateThread(nullptr, 0, RecordRun, &ran, CREATE_SUSPENDED, &id));
    ASSERT_TRUE(thread);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    // A suspended thread has not ended, so its handle is unsignalled and its exit code reads
    // STILL_ACTIVE.
    EXPECT_EQ(WaitForSingleObject(thread.get(), kBrief), WAIT_TIMEOUT);
    EXPECT_FALSE(ran);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread.get(), &code));
    EXPECT_EQ(code, STILL_ACTIVE);

    // ResumeThread returns the suspend count from before the call: 1 from CREATE_SUSPENDED here,
    // and 0 at the end of the test, when nothing is suspended any more.
    EXPECT_EQ(ResumeThread(thread.get()), 1u);
    ASSERT_EQ(WaitForSingleObject(thread.get(), kSafety), WAIT_OBJECT_0);
    EXPECT_TRUE(ran);
    // The handle stays valid and signalled after the thread has ended.
    EXPECT_EQ(WaitForSingleObject(thread.get(), 0), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeThread(thread.get(), &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(ResumeThread(thread.get()), 0u);
}

TEST(Sync, ClosedHandleIsInvalidAndDuplicatesKeepTheObject) {
    // Raw handles, because the test closes them itself and a UniqueHandle would close them a
    // second time.
    HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    HANDLE copy = nullptr;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), event, GetCurrentProcess(), &copy, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    EXPECT_TRUE(CloseHandle(event));
    // The event was created set, so this succeeds only if the object outlived its first handle.
    EXPECT_EQ(WaitForSingleObject(copy, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(copy));
    EXPECT_FALSE(CloseHandle(copy));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Sync, ThreadHandleClosedWhileRunningLetsItFinish) {
    // The thread gets this handle as its parameter, so it must stay open until the thread has set
    // it; the final wait sees to that.
    UniqueHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HANDLE thread = CreateThread(
        nullptr, 0, [](LPVOID p) -> DWORD { return SetEvent(static_cast<HANDLE>(p)) ? 0 : 1; },
        done.get(), CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    ResumeThread(thread);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_EQ(WaitForSingleObject(done.get(), kSafety), WAIT_OBJECT_0);
}

TEST(Sync, SemaphoreCountsUpToItsMaximum) {
    UniqueHandle semaphore(CreateSemaphoreW(nullptr, 2, 3, nullptr));
    EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), WAIT_TIMEOUT);
    LONG previous = -1;
    // The count is 0 after the two successful waits, so this raises it to 2.
    EXPECT_TRUE(ReleaseSemaphore(semaphore.get(), 2, &previous));
    EXPECT_EQ(previous, 0);
    // 2 + 2 would exceed the maximum of 3. The release is refused as a whole and the count stays
    // 2, which the next release reports as its previous value.
    EXPECT_FALSE(ReleaseSemaphore(semaphore.get(), 2, &previous));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TOO_MANY_POSTS));
    EXPECT_TRUE(ReleaseSemaphore(semaphore.get(), 1, &previous));
    EXPECT_EQ(previous, 2);
    // An initial count above the maximum creates nothing.
    EXPECT_EQ(CreateSemaphoreW(nullptr, 4, 3, nullptr), nullptr);
}

TEST(Sync, MutexIsRecursiveForItsOwnerOnly) {
    // Created already owned by this thread, so the wait below makes the ownership count 2 and two
    // releases are needed to free it.
    UniqueHandle mutex(CreateMutexW(nullptr, TRUE, nullptr));
    EXPECT_EQ(WaitForSingleObject(mutex.get(), 0), WAIT_OBJECT_0);
    // Tries the mutex from a fresh thread, since the owner's own wait would succeed. Joining first
    // makes both results readable here. A thread that did not get the mutex must also fail to
    // release it.
    auto otherThreadTakes = [&] {
        DWORD result = WAIT_FAILED;
        BOOL released = TRUE;
        std::thread([&] {
            result = WaitForSingleObject(mutex.get(), 0);
            released = ReleaseMutex(mutex.get());
        }).join();
        return std::pair(result, released);
    };
    EXPECT_EQ(otherThreadTakes(), std::pair(WAIT_TIMEOUT, FALSE));
    EXPECT_TRUE(ReleaseMutex(mutex.get()));
    // One release has brought the count from 2 to 1, so the mutex is still held.
    EXPECT_EQ(otherThreadTakes(), std::pair(WAIT_TIMEOUT, FALSE));
    EXPECT_TRUE(ReleaseMutex(mutex.get()));
    EXPECT_FALSE(ReleaseMutex(mutex.get()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
    // The helper released what it took, so the mutex is free and not abandoned when its thread
    // ends.
    EXPECT_EQ(otherThreadTakes(), std::pair(WAIT_OBJECT_0, TRUE));
}

TEST(Sync, MutexOfAnEndedThreadIsAbandoned) {
    UniqueHandle mutex(CreateMutexW(nullptr, FALSE, nullptr));
    // The thread ends while it owns the mutex.
    std::thread([&] { EXPECT_EQ(WaitForSingleObject(mutex.get(), 0), WAIT_OBJECT_0); }).join();
    // An abandoned wait still grants ownership, so a release is due. The abandonment is reported
    // once; the next wait returns plain WAIT_OBJECT_0.
    EXPECT_EQ(WaitForSingleObject(mutex.get(), kSafety), WAIT_ABANDONED_0);
    EXPECT_TRUE(ReleaseMutex(mutex.get()));
    EXPECT_EQ(WaitForSingleObject(mutex.get(), 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex.get()));
}

TEST(Sync, NamedObjectsAreSharedByName) {
    const std::u16string name = u"zt-sync-test-named";
    UniqueHandle first(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // The narrow and the wide name reach the same object. The auto-reset mode and the set state
    // asked for here are ignored because the event exists.
    UniqueHandle second(CreateEventA(nullptr, FALSE, TRUE, "zt-sync-test-named"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // The existing event keeps its own mode and state.
    EXPECT_EQ(WaitForSingleObject(second.get(), 0), WAIT_TIMEOUT);
    SetEvent(first.get());
    EXPECT_EQ(WaitForSingleObject(second.get(), 0), WAIT_OBJECT_0);
    // A second success shows that the event is still manual-reset, since an auto-reset one would
    // have been consumed by the wait before.
    EXPECT_EQ(WaitForSingleObject(second.get(), 0), WAIT_OBJECT_0);

    // Names are shared between kinds of object, so a mutex cannot take the name of an event.
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    // The name lives as long as any handle to the object, so both must go before it can be created
    // afresh.
    first.reset();
    second.reset();
    UniqueHandle fresh(CreateEventW(nullptr, TRUE, FALSE, name.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(WaitForSingleObject(fresh.get(), 0), WAIT_TIMEOUT);
}

TEST(Sync, CriticalSectionIsRecursive) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EXPECT_TRUE(TryEnterCriticalSection(&section));
    // Uses TryEnterCriticalSection because a blocking enter would never return while this thread
    // holds the section and waits in join. A successful entry is left on the same thread, as only
    // the owner may leave.
    auto otherThreadEnters = [&] {
        BOOL entered = FALSE;
        std::thread([&] {
            entered = TryEnterCriticalSection(&section);
            if (entered) LeaveCriticalSection(&section);
        }).join();
        return entered;
    };
    EXPECT_FALSE(otherThreadEnters());
    LeaveCriticalSection(&section);
    EXPECT_FALSE(otherThreadEnters());
    LeaveCriticalSection(&section);
    EXPECT_TRUE(otherThreadEnters());
    DeleteCriticalSection(&section);
}

TEST(Sync, TickCountAdvancesAcrossASleep) {
    ULONGLONG before = GetTickCount64();
    Sleep(20);
    EXPECT_GE(GetTickCount64() - before, 20u);
    // The unsigned 32-bit difference stays right when the tick count wraps: from 0xFFFFFFF0 to
    // 0x10 it gives 32. The bound of a minute shows that both clocks count from the same start.
    EXPECT_EQ(static_cast<DWORD>(GetTickCount() - static_cast<DWORD>(before)) < 60000u, true);
}

TEST(Sync, InterlockedOperations) {
    volatile LONG counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                InterlockedIncrement(&counter);
                InterlockedExchangeAdd(&counter, 2);
                InterlockedDecrement(&counter);
            }
        });
    for (auto& t : threads) t.join();
    // Each round adds 1 + 2 - 1 = 2, so 4 threads of 10000 rounds give 80000; a lost update would
    // leave another total.
    EXPECT_EQ(counter, 80000);
    // The old value is returned whether or not the exchange happens. Comparing with 1 leaves 80000
    // in place; comparing with 80000 stores the 5 that the next call returns.
    EXPECT_EQ(InterlockedCompareExchange(&counter, 5, 1), 80000);
    EXPECT_EQ(InterlockedCompareExchange(&counter, 5, 80000), 80000);
    EXPECT_EQ(InterlockedExchange(&counter, 7), 5);
    EXPECT_EQ(counter, 7);
}

}  // namespace
