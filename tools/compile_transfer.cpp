// Compiles transfer source files into the transfer's tables.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tools/transfer_compiler/transfer_source.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: compile_transfer OUTPUT SOURCE...\n";
        return 2;
    }
    try {
        const std::vector<std::filesystem::path> sources(argv + 2, argv + argc);
        const auto bytes = ej::transfer_compiler::WriteTransferTables(
            ej::transfer_compiler::ParseTransferSources(sources));
        const std::filesystem::path output = argv[1];
        const std::filesystem::path temporary = output.string() + ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
        }
        std::filesystem::rename(temporary, output);
    } catch (const std::exception& e) {
        std::cerr << "compile_transfer: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
