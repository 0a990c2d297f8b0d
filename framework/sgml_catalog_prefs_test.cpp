/*
 * Tests the numbered catalog values by writing them through the inherited string writers and
 * reading them back through the two lookups. A fixture gives each test an empty registry in a
 * temporary folder.
 */
#include "framework/sgml_catalog_prefs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/win32/errors.h"

namespace {

class SGMLCatalog : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/zt-sgml-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        home_ = pattern;
        ::setenv("ZTPRO_HOME", home_.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(home_); }

    std::string home_;
    // Can be built before SetUp has run: the key is fetched for each call, by which time
    // ZTPRO_HOME is set.
    SGMLCatalogPrefFile catalog;
};

}  // namespace

TEST_F(SGMLCatalog, TypesEndAtTheFirstMissingNumber) {
    EXPECT_TRUE(catalog.ListCatalogDocTypes().empty());
    catalog.WriteString("DocTypes0", "-//A//DTD One//EN");
    catalog.WriteString("FilePath0", "/cat/one.dtd");
    // Number 1 is left out, so this entry exists but is never reached.
    catalog.WriteString("DocTypes2", "-//A//DTD Three//EN");
    EXPECT_EQ(catalog.ListCatalogDocTypes(), std::vector<std::u16string>{u"-//A//DTD One//EN"});

    // The catalog lives directly under the maker key.
    HKEY key = nullptr;
    ASSERT_EQ(
        RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Zentrovia\\SGMLCatalog", 0, KEY_READ, &key),
        ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(SGMLCatalog, PathOfTheFirstListingOfAnExactType) {
    catalog.WriteString("DocTypes0", "Manual");
    catalog.WriteString("FilePath0", "/cat/first.dtd");
    // The same type under two numbers: the lower one must win.
    catalog.WriteString("DocTypes1", "Manual");
    catalog.WriteString("FilePath1", "/cat/second.dtd");
    catalog.WriteString("DocTypes2", "Report");
    std::string path = "unchanged";
    EXPECT_TRUE(catalog.GetCatalogPathForDocType(u"Manual", path));
    EXPECT_EQ(path, "/cat/first.dtd");
    // Reset, so that the two failing lookups have something to preserve.
    path = "unchanged";
    // Differs from the stored type only in the case of its first letter.
    EXPECT_FALSE(catalog.GetCatalogPathForDocType(u"manual", path));
    EXPECT_FALSE(catalog.GetCatalogPathForDocType(u"Report", path));  // no file path value
    EXPECT_EQ(path, "unchanged");
}
