#include "je-engine/entries/learned_entries.h"

#include "je-engine/entries/entry_operations.h"
#include "je-engine/entries/entry_vocabulary.h"
#include "je-engine/entries/inflection_codes.h"

namespace je {
namespace {

// "adj" or "adv" (three letters) or "n" or "v" (one), or empty.
std::string_view RowPos(std::string_view pos) {
    if (pos.starts_with("adj") || pos.starts_with("adv")) return pos.substr(0, 3);
    if (pos.starts_with("n") || pos.starts_with("v")) return pos.substr(0, 1);
    return {};
}

}  // namespace

int learn_registration_text(bool registerFlag, const std::filesystem::path& userDictionary,
                            std::string_view sourceWord, std::string_view posCode,
                            std::string_view englishWord, std::string_view targetPos,
                            std::string_view properties, int mode,
                            const std::vector<std::string>& dictionaryTexts, std::string& out) {
    out.clear();
    for (char c : englishWord)
        if (static_cast<unsigned char>(c) >= 0x80) return -1;
    const RegistrationRow* row = registration_row_by_english(RowPos(targetPos));
    if (row == nullptr) return -1;
    std::string text;
    if (mode == 2) {
        const std::string head = std::string(englishWord) + '\t' + std::string(targetPos);
        std::string codes;
        bool found = false;
        for (const auto& stored : dictionaryTexts) {
            if (!stored.starts_with(head) || stored.size() == head.size()) continue;
            const char next = stored[head.size()];
            if (next != ',' && next != '\x02') continue;
            codes = stored.substr(head.size() + 1);
            codes = codes.substr(0, codes.find('\x02'));
            codes = codes.substr(0, codes.find('\x01'));
            found = true;
            break;
        }
        if (!found && inflection_codes_build(properties, englishWord, row->englishPos, codes) != 0)
            return -1;
        text = head + ',' + codes;
    } else {
        std::string codes;
        if (inflection_codes_build(properties, englishWord, row->englishPos, codes) != 0) return -1;
        text = std::string(englishWord) + '\t' + row->englishPos + codes;
    }
    if (!registerFlag) {
        out = std::move(text);
        return 0;
    }
    return udic_add_locked(userDictionary, std::string(sourceWord), text, std::string(posCode),
                           row->classLetter);
}

}  // namespace je
