/*
 * Tests the locator from the caller's side, the specification references it returns and the
 * VARIANT list readers beneath it. The PublishedTestEngine fixture supplies a registry, an
 * apartment and engines, while the plain tests build their own objects or, for the missing
 * locator, an empty home directory. Expected errors are compared as HRESULTs through Failure().
 */
#include "framework/engine_locator.h"

#include <gmock/gmock.h>

#include "framework/desktop_exceptions.h"
#include "framework/engine_locator_test_support.h"
#include "framework/variant_lists.h"
#include "platform/com/hresult_error.h"
#include "platform/com/safearray.h"

using engine_locator_testing::PublishedTestEngine;
using engine_locator_testing::TestSpecification;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

namespace {

// S_OK means that nothing was thrown. Only HResultError is caught, so an exception of another type
// escapes and fails the test instead of passing for an HRESULT.
HRESULT Failure(const std::function<void()>& call) {
    try {
        call();
    } catch (const HResultError& error) {
        return error.Hr();
    }
    return S_OK;
}

}  // namespace

TEST_F(PublishedTestEngine, LocatorListsPairsEnginesAndSpecifications) {
    const TranslationEngineLocator locator;
    // Korean comes from "Broken Engine" alone: a published engine adds its pair even when it
    // cannot start.
    EXPECT_THAT(
        locator.GetLanguagePairs(),
        UnorderedElementsAre("English to Japanese", "English to Spanish", "English to Korean"));
    EXPECT_THAT(locator.GetEngineNames("English to Spanish"),
                ElementsAre("Test E to S Engine 2.0"));
    // Pair names are matched by case, and an unknown pair gives an empty list, not an error.
    EXPECT_TRUE(locator.GetEngineNames("english to spanish").empty());

    const TranslationEngineSpecRef spec = locator.GetEngineSpec("Test E to J Engine 1.0");
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec.GetLanguagePair(), "English to Japanese");
    EXPECT_TRUE(locator.GetEngineSpec("Missing Engine").IsEmpty());
    // A published engine that does not start gives its failure.
    EXPECT_NE(Failure([&] { locator.GetEngineSpec("Broken Engine"); }), S_OK);

    std::vector<std::string> names;
    // Three engines are published but two specifications come back: the one that cannot start is
    // left out of the list, while asking for it by name fails.
    for (const TranslationEngineSpecRef& each : locator.GetEngineSpecs())
        names.push_back(each.GetFullName());
    EXPECT_THAT(names, UnorderedElementsAre("Test E to J Engine 1.0", "Test E to S Engine 2.0"));
    const auto versions = locator.GetEngineSpecsByName("Test E to S Engine 2.0");
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].GetMajorVersionName(), "2.0");
}

// Uses TEST, not the fixture: ZTPRO_HOME points at a new empty directory, so the lookup of the
// locator's ProgID finds no registration.
TEST(EngineLocator, AMissingLocatorIsACreationError) {
    char pattern[] = "/tmp/zt-nolocator-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    ::setenv("ZTPRO_HOME", pattern, 1);
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_THROW(TranslationEngineLocator(), TranslationEngineLocatorCreationError);
    CoUninitialize();
    std::filesystem::remove_all(pattern);
}

