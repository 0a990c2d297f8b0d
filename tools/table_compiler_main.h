// The command line shared by the table compilers: OUTPUT SOURCE..., the
// tables written beside the output and put in place only when complete.
#pragma once

#include <filesystem>
#include <iostream>
#include <span>
#include <vector>

#include "platform/win32/atomic_file.h"

template <typename Compile>
int RunTableCompiler(const char* program, int argc, char** argv, Compile compile) {
    if (argc < 3) {
        std::cerr << "usage: " << program << " OUTPUT SOURCE...\n";
        return 2;
    }
    try {
        const std::vector<std::filesystem::path> sources(argv + 2, argv + argc);
        const std::vector<unsigned char> bytes = compile(sources);
        win32::AtomicFileWriter writer(argv[1]);
        writer.Write(std::as_bytes(std::span(bytes)));
        writer.Commit();
    } catch (const std::exception& e) {
        std::cerr << program << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
