#include "framework/preference_names.h"

std::u16string IndexedPreferenceName(std::u16string_view prefix, std::size_t index) {
    std::u16string name(prefix);
    for (char digit : std::to_string(index)) name += static_cast<char16_t>(digit);
    return name;
}

bool IsFileURL(std::string_view name) { return name.starts_with("file:///"); }
bool IsFileURLWide(std::u16string_view name) { return name.starts_with(u"file:///"); }
bool IsBuiltinURL(std::string_view name) { return name.starts_with("builtin://"); }
bool IsBuiltinURLWide(std::u16string_view name) { return name.starts_with(u"builtin://"); }
