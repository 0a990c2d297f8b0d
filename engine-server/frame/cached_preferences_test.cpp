#include "engine-server/frame/cached_preferences.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine-server/frame/cached_preferences_getter.h"
#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/engine_exceptions.h"
#include "engine-server/frame/engine_test_support.h"
#include "engine-server/frame/error_log_test_support.h"
#include "engine-server/frame/translation_preferences.h"
#include "framework/sgml_catalog_prefs.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"

namespace {

namespace fs = std::filesystem;

const fs::path kInstallFolder = fs::path(ZT_BINARY_DIR) / "share/ztpro/ej";

class InstallFolders : public DictionaryFolders {
  public:
    std::u16string EngineProgramFolder() const override { return WidePathOf(kInstallFolder); }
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
    CachedTarnicPrefsRef Get() { return preferences_->CachedForm(sources_); }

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

// A preference object of a client process: it answers with another
// process's id and hands every other interface to the object behind it.
class ForeignPreferences final : public ComObject<IInternalObjectIdentification> {
  public:
    explicit ForeignPreferences(ComPtr<TranslationPreferences> inner) : inner_(std::move(inner)) {}
    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (IsEqualIID(riid, IID_IInternalObjectIdentification) || IsEqualIID(riid, IID_IUnknown))
            return ComObject::QueryInterface(riid, object);
        return inner_->QueryInterface(riid, object);
    }
    HRESULT GetInternalObjectID(int* pid, int* thisPtr) override {
        *pid = static_cast<int>(::getpid()) + 1;
        *thisPtr = 1;
        return S_OK;
    }

  private:
    ComPtr<TranslationPreferences> inner_;
};

// The engine's own folders: the built install folder and a private user data folder.
class CachedPreferencesGetterTest : public ::testing::Test {
  protected:
    CachedPreferencesGetterTest() {
        ::setenv(kEngineDataFolderVariable, kInstallFolder.c_str(), 1);
        Put(u"Dictionary_0", u"builtin://Zentrovia E to J Dictionary.sdej");
    }
    void Put(std::u16string_view name, std::u16string_view value) {
        BStr n(name), v(value);
        ASSERT_EQ(preferences_->put_Preference(n.get(), v.get()), S_OK);
    }
    CachedTarnicPrefsGetter Getter(bool allowNoSD = false) {
        return CachedTarnicPrefsGetter(preferences_.As<IUnknown>().get(), log_.get(), allowNoSD);
    }
    int Handle(LONG allowNoSD = 0) {
        int handle = 0;
        EXPECT_EQ(preferences_->GetCachedTarnicPrefs(log_.get(), &handle, allowNoSD), S_OK);
        return handle;
    }

