#include "translation-editor/exchange/code_page_choices.h"

#include <algorithm>
#include <charconv>

#include "framework/code_page_names.h"
#include "framework/common_prefs.h"
#include "platform/win32/codepage.h"

CodePageChoices::CodePageChoices(std::vector<std::string> codePages, int uiLanguage) {
    // The display names are found by the number as the system spells it.
    std::vector<std::pair<UINT, std::string>> pages;
    for (std::string& text : codePages) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size() && value > 0)
            pages.emplace_back(static_cast<UINT>(value), std::move(text));
    }
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                pages.end());
    texts_.push_back(uiLanguage == kUILanguageJapanese ? u"<\u81EA\u52D5\u5909\u63DB>"
                                                       : u"** AUTOMATIC **");
    for (const auto& [number, text] : pages) {
        numbers_.push_back(number);
        texts_.push_back(CodePageDisplayName(text, uiLanguage));
    }
}

UINT CodePageChoices::CodePageOfChoice(std::size_t index) const {
    if (index == 0 || index > numbers_.size()) return GetACP();
    return numbers_[index - 1];
}
