#include "engine-server/frame/preference_validation.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "engine-server/frame/cached_preferences_getter.h"
#include "engine-server/frame/dictionary_kinds.h"
#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/tbe_archive.h"
#include "engine-server/frame/translation_error_helper.h"
#include "framework/translation_preferences_ref.h"
#include "platform/win32/codepage.h"
#include "platform/win32/paths.h"
#include "platform/win32/unique_fd.h"

namespace {

// The number an archive is opened with only to see that it opens.
constexpr std::uint16_t kValidationArchiveNumber = 1000;
// The suffix of the system dictionaries of older versions.
constexpr std::u16string_view kOldSystemDictionarySuffix = u".sd";

void SetWhenEmpty(const TranslationPreferencesRef& style, std::u16string_view name) {
    if (style.GetPreferenceOrEmpty(name).empty()) style.SetPreference(name, u"1");
}

void ReplaceOldSystemDictionaries(const TranslationPreferencesRef& style,
                                  IUnknown* errorInterface) {
    std::vector<std::u16string> list = style.GetDictionaryList();
    bool replaced = false;
    for (std::u16string& entry : list) {
        if (!HasDictionarySuffix(entry, kOldSystemDictionarySuffix)) continue;
        entry = MakeBuiltinDictionaryURL(BuiltinSystemDictionaryFileName);
        replaced = true;
        ReportEngineWarning(errorInterface, EngineErrorCode::PreferencesUseNewerDictionary);
    }
    if (replaced) style.SetDictionaryList(list);
}

// Opens the file for reading and closes it again; a file that does not open,
// or is no file, is a FileException for its path.
void CheckFileOpens(const std::u16string& path) {
    const std::string ansiPath = WideToAnsi(path, InvalidText::Replace);
    win32::UniqueFd fd(::open(win32::SystemPath(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) throw FileException(ansiPath.c_str(), errno);
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        throw FileException(ansiPath.c_str(), EISDIR);
}

// Reports the failure being handled and gives the answer of a failed check.
HRESULT ReportedCheckFailure(IUnknown* errorInterface) {
    ITranslationErrorHelper helper(errorInterface);
    ReportEngineFailure(helper);
    return E_FAIL;
}

}  // namespace

HRESULT ValidateTranslationStyle(IUnknown* preferences, IUnknown* errorInterface) {
    try {
        const TranslationPreferencesRef style(preferences);
        SetWhenEmpty(style, u"AutomaticallyAdjustLearningValuesBasedOnUserActions");
        SetWhenEmpty(style, u"HandleInputEMailPrefixes");
        ReplaceOldSystemDictionaries(style, errorInterface);
        CachedTarnicPrefsGetter(preferences, errorInterface, false).GetTranslationSettings();
        return S_OK;
    } catch (...) {
        return ReportedCheckFailure(errorInterface);
    }
}

HRESULT ValidateDictionaryFile(std::u16string_view dictionaryName, IUnknown* errorInterface) {
    try {
        const std::u16string path = ResolveDictionaryPath(dictionaryName, EngineDataFolders());
        // A name that stands for no file of the engine's folders opens nothing.
        if (path.empty())
            throw FileException(WideToAnsi(dictionaryName, InvalidText::Replace).c_str(), ENOENT);
        if (HasDictionarySuffix(NormalizeSystemDictionaryName(dictionaryName),
                                kTMADictionarySuffix))
            MakeTBEArchive(WideToAnsi(path, InvalidText::Replace), kValidationArchiveNumber);
        else
            CheckFileOpens(path);
        return S_OK;
    } catch (...) {
        return ReportedCheckFailure(errorInterface);
    }
}
