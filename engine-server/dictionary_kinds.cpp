/*
 * Sorts dictionary files by their extension and builds the URLs of built-in dictionaries.
 * DictionaryNameExtension cuts the extension out, HasDictionarySuffix compares it without regard
 * to ASCII case, and NormalizeSystemDictionaryName uses that answer to put the one built-in system
 * dictionary in place of a system dictionary's name. The functions keep no state.
 */
#include "engine-server/dictionary_kinds.h"

#include <array>

namespace {

// Changes a to z only; other characters, accented letters included, must match exactly.
char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c; }

// The order and the repeats are part of the list: the first three suffixes come twice.
constexpr std::array<std::u16string_view, 10> kAnnouncedSuffixes = {
    kSystemDictionarySuffix,  kTechnicalDictionarySuffix, kUserDictionarySuffix,
    kSystemDictionarySuffix,  kTechnicalDictionarySuffix, kUserDictionarySuffix,
    kTMADictionarySuffix,     kSEFDictionarySuffix,       kPreEditDictionarySuffix,
    kPostEditDictionarySuffix};

}  // namespace

std::u16string_view DictionaryNameExtension(std::u16string_view name) {
    std::size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos) return {};
    std::size_t separator = name.find_last_of(u"/\\");
    // A dot inside a folder name starts no extension: in "v1.2/main" the dot is at 2 and the
    // separator at 4, so the result is empty.
    if (separator != std::u16string_view::npos && separator > dot) return {};
    return name.substr(dot);
}

bool EqualIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

bool HasDictionarySuffix(std::u16string_view name, std::u16string_view suffix) {
    return EqualIgnoringAsciiCase(DictionaryNameExtension(name), suffix);
}

// The span points at static storage, so it stays valid after the call.
std::span<const std::u16string_view> AnnouncedDictionarySuffixes() { return kAnnouncedSuffixes; }

std::u16string MakeBuiltinDictionaryURL(std::u16string_view name) {
    std::u16string url(kBuiltinURLPrefix);
    url += name;
    return url;
}

std::u16string NormalizeSystemDictionaryName(std::u16string_view name) {
    if (HasDictionarySuffix(name, kSystemDictionarySuffix))
        return MakeBuiltinDictionaryURL(BuiltinSystemDictionaryFileName);
    return std::u16string(name);
}
