// Line ends between the CR LF form of engines and clients and the single line feeds of the text
// stores and the pipeline, with the offsets that travel with a text kept right.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/document-model/shared_word_entry.h"

// Told of every character removed (delta -1) or inserted (+1) while a text is converted. The
// base hears nothing.
class TextOffsetAdjuster {
  public:
    virtual ~TextOffsetAdjuster() = default;
    // position: where the change happens in the text as converted so far; grow: an insertion at
    // a range's first character joins the range.
    virtual void Adjust(std::ptrdiff_t /*position*/, std::ptrdiff_t /*delta*/, bool /*grow*/) {}
};

// The shift rule for one range under a change at position (unsigned comparisons, as offsets
// never go below 0): a change inside the range resizes it, one before it moves it.
void ShiftRange(WordRange* range, std::ptrdiff_t position, std::ptrdiff_t delta, bool grow);

// Applies the shift rule to each (start, length) pair of an array.
class TextOffsetAdjuster_TextRange : public TextOffsetAdjuster {
  public:
    TextOffsetAdjuster_TextRange(WordRange* ranges, std::size_t count)
        : ranges_(ranges), count_(count) {}
    void Adjust(std::ptrdiff_t position, std::ptrdiff_t delta, bool grow) override;

  private:
    WordRange* ranges_;
    std::size_t count_;
};

struct POSSettingEntry {
    std::int32_t start = 0;  // from the source sentence start
    std::int32_t length = 0;
    std::u16string posName;

    friend bool operator==(const POSSettingEntry&, const POSSettingEntry&) = default;
};

class TextOffsetAdjuster_PosSetting : public TextOffsetAdjuster {
  public:
    explicit TextOffsetAdjuster_PosSetting(std::vector<POSSettingEntry>& settings)
        : settings_(settings) {}
    void Adjust(std::ptrdiff_t position, std::ptrdiff_t delta, bool grow) override;

  private:
    std::vector<POSSettingEntry>& settings_;
};

// Every source word of every entry (sourceSide true) or every target word.
class TextOffsetAdjuster_DictSourceInfo : public TextOffsetAdjuster {
  public:
    TextOffsetAdjuster_DictSourceInfo(SharedWordEntries& entries, bool sourceSide)
        : entries_(entries), sourceSide_(sourceSide) {}
    void Adjust(std::ptrdiff_t position, std::ptrdiff_t delta, bool grow) override;

  private:
    SharedWordEntries& entries_;
    bool sourceSide_;
};

// CR LF and lone CR become LF; the adjuster hears of each CR LF pair made one LF at the pair's
// position in the converted text. A CR that ends the text is reported in *pendingCR (when given)
// instead of being converted, so that a CR LF pair split between two reads counts once: pass the
// flag back with the next piece. adjuster may be null.
std::u16string ConvertNativeNewlines(std::u16string_view text, TextOffsetAdjuster* adjuster,
                                     bool* pendingCR = nullptr);

// Each LF becomes lineEnd (for example CR LF); the adjuster hears of each inserted character, as
// growing the range that starts at the line feed.
std::u16string ExpandLineFeeds(std::u16string_view text, TextOffsetAdjuster* adjuster,
                               std::u16string_view lineEnd = u"\r\n");

// The editor's forms: LF to CR LF (each CR reported at its own position), CR LF to LF (each
// pair reported one past the LF it becomes, so ranges from the LF on move back).
std::u16string ConvertLFToCRLF(std::u16string_view text, TextOffsetAdjuster* adjuster);
std::u16string ConvertCRLFToLF(std::u16string_view text, TextOffsetAdjuster* adjuster);
std::u16string ConvertLFToCRLFNoAdjust(std::u16string_view text);
// Replace the string by its converted form; null does nothing.
void ConvertLFToCRLFInPlace(std::u16string* text, TextOffsetAdjuster* adjuster);
void ConvertCRLFToLFInPlace(std::u16string* text, TextOffsetAdjuster* adjuster);
