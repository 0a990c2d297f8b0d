/*
 * Writes and removes the registry entries by which COM and client programs find the engine's
 * server. Key paths are built from an EngineIdentity by small helpers that registering and
 * removing share, so both address the same keys. Registering first removes the old entries and
 * then writes the new ones. All steps go through one RegistryWriter, which keeps the first failure
 * and skips the steps after it, so callers check a single result at the end.
 */
#include "engine-server/server/engine_registration.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "engine-server/frame/engine_identity.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/win32/errors.h"
#include "platform/win32/registry.h"

namespace {

constexpr std::u16string_view kEnginesKey = u"Software\\Zentrovia\\ZTPro\\TranslationEngines";
constexpr std::u16string_view kComponentsKey = u"Software\\Zentrovia\\ZTPro\\Component";

using Value = std::pair<std::u16string_view, std::u16string_view>;  // name ("" default), text

// Joins the parts with backslashes and puts none in front: {"AppID", "x"} gives AppID\x. A part
// may itself be a path, as kEnginesKey is.
std::u16string Path(std::initializer_list<std::u16string_view> parts) {
    std::u16string path;
    for (std::u16string_view part : parts) {
        if (!path.empty()) path += u'\\';
        path += part;
    }
    return path;
}

std::u16string ClassKey(const EngineIdentity& id) {
    return Path({u"CLSID", guid_to_u16string(id.classID)});
}
std::u16string AppIDKey(const EngineIdentity& id) { return Path({u"AppID", id.appID}); }
// A second AppID key, named after the program file: a programName of "Foo" gives AppID\Foo.exe.
// Its value leads to the key that AppIDKey names.
std::u16string ProgramAppIDKey(const EngineIdentity& id) {
    return Path({u"AppID", std::u16string(id.programName) + u".exe"});
}
std::u16string EngineKey(const EngineIdentity& id) { return Path({kEnginesKey, id.fullName}); }
std::u16string ComponentKey(const EngineIdentity& id) {
    return Path({kComponentsKey, id.versionIndependentProgID});
}

// Carries one error state through a series of registry steps. After a failure both Key and Remove
// return at once, so a later success cannot hide the error.
class RegistryWriter {
  public:
    // Creates the key with its values; the first failure is kept.
    void Key(HKEY root, const std::u16string& path, std::initializer_list<Value> values) {
        if (result_ != ERROR_SUCCESS) return;
        RegKey key;
        result_ = RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_WRITE, nullptr, key.put(), nullptr);
        for (const auto& [name, text] : values) {
            // Checked before each value, so it catches a failed creation, where key holds no
            // usable handle, as well as a failed earlier value.
            if (result_ != ERROR_SUCCESS) return;
            // A string_view need not end in a null character, which the registry calls rely on, so
            // name and text are copied into strings first.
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
        // With the missing key passed over, result_ stays ERROR_SUCCESS and the next removals
        // still run. This lets a first registration, or a second removal, succeed.
        if (removed != ERROR_FILE_NOT_FOUND) result_ = removed;
    }
    HRESULT Result() const { return HRESULT_FROM_WIN32(result_); }

  private:
    LONG result_ = ERROR_SUCCESS;
};

// Removes whole trees, so subkeys such as CLSID under a ProgID or LocalServer32 under the class go
// too and need no lines of their own. A new top-level key written by RegisterEngineServer has to
// be added here as well, or it stays behind after removal.
void RemoveEntries(RegistryWriter& registry, const EngineIdentity& id) {
    registry.Remove(HKEY_CLASSES_ROOT, AppIDKey(id));
    registry.Remove(HKEY_CLASSES_ROOT, ProgramAppIDKey(id));
    registry.Remove(HKEY_LOCAL_MACHINE, EngineKey(id));
    registry.Remove(HKEY_LOCAL_MACHINE, ComponentKey(id));
    registry.Remove(HKEY_CLASSES_ROOT, std::u16string(id.progID));
    registry.Remove(HKEY_CLASSES_ROOT, std::u16string(id.versionIndependentProgID));
    registry.Remove(HKEY_CLASSES_ROOT, ClassKey(id));
}

}  // namespace

HRESULT RegisterEngineServer(std::u16string_view programPath, const EngineIdentity& id) {
    RegistryWriter registry;
    // Clearing first keeps values of an earlier registration from surviving beside the new ones.
    // If the clearing fails, the Key calls below do nothing and that failure is returned.
    RemoveEntries(registry, id);
    const std::u16string classID = guid_to_u16string(id.classID);

    registry.Key(HKEY_CLASSES_ROOT, AppIDKey(id), {{u"", id.programName}});
    registry.Key(HKEY_CLASSES_ROOT, ProgramAppIDKey(id), {{u"AppID", id.appID}});
    // Tells client programs which languages the engine translates between and which ProgIDs to
    // create for the engine and its editors.
    registry.Key(HKEY_LOCAL_MACHINE, EngineKey(id),
                 {{u"SourceLanguage", id.sourceLanguage},
                  {u"TranslationLanguage", id.targetLanguage},
                  {u"TranslationEngine", id.progID},
                  {u"PreferencesEditor", id.preferencesEditorProgID},
                  {u"DictionaryBrowser", id.dictionaryBrowserProgID},
                  {u"UDEditor", id.userDictionaryEditorProgID},
                  {u"TMAEditor", id.tmaEditorProgID},
                  {u"FuzzyEditor", id.fuzzyMatchEditorProgID}});
    // Has no values; the key's presence is all that is written.
    registry.Key(HKEY_LOCAL_MACHINE, ComponentKey(id), {});

    // Both ProgIDs lead to the same class ID, so a client can create the engine by either name.
    for (std::u16string_view progID : {id.progID, id.versionIndependentProgID}) {
        registry.Key(HKEY_CLASSES_ROOT, std::u16string(progID), {{u"", id.classDescription}});
        registry.Key(HKEY_CLASSES_ROOT, Path({progID, u"CLSID"}), {{u"", classID}});
    }
    // The AppID value ties the class to the AppID key written above.
    registry.Key(HKEY_CLASSES_ROOT, ClassKey(id),
                 {{u"", id.classDescription}, {u"AppID", id.appID}});
    registry.Key(HKEY_CLASSES_ROOT, Path({ClassKey(id), u"ProgID"}), {{u"", id.progID}});
    registry.Key(HKEY_CLASSES_ROOT, Path({ClassKey(id), u"VersionIndependentProgID"}),
                 {{u"", id.versionIndependentProgID}});
    // COM starts the program named here when a client asks for a local server. The path is stored
    // just as the caller passed it.
    registry.Key(HKEY_CLASSES_ROOT, Path({ClassKey(id), u"LocalServer32"}), {{u"", programPath}});
    return registry.Result();
}

// Also succeeds when nothing is registered, since missing keys are no failure.
HRESULT UnregisterEngineServer(const EngineIdentity& id) {
    RegistryWriter registry;
    RemoveEntries(registry, id);
    return registry.Result();
}
