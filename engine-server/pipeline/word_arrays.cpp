/*
 * Copies 32-bit integers and strings between one-dimensional SAFEARRAYs in VARIANTs and vectors.
 * The two single-array readers report an unsuitable VARIANT by returning false, while the reader
 * of the four word columns throws. Word records are split into parallel columns on the way out and
 * joined by index on the way in.
 */
#include "engine-server/pipeline/word_arrays.h"

#include <cstring>

#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"

namespace {

// The one dimension of a VARIANT's array; null when it holds none.
SAFEARRAY* ArrayOf(const VARIANT& v) {
    // With VT_BYREF the union holds a pointer to the array pointer, so parray must not be read.
    if (!(v.vt & VT_ARRAY) || (v.vt & VT_BYREF)) return nullptr;
    SAFEARRAY* array = v.parray;
    return array && SafeArrayGetDim(array) == 1 ? array : nullptr;
}

// Runs body over the array's elements while its data is held.
template <class Body>
bool WithData(SAFEARRAY* array, Body body) {
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data))) return false;
    // The result is kept until the data is released, so a body that returns false still ends the
    // access.
    const bool ok = body(data, array->rgsabound[0].cElements);
    SafeArrayUnaccessData(array);
    return ok;
}

}  // namespace

bool ReadIntArray(const VARIANT& v, std::vector<std::int32_t>* values) {
    SAFEARRAY* array = ArrayOf(v);
    if (!array) return false;
    const VARTYPE type = v.vt & ~VT_ARRAY;
    // Cleared only once an array is found; a VARIANT without one leaves the old values. A failed
    // conversion later leaves the elements converted before it.
    values->clear();
    return WithData(array, [&](void* data, ULONG count) {
        if (type == VT_VARIANT) {
            const auto* elements = static_cast<const VARIANT*>(data);
            for (ULONG i = 0; i < count; ++i) {
                // The conversion works on a copy, so the caller's elements keep their types.
                Variant value(elements[i]);
                if (FAILED(value.change_type(VT_I4))) return false;
                values->push_back(value.lVal);
            }
            return true;
        }
        // Only the element size is tested, so VT_UI4 passes as well as VT_I4 and its bits are
        // copied unchanged.
        if (SafeArrayGetElemsize(array) != 4) return false;
        values->resize(count);
        if (count) std::memcpy(values->data(), data, count * 4);
        return true;
    });
}

bool ReadStringArray(const VARIANT& v, std::vector<std::u16string>* values) {
    SAFEARRAY* array = ArrayOf(v);
    if (!array) return false;
    const VARTYPE type = v.vt & ~VT_ARRAY;
    if (type != VT_BSTR && type != VT_VARIANT) return false;
    values->clear();
    return WithData(array, [&](void* data, ULONG count) {
        for (ULONG i = 0; i < count; ++i) {
            if (type == VT_BSTR) {
                // The view's text is copied into the vector, which therefore does not depend on
                // the array afterwards.
                values->emplace_back(bstr_view(static_cast<BSTR*>(data)[i]));
                continue;
            }
            Variant value(static_cast<const VARIANT*>(data)[i]);
            if (FAILED(value.change_type(VT_BSTR))) return false;
            values->emplace_back(bstr_view(value.bstrVal));
        }
        return true;
    });
}

void ReadWordArrays(std::vector<WordArrayRecord>* records, const VARIANT& starts,
                    const VARIANT& lengths, const VARIANT& partsOfSpeech,
                    const VARIANT& sharedEntries) {
    const VARIANT* all[] = {&starts, &lengths, &partsOfSpeech, &sharedEntries};
    std::vector<std::int32_t> columns[4];
    std::size_t bytes = 0;
    for (int k = 0; k < 4; ++k) {
        SAFEARRAY* array = ArrayOf(*all[k]);
        if (!array || SafeArrayGetElemsize(array) != 4) throw HResultError(E_INVALIDARG);
        const std::size_t size = std::size_t{array->rgsabound[0].cElements} * 4;
        // The first column sets the size for the others: with three starts, 12 bytes, each other
        // array must also have 12.
        if (k > 0 && size != bytes) throw HResultError(E_INVALIDARG);
        bytes = size;
        void* data = nullptr;
        check_hr(SafeArrayAccessData(array, &data));
        columns[k].resize(size / 4);
        if (size) std::memcpy(columns[k].data(), data, size);
        check_hr(SafeArrayUnaccessData(array));
    }
    // Records are appended to those already present, and only after all four columns were read, so
    // a rejected array adds none.
    for (std::size_t i = 0; i < bytes / 4; ++i)
        records->push_back({columns[0][i], columns[1][i], columns[2][i], columns[3][i]});
}

void WriteWordArrays(const std::vector<WordArrayRecord>& records, VARIANT* starts, VARIANT* lengths,
                     VARIANT* partsOfSpeech, VARIANT* sharedEntries) {
    std::vector<std::int32_t> columns[4];
    for (const WordArrayRecord& r : records) {
        columns[0].push_back(r.start);
        columns[1].push_back(r.length);
        columns[2].push_back(r.partOfSpeech);
        columns[3].push_back(r.sharedEntry);
    }
    // All four arrays exist before the first is handed over, so running out of memory here leaves
    // the four outputs untouched.
    Variant made[4] = {MakeIntArray(columns[0]), MakeIntArray(columns[1]), MakeIntArray(columns[2]),
                       MakeIntArray(columns[3])};
    made[0].detach(starts);
    made[1].detach(lengths);
    made[2].detach(partsOfSpeech);
    made[3].detach(sharedEntries);
}

Variant MakeIntArray(const std::vector<std::int32_t>& values) {
    // An empty vector still yields a real array with zero elements, not a null pointer.
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(values.size()));
    if (!array) throw std::bad_alloc();
    void* data = nullptr;
    if (SUCCEEDED(SafeArrayAccessData(array, &data))) {
        if (!values.empty()) std::memcpy(data, values.data(), values.size() * 4);
        SafeArrayUnaccessData(array);
    }
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_I4;
    v.parray = array;
    Variant result;
    result.attach(&v);
    return result;
}
