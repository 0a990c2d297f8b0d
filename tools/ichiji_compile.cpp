// Compiles word-order rules into "ichij.dic": ichiji_compile SOURCE OUTPUT
// [LEXTBL]. The property names of word conditions come from the lexical
// rule table (jelextbl.dic) when one is given.
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/rules/lexical_table.h"
#include "tools/ichiji_compiler/ichiji_compiler.h"

// Exit codes are 0 for success or for --help alone, 1 when the lexical table can't be read or the
// compilation fails, and 2 for wrong arguments.
int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || std::strcmp(argv[1], "--help") == 0) {
        std::cerr
            << "usage: ichiji_compile SOURCE OUTPUT [JELEXTBL]\n"
               "Compiles word-order rules (sections @O1, @O2, @F, @OV; rules separated by #)\n"
               "into a word-order dictionary.\n";
        return argc == 2 && std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
    }
    std::vector<std::string> names;
    if (argc == 4) {
        LexicalTable table{};
        if (load_lextbl_file(table, -1, argv[3]) != 0) {
            std::cerr << "ichiji_compile: cannot read the lexical table " << argv[3] << '\n';
            return 1;
        }
        // A name's position becomes its property number, so empty slots are kept too. strnlen
        // allows for a name that fills its slot without a NUL, and the names are copied before the
        // table is unloaded.
        if (const RuleNameSlot* slots = lextbl_condition_names(table)) {
            for (int k = 0; k < 23; ++k)
                names.emplace_back(slots[k], strnlen(slots[k], sizeof slots[k]));
        }
        unload_lextbl(table);
    }
    const ichiji_compiler::PropertyNames properties(std::move(names));
    // Only a source name ending in exactly ".utf8" is converted from UTF-8.
    return ichiji_compiler::ichiji_compile_file(argv[1], argv[2], properties, std::cout,
                                                std::string_view(argv[1]).ends_with(".utf8")) == 0
               ? 0
               : 1;
}
