// Compiles grammar source files into the parser's grammar tables.
#include "tools/grammar_compiler/grammar_table_writer.h"
#include "tools/table_compiler_main.h"

int main(int argc, char** argv) {
    return RunTableCompiler("compile_grammar", argc, argv, [](const auto& sources) {
        return ej::grammar_compiler::WriteGrammarTables(
            ej::grammar_compiler::ParseGrammarSources(sources));
    });
}
