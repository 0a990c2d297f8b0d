// The English sentences a benchmark reads: those of the file the environment
// variable names (one a line, blank ones skipped), else the benchmark's own few.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace zt_bench {

inline std::vector<std::string> SampleSentences(const char* variable,
                                                std::vector<std::string> fallback) {
    std::vector<std::string> lines;
    if (const char* path = std::getenv(variable)) {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(line);
    }
    return lines.empty() ? fallback : lines;
}

}  // namespace zt_bench
