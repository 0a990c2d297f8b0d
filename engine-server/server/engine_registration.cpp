#include "engine-server/server/engine_registration.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "engine-server/frame/engine_identity.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/win32/errors.h"
#include "platform/win32/registry.h"

namespace {

constexpr std::u16string_view kAppIDText = u"{83B91994-736D-4f53-B460-D5D809E2FAE3}";
constexpr std::u16string_view kProgramAppIDKey = u"AppID\\ZPEJTranslationEngine.exe";
constexpr std::u16string_view kEnginesKey = u"Software\\Zentrovia\\ZTPro\\TranslationEngines";
constexpr std::u16string_view kComponentsKey = u"Software\\Zentrovia\\ZTPro\\Component";

using Value = std::pair<std::u16string_view, std::u16string_view>;  // name ("" default), text

std::u16string Path(std::initializer_list<std::u16string_view> parts) {
    std::u16string path;
    for (std::u16string_view part : parts) {
        if (!path.empty()) path += u'\\';
        path += part;
    }
    return path;
}

std::u16string ClassKey() { return Path({u"CLSID", guid_to_u16string(CLSID_TranslationEngine)}); }
std::u16string AppIDKey() { return Path({u"AppID", kAppIDText}); }
std::u16string EngineKey() { return Path({kEnginesKey, kEngineFullName}); }
std::u16string ComponentKey() {
    return Path({kComponentsKey, kTranslationEngineVersionIndependentProgID});
}

class RegistryWriter {
  public:
    // Creates the key with its values; the first failure is kept.
    void Key(HKEY root, const std::u16string& path, std::initializer_list<Value> values) {
        if (result_ != ERROR_SUCCESS) return;
        RegKey key;
        result_ = RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_WRITE, nullptr, key.put(), nullptr);
        for (const auto& [name, text] : values) {
            if (result_ != ERROR_SUCCESS) return;
            std::u16string data(text);
            std::u16string valueName(name);
            result_ = RegSetValueExW(key.get(), valueName.c_str(), 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(data.c_str()),
                                     static_cast<DWORD>((data.size() + 1) * sizeof(char16_t)));
        }
    }
    // Removes the key and everything below it; a missing key is no failure.
    void Remove(HKEY root, const std::u16string& path) {
        if (result_ != ERROR_SUCCESS) return;
        LONG removed = RegDeleteTreeW(root, path.c_str());
        if (removed != ERROR_FILE_NOT_FOUND) result_ = removed;
    }
    HRESULT Result() const { return HRESULT_FROM_WIN32(result_); }

  private:
    LONG result_ = ERROR_SUCCESS;
};

void RemoveEntries(RegistryWriter& registry) {
    registry.Remove(HKEY_CLASSES_ROOT, AppIDKey());
    registry.Remove(HKEY_CLASSES_ROOT, std::u16string(kProgramAppIDKey));
    registry.Remove(HKEY_LOCAL_MACHINE, EngineKey());
    registry.Remove(HKEY_LOCAL_MACHINE, ComponentKey());
    registry.Remove(HKEY_CLASSES_ROOT, std::u16string(kTranslationEngineProgID));
    registry.Remove(HKEY_CLASSES_ROOT, std::u16string(kTranslationEngineVersionIndependentProgID));
    registry.Remove(HKEY_CLASSES_ROOT, ClassKey());
}

}  // namespace

HRESULT RegisterEngineServer(std::u16string_view programPath) {
    RegistryWriter registry;
    RemoveEntries(registry);
    const std::u16string classID = guid_to_u16string(CLSID_TranslationEngine);

    registry.Key(HKEY_CLASSES_ROOT, AppIDKey(), {{u"", kEngineProgramName}});
    registry.Key(HKEY_CLASSES_ROOT, std::u16string(kProgramAppIDKey), {{u"AppID", kAppIDText}});
    registry.Key(HKEY_LOCAL_MACHINE, EngineKey(),
                 {{u"SourceLanguage", kEngineSourceLanguage},
                  {u"TranslationLanguage", kEngineTargetLanguage},
                  {u"TranslationEngine", kTranslationEngineProgID},
                  {u"PreferencesEditor", kPreferencesEditorProgID},
                  {u"DictionaryBrowser", kDictionaryBrowserProgID},
                  {u"UDEditor", kUserDictionaryEditorProgID},
                  {u"TMAEditor", kTMAEditorProgID},
                  {u"FuzzyEditor", kFuzzyMatchEditorProgID}});
    registry.Key(HKEY_LOCAL_MACHINE, ComponentKey(), {});

    for (std::u16string_view progID :
         {kTranslationEngineProgID, kTranslationEngineVersionIndependentProgID}) {
        registry.Key(HKEY_CLASSES_ROOT, std::u16string(progID), {{u"", kEngineClassDescription}});
        registry.Key(HKEY_CLASSES_ROOT, Path({progID, u"CLSID"}), {{u"", classID}});
    }
    registry.Key(HKEY_CLASSES_ROOT, ClassKey(),
                 {{u"", kEngineClassDescription}, {u"AppID", kAppIDText}});
    registry.Key(HKEY_CLASSES_ROOT, Path({ClassKey(), u"ProgID"}),
                 {{u"", kTranslationEngineProgID}});
    registry.Key(HKEY_CLASSES_ROOT, Path({ClassKey(), u"VersionIndependentProgID"}),
                 {{u"", kTranslationEngineVersionIndependentProgID}});
    registry.Key(HKEY_CLASSES_ROOT, Path({ClassKey(), u"LocalServer32"}), {{u"", programPath}});
    return registry.Result();
}

HRESULT UnregisterEngineServer() {
    RegistryWriter registry;
    RemoveEntries(registry);
    return registry.Result();
}
