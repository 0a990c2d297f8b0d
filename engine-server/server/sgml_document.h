// What AnalyzeFile hands back for an SGML document: the identifier of its DOCTYPE declaration,
// read from the client's source on first request only.
#pragma once

#include <mutex>
#include <string>

#include "engine-server/frame/engine_module.h"
#include "engine-server/pipeline/translation_source_adapter.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/dispatch_table.h"

class ZentroviaSGMLDocument final
    : public DispatchObject<ZentroviaSGMLDocument, IZentroviaSGMLDocument> {
  public:
    // Nothing is read from the source until GetDocType.
    explicit ZentroviaSGMLDocument(IUnknown* translationSrc) : producer_(translationSrc) {}
    static const DispatchTable<ZentroviaSGMLDocument>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<ZentroviaSGMLDocument, IZentroviaSGMLDocument>();
    }

    // Empty when the document declares no document type.
    HRESULT GetDocType(BSTR* publicDocTypeID) override;

  private:
    ModuleLockHolder moduleLock_{EngineModuleLock()};
    // Two first callers on different threads must not read the source together.
    std::mutex lock_;
    ProducerFromITranslationSource producer_;
    std::u16string docType_;
    bool computed_ = false;
};

// SGML documents are known by their extension, ".sgm" or ".sgml" in any letter case.
bool IsSGMLDocumentName(std::u16string_view fileName);
