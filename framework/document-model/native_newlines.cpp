#include "framework/document-model/native_newlines.h"

std::u16string ConvertNativeNewlines(std::u16string_view text, TextOffsetAdjuster* adjuster,
                                     bool* pendingCR) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    if (pendingCR && *pendingCR) {
        // The CR of the previous piece is this piece's first line feed.
        *pendingCR = false;
        out += u'\n';
        if (!text.empty() && text[0] == u'\n') {
            if (adjuster) adjuster->Adjust(0, -1, false);
            i = 1;
        }
    }
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'\r') {
            out += c;
            continue;
        }
        if (i + 1 == text.size() && pendingCR) {
            *pendingCR = true;
            break;
        }
        if (i + 1 < text.size() && text[i + 1] == u'\n') {
            if (adjuster) adjuster->Adjust(static_cast<std::ptrdiff_t>(out.size()), -1, false);
            ++i;
        }
        out += u'\n';
    }
    return out;
}

std::u16string ExpandLineFeeds(std::u16string_view text, TextOffsetAdjuster* adjuster,
                               std::u16string_view lineEnd) {
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c != u'\n') {
            out += c;
            continue;
        }
        for (std::size_t k = 1; k < lineEnd.size(); ++k)
            if (adjuster) adjuster->Adjust(static_cast<std::ptrdiff_t>(out.size()), 1, true);
        out += lineEnd;
    }
    return out;
}

void ShiftRange(WordRange* range, std::ptrdiff_t position, std::ptrdiff_t delta, bool grow) {
    // Offsets wrap as 32-bit unsigned values: out-of-range input stays defined.
    const auto start = static_cast<std::uint32_t>(range->start);
    const auto length = static_cast<std::uint32_t>(range->length);
    const auto at = static_cast<std::uint32_t>(position);
    const auto by = static_cast<std::uint32_t>(delta);
    if (start < at) {
        if (start + length > at) range->length = static_cast<std::int32_t>(length + by);
    } else if (grow && start < at + by) {
        range->length = static_cast<std::int32_t>(length + by);
    } else {
        range->start = static_cast<std::int32_t>(start + by);
    }
}

void TextOffsetAdjuster_TextRange::Adjust(std::ptrdiff_t position, std::ptrdiff_t delta,
                                          bool grow) {
    for (std::size_t i = 0; i < count_; ++i) ShiftRange(&ranges_[i], position, delta, grow);
}

void TextOffsetAdjuster_PosSetting::Adjust(std::ptrdiff_t position, std::ptrdiff_t delta,
                                           bool grow) {
    for (POSSettingEntry& s : settings_) {
        WordRange r{s.start, s.length};
        ShiftRange(&r, position, delta, grow);
        s.start = r.start;
        s.length = r.length;
    }
}

void TextOffsetAdjuster_DictSourceInfo::Adjust(std::ptrdiff_t position, std::ptrdiff_t delta,
                                               bool grow) {
    for (SharedWordEntry& e : entries_)
        for (WordRange& r : sourceSide_ ? e.sourceRanges : e.targetRanges)
            ShiftRange(&r, position, delta, grow);
}

namespace {

// The editor reports a joined CR LF one past the LF it becomes.
class OnePastAdjuster : public TextOffsetAdjuster {
  public:
    explicit OnePastAdjuster(TextOffsetAdjuster* inner) : inner_(inner) {}
    void Adjust(std::ptrdiff_t position, std::ptrdiff_t delta, bool grow) override {
        if (inner_) inner_->Adjust(position + 1, delta, grow);
    }

  private:
    TextOffsetAdjuster* inner_;
};

}  // namespace

std::u16string ConvertLFToCRLF(std::u16string_view text, TextOffsetAdjuster* adjuster) {
    return ExpandLineFeeds(text, adjuster, u"\r\n");
}

std::u16string ConvertCRLFToLF(std::u16string_view text, TextOffsetAdjuster* adjuster) {
    OnePastAdjuster shifted(adjuster);
    return ConvertNativeNewlines(text, &shifted);
}

std::u16string ConvertLFToCRLFNoAdjust(std::u16string_view text) {
    return ConvertLFToCRLF(text, nullptr);
}

void ConvertLFToCRLFInPlace(std::u16string* text, TextOffsetAdjuster* adjuster) {
    if (text) *text = ConvertLFToCRLF(*text, adjuster);
}

void ConvertCRLFToLFInPlace(std::u16string* text, TextOffsetAdjuster* adjuster) {
    if (text) *text = ConvertCRLFToLF(*text, adjuster);
}
