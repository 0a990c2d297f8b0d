// Monikers, bind contexts and the running object table of the process.
//
// File monikers compare their paths exactly (file names are case-sensitive
// here). Class monikers show as "clsid:XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX:".
// Composing two monikers that do not combine gives a generic composite,
// which equals another composite element by element. Binding looks in the
// running object table; nothing is started. Monikers are not persisted
// (IPersistStream Load/Save give E_NOTIMPL).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/com/comptr.h"
#include "platform/com/objidl.h"

// IMoniker::IsSystemMoniker kinds.
constexpr DWORD MKSYS_NONE = 0;
constexpr DWORD MKSYS_GENERICCOMPOSITE = 1;
constexpr DWORD MKSYS_FILEMONIKER = 2;
constexpr DWORD MKSYS_ANTIMONIKER = 3;
constexpr DWORD MKSYS_ITEMMONIKER = 4;
constexpr DWORD MKSYS_POINTERMONIKER = 5;
constexpr DWORD MKSYS_CLASSMONIKER = 7;

// IMoniker::Reduce depths.
constexpr DWORD MKRREDUCE_ONE = 3 << 16;
constexpr DWORD MKRREDUCE_TOUSER = 2 << 16;
constexpr DWORD MKRREDUCE_THROUGHUSER = 1 << 16;
constexpr DWORD MKRREDUCE_ALL = 0;

// IRunningObjectTable::Register flags.
constexpr DWORD ROTFLAGS_REGISTRATIONKEEPSALIVE = 0x1;
constexpr DWORD ROTFLAGS_ALLOWANYCLIENT = 0x2;

