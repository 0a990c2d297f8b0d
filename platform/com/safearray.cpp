#include "platform/com/safearray.h"

#include <cstdlib>
#include <cstring>

#include "platform/com/dispatch.h"

namespace {

// The element type is kept just before the descriptor, where FADF_HAVEVARTYPE says it is.
constexpr std::size_t kHeader = 16;

VARTYPE& stored_vartype(SAFEARRAY* psa) {
    return *reinterpret_cast<VARTYPE*>(reinterpret_cast<BYTE*>(psa) - sizeof(DWORD));
}

USHORT features_for(VARTYPE vt) {
    switch (vt) {
        case VT_BSTR:
            return FADF_HAVEVARTYPE | FADF_BSTR;
        case VT_VARIANT:
            return FADF_HAVEVARTYPE | FADF_VARIANT;
        case VT_UNKNOWN:
            return FADF_HAVEVARTYPE | FADF_UNKNOWN;
        case VT_DISPATCH:
            return FADF_HAVEVARTYPE | FADF_DISPATCH;
        default:
            return FADF_HAVEVARTYPE;
    }
}

bool supported_element(VARTYPE vt) {
    return vt != VT_EMPTY && vt != VT_NULL && vartype_value_size(vt) != 0;
}

VARTYPE element_type(SAFEARRAY* psa) { return stored_vartype(psa); }

std::size_t data_bytes(ULONG elements, ULONG size) {
    return static_cast<std::size_t>(elements) * size;
}

// Space for the elements, never null so that a locked empty array has data.
void* allocate_data(std::size_t bytes) { return std::calloc(bytes ? bytes : 1, 1); }

void* element_at(SAFEARRAY* psa, ULONG offset) {
    return static_cast<BYTE*>(psa->pvData) + static_cast<std::size_t>(offset) * psa->cbElements;
}

// Frees what the elements [first, first + count) own and zeroes them.
void clear_elements(SAFEARRAY* psa, ULONG first, ULONG count) {
    const VARTYPE vt = element_type(psa);
    for (ULONG i = first; i < first + count; ++i) {
        void* element = element_at(psa, i);
        switch (vt) {
            case VT_BSTR:
                SysFreeString(*static_cast<BSTR*>(element));
                break;
            case VT_UNKNOWN:
            case VT_DISPATCH:
                if (auto* object = *static_cast<IUnknown**>(element)) object->Release();
                break;
            case VT_VARIANT:
                VariantClear(static_cast<VARIANT*>(element));
                break;
            default:
                break;
        }
    }
    if (count) std::memset(element_at(psa, first), 0, data_bytes(count, psa->cbElements));
}

// Copies one element's value into an empty slot: new BSTR, VariantCopy, AddRef.
HRESULT copy_element(VARTYPE vt, const void* from, void* to, std::size_t size) {
    switch (vt) {
        case VT_BSTR: {
            BSTR source = *static_cast<const BSTR*>(from);
            BSTR copy = nullptr;
            if (source) {
                copy = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(source),
                                             SysStringByteLen(source));
                if (!copy) return E_OUTOFMEMORY;
            }
            *static_cast<BSTR*>(to) = copy;
            return S_OK;
        }
        case VT_UNKNOWN:
        case VT_DISPATCH: {
            IUnknown* object = *static_cast<IUnknown* const*>(from);
            if (object) object->AddRef();
            *static_cast<IUnknown**>(to) = object;
            return S_OK;
        }
        case VT_VARIANT:
            VariantInit(static_cast<VARIANT*>(to));
            return VariantCopy(static_cast<VARIANT*>(to), static_cast<const VARIANT*>(from));
        default:
            std::memcpy(to, from, size);
            return S_OK;
    }
}

// Offset of the element at index, or DISP_E_BADINDEX.
HRESULT offset_of(SAFEARRAY* psa, const LONG* indices, ULONG* offset) {
    const LONGLONG relative = static_cast<LONGLONG>(indices[0]) - psa->rgsabound[0].lLbound;
    if (relative < 0 || relative >= static_cast<LONGLONG>(psa->rgsabound[0].cElements))
        return DISP_E_BADINDEX;
    *offset = static_cast<ULONG>(relative);
    return S_OK;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound) {
    if (cDims != 1 || !rgsabound || !supported_element(vt)) return nullptr;
    const ULONG size = vartype_value_size(vt);
    const ULONG count = rgsabound[0].cElements;
    if (count > 0x7FFFFFFFu / size) return nullptr;
    auto* block = static_cast<BYTE*>(std::calloc(1, kHeader + sizeof(SAFEARRAY)));
    if (!block) return nullptr;
    auto* psa = reinterpret_cast<SAFEARRAY*>(block + kHeader);
    psa->pvData = allocate_data(data_bytes(count, size));
    if (!psa->pvData) {
        std::free(block);
        return nullptr;
    }
    psa->cDims = 1;
    psa->fFeatures = features_for(vt);
    psa->cbElements = size;
    psa->rgsabound[0] = rgsabound[0];
    stored_vartype(psa) = vt;
    return psa;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements) {
    SAFEARRAYBOUND bound{cElements, lLbound};
    return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
    if (!psa) return S_OK;
    if (psa->cLocks) return DISP_E_ARRAYISLOCKED;
    clear_elements(psa, 0, psa->rgsabound[0].cElements);
    std::free(psa->pvData);
    std::free(reinterpret_cast<BYTE*>(psa) - kHeader);
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) { return psa ? psa->cDims : 0; }

