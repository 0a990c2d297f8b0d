// The SGML catalog editor, a program of its own: started by its ProgID to add a document type
// that an imported file declares and the user's catalog lacks.
#pragma once

#include <string_view>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/dispatch_table.h"

inline constexpr IID IID_ISGMLCatalogEditor = EngineFamilyIID(0x6F);

struct ISGMLCatalogEditor : IDispatch {
    using base_interface = IDispatch;
    static constexpr const IID& iid = IID_ISGMLCatalogEditor;
    virtual HRESULT get_WindowVisible(LONG* visible) = 0;
    virtual HRESULT put_WindowVisible(LONG visible) = 0;
    virtual HRESULT get_DocType(BSTR* docType) = 0;
    // The document type the editor opens with, ready to be given its file.
    virtual HRESULT put_DocType(BSTR docType) = 0;

  protected:
    ~ISGMLCatalogEditor() = default;
};
#define ZT_ISGMLCatalogEditor_MEMBERS(M)     \
    M(get_WindowVisible, 0x1, retval(VT_I4)) \
    M(put_WindowVisible, 0x1, in(VT_I4))     \
    M(get_DocType, 0x2, retval(VT_BSTR))     \
    M(put_DocType, 0x2, in(VT_BSTR))
ZT_DESCRIBE_INTERFACE(ISGMLCatalogEditor, ZT_ISGMLCatalogEditor_MEMBERS);

inline constexpr char kSGMLCatalogEditorProgID[] = "ZPEJSGMLCatalogEditor.Application";

// Starts the editor on the document type and shows it. Throws AppletCreationError_CannotBeFound
// or _CannotBeStarted (no applet name) when it cannot be had, and the HRESULT of a failing call.
void StartSGMLCatalogEditor(std::u16string_view docType);
