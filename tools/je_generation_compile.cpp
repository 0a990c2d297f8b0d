// Compiles a generation grammar source into a grammar file, or lists a
// grammar file back in source form.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "je-engine/generation/grammar/grammar_file.h"
#include "tools/je_generation_compiler/generation_source.h"

namespace {

// Returns the code it is given, so that main can print and leave in one statement: 0 on standard
// output for a request for help, 2 on standard error for missing arguments.
int Usage(std::ostream& out, int code) {
    out << "usage: je_generation_compile OUTPUT.dic SOURCE...\n"
           "       je_generation_compile --list GRAMMAR.dic\n"
           "Compiles the English generation grammar (the sources are joined in order).\n";
    return code;
}

// Returns false when the file cannot be opened and then leaves text as it was. An empty file gives
// true and an empty text.
bool ReadAll(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))
        return Usage(std::cout, 0);
    if (argc < 3) return Usage(std::cerr, 2);
    try {
        if (std::string(argv[1]) == "--list") {
            std::string bytes;
            if (!ReadAll(argv[2], bytes)) {
                std::cerr << "je_generation_compile: cannot read " << argv[2] << "\n";
                return 1;
            }
            std::cout << je::list_generation_grammar(je::read_grammar(bytes));
            return 0;
        }
        std::string text;
        for (int i = 2; i < argc; ++i) {
            std::string part;
            if (!ReadAll(argv[i], part)) {
                std::cerr << "je_generation_compile: cannot read " << argv[i] << "\n";
                return 1;
            }
            // The line break keeps the last line of one source from running into the first line of
            // the next when a source does not end in one.
            text += part + "\n";
        }
        // Errors name the file only when there is a single source. With several, line numbers
        // count through the joined text, so the neutral name "grammar" stands there.
        const je::Grammar grammar =
            je::compile_generation_grammar(text, argc == 3 ? argv[2] : "grammar");
        const std::string bytes = je::write_grammar(grammar);
        // Written beside the output and renamed at the end, so a failed compilation or write
        // leaves an existing grammar file as it was.
        const std::string temporary = std::string(argv[1]) + ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), std::streamsize(bytes.size()));
            // Flushing here brings a failed write to light before the rename; a failed open shows
            // here too, since the stream is then already in its error state. The enclosing block
            // closes the file before it is renamed.
            if (!out.flush()) {
                std::cerr << "je_generation_compile: cannot write " << temporary << "\n";
                return 1;
            }
        }
        if (std::rename(temporary.c_str(), argv[1]) != 0) {
            std::cerr << "je_generation_compile: cannot replace " << argv[1] << "\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "je_generation_compile: " << e.what() << "\n";
        return 1;
    }
}
