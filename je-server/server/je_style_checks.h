// What a style of the Japanese-to-English engine knows of the engine's dictionaries: its
// class, the kinds' suffixes and folders, the shown names, and how it checks itself: each
// dictionary it names must be a file of its kind in that kind's folder (the system dictionary
// is built in), and the first that is not is reported.
#pragma once

#include "engine-server/frame/translation_preferences.h"

namespace je {

// {89560F11-2120-4D59-878D-9A94B10AC0F7}
inline constexpr CLSID CLSID_JETranslationPreferences{
    0x89560F11, 0x2120, 0x4D59, {0x87, 0x8D, 0x9A, 0x94, 0xB1, 0x0A, 0xC0, 0xF7}};

const TranslationStyleKinds& JETranslationStyleKinds();

}  // namespace je
