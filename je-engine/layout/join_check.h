// The dictionary check of the layout conversion: whether the text before a
// break and the text after it form words across it, so that the break only
// served the layout. Also the period conversion, which asks the same
// analysis whether a period ends a sentence.
#pragma once

#include <string>
#include <string_view>

#include "je-engine/layout/layout_analysis.h"

namespace je {

// The last chunk of a line (before its line end and trailing blanks): a run
// of characters that are not hiragana followed by a run of hiragana, never
// across a separator (space, comma, full-width space, "、", "。", "，",
// paragraph mark).
std::string layout_line_tail(std::string_view line);
// The head of a line from byte `from`: up to the line end, through the first
// comma, "、" or "，", and before the second change from hiragana to another
// character.
std::string layout_line_head(std::string_view line, std::size_t from);

class DictionaryJoinCheck {
  public:
    DictionaryJoinCheck(LayoutAnalysis& analysis, bool periodStyle)
        : analysis_(analysis), periodStyle_(periodStyle) {}

    // Whether the end text joins the head text; either empty: no.
    bool Joins(std::string_view end, std::string_view head);

    // In period style, a "." or "．" that ends a sentence-final word becomes
    // "。" in place.
    void ConvertPeriods(std::string& line);

    LayoutAnalysis& Analysis() { return analysis_; }

  private:
    // A word ending at the chunk's end is in a sentence-final form.
    bool EndsSentence(std::string_view chunk);

    LayoutAnalysis& analysis_;
    bool periodStyle_;
    std::vector<LatticeWord> words_;
};

}  // namespace je
