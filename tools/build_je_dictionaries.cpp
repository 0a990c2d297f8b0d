// Builds the Japanese-to-English translation dictionaries from EDICT and,
// when given, ENAMDICT:
//   build_je_dictionaries EDICT OUTPUT-FOLDER [ENAMDICT] [--scramble-key HEX]
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/je_dictionary_builder/dictionary_set_builder.h"

int main(int argc, char** argv) {
    std::vector<std::string> positional;
    je::ScrambleKey scramble = je::ScrambleKey::Default();
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "--scramble-key" && i + 1 < argc) {
                scramble = je::ScrambleKey::FromHex(argv[++i]);
            } else {
                positional.push_back(arg);
            }
        }
        if (positional.size() < 2 || positional.size() > 3) {
            std::fprintf(stderr, "usage: %s EDICT OUTPUT-FOLDER [ENAMDICT] [--scramble-key HEX]\n",
                         argv[0]);
            return 2;
        }
        const auto start = std::chrono::steady_clock::now();
        std::filesystem::create_directories(positional[1]);
        std::optional<std::filesystem::path> names;
        if (positional.size() == 3) names = positional[2];
        const auto report = je::BuildDictionarySet(positional[0], names, positional[1], scramble);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (const auto& [file, count] : report.headwords) {
            std::printf("%s: %zu headwords\n", file.c_str(), count);
        }
        std::printf("built in %.1f s\n", seconds);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "build_je_dictionaries: %s\n", error.what());
        return 1;
    }
}
