#include "je-engine/transfer-rules/target_word_picking.h"

#include <algorithm>
#include <array>

#include "je-engine/transfer-rules/rule_program.h"

namespace je {
namespace {

using namespace rule_program;

constexpr std::array<const char*, 12> kClassKeys{"v",  "n",   "adv", "adj", "det", "pre",
                                                 "cj", "itf", "fp",  "fs",  "dig", "aux"};

}  // namespace

std::vector<std::string> pick_target_word(std::string_view record, std::size_t slots) {
    std::vector<std::string> picked;
    if (record.size() < 2 || slots == 0) return picked;
    const std::size_t size =
        static_cast<unsigned char>(record[0]) << 8 | static_cast<unsigned char>(record[1]);
    if (size == 0) return picked;
    RuleProgram program;
    try {
        program = ReadRuleProgram(record);
    } catch (const RuleProgramFormatError&) {
        return picked;
    }
    std::vector<bool> taken(program.words.size(), false);
    for (auto item = program.body.rbegin(); item != program.body.rend(); ++item) {
        if (item->kind != RuleProgramItem::Kind::Statement || item->statement.action.empty())
            continue;
        try {
            RewriteTargetWordValues(item->statement.action, [&](std::string_view items) {
                for (std::size_t at = 0; at < items.size(); ++at) {
                    const auto number = static_cast<std::uint8_t>(items[at]);
                    if (number == kSourceWordItem) {
                        ++at;  // the kind byte: the source word is no list word
                        continue;
                    }
                    if (number >= program.words.size() || taken[number] ||
                        program.words[number].empty() || picked.size() == slots)
                        continue;
                    taken[number] = true;
                    picked.push_back(program.words[number].substr(0, kPickedWordBytes - 1));
                }
                return std::string(items);
            });
        } catch (const RuleProgramFormatError&) {
            continue;
        }
        if (picked.size() == slots) break;
    }
    return picked;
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
