#include "platform/com/safearray.h"

#include <gtest/gtest.h>

#include "platform/com/test_objects.h"

namespace {

// Owns an array for a test; destroys it even when an assertion fails.
struct Array {
    SAFEARRAY* psa;
    explicit Array(SAFEARRAY* p) : psa(p) {}
    ~Array() {
        while (psa && psa->cLocks) SafeArrayUnlock(psa);
        SafeArrayDestroy(psa);
    }
};

TEST(SafeArray, DescribesItsBoundsAndType) {
    Array a(SafeArrayCreateVector(VT_BSTR, 5, 3));
    ASSERT_NE(a.psa, nullptr);
    LONG lower = 0, upper = 0;
    EXPECT_EQ(SafeArrayGetDim(a.psa), 1u);
    EXPECT_EQ(SafeArrayGetElemsize(a.psa), sizeof(BSTR));
    ASSERT_EQ(SafeArrayGetLBound(a.psa, 1, &lower), S_OK);
    ASSERT_EQ(SafeArrayGetUBound(a.psa, 1, &upper), S_OK);
    EXPECT_EQ(lower, 5);
    EXPECT_EQ(upper, 7);
    EXPECT_EQ(SafeArrayGetUBound(a.psa, 2, &upper), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetLBound(a.psa, 0, &lower), DISP_E_BADINDEX);
    VARTYPE vt = 0;
    ASSERT_EQ(SafeArrayGetVartype(a.psa, &vt), S_OK);
    EXPECT_EQ(vt, VT_BSTR);
    EXPECT_TRUE(a.psa->fFeatures & FADF_BSTR);

    const std::pair<VARTYPE, UINT> sizes[] = {{VT_UI1, 1},
                                              {VT_I2, 2},
                                              {VT_I4, 4},
                                              {VT_UI4, 4},
                                              {VT_R8, 8},
                                              {VT_VARIANT, sizeof(VARIANT)},
                                              {VT_UNKNOWN, sizeof(void*)},
                                              {VT_DISPATCH, sizeof(void*)}};
    for (auto [type, size] : sizes) {
        Array typed(SafeArrayCreateVector(type, 0, 2));
        ASSERT_NE(typed.psa, nullptr);
        EXPECT_EQ(SafeArrayGetElemsize(typed.psa), size);
    }

    Array empty(SafeArrayCreateVector(VT_I4, 0, 0));
    ASSERT_EQ(SafeArrayGetUBound(empty.psa, 1, &upper), S_OK);
    EXPECT_EQ(upper, -1);

    SAFEARRAYBOUND two[2] = {{2, 0}, {2, 0}};
    EXPECT_EQ(SafeArrayCreate(VT_I4, 2, two), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(VT_EMPTY, 0, 1), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(VT_DECIMAL, 0, 1), nullptr);
}

TEST(SafeArray, IndexesOutsideTheBoundsAreRefused) {
    Array a(SafeArrayCreateVector(VT_I4, -1, 3));
    LONG value = 5;
    for (LONG index : {-1L, 0L, 1L}) EXPECT_EQ(SafeArrayPutElement(a.psa, &index, &value), S_OK);
    for (LONG index : {-2L, 2L, 0x7FFFFFFFL, -0x7FFFFFFFL - 1}) {
        EXPECT_EQ(SafeArrayGetElement(a.psa, &index, &value), DISP_E_BADINDEX);
        EXPECT_EQ(SafeArrayPutElement(a.psa, &index, &value), DISP_E_BADINDEX);
    }
}

TEST(SafeArray, LocksBlockDestroyAndRedim) {
    SAFEARRAY* psa = SafeArrayCreateVector(VT_I4, 0, 4);
    void* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(psa, &data), S_OK);
    ASSERT_EQ(SafeArrayAccessData(psa, &data), S_OK);
    static_cast<LONG*>(data)[3] = 42;
    EXPECT_EQ(psa->cLocks, 2u);
    EXPECT_EQ(SafeArrayDestroy(psa), DISP_E_ARRAYISLOCKED);
    SAFEARRAYBOUND bound{8, 0};
    EXPECT_EQ(SafeArrayRedim(psa, &bound), DISP_E_ARRAYISLOCKED);

    // Elements stay reachable while locked.
    LONG index = 3, value = 0;
    ASSERT_EQ(SafeArrayGetElement(psa, &index, &value), S_OK);
    EXPECT_EQ(value, 42);

