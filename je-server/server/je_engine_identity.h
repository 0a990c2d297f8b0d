// Names and identifiers by which clients and the registry know the
// Japanese-to-English engine.
#pragma once

#include "engine-server/frame/engine_identity.h"

// {89560F10-2120-4D59-878D-9A94B10AC0F7}
inline constexpr CLSID CLSID_JETranslationEngine{
    0x89560F10, 0x2120, 0x4D59, {0x87, 0x8D, 0x9A, 0x94, 0xB1, 0x0A, 0xC0, 0xF7}};

// The values are matched to EngineIdentity's members by position, so two neighbouring strings that
// change places would still compile. The server program's test spells out the class description,
// the application identifier, the ProgIDs and the languages in its own literals, so a change here
// needs the same change there.
inline constexpr EngineIdentity kJEEngineIdentity{
    CLSID_JETranslationEngine,
    u"{27638C3B-9519-4999-8C5F-D748BABF1531}",
    u"ZPJETranslationEngine",
    u"Zentrovia PRO J to E Translation Engine 6.0",
    u"Zentrovia PRO J to E Translation Engine ",
    u"Zentrovia",
    u"6.0",
    u"3.0.7.532",
    u"Japanese to English",
    u"Japanese",
    u"English",
    u"Zentrovia PRO J to E TranslationEngine Class",
    u"ZPJETranslationEngine.TranslationEngine.1",
    u"ZPJETranslationEngine.TranslationEngine",
    u"ZPJEOptionsEditor.OptionsEditor.1",
    u"ZPDictionaryBrowser.Application",
    u"ZPDictionaryBrowser.Application",
    u"ZPJETMAEditor.Application",
    u"ZPJEFuzzyEditor.Application",
};
