// IMessageFilter: what a single-threaded apartment's thread is told while it waits for an
// outgoing call. Each time new messages (other than the calls made to the apartment, which
// always run) have arrived in the thread's queue during such a wait, the thread's filter gets
// MessagePending with the milliseconds waited so far; the messages stay queued unless the
// filter takes them. Incoming calls are never refused here and no call is ever rejected, so
// HandleInComingCall and RetryRejectedCall are kept for the filters' own use.
#pragma once

#include "platform/com/unknown.h"

// {00000016-0000-0000-C000-000000000046}
inline constexpr IID IID_IMessageFilter{0x00000016, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

using HTASK = DWORD;  // the thread id of the other side; 0 when it is unknown

struct INTERFACEINFO {
    IUnknown* pUnk;
    IID iid;
    WORD wMethod;
};
using LPINTERFACEINFO = INTERFACEINFO*;

// Answers of HandleInComingCall.
constexpr DWORD SERVERCALL_ISHANDLED = 0;
constexpr DWORD SERVERCALL_REJECTED = 1;
constexpr DWORD SERVERCALL_RETRYLATER = 2;
// Kinds of pending message.
constexpr DWORD PENDINGTYPE_TOPLEVEL = 1;
constexpr DWORD PENDINGTYPE_NESTED = 2;
// Answers of MessagePending; the wait goes on after each of them.
constexpr DWORD PENDINGMSG_CANCELCALL = 0;
constexpr DWORD PENDINGMSG_WAITNOPROCESS = 1;
constexpr DWORD PENDINGMSG_WAITDEFPROCESS = 2;

struct IMessageFilter : IUnknown {
    using base_interface = IUnknown;
    static constexpr const IID& iid = IID_IMessageFilter;

    virtual DWORD HandleInComingCall(DWORD dwCallType, HTASK htaskCaller, DWORD dwTickCount,
                                     LPINTERFACEINFO lpInterfaceInfo) = 0;
    virtual DWORD RetryRejectedCall(HTASK htaskCallee, DWORD dwTickCount, DWORD dwRejectType) = 0;
    virtual DWORD MessagePending(HTASK htaskCallee, DWORD dwTickCount, DWORD dwPendingType) = 0;

  protected:
    ~IMessageFilter() = default;
};

// Makes newFilter (may be null) the calling thread's filter and hands out the previous one
// (with its reference) when previous is given. CO_E_NOT_SUPPORTED outside a single-threaded
// apartment. The filter is released when the thread leaves its apartment.
HRESULT CoRegisterMessageFilter(IMessageFilter* newFilter, IMessageFilter** previous);

namespace com {

// The calling thread's filter, or null.
IMessageFilter* CurrentMessageFilter();
// Releases the calling thread's filter (its apartment has ended).
void ReleaseMessageFilter();

}  // namespace com
