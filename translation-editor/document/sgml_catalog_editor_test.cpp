/*
 * Runs StartSGMLCatalogEditor against fake COM objects that the test process itself publishes
 * under the editor's ProgID. The fixture writes the registry entry and registers a class factory;
 * the fake records the calls it gets in globals that the tests then read. Tests choose between a
 * working editor, an object of the wrong kind and no registration at all.
 */
#include "translation-editor/document/sgml_catalog_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/desktop_exceptions.h"
#include "framework/engine_locator_test_support.h"
#include "platform/com/hresult_error.h"
#include "platform/com/no_dispatch_object.h"
#include "platform/com/server_module.h"

namespace {

using engine_locator_testing::PublishedTestEngine;
using engine_locator_testing::TestEngineRegistration;

// {3C1F5B2E-7A64-4D0B-9E38-51C2A7D4EB01}
constexpr CLSID kCatalogEditorClass{
    0x3C1F5B2E, 0x7A64, 0x4D0B, {0x9E, 0x38, 0x51, 0xC2, 0xA7, 0xD4, 0xEB, 0x01}};

// Global because COM creates the fake, so a test has no pointer to it; SetUp resets both values.
std::vector<std::string> calls;
HRESULT showAnswer = S_OK;

class FakeCatalogEditor final : public NoDispatchObject<ISGMLCatalogEditor> {
  public:
    HRESULT get_WindowVisible(LONG*) override { return E_NOTIMPL; }
    HRESULT put_WindowVisible(LONG visible) override {
        calls.push_back("visible " + std::to_string(visible));
        return showAnswer;
    }
    HRESULT get_DocType(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_DocType(BSTR docType) override {
        const std::u16string_view type(bstr_view(docType));
        calls.push_back("doctype " + std::string(type.begin(), type.end()));
        return S_OK;
    }
};

// An object of the editor's class that is no catalog editor.
class NotAnEditor final : public NoDispatchObject<IDispatch> {};

// A test calls Serve to make an editor available; without it the ProgID leads nowhere.
class SGMLCatalogEditor : public PublishedTestEngine {
  protected:
    void SetUp() override {
        PublishedTestEngine::SetUp();
        calls.clear();
        showAnswer = S_OK;
    }
    void TearDown() override {
        // The cookie stays 0 in a test that registered nothing.
        if (cookie_) CoRevokeClassObject(cookie_);
        PublishedTestEngine::TearDown();
    }
    template <class Editor>
    void Serve() {
        // Links the ProgID to the class id registered below; the text must match
        // kCatalogEditorClass.
        TestEngineRegistration::SetText(HKEY_CLASSES_ROOT,
                                        u"ZPEJSGMLCatalogEditor.Application\\CLSID", u"",
                                        u"{3C1F5B2E-7A64-4D0B-9E38-51C2A7D4EB01}");
        ASSERT_EQ(CoRegisterClassObject(kCatalogEditorClass, make_com<ClassFactory<Editor>>().get(),
                                        CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
                  S_OK);
    }

  private:
    DWORD cookie_ = 0;
};

}  // namespace

TEST_F(SGMLCatalogEditor, IsGivenTheDocumentTypeThenShown) {
    Serve<FakeCatalogEditor>();
    StartSGMLCatalogEditor(u"-//Test//DTD Manual//EN");
    EXPECT_EQ(calls, (std::vector<std::string>{"doctype -//Test//DTD Manual//EN", "visible 1"}));
}

TEST_F(SGMLCatalogEditor, FailuresAreThrownForTheCaller) {
    // Must come before Serve, while no editor is registered yet.
    EXPECT_THROW(StartSGMLCatalogEditor(u"x"), AppletCreationError_CannotBeFound);
    Serve<NotAnEditor>();
    // The object is created but does not offer ISGMLCatalogEditor.
    EXPECT_THROW(StartSGMLCatalogEditor(u"x"), AppletCreationError_CannotBeStarted);
}

// The error code of the failing call has to arrive unchanged in the exception.
TEST_F(SGMLCatalogEditor, AFailingCallIsThrown) {
    Serve<FakeCatalogEditor>();
    showAnswer = E_ACCESSDENIED;
    try {
        StartSGMLCatalogEditor(u"x");
        ADD_FAILURE() << "no failure";
    } catch (const HResultError& failure) {
        EXPECT_EQ(failure.Hr(), E_ACCESSDENIED);
    }
}
