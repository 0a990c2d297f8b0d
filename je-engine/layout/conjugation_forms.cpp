#include "je-engine/layout/conjugation_forms.h"

#include <array>

namespace je {

namespace {

struct Row {
    std::string_view conjugation;
    LayoutForms forms;
};

// An ending that conjugates itself (た, ない, ます, う) ends in its
// sentence-final form; a particle taken in (て, ば) has no form.
constexpr std::array kForms{
    Row{"base", {"si", "si"}},  // 書く, 高い
    Row{"pot", {"si", "si"}},   // 書ける, a one-step verb in its base form
    Row{"da", {"si", "si"}},    // 静かだ
    Row{"ta", {"yot", "si"}},   // 書い|た
    Row{"nai", {"mi", "si"}},   // 書か|ない
    Row{"masu", {"yo", "si"}},  // 書き|ます
    Row{"vol", {"mi", "si"}},   // 書こ|う
    Row{"te", {"yot", "nil"}},  // 書い|て
    Row{"ba", {"ka", "nil"}},   // 書け|ば
    Row{"stem", {"yo", "yo"}},  // 書き
    Row{"ku", {"yo", "yo"}},    // 高く
    Row{"ni", {"yo", "yo"}},    // 静かに
    Row{"irr", {"mi", "mi"}},   // 書か
    Row{"imp", {"me", "me"}},   // 書け
    Row{"na", {"ta", "ta"}},    // 静かな
};

}  // namespace

LayoutForms layout_conjugation_forms(std::string_view conjugation) {
    for (const Row& row : kForms)
        if (row.conjugation == conjugation) return row.forms;
    return {conjugation, conjugation};
}

}  // namespace je
