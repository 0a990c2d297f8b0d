// je_transfer_compile: compiles transfer rule sources into one rule file, or
// the default lexical rules into jersv.dic.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "je-engine/base/data_files.h"
#include "je-engine/transfer/condition_compiler.h"
#include "tools/je_transfer_compiler/transfer_rule_source.h"

namespace {

// Returns `code` for main to pass on: 0 for requested help on stdout, 2 for wrong arguments on
// stderr.
int Usage(std::FILE* to, int code) {
    std::fputs(
        "usage: je_transfer_compile OUTPUT SOURCE...   compile rule sources, in the order\n"
        "                                              given, into one rule file\n"
        "       je_transfer_compile --defaults OUTPUT SOURCE\n"
        "                                              compile the default lexical rules\n"
        "                                              by part of speech (jersv.dic)\n",
        to);
    return code;
}

// Reads the whole file unchanged, in binary mode. False means it could not be opened; an empty
// file is read as an empty text.
bool ReadText(const char* path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")))
        return Usage(stdout, 0);
    const bool defaults = argc >= 2 && !std::strcmp(argv[1], "--defaults");
    // Index of OUTPUT, which moves one place on when --defaults comes before it; the sources start
    // right after it in both modes.
    const int first = defaults ? 2 : 1;
    // Rule sources may be many, but --defaults takes exactly one: argc must then be 4, while the
    // plain form needs 3 or more.
    if (argc < first + 2 || (defaults && argc != first + 2)) return Usage(stderr, 2);
    try {
        std::string bytes;
        if (defaults) {
            std::string text;
            if (!ReadText(argv[first + 1], text)) {
                std::fprintf(stderr, "je_transfer_compile: cannot read %s\n", argv[first + 1]);
                return 1;
            }
            bytes = je::WriteDefaultRules(
                je_transfer_compiler::ParseDefaultRules(text, argv[first + 1]));
        } else {
            // Rules of all sources are gathered into one list, in command line order, before
            // anything is compiled, because CompileRuleFile makes a single rule file from the
            // whole list.
            std::vector<je_transfer_compiler::SourceRule> rules;
            for (int i = first + 1; i < argc; ++i) {
                std::string text;
                if (!ReadText(argv[i], text)) {
                    std::fprintf(stderr, "je_transfer_compile: cannot read %s\n", argv[i]);
                    return 1;
                }
                auto more = je_transfer_compiler::ParseRuleSource(text, argv[i]);
                rules.insert(rules.end(), more.begin(), more.end());
            }
            // The condition compiler is passed in as a function, so the rule source code gets it
            // from here.
            bytes = je_transfer_compiler::CompileRuleFile(rules, je::condition_compile);
        }
        // Reached only when each source has been read and compiled; an earlier error returns 1 and
        // leaves OUTPUT as it was.
        if (!je::replace_engine_file(argv[first], bytes)) {
            std::fprintf(stderr, "je_transfer_compile: cannot write %s\n", argv[first]);
            return 1;
        }
    } catch (const std::exception& error) {
        // Exceptions thrown while parsing, compiling or writing end up here and become one message
        // and exit code 1.
        std::fprintf(stderr, "je_transfer_compile: %s\n", error.what());
        return 1;
    }
    return 0;
}
