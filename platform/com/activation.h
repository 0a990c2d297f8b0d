// Activation: class objects by CLSID from the classes a program registered
// at run time (CoRegisterClassObject) or from the class registration in
// HKEY_CLASSES_ROOT (an in-process server is a shared library named by
// CLSID\{...}\InprocServer32 that exports DllGetClassObject); ProgIDs.
//
// A class registered as a local server and not running in this process is
// reached in the process that serves it, which is started on demand
// (local_server.h).
#pragma once

#include "platform/com/classfactory.h"
#include "platform/com/comptr.h"
#include "platform/com/oletypes.h"
#include "platform/com/unknown.h"

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_INPROC_SERVER16 = 0x8;
constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;

// A local server that is ending refuses new objects.
constexpr HRESULT CO_E_SERVER_STOPPING = hresult(0x80080008);

constexpr DWORD REGCLS_SINGLEUSE = 0;
constexpr DWORD REGCLS_MULTIPLEUSE = 1;
constexpr DWORD REGCLS_MULTI_SEPARATE = 2;
constexpr DWORD REGCLS_SUSPENDED = 4;
constexpr DWORD REGCLS_SURROGATE = 8;

struct COSERVERINFO;
using LPCLSID = CLSID*;

// Looks first at the class objects registered in this process (for
// CLSCTX_LOCAL_SERVER; a REGCLS_MULTIPLEUSE local-server registration also
// serves CLSCTX_INPROC_SERVER), then at InprocServer32, then (for
// CLSCTX_LOCAL_SERVER) at LocalServer32. The calling thread must be in an
// apartment (CO_E_NOTINITIALIZED).
HRESULT CoGetClassObject(REFCLSID rclsid, DWORD clsContext, COSERVERINFO* serverInfo, REFIID riid,
                         LPVOID* ppv);
HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* outer, DWORD clsContext, REFIID riid,
                         LPVOID* ppv);

// HKEY_CLASSES_ROOT\<ProgID>\CLSID, or through <ProgID>\CurVer when the
// ProgID has no CLSID of its own. CO_E_CLASSSTRING when not registered.
HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid);
// HKEY_CLASSES_ROOT\CLSID\{...}\ProgID, in memory from CoTaskMemAlloc.
// REGDB_E_CLASSNOTREG when the class has none.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);

// Class objects of this process. The registration belongs to the calling
// thread's apartment and ends with it.
HRESULT CoRegisterClassObject(REFCLSID rclsid, IUnknown* object, DWORD clsContext, DWORD flags,
                              LPDWORD cookie);
HRESULT CoRevokeClassObject(DWORD cookie);
// Hides every registered class object from activation (as at process end)
// until CoResumeClassObjects; registrations made with REGCLS_SUSPENDED wait
// for CoResumeClassObjects too.
HRESULT CoSuspendClassObjects();
HRESULT CoResumeClassObjects();
// The server process's own reference count; CoReleaseServerProcess that
// reaches zero suspends the class objects.
ULONG CoAddRefServerProcess();
ULONG CoReleaseServerProcess();

// Unloads the in-process server libraries whose DllCanUnloadNow answers
// S_OK. The Ex form's delay is not waited for.
void CoFreeUnusedLibraries();
void CoFreeUnusedLibrariesEx(DWORD unloadDelay, DWORD reserved);

namespace com {
// The class object a local-server registration of this process gives a
// client in another process; null when none is available. A single-use
// registration is used up by it.
ComPtr<IUnknown> ClassObjectForRemoteClient(REFCLSID clsid);
// True between CoSuspendClassObjects and CoResumeClassObjects: the process
// is ending and makes no objects for other processes.
bool ClassObjectsSuspended();
}  // namespace com

// The exports of an in-process server library.
using LPFNGETCLASSOBJECT = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
using LPFNCANUNLOADNOW = HRESULT (*)();
