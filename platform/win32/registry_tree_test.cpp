#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>

#include "platform/win32/errors.h"
#include "platform/win32/registry.h"
#include "platform/win32/registry_dump.h"

namespace {

class RegistryTree : public testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/zt-regtree-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        setenv("ZTPRO_HOME", home_.c_str(), 1);
        for (const char16_t* path : {u"Top\\A\\Deep\\Deeper", u"Top\\B", u"Other"}) {
            RegKey key;
            ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE, nullptr,
                                      key.put(), nullptr),
                      ERROR_SUCCESS);
            const char16_t value[] = u"v";
            RegSetValueExW(key.get(), u"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                           sizeof value);
        }
        RegKey top;
        RegOpenKeyExW(HKEY_CURRENT_USER, u"Top", 0, KEY_WRITE, top.put());
        const char16_t value[] = u"top";
        RegSetValueExW(top.get(), u"Own", 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                       sizeof value);
    }
    void TearDown() override { std::filesystem::remove_all(home_); }

    static std::string Dump() {
        std::ostringstream out;
        RegKey root;
        RegOpenKeyExW(HKEY_CURRENT_USER, u"", 0, KEY_READ, root.put());
        zt::registry::DumpKey(root.get(), "HKCU", out);
        return out.str();
    }

    std::filesystem::path home_;
};

}  // namespace

TEST_F(RegistryTree, DeletesTheSubkeyWithEverythingBelowIt) {
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"Top"), ERROR_SUCCESS);
    EXPECT_EQ(Dump(), "HKCU\n\nHKCU\\Other\nName = REG_SZ:v\n");
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"Top"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTree, WithoutASubkeyEmptiesTheKeyItself) {
    RegKey top;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Top", 0, KEY_ALL_ACCESS, top.put()),
              ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteTreeW(top.get(), nullptr), ERROR_SUCCESS);
    EXPECT_EQ(Dump(), "HKCU\n\nHKCU\\Other\nName = REG_SZ:v\n\nHKCU\\Top\n");
}
