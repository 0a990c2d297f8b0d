/*
 * Finds where a line's end mark starts and gives the text's size when there is none, which is how
 * EndsLine tells the two apart.
 */
#include "je-engine/layout/display_line.h"

#include "je-engine/layout/layout_text.h"

namespace je {

std::size_t DisplayLine::LineEndAt() const {
    if (!text.empty() && text.back() == '\n') return text.size() - 1;
    if (text.size() >= 2 && static_cast<unsigned char>(text[text.size() - 1]) == 0xFF &&
        static_cast<unsigned char>(text[text.size() - 2]) == 0xFF) {
        // The two bytes are the mark only if one character starts at the first of them.
        const std::size_t at = layout::PreviousCharStart(text, text.size());
        if (at == text.size() - 2) return at;
    }
    return text.size();
}

bool DisplayLine::EndsLine() const { return LineEndAt() != text.size(); }

}  // namespace je
