// An engine source over a text held in memory that hands out one window of it per arming: the
// document re-arms it at the next start after each sentence-end search.
#pragma once

#include <cstddef>
#include <string>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/dispatch_table.h"

class MyMemoryTranslationSource final
    : public DispatchObject<MyMemoryTranslationSource, ITranslationSource> {
  public:
    static constexpr std::size_t kWindowChars = 10240;

    static const DispatchTable<MyMemoryTranslationSource>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<MyMemoryTranslationSource, ITranslationSource>();
    }

    explicit MyMemoryTranslationSource(std::u16string text, std::size_t start = 0)
        : text_(std::move(text)), start_(start) {}

    // While armed: the text from the start, at most kWindowChars of it, then disarmed; when not
    // armed the empty string (end of text).
    HRESULT ReadCharacters(BSTR* data) override;

    void Rearm(std::size_t start) {
        start_ = start;
        armed_ = true;
    }
    std::size_t Start() const { return start_; }
    bool IsArmed() const { return armed_; }

  private:
    const std::u16string text_;
    std::size_t start_;
    bool armed_ = true;
};
