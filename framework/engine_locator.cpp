#include "framework/engine_locator.h"

#include <optional>
#include <vector>

#include "framework/ansi_text.h"
#include "framework/desktop_exceptions.h"
#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "platform/win32/registry.h"

namespace {

constexpr char16_t kEnginesKey[] = u"Software\\Zentrovia\\ZTPro\\TranslationEngines";

std::optional<std::u16string> ReadText(HKEY key, const char16_t* name) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return std::nullopt;
    std::vector<char16_t> text(size / sizeof(char16_t) + 1, u'\0');
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return std::u16string(text.data());
}

std::string Narrow(std::u16string_view wide) {
    std::string narrow;
    return WStringToAnsiString(narrow, wide);
}

struct PublishedEntry {
    PublishedEngine engine;
    std::optional<std::u16string> progID;
};

// Calls visit with each published engine in registry order until it answers false.
template <class Visit>
void ForEachPublishedEngine(Visit visit) {
    RegKey engines;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEnginesKey, 0, KEY_READ, engines.put()) != ERROR_SUCCESS)
        return;
    for (DWORD index = 0;; ++index) {
        char16_t keyName[256];
        DWORD length = 256;
        const LONG result = RegEnumKeyExW(engines.get(), index, keyName, &length, nullptr, nullptr,
                                          nullptr, nullptr);
        if (result == ERROR_MORE_DATA) continue;
        if (result != ERROR_SUCCESS) return;
        RegKey engine;
        if (RegOpenKeyExW(engines.get(), keyName, 0, KEY_READ, engine.put()) != ERROR_SUCCESS)
            continue;
        const auto source = ReadText(engine.get(), u"SourceLanguage");
        const auto target = ReadText(engine.get(), u"TranslationLanguage");
        PublishedEntry published{{Narrow(std::u16string_view(keyName, length)),
                                  source && target ? Narrow(*source + u" to " + *target) : ""},
                                 ReadText(engine.get(), u"TranslationEngine")};
        if (!visit(published)) return;
    }
}

}  // namespace

TranslationEngineSpecRef::TranslationEngineSpecRef(IUnknown* specification)
    : spec_(ComPtr<IUnknown>(specification).As<ITranslationEngineSpecification>()) {}

ITranslationEngineSpecification& TranslationEngineSpecRef::Spec() const {
    if (!spec_) throw HResultError(E_NOINTERFACE);
    return *spec_;
}

std::u16string TranslationEngineSpecRef::GetVersionIndependentFullName() const {
    BStr name;
    check_hr(Spec().get_VersionIndependentFullName(name.put()));
    return name.str();
}

std::string TranslationEngineSpecRef::GetSourceLanguage() const {
    BStr language;
    check_hr(Spec().get_SourceLanguage(language.put()));
    return Narrow(language.view());
}

std::string TranslationEngineSpecRef::GetTargetLanguage() const {
    BStr language;
    check_hr(Spec().get_TargetLanguage(language.put()));
    return Narrow(language.view());
}

std::vector<PublishedEngine> PublishedEngines() {
    std::vector<PublishedEngine> engines;
    ForEachPublishedEngine([&](const PublishedEntry& entry) {
        engines.push_back(entry.engine);
        return true;
    });
    return engines;
}

TranslationEngineSpecRef LocateTranslationEngine(std::string_view pairOrEngineName) {
    std::optional<std::u16string> progID;
    if (pairOrEngineName.empty()) return {};
    ForEachPublishedEngine([&](const PublishedEntry& entry) {
        if (entry.engine.name != pairOrEngineName && entry.engine.pair != pairOrEngineName)
            return true;
        progID = entry.progID;
        return !progID;
    });
    if (!progID) return {};
    CLSID clsid{};
    ComPtr<ITranslationEngine3> engine;
    ComPtr<IDispatch> specification;
    HRESULT hr = CLSIDFromProgID(progID->c_str(), &clsid);
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_ITranslationEngine3,
                              engine.put_void());
    if (SUCCEEDED(hr)) hr = engine->get_TranslationEngineSpecification(specification.put());
    if (FAILED(hr)) throw TranslationEngineCreationError_CannotBeStarted(hr);
    return TranslationEngineSpecRef(specification.get());
}
