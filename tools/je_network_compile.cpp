// je_network_compile: compiles network sources into jcnet.dic and jkkr.dic,
// or lists a compiled jcnet.dic in source form.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "je-engine/base/data_files.h"
#include "tools/je_network_compiler/dependency_program_compiler.h"
#include "tools/je_network_compiler/network_compiler.h"

namespace {

// Returns the given code so that main can end with it directly: help goes to stdout with 0, a bad
// call to stderr with 2. The other failures in main return 1.
int Usage(std::FILE* to, int code) {
    std::fputs(
        "usage: je_network_compile [--pos RULES] OUTDIR SOURCE...\n"
        "                                write OUTDIR/jcnet.dic and OUTDIR/jkkr.dic; RULES (the\n"
        "                                morphology's registration rules) give the parts of\n"
        "                                speech the networks may name\n"
        "                                (sources ending in .kkr: dependency programs)\n"
        "       je_network_compile --list JCNET       print the networks in source form\n"
        "       je_network_compile --list-programs JKKR\n"
        "                                print the dependency programs in source form\n",
        to);
    return code;
}

// Binary mode keeps the bytes of a compiled dictionary untranslated. False means the file could
// not be opened, and text is then left as it was; an empty file gives true and an empty text.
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
    // The listing modes return from their own blocks, so they write no file and do not reach the
    // argument handling for compiling.
    if (argc == 3 && !std::strcmp(argv[1], "--list-programs")) {
        std::string bytes;
        if (!ReadText(argv[2], bytes)) {
            std::fprintf(stderr, "je_network_compile: cannot read %s\n", argv[2]);
            return 1;
        }
        try {
            const auto programs = je::DependencyPrograms::Parse(
                std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            std::cout << je_network_compiler::ListDependencyPrograms(programs);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "je_network_compile: %s: %s\n", argv[2], e.what());
            return 1;
        }
        return 0;
    }
    if (argc == 3 && !std::strcmp(argv[1], "--list")) {
        std::string bytes;
        if (!ReadText(argv[2], bytes)) {
            std::fprintf(stderr, "je_network_compile: cannot read %s\n", argv[2]);
            return 1;
        }
        try {
            const auto net =
                je::ConnectionNetwork::Parse(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            std::cout << je_network_compiler::ListNetworks(net);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "je_network_compile: %s: %s\n", argv[2], e.what());
            return 1;
        }
        return 0;
    }
    // Index of OUTDIR in argv; the sources start right after it. With --pos RULES in front it
    // becomes 3, so in "--pos r out a.net" OUTDIR is argv[3] and the first source argv[4].
    int first = 1;
    std::vector<std::string> pos_names;
    if (argc >= 3 && !std::strcmp(argv[1], "--pos")) {
        std::string rules;
        if (!ReadText(argv[2], rules)) {
            std::fprintf(stderr, "je_network_compile: cannot read %s\n", argv[2]);
            return 1;
        }
        pos_names = je_network_compiler::PosNamesOfRegistrationRules(rules);
        // Compile gets an empty list when --pos is absent, so an empty result here must stop the
        // run: passed on, it would look the same as no rules given.
        if (pos_names.empty()) {
            std::fprintf(stderr, "je_network_compile: %s names no part of speech\n", argv[2]);
            return 1;
        }
        // The pattern matching adds the words of a translation pattern to
        // the lattice under a category of their own.
        pos_names.push_back("パ要");
        first = 3;
    }
    // OUTDIR and at least one source are required: without --pos that means argc of 3 or more,
    // with it 5 or more.
    if (argc < first + 2) return Usage(stderr, 2);
    std::vector<std::pair<std::string, std::string>> sources, program_sources;
    for (int i = first + 1; i < argc; ++i) {
        std::string text;
        if (!ReadText(argv[i], text)) {
            std::fprintf(stderr, "je_network_compile: cannot read %s\n", argv[i]);
            return 1;
        }
        // The ending alone decides which compiler gets the text. The view points into argv, which
        // outlives the loop, and text is a fresh string on each pass, so moving it out is fine.
        const std::string_view path = argv[i];
        (path.ends_with(".kkr") ? program_sources : sources).emplace_back(path, std::move(text));
    }
    // Both outputs are built in memory before the first write, so a source error leaves the
    // existing dictionaries untouched. The writes come one after the other: when jkkr.dic fails,
    // jcnet.dic has already been replaced.
    try {
        auto files = je_network_compiler::Compile(sources, pos_names);
        // Runs even without a .kkr source; jkkr.dic then gets a header and an empty name table.
        files.jkkr = je_network_compiler::WriteDependencyPrograms(
            je_network_compiler::CompileDependencyPrograms(program_sources));
        const std::string dir = argv[first];
        // The list holds pointers to the two byte vectors, because the elements of an initializer
        // list are copies.
        for (const auto& [name, bytes] :
             {std::pair{"jcnet.dic", &files.jcnet}, std::pair{"jkkr.dic", &files.jkkr}}) {
            const std::string path = je::engine_path_join(dir, name);
            // The size is passed explicitly because the bytes are binary and can contain zeros.
            if (!je::replace_engine_file(
                    path, std::string_view(reinterpret_cast<const char*>(bytes->data()),
                                           bytes->size()))) {
                std::fprintf(stderr, "je_network_compile: cannot write %s\n", path.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "je_network_compile: %s\n", e.what());
        return 1;
    }
    return 0;
}
