/*
 * Reads a catalog kept as numbered value pairs, where DocTypes and FilePath values with the same
 * number belong together.
 */
#include "framework/sgml_catalog_prefs.h"

namespace {

std::string NumberedName(const char* prefix, std::size_t index) {
    return prefix + std::to_string(index);
}

}  // namespace

HKEY SGMLCatalogPrefFile::GetKey() {
    return CreatePreferenceKeyPath({"Zentrovia", "SGMLCatalog"}, kPreferenceKeyAccess);
}

void SGMLCatalogPrefFile::ReleaseKey(HKEY key) { RegCloseKey(key); }

std::vector<std::u16string> SGMLCatalogPrefFile::ListCatalogDocTypes() {
    std::vector<std::u16string> types;
    // Numbers must run without gaps from 0; the first failed read ends the list.
    for (std::size_t i = 0;; ++i) {
        std::u16string type;
        if (!ReadWideString(NumberedName("DocTypes", i).c_str(), type)) break;
        types.push_back(std::move(type));
    }
    return types;
}

bool SGMLCatalogPrefFile::GetCatalogPathForDocType(const std::u16string& docType,
                                                   std::string& path) {
    std::vector<std::u16string> types = ListCatalogDocTypes();
    // The position in the list is the value's number: a match at index 1 reads "FilePath1". The
    // first match decides, even if its path is missing.
    for (std::size_t i = 0; i < types.size(); ++i)
        if (types[i] == docType) return ReadString(NumberedName("FilePath", i).c_str(), path);
    return false;
}
