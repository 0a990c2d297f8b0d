// Compiles a rule folder's transfer sources, in the order its list gives, into
// the transfer's tables.
#include "tools/table_compiler_main.h"
#include "tools/transfer_compiler/transfer_source.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: compile_transfer OUTPUT ORDER_LIST\n";
        return 2;
    }
    return RunTableCompiler("compile_transfer", argc, argv, [](const auto& sources) {
        namespace tc = ej::transfer_compiler;
        return tc::WriteTransferTables(tc::ParseTransferSources(tc::ReadCompileOrder(sources[0])));
    });
}
