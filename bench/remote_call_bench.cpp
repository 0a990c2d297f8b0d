// Calls across processes per second: through a proxy of the test server's
// object (IDispatch::Invoke and a described custom interface), beside a bare
// sd-bus ping-pong between two connections on the same bus, in the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <systemd/sd-bus.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/bus_connection.h"
#include "platform/com/session_bus_test_support.h"
#include "platform/com/testdata/remote_test_objects.h"
#include "platform/win32/registry.h"

namespace {

// A scratch registry naming the test server, and a bus of our own unless
// this process is already on one.
class RemoteBenchEnvironment {
  public:
    RemoteBenchEnvironment() {
        // A null bus_ means that the process was already on a bus, which is then used and left
        // alone.
        if (!com::BusConnection::Opened())
            bus_ = std::make_unique<com_testing::PrivateSessionBus>();
        char pattern[] = "/tmp/zt-remote-bench-XXXXXX";
        // Leaves ready_ false, so the benchmarks report an error and nothing is written to the
        // registry.
        if (!mkdtemp(pattern)) return;
        home_ = pattern;
        // Must come before the key is created, or the test server would be registered in another
        // hive.
        setenv("ZTPRO_HOME", pattern, 1);
        // COM finds the program to start for a class in the unnamed value of this key, hence the
        // null value name below.
        const std::u16string key =
            u"CLSID\\" + guid_to_u16string(CLSID_RemoteTest) + u"\\LocalServer32";
        const std::string server = ZT_COM_REMOTE_TEST_SERVER;
        const std::u16string value(server.begin(), server.end());  // the build path is ASCII
        RegKey written;
        // The value is written only if the key could be created. Its size is in bytes and includes
        // the terminator: a path of 20 characters gives 42.
        ready_ =
            RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            written.put(), nullptr) == ERROR_SUCCESS &&
            RegSetValueExW(written.get(), nullptr, 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR))) == ERROR_SUCCESS;
        RegisterIRemoteTestRemoting();
    }
    ~RemoteBenchEnvironment() {
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
    // Only a bus started here can be asked whether it is running.
    bool Ready() const { return ready_ && (!bus_ || bus_->Running()); }

  private:
    std::unique_ptr<com_testing::PrivateSessionBus> bus_;
    std::filesystem::path home_;
    bool ready_ = false;
};

// Ends with the run: its bus goes, and the server with it.
RemoteBenchEnvironment& environment() {
    static RemoteBenchEnvironment made;
    return made;
}

// On failure this marks the run as skipped and returns null. The timing loop then makes no
// iterations, so the callers do not use the null pointer inside it.
ComPtr<IDispatch> CreateTestObject(benchmark::State& state) {
    ComPtr<IDispatch> object;
    if (!environment().Ready() ||
        FAILED(CoCreateInstance(CLSID_RemoteTest, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                object.put_void())))
        state.SkipWithError("the test server cannot be reached");
    return object;
}

void BM_RemoteInvokeRoundTrip(benchmark::State& state) {
    // In the multithreaded apartment this thread can make its calls without running a message
    // loop.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
        // The inner block releases the proxy and the variants before CoUninitialize; releasing a
        // proxy after that would be too late.
        ComPtr<IDispatch> object = CreateTestObject(state);
        Variant argument(std::int32_t{42});
        // One positional argument and no named ones.
        DISPPARAMS params{&argument, nullptr, 1, 0};
        for (auto _ : state) {
            Variant result;
            if (FAILED(object->Invoke(RemoteTestDispId::Echo, IID_NULL, 0, DISPATCH_METHOD, &params,
                                      &result, nullptr, nullptr))) {
                state.SkipWithError("call failed");
                // SkipWithError does not leave a loop that is already running, so the break is
                // needed.
                break;
            }
        }
        state.SetItemsProcessed(state.iterations());
    }
    CoUninitialize();
}
// Most of a round trip is spent waiting for the other process, which this thread's CPU time would
// not show.
BENCHMARK(BM_RemoteInvokeRoundTrip)->UseRealTime();

void BM_RemoteCustomInterfaceRoundTrip(benchmark::State& state) {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    {
        ComPtr<IDispatch> object = CreateTestObject(state);
        ComPtr<IRemoteTest> custom;
        if (object) object->QueryInterface(IID_IRemoteTest, custom.put_void());
        for (auto _ : state) {
            float scale = 0;
            // If QueryInterface failed, custom is still null, and the run is reported as an error
            // here. This call passes a plain float, without the dispatch id and variants of the
            // Invoke benchmark.
            if (!custom || FAILED(custom->get_Scale(&scale))) {
                state.SkipWithError("call failed");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations());
    }
    CoUninitialize();
}
BENCHMARK(BM_RemoteCustomInterfaceRoundTrip)->UseRealTime();

// Two plain connections: one answers "Ping" with its argument, the other
// calls it and blocks for the answer.
void BM_BareSdBusPingPong(benchmark::State& state) {
    // Also makes the environment on first use, so the bus is set up before the two connections are
    // opened.
    if (!environment().Ready()) {
        state.SkipWithError("no bus");
        return;
    }
    sd_bus* server = nullptr;
    sd_bus* client = nullptr;
    if (sd_bus_open_user(&server) < 0 || sd_bus_open_user(&client) < 0) {
        state.SkipWithError("no bus");
        return;
    }
    // Static because sd-bus keeps using the table for as long as the object is registered.
    static const sd_bus_vtable vtable[] = {SD_BUS_VTABLE_START(0),
                                           SD_BUS_METHOD(
                                               "Ping", "i", "i",
                                               [](sd_bus_message* m, void*, sd_bus_error*) -> int {
                                                   std::int32_t value = 0;
                                                   sd_bus_message_read(m, "i", &value);
                                                   return sd_bus_reply_method_return(m, "i", value);
                                               },
                                               0),
                                           SD_BUS_VTABLE_END};
    // No slot is asked for, so the registration lasts as long as the server connection.
    sd_bus_add_object_vtable(server, nullptr, "/ping", "org.ztpro.Ping", vtable, nullptr);
    const char* serverName = nullptr;
    // The client calls the server by its unique name, so no other name has to be claimed. The
    // string belongs to the server connection, which must stay open while it is used.
    sd_bus_get_unique_name(server, &serverName);
    std::atomic<bool> stop{false};
    // A bus connection must not be used by two threads at once. While the loop runs, this thread
    // alone handles server and the timed thread alone handles client.
    std::thread serving([&] {
        while (!stop) {
            // A positive result means that something was handled, so this empties the queue before
            // waiting again.
            while (sd_bus_process(server, nullptr) > 0) {
            }
            // Waits at most 100,000 microseconds, so stop is noticed within about 0.1 seconds even
            // when no message comes.
            sd_bus_wait(server, 100'000);
        }
    });
    for (auto _ : state) {
        sd_bus_message* reply = nullptr;
        if (sd_bus_call_method(client, serverName, "/ping", "org.ztpro.Ping", "Ping", nullptr,
                               &reply, "i", 42) < 0) {
            state.SkipWithError("ping failed");
            // Leaves the loop but not the function: the thread must still be joined, as destroying
            // a joinable std::thread ends the program.
            break;
        }
        // The caller owns the reply, and without this each iteration would leak one.
        sd_bus_message_unref(reply);
    }
    state.SetItemsProcessed(state.iterations());
    stop = true;
    // Joined before the connections are closed, since the thread uses server until it sees stop.
    serving.join();
    sd_bus_flush_close_unref(client);
    sd_bus_flush_close_unref(server);
}
BENCHMARK(BM_BareSdBusPingPong)->UseRealTime();

}  // namespace
