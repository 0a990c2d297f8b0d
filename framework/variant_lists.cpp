/*
 * Converts between vectors and VARIANTs that carry a one-dimensional SAFEARRAY. The readers take
 * the element type from vt and refuse unsuitable ones, then ForEachElement checks the array's
 * shape and hands over the address of each element to be read by that type. The makers share
 * MakeList, which creates the array and lets a small function fill each slot with a copy or
 * reference of its own.
 */
#include "framework/variant_lists.h"

#include <new>

#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/hresult_error.h"
#include "platform/com/safearray.h"

namespace {

// The array's elements, after checking its shape; calls visit with each element's address.
template <class Visit>
void ForEachElement(const VARIANT& list, Visit visit) {
    // The null test has to precede the dimension query. With VT_BYREF the union would hold a
    // pointer to the array pointer, so parray could not be used.
    if (!(list.vt & VT_ARRAY) || (list.vt & VT_BYREF) || list.parray == nullptr ||
        SafeArrayGetDim(list.parray) != 1)
        throw HResultError(E_INVALIDARG);
    LONG lower = 0, upper = -1;
    check_hr(SafeArrayGetLBound(list.parray, 1, &lower));
    check_hr(SafeArrayGetUBound(list.parray, 1, &upper));
    // A SAFEARRAY need not start at 0: bounds 1 and 3 give the indexes 1, 2, 3. An empty one has
    // its upper bound below the lower and gets no visit.
    for (LONG index = lower; index <= upper; ++index) {
        void* element = nullptr;
        check_hr(SafeArrayPtrOfIndex(list.parray, &index, &element));
        visit(element);
    }
}

template <class Element, class Fill>
Variant MakeList(VARTYPE type, const std::vector<Element>& items, Fill fill) {
    SAFEARRAY* array = SafeArrayCreateVector(type, 0, static_cast<ULONG>(items.size()));
    if (array == nullptr) throw std::bad_alloc();
    Variant list;
    // SafeArrayCreateVector zeroes the elements, so list holds a well-formed array even if fill
    // throws halfway.
    list.vt = VT_ARRAY | type;
    list.parray = array;
    for (LONG index = 0; index < static_cast<LONG>(items.size()); ++index) {
        void* element = nullptr;
        check_hr(SafeArrayPtrOfIndex(array, &index, &element));
        fill(element, items[index]);
    }
    return list;
}

}  // namespace

std::vector<std::u16string> ReadStringList(const VARIANT& list) {
    std::vector<std::u16string> texts;
    const VARTYPE element = list.vt & ~VT_ARRAY;
    // Judges arrays only: an array of VT_I4 fails here, while a plain VT_I4 goes on to
    // ForEachElement and gives E_INVALIDARG.
    if (element != VT_BSTR && element != VT_VARIANT && (list.vt & VT_ARRAY))
        throw HResultError(DISP_E_BADVARTYPE);
    ForEachElement(list, [&](void* address) {
        if (element == VT_BSTR) {
            texts.emplace_back(bstr_view(*static_cast<BSTR*>(address)));
            return;
        }
        const VARIANT& item = *static_cast<VARIANT*>(address);
        // One item that is not a string fails the whole list; no partial result is returned.
        if (item.vt != VT_BSTR) throw HResultError(DISP_E_BADVARTYPE);
        texts.emplace_back(bstr_view(item.bstrVal));
    });
    return texts;
}

std::vector<ComPtr<IUnknown>> ReadObjectList(const VARIANT& list) {
    std::vector<ComPtr<IUnknown>> objects;
    const VARTYPE element = list.vt & ~VT_ARRAY;
    if (element != VT_UNKNOWN && element != VT_DISPATCH && (list.vt & VT_ARRAY))
        throw HResultError(DISP_E_BADVARTYPE);
    ForEachElement(list, [&](void* address) {
        // The slot is read as the pointer type it was stored as, and only then converted to the
        // base interface.
        objects.emplace_back(element == VT_DISPATCH
                                 ? static_cast<IUnknown*>(*static_cast<IDispatch**>(address))
                                 : *static_cast<IUnknown**>(address));
    });
    return objects;
}

Variant MakeStringList(const std::vector<std::u16string>& texts) {
    return MakeList(VT_BSTR, texts, [](void* element, const std::u16string& text) {
        // Passing the length keeps embedded null characters.
        BSTR copy = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        if (copy == nullptr) throw std::bad_alloc();
        *static_cast<BSTR*>(element) = copy;
    });
}

Variant MakeObjectList(const std::vector<ComPtr<IDispatch>>& objects) {
    return MakeList(VT_DISPATCH, objects, [](void* element, const ComPtr<IDispatch>& object) {
        // The array needs its own reference, because destroying it releases each pointer; a null
        // object stays a null element.
        if (object) object->AddRef();
        *static_cast<IDispatch**>(element) = object.get();
    });
}
