#include "engine-server/frame/cached_preferences.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/translation_preferences.h"
#include "platform/com/bstr.h"

namespace {

class InstallFolders : public DictionaryFolders {
  public:
    std::u16string EngineProgramFolder() const override {
        return WidePathOf(std::filesystem::path(ZT_BINARY_DIR) / "share/ztpro/ej");
    }
    std::u16string TechnicalDictionaryFolder() const override { return {}; }
    std::u16string DataFolder(std::u16string_view) const override { return {}; }
};

class CachedPreferencesTest : public ::testing::Test {
  protected:
    CachedPreferencesTest() {
        Put(u"Dictionary_0", u"builtin://Zentrovia E to J Dictionary.sdej");
        Put(u"Politeness", u"Da");
    }
    void Put(std::u16string_view name, std::u16string_view value) {
        BStr n(name), v(value);
        ASSERT_EQ(preferences_->put_Preference(n.get(), v.get()), S_OK);
    }
    CachedTarnicPrefsRef Get() { return preferences_->GetCachedTarnicPrefs(sources_); }

    InstallFolders folders_;
    std::vector<std::u16string> builtIn_;
    DictionarySetSources sources_{folders_, builtIn_, nullptr, false};
    ComPtr<TranslationPreferences> preferences_ = make_com<TranslationPreferences>();
};

TEST_F(CachedPreferencesTest, TheFormIsBuiltOncePerChange) {
    CachedTarnicPrefsRef first = Get();
    EXPECT_EQ(Get(), first);
    Put(u"Politeness", u"Da");  // the same value changes nothing
    EXPECT_EQ(Get(), first);
    Put(u"Politeness", u"Dearu");
    CachedTarnicPrefsRef second = Get();
    EXPECT_NE(second, first);
    EXPECT_EQ(first->settings.politeness, 0);  // the old form stays as it was
    EXPECT_EQ(second->settings.politeness, 2);
    EXPECT_EQ(second->settings.dictionaries.size(), 1u);
}

TEST_F(CachedPreferencesTest, HandlesFindTheirFormOnlyWhileItLives) {
    CachedTarnicPrefsRef form = Get();
    const int handle = CachedTarnicPrefsHandles::Add(form);
    EXPECT_EQ(CachedTarnicPrefsHandles::Find(handle), form);
    EXPECT_EQ(CachedTarnicPrefsHandles::Find(handle + 1000), nullptr);
    Put(u"Politeness", u"Desu");
    Get();
    form.reset();
    EXPECT_EQ(CachedTarnicPrefsHandles::Find(handle), nullptr);
}

TEST_F(CachedPreferencesTest, ChangesOnOneThreadWhileOthersReadTheParsedForm) {
    std::atomic<bool> changing{true};
    std::thread changer([&] {
        const char16_t* values[] = {u"Da", u"Desu", u"Dearu"};
        for (int i = 0; i < 60; ++i) Put(u"Politeness", values[i % 3]);
        changing = false;
    });
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            do {
                CachedTarnicPrefsRef form = Get();
                TranslationSettings copy = form->settings;
                EXPECT_GE(copy.politeness, 0);
                EXPECT_LE(copy.politeness, 2);
                EXPECT_EQ(copy.dictionaries.size(), 1u);
                EXPECT_FALSE(copy.dictionaries[0].IsNull());
            } while (changing);
        });
    }
    changer.join();
    for (std::thread& reader : readers) reader.join();
}

}  // namespace
