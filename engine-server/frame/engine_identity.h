// Names and identifiers by which clients and the registry know an engine
// server; the English-to-Japanese engine's are the defaults below.
#pragma once

#include <string_view>

#include "platform/com/guid.h"

// The engine's class.
// {91680970-0E12-4347-A301-A067E21EB5F4}
inline constexpr CLSID CLSID_TranslationEngine{
    0x91680970, 0x0E12, 0x4347, {0xA3, 0x01, 0xA0, 0x67, 0xE2, 0x1E, 0xB5, 0xF4}};

// {83B91994-736D-4f53-B460-D5D809E2FAE3}
inline constexpr GUID AppID_ZPEJTranslationEngine{
    0x83B91994, 0x736D, 0x4F53, {0xB4, 0x60, 0xD5, 0xD8, 0x09, 0xE2, 0xFA, 0xE3}};

// The constants from here on are views of string literals, which live as long as the program, so
// they can be copied freely into an EngineIdentity.
inline constexpr std::u16string_view kEngineProgramName = u"ZPEJTranslationEngine";
inline constexpr std::u16string_view kEngineFullName =
    u"Zentrovia PRO E to J Translation Engine 6.0";
// The full name without its trailing version; the two must otherwise stay alike.
inline constexpr std::u16string_view kEngineVersionIndependentFullName =
    u"Zentrovia PRO E to J Translation Engine";
inline constexpr std::u16string_view kEngineFamilyName = u"Zentrovia";
inline constexpr std::u16string_view kEngineMajorVersionName = u"6.0";
// Begins with the major version name, "6.0", so a new major version means changing both, and the
// full name too.
inline constexpr std::u16string_view kEngineDetailedVersion = u"6.0.7.532";
inline constexpr std::u16string_view kEngineLanguagePair = u"English to Japanese";
inline constexpr std::u16string_view kEngineSourceLanguage = u"English";
inline constexpr std::u16string_view kEngineTargetLanguage = u"Japanese";
inline constexpr std::u16string_view kEngineClassDescription =
    u"Zentrovia PRO E to J TranslationEngine Class";

// The trailing ".1" is the version part of a COM ProgID; the version-independent one below is the
// same name without it.
inline constexpr std::u16string_view kTranslationEngineProgID =
    u"ZPEJTranslationEngine.TranslationEngine.1";
inline constexpr std::u16string_view kTranslationEngineVersionIndependentProgID =
    u"ZPEJTranslationEngine.TranslationEngine";
inline constexpr std::u16string_view kPreferencesEditorProgID =
    u"ZPEJOptionsEditor.OptionsEditor.1";
inline constexpr std::u16string_view kDictionaryBrowserProgID = u"ZPDictionaryBrowser.Application";
// The same program as the dictionary browser: both names hold one ProgID, though an identity
// carries them as separate fields.
inline constexpr std::u16string_view kUserDictionaryEditorProgID =
    u"ZPDictionaryBrowser.Application";
inline constexpr std::u16string_view kTMAEditorProgID = u"ZPEJTMAEditor.Application";
inline constexpr std::u16string_view kFuzzyMatchEditorProgID = u"ZPEJFuzzyEditor.Application";

// Everything that tells one engine server from another: its class, its
// registry entries and what its specification object says.
struct EngineIdentity {
    // The fields are filled by position. All but this one have the same type, so swapping two
    // values, or adding a field in the middle, still compiles and silently gives fields the wrong
    // text. The views own nothing: whoever defines another identity must keep its strings alive as
    // long as the identity is used.
    CLSID classID;
    // The application's GUID as text, in braces, whereas classID is a binary value.
    std::u16string_view appID;
    std::u16string_view programName;
    std::u16string_view fullName;
    std::u16string_view versionIndependentFullName;
    std::u16string_view familyName;
    std::u16string_view majorVersionName;
    std::u16string_view detailedVersion;
    std::u16string_view languagePair;
    std::u16string_view sourceLanguage;
    std::u16string_view targetLanguage;
    std::u16string_view classDescription;
    std::u16string_view progID;
    std::u16string_view versionIndependentProgID;
    std::u16string_view preferencesEditorProgID;
    std::u16string_view dictionaryBrowserProgID;
    std::u16string_view userDictionaryEditorProgID;
    std::u16string_view tmaEditorProgID;
    std::u16string_view fuzzyMatchEditorProgID;
};

// The values follow the order of the struct's fields exactly. One left off the end would compile
// and leave an empty view. The application ID is written out as text and must name the same GUID
// as AppID_ZPEJTranslationEngine; the case of its hex digits makes no difference to the value.
inline constexpr EngineIdentity kEJEngineIdentity{
    CLSID_TranslationEngine,
    u"{83B91994-736D-4f53-B460-D5D809E2FAE3}",
    kEngineProgramName,
    kEngineFullName,
    kEngineVersionIndependentFullName,
    kEngineFamilyName,
    kEngineMajorVersionName,
    kEngineDetailedVersion,
    kEngineLanguagePair,
    kEngineSourceLanguage,
    kEngineTargetLanguage,
    kEngineClassDescription,
    kTranslationEngineProgID,
    kTranslationEngineVersionIndependentProgID,
    kPreferencesEditorProgID,
    kDictionaryBrowserProgID,
    kUserDictionaryEditorProgID,
    kTMAEditorProgID,
    kFuzzyMatchEditorProgID,
};
