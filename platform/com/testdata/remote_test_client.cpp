// A client of the cross-process tests that the test kills: it creates the
// test object by ProgID, prints the server's process id and waits, or with
// "--spin" waits in a call that runs until its caller leaves.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/testdata/remote_test_objects.h"

int main(int argc, char** argv) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return 1;
    CLSID clsid;
    ComPtr<IDispatch> object;
    if (FAILED(CLSIDFromProgID(kRemoteTestProgId, &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                object.put_void())))
        return 2;
    Variant pid;
    DISPPARAMS none{};
    if (FAILED(object->Invoke(RemoteTestDispId::ProcessId, IID_NULL, 0, DISPATCH_PROPERTYGET, &none,
                              &pid, nullptr, nullptr)))
        return 3;
    std::printf("%d\n", static_cast<int>(pid.lVal));
    std::fflush(stdout);
    if (argc > 1 && std::strcmp(argv[1], "--spin") == 0)
        object->Invoke(RemoteTestDispId::Spin, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr,
                       nullptr, nullptr);
    sleep(600);  // until killed; the test never waits this long
    return 0;
}
