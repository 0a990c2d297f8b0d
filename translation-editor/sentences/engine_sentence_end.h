// The engine's judgement whether typed text continues a sentence: its first sentence end in a
// text, asked synchronously through ISentenceEndFinder3.
#pragma once

#include <cstddef>
#include <string_view>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"

class EngineSentenceEnd {
  public:
    // An engine without the interface (or none) finds nothing.
    explicit EngineSentenceEnd(IUnknown* engine);

    // The first end in a CR LF text; an empty text ends at 0. False without a finder, for a
    // failing call or any exception.
    bool FindFirstSentenceEnd(std::u16string_view text, std::size_t* end) const;

  private:
    ComPtr<ISentenceEndFinder3> finder_;
};
