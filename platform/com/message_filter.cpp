#include "platform/com/message_filter.h"

#include "platform/com/apartment.h"
#include "platform/com/comptr.h"

namespace {

ComPtr<IMessageFilter>& ThreadFilter() {
    thread_local ComPtr<IMessageFilter> filter;
    return filter;
}

}  // namespace

HRESULT CoRegisterMessageFilter(IMessageFilter* newFilter, IMessageFilter** previous) {
    if (!com::InSingleThreadedApartment()) return CO_E_NOT_SUPPORTED;
    ComPtr<IMessageFilter> old = std::exchange(ThreadFilter(), ComPtr<IMessageFilter>(newFilter));
    if (previous) *previous = old.detach();
    return S_OK;
}

namespace com {

IMessageFilter* CurrentMessageFilter() { return ThreadFilter().get(); }

void ReleaseMessageFilter() { ThreadFilter().reset(); }

}  // namespace com
