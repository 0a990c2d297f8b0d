#include "platform/com/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/com/safearray.h"
#include "platform/com/test_objects.h"

namespace {

Variant typed(VARTYPE vt, LONGLONG bits) {
    Variant v;
    v.vt = vt;
    v.llVal = bits;
    return v;
}
Variant i2(SHORT x) { return typed(VT_I2, static_cast<USHORT>(x)); }
Variant ui1(BYTE x) { return typed(VT_UI1, x); }
Variant ui4(ULONG x) { return typed(VT_UI4, x); }
Variant boolean(bool x) { return Variant(x); }
Variant r4(float x) {
    Variant v;
    v.vt = VT_R4;
    v.fltVal = x;
    return v;
}
Variant cy(LONGLONG scaled) { return typed(VT_CY, scaled); }
Variant date(double d) {
    Variant v(d);
    v.vt = VT_DATE;
    return v;
}
Variant empty() { return Variant(); }

bool same_value(const VARIANT& a, const VARIANT& b) {
    if (a.vt != b.vt) return false;
    switch (a.vt) {
        case VT_EMPTY:
        case VT_NULL:
            return true;
        case VT_BSTR:
            return bstr_view(a.bstrVal) == bstr_view(b.bstrVal);
        case VT_R4:
            return a.fltVal == b.fltVal;
        case VT_R8:
        case VT_DATE:
            return a.dblVal == b.dblVal;
        default: {
            const UINT size = vartype_value_size(a.vt);
            return std::memcmp(&a.llVal, &b.llVal, size) == 0;
        }
    }
}

std::string describe(const VARIANT& v) {
    Variant text;
    if (v.vt == VT_BSTR)
        return "\"" + std::string(bstr_view(v.bstrVal).begin(), bstr_view(v.bstrVal).end()) + "\"";
    if (SUCCEEDED(VariantChangeType(&text, &v, VARIANT_ALPHABOOL, VT_BSTR)))
        return "vt " + std::to_string(v.vt) + " " +
               std::string(bstr_view(text.bstrVal).begin(), bstr_view(text.bstrVal).end());
    return "vt " + std::to_string(v.vt);
}

struct Conversion {
    Variant from;
    VARTYPE to;
    HRESULT hr;
    Variant expected;
    USHORT flags = 0;
};

TEST(Variant, ChangeTypeTable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Conversion table[] = {
        // integers between sizes and signs
        {Variant(42), VT_I2, S_OK, i2(42)},
        {Variant(40000), VT_I2, DISP_E_OVERFLOW, {}},
        {Variant(-32768), VT_I2, S_OK, i2(-32768)},
        {Variant(-1), VT_UI4, DISP_E_OVERFLOW, {}},
        {Variant(255), VT_UI1, S_OK, ui1(255)},
        {Variant(256), VT_UI1, DISP_E_OVERFLOW, {}},
        {ui4(0xFFFFFFFFu), VT_I4, DISP_E_OVERFLOW, {}},
        {Variant(std::int64_t{1} << 40), VT_I4, DISP_E_OVERFLOW, {}},
        {Variant(std::int64_t{-5}), VT_I4, S_OK, Variant(-5)},
        // floating point rounds half to even
        {Variant(2.5), VT_I4, S_OK, Variant(2)},
        {Variant(3.5), VT_I4, S_OK, Variant(4)},
        {Variant(-2.5), VT_I4, S_OK, Variant(-2)},
        {Variant(-2.6), VT_I4, S_OK, Variant(-3)},
        {Variant(2147483647.4), VT_I4, S_OK, Variant(2147483647)},
        {Variant(2147483647.5), VT_I4, DISP_E_OVERFLOW, {}},
        {Variant(-0.4), VT_UI1, S_OK, ui1(0)},
        {Variant(-0.6), VT_UI1, DISP_E_OVERFLOW, {}},
        {Variant(nan), VT_I4, DISP_E_OVERFLOW, {}},
        {Variant(1e300), VT_R4, DISP_E_OVERFLOW, {}},
        {Variant(0.5), VT_R4, S_OK, r4(0.5f)},
        {Variant(7), VT_R8, S_OK, Variant(7.0)},
        {cy(25000), VT_I4, S_OK, Variant(2)},
        {cy(35000), VT_I4, S_OK, Variant(4)},
        {Variant(1.23456), VT_CY, S_OK, cy(12346)},
        {Variant(1e300), VT_CY, DISP_E_OVERFLOW, {}},
        {Variant(5), VT_DATE, S_OK, date(5)},
        {Variant(1e7), VT_DATE, DISP_E_OVERFLOW, {}},
        // booleans
        {boolean(true), VT_I4, S_OK, Variant(-1)},
        {boolean(true), VT_UI1, S_OK, ui1(255)},
        {boolean(true), VT_UI4, S_OK, ui4(0xFFFFFFFFu)},
        {boolean(false), VT_R8, S_OK, Variant(0.0)},
        {Variant(0), VT_BOOL, S_OK, boolean(false)},
        {Variant(0.5), VT_BOOL, S_OK, boolean(true)},
        {Variant(-7), VT_BOOL, S_OK, boolean(true)},
        // numbers to text, in the C locale
        {Variant(-123), VT_BSTR, S_OK, Variant(u"-123")},
        {Variant(1.5), VT_BSTR, S_OK, Variant(u"1.5")},
        {Variant(0.1), VT_BSTR, S_OK, Variant(u"0.1")},
        {Variant(-0.0), VT_BSTR, S_OK, Variant(u"0")},
        {Variant(1e20), VT_BSTR, S_OK, Variant(u"1E+20")},
        {Variant(1.0 / 3), VT_BSTR, S_OK, Variant(u"0.333333333333333")},
        {r4(0.1f), VT_BSTR, S_OK, Variant(u"0.1")},
        {typed(VT_UI8, -1), VT_BSTR, S_OK, Variant(u"18446744073709551615")},
        {cy(15000), VT_BSTR, S_OK, Variant(u"1.5")},
        {cy(-5), VT_BSTR, S_OK, Variant(u"-0.0005")},
        {boolean(true), VT_BSTR, S_OK, Variant(u"-1")},
        {boolean(false), VT_BSTR, S_OK, Variant(u"0")},
        {boolean(true), VT_BSTR, S_OK, Variant(u"True"), VARIANT_ALPHABOOL},
        {boolean(false), VT_BSTR, S_OK, Variant(u"False"), VARIANT_ALPHABOOL},
        // text to numbers
        {Variant(u" 42 "), VT_I4, S_OK, Variant(42)},
        {Variant(u"+7"), VT_I2, S_OK, i2(7)},
        {Variant(u"1.5"), VT_I4, S_OK, Variant(2)},
        {Variant(u"1e3"), VT_I4, S_OK, Variant(1000)},
        {Variant(u"-2.25"), VT_R8, S_OK, Variant(-2.25)},
        {Variant(u"3000000000"), VT_UI4, S_OK, ui4(3000000000u)},
        {Variant(u"9223372036854775807"), VT_I8, S_OK, Variant(std::int64_t{9223372036854775807})},
        {Variant(u"99999999999"), VT_I4, DISP_E_OVERFLOW, {}},
        {Variant(u"1e999"), VT_R8, DISP_E_OVERFLOW, {}},
        {Variant(u"abc"), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {Variant(u""), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {Variant(u"1,5"), VT_R8, DISP_E_TYPEMISMATCH, {}},
        {Variant(u"inf"), VT_R8, DISP_E_TYPEMISMATCH, {}},
        {Variant(u"12abc"), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {Variant(u"True"), VT_BOOL, S_OK, boolean(true)},
        {Variant(u"false"), VT_BOOL, S_OK, boolean(false)},
        {Variant(u"-1"), VT_BOOL, S_OK, boolean(true)},
        {Variant(u"0"), VT_BOOL, S_OK, boolean(false)},
        {Variant(u"yes"), VT_BOOL, DISP_E_TYPEMISMATCH, {}},
        // empty and null
        {empty(), VT_I4, S_OK, Variant(0)},
        {empty(), VT_BSTR, S_OK, Variant(u"")},
        {empty(), VT_BOOL, S_OK, boolean(false)},
        {Variant::Null(), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {Variant::Null(), VT_BSTR, DISP_E_TYPEMISMATCH, {}},
        {Variant::Null(), VT_EMPTY, DISP_E_TYPEMISMATCH, {}},
        {Variant(5), VT_NULL, S_OK, Variant::Null()},
        {Variant(u"x"), VT_EMPTY, S_OK, empty()},
        // error codes travel as 32-bit integers only
        {Variant::Error(E_INVALIDARG), VT_I4, S_OK, Variant(static_cast<int>(E_INVALIDARG))},
        {Variant(static_cast<int>(E_FAIL)), VT_ERROR, S_OK, Variant::Error(E_FAIL)},
        {Variant::Error(E_FAIL), VT_BSTR, DISP_E_TYPEMISMATCH, {}},
        {Variant::Error(E_FAIL), VT_R8, DISP_E_TYPEMISMATCH, {}},
        // types that cannot be targets
        {Variant(1), VT_VARIANT, DISP_E_BADVARTYPE, {}},
        {Variant(1), VT_I4 | VT_BYREF, DISP_E_BADVARTYPE, {}},
        {Variant(1), VT_DECIMAL, DISP_E_BADVARTYPE, {}},
    };
    for (const Conversion& row : table) {
        SCOPED_TRACE(describe(row.from) + " -> vt " + std::to_string(row.to));
        Variant out(u"untouched");
        EXPECT_EQ(VariantChangeType(&out, &row.from, row.flags, row.to), row.hr);
        if (SUCCEEDED(row.hr))
            EXPECT_TRUE(same_value(out, row.expected)) << describe(out);
        else
            EXPECT_EQ(bstr_view(out.bstrVal), u"untouched");
    }
}

TEST(Variant, ChangeTypeInPlaceAndThroughReferences) {
    Variant v(u"12");
    ASSERT_EQ(v.change_type(VT_I4), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 12);

    Variant text(u"abc");
    EXPECT_EQ(text.change_type(VT_I4), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(bstr_view(text.bstrVal), u"abc");

    LONG target = 77;
    Variant ref;
    ref.vt = VT_I4 | VT_BYREF;
    ref.plVal = &target;
    Variant out;
    ASSERT_EQ(VariantChangeType(&out, &ref, 0, VT_BSTR), S_OK);
    EXPECT_EQ(bstr_view(out.bstrVal), u"77");

    Variant inner(u"5");
    Variant ref_variant;
    ref_variant.vt = VT_VARIANT | VT_BYREF;
    ref_variant.pvarVal = &inner;
    ASSERT_EQ(VariantChangeType(&out, &ref_variant, 0, VT_I2), S_OK);
    EXPECT_EQ(out.iVal, 5);
    ASSERT_EQ(VariantCopyInd(&out, &ref_variant), S_OK);
    EXPECT_NE(out.bstrVal, inner.bstrVal);
    EXPECT_EQ(bstr_view(out.bstrVal), u"5");
}

TEST(Variant, CopyIsDeepAndClearFreesWhatItOwns) {
    Variant text(std::u16string_view(u"a\0b", 3));
    Variant copy = text;
    EXPECT_NE(copy.bstrVal, text.bstrVal);
    EXPECT_EQ(SysStringByteLen(copy.bstrVal), 6u);

    bool destroyed = false;
    ComPtr<ITestThing> thing = make_com<TestThing>(&destroyed);
    {
        Variant object(static_cast<IUnknown*>(thing.get()));
        Variant second = object;
        EXPECT_EQ(ref_count(thing.get()), 3u);
    }
    EXPECT_EQ(ref_count(thing.get()), 1u);

    Variant bad;
    bad.vt = 0x7FF;
    EXPECT_EQ(VariantCopy(&copy, &bad), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
    bad.vt = VT_EMPTY;

    // A locked array cannot be cleared; the VARIANT keeps it.
    Variant array;
    array.vt = VT_ARRAY | VT_I4;
    array.parray = SafeArrayCreateVector(VT_I4, 0, 2);
    void* data;
    ASSERT_EQ(SafeArrayAccessData(array.parray, &data), S_OK);
    EXPECT_EQ(VariantClear(&array), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(array.vt, VT_ARRAY | VT_I4);
    SafeArrayUnaccessData(array.parray);
    Variant array_copy = array;
    EXPECT_NE(array_copy.parray, array.parray);
}

TEST(Variant, InterfacesConvertByQueryInterface) {
    bool destroyed = false;
    ComPtr<ITestThing> thing = make_com<TestThing>(&destroyed);
    Variant object(static_cast<IUnknown*>(thing.get()));
    Variant out;
    EXPECT_EQ(VariantChangeType(&out, &object, 0, VT_DISPATCH), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(VariantChangeType(&out, &object, 0, VT_I4), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(ref_count(thing.get()), 2u);
}

TEST(Variant, HolderMovesAndHandsOut) {
    Variant a(u"text");
    Variant b = std::move(a);
    EXPECT_EQ(a.vt, VT_EMPTY);
    VARIANT out;
    ASSERT_EQ(b.copy_to(&out), S_OK);
    Variant owner;
    owner.attach(&out);
    EXPECT_EQ(out.vt, VT_EMPTY);
    EXPECT_EQ(bstr_view(owner.bstrVal), u"text");
    VARIANT given;
    owner.detach(&given);
    EXPECT_EQ(owner.vt, VT_EMPTY);
    EXPECT_EQ(VariantClear(&given), S_OK);
}

}  // namespace
