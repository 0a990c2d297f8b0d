#include "framework/published_engine_locator.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "framework/variant_lists.h"
#include "platform/com/activation.h"
#include "platform/com/bstr.h"
#include "platform/com/guid.h"
#include "platform/com/server_module.h"
#include "platform/win32/registry.h"

namespace {

constexpr char16_t kEnginesKey[] = u"Software\\Zentrovia\\ZTPro\\TranslationEngines";

struct PublishedEngine {
    std::u16string name;
    std::u16string pair;  // empty when a language is missing
    std::u16string progID;
};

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

std::vector<PublishedEngine> PublishedEngines() {
    std::vector<PublishedEngine> published;
    RegKey engines;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEnginesKey, 0, KEY_READ, engines.put()) != ERROR_SUCCESS)
        return published;
    for (DWORD index = 0;; ++index) {
        char16_t keyName[256];
        DWORD length = 256;
        const LONG result = RegEnumKeyExW(engines.get(), index, keyName, &length, nullptr, nullptr,
                                          nullptr, nullptr);
        if (result == ERROR_MORE_DATA) continue;
        if (result != ERROR_SUCCESS) break;
        RegKey engine;
        if (RegOpenKeyExW(engines.get(), keyName, 0, KEY_READ, engine.put()) != ERROR_SUCCESS)
            continue;
        const auto source = ReadText(engine.get(), u"SourceLanguage");
        const auto target = ReadText(engine.get(), u"TranslationLanguage");
        published.push_back({std::u16string(keyName, length),
                             source && target ? *source + u" to " + *target : u"",
                             ReadText(engine.get(), u"TranslationEngine").value_or(u"")});
    }
    return published;
}

// Starts the engine and asks it for its specification.
HRESULT StartedSpecification(const PublishedEngine& published, ComPtr<IDispatch>& specification) {
    CLSID clsid{};
    ComPtr<ITranslationEngine3> engine;
    HRESULT hr = CLSIDFromProgID(published.progID.c_str(), &clsid);
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_ITranslationEngine3,
                              engine.put_void());
    if (SUCCEEDED(hr)) hr = engine->get_TranslationEngineSpecification(specification.put());
    return hr;
}

// Runs the body, turning what it throws into an HRESULT at the interface.
template <class Body>
HRESULT Answer(VARIANT* out, Body body) {
    if (out == nullptr) return E_POINTER;
    VariantInit(out);
    try {
        body().detach(out);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace

HRESULT PublishedEngineLocator::GetLanguagePairs(BYTE, VARIANT* pairs) {
    return Answer(pairs, [] {
        std::vector<std::u16string> names;
        for (const PublishedEngine& engine : PublishedEngines())
            if (!engine.pair.empty() &&
                std::find(names.begin(), names.end(), engine.pair) == names.end())
                names.push_back(engine.pair);
        return MakeStringList(names);
    });
}

HRESULT PublishedEngineLocator::GetEngineNames(BSTR pair, BYTE, VARIANT* names) {
    return Answer(names, [&] {
        std::vector<std::u16string> found;
        for (const PublishedEngine& engine : PublishedEngines())
            if (engine.pair == bstr_view(pair)) found.push_back(engine.name);
        return MakeStringList(found);
    });
}

HRESULT PublishedEngineLocator::GetEngineSpecs(BYTE, VARIANT* specifications) {
    return Answer(specifications, [] {
        std::vector<ComPtr<IDispatch>> found;
        for (const PublishedEngine& engine : PublishedEngines()) {
            ComPtr<IDispatch> specification;
            if (SUCCEEDED(StartedSpecification(engine, specification)) && specification)
                found.push_back(specification);
        }
        return MakeObjectList(found);
    });
}

HRESULT PublishedEngineLocator::GetEngineSpecsByName(BSTR engineName, VARIANT* specifications) {
    return Answer(specifications, [&] {
        std::vector<ComPtr<IDispatch>> found;
        for (const PublishedEngine& engine : PublishedEngines()) {
            ComPtr<IDispatch> specification;
            if (engine.name == bstr_view(engineName) &&
                SUCCEEDED(StartedSpecification(engine, specification)) && specification)
                found.push_back(specification);
        }
        return MakeObjectList(found);
    });
}

HRESULT PublishedEngineLocator::GetEngineSpec(BSTR engineName, IDispatch** specification) {
    if (specification == nullptr) return E_POINTER;
    *specification = nullptr;
    try {
        for (const PublishedEngine& engine : PublishedEngines()) {
            if (engine.name != bstr_view(engineName)) continue;
            ComPtr<IDispatch> found;
            const HRESULT hr = StartedSpecification(engine, found);
            if (FAILED(hr)) return hr;
            *specification = found.detach();
            return S_OK;
        }
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

EngineLocatorRegistration::EngineLocatorRegistration() {
    const std::u16string path = std::u16string(kEngineLocatorProgID) + u"\\CLSID";
    const std::u16string clsid = guid_to_u16string(CLSID_PublishedEngineLocator);
    RegKey key;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        key.put(), nullptr) == ERROR_SUCCESS)
        RegSetValueExW(key.get(), u"", 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid.c_str()),
                       static_cast<DWORD>((clsid.size() + 1) * sizeof(char16_t)));
    auto factory = make_com<ClassFactory<PublishedEngineLocator>>();
    CoRegisterClassObject(CLSID_PublishedEngineLocator, factory.get(), CLSCTX_LOCAL_SERVER,
                          REGCLS_MULTIPLEUSE, &cookie_);
}

EngineLocatorRegistration::~EngineLocatorRegistration() {
    if (cookie_ != 0) CoRevokeClassObject(cookie_);
}
