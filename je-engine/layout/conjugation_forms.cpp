#include "je-engine/layout/conjugation_forms.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/win32/codepage.h"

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

// Function words in their sentence-final form, alone or closing a fixed
// expression the function-word dictionary keeps whole.
constexpr std::array kFinalFunctionWords{
    "です", "ます", "だ",     "た",     "する",     "ない",     "ん",     "ぬ",   "う",
    "まい", "たい", "れる",   "られる", "せる",     "させる",   "いる",   "おく", "しまう",
    "いく", "みる", "のです", "んです", "でしょう", "ましょう", "だろう",
};

struct FunctionWords {
    std::string pos = Euc("機能");
    std::vector<std::string> finals;

    static std::string Euc(std::string_view utf8) {
        return ::WideToMultiByte(20932, ::Utf8ToUtf16(utf8));
    }
    FunctionWords() {
        for (const char* word : kFinalFunctionWords) finals.push_back(Euc(word));
    }
    bool Final(std::string_view surface) const {
        return std::find(finals.begin(), finals.end(), surface) != finals.end();
    }
};

const FunctionWords& Functions() {
    static const FunctionWords words;
    return words;
}

}  // namespace

LayoutForms layout_conjugation_forms(std::string_view conjugation) {
    for (const Row& row : kForms)
        if (row.conjugation == conjugation) return row.forms;
    return {conjugation, conjugation};
}

LayoutForms layout_word_forms(std::string_view pos, std::string_view surface,
                              std::string_view conjugation) {
    if (conjugation == "nil" && pos == Functions().pos && Functions().Final(surface))
        return {"si", "si"};
    return layout_conjugation_forms(conjugation);
}

}  // namespace je
