#include "engine-server/server/memory_translation_objects.h"

#include "platform/com/bstr.h"

HRESULT MemoryTranslationSource::ReadCharacters(BSTR* data) {
    if (!data) return STG_E_INVALIDPOINTER;
    std::u16string text;
    {
        std::lock_guard lock(lock_);
        text.swap(text_);
    }
    *data = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *data ? S_OK : E_OUTOFMEMORY;
}

const DispatchTable<MemoryTranslationSource>& MemoryTranslationSource::dispatch_table() {
    static const DispatchTable<MemoryTranslationSource> table{
        {u"ReadCharacters",
         1,
         DISPATCH_METHOD,
         {DispatchParam::retval(VT_BSTR)},
         [](MemoryTranslationSource& self, DispatchCall& call) {
             BStr text;
             HRESULT hr = self.ReadCharacters(text.put());
             if (SUCCEEDED(hr)) call.result = Variant(text);
             return hr;
         }},
    };
    return table;
}

HRESULT MemoryTranslationSink::WriteCharacters(BSTR data) {
    // Up to the first NUL, as a client's text ends there.
    const std::u16string_view text = bstr_view(data);
    const std::u16string_view written = text.substr(0, text.find(u'\0'));
    try {
        std::lock_guard lock(lock_);
        text_ += written;
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

std::u16string MemoryTranslationSink::Text() const {
    std::lock_guard lock(lock_);
    return text_;
}

const DispatchTable<MemoryTranslationSink>& MemoryTranslationSink::dispatch_table() {
    static const DispatchTable<MemoryTranslationSink> table{
        {u"WriteCharacters",
         1,
         DISPATCH_METHOD,
         {{VT_BSTR}},
         [](MemoryTranslationSink& self, DispatchCall& call) {
             return self.WriteCharacters(call.args[0].bstrVal);
         }},
    };
    return table;
}

void CompletionSignal::Set(bool succeeded) {
    {
        std::lock_guard lock(lock_);
        done_ = true;
        succeeded_ = succeeded;
    }
    changed_.notify_all();
}

bool CompletionSignal::Wait() {
    std::unique_lock lock(lock_);
    changed_.wait(lock, [this] { return done_; });
    return succeeded_;
}

HRESULT TranslationEngineProgress::get_NotificationFrequency(float* pVal) {
    if (!pVal) return E_POINTER;
    *pVal = -1.0f;
    return S_OK;
}

HRESULT TranslationEngineProgress::NoteBytesProcessed(LONG) { return S_OK; }

HRESULT TranslationEngineProgress::Done(LONG terminatedNormally) {
    if (!signal_) return E_INVALIDARG;
    signal_->Set(terminatedNormally != 0);
    return S_OK;
}

const DispatchTable<TranslationEngineProgress>& TranslationEngineProgress::dispatch_table() {
    using Self = TranslationEngineProgress;
    static const DispatchTable<Self> table{
        {u"NotificationFrequency",
         1,
         DISPATCH_PROPERTYGET,
         {DispatchParam::retval(VT_R4)},
         [](Self& self, DispatchCall& call) {
             float frequency = 0;
             HRESULT hr = self.get_NotificationFrequency(&frequency);
             if (SUCCEEDED(hr)) call.result = Variant(frequency);
             return hr;
         }},
        {u"NoteBytesProcessed",
         2,
         DISPATCH_METHOD,
         {{VT_I4}},
         [](Self& self, DispatchCall& call) { return self.NoteBytesProcessed(call.args[0].lVal); }},
        {u"Done",
         3,
         DISPATCH_METHOD,
         {{VT_I4}},
         [](Self& self, DispatchCall& call) { return self.Done(call.args[0].lVal); }},
    };
    return table;
}
