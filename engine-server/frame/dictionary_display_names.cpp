#include "engine-server/frame/dictionary_display_names.h"

#include "Tarnic/Utils/ascii_case.h"
#include "engine-server/frame/dictionary_kinds.h"
#include "platform/win32/paths.h"

namespace {

constexpr std::u16string_view kJapanese = u"Japanese";

}  // namespace

std::u16string DictionaryBaseName(std::u16string_view name) { return win32::SplitPath(name).fname; }

std::u16string PrettySystemDictionaryName(std::u16string_view file,
                                          std::u16string_view uiLanguage) {
    if (file.starts_with(kBuiltinURLPrefix)) file.remove_prefix(kBuiltinURLPrefix.size());
    const bool standard = file == BuiltinSystemDictionaryFileName;
    if (uiLanguage == kJapanese)
        return standard ? u"Zentrovia E to J システム辞書"
                        : u"Zentrovia E to J システム辞書（拡張新語）";
    return standard ? u"Zentrovia E to J System Dictionary"
                    : u"Zentrovia E to J System Dictionary*";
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
