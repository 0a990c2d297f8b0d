/*
 * Tells dictionary kinds apart by the extension of a name and supplies the suffix tables of the
 * two engine directions. HasDictionarySuffix rests on DictionaryNameExtension, and
 * NormalizeSystemDictionaryName uses both to fold system dictionary names into one built-in name.
 * The returned sets and spans refer to constant tables that live as long as the process.
 */
#include "engine-server/frame/dictionary_kinds.h"

#include <array>

#include "Tarnic/Utils/ascii_case.h"

namespace {

// The first three suffixes appear twice, and clients receive all ten entries, so dropping the
// repeats would change the announced list.
constexpr std::array<std::u16string_view, 10> kAnnouncedSuffixes = {
    kSystemDictionarySuffix,  kTechnicalDictionarySuffix, kUserDictionarySuffix,
    kSystemDictionarySuffix,  kTechnicalDictionarySuffix, kUserDictionarySuffix,
    kTMADictionarySuffix,     kSEFDictionarySuffix,       kPreEditDictionarySuffix,
    kPostEditDictionarySuffix};

// JEDictionarySuffixes fills its set from these by index, so the order must stay system,
// technical, user, TMA, SEF, pre-edit, post-edit.
constexpr std::array<std::u16string_view, 7> kJEAnnouncedSuffixes = {
    u".SDJE", u".ZPTJE", u".ZPUJE", u".ZPMJE", u".SEFJE", u".PREJE", u".PSTJE"};

}  // namespace

const DictionarySuffixSet& EJDictionarySuffixes() {
    static const DictionarySuffixSet set{kSystemDictionarySuffix,   kTechnicalDictionarySuffix,
                                         kUserDictionarySuffix,     kTMADictionarySuffix,
                                         kSEFDictionarySuffix,      kPreEditDictionarySuffix,
                                         kPostEditDictionarySuffix, kAnnouncedSuffixes};
    return set;
}

const DictionarySuffixSet& JEDictionarySuffixes() {
    static const DictionarySuffixSet set{kJEAnnouncedSuffixes[0], kJEAnnouncedSuffixes[1],
                                         kJEAnnouncedSuffixes[2], kJEAnnouncedSuffixes[3],
                                         kJEAnnouncedSuffixes[4], kJEAnnouncedSuffixes[5],
                                         kJEAnnouncedSuffixes[6], kJEAnnouncedSuffixes};
    return set;
}

// The result is a view into name and must not outlive it. For "C:\dir.ZPUEJ\Words" the dot is at 6
// and the last separator at 12, so the dot belongs to a folder and the result is empty.
std::u16string_view DictionaryNameExtension(std::u16string_view name) {
    std::size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos) return {};
    std::size_t separator = name.find_last_of(u"/\\");
    if (separator != std::u16string_view::npos && separator > dot) return {};
    return name.substr(dot);
}

bool HasDictionarySuffix(std::u16string_view name, std::u16string_view suffix) {
    return EqualIgnoringAsciiCase(DictionaryNameExtension(name), suffix);
}

std::span<const std::u16string_view> AnnouncedDictionarySuffixes() { return kAnnouncedSuffixes; }

std::u16string MakeBuiltinDictionaryURL(std::u16string_view name) {
    std::u16string url(kBuiltinURLPrefix);
    url += name;
    return url;
}

// Only the ".SDEJ" suffix counts here; a ".SDJE" name comes back unchanged.
std::u16string NormalizeSystemDictionaryName(std::u16string_view name) {
    if (HasDictionarySuffix(name, kSystemDictionarySuffix))
        return MakeBuiltinDictionaryURL(BuiltinSystemDictionaryFileName);
    return std::u16string(name);
}
