#include "platform/com/message_filter.h"

#include "platform/com/apartment.h"
#include "platform/com/comptr.h"

namespace {

ComPtr<IMessageFilter>& threadFilter() {
    thread_local ComPtr<IMessageFilter> filter;
    return filter;
}

}  // namespace

HRESULT CoRegisterMessageFilter(IMessageFilter* newFilter, IMessageFilter** previous) {
    if (!com::inSingleThreadedApartment()) return CO_E_NOT_SUPPORTED;
    ComPtr<IMessageFilter> old = std::exchange(threadFilter(), ComPtr<IMessageFilter>(newFilter));
    if (previous) *previous = old.detach();
    return S_OK;
}

namespace com {

IMessageFilter* currentMessageFilter() { return threadFilter().get(); }

void releaseMessageFilter() { threadFilter().reset(); }

}  // namespace com
