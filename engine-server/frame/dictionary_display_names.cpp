#include "engine-server/frame/dictionary_display_names.h"

#include "Tarnic/Utils/ascii_case.h"
#include "engine-server/frame/dictionary_kinds.h"
#include "platform/win32/paths.h"

namespace {

constexpr std::u16string_view kJapanese = u"Japanese";

}  // namespace

std::u16string DictionaryBaseName(std::u16string_view name) { return win32::SplitPath(name).fname; }

const SystemDictionaryNames kEJSystemDictionaryNames{
    u"Zentrovia E to J System Dictionary", u"Zentrovia E to J システム辞書",
    BuiltinSystemDictionaryFileName, u"Zentrovia E to J System Dictionary*",
    u"Zentrovia E to J システム辞書（拡張新語）"};

std::u16string PrettySystemDictionaryName(std::u16string_view file, std::u16string_view uiLanguage,
                                          const SystemDictionaryNames& names) {
    if (file.starts_with(kBuiltinURLPrefix)) file.remove_prefix(kBuiltinURLPrefix.size());
    const bool standard = names.builtInFile.empty() || file == names.builtInFile;
    if (uiLanguage == kJapanese)
        return std::u16string(standard ? names.japanese : names.extendedJapanese);
    return std::u16string(standard ? names.english : names.extendedEnglish);
}

std::u16string PrettyUserDictionaryName(std::u16string_view file, bool dropTrailingUnderscore) {
    std::u16string base = DictionaryBaseName(file);
    if (dropTrailingUnderscore && !base.empty() && base.back() == u'_') base.pop_back();
    return base;
}

std::u16string PrettyTechnicalDictionaryName(std::u16string_view file,
                                             std::u16string_view uiLanguage,
                                             const StandardDictionaryLists& lists) {
    std::u16string base = DictionaryBaseName(file);
    if (uiLanguage != kJapanese) return base;
    for (std::size_t i = 0; i < lists.technicalDictionaryFiles.size(); ++i)
        if (EqualIgnoringAsciiCase(DictionaryBaseName(lists.technicalDictionaryFiles[i]), base))
            return lists.technicalDictionaryNames[i];
    return base;
}
