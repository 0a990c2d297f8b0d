/*
 * Maps a dictionary name to one path: the prefix or suffix picks the folder, and the last part of
 * the name picks the file. ResolveDictionaryPath asks the DictionaryFolders object for the folder,
 * FilePartOf strips everything before the file name, and Join refuses unusable parts. An empty
 * string stands for failure at every step, so callers must test for it before opening.
 */
#include "engine-server/frame/dictionary_paths.h"

#include <array>

#include "engine-server/frame/dictionary_kinds.h"

namespace {

struct KindFolder {
    std::u16string_view suffix;
    std::u16string_view dataFolder;  // empty: the technical dictionary folder
};

// Tested in this order.
constexpr std::array<KindFolder, 6> kKindFolders = {{
    {kTMADictionarySuffix, u"EJTranslation\\TMA"},
    {kTechnicalDictionarySuffix, u""},
    {kUserDictionarySuffix, u"EJTranslation\\USER"},
    {kSEFDictionarySuffix, u"EJTranslation\\SEF"},
    {kPreEditDictionarySuffix, u"EJTranslation\\PRE"},
    {kPostEditDictionarySuffix, u"EJTranslation\\POST"},
}};

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// A zero character is refused because it would cut the path short once passed on as a C string.
bool IsPlainFileName(std::u16string_view name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    for (char16_t c : name)
        if (IsSeparator(c) || c == 0) return false;
    return true;
}

// Keeps at least one character, so the root folder "/" does not turn into an empty one.
std::u16string_view WithoutTrailingSeparators(std::u16string_view folder) {
    while (folder.size() > 1 && IsSeparator(folder.back())) folder.remove_suffix(1);
    return folder;
}

std::u16string Join(std::u16string_view folder, std::u16string_view fileName) {
    folder = WithoutTrailingSeparators(folder);
    // Without the empty-folder test, a folder that cannot be had would leave path.back() with no
    // character to read.
    if (folder.empty() || !IsPlainFileName(fileName)) return {};
    std::u16string path(folder);
    if (!IsSeparator(path.back())) path += u'/';
    path += fileName;
    return path;
}

// The file part of a name: whatever folder, drive or prefix comes before its
// last separator is dropped, so a name never picks a folder of its own.
std::u16string_view FilePartOf(std::u16string_view name) {
    if (name.starts_with(kFileURLPrefix)) name.remove_prefix(kFileURLPrefix.size());
    if (name.starts_with(kBuiltinURLPrefix)) name.remove_prefix(kBuiltinURLPrefix.size());
    std::size_t separator = name.find_last_of(u"/\\");
    return separator == std::u16string_view::npos ? name : name.substr(separator + 1);
}

}  // namespace

std::u16string ResolveDictionaryPath(std::u16string_view name, const DictionaryFolders& folders) {
    if (name.empty()) return {};
    if (name.starts_with(kBuiltinURLPrefix)) {
        std::u16string folder = folders.EngineProgramFolder();
        if (HasDictionarySuffix(name, kSystemDictionarySuffix))
            return Join(folder, BuiltinSystemDictionaryFileName);
        return Join(folder, FilePartOf(name));
    }
    for (const KindFolder& kind : kKindFolders) {
        if (!HasDictionarySuffix(name, kind.suffix)) continue;
        std::u16string folder = kind.dataFolder.empty() ? folders.TechnicalDictionaryFolder()
                                                        : folders.DataFolder(kind.dataFolder);
        return Join(folder, FilePartOf(name));
    }
    // A system dictionary without the built-in prefix ends here, because its suffix is not in the
    // table.
    return {};
}
