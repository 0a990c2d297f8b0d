// The layout rules read conjugation forms by their short names: "mi"
// irrealis, "yo" continuative, "yot" continuative before た and て, "si"
// sentence-final, "ta" attributive, "ka" conditional, "me" imperative, "nil"
// none. The analysis keeps a verb or adjective whole with the ending it takes
// in and names it by that ending ("base", "ta", "ba"...), so one analysis
// word stands for a stem in one form followed by an ending in another.
#pragma once

#include <string_view>

namespace je {

struct LayoutForms {
    std::string_view lead;  // the form the word begins in (its stem)
    std::string_view last;  // the form of its last piece, where it ends
};

// The forms of an analysis conjugation name; a name the table does not know
// stands for both.
LayoutForms layout_conjugation_forms(std::string_view conjugation);

// The forms of an analysis word (EUC-JP part of speech and surface). The
// analysis's function words ("機能") carry no conjugation, so an auxiliary
// among them that ends a sentence as it stands (です, ます, た...) is named
// by its surface.
LayoutForms layout_word_forms(std::string_view pos, std::string_view surface,
                              std::string_view conjugation);

}  // namespace je
