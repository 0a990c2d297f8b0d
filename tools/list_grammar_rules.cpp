// Prints each rule of a grammar with the number the compiled tables give it:
// "N FILE LINE" a line, FILE without its folder. Transfer rules cite grammar
// rules by that number; scripts/renumber_grammar_references.py reads this.
#include <filesystem>
#include <iostream>

#include "tools/grammar_compiler/grammar_table_writer.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: list_grammar_rules SOURCE...\n";
        return 2;
    }
    try {
        const std::vector<std::filesystem::path> sources(argv + 1, argv + argc);
        const auto rules = ej::grammar_compiler::RulesInTableOrder(
            ej::grammar_compiler::ParseGrammarSources(sources));
        for (std::size_t n = 0; n < rules.size(); ++n)
            std::cout << n + 1 << ' ' << std::filesystem::path(rules[n].file).filename().string()
                      << ' ' << rules[n].line << '\n';
    } catch (const std::exception& e) {
        std::cerr << "list_grammar_rules: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
