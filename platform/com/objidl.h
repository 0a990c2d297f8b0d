// Structured storage and persistence interfaces: streams, storages, their
// enumerator and the IPersist family, with their COM IIDs and method order.
#pragma once

// glibc's <fcntl.h> defines LOCK_WRITE as a macro (for the old mandatory
// locks); take it in first and drop the macro so LOCKTYPE keeps its name.
#include <fcntl.h>
#undef LOCK_WRITE

#include "platform/com/unknown.h"
#include "platform/win32/types.h"

using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using SNB = OLECHAR**;  // NULL-terminated array of element names to exclude
using CLIPFORMAT = WORD;

// Access, sharing and creation flags (grfMode).
constexpr DWORD STGM_DIRECT = 0x00000000;
// One bit, whose opposite STGM_DIRECT is 0. Only the transacted bit can be tested; masking with
// STGM_DIRECT gives 0 for every mode.
constexpr DWORD STGM_TRANSACTED = 0x00010000;
constexpr DWORD STGM_SIMPLE = 0x08000000;
// The access mode is a small number, not a set of bits: read is 0, write 1 and read-write 2.
// STGM_READ | STGM_WRITE gives 1, which is still write only, so read-write needs its own constant.
constexpr DWORD STGM_READ = 0x00000000;
constexpr DWORD STGM_WRITE = 0x00000001;
constexpr DWORD STGM_READWRITE = 0x00000002;
// The four sharing modes are values of one field under the mask 0x70. Deny-read, 0x30, contains
// the bits of both exclusive (0x10) and deny-write (0x20), so mask first and compare the whole
// field instead of testing single bits.
constexpr DWORD STGM_SHARE_DENY_NONE = 0x00000040;
constexpr DWORD STGM_SHARE_DENY_READ = 0x00000030;
constexpr DWORD STGM_SHARE_DENY_WRITE = 0x00000020;
constexpr DWORD STGM_SHARE_EXCLUSIVE = 0x00000010;
constexpr DWORD STGM_PRIORITY = 0x00040000;
constexpr DWORD STGM_DELETEONRELEASE = 0x04000000;
constexpr DWORD STGM_NOSCRATCH = 0x00100000;
constexpr DWORD STGM_CREATE = 0x00001000;
constexpr DWORD STGM_CONVERT = 0x00020000;
// Being 0, this mode is simply the absence of STGM_CREATE and STGM_CONVERT and cannot be tested
// for as a bit.
constexpr DWORD STGM_FAILIFTHERE = 0x00000000;
constexpr DWORD STGM_NOSNAPSHOT = 0x00200000;
constexpr DWORD STGM_DIRECT_SWMR = 0x00400000;

// Commit flags.
constexpr DWORD STGC_DEFAULT = 0;
// The values from here on are separate bits and can be combined, for example 1 | 8 = 9.
constexpr DWORD STGC_OVERWRITE = 1;
constexpr DWORD STGC_ONLYIFCURRENT = 2;
constexpr DWORD STGC_DANGEROUSLYCOMMITMERELYTODISKCACHE = 4;
constexpr DWORD STGC_CONSOLIDATE = 8;

// MoveElementTo flags.
constexpr DWORD STGMOVE_MOVE = 0;
constexpr DWORD STGMOVE_COPY = 1;
constexpr DWORD STGMOVE_SHALLOWCOPY = 2;

// STATSTG::type.
constexpr DWORD STGTY_STORAGE = 1;
// These are numbers, not bits: 3 means lock bytes, not a storage and a stream together.
constexpr DWORD STGTY_STREAM = 2;
constexpr DWORD STGTY_LOCKBYTES = 3;
constexpr DWORD STGTY_PROPERTY = 4;

// IStream::Seek origins.
constexpr DWORD STREAM_SEEK_SET = 0;
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;

// Stat flags.
constexpr DWORD STATFLAG_DEFAULT = 0;
// With this flag Stat leaves out the name, so there is no string for the caller to free.
constexpr DWORD STATFLAG_NONAME = 1;
constexpr DWORD STATFLAG_NOOPEN = 2;

// LockRegion types.
enum LOCKTYPE : DWORD { LOCK_WRITE = 1, LOCK_EXCLUSIVE = 2, LOCK_ONLYONCE = 4 };

