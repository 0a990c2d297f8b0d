// The engine's transfer rules cite grammar rules as "grammar-rule N line L".
// A grammar rule added anywhere renumbers the rules after it, so every citation
// is checked against the grammar it was written for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tools/grammar_compiler/grammar_table_writer.h"
#include "tools/transfer_compiler/transfer_source.h"

namespace ej {
namespace {

std::vector<std::filesystem::path> GrammarSources() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZT_SOURCE_DIR) +
                                                                 "/data/ej/grammar/english"))
        if (entry.path().extension() == ".gram") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(GrammarReferences, EveryCitedRuleIsOnTheCitedLine) {
    const std::vector<grammar_compiler::SourceRule> rules = grammar_compiler::RulesInTableOrder(
        grammar_compiler::ParseGrammarSources(GrammarSources()));
    const transfer_compiler::TransferSource transfer =
        transfer_compiler::ParseTransferSources(transfer_compiler::ReadCompileOrder(
            std::string(ZT_SOURCE_DIR) + "/data/ej/transfer/japanese/" +
            transfer_compiler::kCompileOrderFile));
    ASSERT_FALSE(transfer.annotations.empty());
    for (const transfer_compiler::SourceAnnotation& a : transfer.annotations) {
        ASSERT_GE(a.grammarRule, 1);
        ASSERT_LE(a.grammarRule, rules.size()) << "grammar-rule " << a.grammarRule;
        const grammar_compiler::SourceRule& rule = rules[a.grammarRule - 1];
        EXPECT_EQ(rule.line, a.grammarLine)
            << "grammar-rule " << a.grammarRule << " line " << a.grammarLine << ": that rule is "
            << std::filesystem::path(rule.file).filename().string() << ":" << rule.line
            << " (scripts/renumber_grammar_references.py renumbers the citations)";
    }
}

}  // namespace
}  // namespace ej
