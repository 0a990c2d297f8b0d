// Compiles transfer source files into the transfer's tables.
#include "tools/table_compiler_main.h"
#include "tools/transfer_compiler/transfer_source.h"

int main(int argc, char** argv) {
    return RunTableCompiler("compile_transfer", argc, argv, [](const auto& sources) {
        return ej::transfer_compiler::WriteTransferTables(
            ej::transfer_compiler::ParseTransferSources(sources));
    });
}
