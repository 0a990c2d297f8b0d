/*
 * Turns a stored rule program into nested TransferRule objects for one word. rule_statement_next
 * decodes a statement against the word, its parts are put together as rule text, and
 * lexical_rule_from_text parses that text. A statement's block is read by recursion on the same
 * reader, so the reader has to end up past the block whether the rule is kept or not.
 */
#include "je-engine/transfer/lexical_rules.h"

#include "je-engine/transfer-rules/rule_program_format.h"
#include "je-engine/transfer-rules/rule_program_steps.h"
#include "je-engine/transfer/transfer_passes.h"

namespace je {
namespace {

using namespace rule_program;

std::string_view Separator(std::uint8_t kind) {
    switch (kind) {
        case kKindTransferSlash:
            return "//";
        case kKindTransferAnd:
            return "/&";
        case kKindTransferHash:
            return "/#";
        default:
            return "/";
    }
}

// Reads statements up to the end or the "}" of the block it is in (left unread).
void ReadRules(RuleProgramReader& reader, std::string_view word, std::vector<TransferRule>& out) {
    for (;;) {
        RuleStatementTexts texts;
        const int result = rule_statement_next(reader, 0, word, {}, texts);
        if (result < 0) return;
        const bool skipKind = texts.kind == kKindSkip || texts.kind == kKindSkipDouble;
        if (result == 1 || skipKind) {
            // The block belongs to the rejected statement; left unskipped, its statements would be
            // read as siblings.
            if (texts.blockPosition >= 0) rule_block_skip(reader);
            continue;
        }
        // An empty target is written as "#", so the text keeps its source=target form.
        const std::string text =
            texts.source + "=" + (texts.target.empty() ? std::string("#") : texts.target) +
            std::string(Separator(texts.kind)) + "[" + texts.condition + "][" +
            rule_actions_text(reader, texts.actionPosition, texts.actionLength) + "]";
        TransferRule rule;
        const bool read = lexical_rule_from_text(text, rule) == 0;
        if (texts.blockPosition >= 0) {
            // The block is read even when the rule did not parse, which brings the reader to the
            // closing brace; the sub-rules are then dropped with the rule.
            ReadRules(reader, word, rule.subRules);
            rule_block_skip(reader);  // its "}"
        }
        if (read) out.push_back(std::move(rule));
    }
}

}  // namespace

std::vector<TransferRule> lexical_rules_of_program(std::string_view program,
                                                   const RuleNameTables& names,
                                                   const NodeFeatures& word) {
    RuleProgramReader reader;
    std::size_t total = 0;
    rule_program_open(reader, program, total);
    reader.names = names;
    std::vector<TransferRule> rules;
    ReadRules(reader, word.sw, rules);
    return rules;
}

}  // namespace je
