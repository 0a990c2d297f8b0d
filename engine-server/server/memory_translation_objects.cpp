/*
 * Carries a synchronous translation through memory. The source gives its string away on the first
 * read, the sink appends each written piece, and the progress object's Done sets the signal that
 * the caller waits on. The source, the sink and the signal each guard their state with their own
 * mutex, as reader, writer and waiter may be different threads.
 */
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

HRESULT MemoryTranslationSink::WriteCharacters(BSTR data) {
    // Up to the first NUL, as a client's text ends there.
    const std::u16string_view text = bstr_view(data);
    // Without a NUL, find gives npos and the whole text is kept.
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
    // The predicate lets a Set that came before the wait count, and sends a spurious wake-up back
    // to waiting.
    changed_.wait(lock, [this] { return done_; });
    return succeeded_;
}

bool CompletionSignal::WaitFor(std::chrono::milliseconds time) {
    std::unique_lock lock(lock_);
    return changed_.wait_for(lock, time, [this] { return done_; });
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
