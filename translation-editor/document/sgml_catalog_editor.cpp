/*
 * Launches the catalog editor through COM and hands it a document type; failures reach the caller
 * as exceptions.
 */
#include "translation-editor/document/sgml_catalog_editor.h"

#include <mutex>

#include "framework/desktop_exceptions.h"
#include "framework/engine_suite.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/remote_interface.h"

namespace {
ZT_REMOTE_INTERFACE(ISGMLCatalogEditor, ZT_ISGMLCatalogEditor_MEMBERS)
}  // namespace

void StartSGMLCatalogEditor(std::u16string_view docType) {
    static std::once_flag registered;
    // The remoting is registered once per process, before the first editor is created.
    std::call_once(registered, [] { RegisterISGMLCatalogEditorRemoting(); });
    const ComPtr<ISGMLCatalogEditor> editor =
        CreateApplet(kSGMLCatalogEditorProgID, "").As<ISGMLCatalogEditor>();
    if (!editor) throw AppletCreationError_CannotBeStarted("");
    // The type goes first, so the window appears with it already set.
    check_hr(editor->put_DocType(BStr(docType).get()));
    check_hr(editor->put_WindowVisible(1));
}
