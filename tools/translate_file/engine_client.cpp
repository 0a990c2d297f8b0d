/*
 * Drives a translation engine through COM, holding its interfaces and an error sink for as long as
 * the client lives. Both constructors enter the multithreaded apartment, create the engine, attach
 * the sink, fetch the preferences and turn HTML off; the default one also serves the engine class
 * from this process and settles the dictionary list. That list is kept in the preferences as
 * numbered entries, which are read back and rewritten from entry 0 whenever it changes. Teardown
 * releases the interfaces before it leaves COM.
 */
#include "tools/translate_file/engine_client.h"

#include <stdexcept>
#include <string>

#include "engine-server/frame/dictionary_kinds.h"
#include "engine-server/server/engine_server.h"
#include "framework/translation_engine_remoting.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/bstr.h"
#include "platform/com/comobject.h"
#include "platform/com/no_dispatch_object.h"
#include "platform/win32/codepage.h"
#include "platform/win32/folders.h"

namespace {

constexpr std::u16string_view kSystemDictionary = u"builtin://Zentrovia E to J Dictionary.sdej";

// Index 0 gives "Dictionary_0" and 12 gives "Dictionary_12". Decimal digits are ASCII, so widening
// them one char at a time yields valid UTF-16.
std::u16string DictionaryPreference(int index) {
    const std::string digits = std::to_string(index);
    return u"Dictionary_" + std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::filesystem::path UserWordsPath() {
    const std::u16string name(kUserWordsDictionary);
    return win32::ApplicationDataFolder() / "EJTranslation" / "USER" / Utf16ToUtf8(name);
}

// Keeps the engine's first report for the one-line error message.
class EngineClient::FirstReport final : public NoDispatchObject<ITranslationError> {
  public:
    HRESULT LogError(LONG severity, LONG code, VARIANT, VARIANT, VARIANT, VARIANT,
                     BSTR message) override {
        // Non-empty text marks that a report was already taken, so later ones are dropped. Code 5
        // with severity 2 and message "x" is kept as "error 5 (severity 2): x".
        if (text.empty())
            text = "error " + std::to_string(code) + " (severity " + std::to_string(severity) +
                   "): " + Utf16ToUtf8(bstr_view(message));
        return S_OK;
    }
    std::string text;
};

EngineClient::EngineClient() : errors_(make_com<FirstReport>()) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        throw std::runtime_error("cannot initialise COM");
    CLSID clsid = CLSID_NULL;
    if (FAILED(CLSIDFromProgID(u"ZPEJTranslationEngine.TranslationEngine", &clsid))) {
        // The try block has not begun yet, so this exit has to balance CoInitializeEx itself.
        CoUninitialize();
        throw std::runtime_error(
            "the engine is not registered (run ZPEJTranslationEngine -RegServer)");
    }
    try {
        // Registration has to come before CoCreateInstance, which can then find the class served
        // here. The cookie is what teardown later needs to revoke it.
        if (FAILED(CoRegisterClassObject(clsid, MakeTranslationEngineClassObject().get(),
                                         CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_)))
            throw std::runtime_error("cannot serve the engine");
        if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_ITranslationEngine3,
                                    engine_.put_void())))
            throw std::runtime_error("cannot create the engine");
        engine_->put_ErrorInterface(errors_.get());
        if (FAILED(engine_->get_Preferences(preferences_.put())) || !preferences_)
            throw std::runtime_error("cannot read the engine's preferences");
        style_ = preferences_.As<ITranslationPreferences2>();
        if (!style_) throw std::runtime_error("the engine's preferences are not a style");
        // The style's dictionaries, with the system dictionary when it names none, and the
        // user's words first when it names no user dictionary and they exist.
        std::vector<std::u16string> dictionaries = Dictionaries();
        // The first name with the user suffix wins, because userDictionary_ is no longer empty for
        // the names after it.
        for (const std::u16string& name : dictionaries)
            if (userDictionary_.empty() && HasDictionarySuffix(name, kUserDictionarySuffix))
                userDictionary_ = name;
        // This fallback has to run before the user's words are inserted. A style that names
        // nothing then ends as the user's words at 0 and the system dictionary at 1; in the other
        // order the list would no longer be empty and the system dictionary would be left out.
        if (dictionaries.empty()) dictionaries.emplace_back(kSystemDictionary);
        std::error_code error;
        // With the error_code overload, a path that cannot be examined counts as no file instead
        // of throwing.
        if (userDictionary_.empty() && std::filesystem::is_regular_file(UserWordsPath(), error)) {
            dictionaries.emplace(dictionaries.begin(), kUserWordsDictionary);
            userDictionary_ = kUserWordsDictionary;
        }
        SetDictionaries(dictionaries);
        SetHTML(false);
    } catch (...) {
        // A constructor that throws gets no destructor call, and the members would be destroyed
        // only after this handler, too late for CoUninitialize. Hence the interfaces are released
        // by hand here.
        style_.reset();
        preferences_.reset();
        engine_.reset();
        if (cookie_) CoRevokeClassObject(cookie_);
        CoUninitialize();
        throw;
    }
}

