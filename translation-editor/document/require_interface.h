#pragma once

#include "platform/com/comptr.h"
#include "platform/com/hresult_error.h"

// The object's interface; E_NOINTERFACE is thrown for an object without it, or none.
template <class Interface>
ComPtr<Interface> RequireInterface(IUnknown* object) {
    ComPtr<Interface> found;
    if (!object || FAILED(object->QueryInterface(iid_of<Interface>(), found.put_void())) || !found)
        throw HResultError(E_NOINTERFACE);
    return found;
}
