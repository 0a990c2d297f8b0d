/*
 * Exercises each shim with tables of calls that the tests alter. OlderSystem empties the newer
 * entries and scripts the waits and peeks, so the slicing can be checked without real delays;
 * other tests use real events, messages and apartments. The tests that enter an apartment do so on
 * threads of their own.
 */
#include "framework/system_shims.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "platform/com/apartment.h"
#include "platform/win32/folders.h"

namespace {

// A system without the newer calls whose waits and queue the test scripts.
struct OlderSystem {
    struct Wait {
        DWORD count;
        BOOL waitAll;
        DWORD milliseconds;
        BOOL alertable;
    };
    std::vector<Wait> waits;
    std::vector<DWORD> waitResults;  // in turn; WAIT_TIMEOUT once used up
    int peeks = 0;
    int messageAfterPeeks = -1;  // the peek that finds a message; -1: never

    // Starts from the real table, so CoInitialize remains the system's own. The lambdas capture
    // this, so the OlderSystem must outlive the table it returns.
    SystemCalls Calls() {
        SystemCalls calls = SystemCalls::Current();
        calls.CoInitializeEx = nullptr;
        calls.CoSuspendClassObjects = nullptr;
        calls.MsgWaitForMultipleObjectsEx = nullptr;
        calls.WaitForMultipleObjectsEx = [this](DWORD count, const HANDLE*, BOOL waitAll,
                                                DWORD milliseconds, BOOL alertable) {
            waits.push_back({count, waitAll, milliseconds, alertable});
            // The wait has just been recorded, so size() is the number of this call counted from
            // one and size() - 1 its place in the script.
            return waits.size() <= waitResults.size() ? waitResults[waits.size() - 1]
                                                      : WAIT_TIMEOUT;
        };
        calls.PeekMessageA = [this](LPMSG, HWND, UINT, UINT, UINT removeFlags) {
            EXPECT_EQ(removeFlags, PM_NOREMOVE);
            // Counts before comparing: with messageAfterPeeks at 2, the second peek finds the
            // message, and -1 is never reached.
            return ++peeks == messageAfterPeeks ? TRUE : FALSE;
        };
        return calls;
    }
    std::vector<DWORD> Slices() const {
        std::vector<DWORD> slices;
        for (const Wait& wait : waits) slices.push_back(wait.milliseconds);
        return slices;
    }
};

// Nothing is signalled or queued, so each wait runs to its time-out. Every slice is followed by
// one peek, the last included, which is why the two counts agree.
TEST(SystemShims, FallbackWaitCountsDownInSlices) {
    struct Case {
        DWORD milliseconds;
        std::vector<DWORD> slices;
    };
    for (const Case& c : {Case{12, {5, 5, 2}}, Case{0, {0}}, Case{5, {5}}, Case{6, {5, 1}}}) {
        OlderSystem system;
        EXPECT_EQ(MsgWaitForMultipleObjectsExCompat(0, nullptr, c.milliseconds, QS_ALLINPUT, 0,
                                                    system.Calls()),
                  WAIT_TIMEOUT);
        EXPECT_EQ(system.Slices(), c.slices) << c.milliseconds;
        EXPECT_EQ(system.peeks, static_cast<int>(c.slices.size()));
    }
}

// In the first part, slice one times out with an empty queue and slice two reports object 1. Both
// flags must reach the wait as its waitAll and alertable arguments, and INFINITE is still cut into
// slices of 5 ms.
TEST(SystemShims, FallbackWaitEndsOnObjectsOrQueuedMessages) {
    const HANDLE handles[3] = {};
    OlderSystem signalled;
    signalled.waitResults = {WAIT_TIMEOUT, WAIT_OBJECT_0 + 1};
    EXPECT_EQ(MsgWaitForMultipleObjectsExCompat(3, handles, INFINITE, 0,
                                                MWMO_WAITALL | MWMO_ALERTABLE, signalled.Calls()),
              WAIT_OBJECT_0 + 1);
    ASSERT_EQ(signalled.waits.size(), 2u);
    EXPECT_EQ(signalled.waits[1].count, 3u);
    EXPECT_TRUE(signalled.waits[1].waitAll);
    EXPECT_TRUE(signalled.waits[1].alertable);
    EXPECT_EQ(signalled.Slices(), (std::vector<DWORD>{5, 5}));

    // Any message counts, whatever the wake mask.
    OlderSystem queued;
    queued.messageAfterPeeks = 2;
    // The second peek finds the message, and 3 is WAIT_OBJECT_0 plus the count, one past the last
    // object's index.
    EXPECT_EQ(MsgWaitForMultipleObjectsExCompat(3, handles, 1000, QS_KEY, 0, queued.Calls()), 3u);
    EXPECT_FALSE(queued.waits[0].waitAll);
    EXPECT_FALSE(queued.waits[0].alertable);
    EXPECT_EQ(queued.waits.size(), 2u);
}

TEST(SystemShims, FallbackWaitSeesThisThreadsQueue) {
    SystemCalls calls = SystemCalls::Current();
    calls.MsgWaitForMultipleObjectsEx = nullptr;
    HANDLE events[3];
    // Manual-reset events that start unsignalled, so at first only the posted message can end the
    // wait.
    for (HANDLE& event : events) event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue starts here
    ASSERT_TRUE(PostThreadMessageA(GetCurrentThreadId(), WM_USER, 0, 0));
    EXPECT_EQ(MsgWaitForMultipleObjectsExCompat(3, events, 10000, QS_ALLINPUT, 0, calls), 3u);
    // The wait peeks without removing, so the message must still be there to fetch.
    EXPECT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    SetEvent(events[2]);
    EXPECT_EQ(MsgWaitForMultipleObjectsExCompat(3, events, 10000, QS_ALLINPUT, 0, calls),
              WAIT_OBJECT_0 + 2);
    for (HANDLE event : events) CloseHandle(event);
}

TEST(SystemShims, NewerCallsAreUsedWhenPresent) {
    SystemCalls calls = SystemCalls::Current();
    // Both starting values differ from the expected ones, so the checks below prove that the call
    // overwrote them.
    LPVOID reservedSeen = &calls;
    DWORD modelSeen = 99;
    calls.CoInitializeEx = [&](LPVOID reserved, DWORD model) {
        reservedSeen = reserved;
        modelSeen = model;
        return S_FALSE;
    };
    calls.CoSuspendClassObjects = [] { return E_UNEXPECTED; };
    calls.MsgWaitForMultipleObjectsEx = [](DWORD count, const HANDLE*, DWORD milliseconds,
                                           DWORD wakeMask, DWORD flags) {
        // Each argument fills a decimal place of its own: 1 + 20 + 300 + 4000 = 4321, so a lost
        // one would show.
        return count + milliseconds + wakeMask + flags;
    };
    int reserved = 0;
    EXPECT_EQ(CoInitializeExCompat(&reserved, COINIT_MULTITHREADED, calls), S_FALSE);
    EXPECT_EQ(reservedSeen, nullptr);
    EXPECT_EQ(modelSeen, COINIT_MULTITHREADED);
    EXPECT_EQ(CoSuspendClassObjectsCompat(calls), E_UNEXPECTED);
    EXPECT_EQ(MsgWaitForMultipleObjectsExCompat(1, nullptr, 20, 300, 4000, calls), 4321u);

    OlderSystem older;
    EXPECT_EQ(CoSuspendClassObjectsCompat(older.Calls()), S_OK);
}

TEST(SystemShims, WithoutCoInitializeExTheThreadIsSingleThreaded) {
    OlderSystem older;
    const SystemCalls calls = older.Calls();
    HRESULT first = E_FAIL, second = E_FAIL;
    bool singleThreaded = false;
    // The apartment model belongs to the thread, so a fresh one keeps it away from the test
    // runner's. join() comes before the results are read.
    std::thread([&] {
        first = CoInitializeExCompat(nullptr, COINIT_MULTITHREADED, calls);
        singleThreaded = com::InSingleThreadedApartment();
        // A thread already in a single-threaded apartment cannot change its model, so this call
        // fails with RPC_E_CHANGED_MODE. Only successful calls are balanced by CoUninitialize.
        second = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (SUCCEEDED(second)) CoUninitialize();
        if (SUCCEEDED(first)) CoUninitialize();
    }).join();
    EXPECT_EQ(first, S_OK);
    EXPECT_TRUE(singleThreaded);
    EXPECT_EQ(second, RPC_E_CHANGED_MODE);

    HRESULT multi = E_FAIL;
    // singleThreaded is still true from the first thread, so it must be overwritten here for the
    // final check to hold.
    std::thread([&] {
        multi = CoInitializeExCompat(nullptr, COINIT_MULTITHREADED);
        singleThreaded = com::InSingleThreadedApartment();
        if (SUCCEEDED(multi)) CoUninitialize();
    }).join();
    EXPECT_EQ(multi, S_OK);
    EXPECT_FALSE(singleThreaded);
}

TEST(SystemShims, SpecialFolderPath) {
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char pattern[] = "/tmp/zt-shims-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path documents = std::filesystem::path(pattern) / "Documents";
    ::setenv("XDG_DOCUMENTS_DIR", documents.c_str(), 1);
    char path[MAX_PATH] = {};
    // "Documents" does not exist yet, so the call has to create it as well as return its path.
    EXPECT_TRUE(GetSpecialFolderPathCompat(nullptr, path, CSIDL_PERSONAL, true));
    EXPECT_EQ(std::filesystem::path(path), documents);
    EXPECT_TRUE(std::filesystem::is_directory(documents));
    EXPECT_FALSE(GetSpecialFolderPathCompat(nullptr, path, 0x7777, false));
    std::filesystem::remove_all(pattern);
}

}  // namespace
