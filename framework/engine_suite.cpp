/*
 * Starts the COM objects around one translation engine and finds the engine that serves a language
 * pair. A suite begins with a specification; CreateEngineObjects turns it into a running engine
 * joined to its preferences, and GetPreferencesEditor hands those preferences on to an editor, so
 * the engine should be created before the editor is asked for. The free functions below get
 * specifications from the configuration entries or from the locator. Applets are started from a
 * ProgID through one shared helper, and the two file editors look in the running object table
 * before a new one is made.
 */
#include "framework/engine_suite.h"

#include <algorithm>

#include "framework/ansi_text.h"
#include "framework/common_prefs.h"
#include "framework/desktop_exceptions.h"
#include "framework/engine_locator.h"
#include "framework/running_objects.h"
#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/variant.h"

namespace {

constexpr std::string_view kLatestVersion = "**LATEST**";

// The two failing steps are kept apart because callers throw a different exception for each: no
// class for the ProgID, or a class whose object could not be made.
enum class CreationFailure { kNone, kNotFound, kNotStarted };

// A new object of the ProgID's class, or null with the reason.
ComPtr<IUnknown> CreateByProgID(std::string_view progID, CreationFailure& failure) {
    std::u16string wide;
    CLSID clsid{};
    if (FAILED(CLSIDFromProgID(AnsiStringToWString(wide, progID).c_str(), &clsid))) {
        failure = CreationFailure::kNotFound;
        return {};
    }
    ComPtr<IUnknown> object;
    // A success code with a null pointer also counts as not started, so kNone guarantees a
    // non-null object.
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IUnknown, object.put_void())) ||
        !object) {
        failure = CreationFailure::kNotStarted;
        return {};
    }
    failure = CreationFailure::kNone;
    return object;
}

// The class of a ProgID, for the running object table; one without a class has nothing running.
std::optional<CLSID> ClassOf(std::string_view progID) {
    std::u16string wide;
    CLSID clsid{};
    if (FAILED(CLSIDFromProgID(AnsiStringToWString(wide, progID).c_str(), &clsid)))
        return std::nullopt;
    return clsid;
}

// Sets a property of a dual interface through its automation part.
void PutProperty(IDispatch& object, const char16_t* name, IDispatch* value) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = 0;
    check_hr(object.GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
    Variant argument(value);
    // Automation expects the new value of a property put as a named argument with the id
    // DISPID_PROPERTYPUT, hence one argument and one name in the parameters.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{&argument, &named, 1, 1};
    check_hr(object.Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &parameters,
                           nullptr, nullptr, nullptr));
}

std::optional<std::string> ReadConfigEntry(RegistryInterface& prefs, int index) {
    std::string entry;
    if (!prefs.ReadString(("EngineConfig_" + std::to_string(index)).c_str(), entry))
        return std::nullopt;
    return entry;
}

}  // namespace

TranslationEngineObjectSuite::TranslationEngineObjectSuite(
    const TranslationEngineSpecRef& specification)
    : specification_(specification) {}

TranslationEngineObjectSuite::TranslationEngineObjectSuite(ITranslationEngine3* engine,
                                                           ITranslationPreferences2* preferences,
                                                           IDispatch* specification)
    : specification_(specification), engine_(engine), preferences_(preferences) {
    if (specification != nullptr || engine == nullptr) return;
    ComPtr<IDispatch> own;
    if (SUCCEEDED(engine->get_TranslationEngineSpecification(own.put())))
        specification_ = TranslationEngineSpecRef(own.get());
}

