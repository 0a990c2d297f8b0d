// A published test engine for the tests of the engine locator and its users: a private registry
// with one engine entry, and the engine's class served from the test process itself.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/bstr.h"
#include "platform/com/dispatch_test_support.h"
#include "platform/com/server_module.h"
#include "platform/win32/registry.h"

namespace engine_locator_testing {

// {3C1F5B2E-7A64-4D0B-9E38-51C2A7D4E9F1}
inline constexpr CLSID kTestEngineClass{
    0x3C1F5B2E, 0x7A64, 0x4D0B, {0x9E, 0x38, 0x51, 0xC2, 0xA7, 0xD4, 0xE9, 0xF1}};

class TestSpecification final : public NoDispatchObject<ITranslationEngineSpecification> {
  public:
    HRESULT get_VersionIndependentFullName(BSTR* name) override {
        return BStr(u"Test E to J Engine").copy_to(name);
    }
    HRESULT get_SourceLanguage(BSTR* name) override { return BStr(u"English").copy_to(name); }
    HRESULT get_TargetLanguage(BSTR* name) override { return BStr(u"Japanese").copy_to(name); }
    HRESULT get_FullName(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_FamilyName(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_MajorVersionName(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_DetailedVersionInfo(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_LanguagePair(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_TranslationEngineProgID(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_PreferencesEditorProgID(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_DictionaryBrowserProgID(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_UserDictionaryEditorProgID(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_TMAEditorProgID(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_FuzzyMatchEditorProgID(BSTR*) override { return E_NOTIMPL; }
    HRESULT GetRemoteTranslationEngine(IDispatch**) override { return E_NOTIMPL; }
};

class TestEngine final : public NoDispatchObject<ITranslationEngine3> {
  public:
    HRESULT get_TranslationEngineSpecification(IDispatch** spec) override {
        *spec = new TestSpecification;
        return S_OK;
    }
    HRESULT ShallowClone(IDispatch**) override { return E_NOTIMPL; }
    HRESULT get_Preferences(IDispatch**) override { return E_NOTIMPL; }
    HRESULT put_Preferences(IDispatch*) override { return E_NOTIMPL; }
    HRESULT get_ErrorInterface(IDispatch**) override { return E_NOTIMPL; }
    HRESULT put_ErrorInterface(IDispatch*) override { return E_NOTIMPL; }
    HRESULT GetDefaultPreferences(IDispatch**) override { return E_NOTIMPL; }
    HRESULT Translate(BSTR, BSTR*) override { return E_NOTIMPL; }
    HRESULT TranslateOneSentence(BSTR, BSTR*) override { return E_NOTIMPL; }
    HRESULT StartTranslation(IDispatch*, IDispatch*, IDispatch*, IDispatch*, IDispatch**) override {
        return E_NOTIMPL;
    }
};

// Publishes "Test E to J Engine 1.0" (English to Japanese) with the ProgID "ZTTest.Engine.1",
// served by this thread, and "Broken Engine" (English to Korean), whose ProgID names no class.
// The thread must be in an apartment and the registry private to the test.
class TestEngineRegistration {
  public:
    TestEngineRegistration() {
        // An application test run before in this process may have ended with its class
        // objects suspended.
        CoResumeClassObjects();
        Publish(u"Test E to J Engine 1.0", u"Japanese", u"ZTTest.Engine.1");
        Publish(u"Broken Engine", u"Korean", u"ZTTest.Missing.1");
        SetText(HKEY_CLASSES_ROOT, u"ZTTest.Engine.1\\CLSID", u"",
                u"{3C1F5B2E-7A64-4D0B-9E38-51C2A7D4E9F1}");
        auto factory = make_com<ClassFactory<TestEngine>>();
        EXPECT_EQ(CoRegisterClassObject(kTestEngineClass, factory.get(), CLSCTX_LOCAL_SERVER,
                                        REGCLS_MULTIPLEUSE, &cookie_),
                  S_OK);
    }
    ~TestEngineRegistration() { CoRevokeClassObject(cookie_); }
    TestEngineRegistration(const TestEngineRegistration&) = delete;
    TestEngineRegistration& operator=(const TestEngineRegistration&) = delete;

  private:
    static void SetText(HKEY root, const std::u16string& path, const std::u16string& name,
                        const std::u16string& text) {
        RegKey key;
        ASSERT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  key.put(), nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key.get(), name.c_str(), 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(text.c_str()),
                                 static_cast<DWORD>((text.size() + 1) * 2)),
                  ERROR_SUCCESS);
    }
    static void Publish(const std::u16string& name, const std::u16string& target,
                        const std::u16string& progID) {
        const std::u16string path = u"Software\\Zentrovia\\ZTPro\\TranslationEngines\\" + name;
        SetText(HKEY_LOCAL_MACHINE, path, u"SourceLanguage", u"English");
        SetText(HKEY_LOCAL_MACHINE, path, u"TranslationLanguage", target);
        SetText(HKEY_LOCAL_MACHINE, path, u"TranslationEngine", progID);
    }

    DWORD cookie_ = 0;
};

// A private registry and a multithreaded apartment with the test engines published.
class PublishedTestEngine : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/zt-locator-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        home_ = pattern;
        ::setenv("ZTPRO_HOME", home_.c_str(), 1);
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        registration_.emplace();
    }
    void TearDown() override {
        registration_.reset();
        CoUninitialize();
        std::filesystem::remove_all(home_);
    }

  private:
    std::string home_;
    std::optional<TestEngineRegistration> registration_;
};

}  // namespace engine_locator_testing
