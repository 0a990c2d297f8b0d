// Compiles the filter rules into "jfilrule.dic", or lists a compiled file:
//   filter_rule_compile SOURCE OUTPUT [JELEXTBL]   (a SOURCE ending in ".utf8"
//                                                   is read as UTF-8)
//   filter_rule_compile --list FILE
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/rules/lexical_table.h"
#include "platform/win32/atomic_file.h"
#include "platform/win32/codepage.h"
#include "tools/filter_rule_compiler/filter_rule_source.h"

namespace {

// Binary mode keeps a compiled file's bytes exact for --list. In a source it also keeps the CR of
// CRLF lines, which the rule compiler trims.
std::string ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    // The argc test comes first because the others read argv[1]. Help returns 0, wrong usage 2,
    // and a failure further down 1.
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 ||
        (std::strcmp(argv[1], "--list") == 0 && argc != 3) ||
        (std::strcmp(argv[1], "--list") != 0 && (argc < 3 || argc > 4))) {
        std::cerr << "usage: filter_rule_compile SOURCE OUTPUT [JELEXTBL]\n"
                     "       filter_rule_compile --list FILE\n";
        return argc >= 2 && std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
    }
    try {
        if (std::strcmp(argv[1], "--list") == 0) {
            const std::string bytes = ReadAll(argv[2]);
            const std::string listing =
                filter_rule_compiler::ListFilterRules({bytes.begin(), bytes.end()});
            std::cout << Utf16ToUtf8(MultiByteToWide(20932, listing));
            return 0;
        }
        std::vector<std::string> names;
        // Without JELEXTBL the list stays empty, and the name slots of the compiled file stay
        // zero.
        if (argc == 4) {
            LexicalTable table{};
            if (load_lextbl_file(table, -1, argv[3]) != 0)
                throw std::runtime_error(std::string("cannot read the lexical table ") + argv[3]);
            // strnlen stops at the slot's size, so a name that fills its slot needs no NUL. The
            // strings are copies and outlive the unload below.
            if (const RuleNameSlot* slots = lextbl_condition_names(table))
                for (int k = 0; k < 23; ++k)
                    names.emplace_back(slots[k], strnlen(slots[k], sizeof slots[k]));
            unload_lextbl(table);
        }
        std::string source = ReadAll(argv[1]);
        // The compiler works on bytes in code page 20932, the one --list converts from. A source
        // without the ".utf8" ending must already be in it.
        if (std::string_view(argv[1]).ends_with(".utf8"))
            source = WideToMultiByte(20932, Utf8ToUtf16(source));
        // Compiling finishes before the writer is created, so an error in the source leaves OUTPUT
        // untouched.
        const auto bytes = filter_rule_compiler::CompileFilterRules(source, names);
        win32::AtomicFileWriter out(argv[2]);
        out.Write(std::as_bytes(std::span(bytes)));
        out.Commit();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "filter_rule_compile: " << error.what() << '\n';
        return 1;
    }
}