// {0000000F-0000-0000-C000-000000000046}
inline constexpr IID IID_IMoniker{0x0000000F, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {0000000E-0000-0000-C000-000000000046}
inline constexpr IID IID_IBindCtx{0x0000000E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {00000010-0000-0000-C000-000000000046}
inline constexpr IID IID_IRunningObjectTable{
    0x00000010, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {00000102-0000-0000-C000-000000000046}
inline constexpr IID IID_IEnumMoniker{0x00000102, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {00000101-0000-0000-C000-000000000046}
inline constexpr IID IID_IEnumString{0x00000101, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// {00000303-0000-0000-C000-000000000046}
inline constexpr CLSID CLSID_FileMoniker{
    0x00000303, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {00000309-0000-0000-C000-000000000046}
inline constexpr CLSID CLSID_CompositeMoniker{
    0x00000309, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {0000031A-0000-0000-C000-000000000046}
inline constexpr CLSID CLSID_ClassMoniker{
    0x0000031A, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct IMoniker;
struct IRunningObjectTable;

struct BIND_OPTS {
    DWORD cbStruct;
    DWORD grfFlags;
    DWORD grfMode;
    DWORD dwTickCountDeadline;
};

struct IEnumString : IUnknown {
    static constexpr const IID& iid = IID_IEnumString;

    virtual HRESULT Next(ULONG celt, LPOLESTR* rgelt, ULONG* pceltFetched) = 0;
    virtual HRESULT Skip(ULONG celt) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumString** ppenum) = 0;

  protected:
    ~IEnumString() = default;
};

struct IEnumMoniker : IUnknown {
    static constexpr const IID& iid = IID_IEnumMoniker;

    virtual HRESULT Next(ULONG celt, IMoniker** rgelt, ULONG* pceltFetched) = 0;
    virtual HRESULT Skip(ULONG celt) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumMoniker** ppenum) = 0;

  protected:
    ~IEnumMoniker() = default;
};

struct IBindCtx : IUnknown {
    static constexpr const IID& iid = IID_IBindCtx;

    virtual HRESULT RegisterObjectBound(IUnknown* punk) = 0;
    virtual HRESULT RevokeObjectBound(IUnknown* punk) = 0;
    virtual HRESULT ReleaseBoundObjects() = 0;
    virtual HRESULT SetBindOptions(BIND_OPTS* pbindopts) = 0;
    virtual HRESULT GetBindOptions(BIND_OPTS* pbindopts) = 0;
    virtual HRESULT GetRunningObjectTable(IRunningObjectTable** pprot) = 0;
    virtual HRESULT RegisterObjectParam(LPOLESTR pszKey, IUnknown* punk) = 0;
    virtual HRESULT GetObjectParam(LPOLESTR pszKey, IUnknown** ppunk) = 0;
    virtual HRESULT EnumObjectParam(IEnumString** ppenum) = 0;
    virtual HRESULT RevokeObjectParam(LPOLESTR pszKey) = 0;

  protected:
    ~IBindCtx() = default;
};

struct IMoniker : IPersistStream {
    using base_interface = IPersistStream;
    static constexpr const IID& iid = IID_IMoniker;

    virtual HRESULT BindToObject(IBindCtx* pbc, IMoniker* pmkToLeft, REFIID riidResult,
                                 void** ppvResult) = 0;
    virtual HRESULT BindToStorage(IBindCtx* pbc, IMoniker* pmkToLeft, REFIID riid,
                                  void** ppvObj) = 0;
    virtual HRESULT Reduce(IBindCtx* pbc, DWORD dwReduceHowFar, IMoniker** ppmkToLeft,
                           IMoniker** ppmkReduced) = 0;
    virtual HRESULT ComposeWith(IMoniker* pmkRight, BOOL fOnlyIfNotGeneric,
                                IMoniker** ppmkComposite) = 0;
    virtual HRESULT Enum(BOOL fForward, IEnumMoniker** ppenumMoniker) = 0;
    virtual HRESULT IsEqual(IMoniker* pmkOtherMoniker) = 0;
    virtual HRESULT Hash(DWORD* pdwHash) = 0;
    virtual HRESULT IsRunning(IBindCtx* pbc, IMoniker* pmkToLeft, IMoniker* pmkNewlyRunning) = 0;
    virtual HRESULT GetTimeOfLastChange(IBindCtx* pbc, IMoniker* pmkToLeft,
                                        FILETIME* pFileTime) = 0;
    virtual HRESULT Inverse(IMoniker** ppmk) = 0;
    virtual HRESULT CommonPrefixWith(IMoniker* pmkOther, IMoniker** ppmkPrefix) = 0;
    virtual HRESULT RelativePathTo(IMoniker* pmkOther, IMoniker** ppmkRelPath) = 0;
    virtual HRESULT GetDisplayName(IBindCtx* pbc, IMoniker* pmkToLeft,
                                   LPOLESTR* ppszDisplayName) = 0;
    virtual HRESULT ParseDisplayName(IBindCtx* pbc, IMoniker* pmkToLeft, LPOLESTR pszDisplayName,
                                     ULONG* pchEaten, IMoniker** ppmkOut) = 0;
    virtual HRESULT IsSystemMoniker(DWORD* pdwMksys) = 0;

  protected:
    ~IMoniker() = default;
};

struct IRunningObjectTable : IUnknown {
    static constexpr const IID& iid = IID_IRunningObjectTable;

    virtual HRESULT Register(DWORD grfFlags, IUnknown* punkObject, IMoniker* pmkObjectName,
                             DWORD* pdwRegister) = 0;
    virtual HRESULT Revoke(DWORD dwRegister) = 0;
    virtual HRESULT IsRunning(IMoniker* pmkObjectName) = 0;
    virtual HRESULT GetObject(IMoniker* pmkObjectName, IUnknown** ppunkObject) = 0;
    virtual HRESULT NoteChangeTime(DWORD dwRegister, FILETIME* pfiletime) = 0;
    virtual HRESULT GetTimeOfLastChange(IMoniker* pmkObjectName, FILETIME* pfiletime) = 0;
    virtual HRESULT EnumRunning(IEnumMoniker** ppenumMoniker) = 0;

  protected:
    ~IRunningObjectTable() = default;
};

using LPMONIKER = IMoniker*;
using LPBC = IBindCtx*;
using LPBINDCTX = IBindCtx*;
using LPRUNNINGOBJECTTABLE = IRunningObjectTable*;

HRESULT CreateFileMoniker(LPCOLESTR lpszPathName, LPMONIKER* ppmk);
HRESULT CreateClassMoniker(REFCLSID rclsid, LPMONIKER* ppmk);
// Either side may be null (the other one is the result).
HRESULT CreateGenericComposite(LPMONIKER pmkFirst, LPMONIKER pmkRest, LPMONIKER* ppmkComposite);
HRESULT CreateBindCtx(DWORD reserved, LPBC* ppbc);
// The table of this process; objects of a single-threaded apartment are
// handed to other apartments as proxies (see marshal.h). What a process
// registers is found by other processes of the session too: a lookup that
// finds nothing here asks the process that registered the display name.
HRESULT GetRunningObjectTable(DWORD reserved, LPRUNNINGOBJECTTABLE* pprot);
// The current time as a FILETIME (100 ns since 1601, UTC).
HRESULT CoFileTimeNow(FILETIME* lpFileTime);

namespace com {
// An enumerator over a list of monikers.
ComPtr<IEnumMoniker> MakeMonikerEnumerator(std::vector<ComPtr<IMoniker>> items);
// The object this process registered under the display name, for another
// process; null when there is none.
ComPtr<IUnknown> LocalRunningObject(std::u16string_view displayName);
// A moniker as it crosses processes: its elements' kinds (MKSYS_*) and
// display names, left to right. File and class monikers and their
// composites cross.
using MonikerDescription = std::vector<std::pair<DWORD, std::u16string>>;
// The names of this process's running objects that can cross.
std::vector<MonikerDescription> LocalRunningObjectNames();
// A moniker's description; nothing for one with elements that do not cross.
std::optional<MonikerDescription> DescribeMoniker(IMoniker* moniker);
// The moniker a description names; null for a malformed one.
ComPtr<IMoniker> MonikerFromDescription(const MonikerDescription& description);
}  // namespace com
