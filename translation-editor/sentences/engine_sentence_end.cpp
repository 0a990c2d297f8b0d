#include "translation-editor/sentences/engine_sentence_end.h"

#include <exception>
#include <string>

#include "platform/com/bstr.h"
#include "platform/com/comobject.h"
#include "platform/com/no_dispatch_object.h"

namespace {

// Hands out the whole text on the first read, then the end of the text.
class MemoryTranslationSource : public NoDispatchObject<ITranslationSource> {
  public:
    explicit MemoryTranslationSource(std::u16string text) : text_(std::move(text)) {}
    HRESULT ReadCharacters(BSTR* data) override {
        if (!data) return E_POINTER;
        *data = SysAllocStringLen(text_.data(), static_cast<UINT>(text_.size()));
        text_.clear();
        return *data || text_.empty() ? S_OK : E_OUTOFMEMORY;
    }

  private:
    std::u16string text_;
};

}  // namespace

EngineSentenceEnd::EngineSentenceEnd(IUnknown* engine) {
    if (engine) finder_ = ComPtr<IUnknown>(engine).As<ISentenceEndFinder3>();
}

bool EngineSentenceEnd::FindFirstSentenceEnd(std::u16string_view text, std::size_t* end) const {
    if (text.empty()) {
        *end = 0;
        return true;
    }
    if (!finder_) return false;
    try {
        auto source = make_com<MemoryTranslationSource>(std::u16string(text));
        UINT found = 0;
        // No alerter: a failure only means the insertion counts as part of the sentence.
        if (FAILED(finder_->FindNextEnd(static_cast<ITranslationSource*>(source.get()), 0, nullptr,
                                        &found)))
            return false;
        *end = found;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
