#include "engine-server/server/translation_context.h"

#include "platform/com/bstr.h"

HRESULT TranslationContext::GetStringCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = static_cast<UINT>(strings_.size());
    return S_OK;
}

HRESULT TranslationContext::GetString(UINT idx, BSTR* value) {
    if (!value) return E_POINTER;
    if (idx >= strings_.size()) return E_INVALIDARG;
    const std::u16string& text = strings_[idx];
    *value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *value ? S_OK : E_OUTOFMEMORY;
}

const DispatchTable<TranslationContext>& TranslationContext::dispatch_table() {
    using Self = TranslationContext;
    static const DispatchTable<Self> table{
        {u"GetStringCount",
         1,
         DISPATCH_METHOD,
         {DispatchParam::retval(VT_UI4)},
         [](Self& self, DispatchCall& call) {
             UINT count = 0;
             HRESULT hr = self.GetStringCount(&count);
             if (SUCCEEDED(hr)) call.result = Variant(std::uint32_t{count});
             return hr;
         }},
        {u"GetString",
         2,
         DISPATCH_METHOD,
         {{VT_UI4}, DispatchParam::retval(VT_BSTR)},
         [](Self& self, DispatchCall& call) {
             BStr text;
             HRESULT hr = self.GetString(call.args[0].uintVal, text.put());
             if (SUCCEEDED(hr)) call.result = Variant(text);
             return hr;
         }},
    };
    return table;
}

std::vector<std::u16string> ReadContextStrings(IUnknown* context) {
    std::vector<std::u16string> strings;
    if (!context) return strings;
    try {
        ComPtr<IStringArrayTranslationContext> array;
        if (FAILED(context->QueryInterface(IID_IStringArrayTranslationContext, array.put_void())))
            return strings;
        UINT count = 0;
        if (FAILED(array->GetStringCount(&count))) return strings;
        for (UINT i = 0; i < count; ++i) {
            BStr text;
            if (FAILED(array->GetString(i, text.put()))) break;
            strings.emplace_back(bstr_view(text.get()));
        }
    } catch (...) {
        // what was read stands
    }
    return strings;
}
