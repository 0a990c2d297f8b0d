// Line ends between the client's form and the single line feeds the pipeline works with.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Told of every character removed (delta -1) or inserted (+1) while a text is converted; the
// position is where the change happens in the text as converted so far.
class TextOffsetAdjuster {
  public:
    virtual void AdjustOffsets(std::ptrdiff_t position, std::ptrdiff_t delta, bool flag) = 0;

  protected:
    ~TextOffsetAdjuster() = default;
};

// CR LF and lone CR become LF. A CR that ends the text is reported in *pendingCR (when given)
// instead of being converted, so that a CR LF pair split between two reads counts once: pass the
// flag back with the next piece. adjuster may be null.
std::u16string ConvertNativeNewlines(std::u16string_view text, TextOffsetAdjuster* adjuster,
                                     bool* pendingCR = nullptr);

// Each LF becomes lineEnd (for example CR LF); the adjuster hears of each inserted character.
std::u16string ExpandLineFeeds(std::u16string_view text, TextOffsetAdjuster* adjuster,
                               std::u16string_view lineEnd = u"\r\n");
