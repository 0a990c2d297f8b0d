// Finding the object of a helper program that already has a file open: the
// helper registers it in the running object table under the composite of a
// class moniker (its CLSID) and a file moniker (the file's path).
#pragma once

#include "platform/com/comptr.h"
#include "platform/com/dispatch.h"
#include "platform/com/moniker.h"

// The class moniker composed with the file moniker; a failing step throws
// its HRESULT.
ComPtr<IMoniker> CreateClassFileMoniker(REFCLSID clsid, const WCHAR* path);

// The IDispatch of the object registered under that moniker; null when none
// is running or the one found has no IDispatch. Throws the HRESULT of a
// failure to build the moniker or to reach the table.
ComPtr<IDispatch> FindRunningObjectForFile(REFCLSID clsid, const WCHAR* path);