UINT SafeArrayGetElemsize(SAFEARRAY* psa) { return psa ? psa->cbElements : 0; }

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound) {
    if (!psa || !plLbound) return E_INVALIDARG;
    if (nDim != 1) return DISP_E_BADINDEX;
    *plLbound = psa->rgsabound[0].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound) {
    if (!psa || !plUbound) return E_INVALIDARG;
    if (nDim != 1) return DISP_E_BADINDEX;
    const SAFEARRAYBOUND& bound = psa->rgsabound[0];
    *plUbound = static_cast<LONG>(static_cast<LONGLONG>(bound.lLbound) + bound.cElements - 1);
    return S_OK;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt) {
    if (!psa || !pvt || !(psa->fFeatures & FADF_HAVEVARTYPE)) return E_INVALIDARG;
    *pvt = element_type(psa);
    return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* psa) {
    if (!psa) return E_INVALIDARG;
    if (psa->cLocks >= 0xFFFF) return E_UNEXPECTED;
    ++psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* psa) {
    if (!psa) return E_INVALIDARG;
    if (psa->cLocks == 0) return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData) {
    if (!psa || !ppvData) return E_INVALIDARG;
    HRESULT hr = SafeArrayLock(psa);
    *ppvData = SUCCEEDED(hr) ? psa->pvData : nullptr;
    return hr;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) { return SafeArrayUnlock(psa); }

HRESULT SafeArrayPtrOfIndex(SAFEARRAY* psa, LONG* rgIndices, void** ppvData) {
    if (!psa || !rgIndices || !ppvData) return E_INVALIDARG;
    ULONG offset;
    HRESULT hr = offset_of(psa, rgIndices, &offset);
    if (FAILED(hr)) return hr;
    *ppvData = element_at(psa, offset);
    return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
    if (!psa || !rgIndices || !pv) return E_INVALIDARG;
    ULONG offset;
    HRESULT hr = offset_of(psa, rgIndices, &offset);
    if (FAILED(hr)) return hr;
    SafeArrayLock(psa);
    hr = copy_element(element_type(psa), element_at(psa, offset), pv, psa->cbElements);
    SafeArrayUnlock(psa);
    return hr;
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
    if (!psa || !rgIndices) return E_INVALIDARG;
    ULONG offset;
    HRESULT hr = offset_of(psa, rgIndices, &offset);
    if (FAILED(hr)) return hr;
    const VARTYPE vt = element_type(psa);
    // These types are passed by value; the rest through a pointer to the value.
    const bool by_value = vt == VT_BSTR || vt == VT_UNKNOWN || vt == VT_DISPATCH;
    if (!by_value && !pv) return E_INVALIDARG;
    BSTR text = static_cast<BSTR>(pv);
    IUnknown* object = static_cast<IUnknown*>(pv);
    const void* source = vt == VT_BSTR ? static_cast<const void*>(&text)
                         : by_value    ? static_cast<const void*>(&object)
                                       : pv;
    SafeArrayLock(psa);
    void* element = element_at(psa, offset);
    if (vt == VT_VARIANT) {
        hr = VariantCopy(static_cast<VARIANT*>(element), static_cast<const VARIANT*>(source));
    } else {
        // Copy first: the new value may be the element itself.
        alignas(VARIANT) BYTE fresh[sizeof(VARIANT)];
        hr = copy_element(vt, source, fresh, psa->cbElements);
        if (SUCCEEDED(hr)) {
            clear_elements(psa, offset, 1);
            std::memcpy(element, fresh, psa->cbElements);
        }
    }
    SafeArrayUnlock(psa);
    return hr;
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut) {
    if (!ppsaOut) return E_INVALIDARG;
    *ppsaOut = nullptr;
    if (!psa) return S_OK;
    const VARTYPE vt = element_type(psa);
    SAFEARRAY* copy = SafeArrayCreate(vt, 1, psa->rgsabound);
    if (!copy) return E_OUTOFMEMORY;
    for (ULONG i = 0; i < psa->rgsabound[0].cElements; ++i) {
        HRESULT hr = copy_element(vt, element_at(psa, i), element_at(copy, i), psa->cbElements);
        if (FAILED(hr)) {
            SafeArrayDestroy(copy);
            return hr;
        }
    }
    *ppsaOut = copy;
    return S_OK;
}

HRESULT SafeArrayRedim(SAFEARRAY* psa, SAFEARRAYBOUND* psaboundNew) {
    if (!psa || !psaboundNew) return E_INVALIDARG;
    if (psa->cLocks) return DISP_E_ARRAYISLOCKED;
    const ULONG old_count = psa->rgsabound[0].cElements;
    const ULONG new_count = psaboundNew->cElements;
    if (new_count > 0x7FFFFFFFu / psa->cbElements) return E_OUTOFMEMORY;
    if (new_count < old_count) clear_elements(psa, new_count, old_count - new_count);
    if (new_count != old_count) {
        const std::size_t bytes = data_bytes(new_count, psa->cbElements);
        void* data = std::realloc(psa->pvData, bytes ? bytes : 1);
        if (!data) return E_OUTOFMEMORY;
        psa->pvData = data;
        if (new_count > old_count)
            std::memset(element_at(psa, old_count), 0,
                        data_bytes(new_count - old_count, psa->cbElements));
    }
    psa->rgsabound[0] = *psaboundNew;
    return S_OK;
}
