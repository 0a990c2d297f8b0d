/*
 * Reads the translations out of a target-word record and maps part-of-speech texts to class codes.
 * WalkWordGroups parses the record and passes item groups to a callback, last statement first;
 * ForEachListWord turns a group into word numbers. The two list functions differ in how they drop
 * repeats: pick_target_word does so over the whole record, list_target_words within one group.
 */
#include "je-engine/transfer-rules/target_word_picking.h"

#include <algorithm>
#include <array>

#include "je-engine/transfer-rules/rule_program.h"

namespace je {
namespace {

using namespace rule_program;

// The order is part of the result: a key's index plus one is its class code. No key begins
// another, so order does not affect which one matches.
constexpr std::array<const char*, 12> kClassKeys{"v",  "n",   "adv", "adj", "det", "pre",
                                                 "cj", "itf", "fp",  "fs",  "dig", "aux"};

}  // namespace

namespace {

// Calls `group` (program, item list) for each word group of the record,
// statements from the last to the first, until it answers false; nothing
// for an empty or broken record.
template <class Group>
void WalkWordGroups(std::string_view record, Group group) {
    // The first two bytes are a size, high byte first; 00 00 marks an empty record, which is left
    // before the parser sees it.
    if (record.size() < 2) return;
    const std::size_t size =
        static_cast<unsigned char>(record[0]) << 8 | static_cast<unsigned char>(record[1]);
    if (size == 0) return;
    RuleProgram program;
    try {
        program = ReadRuleProgram(record);
    } catch (const RuleProgramFormatError&) {
        return;
    }
    bool more = true;
    for (auto item = program.body.rbegin(); more && item != program.body.rend(); ++item) {
        if (item->kind != RuleProgramItem::Kind::Statement || item->statement.action.empty())
            continue;
        try {
            RewriteTargetWordValues(item->statement.action, [&](std::string_view items) {
                // The rewrite cannot be stopped midway, so after a false answer the remaining
                // values of this action are passed over here, and the loop condition ends the
                // walk.
                if (more) more = group(program, items);
                return std::string(items);
            });
        } catch (const RuleProgramFormatError&) {
            // A malformed action costs only what is left of its own statement; groups already
            // delivered stay, and earlier statements are still walked.
            continue;
        }
    }
}

// The list words a group names, in order: the source word is none.
template <class Word>
void ForEachListWord(const RuleProgram& program, std::string_view items, Word word) {
    for (std::size_t at = 0; at < items.size(); ++at) {
        const auto number = static_cast<std::uint8_t>(items[at]);
        if (number == kSourceWordItem) {
            ++at;  // the kind byte
            continue;
        }
        if (number < program.words.size() && !program.words[number].empty()) word(number);
    }
}

}  // namespace

std::vector<std::string> pick_target_word(std::string_view record, std::size_t slots) {
    std::vector<std::string> picked;
    if (slots == 0) return picked;
    std::vector<bool> taken;
    WalkWordGroups(record, [&](const RuleProgram& program, std::string_view items) {
        taken.resize(program.words.size(), false);
        ForEachListWord(program, items, [&](std::uint8_t number) {
            // Repeats are found by word number, not by text.
            if (taken[number] || picked.size() == slots) return;
            taken[number] = true;
            picked.push_back(program.words[number].substr(0, kPickedWordBytes - 1));
        });
        return picked.size() < slots;
    });
    return picked;
}

std::vector<std::string> list_target_words(std::string_view record, std::size_t slotLimit) {
    std::vector<std::string> groups;
    bool ranOut = false;
    WalkWordGroups(record, [&](const RuleProgram& program, std::string_view items) {
        // The limit is tested when one more group arrives, so exactly `slotLimit` groups are kept,
        // and a further one discards the whole result.
        if (groups.size() >= slotLimit) {
            ranOut = true;
            return false;
        }
        std::vector<bool> taken(program.words.size(), false);
        std::string text;
        ForEachListWord(program, items, [&](std::uint8_t number) {
            if (taken[number]) return;
            taken[number] = true;
            const std::string& word = program.words[number];
            // The sum counts the line feed. A word that does not fit is left out, yet a shorter
            // one after it may still go in.
            if (text.size() + word.size() + 1 < kPickedWordBytes - 1) text += word + '\n';
        });
        groups.push_back(std::move(text));
        return true;
    });
    if (ranOut) groups.clear();
    return groups;
}

int target_pos_class_code(bool useTable, std::string_view pos) {
    if (!useTable) return 0;
    for (std::size_t i = 0; i < kClassKeys.size(); ++i) {
        const std::string_view key = kClassKeys[i];
        if (pos.substr(0, key.size()) == key) return static_cast<int>(i) + 1;
    }
    return 0;
}

std::string target_pos_class_name(int code, bool useTable) {
    if (!useTable || code < 1 || code > static_cast<int>(kClassKeys.size())) return "dflt";
    return kClassKeys[code - 1];
}

}  // namespace je