    EXPECT_EQ(SafeArrayUnaccessData(psa), S_OK);
    EXPECT_EQ(SafeArrayUnaccessData(psa), S_OK);
    EXPECT_EQ(SafeArrayUnaccessData(psa), E_UNEXPECTED);
    EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
    EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
}

TEST(SafeArray, StringElementsAreCopiedInAndOut) {
    Array a(SafeArrayCreateVector(VT_BSTR, 1, 2));
    BStr text(std::u16string_view(u"a\0b", 3));
    LONG index = 2;
    ASSERT_EQ(SafeArrayPutElement(a.psa, &index, text.get()), S_OK);
    BSTR* data = static_cast<BSTR*>(a.psa->pvData);
    EXPECT_NE(data[1], text.get());
    EXPECT_EQ(bstr_view(data[1]), text.View());

    // Putting an element's own string keeps it intact.
    ASSERT_EQ(SafeArrayPutElement(a.psa, &index, data[1]), S_OK);
    BStr out;
    ASSERT_EQ(SafeArrayGetElement(a.psa, &index, out.put()), S_OK);
    EXPECT_NE(out.get(), data[1]);
    EXPECT_EQ(out, text);

    index = 1;
    ASSERT_EQ(SafeArrayGetElement(a.psa, &index, out.put()), S_OK);
    EXPECT_EQ(out.get(), nullptr);
}

TEST(SafeArray, VariantAndInterfaceElementsOwnTheirValues) {
    bool destroyed = false;
    ComPtr<ITestThing> thing = make_com<TestThing>(&destroyed);
    {
        Array objects(SafeArrayCreateVector(VT_UNKNOWN, 0, 2));
        LONG index = 0;
        ASSERT_EQ(SafeArrayPutElement(objects.psa, &index, thing.get()), S_OK);
        EXPECT_EQ(ref_count(thing.get()), 2u);
        ComPtr<IUnknown> got;
        ASSERT_EQ(SafeArrayGetElement(objects.psa, &index, got.put()), S_OK);
        EXPECT_EQ(ref_count(thing.get()), 3u);
        got.reset();

        Array copy(nullptr);
        ASSERT_EQ(SafeArrayCopy(objects.psa, &copy.psa), S_OK);
        EXPECT_EQ(ref_count(thing.get()), 3u);

        SAFEARRAYBOUND shrink{0, 0};
        ASSERT_EQ(SafeArrayRedim(copy.psa, &shrink), S_OK);
        EXPECT_EQ(ref_count(thing.get()), 2u);
    }
    EXPECT_EQ(ref_count(thing.get()), 1u);

    Array variants(SafeArrayCreateVector(VT_VARIANT, 0, 2));
    Variant text(u"value");
    LONG index = 1;
    ASSERT_EQ(SafeArrayPutElement(variants.psa, &index, &text), S_OK);
    Array copy(nullptr);
    ASSERT_EQ(SafeArrayCopy(variants.psa, &copy.psa), S_OK);
    Variant got;
    ASSERT_EQ(SafeArrayGetElement(copy.psa, &index, &got), S_OK);
    EXPECT_EQ(bstr_view(got.bstrVal), u"value");
    EXPECT_NE(got.bstrVal, static_cast<VARIANT*>(variants.psa->pvData)[1].bstrVal);
    EXPECT_NE(static_cast<VARIANT*>(copy.psa->pvData)[1].bstrVal,
              static_cast<VARIANT*>(variants.psa->pvData)[1].bstrVal);
}

TEST(SafeArray, RedimKeepsElementsAndZeroesNewOnes) {
    Array a(SafeArrayCreateVector(VT_I2, 0, 2));
    SHORT values[] = {7, 8};
    for (LONG i = 0; i < 2; ++i) SafeArrayPutElement(a.psa, &i, &values[i]);
    SAFEARRAYBOUND grow{4, 10};
    ASSERT_EQ(SafeArrayRedim(a.psa, &grow), S_OK);
    LONG lower = 0;
    SafeArrayGetLBound(a.psa, 1, &lower);
    EXPECT_EQ(lower, 10);
    const SHORT* data = static_cast<SHORT*>(a.psa->pvData);
    EXPECT_EQ(data[0], 7);
    EXPECT_EQ(data[1], 8);
    EXPECT_EQ(data[2], 0);
    EXPECT_EQ(data[3], 0);
}

}  // namespace
