// Published test engines for the tests of the engine locator, the engine suite and its owners: a
// private registry, the locator served from the test process, and two engines.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/published_engine_locator.h"
#include "framework/translation_engine_interfaces.h"
#include "framework/variant_lists.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/bstr.h"
#include "platform/com/no_dispatch_object.h"
#include "platform/com/objidl.h"
#include "platform/com/server_module.h"
#include "platform/win32/registry.h"

namespace engine_locator_testing {

// {3C1F5B2E-7A64-4D0B-9E38-51C2A7D4E9F1}
inline constexpr CLSID kTestEngineClass{
    0x3C1F5B2E, 0x7A64, 0x4D0B, {0x9E, 0x38, 0x51, 0xC2, 0xA7, 0xD4, 0xE9, 0xF1}};
// {3C1F5B2E-7A64-4D0B-9E38-51C2A7D4E9F2}
inline constexpr CLSID kSecondEngineClass{
    0x3C1F5B2E, 0x7A64, 0x4D0B, {0x9E, 0x38, 0x51, 0xC2, 0xA7, 0xD4, 0xE9, 0xF2}};

// A style: named texts in the order they were first set, saved as "name=value\n" lines (in a
// stream, or in the stream "Preferences" of a storage); it refuses dictionaries whose names
// begin with "bad".
class TestPreferences final
    : public NoDispatchObject<ITranslationPreferences2, IPersistStream, IPersistStorage> {
  public:
    std::vector<std::pair<std::u16string, std::u16string>> values{{u"Output", u"plain"},
                                                                  {u"Dictionary", u"main"}};
    // Counts the calls of Validate, so a test can tell whether a style was validated. Clone copies
    // only the values, so a copy starts again at 0.
    int validations = 0;

    // Searches in order and compares by case; null when the name is missing. The pointer goes into
    // the vector, so it must not be kept across a call that adds or reloads values.
    std::u16string* Find(std::u16string_view name) {
        for (auto& [key, value] : values)
            if (key == name) return &value;
        return nullptr;
    }
    // An unknown name gives E_INVALIDARG and leaves the output untouched; a known one gives the
    // caller a string of its own.
    HRESULT get_Preference(BSTR name, BSTR* value) override {
        const std::u16string* found = Find(bstr_view(name));
        return found ? BStr(*found).copy_to(value) : E_INVALIDARG;
    }
    // A known name is overwritten in place and a new one goes to the end, which keeps the order of
    // first setting that Save and get_PreferenceTags show.
    HRESULT put_Preference(BSTR name, BSTR value) override {
        if (std::u16string* found = Find(bstr_view(name)))
            *found = bstr_view(value);
        else
            values.emplace_back(bstr_view(name), bstr_view(value));
        return S_OK;
    }
    HRESULT get_PreferenceTags(VARIANT* tags) override {
        std::vector<std::u16string> names;
        for (const auto& entry : values) names.push_back(entry.first);
        // Detaching passes the list to the caller, who must clear the VARIANT; without it the
        // local result would still own the array.
        MakeStringList(names).detach(tags);
        return S_OK;
    }
    // Copies each preference of the source over this style and keeps names that only this style
    // has. Merging Dictionary=user and Mode=fast into the starting values gives Output=plain,
    // Dictionary=user, Mode=fast.
    HRESULT MergeInPreferences(IDispatch* from) override {
        ComPtr<ITranslationPreferences2> source =
            ComPtr<IDispatch>(from).As<ITranslationPreferences2>();
        // An object of another kind is refused here, before any value changes.
        if (!source) return E_INVALIDARG;
        Variant tags;
        source->get_PreferenceTags(&tags);
        // Names and values are read through the interface rather than from the values field, so
        // the source may be another implementation of ITranslationPreferences2.
        for (const std::u16string& tag : ReadStringList(tags)) {
            BStr name(tag), value;
            source->get_Preference(name.get(), value.put());
            put_Preference(name.get(), value.get());
        }
        return S_OK;
    }
    HRESULT Validate(IDispatch*) override {
        ++validations;
        return S_OK;
    }
    HRESULT Save(IStream* stream, BOOL) override {
        std::u16string text;
        for (const auto& [key, value] : values) text += key + u"=" + value + u"\n";
        // Write takes bytes and a UTF-16 unit has two. The starting values give "Output=plain" and
        // "Dictionary=main", each with a line end: 13 + 16 = 29 units, so 58 bytes. No terminator
        // is written, and Load does not need one.
        ULONG written = 0;
        return stream->Write(text.data(), static_cast<ULONG>(text.size() * 2), &written);
    }
    // Replaces the values instead of merging. The text is read one unit at a time until the stream
    // ends, a read fails or a zero unit appears, and the old values are dropped only after that.
    HRESULT Load(IStream* stream) override {
        std::u16string text;
        char16_t unit = 0;
        ULONG read = 0;
        while (SUCCEEDED(stream->Read(&unit, 2, &read)) && read == 2 && unit != 0) text += unit;
        values.clear();
        // Each pass takes one line up to its line end, and text after the last line end is
        // dropped. With the starting values the line ends are at 12 and 28; the search from 29
        // finds nothing and the loop stops.
        for (std::size_t start = 0, end; (end = text.find(u'\n', start)) != text.npos;
             start = end + 1) {
            const std::u16string line = text.substr(start, end - start);
            // The first equals sign splits the line, so a value may contain others: "a=b=c" gives
            // the name "a" and the value "b=c". A name must not contain one.
            const std::size_t equals = line.find(u'=');
            values.emplace_back(line.substr(0, equals), line.substr(equals + 1));
        }
        return S_OK;
    }
    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    // S_OK means changed since the last save, so a caller that asks first will save the style each
    // time.
    HRESULT IsDirty() override { return S_OK; }
    HRESULT GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT ClearPreference(BSTR) override { return E_NOTIMPL; }
    HRESULT ClearAllPreferences() override { return E_NOTIMPL; }
    HRESULT get_ChangeCount(UINT*) override { return E_NOTIMPL; }
    HRESULT IncrementChangeCount() override { return E_NOTIMPL; }
    // The copy gets its own values, so later changes to either style do not reach the other.
    // Detaching hands the reference to the caller, who must release it.
    HRESULT Clone(IDispatch** copy) override {
        auto clone = make_com<TestPreferences>();
        clone->values = values;
        *copy = static_cast<ITranslationPreferences2*>(clone.detach());
        return S_OK;
    }
    // Compares the first three characters by case: "bad" and "badwords" are refused, "Bad" and
    // "ba" pass. The dictionary object itself is not looked at.
    HRESULT ValidateDictionary(BSTR name, IDispatch*) override {
        return bstr_view(name).substr(0, 3) == u"bad" ? E_FAIL : S_OK;
    }
    // The storage is ignored, and a new style keeps its starting values.
    HRESULT InitNew(IStorage*) override { return S_OK; }
    // Opens the stream and leaves the parsing to the stream form of Load. When the stream is
    // missing, the error goes back and the values stay as they were.
    HRESULT Load(IStorage* storage) override {
        ComPtr<IStream> stream;
        const HRESULT hr = storage->OpenStream(u"Preferences", nullptr,
                                               STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.put());
        return FAILED(hr) ? hr : Load(stream.get());
    }
    HRESULT Save(IStorage* storage, BOOL) override {
        ComPtr<IStream> stream;
        // STGM_CREATE replaces a stream left by an earlier save; without it a second save into the
        // same storage would fail because the name exists.
        const HRESULT hr = storage->CreateStream(
            u"Preferences", STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, stream.put());
        return FAILED(hr) ? hr : Save(stream.get(), FALSE);
    }
    // Load and Save release their stream before they return, so there is no storage to let go of
    // or take up again here.
    HRESULT SaveCompleted(IStorage*) override { return S_OK; }
    HRESULT HandsOffStorage() override { return S_OK; }
    HRESULT get_DictionarySuffixes(VARIANT*) override { return E_NOTIMPL; }
    HRESULT IsSystemDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsTechnicalDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsUserDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsTMADictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsSEFDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsPreEditDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
    HRESULT IsPostEditDictionaryName(BSTR, LONG*) override { return E_NOTIMPL; }
};

// The texts are plain pointers that are copied but not owned, so they must outlive each object
// made from the identity; string literals do.
struct TestEngineIdentity {
    const char16_t* fullName;
    const char16_t* versionIndependentName;
    const char16_t* target;
    const char16_t* tmaEditor = u"";  // ProgID of its example-sentence editor
};
// The full name must end in a space and the version, since get_MajorVersionName cuts the version
// out of it.
inline constexpr TestEngineIdentity kJapaneseEngine{
    u"Test E to J Engine 1.0", u"Test E to J Engine", u"Japanese", u"ZTTest.TMAEditor.1"};
inline constexpr TestEngineIdentity kSpanishEngine{u"Test E to S Engine 2.0", u"Test E to S Engine",
                                                   u"Spanish"};

class TestEngine;

// Answers from its own copy of the identity and holds no reference to an engine, so a
// specification and an engine can create each other without a reference cycle and be released in
// either order.
class TestSpecification final : public NoDispatchObject<ITranslationEngineSpecification> {
  public:
    explicit TestSpecification(const TestEngineIdentity& identity) : identity_(identity) {}
    HRESULT get_FullName(BSTR* name) override { return BStr(identity_.fullName).copy_to(name); }
    HRESULT get_VersionIndependentFullName(BSTR* name) override {
        return BStr(identity_.versionIndependentName).copy_to(name);
    }
    HRESULT get_MajorVersionName(BSTR* name) override {
        const std::u16string_view full(identity_.fullName);
        // Takes what follows the last space: "Test E to S Engine 2.0" gives "2.0". A name without
        // a space would come back whole, because npos + 1 is 0.
        return BStr(full.substr(full.rfind(u' ') + 1)).copy_to(name);
    }
    HRESULT get_DetailedVersionInfo(BSTR* info) override {
        return BStr(std::u16string(identity_.fullName) + u" (test build)").copy_to(info);
    }
    HRESULT get_LanguagePair(BSTR* name) override {
        // Builds the same text that the locator lists for the published engine, such as "English
        // to Japanese", so pairs from both sources can be compared.
        return BStr(u"English to " + std::u16string(identity_.target)).copy_to(name);
    }
    HRESULT get_SourceLanguage(BSTR* name) override { return BStr(u"English").copy_to(name); }
    HRESULT get_TargetLanguage(BSTR* name) override { return BStr(identity_.target).copy_to(name); }
    HRESULT get_FamilyName(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_TranslationEngineProgID(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_PreferencesEditorProgID(BSTR* progID) override { return Empty(progID); }
    HRESULT get_DictionaryBrowserProgID(BSTR* progID) override { return Empty(progID); }
    HRESULT get_UserDictionaryEditorProgID(BSTR* progID) override { return Empty(progID); }
    HRESULT get_TMAEditorProgID(BSTR* progID) override {
        return BStr(identity_.tmaEditor).copy_to(progID);
    }
    // No string at all reads as empty.
    HRESULT get_FuzzyMatchEditorProgID(BSTR* progID) override {
        *progID = nullptr;
        return S_OK;
    }
    HRESULT GetRemoteTranslationEngine(IDispatch** engine) override;

  private:
    static HRESULT Empty(BSTR* text) { return BStr(u"").copy_to(text); }
    TestEngineIdentity identity_;
};

class TestEngine final : public NoDispatchObject<ITranslationEngine3> {
  public:
    // The default identity serves callers that pass none, such as the class factory registered for
    // the Japanese engine.
    explicit TestEngine(const TestEngineIdentity& identity = kJapaneseEngine)
        : identity_(identity) {}
    // Each call makes a new specification, which the caller owns and must release.
    HRESULT get_TranslationEngineSpecification(IDispatch** spec) override {
        *spec = new TestSpecification(identity_);
        return S_OK;
    }
    HRESULT get_Preferences(IDispatch** prefs) override {
        // The assignment is also the test: with no preferences set the caller gets null and S_OK,
        // otherwise AddRef gives the caller a reference of its own.
        if ((*prefs = preferences_.get())) (*prefs)->AddRef();
        return S_OK;
    }
    // Keeps the caller's object, not a copy, so later changes to that style show in the engine
    // too. Null removes the current one.
    HRESULT put_Preferences(IDispatch* prefs) override {
        preferences_ = prefs;
        return S_OK;
    }
    // The new style is not stored, so get_Preferences stays null until a caller sets one with
    // put_Preferences.
    HRESULT GetDefaultPreferences(IDispatch** prefs) override {
        *prefs = new TestPreferences;
        return S_OK;
    }
    HRESULT ShallowClone(IDispatch**) override { return E_NOTIMPL; }
    HRESULT get_ErrorInterface(IDispatch**) override { return E_NOTIMPL; }
    HRESULT put_ErrorInterface(IDispatch*) override { return E_NOTIMPL; }
    HRESULT Translate(BSTR, BSTR*) override { return E_NOTIMPL; }
    HRESULT TranslateOneSentence(BSTR, BSTR*) override { return E_NOTIMPL; }
    HRESULT StartTranslation(IDispatch*, IDispatch*, IDispatch*, IDispatch*, IDispatch**) override {
        return E_NOTIMPL;
    }

  private:
    TestEngineIdentity identity_;
    ComPtr<IDispatch> preferences_;
};

// Defined after TestEngine because creating one needs the complete type, and inline because this
// header may be included in several test programs' sources. Each call starts a separate engine
// with the same identity.
inline HRESULT TestSpecification::GetRemoteTranslationEngine(IDispatch** engine) {
    *engine = new TestEngine(identity_);
    return S_OK;
}

// Publishes "Test E to J Engine 1.0" (English to Japanese, ProgID "ZTTest.Engine.1") and
// "Test E to S Engine 2.0" (English to Spanish, "ZTTest.Engine.2"), served by this thread, and
// "Broken Engine" (English to Korean), whose ProgID names no class; registers the locator. The
// thread must be in an apartment and the registry private to the test.
class TestEngineRegistration {
  public:
    // Member initialization comes first, so locator_ is already registered when this body runs.
    // The body then writes the registry entries before it registers the class objects they lead
    // to.
    TestEngineRegistration() {
        // An application test run before in this process may have ended with its class
        // objects suspended.
        CoResumeClassObjects();
        Publish(kJapaneseEngine.fullName, u"Japanese", u"ZTTest.Engine.1");
        Publish(kSpanishEngine.fullName, u"Spanish", u"ZTTest.Engine.2");
        // No CLSID is written for this ProgID, so the engine is listed but cannot be created.
        Publish(u"Broken Engine", u"Korean", u"ZTTest.Missing.1");
        // The text must match kTestEngineClass, and the next one kSecondEngineClass; otherwise the
        // ProgID would lead to a class that nobody registered.
        SetText(HKEY_CLASSES_ROOT, u"ZTTest.Engine.1\\CLSID", u"",
                u"{3C1F5B2E-7A64-4D0B-9E38-51C2A7D4E9F1}");
        SetText(HKEY_CLASSES_ROOT, u"ZTTest.Engine.2\\CLSID", u"",
                u"{3C1F5B2E-7A64-4D0B-9E38-51C2A7D4E9F2}");
        auto japanese = make_com<ClassFactory<TestEngine>>();
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow. REGCLS_MULTIPLEUSE lets one registration serve repeated creations.
        EXPECT_EQ(CoRegisterClassObject(kTestEngineClass, japanese.get(), CLSCTX_LOCAL_SERVER,
                                        REGCLS_MULTIPLEUSE, &cookies_[0]),
                  S_OK);
        // ClassFactory<TestEngine> is given no identity, so the Spanish engine needs a factory
        // that passes one.
        auto spanish = make_com<SpanishEngineFactory>();
        EXPECT_EQ(CoRegisterClassObject(kSecondEngineClass, spanish.get(), CLSCTX_LOCAL_SERVER,
                                        REGCLS_MULTIPLEUSE, &cookies_[1]),
                  S_OK);
    }
    // The engine classes are revoked first; locator_ is destroyed after this body. Both need the
    // apartment, so this must run before CoUninitialize.
    ~TestEngineRegistration() {
        for (DWORD cookie : cookies_) CoRevokeClassObject(cookie);
    }
    // A copy would revoke the same cookies a second time.
    TestEngineRegistration(const TestEngineRegistration&) = delete;
    TestEngineRegistration& operator=(const TestEngineRegistration&) = delete;

    static void SetText(HKEY root, const std::u16string& path, const std::u16string& name,
                        const std::u16string& text) {
        RegKey key;
        // Creates the key or opens an existing one, so several values can be written to one path.
        // ASSERT ends only this function; the caller goes on with the test marked as failed.
        ASSERT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  key.put(), nullptr),
                  ERROR_SUCCESS);
        // The size is in bytes and includes the terminating zero, as REG_SZ requires: "English"
        // has 7 units, so (7 + 1) * 2 = 16.
        ASSERT_EQ(RegSetValueExW(key.get(), name.c_str(), 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>((text.size() + 1) * 2)),
                  ERROR_SUCCESS);
    }

