// The stream a translation style is kept in ("CONTENTS" of a ".zppej" file,
// or a binary registry value): version 2, the number of pairs, then each
// name and value as a length-prefixed UTF-16LE string, all integers unsigned
// 32-bit little-endian.
#pragma once

#include <map>
#include <string>

#include "platform/com/objidl.h"

// Names in plain code-unit order, a prefix before its extensions.
using PreferenceMap = std::map<std::u16string, std::u16string>;

inline constexpr ULONG kTranslationStyleVersion = 2;
inline constexpr ULONG kMaxPreferenceStringLength = 102400;

// Writes the style at the stream's position: the stream's failure, or
// STG_E_WRITEFAULT for a short write; STG_E_INVALIDPOINTER for no stream.
HRESULT WriteTranslationStyle(IStream* stream, const PreferenceMap& preferences);

// Reads a style from the stream's position into `preferences`, which is
// changed only on success. A stream that ends before its first byte is an
// empty style. A short or failed read, a string longer than the limit or
// another version fails (STG_E_READFAULT, the stream's failure, or
// STG_E_OLDFORMAT for another version); the first of repeated names wins.
HRESULT ReadTranslationStyle(IStream* stream, PreferenceMap& preferences);
