// Compiles the readable lexical rule tables into "jelextbl.dic".
#include "tools/lextbl_compiler/lextbl_source.h"
#include "tools/table_compiler_main.h"

int main(int argc, char** argv) {
    return RunTableCompiler("compile_lextbl", argc, argv, [](const auto& sources) {
        return lextbl_compiler::WriteLextbl(lextbl_compiler::ParseLextblSources(sources));
    });
}
