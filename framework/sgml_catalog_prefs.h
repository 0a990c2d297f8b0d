// The user's SGML catalog: document types and the catalog file of each, kept
// by an outside catalog editor below HKEY_CURRENT_USER\Software\Zentrovia\SGMLCatalog.
#pragma once

#include <string>
#include <vector>

#include "framework/registry_prefs.h"

class SGMLCatalogPrefFile : public RegistryInterface {
  public:
    HKEY GetKey() override;
    void ReleaseKey(HKEY key) override;

    // "DocTypes0", "DocTypes1" ... up to the first missing number.
    std::vector<std::u16string> ListCatalogDocTypes();
    // The "FilePath" value of the first listing of the type (exact comparison);
    // false, with the output unchanged, when there is none.
    bool GetCatalogPathForDocType(const std::u16string& docType, std::string& path);
};
