// What the cross-process tests and their server program share: the classes,
// the dispatch members of the test object and a custom dual interface.
#pragma once

#include "platform/com/dispatch.h"
#include "platform/com/remote_interface.h"

// {2E5A9C71-4B3D-4F8E-A1C2-7D9E0F1A2B31}: served by an MTA, multiple use.
inline constexpr CLSID CLSID_RemoteTest{
    0x2E5A9C71, 0x4B3D, 0x4F8E, {0xA1, 0xC2, 0x7D, 0x9E, 0x0F, 0x1A, 0x2B, 0x31}};
// The same object served by a single-threaded apartment.
inline constexpr CLSID CLSID_RemoteTestSta{
    0x2E5A9C71, 0x4B3D, 0x4F8E, {0xA1, 0xC2, 0x7D, 0x9E, 0x0F, 0x1A, 0x2B, 0x32}};
// The same object, one server process per client (REGCLS_SINGLEUSE).
inline constexpr CLSID CLSID_RemoteTestSingle{
    0x2E5A9C71, 0x4B3D, 0x4F8E, {0xA1, 0xC2, 0x7D, 0x9E, 0x0F, 0x1A, 0x2B, 0x33}};

inline constexpr const char16_t* kRemoteTestProgId = u"ZtTest.RemoteTest";

namespace RemoteTestDispId {
inline constexpr DISPID Echo = 1;          // returns its VARIANT argument
inline constexpr DISPID Decorate = 2;      // [in, out] BSTR gets "!", [out] I4 gets its length
inline constexpr DISPID CallBack = 3;      // calls the sink's DISPID 1 with the text
inline constexpr DISPID ThreadId = 4;      // the thread that runs the call
inline constexpr DISPID MainThreadId = 5;  // the server's main thread
inline constexpr DISPID ProcessId = 6;
inline constexpr DISPID Keep = 7;  // holds an object ...
inline constexpr DISPID Kept = 8;  // ... and hands it back
inline constexpr DISPID Fail = 9;  // fails, with a description of the length given
inline constexpr DISPID MakeChild = 10;
// In the running object table under the class moniker of CLSID_RemoteTest
// composed with the file moniker of the path.
inline constexpr DISPID RegisterRunning = 11;
inline constexpr DISPID RevokeRunning = 12;
inline constexpr DISPID Crash = 13;   // the server process dies during the call
inline constexpr DISPID Repeat = 14;  // a BSTR of that many "x"
// Runs until its caller gives up (at most 20 s); Canceled counts the runs
// that heard it, Spinning the runs going on.
inline constexpr DISPID Spin = 15;
inline constexpr DISPID Canceled = 16;
inline constexpr DISPID Spinning = 17;
}  // namespace RemoteTestDispId

// {2E5A9C71-4B3D-4F8E-A1C2-7D9E0F1A2B40}
inline constexpr IID IID_IRemoteTest{
    0x2E5A9C71, 0x4B3D, 0x4F8E, {0xA1, 0xC2, 0x7D, 0x9E, 0x0F, 0x1A, 0x2B, 0x40}};

// Combine: joined = text and number; the sink hears the text (DISPID 1);
// an I4 in inOut goes up by one; hands back how many times it ran.
struct IRemoteTest : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_IRemoteTest;

    virtual HRESULT Combine(LONG number, BSTR text, IDispatch* sink, BSTR* joined, VARIANT* inOut,
                            UINT* calls) = 0;
    virtual HRESULT get_Scale(float* scale) = 0;
    virtual HRESULT put_Scale(float scale) = 0;

  protected:
    ~IRemoteTest() = default;
};

// Reached through the interface table only; the test object's IDispatch has
// members of its own (RemoteTestDispId).
#define ZT_IRemoteTest_MEMBERS(M)                                                     \
    M(Combine, DISPID_UNKNOWN, in(VT_I4), in(VT_BSTR), in(VT_DISPATCH), out(VT_BSTR), \
      in_out(VT_VARIANT), out(VT_UI4))                                                \
    M(get_Scale, DISPID_UNKNOWN, retval(VT_R4))                                       \
    M(put_Scale, DISPID_UNKNOWN, in(VT_R4))
ZT_DESCRIBE_INTERFACE(IRemoteTest, ZT_IRemoteTest_MEMBERS);
ZT_REMOTE_INTERFACE(IRemoteTest, ZT_IRemoteTest_MEMBERS)