    engine_testing::EngineEnvironment environment_;
    ComPtr<RecordingErrorLog> log_ = make_com<RecordingErrorLog>();
    ComPtr<TranslationPreferences> preferences_ = make_com<TranslationPreferences>();
};

TEST_F(CachedPreferencesGetterTest, RequestsShareOneFormUntilTheNextChange) {
    const int first = Handle();
    EXPECT_EQ(Handle(), first);
    CachedTarnicPrefsRef form = Getter().Get();
    EXPECT_EQ(CachedTarnicPrefsHandles::Find(first), form);
    Put(u"Dictionary_0", u"builtin://Zentrovia E to J Dictionary.sdej");  // no change
    EXPECT_EQ(Handle(), first);
    Put(u"Politeness", u"Dearu");
    // The change lets go of the old form: only its holder keeps it.
    EXPECT_EQ(form.use_count(), 1);
    const int second = Handle();
    EXPECT_NE(second, first);
    EXPECT_EQ(Getter().GetTranslationSettings().politeness, 2);
    EXPECT_TRUE(log_->reports.empty());
}

TEST_F(CachedPreferencesGetterTest,
       OnlyTheRequestThatBuildsTheFormDecidesOnAMissingSystemDictionary) {
    BStr name(u"Dictionary_0");
    ASSERT_EQ(preferences_->ClearPreference(name.get()), S_OK);
    int handle = 0;
    EXPECT_EQ(preferences_->GetCachedTarnicPrefs(log_.get(), &handle, 0), ReportedFailure);
    EXPECT_EQ(handle, 0);
    ASSERT_EQ(log_->reports.size(), 1u);
    EXPECT_EQ(log_->reports[0].severity, 3);
    EXPECT_EQ(log_->reports[0].code, 11);
    try {
        Getter().Get();
        ADD_FAILURE() << "a style without a system dictionary was parsed";
    } catch (const HResultError& e) {
        EXPECT_EQ(e.Hr(), ReportedFailure);
    }
    EXPECT_EQ(log_->reports.size(), 2u);

    EXPECT_TRUE(Getter(true).GetTranslationSettings().dictionaries.empty());
    EXPECT_NO_THROW(Getter(false).Get());
    EXPECT_EQ(log_->reports.size(), 2u);
}

TEST_F(CachedPreferencesGetterTest, AnObjectOfAnotherProcessIsCopiedWhenTheGetterIsMade) {
    Put(u"Politeness", u"Da");
    ComPtr<ForeignPreferences> foreign = make_com<ForeignPreferences>(preferences_);
    CachedTarnicPrefsGetter getter(static_cast<IInternalObjectIdentification*>(foreign.get()),
                                   nullptr, false);
    EXPECT_NE(getter.Preferences(), preferences_.As<IDispatch>().get());
    Put(u"Politeness", u"Dearu");
    EXPECT_EQ(getter.GetTranslationSettings().politeness, 0);

    CachedTarnicPrefsGetter own(preferences_.As<IUnknown>().get(), nullptr, false);
    EXPECT_EQ(own.Preferences(), preferences_.As<IDispatch>().get());
    EXPECT_EQ(own.GetTranslationSettings().politeness, 2);

    ComPtr<RecordingErrorLog> notPreferences = make_com<RecordingErrorLog>();
    try {
        CachedTarnicPrefsGetter none(notPreferences.get(), nullptr, false);
        ADD_FAILURE() << "an error log was taken for a style";
    } catch (const HResultError& e) {
        EXPECT_EQ(e.Hr(), E_NOINTERFACE);
    }
}

TEST_F(CachedPreferencesGetterTest, MarkupSettingsAndEMailPrefixes) {
    struct Case {
        const char16_t* html;
        const char16_t* sgml;
        const char16_t* prefixes;  // null: unset
        bool handlesPrefixes;
        const char16_t* baseURL;
    } cases[] = {
        {u"0", u"0", nullptr, true, u""},
        {u"0", u"0", u"", true, u""},
        {u"0", u"0", u"0", false, u""},
        {u"0", u"0", u"1", true, u""},
        {u"1", u"0", u"1", false, u"http://example.com/"},
        {u"0", u"1", u"1", false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("HTML ") + char(c.html[0]) + " SGML " + char(c.sgml[0]));
        Put(u"HTML", c.html);
        Put(u"SGML", c.sgml);
        Put(u"HTMLBaseURL", u"http://example.com/");
        BStr name(u"HandleInputEMailPrefixes");
        preferences_->ClearPreference(name.get());
        if (c.prefixes) Put(u"HandleInputEMailPrefixes", c.prefixes);
        CachedTarnicPrefsGetter getter = Getter();
        EXPECT_EQ(getter.IsHTML(), c.html[0] == u'1');
        EXPECT_EQ(getter.IsSGML(), c.sgml[0] == u'1');
        EXPECT_EQ(getter.HandleInputEMailPrefixes(), c.handlesPrefixes);
        EXPECT_EQ(getter.GetHTMLBaseURL(), c.baseURL);
    }
}

TEST_F(CachedPreferencesGetterTest, ConditionFilesAreUsedOnlyWhenSwitchedOnAndStayInTheirFolders) {
    Put(u"PreEditFile_0", u"file:///elsewhere/Rules.PREEJ");
    Put(u"PostEditFile_0", u"Polish.PSTEJ");
    EXPECT_EQ(Getter().GetPreEditFilePath(), u"");
    EXPECT_EQ(Getter().GetPostEditFilePath(), u"");
    Put(u"UsePreEdit", u"1");
    Put(u"UsePostEdit", u"yes");  // not a number: off
    const fs::path data = environment_.UserDataFolder() / "EJTranslation";
    EXPECT_EQ(Getter().GetPreEditFilePath(), WidePathOf(data / "PRE/Rules.PREEJ"));
    EXPECT_EQ(Getter().GetPostEditFilePath(), u"");
    Put(u"UsePostEdit", u"1");
    EXPECT_EQ(Getter().GetPostEditFilePath(), WidePathOf(data / "POST/Polish.PSTEJ"));
}

TEST_F(CachedPreferencesGetterTest, TheSGMLDocumentTypeIsLookedUpInTheUsersCatalog) {
    Put(u"SGMLPublicDocTypeID", u"-//A//DTD One//EN");
    EXPECT_EQ(Getter().GetSGMLDTDURL(), u"");
    SGMLCatalogPrefFile catalog;
    catalog.WriteString("DocTypes0", "-//A//DTD One//EN");
    catalog.WriteString("FilePath0", "/cat/one.dtd");
    catalog.WriteString("DocTypes1", "-//A//DTD Two//EN");
    catalog.WriteString("FilePath1", "file:///cat/two.dtd");
    EXPECT_EQ(Getter().GetSGMLDTDURL(), u"file:////cat/one.dtd");
    Put(u"SGMLPublicDocTypeID", u"-//A//DTD Two//EN");
    EXPECT_EQ(Getter().GetSGMLDTDURL(), u"file:///cat/two.dtd");
}

}  // namespace
