/*
 * Checks that GUIDs survive the trip to text and back, that malformed text is refused, and that
 * new GUIDs are version 4 and distinct. Formatting, parsing and rejection share kSample, whose
 * sixteen bytes all differ, so a swapped byte shows up. The tests are independent of each other
 * and can run in any order.
 */
#include "platform/com/guid.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/com/taskmem.h"

namespace {

// {F6CFD1A0-86C5-4EF9-B5DC-FA89648BE471}
constexpr GUID kSample{
    0xF6CFD1A0, 0x86C5, 0x4EF9, {0xB5, 0xDC, 0xFA, 0x89, 0x64, 0x8B, 0xE4, 0x71}};

TEST(Guid, FormatsBracedUpperCase) {
    OLECHAR buffer[GUID_STRING_LENGTH + 1];
    // The count includes the NUL, so 38 characters give 39; the later call offers room for 38, one
    // too few, and gets 0.
    ASSERT_EQ(StringFromGUID2(kSample, buffer, GUID_STRING_LENGTH + 1), 39);
    EXPECT_EQ(std::u16string(buffer), u"{F6CFD1A0-86C5-4EF9-B5DC-FA89648BE471}");
    EXPECT_EQ(StringFromGUID2(kSample, buffer, GUID_STRING_LENGTH), 0);

    LPOLESTR text = nullptr;
    ASSERT_EQ(StringFromCLSID(kSample, &text), S_OK);
    EXPECT_EQ(std::u16string(text), guid_to_u16string(kSample));
    CoTaskMemFree(text);
    EXPECT_EQ(guid_to_string(GUID_NULL), "{00000000-0000-0000-0000-000000000000}");
}

TEST(Guid, ParsesEitherCaseAndRoundTrips) {
    CLSID clsid;
    ASSERT_EQ(CLSIDFromString(u"{f6cfd1a0-86c5-4ef9-b5dc-fa89648be471}", &clsid), S_OK);
    EXPECT_EQ(clsid, kSample);
    EXPECT_EQ(guid_from_string(guid_to_string(kSample)), kSample);
    EXPECT_EQ(guid_from_string(guid_to_u16string(kSample)), kSample);
    IID iid;
    // A null string succeeds with GUID_NULL, whereas the empty string in the next test is
    // malformed.
    ASSERT_EQ(IIDFromString(nullptr, &iid), S_OK);
    EXPECT_EQ(iid, GUID_NULL);
}

TEST(Guid, RejectsMalformedText) {
    const char16_t* bad[] = {
        u"",
        u"F6CFD1A0-86C5-4EF9-B5DC-FA89648BE471",     // no braces
        u"{F6CFD1A0-86C5-4EF9-B5DC-FA89648BE47}",    // short
        u"{F6CFD1A0-86C5-4EF9-B5DC-FA89648BE4711}",  // long
        u"{F6CFD1A0-86C5-4EF9-B5DCFFA89648BE471}",   // hyphen missing
        u"{F6CFD1A0-86C5-4EF9-B5DC-FA89648BE47G}",   // not hex
        u"{F6CFD1A0+86C5-4EF9-B5DC-FA89648BE471}",
        u"{F6CFD1A0-86C5-4EF9-B5DC-FA89648BE471",
        u"(F6CFD1A0-86C5-4EF9-B5DC-FA89648BE471)",
        u"{F6CFD1A0-86C5-4EF9-B5DC-FA89648BE471}x",
        u"{ 6CFD1A0-86C5-4EF9-B5DC-FA89648BE471}",
    };
    for (const char16_t* text : bad) {
        SCOPED_TRACE(std::string(text, text + std::char_traits<char16_t>::length(text)));
        // Starts from a known value, so the comparison below proves that a failed parse leaves the
        // output alone.
        CLSID clsid = kSample;
        EXPECT_EQ(CLSIDFromString(text, &clsid), CO_E_CLASSSTRING);
        EXPECT_EQ(clsid, kSample);
        IID iid;
        EXPECT_EQ(IIDFromString(text, &iid), E_INVALIDARG);
        EXPECT_FALSE(guid_from_string(std::u16string_view(text)));
    }
}

TEST(Guid, CreatesDistinctVersion4Guids) {
    std::set<GUID> seen;
    for (int i = 0; i < 64; ++i) {
        GUID g;
        ASSERT_EQ(CoCreateGuid(&g), S_OK);
        EXPECT_EQ(g.Data3 >> 12, 4);
        // The top two bits must be binary 10; for example 0xB5 & 0xC0 is 0x80.
        EXPECT_EQ(g.Data4[0] & 0xC0, 0x80);
        seen.insert(g);
    }
    // The set drops duplicates, so one repeated GUID would leave 63.
    EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
