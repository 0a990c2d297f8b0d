// VARIANT: the self-describing value of automation, and its functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/com/bstr.h"
#include "platform/com/unknown.h"

constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_NULL = 1;
constexpr VARTYPE VT_I2 = 2;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_R4 = 4;
constexpr VARTYPE VT_R8 = 5;
constexpr VARTYPE VT_CY = 6;
constexpr VARTYPE VT_DATE = 7;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_DISPATCH = 9;
constexpr VARTYPE VT_ERROR = 10;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_VARIANT = 12;
constexpr VARTYPE VT_UNKNOWN = 13;
constexpr VARTYPE VT_DECIMAL = 14;
constexpr VARTYPE VT_I1 = 16;
constexpr VARTYPE VT_UI1 = 17;
constexpr VARTYPE VT_UI2 = 18;
constexpr VARTYPE VT_UI4 = 19;
constexpr VARTYPE VT_I8 = 20;
constexpr VARTYPE VT_UI8 = 21;
constexpr VARTYPE VT_INT = 22;
constexpr VARTYPE VT_UINT = 23;
constexpr VARTYPE VT_VOID = 24;
constexpr VARTYPE VT_HRESULT = 25;
constexpr VARTYPE VT_PTR = 26;
constexpr VARTYPE VT_SAFEARRAY = 27;
constexpr VARTYPE VT_CARRAY = 28;
constexpr VARTYPE VT_USERDEFINED = 29;
constexpr VARTYPE VT_LPSTR = 30;
constexpr VARTYPE VT_LPWSTR = 31;
constexpr VARTYPE VT_RECORD = 36;
constexpr VARTYPE VT_INT_PTR = 37;
constexpr VARTYPE VT_UINT_PTR = 38;
constexpr VARTYPE VT_VECTOR = 0x1000;
constexpr VARTYPE VT_ARRAY = 0x2000;
constexpr VARTYPE VT_BYREF = 0x4000;
constexpr VARTYPE VT_RESERVED = 0x8000;
constexpr VARTYPE VT_ILLEGAL = 0xFFFF;
constexpr VARTYPE VT_ILLEGALMASKED = 0x0FFF;
constexpr VARTYPE VT_TYPEMASK = 0x0FFF;

// VariantChangeType flags.
constexpr USHORT VARIANT_NOVALUEPROP = 0x01;
constexpr USHORT VARIANT_ALPHABOOL = 0x02;  // VT_BOOL to "True"/"False" rather than "-1"/"0"
constexpr USHORT VARIANT_NOUSEROVERRIDE = 0x04;
constexpr USHORT VARIANT_LOCALBOOL = 0x10;

constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;
constexpr LCID LOCALE_INVARIANT = 0x007F;

struct IDispatch;
struct IRecordInfo;
struct SAFEARRAY;

struct VARIANT_RECORD {
    void* pvRecord;
    IRecordInfo* pRecInfo;
};

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        BYTE* pbVal;
        SHORT* piVal;
        LONG* plVal;
        LONGLONG* pllVal;
        FLOAT* pfltVal;
        DOUBLE* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        CY* pcyVal;
        DATE* pdate;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
        void* byref;
        CHAR cVal;
        USHORT uiVal;
        ULONG ulVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        CHAR* pcVal;
        USHORT* puiVal;
        ULONG* pulVal;
        ULONGLONG* pullVal;
        INT* pintVal;
        UINT* puintVal;
        VARIANT_RECORD brecVal;
    };
};
static_assert(offsetof(VARIANT, lVal) == 8);
static_assert(sizeof(VARIANT) == 8 + 2 * sizeof(void*));

using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;
using LPVARIANTARG = VARIANT*;

#define V_VT(X) ((X)->vt)
#define V_ISBYREF(X) (V_VT(X) & VT_BYREF)
#define V_ISARRAY(X) (V_VT(X) & VT_ARRAY)
#define V_I2(X) ((X)->iVal)
#define V_I4(X) ((X)->lVal)
#define V_R8(X) ((X)->dblVal)
#define V_BOOL(X) ((X)->boolVal)
#define V_BSTR(X) ((X)->bstrVal)
#define V_ERROR(X) ((X)->scode)
#define V_UI1(X) ((X)->bVal)
#define V_UI4(X) ((X)->ulVal)
#define V_UNKNOWN(X) ((X)->punkVal)
#define V_DISPATCH(X) ((X)->pdispVal)
#define V_ARRAY(X) ((X)->parray)
#define V_BYREF(X) ((X)->byref)
#define V_VARIANTREF(X) ((X)->pvarVal)

void VariantInit(VARIANTARG* pvarg);
// Frees what the VARIANT owns (BSTR, interface, array) and makes it VT_EMPTY.
HRESULT VariantClear(VARIANTARG* pvarg);
// Clears the destination, then copies deeply (by-reference values stay references).
HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc);
// As VariantCopy, but a by-reference source gives a copy of the referenced value.
HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc);
// Converts to vt; numbers and strings use the C locale whatever the lcid.
// On failure the destination is left as it was.
HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags,
                          VARTYPE vt);
HRESULT VariantChangeTypeEx(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, LCID lcid,
                            USHORT wFlags, VARTYPE vt);

// Bytes a value of the base type occupies (in a VARIANT's union or as an array
// element); 0 for a type that has no storable value.
UINT vartype_value_size(VARTYPE vt);

// Owns the contents of one VARIANT; can be passed wherever a VARIANT* is wanted.
class Variant : public VARIANT {
  public:
    Variant() noexcept { VariantInit(this); }
    // Deep copies; they throw on failure (std::bad_alloc, HResultError).
    Variant(const Variant& other);
    explicit Variant(const VARIANT& other);
    Variant(Variant&& other) noexcept;
    Variant(bool value) noexcept;
    Variant(std::int32_t value) noexcept;
    Variant(std::uint32_t value) noexcept;
    Variant(std::int64_t value) noexcept;
    Variant(double value) noexcept;
    Variant(std::u16string_view text);
    Variant(const OLECHAR* text);
    Variant(const char* text) = delete;  // would otherwise become VT_BOOL
    Variant(const BStr& text);
    Variant(IUnknown* object) noexcept;
    Variant(IDispatch* object) noexcept;
    static Variant Error(SCODE code) noexcept;
    static Variant Null() noexcept;
    ~Variant() { VariantClear(this); }

    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;

    VARTYPE Type() const noexcept { return vt; }
    void clear() noexcept { VariantClear(this); }
    // Converts in place; the value is unchanged on failure.
    HRESULT change_type(VARTYPE type, USHORT flags = 0) noexcept {
        return VariantChangeType(this, this, flags, type);
    }
    // Takes over the contents of v, which becomes VT_EMPTY.
    void attach(VARIANT* v) noexcept;
    // Moves the contents into out without clearing it (an out parameter) and becomes VT_EMPTY.
    void detach(VARIANT* out) noexcept;
    // Hands out a copy through an out parameter.
    HRESULT copy_to(VARIANT* out) const noexcept;
};
static_assert(sizeof(Variant) == sizeof(VARIANT));
