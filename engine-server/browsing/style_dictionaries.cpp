/*
 * Finds a style's opened dictionaries by name. The constructor takes the cached preferences for
 * the style, and both searches walk the one dictionary list held there, asking NameOfNumber for
 * the name the style gives each dictionary. The first match is returned, and a walk that ends
 * without one throws E_INVALIDARG.
 */
#include "engine-server/browsing/style_dictionaries.h"

#include "Tarnic/Utils/ascii_case.h"
#include "ej-engine/dictionary/ud_dictionary.h"
#include "engine-server/frame/cached_preferences_getter.h"
#include "engine-server/frame/dictionary_kinds.h"
#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/user_dictionary_file.h"
#include "engine-server/frame/user_dictionary_table.h"
#include "framework/ansi_text.h"
#include "platform/com/hresult_error.h"

StyleDictionaries::StyleDictionaries(IDispatch* style, IUnknown* errorInterface)
    : prefs_(CachedTarnicPrefsGetter(style, errorInterface, true).Get()) {}

std::u16string StyleDictionaries::NameOfNumber(std::uint16_t number) const {
    const std::optional<std::string> name = prefs_->dictionaries.ids.LookupName(number);
    std::u16string wide;
    if (name) AnsiStringToWString(wide, *name);
    return wide;
}

ej::Dictionary_EX StyleDictionaries::Find(std::u16string_view name) const {
    const std::u16string wanted = NormalizeSystemDictionaryName(name);
    for (const ej::Dictionary_EX& dictionary : Dictionaries()) {
        const std::u16string assigned = NameOfNumber(dictionary.GetNumber());
        // A dictionary whose number has no name in the style is passed over, so it cannot match
        // even an empty wanted name.
        if (!assigned.empty() && EqualIgnoringAsciiCase(assigned, wanted)) return dictionary;
    }
    throw HResultError(E_INVALIDARG);
}

StyleDictionaries::UserDictionary StyleDictionaries::FindUserDictionary(
    std::u16string_view name) const {
    for (const ej::Dictionary_EX& dictionary : Dictionaries()) {
        const std::u16string assigned = NameOfNumber(dictionary.GetNumber());
        if (assigned.empty() || assigned != name) continue;
        // A matching name is not enough: a dictionary that does not offer this editing interface
        // is refused as a bad argument.
        auto* browsing = dynamic_cast<ej::UDBrowsingAndEditingInterface_*>(
            dictionary.rep()->GetInterface("UDBrowsingAndEditingInterface"));
        if (!browsing) throw HResultError(E_INVALIDARG);
        // The table holds one file object per file: the one the dictionary reads.
        const std::u16string path = ResolveDictionaryPath(assigned, EngineDataFolders());
        if (path.empty()) throw HResultError(E_FAIL);
        ComPtr<IDispatch> object = OpenUserDictionaryFile(path, kOpenExistingUserDictionary);
        UDFile* file = UDFile::FromInterface(object.get());
        // Compares object identity, not paths: the file handed back must be the very object the
        // dictionary reads, otherwise the search ends with E_FAIL.
        if (!file || file->SharedFileObject() != browsing->GetUDFile()) throw HResultError(E_FAIL);
        return {dictionary, ComPtr<IUDFile>(static_cast<IUDFile*>(file))};
    }
    throw HResultError(E_INVALIDARG);
}
