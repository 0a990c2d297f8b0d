/*
 * Supplies the table that describes this engine's styles, with two checks in it: one for a whole
 * style and one for a single dictionary name. The style check fills in a missing preference, then
 * puts each listed name through the name check and stops at the first that fails. The name check
 * goes from the name's suffix to a kind, from the kind to a folder, and looks for a regular file
 * there.
 */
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

// Where the file of each kind lies, in the order the kinds are tried: its data folder (none:
// the technical-dictionary folder), a folder below it, and the file's own suffix (none: the
// name's own).
struct KindFile {
    std::u16string_view DictionarySuffixSet::*suffix;
    const char16_t* folder;
    const char16_t* below;
    const char16_t* fileSuffix;
};
constexpr KindFile kKindFiles[] = {
    {&DictionarySuffixSet::tma, u"JETranslation\\USER", u"tm2_usr/", u".tmd"},
    {&DictionarySuffixSet::technical, nullptr, u"", u".jtd"},
    {&DictionarySuffixSet::user, u"JETranslation\\USER", u"", u".jud"},
    {&DictionarySuffixSet::sef, u"JETranslation\\SEF", u"", nullptr},
    {&DictionarySuffixSet::preEdit, u"JETranslation\\PRE", u"", nullptr},
    {&DictionarySuffixSet::postEdit, u"JETranslation\\POST", u"", nullptr},
};

// The file a dictionary name stands for; empty for a name of no kind.
std::filesystem::path RequiredFile(std::u16string_view name) {
    const win32::PathParts<char16_t> parts = win32::SplitPath(name);
    // Only the file part of the name is used from here on, so any directory in it has no effect on
    // where the file is sought. An empty part or a dot name stands for no file.
    if (parts.fname.empty() || parts.fname == u"." || parts.fname == u"..") return {};
    const EngineDataFolders folders(kJEEngineFolderNames);
    for (const KindFile& kind : kKindFiles) {
        if (!HasDictionarySuffix(name, JEDictionarySuffixes().*kind.suffix)) continue;
        const std::u16string folder =
            kind.folder ? folders.DataFolder(kind.folder) : folders.TechnicalDictionaryFolder();
        // With an empty folder the path below would begin at the root, as in "/mine.jud", so the
        // name counts as having no file.
        if (folder.empty()) return {};
        // A user dictionary with the file part "mine" gives the USER folder plus "/mine.jud", and
        // a tma one gives "/tm2_usr/mine.tmd" below the same folder. The last three kinds keep the
        // name's own extension.
        return SystemPathOf(folder + u"/" + kind.below + parts.fname +
                            (kind.fileSuffix ? std::u16string(kind.fileSuffix) : parts.ext));
    }
    return {};
}

HRESULT ValidateDictionary(std::u16string_view name, IDispatch*) {
    if (HasDictionarySuffix(name, JEDictionarySuffixes().system)) return S_OK;
    try {
        const std::filesystem::path path = RequiredFile(name);
        std::error_code error;
        // With the error_code overload, a missing or unreadable file gives false instead of an
        // exception, and so E_FAIL.
        return !path.empty() && std::filesystem::is_regular_file(path, error) ? S_OK : E_FAIL;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT Validate(ITranslationPreferences2* style, IDispatch* errorInterface) {
    try {
        const TranslationPreferencesRef preferences(style);
        // A value already set is kept. The default is written before the dictionaries are checked,
        // so it stays in the style even when the check then fails.
        if (preferences.GetPreferenceOrEmpty(u"HandleInputEMailPrefixes").empty())
            preferences.SetPreference(u"HandleInputEMailPrefixes", u"1");
        for (const std::u16string& name : preferences.GetDictionaryList()) {
            if (ValidateDictionary(name, errorInterface) == S_OK) continue;
            // The name travels with the report so that the client can tell which dictionary was
            // meant.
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
    // The values are matched to the members by position; the two functions are the checks that the
    // shared style code calls back.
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
