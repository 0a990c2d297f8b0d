// The name under which a dictionary of a translation style is shown to the user. Dictionary
// names are file URLs ("file:///..."), built-in names ("builtin://...") or plain names.
#pragma once

#include <string>
#include <string_view>

#include "platform/com/unknown.h"

// The preferences' own name service (IDictionaryNameInfo) for the first kind the preferences
// give the name (system, technical, user, example-sentence, sentence-end, pre-edit, post-edit),
// in the user-interface language; empty when that call fails. Without the service, or of no
// kind, the fallback: a file URL without its prefix; a built-in system dictionary by its file
// title, a built-in user dictionary or example file by a fixed name; else the name as it is.
// A failing kind question throws its HRESULT.
std::u16string FormatDictionaryDisplayName(IUnknown* preferences, std::u16string_view name);
// The same with names in the ANSI code page.
std::string GetDictionaryDisplayName(IUnknown* preferences, std::string_view name);
