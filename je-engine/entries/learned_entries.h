// The registration text of a target word the user chose in translation
// (learning), stored in the user dictionary when asked.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace je {

// Mode 2 takes the code string from the first of `dictionaryTexts` that
// begins with the word, TAB and the part of speech followed by "," or 0x02
// (its rest cut at 0x02, then at 0x01), else builds it from the property
// text, and joins it with ","; other modes need a part of speech beginning
// "adj", "adv", "n" or "v" and append the codes directly. 0, -1 on a bad
// argument, or with `registerFlag` the result of udic_add_locked.
int learn_registration_text(bool registerFlag, const std::filesystem::path& userDictionary,
                            std::string_view sourceWord, std::string_view posCode,
                            std::string_view englishWord, std::string_view targetPos,
                            std::string_view properties, int mode,
                            const std::vector<std::string>& dictionaryTexts, std::string& out);

// What analysis gives of one headword of the source word.
struct LearnRecord {
    std::uint32_t entryNumber = 0;
    std::string posCode;
    std::string targetText;                    // the record's own target lines
    std::array<std::string, 3> targetRecords;  // target-word records (empty: none)
};

// Whether the chosen word is a target word of the source word's dictionary
// entries: -1 when no candidate of its class is the word, or several that
// cannot be told apart; else 1 when the entry of the chosen candidate has
// bits 22 and 23 of its number set, 0 when not.
int learn_entry_kind(const std::vector<LearnRecord>& records, std::string_view englishWord,
                     std::string_view englishPos);

// The learned template text of (source word, code) whose target word and
// part of speech are the chosen ones: texts of the first kind of look-up
// first, then of the second; 1 with the text, else 0.
int learn_tem_text_find(std::string_view sourceWord, std::string_view code,
                        std::string_view englishWord, std::string_view targetPos, std::string& out);

}  // namespace je