// No class object is registered here, so cookie_ stays 0 and there is nothing to revoke. The
// dictionary list is left as the engine supplies it, and userDictionary_ stays empty until
// UseUserWords sets it.
EngineClient::EngineClient(std::u16string_view progID) : errors_(make_com<FirstReport>()) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        throw std::runtime_error("cannot initialise COM");
    const std::string name = Utf16ToUtf8(progID);
    try {
        CLSID clsid = CLSID_NULL;
        if (FAILED(CLSIDFromProgID(std::u16string(progID).c_str(), &clsid)))
            throw std::runtime_error("the engine '" + name + "' is not registered");
        // Its server calls the client's objects back across processes.
        RegisterTranslationEngineRemoting();
        const HRESULT created = CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER,
                                                 IID_ITranslationEngine3, engine_.put_void());
        // This code is also a failure, so it must be tested before the general check below for its
        // fuller message to be seen.
        if (created == CO_E_SERVER_EXEC_FAILURE)
            throw std::runtime_error("cannot start the engine '" + name +
                                     "': its server did not start, or there is no session bus "
                                     "to reach it on (run it in a desktop session or under "
                                     "dbus-run-session)");
        if (FAILED(created)) throw std::runtime_error("cannot start the engine '" + name + "'");
        engine_->put_ErrorInterface(errors_.get());
        if (FAILED(engine_->get_Preferences(preferences_.put())) || !preferences_)
            throw std::runtime_error("cannot read the engine's preferences");
        style_ = preferences_.As<ITranslationPreferences2>();
        if (!style_) throw std::runtime_error("the engine's preferences are not a style");
        SetHTML(false);
    } catch (...) {
        style_.reset();
        preferences_.reset();
        engine_.reset();
        CoUninitialize();
        throw;
    }
}

EngineClient::~EngineClient() {
    // Member destructors run after this body, hence after CoUninitialize, so the interfaces are
    // released explicitly first.
    style_.reset();
    preferences_.reset();
    engine_.reset();
    if (cookie_) CoRevokeClassObject(cookie_);
    CoUninitialize();
}

std::u16string EngineClient::Translate(std::u16string_view text) {
    BStr source(text), result;
    if (FAILED(engine_->Translate(source.get(), result.put())))
        throw std::runtime_error("translation failed: " +
                                 (errors_->text.empty() ? "unknown error" : errors_->text));
    return std::u16string(bstr_view(result.get()));
}

void EngineClient::SetHTML(bool html) { Put(u"HTML", html ? u"1" : u"0"); }

ComPtr<IDispatch> EngineClient::DictionaryBrowsing() {
    ComPtr<IDictionaryBrowsingFinder> finder;
    ComPtr<IDispatch> service;
    // The order of the tests matters: finder is used only once QueryInterface has succeeded, and a
    // call that succeeds without yielding a service still counts as failure.
    if (FAILED(engine_->QueryInterface(IID_IDictionaryBrowsingFinder, finder.put_void())) ||
        FAILED(finder->GetDictionaryBrowsingInterface(preferences_.get(), service.put())) ||
        !service)
        throw std::runtime_error("cannot reach the engine's dictionaries" +
                                 (errors_->text.empty() ? "" : ": " + errors_->text));
    return service;
}

std::string EngineClient::FirstError() const { return errors_->text; }

void EngineClient::UseUserWords() {
    // The user's words come first, so that they win over the system dictionary's.
    std::vector<std::u16string> dictionaries = Dictionaries();
    // Existing names move up by one, so a system dictionary at entry 0 is written back at entry 1.
    dictionaries.emplace(dictionaries.begin(), kUserWordsDictionary);
    SetDictionaries(dictionaries);
    userDictionary_ = kUserWordsDictionary;
}

// Needs a non-empty userDictionary_, since an empty name at entry 0 reads back as an empty list.
void EngineClient::UseOnlyUserWords() { SetDictionaries({userDictionary_}); }

// The first empty entry ends the list, so names at 0, 1 and 3 yield just the first two.
std::vector<std::u16string> EngineClient::Dictionaries() const {
    std::vector<std::u16string> dictionaries;
    for (int i = 0;; ++i) {
        BStr name;
        style_->get_Preference(BStr(DictionaryPreference(i)).get(), name.put());
        if (bstr_view(name.get()).empty()) return dictionaries;
        dictionaries.emplace_back(bstr_view(name.get()));
    }
}

void EngineClient::SetDictionaries(const std::vector<std::u16string>& names) {
    int index = 0;
    for (const std::u16string& name : names) Put(DictionaryPreference(index++), name);
    // The empty entry terminates the list. Going from three names to one writes entries 0 and 1
    // only; entry 2 keeps its old name, but Dictionaries stops before reaching it.
    Put(DictionaryPreference(index), u"");
}

void EngineClient::Put(std::u16string_view name, std::u16string_view value) {
    style_->put_Preference(BStr(name).get(), BStr(value).get());
}