// What Stat reports. pwcsName is allocated with CoTaskMemAlloc; the caller
// frees it with CoTaskMemFree.
struct STATSTG {
    LPOLESTR pwcsName;
    DWORD type;
    // A size in bytes, 64 bits wide; reading only the low half is wrong from 4 GiB on.
    ULARGE_INTEGER cbSize;
    FILETIME mtime;
    FILETIME ctime;
    FILETIME atime;
    DWORD grfMode;
    // A combination of LOCKTYPE bits.
    DWORD grfLocksSupported;
    CLSID clsid;
    DWORD grfStateBits;
    DWORD reserved;
};

// {0C733A30-2A1C-11CE-ADE5-00AA0044773D}
inline constexpr IID IID_ISequentialStream{
    0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
// {0000000C-0000-0000-C000-000000000046}
inline constexpr IID IID_IStream{0x0000000C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {0000000B-0000-0000-C000-000000000046}
inline constexpr IID IID_IStorage{0x0000000B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {0000000D-0000-0000-C000-000000000046}
inline constexpr IID IID_IEnumSTATSTG{0x0000000D, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {0000010C-0000-0000-C000-000000000046}
inline constexpr IID IID_IPersist{0x0000010C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {00000109-0000-0000-C000-000000000046}
inline constexpr IID IID_IPersistStream{0x00000109, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {7FD52380-4E07-101B-AE2D-08002B2EC713}
inline constexpr IID IID_IPersistStreamInit{
    0x7FD52380, 0x4E07, 0x101B, {0xAE, 0x2D, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}};
// {0000010A-0000-0000-C000-000000000046}
inline constexpr IID IID_IPersistStorage{
    0x0000010A, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {0000010B-0000-0000-C000-000000000046}
inline constexpr IID IID_IPersistFile{0x0000010B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Calls go through the function table by position, after the three IUnknown entries. In this and
// the following interfaces, reordering, inserting or removing a virtual function breaks each
// caller and implementer built against the old order.
struct ISequentialStream : IUnknown {
    static constexpr const IID& iid = IID_ISequentialStream;

    // A short read near the end of the data can still succeed, so callers go by pcbRead rather
    // than by the result code alone.
    virtual HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) = 0;
    virtual HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) = 0;

  protected:
    // Protected, so that nobody can delete through an interface pointer: lifetime ends through
    // Release. It is not virtual, because a virtual destructor would add entries to the function
    // table.
    ~ISequentialStream() = default;
};

struct IStream : ISequentialStream {
    using base_interface = ISequentialStream;
    // Hides the inherited constant; without this line IStream::iid would name ISequentialStream.
    static constexpr const IID& iid = IID_IStream;

    // The move is signed and the resulting position unsigned: -10 from STREAM_SEEK_END lands ten
    // bytes before the end.
    virtual HRESULT Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin,
                         ULARGE_INTEGER* plibNewPosition) = 0;
    virtual HRESULT SetSize(ULARGE_INTEGER libNewSize) = 0;
    // Copies from this stream's current position to that of pstm. Bytes read and bytes written are
    // reported separately, as they can differ when writing fails midway.
    virtual HRESULT CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                           ULARGE_INTEGER* pcbWritten) = 0;
    virtual HRESULT Commit(DWORD grfCommitFlags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) = 0;
    virtual HRESULT UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) = 0;
    virtual HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) = 0;
    // The clone shares the bytes but has a seek position of its own.
    virtual HRESULT Clone(IStream** ppstm) = 0;

  protected:
    ~IStream() = default;
};

struct IEnumSTATSTG : IUnknown {
    static constexpr const IID& iid = IID_IEnumSTATSTG;

    // Each STATSTG returned carries its own pwcsName, so the caller frees one name per element
    // fetched.
    virtual HRESULT Next(ULONG celt, STATSTG* rgelt, ULONG* pceltFetched) = 0;
    virtual HRESULT Skip(ULONG celt) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumSTATSTG** ppenum) = 0;

  protected:
    ~IEnumSTATSTG() = default;
};

struct IStorage : IUnknown {
    static constexpr const IID& iid = IID_IStorage;

    virtual HRESULT CreateStream(const OLECHAR* pwcsName, DWORD grfMode, DWORD reserved1,
                                 DWORD reserved2, IStream** ppstm) = 0;
    virtual HRESULT OpenStream(const OLECHAR* pwcsName, void* reserved1, DWORD grfMode,
                               DWORD reserved2, IStream** ppstm) = 0;
    virtual HRESULT CreateStorage(const OLECHAR* pwcsName, DWORD grfMode, DWORD reserved1,
                                  DWORD reserved2, IStorage** ppstg) = 0;
    virtual HRESULT OpenStorage(const OLECHAR* pwcsName, IStorage* pstgPriority, DWORD grfMode,
                                SNB snbExclude, DWORD reserved, IStorage** ppstg) = 0;
    // The count belongs to rgiidExclude, while snbExclude has none and ends at its null entry.
    virtual HRESULT CopyTo(DWORD ciidExclude, const IID* rgiidExclude, SNB snbExclude,
                           IStorage* pstgDest) = 0;
    virtual HRESULT MoveElementTo(const OLECHAR* pwcsName, IStorage* pstgDest,
                                  const OLECHAR* pwcsNewName, DWORD grfFlags) = 0;
    virtual HRESULT Commit(DWORD grfCommitFlags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT EnumElements(DWORD reserved1, void* reserved2, DWORD reserved3,
                                 IEnumSTATSTG** ppenum) = 0;
    virtual HRESULT DestroyElement(const OLECHAR* pwcsName) = 0;
    virtual HRESULT RenameElement(const OLECHAR* pwcsOldName, const OLECHAR* pwcsNewName) = 0;
    // The times come as creation, access, modification, whereas STATSTG has modification,
    // creation, access. All have the same type, so the compiler does not notice a swap.
    virtual HRESULT SetElementTimes(const OLECHAR* pwcsName, const FILETIME* pctime,
                                    const FILETIME* patime, const FILETIME* pmtime) = 0;
    virtual HRESULT SetClass(REFCLSID clsid) = 0;
    // Only the bits in grfMask change: a state of 1100 with bits 0001 and mask 0101 becomes 1001
    // in binary.
    virtual HRESULT SetStateBits(DWORD grfStateBits, DWORD grfMask) = 0;
    virtual HRESULT Stat(STATSTG* pstatstg, DWORD grfStatFlag) = 0;

  protected:
    ~IStorage() = default;
};

struct IPersist : IUnknown {
    static constexpr const IID& iid = IID_IPersist;

    virtual HRESULT GetClassID(CLSID* pClassID) = 0;

  protected:
    ~IPersist() = default;
};

struct IPersistStream : IPersist {
    static constexpr const IID& iid = IID_IPersistStream;

    // Answers S_OK for changed and S_FALSE for unchanged. Both are success codes, so SUCCEEDED
    // does not tell them apart.
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(IStream* pStm) = 0;
    virtual HRESULT Save(IStream* pStm, BOOL fClearDirty) = 0;
    virtual HRESULT GetSizeMax(ULARGE_INTEGER* pcbSize) = 0;

  protected:
    ~IPersistStream() = default;
};

// Derives from IPersist, not from IPersistStream. The two share method names, but a pointer to one
// does not convert to the other.
struct IPersistStreamInit : IPersist {
    static constexpr const IID& iid = IID_IPersistStreamInit;

    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(IStream* pStm) = 0;
    virtual HRESULT Save(IStream* pStm, BOOL fClearDirty) = 0;
    virtual HRESULT GetSizeMax(ULARGE_INTEGER* pcbSize) = 0;
    // Takes the place of Load for an object that starts without saved data.
    virtual HRESULT InitNew() = 0;

  protected:
    ~IPersistStreamInit() = default;
};

struct IPersistStorage : IPersist {
    static constexpr const IID& iid = IID_IPersistStorage;

    virtual HRESULT IsDirty() = 0;
    virtual HRESULT InitNew(IStorage* pStg) = 0;
    virtual HRESULT Load(IStorage* pStg) = 0;
    virtual HRESULT Save(IStorage* pStgSave, BOOL fSameAsLoad) = 0;
    // Ends the no-write state that Save or HandsOffStorage began; a non-null pStgNew is the
    // storage to use from then on.
    virtual HRESULT SaveCompleted(IStorage* pStgNew) = 0;
    virtual HRESULT HandsOffStorage() = 0;

  protected:
    ~IPersistStorage() = default;
};

struct IPersistFile : IPersist {
    static constexpr const IID& iid = IID_IPersistFile;

    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(LPCOLESTR pszFileName, DWORD dwMode) = 0;
    // A null name means the object's current file; fRemember matters only when a name is given.
    virtual HRESULT Save(LPCOLESTR pszFileName, BOOL fRemember) = 0;
    virtual HRESULT SaveCompleted(LPCOLESTR pszFileName) = 0;
    virtual HRESULT GetCurFile(LPOLESTR* ppszFileName) = 0;

  protected:
    ~IPersistFile() = default;
};
