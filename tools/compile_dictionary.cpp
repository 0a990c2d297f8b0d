// compile_dictionary [--format 4.0|5.0] SOURCE OUTPUT
// Compiles a readable dictionary source into a compiled system dictionary.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/win32/atomic_file.h"
#include "platform/win32/system_error.h"
#include "tools/dictionary_compiler/compiled_dictionary_writer.h"
#include "tools/dictionary_compiler/dictionary_source_parser.h"
#include "tools/dictionary_compiler/source_names.h"

// Parses one dictionary source, serialises it in the chosen format and writes the bytes through an
// atomic file writer. The writer is not created until parsing and serialising have succeeded, so a
// bad source never reaches the output path. Exit status 2 stands for a wrong command line, 1 for
// an unreadable source, a source error or a file error.
int main(int argc, char** argv) {
    ej::CompiledDictVersion version = ej::CompiledDictVersion::V50;
    int argument = 1;
    if (argc > 2 && std::strcmp(argv[1], "--format") == 0) {
        if (std::strcmp(argv[2], "4.0") == 0) {
            version = ej::CompiledDictVersion::V40;
        } else if (std::strcmp(argv[2], "5.0") != 0) {
            std::fprintf(stderr, "compile_dictionary: format is 4.0 or 5.0\n");
            return 2;
        }
        argument = 3;
    }
    // argument is 1 without the option and 3 with it, so exactly two paths must remain: for
    // "--format 4.0 IN OUT" argc is 5, and 5 - 3 = 2.
    if (argc - argument != 2) {
        std::fprintf(stderr, "usage: compile_dictionary [--format 4.0|5.0] SOURCE OUTPUT\n");
        return 2;
    }
    const char* sourcePath = argv[argument];
    const char* outputPath = argv[argument + 1];
    try {
        std::ifstream in(sourcePath, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "compile_dictionary: cannot read %s\n", sourcePath);
            return 1;
        }
        const DictionarySource source = ParseDictionarySource(in, sourcePath, DefaultSourceNames());
        const std::vector<std::uint8_t> bytes = WriteCompiledDictionary(source, version);
        win32::AtomicFileWriter writer(outputPath);
        writer.Write(std::span(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()));
        // Commit comes last, so an exception from Write skips it.
        writer.Commit();
    } catch (const DictionarySourceError& error) {
        std::fprintf(stderr, "compile_dictionary: %s\n", error.what());
        return 1;
    } catch (const win32::FileSystemError& error) {
        std::fprintf(stderr, "compile_dictionary: %s\n", error.what());
        return 1;
    }
    return 0;
}
