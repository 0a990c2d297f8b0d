// Scripted companion applets for the tests: a chooser and a fuzzy-match editor that note what
// they are told, served by ProgID from the test's private registry.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/applet_interfaces.h"
#include "framework/engine_locator_test_support.h"
#include "platform/com/no_dispatch_object.h"
#include "platform/com/safearray.h"
#include "platform/com/server_module.h"
#include "platform/win32/codepage.h"

namespace applet_test {

// {3C1F5B2E-7A64-4D0B-9E38-51C2A7D4EA01} and -EA02, -EA03
constexpr CLSID kChooserClass{
    0x3C1F5B2E, 0x7A64, 0x4D0B, {0x9E, 0x38, 0x51, 0xC2, 0xA7, 0xD4, 0xEA, 0x01}};
constexpr CLSID kFuzzyClass{
    0x3C1F5B2E, 0x7A64, 0x4D0B, {0x9E, 0x38, 0x51, 0xC2, 0xA7, 0xD4, 0xEA, 0x02}};
constexpr CLSID kOtherFuzzyClass{
    0x3C1F5B2E, 0x7A64, 0x4D0B, {0x9E, 0x38, 0x51, 0xC2, 0xA7, 0xD4, 0xEA, 0x03}};

// What the fake applets were told, in order; each fake numbers itself.
inline std::vector<std::string> calls;
inline int created = 0;
// Makes every WindowVisible query fail, as a server that has ended does.
inline bool serverGone = false;

// A text of the tests as the notes show it; CR and LF as \r and \n.
inline std::string Ascii(BSTR text) {
    std::string out;
    for (char16_t c : bstr_view(text))
        out += c == u'\r'   ? std::string("\\r")
               : c == u'\n' ? std::string("\\n")
                            : std::string(1, char(c));
    return out;
}

// The window members both fakes share.
template <class Base>
class FakeWindow : public NoDispatchObject<Base> {
  public:
    const std::string me = "#" + std::to_string(++created);
    LONG visible = 0;

    void Note(const std::string& call) { calls.push_back(me + " " + call); }
    HRESULT Select() override {
        Note("select");
        visible = 1;
        return S_OK;
    }
    HRESULT get_WindowVisible(LONG* v) override {
        if (serverGone) return RPC_E_DISCONNECTED;
        *v = visible;
        return S_OK;
    }
    HRESULT put_WindowVisible(LONG v) override {
        Note(v ? "show" : "hide");
        visible = v;
        return S_OK;
    }
    HRESULT get_WindowTitle(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_WindowTitle(BSTR) override { return E_NOTIMPL; }
    HRESULT get_ParentWindow(LONG*) override { return E_NOTIMPL; }
    HRESULT put_ParentWindow(LONG) override { return E_NOTIMPL; }
    HRESULT get_HelpFilePath(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_HelpFilePath(BSTR) override { return E_NOTIMPL; }
    HRESULT get_WindowRectX(INT*) override { return E_NOTIMPL; }
    HRESULT get_WindowRectY(INT*) override { return E_NOTIMPL; }
    HRESULT get_WindowRectWidth(INT*) override { return E_NOTIMPL; }
    HRESULT get_WindowRectHeight(INT*) override { return E_NOTIMPL; }
    HRESULT SetWindowRect(INT, INT, INT, INT) override { return E_NOTIMPL; }
    HRESULT GetEngineEtc(IDispatch**, IDispatch**, IDispatch**) override { return E_NOTIMPL; }
    HRESULT SetEngineEtc(IDispatch* engine, IDispatch*, IDispatch* notifier) override {
        Note(std::string("target ") + (engine ? "engine" : "none") + (notifier ? "+n" : ""));
        return S_OK;
    }
};

class FakeChooser final : public FakeWindow<IAlternateSentenceChooser3> {
  public:
    HRESULT Create(LONG parent, IDispatch* engine, IDispatch*, IDispatch*) override {
        Note("create " + std::to_string(parent) + (engine ? " engine" : ""));
        return S_OK;
    }
    HRESULT get_EvaluationDelay(UINT*) override { return E_NOTIMPL; }
    HRESULT put_EvaluationDelay(UINT delay) override {
        Note("delay " + std::to_string(delay));
        return S_OK;
    }
    HRESULT ShowAlternates(BSTR source, IDispatch*, VARIANT starts, VARIANT, VARIANT, UINT start,
                           UINT end, BSTR translation) override {
        const LONG settings = starts.parray ? LONG(starts.parray->rgsabound[0].cElements) : -1;
        Note("alternates [" + Ascii(source) + "] " + std::to_string(start) + "-" +
             std::to_string(end) + " [" + Ascii(translation) + "] " + std::to_string(settings));
        return S_OK;
    }
};

class FakeFuzzyEditor final : public FakeWindow<IFuzzyEditor2> {
  public:
    HRESULT Create(LONG parent, IUnknown* engine, IUnknown*, IUnknown*) override {
        Note("create " + std::to_string(parent) + (engine ? " engine" : ""));
        return S_OK;
    }
    HRESULT ShowAlternates(BSTR source) override {
        Note("alternates [" + Ascii(source) + "]");
        return S_OK;
    }
    HRESULT get_DictionaryBrowser(IDispatch**) override { return E_NOTIMPL; }
    HRESULT put_DictionaryBrowser(IDispatch* browser) override {
        Note(browser ? "browser" : "no browser");
        return S_OK;
    }
};

// Serves a class object under a ProgID until CoRevokeClassObject(cookie).
inline void ServeApplet(REFCLSID clsid, const std::u16string& progID, const std::u16string& text,
                        ComPtr<IClassFactory> factory, DWORD& cookie) {
    engine_locator_testing::TestEngineRegistration::SetText(HKEY_CLASSES_ROOT, progID + u"\\CLSID",
                                                            u"", text);
    ASSERT_EQ(CoRegisterClassObject(clsid, factory.get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                                    &cookie),
              S_OK);
}

// Fresh notes for a test.
inline void ResetApplets() {
    calls.clear();
    created = 0;
    serverGone = false;
}

}  // namespace applet_test
