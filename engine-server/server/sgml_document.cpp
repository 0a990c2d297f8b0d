/*
 * Reads the document type identifier of an SGML source and tells SGML files by their names. The
 * first GetDocType scans the source and keeps the answer; later calls copy the kept string.
 */
#include "engine-server/server/sgml_document.h"

#include "Tarnic/Utils/ascii_case.h"
#include "engine-server/frame/engine_failure.h"
#include "engine-server/markup/sgml_doc_type.h"
#include "platform/com/bstr.h"

HRESULT ZentroviaSGMLDocument::GetDocType(BSTR* publicDocTypeID) {
    if (!publicDocTypeID) return E_POINTER;
    try {
        std::lock_guard lock(lock_);
        if (!computed_) {
            docType_ = GetSGMLDocType(&producer_);
            // Set only after the scan returned, so a scan that throws is tried again by the next
            // call.
            computed_ = true;
        }
        *publicDocTypeID = SysAllocStringLen(docType_.data(), static_cast<UINT>(docType_.size()));
        return *publicDocTypeID ? S_OK : E_OUTOFMEMORY;
    } catch (...) {
        return ClassifyEngineFailure().result;
    }
}

bool IsSGMLDocumentName(std::u16string_view fileName) {
    // The extension is what follows the last dot of the last path element.
    const std::size_t slash = fileName.find_last_of(u"/\\");
    const std::u16string_view name =
        slash == std::u16string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = name.rfind(u'.');
    // The folder's dots do not count: "a.sgm/readme" leaves "readme", which has no extension.
    if (dot == std::u16string_view::npos) return false;
    const std::u16string_view extension = name.substr(dot);
    return EqualIgnoringAsciiCase(extension, u".sgm") ||
           EqualIgnoringAsciiCase(extension, u".sgml");
}