ComPtr<ITranslationEngine3> TranslationEngineObjectSuite::CreateEngineObjects() {
    // With both pointers set the two count as joined: preferences handed in together with an
    // engine are not put into it again.
    if (engine_ && preferences_) return engine_;
    try {
        if (!engine_) {
            // A new engine must not meet the preferences or the editor of an earlier one, so all
            // are dropped first. Preferences held without an engine go too.
            ReleaseObjects();
            engine_ = specification_.GetRemoteTranslationEngine().As<ITranslationEngine3>();
            if (!engine_) throw TranslationEngineCreationError_CannotBeStarted(-1);
        }
        if (!preferences_) {
            ComPtr<IDispatch> found;
            check_hr(engine_->get_Preferences(found.put()));
            // The engine may succeed and still hand back no preferences; its defaults are asked
            // for in that case.
            if (!found) check_hr(engine_->GetDefaultPreferences(found.put()));
            preferences_ = found.As<ITranslationPreferences2>();
            if (!preferences_) throw TranslationPreferencesCreationError_CannotBeStarted();
        }
        check_hr(engine_->put_Preferences(preferences_.get()));
    } catch (...) {
        // Keeping one of the two after a failure would leave a half-joined pair that the check at
        // the top could later accept. With both gone, the next call starts again from the
        // specification.
        engine_.reset();
        preferences_.reset();
        throw;
    }
    return engine_;
}

ComPtr<ITranslationPreferences2> TranslationEngineObjectSuite::GetPreferences() {
    if (!preferences_) CreateEngineObjects();
    return preferences_;
}

ComPtr<IUnknown> TranslationEngineObjectSuite::GetPreferencesEditor() {
    if (preferencesEditor_) return preferencesEditor_;
    const std::string progID = specification_.GetPreferencesEditorProgID();
    if (progID.empty()) throw TranslationPreferencesCreationError_NotSupported();
    CreationFailure failure = CreationFailure::kNone;
    const ComPtr<IUnknown> object = CreateByProgID(progID, failure);
    if (failure == CreationFailure::kNotFound)
        throw TranslationPreferencesCreationError_CannotBeFound();
    if (!object) throw TranslationPreferencesCreationError_CannotBeStarted();
    ComPtr<IDispatch> editor;
    if (FAILED(object->QueryInterface(IID_IPreferencesEditor5, editor.put_void())) || !editor)
        throw HResultError(E_NOINTERFACE);
    // The preferences go in as they stand, null included when nothing has created them yet; this
    // method does not start the engine itself.
    PutProperty(*editor, u"Preferences", preferences_.get());
    // Kept only once the editor has taken the preferences, so after a failure the next call makes
    // a fresh object.
    preferencesEditor_ = object;
    return preferencesEditor_;
}

bool TranslationEngineObjectSuite::HasFuzzyMatchEditor() const {
    return !specification_.GetFuzzyMatchEditorProgID().empty();
}

void TranslationEngineObjectSuite::SetSpec(const TranslationEngineSpecRef& specification) {
    // The cached objects belong to the old specification, and CreateEngineObjects would go on
    // returning them without a look at the new one.
    ReleaseObjects();
    specification_ = specification;
}

void TranslationEngineObjectSuite::ReleaseObjects() {
    engine_.reset();
    preferences_.reset();
    preferencesEditor_.reset();
    furtherInterface1_.reset();
    furtherInterface2_.reset();
}

std::optional<EngineConfigEntry> SplitEngineConfigEntry(std::string_view entry) {
    const std::size_t arrow = entry.find("->");
    const std::size_t colons = entry.find("::");
    // The first "->" and the first "::" count, and "::" must not begin before the arrow ends. In
    // "English to Japanese->Foo::3" the arrow is at 19 and the colons at 24, so the name is the 24
    // - 19 - 2 = 3 characters from 21 and the version starts at 26. "A->::2" passes with an empty
    // engine name.
    if (arrow == std::string_view::npos || colons == std::string_view::npos || colons < arrow + 2)
        return std::nullopt;
    return EngineConfigEntry{std::string(entry.substr(0, arrow)),
                             std::string(entry.substr(arrow + 2, colons - arrow - 2)),
                             std::string(entry.substr(colons + 2))};
}

