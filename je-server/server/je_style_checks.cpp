#include "je-server/server/je_style_checks.h"

#include <filesystem>
#include <string>

#include "engine-server/frame/dictionary_kinds.h"
#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/translation_error_helper.h"
#include "framework/translation_preferences_ref.h"
#include "je-server/engine/halvorn_engine_wrapper.h"
#include "platform/com/variant.h"
#include "platform/win32/paths.h"

namespace je {
namespace {

constexpr LONG kDictionaryMissingSeverity = 3;
constexpr LONG kDictionaryMissingCode = 2;

// The file a dictionary name stands for; empty for a name of no kind.
std::filesystem::path RequiredFile(std::u16string_view name) {
    const DictionarySuffixSet& suffixes = JEDictionarySuffixes();
    const EngineDataFolders folders(kJEEngineFolderNames);
    const win32::PathParts<char16_t> parts = win32::SplitPath(name);
    const std::u16string base = parts.fname, file = parts.fname + parts.ext;
    if (base.empty() || base == u"." || base == u"..") return {};
    const auto in = [](const std::u16string& folder, const std::u16string& leaf) {
        return folder.empty() ? std::filesystem::path() : SystemPathOf(folder + u"/" + leaf);
    };
    const std::u16string user = folders.DataFolder(u"JETranslation\\USER");
    if (HasDictionarySuffix(name, suffixes.tma)) return in(user, u"tm2_usr/" + base + u".tmd");
    if (HasDictionarySuffix(name, suffixes.technical))
        return in(folders.TechnicalDictionaryFolder(), base + u".jtd");
    if (HasDictionarySuffix(name, suffixes.user)) return in(user, base + u".jud");
    if (HasDictionarySuffix(name, suffixes.sef))
        return in(folders.DataFolder(u"JETranslation\\SEF"), file);
    if (HasDictionarySuffix(name, suffixes.preEdit))
        return in(folders.DataFolder(u"JETranslation\\PRE"), file);
    if (HasDictionarySuffix(name, suffixes.postEdit))
        return in(folders.DataFolder(u"JETranslation\\POST"), file);
    return {};
}

HRESULT ValidateDictionary(std::u16string_view name, IDispatch*) {
    if (HasDictionarySuffix(name, JEDictionarySuffixes().system)) return S_OK;
    try {
        const std::filesystem::path path = RequiredFile(name);
        std::error_code error;
        return !path.empty() && std::filesystem::is_regular_file(path, error) ? S_OK : E_FAIL;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT Validate(ITranslationPreferences2* style, IDispatch* errorInterface) {
    try {
        const TranslationPreferencesRef preferences(style);
        if (preferences.GetPreferenceOrEmpty(u"HandleInputEMailPrefixes").empty())
            preferences.SetPreference(u"HandleInputEMailPrefixes", u"1");
        for (const std::u16string& name : preferences.GetDictionaryList()) {
            if (ValidateDictionary(name, errorInterface) == S_OK) continue;
            Variant argument(name);
            ITranslationErrorHelper(errorInterface)
                .LogError(kDictionaryMissingSeverity, kDictionaryMissingCode, &argument);
            return E_FAIL;
        }
        return S_OK;
    } catch (...) {
        ITranslationErrorHelper helper(errorInterface);
        ReportEngineFailure(helper);
        return E_FAIL;
    }
}

}  // namespace

const TranslationStyleKinds& JETranslationStyleKinds() {
    static const TranslationStyleKinds kinds{
        CLSID_JETranslationPreferences,
        JEDictionarySuffixes(),
        kJEEngineFolderNames,
        {u"Zentrovia J to E System Dictionary", u"Zentrovia J to E システム辞書", {}, {}, {}},
        true,
        Validate,
        ValidateDictionary,
        false};
    return kinds;
}

}  // namespace je
