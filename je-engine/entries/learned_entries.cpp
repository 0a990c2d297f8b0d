/*
 * Handles a target word picked during translation: it tells whether the word belongs to a learned
 * entry, composes the text to register for it, and finds a template text already learned. Target
 * lines have the form word, TAB, part of speech, optionally followed by codes, and the functions
 * here compare or build that form. The three public functions are independent of each other;
 * registration can write to the user dictionary, while the other two only look up.
 */
#include "je-engine/entries/learned_entries.h"

#include "je-engine/auxdic/template_dic.h"
#include "je-engine/entries/entry_operations.h"
#include "je-engine/entries/entry_vocabulary.h"
#include "je-engine/entries/inflection_codes.h"
#include "je-engine/rules/target_word_record.h"
#include "je-engine/transfer-rules/target_word_picking.h"

namespace je {
namespace {

// "adj" or "adv" (three letters) or "n" or "v" (one), or empty.
std::string_view RowPos(std::string_view pos) {
    // Reduces longer names to the keys of the registration rows: "adverb" gives "adv" and "noun"
    // gives "n". Anything else, such as "pre", gives an empty key.
    if (pos.starts_with("adj") || pos.starts_with("adv")) return pos.substr(0, 3);
    if (pos.starts_with("n") || pos.starts_with("v")) return pos.substr(0, 1);
    return {};
}

constexpr std::size_t kMaxSlots = 100;
constexpr std::uint32_t kLearnedEntryBits = 3u << 22;

struct Slot {
    std::string word;
    std::string className;
    // Index into the records given to learn_entry_kind, used later to reach the entry's code and
    // number.
    std::size_t record;
};

// Word and part-of-speech text of a target line.
std::pair<std::string, std::string> WordAndPos(std::string_view line) {
    // Only the first line counts. "study", TAB, "v,CGIQ" gives "study" and "v", but codes attached
    // without a comma, as in "vVSIE", stay in the part of speech.
    line = line.substr(0, line.find('\n'));
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return {std::string(line), {}};
    const std::string_view pos = line.substr(tab + 1);
    return {std::string(line.substr(0, tab)),
            std::string(pos.substr(0, pos.find_first_of(",\x01\x02")))};
}

std::string ClassOf(std::string_view pos) {
    return target_pos_class_name(target_pos_class_code(true, pos), true);
}

}  // namespace

// Collects candidates from each record in order, its own target text before its target-word
// records, and keeps those whose word and class both match. Classes are compared rather than the
// texts, so "verb" can match a candidate marked "v".
int learn_entry_kind(const std::vector<LearnRecord>& records, std::string_view englishWord,
                     std::string_view englishPos) {
    std::vector<Slot> slots;
    auto add = [&](std::string_view line, std::size_t record) {
        // Candidates past the hundredth are dropped silently, so a match beyond that point is not
        // seen.
        if (slots.size() == kMaxSlots) return;
        auto [word, pos] = WordAndPos(line);
        slots.push_back({std::move(word), ClassOf(pos), record});
    };
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (!records[r].targetText.empty()) add(records[r].targetText, r);
        for (const auto& stored : records[r].targetRecords)
            for (const auto& word : pick_target_word(stored, kMaxSlots)) add(word, r);
    }
    const std::string chosenClass = ClassOf(englishPos);
    std::size_t best = 0;
    std::vector<std::size_t> tied;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // An empty englishWord scores 0 even against an empty candidate, so it always ends in -1.
        const std::size_t score = slots[i].className == chosenClass && slots[i].word == englishWord
                                      ? englishWord.size()
                                      : 0;
        if (score == 0 || score < best) continue;
        if (score > best) tied.clear();
        best = score;
        tied.push_back(i);
    }
    if (tied.empty()) return -1;
    if (tied.size() > 1) {
        // Ties are one candidate only when they name the same word of entries
        // with the same code and of one class.
        for (std::size_t i = 1; i < tied.size(); ++i) {
            // Comparing neighbours is enough, since equality carries along the whole list.
            const Slot& a = slots[tied[i - 1]];
            const Slot& b = slots[tied[i]];
            if (a.word != b.word || records[a.record].posCode != records[b.record].posCode ||
                a.className != b.className)
                return -1;
        }
    }
    // Entry numbers are not compared among ties, so the earliest candidate's record decides the
    // result.
    const std::uint32_t number = records[slots[tied.front()].record].entryNumber;
    // Both bits have to be set; one alone gives 0.
    return (number & kLearnedEntryBits) == kLearnedEntryBits ? 1 : 0;
}

int learn_registration_text(bool registerFlag, const std::filesystem::path& userDictionary,
                            std::string_view sourceWord, std::string_view posCode,
                            std::string_view englishWord, std::string_view targetPos,
                            std::string_view properties, int mode,
                            const std::vector<std::string>& dictionaryTexts, std::string& out) {
    out.clear();
    for (char c : englishWord)
        if (static_cast<unsigned char>(c) >= 0x80) return -1;
    // Looked up before the mode is considered, so a part of speech without a row is refused in
    // mode 2 as well.
    const RegistrationRow* row = registration_row_by_english(RowPos(targetPos));
    if (row == nullptr) return -1;
    std::string text;
    if (mode == 2) {
        const std::string head = std::string(englishWord) + '\t' + std::string(targetPos);
        std::string codes;
        bool found = false;
        for (const auto& stored : dictionaryTexts) {
            // The TAB inside the head keeps "study" from matching "studying", and the check of the
            // next character keeps "v" from matching a longer part of speech.
            if (!stored.starts_with(head) || stored.size() == head.size()) continue;
            const char next = stored[head.size()];
            if (next != ',' && next != '\x02') continue;
            codes = stored.substr(head.size() + 1);
            codes = codes.substr(0, codes.find('\x02'));
            // Drops the irregular-form slots, so a text with "CGIQ" and four 0x01 marks yields
            // just "CGIQ". Codes built from the properties below keep their marks.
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
        // Uses the row's short name, not the caller's, so "book" with "noun" becomes "book", TAB,
        // "nCQS". Mode 2 keeps the caller's text.
        text = std::string(englishWord) + '\t' + row->englishPos + codes;
    }
    if (!registerFlag) {
        out = std::move(text);
        return 0;
    }
    // The composed text goes to the dictionary only; out stays empty on this path, whatever the
    // result.
    return udic_add_locked(userDictionary, std::string(sourceWord), text, std::string(posCode),
                           row->classLetter);
}

int learn_tem_text_find(std::string_view sourceWord, std::string_view code,
                        std::string_view englishWord, std::string_view targetPos,
                        std::string& out) {
    constexpr std::size_t kMaxTexts = 100;
    // The look-ups take C strings, and a string_view need not end in a null byte.
    const std::string word(sourceWord), pos(code);
    // Both lists are fetched before the first is searched, each with its own limit of 100 texts.
    for (const auto& texts : {tem_list_visible(word.c_str(), pos.c_str(), kMaxTexts),
                              tem_list_registered(word.c_str(), pos.c_str(), kMaxTexts)}) {
        for (const std::string& text : texts) {
            std::string english, target;
            // A line that does not parse is skipped and the search goes on. When nothing matches,
            // out keeps what the caller had in it.
            if (tw_parse_line(text, english, target) < 0) continue;
            if (english == englishWord && target == targetPos) {
                out = text;
                return 1;
            }
        }
    }
    return 0;
}

}  // namespace je
