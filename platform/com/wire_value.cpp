/*
 * Marshals COM VARIANTs into D-Bus messages and back. WriteValue opens the struct, writes the
 * VARTYPE with its by-reference flag and hands the content to WriteContent, which passes arrays on
 * to WriteArray. ReadValue, ReadContent and ReadArray take the same steps in the same order, so a
 * change on one side needs its mirror on the other. Array elements go through WriteValue or
 * ReadValue again, which makes both paths recursive. ContentSignature is the table both directions
 * share. WireSize and CheckPayload measure values against the message limit, and
 * StoreThroughReference moves a received value into the caller's own variable.
 */
#include "platform/com/wire_value.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/remote_object.h"
#include "platform/com/safearray.h"

namespace com {

namespace {

constexpr const char* kValue = "qv";
constexpr const char* kArray = "qa(ui)a(qv)";

// The D-Bus signature of the content of a value of base type vt; null for
// a type that does not cross.
const char* ContentSignature(VARTYPE vt) {
    // Tested before the switch because the flag is combined with the element type and would match
    // no case. The signature is the same for all arrays; the element type travels inside the
    // struct.
    if (vt & VT_ARRAY) return "(qa(ui)a(qv))";
    // Callers strip VT_BYREF first: VT_BYREF | VT_I4 would match no case and come back as null.
    switch (vt) {
        case VT_EMPTY:
        case VT_NULL:
        case VT_I1:
        case VT_UI1:
            return "y";
        case VT_I2:
        case VT_BOOL:
            return "n";
        case VT_UI2:
            return "q";
        case VT_I4:
        case VT_INT:
        case VT_ERROR:
        case VT_HRESULT:
            return "i";
        case VT_UI4:
        case VT_UINT:
            return "u";
        case VT_I8:
        case VT_CY:
            return "x";
        case VT_UI8:
            return "t";
        case VT_R4:
        case VT_R8:
        case VT_DATE:
            return "d";
        case VT_BSTR:
            return "aq";
        case VT_DISPATCH:
        case VT_UNKNOWN:
            return "(st)";
        case VT_VARIANT:
            return "(qv)";
        default:
            return nullptr;
    }
}

const char* RequireSignature(VARTYPE vt) {
    const char* signature = ContentSignature(vt);
    if (!signature) throw BusError("a value of an unsupported type", EINVAL);
    return signature;
}

// Where a by-reference value's referent is, as a view of its own type.
VARIANT dereferenced(const VARIANT& reference) {
    VARIANT view{};
    view.vt = reference.vt & ~VT_BYREF;
    // A shallow copy of the inner VARIANT. The view owns nothing, so it must not be cleared, and
    // it is good only as long as the referent is. Callers check byref for null before they come
    // here.
    if (view.vt == VT_VARIANT) return *reference.pvarVal;
    const std::size_t size =
        (view.vt & VT_ARRAY) ? sizeof(SAFEARRAY*) : vartype_value_size(view.vt);
    if (size == 0) throw BusError("a reference of an unsupported type", EINVAL);
    // Copies just the referent's own width, since reading a full eight bytes could run past a
    // smaller variable. The union's members share one address, so the bytes land in the member
    // that vt selects.
    std::memcpy(&view.llVal, reference.byref, size);
    return view;
}

// Writes element type, bounds and elements, in that order. A null array gets an empty bounds list,
// from which ReadArray makes a null pointer again, while an array with no elements still sends its
// bounds. Indexes 5 to 7 give a count of 3 and cross as the pair (3, 5).
void WriteArray(sd_bus_message* m, SAFEARRAY* array, VARTYPE elementType, const std::string& peer) {
    CheckBus(sd_bus_message_open_container(m, 'r', kArray), "array");
    CheckBus(sd_bus_message_append_basic(m, 'q', &elementType), "array");
    CheckBus(sd_bus_message_open_container(m, 'a', "(ui)"), "array");
    LONG count = 0;
    if (array) {
        LONG lower = 0, upper = -1;
        SafeArrayGetLBound(array, 1, &lower);
        SafeArrayGetUBound(array, 1, &upper);
        count = upper - lower + 1;
        CheckBus(sd_bus_message_append(m, "(ui)", static_cast<std::uint32_t>(count), lower),
                 "array");
    }
    CheckBus(sd_bus_message_close_container(m), "array");
    CheckBus(sd_bus_message_open_container(m, 'a', "(qv)"), "array");
    if (array && count > 0) {
        void* data = nullptr;
        // Locks the array until SafeArrayUnaccessData, so every way out of the loop has to unlock
        // it.
        if (FAILED(SafeArrayAccessData(array, &data)))
            throw BusError("an array that cannot be read", EINVAL);
        const UINT size = SafeArrayGetElemsize(array);
        try {
            for (LONG i = 0; i < count; ++i) {
                const auto* element = static_cast<const BYTE*>(data) + std::size_t(i) * size;
                if (elementType == VT_VARIANT) {
                    // An element of a VARIANT array carries its own type, so it is written as it
                    // stands. Other elements are bare data and get the array's element type put in
                    // front.
                    WriteValue(m, *reinterpret_cast<const VARIANT*>(element), peer);
                } else {
                    // A plain VARIANT has no destructor, so a string or interface pointer copied
                    // into it still belongs to the array.
                    VARIANT view{};
                    view.vt = elementType;
                    std::memcpy(&view.llVal, element, size);
                    WriteValue(m, view, peer);
                }
            }
        } catch (...) {
            // WriteValue throws on an element that cannot cross. Without this the caller's array
            // would stay locked and could not be destroyed or resized.
            SafeArrayUnaccessData(array);
            throw;
        }
        SafeArrayUnaccessData(array);
    }
    CheckBus(sd_bus_message_close_container(m), "array");
    CheckBus(sd_bus_message_close_container(m), "array");
}

}  // namespace

// Adds a fixed overhead for each value and recurses through references and arrays. An array of
// three VT_I4 counts 2 * 32 for itself and 3 * 32 for its elements, 160 in all. Throws BusError,
// by way of dereferenced, for a reference to an unsupported type.
std::size_t WireSize(const VARIANT& v) {
    // The type, the content's signature and their alignment.
    constexpr std::size_t kValueOverhead = 32;
    if (v.vt & VT_BYREF) {
        if (!v.byref) return kValueOverhead;
        return kValueOverhead + WireSize(dereferenced(v));
    }
    if (v.vt & VT_ARRAY) {
        std::size_t size = 2 * kValueOverhead;
        SAFEARRAY* array = v.parray;
        void* data = nullptr;
        if (!array || FAILED(SafeArrayAccessData(array, &data))) return size;
        const VARTYPE elementType = v.vt & ~VT_ARRAY;
        const UINT elementSize = SafeArrayGetElemsize(array);
        // These starting values describe an empty range, so a failed bounds call counts no
        // elements.
        LONG lower = 0, upper = -1;
        SafeArrayGetLBound(array, 1, &lower);
        SafeArrayGetUBound(array, 1, &upper);
        const std::size_t count = upper >= lower ? std::size_t(upper - lower) + 1 : 0;
        for (std::size_t i = 0; i < count; ++i) {
            const auto* element = static_cast<const BYTE*>(data) + i * elementSize;
            if (elementType == VT_VARIANT) {
                size += WireSize(*reinterpret_cast<const VARIANT*>(element));
            } else {
                VARIANT view{};
                view.vt = elementType;
                // The cap keeps the copy within llVal. Only a string's length changes an element's
                // size, and a BSTR pointer fits in eight bytes.
                std::memcpy(&view.llVal, element, std::min<std::size_t>(elementSize, 8));
                size += WireSize(view);
            }
        }
        SafeArrayUnaccessData(array);
        return size;
    }
    switch (v.vt) {
        case VT_BSTR:
            // The length is in bytes: a BSTR of two UTF-16 units adds 4 to the overhead, which
            // makes 36.
            return kValueOverhead + (v.bstrVal ? SysStringByteLen(v.bstrVal) : 0);
        case VT_DISPATCH:
        case VT_UNKNOWN:
            return kValueOverhead + 256;  // a bus name and an object number
        default:
            return kValueOverhead;
    }
}

void CheckPayload(std::size_t bytes) {
    // A total of exactly kLongestPayload, 62,914,560 bytes, still passes.
    if (bytes > kLongestPayload)
        throw BusError("values larger than one message may carry", EMSGSIZE);
}

namespace {

// Writes the content of a value that is not by reference.
void WriteContent(sd_bus_message* m, const VARIANT& v, const std::string& peer) {
    const VARTYPE vt = v.vt;
    // A D-Bus variant states the signature of its content, so the type is looked up before
    // anything is written into it. An unsupported type throws here.
    CheckBus(sd_bus_message_open_container(m, 'v', RequireSignature(vt)), "value");
    if (vt & VT_ARRAY) {
        WriteArray(m, v.parray, vt & ~VT_ARRAY, peer);
    } else {
        switch (vt) {
            case VT_EMPTY:
            case VT_NULL: {
                // A D-Bus variant cannot be empty, so a zero byte fills the place. The VARTYPE
                // written before it tells VT_EMPTY from VT_NULL.
                std::uint8_t none = 0;
                CheckBus(sd_bus_message_append_basic(m, 'y', &none), "value");
                break;
            }
            case VT_R4: {
                // D-Bus has no single-precision type. Each float is exactly representable as a
                // double, so narrowing it again in ReadContent gives the same value.
                double value = v.fltVal;
                CheckBus(sd_bus_message_append_basic(m, 'd', &value), "value");
                break;
            }
            case VT_BSTR: {
                // The stored length is used instead of a search for a terminator, so embedded
                // nulls cross too. sd-bus takes the array's size in bytes: four units are passed
                // as 8.
                const UINT length = v.bstrVal ? SysStringLen(v.bstrVal) : 0;
                CheckBus(sd_bus_message_append_array(m, 'q', v.bstrVal ? v.bstrVal : u"",
                                                     length * sizeof(OLECHAR)),
                         "string");
                break;
            }
            case VT_DISPATCH:
            case VT_UNKNOWN:
                WriteObjectReference(m, v.punkVal, vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown,
                                     peer);
                break;
            default: {
                // Every other type sits in the union as its D-Bus type does.
                const char type = ContentSignature(vt)[0];
                // sd-bus reads as many bytes as the type code calls for, so 'n' takes only the
                // first two bytes of the union.
                CheckBus(sd_bus_message_append_basic(m, type, &v.llVal), "value");
            }
        }
    }
    CheckBus(sd_bus_message_close_container(m), "value");
}

void ReadArray(sd_bus_message* m, Variant& value, const std::string& peer) {
    CheckBus(sd_bus_message_enter_container(m, 'r', kArray), "array");
    VARTYPE elementType = 0;
    CheckBus(sd_bus_message_read_basic(m, 'q', &elementType), "array");
    CheckBus(sd_bus_message_enter_container(m, 'a', "(ui)"), "array");
    std::vector<SAFEARRAYBOUND> bounds;
    while (CheckBus(sd_bus_message_at_end(m, 0), "array") == 0) {
        std::uint32_t count = 0;
        std::int32_t lower = 0;
        CheckBus(sd_bus_message_read(m, "(ui)", &count, &lower), "array");
        bounds.push_back({count, lower});
    }
    CheckBus(sd_bus_message_exit_container(m), "array");
    // At most one dimension is accepted, and no bounds at all stands for a null array. Flags in
    // the element type are refused because the type is combined with VT_ARRAY below.
    if (bounds.size() > 1 || (elementType & (VT_ARRAY | VT_BYREF)))
        throw BusError("an array of a shape that does not cross", EINVAL);

    SAFEARRAY* array = nullptr;
    if (!bounds.empty()) {
        array = SafeArrayCreate(elementType, 1, bounds.data());
        if (!array) throw BusError("an array that cannot be made", EINVAL);
    }
    value.vt = VT_ARRAY | elementType;
    value.parray = array;  // the value owns it from here
    CheckBus(sd_bus_message_enter_container(m, 'a', "(qv)"), "array");
    void* data = nullptr;
    if (array) SafeArrayAccessData(array, &data);
    const UINT size = array ? SafeArrayGetElemsize(array) : 0;
    std::uint32_t index = 0;
    try {
        while (CheckBus(sd_bus_message_at_end(m, 0), "array") == 0) {
            // Checked before the element is read, so no slot past the end is ever computed. With
            // bounds of 2, a third element throws.
            if (!array || index >= bounds[0].cElements)
                throw BusError("an array with more elements than it has room for", EINVAL);
            Variant element;
            ReadValue(m, element, peer);
            auto* slot = static_cast<BYTE*>(data) + std::size_t(index++) * size;
            if (elementType == VT_VARIANT) {
                element.detach(reinterpret_cast<VARIANT*>(slot));
            } else {
                // The bytes are copied without conversion, so the types must agree: an integer
                // stored in a BSTR array would later be freed as a pointer.
                if (element.vt != elementType)
                    throw BusError("an array element of another type", EINVAL);
                std::memcpy(slot, &element.llVal, size);
                element.vt = VT_EMPTY;  // the array owns it now
            }
        }
    } catch (...) {
        // A locked array cannot be destroyed, so the lock has to go before the exception reaches
        // the owner of value. Slots not yet filled are still zero from SafeArrayCreate and hold
        // nothing to free.
        if (array) SafeArrayUnaccessData(array);
        throw;
    }
    if (array) {
        SafeArrayUnaccessData(array);
        if (index != bounds[0].cElements)
            throw BusError("an array with fewer elements than its bounds", EINVAL);
    }
    CheckBus(sd_bus_message_exit_container(m), "array");
    CheckBus(sd_bus_message_exit_container(m), "array");
}

void ReadContent(sd_bus_message* m, VARTYPE vt, Variant& value, const std::string& peer) {
    // The signature comes from the VARTYPE that was sent, so content that does not match it is
    // refused on entry and never read as the wrong type.
    CheckBus(sd_bus_message_enter_container(m, 'v', RequireSignature(vt)), "value");
    if (vt & VT_ARRAY) {
        ReadArray(m, value, peer);
    } else {
        switch (vt) {
            case VT_EMPTY:
            case VT_NULL: {
                std::uint8_t none = 0;
                CheckBus(sd_bus_message_read_basic(m, 'y', &none), "value");
                value.vt = vt;
                break;
            }
            case VT_R4: {
                double read = 0;
                CheckBus(sd_bus_message_read_basic(m, 'd', &read), "value");
                value.vt = VT_R4;
                value.fltVal = static_cast<float>(read);
                break;
            }
            case VT_BSTR: {
                const void* units = nullptr;
                std::size_t bytes = 0;
                CheckBus(sd_bus_message_read_array(m, 'q', &units, &bytes), "string");
                // An empty string arrives as the null BSTR (which COM takes
                // for an empty one): the empty value of an [out] string holds
                // nothing the callee must free.
                BSTR text = nullptr;
                if (bytes > 0) {
                    text = SysAllocStringLen(static_cast<const OLECHAR*>(units),
                                             static_cast<UINT>(bytes / sizeof(OLECHAR)));
                    if (!text) throw std::bad_alloc();
                }
                value.vt = VT_BSTR;
                value.bstrVal = text;
                break;
            }
            case VT_DISPATCH:
            case VT_UNKNOWN: {
                ComPtr<IUnknown> object =
                    ReadObjectReference(m, vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, peer);
                // The type is set only once the reference has been read, here as in the other
                // cases, so a failed read leaves value empty and not tagged with content it lacks.
                value.vt = vt;
                value.punkVal = object.detach();
                break;
            }
            case VT_VARIANT:
                // Reached only for a by-reference VARIANT. The nested call makes value the inner
                // VARIANT and its result is dropped, so the outer ReadValue still returns VT_BYREF
                // | VT_VARIANT.
                ReadValue(m, value, peer);
                break;
            default: {
                const char type = ContentSignature(vt)[0];
                CheckBus(sd_bus_message_read_basic(m, type, &value.llVal), "value");
                value.vt = vt;
            }
        }
    }
    CheckBus(sd_bus_message_exit_container(m), "value");
}

}  // namespace

void WriteValue(sd_bus_message* m, const VARIANT& v, const std::string& peer,
                ArgDirection direction) {
    CheckBus(sd_bus_message_open_container(m, 'r', kValue), "value");
    // The by-reference flag is sent along, which is how ReadValue can report that the argument was
    // a reference.
    CheckBus(sd_bus_message_append_basic(m, 'q', &v.vt), "value");
    if (!(v.vt & VT_BYREF)) {
        WriteContent(m, v, peer);
    } else if (!v.byref) {
        throw BusError("a null reference", EINVAL);
    } else if (direction == ArgDirection::Out) {
        // Zeroed, and built from the type alone, so the referent is never read. An [out] VT_BYREF
        // | VT_I4 sends its own VARTYPE and the integer 0.
        VARIANT empty{};
        empty.vt = v.vt & ~VT_BYREF;
        if (empty.vt == VT_VARIANT) {
            empty.vt = VT_EMPTY;
            // A VARIANT behind a reference is a complete value inside the outer variant, the form
            // that the VT_VARIANT case of ReadContent expects. An [out] one holds VT_EMPTY.
            CheckBus(sd_bus_message_open_container(m, 'v', "(qv)"), "value");
            WriteValue(m, empty, peer);
            CheckBus(sd_bus_message_close_container(m), "value");
        } else {
            WriteContent(m, empty, peer);
        }
    } else if ((v.vt & ~VT_BYREF) == VT_VARIANT) {
        CheckBus(sd_bus_message_open_container(m, 'v', "(qv)"), "value");
        WriteValue(m, *v.pvarVal, peer);
        CheckBus(sd_bus_message_close_container(m), "value");
    } else {
        WriteContent(m, dereferenced(v), peer);
    }
    CheckBus(sd_bus_message_close_container(m), "value");
}

VARTYPE ReadValue(sd_bus_message* m, Variant& value, const std::string& peer) {
    // Frees the old content first, so a throw further on cannot leave it behind as if it had been
    // received.
    value.clear();
    CheckBus(sd_bus_message_enter_container(m, 'r', kValue), "value");
    VARTYPE sent = 0;
    CheckBus(sd_bus_message_read_basic(m, 'q', &sent), "value");
    VARTYPE base = sent & ~VT_BYREF;
    if (base == VT_VARIANT && !(sent & VT_BYREF))
        throw BusError("a VARIANT that holds a VARIANT", EINVAL);
    ReadContent(m, base, value, peer);
    CheckBus(sd_bus_message_exit_container(m), "value");
    return sent;
}

HRESULT StoreThroughReference(const VARIANT& reference, Variant& value, bool replaceOld) {
    if (!(reference.vt & VT_BYREF) || !reference.byref) return E_INVALIDARG;
    const VARTYPE type = reference.vt & ~VT_BYREF;
    if (type == VT_VARIANT) {
        if (replaceOld) VariantClear(reference.pvarVal);
        value.detach(reference.pvarVal);
        return S_OK;
    }
    // Comes before anything is freed or copied: on a mismatch the reference keeps its old content
    // and value keeps its own.
    if (value.vt != type) return DISP_E_TYPEMISMATCH;
    const std::size_t size = (type & VT_ARRAY) ? sizeof(SAFEARRAY*) : vartype_value_size(type);
    if (replaceOld) {
        // Takes over the old bytes under their type, so leaving this block frees the string, array
        // or interface they stood for. That has to happen before the copy below overwrites them.
        Variant old;
        old.vt = type;
        std::memcpy(&old.llVal, reference.byref, size);
    }
    std::memcpy(reference.byref, &value.llVal, size);
    value.vt = VT_EMPTY;  // the caller owns it now
    return S_OK;
}

}  // namespace com