  private:
    class SpanishEngineFactory final : public ComObject<IClassFactory> {
      public:
        HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
            if (outer != nullptr) return CLASS_E_NOAGGREGATION;
            // QueryInterface takes the caller's reference before the temporary pointer drops its
            // own at the end of the statement. If the interface is refused, that release destroys
            // the engine.
            return make_com<TestEngine>(kSpanishEngine)->QueryInterface(iid, object);
        }
        HRESULT LockServer(BOOL) override { return S_OK; }
    };

    static void Publish(const std::u16string& name, const std::u16string& target,
                        const std::u16string& progID) {
        // The engine's full name is the key name, so publishing the same name again overwrites the
        // entry.
        const std::u16string path = u"Software\\Zentrovia\\ZTPro\\TranslationEngines\\" + name;
        SetText(HKEY_LOCAL_MACHINE, path, u"SourceLanguage", u"English");
        SetText(HKEY_LOCAL_MACHINE, path, u"TranslationLanguage", target);
        SetText(HKEY_LOCAL_MACHINE, path, u"TranslationEngine", progID);
    }

    DWORD cookies_[2] = {0, 0};
    EngineLocatorRegistration locator_;
};

// A private registry and a multithreaded apartment with the test engines published.
class PublishedTestEngine : public ::testing::Test {
  protected:
    // ZTPRO_HOME must be set before the first registry write, and the apartment must exist before
    // the registration. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array.
        char pattern[] = "/tmp/zt-locator-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        home_ = pattern;
        ::setenv("ZTPRO_HOME", home_.c_str(), 1);
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        registration_.emplace();
    }
    void TearDown() override {
        // The reverse of SetUp: class objects are revoked while the apartment still exists, and
        // the directory goes last.
        registration_.reset();
        CoUninitialize();
        std::filesystem::remove_all(home_);
    }

    // Writes the engine configuration entry "EngineConfig_<index>".
    static void Configure(int index, const std::u16string& entry) {
        // The index becomes a single character, so it must be 0 to 9: 3 gives "EngineConfig_3".
        TestEngineRegistration::SetText(
            HKEY_CURRENT_USER, u"Software\\Zentrovia\\ZTPro\\CommonPreferences\\Translation Engine",
            u"EngineConfig_" + std::u16string(1, char16_t(u'0' + index)), entry);
    }

  private:
    std::string home_;
    // Optional, so that its lifetime can start after CoInitializeEx and end before CoUninitialize
    // instead of following the fixture's own.
    std::optional<TestEngineRegistration> registration_;
};

}  // namespace engine_locator_testing
