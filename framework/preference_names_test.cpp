#include "framework/preference_names.h"

#include <gtest/gtest.h>

TEST(PreferenceNames, IndexedNames) {
    EXPECT_EQ(IndexedPreferenceName(kDictionaryListPrefix, 0), u"Dictionary_0");
    EXPECT_EQ(IndexedPreferenceName(u"P", 1234), u"P1234");
}

TEST(PreferenceNames, UrlPrefixesCompareExactly) {
    EXPECT_TRUE(IsFileURL("file:///"));
    EXPECT_TRUE(IsFileURLWide(u"file:///Words.ZPUEJ"));
    EXPECT_FALSE(IsFileURL("FILE:///Words.ZPUEJ"));
    EXPECT_FALSE(IsFileURL("file://Words"));
    EXPECT_FALSE(IsBuiltinURL(""));
    EXPECT_FALSE(IsBuiltinURLWide(u""));
    EXPECT_TRUE(IsBuiltinURL("builtin://x.sdej"));
    EXPECT_FALSE(IsBuiltinURLWide(u"Builtin://x.sdej"));
}
