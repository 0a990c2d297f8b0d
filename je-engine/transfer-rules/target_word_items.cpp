/*
 * Rewrites and reads the word items that a rule program's actions carry. ForEachItem decodes one
 * item text, ForEachAction finds the statements that have actions, and RewriteTargetWordValues
 * hands the items to a callback. ResolveSourceWordItems keeps the rewritten actions and writes a
 * new record from them, while TargetWordLines only gathers words on the way.
 */
#include "je-engine/transfer-rules/target_word_items.h"

#include <algorithm>

namespace je {
namespace {

using namespace rule_program;

// Walks the items of one "TW" text: `word` gets each list number, `source`
// each source-word item's kind.
template <typename Word, typename Source>
void ForEachItem(std::string_view items, std::size_t wordCount, Word word, Source source) {
    for (std::size_t at = 0; at < items.size(); ++at) {
        const auto item = static_cast<std::uint8_t>(items[at]);
        // An item is one byte, or two when it starts with kSourceWordItem. The marker is tested
        // first because the byte after it is a kind and must not be read as a word number.
        if (item == kSourceWordItem) {
            if (++at == items.size()) throw RuleProgramFormatError("target-word item is cut short");
            source(static_cast<std::uint8_t>(items[at]));
        } else if (item <= kMaxItemWord && item < wordCount) {
            word(item);
        } else {
            throw RuleProgramFormatError("target-word item names no word");
        }
    }
}

template <typename Visit>
void ForEachAction(RuleProgram& program, Visit visit) {
    for (auto& item : program.body) {
        if (item.kind == RuleProgramItem::Kind::Statement && !item.statement.action.empty())
            visit(item.statement.action);
    }
}

}  // namespace

std::string ResolveSourceWordItems(std::string_view record, std::string_view sourceWordTarget) {
    RuleProgram program = ReadRuleProgram(record);
    // Numbers in the record are checked against the list as it was read, so words appended below
    // do not make a bad number valid.
    const std::size_t listed = program.words.size();
    auto resolve = [&](std::string_view items) {
        std::string out;
        ForEachItem(
            items, listed, [&](std::uint8_t word) { out += static_cast<char>(word); },
            [&](std::uint8_t kind) {
                if (kind != kSourceWordItself) {
                    out += static_cast<char>(kSourceWordItem);
                    out += static_cast<char>(kind);
                    return;
                }
                if (sourceWordTarget.empty()) return;
                const auto found =
                    std::find(program.words.begin(), program.words.end(), sourceWordTarget);
                // Taken before emplace_back, which may move the list and leave `found` dangling.
                // When nothing is found this equals the old size, the index the appended word
                // gets: 3 for a list of three.
                const std::size_t number = found - program.words.begin();
                if (number > kMaxItemWord)
                    throw RuleProgramFormatError("rule word list too long for the source word");
                if (found == program.words.end()) program.words.emplace_back(sourceWordTarget);
                out += static_cast<char>(number);
            });
        return out;
    };
    ForEachAction(program,
                  [&](std::string& action) { action = RewriteTargetWordValues(action, resolve); });
    return WriteRuleProgram(program);
}

std::string TargetWordLines(const RuleProgram& program, std::string_view sourceWordTarget) {
    std::string lines;
    auto collect = [&](std::string_view items) {
        ForEachItem(
            items, program.words.size(),
            [&](std::uint8_t word) { (lines += program.words[word]) += kWordSeparator; },
            [&](std::uint8_t kind) {
                if (kind == kSourceWordItself) (lines += sourceWordTarget) += kWordSeparator;
            });
        return std::string(items);
    };
    // ForEachAction hands out actions that may be changed, so it gets a copy. The rewritten texts
    // are dropped; `collect` matters only for what it adds to `lines`.
    RuleProgram copy = program;
    ForEachAction(copy, [&](std::string& action) { RewriteTargetWordValues(action, collect); });
    return lines;
}

}  // namespace je
