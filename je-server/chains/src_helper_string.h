// A text already in memory handed to a reader of translation sources in
// pieces of at most 64000 characters, over as many reads as it needs.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/dispatch_table.h"

class SrcHelper_String final : public DispatchObject<SrcHelper_String, ITranslationSource> {
  public:
    static constexpr std::size_t kPieceCharacters = 64000;

    explicit SrcHelper_String(std::u16string text) : text_(std::move(text)) {}
    static const DispatchTable<SrcHelper_String>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<SrcHelper_String, ITranslationSource>();
    }

    // The next piece, whole (a zero character in it is kept); an empty one at the end.
    HRESULT ReadCharacters(BSTR* data) override;

  private:
    std::mutex lock_;
    std::u16string text_;
    std::size_t handedOut_ = 0;
};
