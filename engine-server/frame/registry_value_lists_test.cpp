/*
 * Tests the functions that list, save, load and delete values under a registry key, with plain
 * registry calls to plant values and to look at what was written. The fixture points ZTPRO_HOME at
 * a fresh temporary directory before each test and deletes that directory afterwards. The round
 * trip saves one preferences object, compares the stored bytes with what the object writes to a
 * memory stream, and loads them into a second object that already holds other data.
 */
#include "framework/registry_value_lists.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine-server/frame/memory_stream_test_support.h"
#include "engine-server/frame/translation_preferences.h"
#include "framework/translation_preferences_ref.h"
#include "platform/com/hresult_error.h"

namespace {

class RegistryValueLists : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern must be a writable array and home_ is
        // taken from it only after the call.
        char pattern[] = "/tmp/zt-values-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        home_ = pattern;
        ::setenv("ZTPRO_HOME", home_.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(home_); }

    // Reaches IUnknown through one named interface, which settles the base to use if several lead
    // there. The result holds no reference of its own, so the object must outlive it.
    static IUnknown* Unknown(const ComPtr<TranslationPreferences>& object) {
        return static_cast<ITranslationPreferences2*>(object.get());
    }

    std::string home_;
    const std::string subkey = "Software\\Zentrovia\\ZTPro\\Styles";
};

}  // namespace

TEST_F(RegistryValueLists, NamesStartWithOneEmptyName) {
    EXPECT_EQ(ListRegistryValueNames(HKEY_CURRENT_USER, subkey), std::vector<std::string>{""});
    HKEY key = nullptr;
    // RegOpenKeyExA does not create a key, so the key must already exist once the listing above
    // has returned.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    const BYTE data[] = {1};
    // The empty name is written between the two others, yet must be listed once and in front. B
    // before A shows that the names are not sorted.
    for (const char* name : {"B", "", "A"}) RegSetValueExA(key, name, 0, REG_BINARY, data, 1);
    RegCloseKey(key);
    EXPECT_EQ(ListRegistryValueNames(HKEY_CURRENT_USER, subkey),
              (std::vector<std::string>{"", "B", "A"}));
}

TEST_F(RegistryValueLists, StylesRoundTripThroughBinaryValues) {
    auto style = make_com<TranslationPreferences>();
    TranslationPreferencesRef(Unknown(style)).SetPreference(u"Politeness", u"Desu");
    SavePersistStreamToRegistry(Unknown(style), HKEY_CURRENT_USER, subkey, "Mine");
    // The value holds what the object wrote, nothing of the block beyond it.
    ComPtr<IStream> expected = MemoryStreamWith();
    // FALSE asks the object not to clear its dirty flag, as this save only serves the comparison.
    ASSERT_EQ(style->Save(expected.get(), FALSE), S_OK);
    HKEY written = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_READ, &written),
              ERROR_SUCCESS);
    std::vector<BYTE> value(4096);
    // size goes in as the capacity of the buffer and comes back as the number of bytes stored. The
    // resize below cuts the unused tail, without which the comparison would fail.
    DWORD type = 0, size = static_cast<DWORD>(value.size());
    ASSERT_EQ(RegQueryValueExA(written, "Mine", nullptr, &type, value.data(), &size),
              ERROR_SUCCESS);
    RegCloseKey(written);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    value.resize(size);
    EXPECT_EQ(value, StreamBytes(expected.get()));

    auto loaded = make_com<TranslationPreferences>();
    TranslationPreferencesRef ref(Unknown(loaded));
    // Set before the load to show that loading replaces the contents and does not merge: Old reads
    // as empty afterwards.
    ref.SetPreference(u"Old", u"1");
    LoadPersistStreamFromRegistry(Unknown(loaded), HKEY_CURRENT_USER, subkey, "Mine");
    EXPECT_EQ(ref.GetPreferenceOrEmpty(u"Politeness"), u"Desu");
    EXPECT_EQ(ref.GetPreferenceOrEmpty(u"Old"), u"");

    // Missing and damaged values leave the object as it was.
    LoadPersistStreamFromRegistry(Unknown(loaded), HKEY_CURRENT_USER, subkey, "Missing");
    HKEY key = nullptr;
    RegOpenKeyExA(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_ALL_ACCESS, &key);
    // This value exists but cannot be loaded. The load must neither throw nor leave the object
    // half changed.
    const BYTE damaged[] = {2, 0, 0, 0, 5, 0, 0, 0};
    RegSetValueExA(key, "Damaged", 0, REG_BINARY, damaged, sizeof damaged);
    RegCloseKey(key);
    LoadPersistStreamFromRegistry(Unknown(loaded), HKEY_CURRENT_USER, subkey, "Damaged");
    EXPECT_EQ(ref.GetPreferenceOrEmpty(u"Politeness"), u"Desu");

    DeleteRegistryValueIfPresent(HKEY_CURRENT_USER, subkey, "Mine");
    // The second delete finds no value and the third no key; both must return without throwing.
    DeleteRegistryValueIfPresent(HKEY_CURRENT_USER, subkey, "Mine");
    DeleteRegistryValueIfPresent(HKEY_CURRENT_USER, "Software\\Nowhere", "Mine");
    EXPECT_EQ(ListRegistryValueNames(HKEY_CURRENT_USER, subkey),
              (std::vector<std::string>{"", "Damaged"}));
    EXPECT_THROW(SavePersistStreamToRegistry(nullptr, HKEY_CURRENT_USER, subkey, "x"),
                 HResultError);
}
