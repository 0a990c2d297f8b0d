// The COM server every desktop program is: its classes, registered as running
// class objects at start, and their registry entries (LocalServer32, ProgID)
// written by a "-RegServer" run and removed by "-UnregServer".
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/comptr.h"
#include "platform/com/server_module.h"

// One class of the program.
struct ServerObjectEntry {
    CLSID clsid;
    std::u16string progId;
    std::function<ComPtr<IUnknown>()> createClassObject;
    DWORD cookie = 0;
};

class ServerModule {
  public:
    explicit ServerModule(std::vector<ServerObjectEntry> objectMap)
        : objectMap_(std::move(objectMap)) {}
    // Revokes what is still registered.
    ~ServerModule();
    ServerModule(const ServerModule&) = delete;
    ServerModule& operator=(const ServerModule&) = delete;

    // Counts the objects the program's clients hold.
    ModuleLock& Lock() { return lock_; }

    // Registry entries of every class, started as programPath -Embedding.
    HRESULT RegisterServer(std::u16string_view programPath);
    HRESULT UnregisterServer();

    // Registers the class objects in order until one fails; always true,
    // unreachable classes are not reported.
    bool RegisterServerClassObjects();
    // Once: the registered class objects are revoked in order until one fails.
    void RevokeServerClassObjects();
    bool ClassObjectsRegistered() const { return registered_; }

  private:
    std::vector<ServerObjectEntry> objectMap_;
    ModuleLock lock_;
    bool registered_ = false;
    bool revoked_ = false;
};
