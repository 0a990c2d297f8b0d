/*
 * Hands out a list of context strings by index, and reads such a list back from a client's context
 * object. Reading asks for the count and then copies the strings in order; a failure ends it early
 * and is not reported.
 */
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
    // The client gets a copy of its own to free, and the kept string never changes.
    const std::u16string& text = strings_[idx];
    *value = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *value ? S_OK : E_OUTOFMEMORY;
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
            // Stopping, not skipping, keeps each string at its own index in the result.
            if (FAILED(array->GetString(i, text.put()))) break;
            strings.emplace_back(bstr_view(text.get()));
        }
    } catch (...) {
        // what was read stands
    }
    return strings;
}