TranslationEngineSpecRef LocateTranslationEngine(std::string_view pair) {
    std::optional<EngineConfigEntry> configured;
    {
        ZTPrefsFile_TranslationEnginePrefs prefs;
        // A malformed entry or one for another pair is skipped, but a missing number ends the
        // search: with entries 0, 1 and 3, entry 3 is never read.
        for (int index = 0; !configured; ++index) {
            const std::optional<std::string> entry = ReadConfigEntry(prefs, index);
            if (!entry) break;
            configured = SplitEngineConfigEntry(*entry);
            if (configured && configured->pair != pair) configured.reset();
        }
    }
    const TranslationEngineLocator locator;
    if (!configured) {
        const std::vector<std::string> names = locator.GetEngineNames(pair);
        // A name that is no pair may be an engine's own.
        return locator.GetEngineSpec(names.empty() ? pair : std::string_view(names.front()));
    }
    if (configured->version == kLatestVersion) return locator.GetEngineSpec(configured->engineName);
    // A fixed version must equal the major version name exactly. No match gives an empty
    // specification, not another version of the engine.
    for (const TranslationEngineSpecRef& spec :
         locator.GetEngineSpecsByName(configured->engineName))
        if (spec.GetMajorVersionName() == configured->version) return spec;
    return {};
}

TranslationEngineSpecRef FindEngineForLanguagePair(std::string_view pair) {
    const TranslationEngineLocator locator;
    const std::vector<std::string> pairs = locator.GetLanguagePairs();
    if (pairs.empty()) throw HResultError(E_NOINTERFACE);
    // The pair must match a listed one exactly, case included; otherwise the first listed pair
    // stands in for it.
    const bool listed = std::find(pairs.begin(), pairs.end(), pair) != pairs.end();
    const std::vector<std::string> names =
        locator.GetEngineNames(listed ? pair : std::string_view(pairs.front()));
    if (names.empty()) throw HResultError(E_NOINTERFACE);
    return locator.GetEngineSpec(names.front());
}

ComPtr<IUnknown> CreateApplet(std::string_view progID, const char* shortName) {
    CreationFailure failure = CreationFailure::kNone;
    ComPtr<IUnknown> applet = CreateByProgID(progID, failure);
    if (failure == CreationFailure::kNotFound) throw AppletCreationError_CannotBeFound(shortName);
    if (!applet) throw AppletCreationError_CannotBeStarted(shortName);
    return applet;
}

ComPtr<IUnknown> CreateDictionaryBrowserApplet(std::string_view progID) {
    return CreateApplet(progID, "Dictionary Browser");
}

ComPtr<IDispatch> OpenUserDictionaryEditor(std::string_view progID, std::u16string_view path) {
    // The view need not end in a null character, which the c_str() calls below need, so the path
    // is copied.
    const std::u16string file(path);
    // A ProgID without a class skips the lookup and goes on to CreateApplet, which reports it as
    // not found.
    if (const std::optional<CLSID> clsid = ClassOf(progID))
        if (ComPtr<IDispatch> running = FindRunningObjectForFile(*clsid, file.c_str()))
            return running;
    const ComPtr<IUnknown> applet = CreateApplet(progID, "User Dictionary Editor");
    const ComPtr<IUserDictionaryEditor> editor = applet.As<IUserDictionaryEditor>();
    if (!editor) throw HResultError(E_NOINTERFACE);
    // The path is set before the editor is shown, so it appears with its file; a failure in either
    // call throws and releases the new object.
    check_hr(editor->put_DictionaryPath(BStr(file).get()));
    check_hr(editor->show(TRUE));
    return editor.As<IDispatch>();
}

ComPtr<IDispatch> TranslationEngineObjectSuite::OpenTMAEditor(std::u16string_view path) {
    const std::string progID = specification_.GetTMAEditorProgID();
    constexpr std::u16string_view kFileURL = u"file:///";
    const std::u16string url = path.substr(0, kFileURL.size()) == kFileURL
                                   ? std::u16string(path)
                                   : std::u16string(kFileURL) + std::u16string(path);
    // A window of another program is brought forward by that program when it is asked to show
    // the file again; here the running editor is handed back as it is.
    if (const std::optional<CLSID> clsid = ClassOf(progID))
        if (ComPtr<IDispatch> running = FindRunningObjectForFile(*clsid, url.c_str()))
            return running;
    const ComPtr<IUnknown> applet = CreateApplet(progID, "TMA Browser");
    const ComPtr<ITMAEditor> editor = applet.As<ITMAEditor>();
    if (!editor) throw HResultError(E_NOINTERFACE);
    check_hr(editor->put_DictionaryPath(BStr(url).get()));
    check_hr(editor->put_WindowVisible(TRUE));
    return editor.As<IDispatch>();
}
