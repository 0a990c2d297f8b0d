#include "je-engine/base/settings.h"

#include <gtest/gtest.h>

#include "je-engine/base/engine_test_support.h"

namespace je {
namespace {

using testing::EngineHome;
using testing::ScopedEnv;
using testing::set_registry_text;

class EngineSettings : public ::testing::Test {
  protected:
    void TearDown() override { registry_mode_reset(); }
    EngineHome home_;
};

TEST_F(EngineSettings, EnvironmentIsReadAtOnce) {
    ScopedEnv path("JEPATH", "/first");
    EXPECT_STREQ(engine_getenv("JEPATH"), "/first");
    setenv("JEPATH", "/second", 1);
    EXPECT_STREQ(engine_getenv("JEPATH"), "/second");
    EXPECT_EQ(engine_getenv("JE_SETTING_NOBODY_SETS"), nullptr);
}

TEST_F(EngineSettings, HiveByPrefixOrByKdrmtHkeyMode) {
    ASSERT_TRUE(set_registry_text(HKEY_CURRENT_USER, "Software\\Engine\\JE", "JEPATH", "user"));
    ASSERT_TRUE(set_registry_text(HKEY_LOCAL_MACHINE, "Software\\Engine\\JE", "JEPATH", "machine"));
    struct Case {
        const char* key;
        const char* hkeyMode;  // KDRMT_HKEY_MODE, or null
        const char* expected;
    };
    const Case cases[] = {
        {"HKEY_LOCAL_MACHINE\\Software\\Engine\\JE", nullptr, "machine"},
        {"HKEY_CURRENT_USER\\Software\\Engine\\JE", "MACHINE", "user"},
        {"Software\\Engine\\JE", nullptr, "user"},
        {"Software\\Engine\\JE", "USER", "user"},
        {"Software\\Engine\\JE", "user", "machine"},
        {"Software\\Engine\\JE", "", "machine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + (c.hkeyMode ? c.hkeyMode : "(unset)"));
        ScopedEnv mode("KDRMT_HKEY_MODE", c.hkeyMode);
        ASSERT_EQ(registry_mode_set(c.key), 0);
        const char* value = engine_getenv("JEPATH");
        ASSERT_NE(value, nullptr);
        EXPECT_STREQ(value, c.expected);
    }
}

TEST_F(EngineSettings, RegistryValuesShareOneBufferAndLongOnesAreAbsent) {
    const std::string key = "Software\\Engine\\JE";
    ASSERT_TRUE(set_registry_text(HKEY_CURRENT_USER, key, "JEPATH", "/data"));
    ASSERT_TRUE(set_registry_text(HKEY_CURRENT_USER, key, "JETMPDIR", "/tmp"));
    ASSERT_TRUE(set_registry_text(HKEY_CURRENT_USER, key, "FITS", std::string(255, 'x')));
    ASSERT_TRUE(set_registry_text(HKEY_CURRENT_USER, key, "TOO_LONG", std::string(256, 'x')));
    ScopedEnv environment("JEPATH", "/from-environment");
    ASSERT_EQ(registry_mode_set(key.c_str()), 0);

    const char* first = engine_getenv("JEPATH");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "/data");
    const char* second = engine_getenv("JETMPDIR");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "/tmp");

    ASSERT_NE(engine_getenv("FITS"), nullptr);
    EXPECT_EQ(std::string(engine_getenv("FITS")).size(), 255u);
    EXPECT_EQ(engine_getenv("TOO_LONG"), nullptr);
    EXPECT_EQ(engine_getenv("MISSING"), nullptr);

    ASSERT_EQ(registry_mode_set("Software\\NoSuchKey"), 0);
    EXPECT_EQ(engine_getenv("JEPATH"), nullptr);

    EXPECT_EQ(registry_mode_reset(), 0);
    EXPECT_STREQ(engine_getenv("JEPATH"), "/from-environment");
}

TEST_F(EngineSettings, EmptyKeyLeavesEnvironmentMode) {
    ScopedEnv environment("JEPATH", "/from-environment");
    ASSERT_EQ(registry_mode_set("Software\\Engine\\JE"), 0);
    EXPECT_EQ(registry_mode_set(""), 1);
    EXPECT_STREQ(engine_getenv("JEPATH"), "/from-environment");
    EXPECT_EQ(registry_mode_set(nullptr), 1);
    EXPECT_STREQ(engine_getenv("JEPATH"), "/from-environment");
}

}  // namespace
}  // namespace je
