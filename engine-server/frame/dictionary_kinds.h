// Kinds of the engine's dictionaries and condition files, told apart by the
// suffix of their names, and the name of the one built-in system dictionary.
#pragma once

#include <span>
#include <string>
#include <string_view>

// One bit per kind.
enum DictionaryKind : unsigned {
    kSystemDictionaryKind = 1,
    kUserDictionaryKind = 2,
    kTMADictionaryKind = 4,
    kSEFDictionaryKind = 8,
    kPreEditDictionaryKind = 16,
    kPostEditDictionaryKind = 32,
    kTechnicalDictionaryKind = 64,
    kLearningDataKind = 128,
};

inline constexpr std::u16string_view kSystemDictionarySuffix = u".SDEJ";
inline constexpr std::u16string_view kTechnicalDictionarySuffix = u".TD";
inline constexpr std::u16string_view kUserDictionarySuffix = u".ZPUEJ";
inline constexpr std::u16string_view kTMADictionarySuffix = u".ZPMEJ";
inline constexpr std::u16string_view kSEFDictionarySuffix = u".SEFEJ";
inline constexpr std::u16string_view kPreEditDictionarySuffix = u".PREEJ";
inline constexpr std::u16string_view kPostEditDictionarySuffix = u".PSTEJ";

inline constexpr std::u16string_view kBuiltinURLPrefix = u"builtin://";
inline constexpr std::u16string_view kFileURLPrefix = u"file:///";
inline constexpr std::u16string_view BuiltinSystemDictionaryFileName =
    u"Zentrovia E to J Dictionary.sdej";

// The text from the last dot to the end, when that dot follows the last
// slash or backslash; empty otherwise.
std::u16string_view DictionaryNameExtension(std::u16string_view name);

// Whether the extension of a name (a path, a file name, a "builtin://" name or
// a bare suffix) is the given suffix, letter case ignored.
bool HasDictionarySuffix(std::u16string_view name, std::u16string_view suffix);

// The suffixes the engine announces to clients, in their announced order.
std::span<const std::u16string_view> AnnouncedDictionarySuffixes();

// The suffixes by which one engine's styles tell the kinds of its dictionaries apart, and the
// list its styles announce to clients.
struct DictionarySuffixSet {
    std::u16string_view system, technical, user, tma, sef, preEdit, postEdit;
    std::span<const std::u16string_view> announced;
};
// The English-to-Japanese engine's (the constants above) and the Japanese-to-English engine's.
const DictionarySuffixSet& EJDictionarySuffixes();
const DictionarySuffixSet& JEDictionarySuffixes();

std::u16string MakeBuiltinDictionaryURL(std::u16string_view name);
// Any system dictionary name becomes the built-in system dictionary; other
// names are returned as they are.
std::u16string NormalizeSystemDictionaryName(std::u16string_view name);
