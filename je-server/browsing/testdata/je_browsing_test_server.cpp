// The local server of the cross-process tests: it serves one finder class
// whose browsing managers are the service's own, over the engine the test's
// environment names (the stand-in engine library). It ends when its last
// object is released, or after a minute without a client.
#include "je-server/browsing/testdata/je_browsing_test_server.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine-server/frame/engine_module.h"
#include "je-server/browsing/dictionary_browsing_manager.h"
#include "je-server/browsing/je_browsing_remoting.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/classfactory.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/server_module.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/sync.h"

namespace {

class Finder final : public DispatchObject<Finder, IDictionaryBrowsingFinder> {
  public:
    static const DispatchTable<Finder>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<Finder, IDictionaryBrowsingFinder>();
    }
    HRESULT GetDictionaryBrowsingInterface(IDispatch* preferences, IDispatch** result) override {
        return je::CreateDictionaryBrowsingManager(preferences, result);
    }

  private:
    ModuleLockHolder hold_{EngineModuleLock()};
};

}  // namespace

int main() {
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return 1;
    const DWORD mainThread = GetCurrentThreadId();
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    EngineModuleLock().SetLastUnlockCallback([mainThread] {
        CoSuspendClassObjects();
        PostThreadMessageW(mainThread, WM_QUIT, 0, 0);
    });
    RegisterJEDictionaryBrowsingRemoting();
    DWORD cookie = 0;
    auto factory = make_com<ClassFactory<Finder>>(&EngineModuleLock());
    if (FAILED(CoRegisterClassObject(CLSID_JEBrowsingTestFinder, factory.get(), CLSCTX_LOCAL_SERVER,
                                     REGCLS_MULTIPLEUSE, &cookie)))
        return 1;
    factory.reset();
    std::mutex mutex;
    std::condition_variable_any wakeUp;
    std::jthread idle([&](std::stop_token stop) {
        std::unique_lock lock(mutex);
        wakeUp.wait_for(lock, stop, std::chrono::seconds(60), [] { return false; });
        if (!stop.stop_requested() && EngineModuleLock().GetLockCount() == 0)
            PostThreadMessageW(mainThread, WM_QUIT, 0, 0);
    });
    ServeUntilLastRelease(EngineModuleLock());
    idle.request_stop();
    CoRevokeClassObject(cookie);
    CoUninitialize();
    return 0;
}
