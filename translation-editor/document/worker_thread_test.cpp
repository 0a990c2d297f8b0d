#include "translation-editor/document/worker_thread.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

#include "platform/com/apartment.h"

namespace worker_thread_test {

class CountingHost final : public BackgroundWorkHost {
  public:
    void AddErrorLine(std::u16string_view, std::u16string_view) override {}
    void KickIdle() override { ++kicks; }
    void LockApp() override { ++locks; }
    void UnlockApp() override { --locks; }
    ComPtr<IDispatch> MakeErrorAlerter() override { return nullptr; }
    std::atomic<int> kicks{0}, locks{0};
};

TEST(WorkerThread, FailureToTakeInterfacesReachesTheStarterAndTheThreadStillEnds) {
    struct Case {
        const char* name;
        std::function<HRESULT()> take;
        HRESULT expected;
    };
    const Case cases[] = {
        {"taken", [] { return S_OK; }, S_OK},
        {"stream failure", [] { return RPC_E_DISCONNECTED; }, RPC_E_DISCONNECTED},
        {"exception", []() -> HRESULT { throw std::runtime_error("lost"); }, E_FAIL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto host = std::make_shared<CountingHost>();
        std::promise<HRESULT> ran;
        std::promise<void> ended;
        HRESULT started = StartWorkerThread(
            host, COINIT_MULTITHREADED, c.take, [&](HRESULT hr) { ran.set_value(hr); },
            [&] { ended.set_value(); });
        EXPECT_EQ(started, c.expected);
        EXPECT_EQ(ran.get_future().get(), c.expected);
        ended.get_future().wait();
        EXPECT_EQ(host->locks, 0);
        EXPECT_EQ(host->kicks, 1);
    }
}

}  // namespace worker_thread_test
