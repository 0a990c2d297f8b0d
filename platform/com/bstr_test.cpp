/*
 * Tests the BSTR functions and the BStr holder, comparing the reported lengths with the bytes
 * actually stored around the text. Raw strings are released by hand or by reallocation to null,
 * while those given to a BStr are released by the holder.
 */
#include "platform/com/bstr.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Reads the count directly, so that the layout is tested independently of SysStringByteLen.
DWORD prefix_of(BSTR s) {
    DWORD bytes;
    std::memcpy(&bytes, reinterpret_cast<const BYTE*>(s) - 4, 4);
    return bytes;
}

TEST(Bstr, LayoutIsByteCountDataAndNul) {
    // The embedded NUL shows that the length comes from the count: a scan would stop after 1
    // character instead of 4.
    const OLECHAR data[] = {u'a', 0, u'b', u'c'};
    BSTR s = SysAllocStringLen(data, 4);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(prefix_of(s), 8u);
    EXPECT_EQ(SysStringLen(s), 4u);
    EXPECT_EQ(SysStringByteLen(s), 8u);
    EXPECT_EQ(bstr_view(s), std::u16string_view(data, 4));
    EXPECT_EQ(s[4], 0);
    SysFreeString(s);

    s = SysAllocString(u"hello");
    EXPECT_EQ(prefix_of(s), 10u);
    EXPECT_EQ(s[5], 0);
    SysFreeString(s);

    // A length with no source gives a zeroed string of that length.
    s = SysAllocStringLen(nullptr, 3);
    EXPECT_EQ(bstr_view(s), std::u16string_view(u"\0\0\0", 3));
    SysFreeString(s);
}

TEST(Bstr, ByteLengthAllocationsKeepOddCounts) {
    BSTR s = SysAllocStringByteLen("abc", 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(prefix_of(s), 3u);
    EXPECT_EQ(SysStringByteLen(s), 3u);
    EXPECT_EQ(SysStringLen(s), 1u);
    const auto* bytes = reinterpret_cast<const BYTE*>(s);
    // Five bytes cover the 3 of data and the 2 of the terminator, which here starts at an odd
    // offset.
    EXPECT_EQ(std::memcmp(bytes, "abc\0\0", 5), 0);
    SysFreeString(s);

    s = SysAllocStringByteLen(nullptr, 5);
    EXPECT_EQ(SysStringByteLen(s), 5u);
    SysFreeString(s);
}

TEST(Bstr, NullIsTheEmptyString) {
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);
    BStr empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty, u"");
}

TEST(Bstr, ReallocationMayReuseItsOwnContents) {
    BSTR s = SysAllocString(u"translation");
    // The source starts at the sixth character of the string being replaced, so freeing before
    // copying would read released memory.
    ASSERT_TRUE(SysReAllocString(&s, s + 5));
    EXPECT_EQ(bstr_view(s), u"lation");
    ASSERT_TRUE(SysReAllocStringLen(&s, s, 3));
    EXPECT_EQ(bstr_view(s), u"lat");
    EXPECT_EQ(prefix_of(s), 6u);
    // This also frees the last string, so no SysFreeString follows.
    ASSERT_TRUE(SysReAllocString(&s, nullptr));
    EXPECT_EQ(s, nullptr);
}

TEST(Bstr, HolderCopiesMovesAndHandsOut) {
    BStr a(std::u16string_view(u"x\0y", 3));
    BStr b = a;
    // Each holder frees its own pointer, so a shared one would be freed twice.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(b.Length(), 3u);
    EXPECT_EQ(a, b);

    BStr c = std::move(b);
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_EQ(c.Str(), std::u16string(u"x\0y", 3));

    BSTR out = nullptr;
    ASSERT_EQ(c.copy_to(&out), S_OK);
    BStr owner;
    // Ownership of the copy passes to the holder here, so out must not be freed separately.
    owner.attach(out);
    EXPECT_EQ(owner, c);

    *owner.put() = SysAllocString(u"new");
    EXPECT_EQ(owner, u"new");
}

}  // namespace
