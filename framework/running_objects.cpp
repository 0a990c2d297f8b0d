/*
 * Builds the class-and-file moniker that names an open document and walks the running object table
 * for an entry equal to it.
 */
#include "framework/running_objects.h"

#include "framework/hresult_throw.h"

ComPtr<IMoniker> CreateClassFileMoniker(REFCLSID clsid, const WCHAR* path) {
    ComPtr<IMoniker> file, cls, composite;
    ThrowIfFailed(CreateFileMoniker(path, file.put()));
    ThrowIfFailed(CreateClassMoniker(clsid, cls.put()));
    // The order matters: the class goes on the left, the file on the right. FALSE allows a generic
    // composite.
    ThrowIfFailed(cls->ComposeWith(file.get(), FALSE, composite.put()));
    return composite;
}

ComPtr<IDispatch> FindRunningObjectForFile(REFCLSID clsid, const WCHAR* path) {
    ComPtr<IMoniker> wanted = CreateClassFileMoniker(clsid, path);
    ComPtr<IRunningObjectTable> table;
    ThrowIfFailed(GetRunningObjectTable(0, table.put()));
    ComPtr<IEnumMoniker> running;
    if (FAILED(table->EnumRunning(running.put())) || !running) return nullptr;
    for (;;) {
        ComPtr<IMoniker> name;
        if (running->Next(1, name.put(), nullptr) != S_OK || !name) return nullptr;
        // Unequal monikers answer S_FALSE, a success code, so the test must be against S_OK.
        if (wanted->IsEqual(name.get()) != S_OK) continue;
        ComPtr<IUnknown> object;
        // An entry revoked meanwhile: look on.
        if (FAILED(table->GetObject(name.get(), object.put())) || !object) continue;
        // The first live match ends the search, even when it has no IDispatch.
        return object.As<IDispatch>();
    }
}
