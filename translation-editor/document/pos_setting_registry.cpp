#include "translation-editor/document/pos_setting_registry.h"

#include "framework/document-model/alignment_arrays.h"
#include "framework/document-model/safe_array_data_access.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/variant.h"

void MakeBstrSafeArrayVariant(const std::vector<std::u16string>& strings, VARIANT* out) {
    VariantInit(out);
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(strings.size()));
    if (!array) throw HResultError(E_OUTOFMEMORY);
    for (LONG i = 0; i < static_cast<LONG>(strings.size()); ++i) {
        BStr text(strings[static_cast<std::size_t>(i)]);
        const HRESULT hr = SafeArrayPutElement(array, &i, text.get());
        if (FAILED(hr)) {
            SafeArrayDestroy(array);
            throw HResultError(hr);
        }
    }
    out->vt = VT_ARRAY | VT_BSTR;
    out->parray = array;
}

POSSettingRegistryRef::POSSettingRegistryRef(IUnknown* engine) {
    if (!engine || FAILED(engine->QueryInterface(IID_IPOSSettingRegistry, registry_.put_void())) ||
        !registry_)
        throw HResultError(E_NOINTERFACE);
}

namespace {

std::vector<std::u16string> Strings(const VARIANT& holder) {
    const SafeArrayDataAccess access(holder);
    if (access.ElementType() != VT_BSTR) throw HResultError(E_INVALIDARG);
    const auto* items = static_cast<const BSTR*>(access.Data());
    std::vector<std::u16string> strings;
    for (ULONG i = 0; i < access.Count(); ++i) strings.emplace_back(bstr_view(items[i]));
    return strings;
}

std::vector<std::uint32_t> Numbers(const VARIANT& holder) {
    const SafeArrayDataAccess access(holder);
    if (access.ElementSize() != sizeof(std::uint32_t)) throw HResultError(E_INVALIDARG);
    const auto* items = static_cast<const std::uint32_t*>(access.Data());
    return std::vector<std::uint32_t>(items, items + access.Count());
}

}  // namespace

std::vector<std::u16string> POSSettingRegistryRef::GetSettablePOSNames() const {
    Variant names;
    check_hr(registry_->GetSettablePOSNames(&names));
    return Strings(names);
}

std::vector<POSSettingEntry> AdjustPOSesWithEngine(IPOSSettingRegistry* registry,
                                                   const std::u16string& text,
                                                   const std::vector<POSSettingEntry>& settings) {
    if (!registry) throw HResultError(E_NOINTERFACE);
    std::vector<std::uint32_t> startValues, lengthValues;
    std::vector<std::u16string> names;
    for (const POSSettingEntry& setting : settings) {
        startValues.push_back(static_cast<std::uint32_t>(setting.start));
        lengthValues.push_back(static_cast<std::uint32_t>(setting.length));
        names.push_back(setting.posName);
    }
    Variant starts, lengths, parts;
    MakeUIntSafeArrayVariant(startValues.data(), startValues.size(), &starts);
    MakeUIntSafeArrayVariant(lengthValues.data(), lengthValues.size(), &lengths);
    MakeBstrSafeArrayVariant(names, &parts);
    BStr sentence(text);
    check_hr(registry->AdjustPOSes(sentence.get(), &starts, &lengths, &parts));
    const std::vector<std::uint32_t> newStarts = Numbers(starts), newLengths = Numbers(lengths);
    const std::vector<std::u16string> newNames = Strings(parts);
    if (newStarts.size() != newLengths.size() || newStarts.size() != newNames.size())
        throw HResultError(E_INVALIDARG);
    std::vector<POSSettingEntry> adjusted;
    for (std::size_t i = 0; i < newStarts.size(); ++i)
        adjusted.push_back({static_cast<std::int32_t>(newStarts[i]),
                            static_cast<std::int32_t>(newLengths[i]), newNames[i]});
    return adjusted;
}