TEST(EngineLocator, SpecificationGettersReadTheObjectAndRefuseWithoutIt) {
    // The specification and the engine below are made directly, so this test needs neither a
    // registry nor an apartment.
    const auto object = make_com<TestSpecification>(engine_locator_testing::kSpanishEngine);
    const TranslationEngineSpecRef spec(object.get());
    EXPECT_EQ(spec.GetFullNameW(), u"Test E to S Engine 2.0");
    EXPECT_EQ(spec.GetVersionIndependentFullName(), u"Test E to S Engine");
    EXPECT_EQ(spec.GetDetailedVersionInfo(), "Test E to S Engine 2.0 (test build)");
    EXPECT_EQ(spec.GetSourceLanguage(), "English");
    EXPECT_EQ(spec.GetTargetLanguageW(), u"Spanish");
    EXPECT_EQ(spec.GetFuzzyMatchEditorProgID(), "");  // no string at all

    const auto engine = make_com<engine_locator_testing::TestEngine>();
    EXPECT_EQ(GetEngineSourceLanguage(engine.get()), u"English");
    EXPECT_EQ(GetEngineTargetLanguage(engine.get()), u"Japanese");
    EXPECT_EQ(Failure([] { GetEngineTargetLanguage(nullptr); }), E_NOINTERFACE);

    // Empty, and an object that is no specification: every getter refuses.
    const auto other = make_com<NoDispatchObject<IDispatch>>();
    for (const TranslationEngineSpecRef& unusable :
         {TranslationEngineSpecRef(), TranslationEngineSpecRef(other.get())}) {
        EXPECT_FALSE(unusable);
        EXPECT_EQ(Failure([&] { unusable.GetFullName(); }), E_NOINTERFACE);
        EXPECT_EQ(Failure([&] { unusable.GetLanguagePair(); }), E_NOINTERFACE);
        EXPECT_EQ(Failure([&] { unusable.GetRemoteTranslationEngine(); }), E_NOINTERFACE);
    }
    // The reference holds an object, so it is not empty although it converts to false; IsEmpty()
    // tells a failed lookup from an object of the wrong kind.
    EXPECT_FALSE(TranslationEngineSpecRef(other.get()).IsEmpty());
}

// A value that is not a one-dimensional array gives E_INVALIDARG; an array with elements of the
// wrong type gives DISP_E_BADVARTYPE.
TEST(VariantLists, StringListsOfBothKindsAndTheirErrors) {
    EXPECT_THAT(ReadStringList(MakeStringList({u"a", u"b"})), ElementsAre(u"a", u"b"));

    Variant ofVariants;
    ofVariants.vt = VT_ARRAY | VT_VARIANT;
    ofVariants.parray = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    LONG index = 0;
    Variant first(u"x");
    // SafeArrayPutElement stores a copy of the variant, so first stays the owner of its own
    // string.
    SafeArrayPutElement(ofVariants.parray, &index, &first);
    index = 1;
    Variant second(u"y");
    SafeArrayPutElement(ofVariants.parray, &index, &second);
    EXPECT_THAT(ReadStringList(ofVariants), ElementsAre(u"x", u"y"));
    Variant number(std::int32_t{5});
    // The index is still 1, so the number replaces "y" and the list is "x", 5; one bad element
    // fails the whole read instead of being skipped.
    SafeArrayPutElement(ofVariants.parray, &index, &number);
    EXPECT_EQ(Failure([&] { ReadStringList(ofVariants); }), DISP_E_BADVARTYPE);

    Variant notArray(u"text");
    EXPECT_EQ(Failure([&] { ReadStringList(notArray); }), E_INVALIDARG);
    Variant noArray;
    noArray.vt = VT_ARRAY | VT_BSTR;
    noArray.parray = nullptr;  // VariantInit sets only the type
    EXPECT_EQ(Failure([&] { ReadStringList(noArray); }), E_INVALIDARG);
    Variant twoDimensions;
    // Each bound is one element from index 0, so the array has a single string slot and is refused
    // for its two dimensions, not its size.
    SAFEARRAYBOUND bounds[2] = {{1, 0}, {1, 0}};
    twoDimensions.vt = VT_ARRAY | VT_BSTR;
    twoDimensions.parray = SafeArrayCreate(VT_BSTR, 2, bounds);
    EXPECT_EQ(Failure([&] { ReadStringList(twoDimensions); }), E_INVALIDARG);
    Variant numbers;
    numbers.vt = VT_ARRAY | VT_I4;
    numbers.parray = SafeArrayCreateVector(VT_I4, 0, 1);
    EXPECT_EQ(Failure([&] { ReadStringList(numbers); }), DISP_E_BADVARTYPE);
    EXPECT_EQ(Failure([&] { ReadObjectList(numbers); }), DISP_E_BADVARTYPE);
}
