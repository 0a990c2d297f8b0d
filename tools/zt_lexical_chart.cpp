// Prints the lexical chart of each sentence of an English text: the token
// records, then every reading of every span ("start-last headword CATEGORY").
// With --coverage it reads one text a line and prints only how many words got
// no dictionary reading; --uncovered adds each such word, one a line, before it.
// Usage: zt_lexical_chart [--dictionary FILE] [--coverage [--uncovered]] [TEXT...]
//        (standard input without TEXT)

#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/win32/codepage.h"
#include "tools/lexical_chart/lexical_chart_driver.h"

namespace {

// The default dictionary lies in the install data folder beside bin/ (or tools/).
std::filesystem::path DefaultDictionary() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
           "share/ztpro/ej/Zentrovia E to J Dictionary.sdej";
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path dictionary = DefaultDictionary();
    std::string text;
    bool coverage = false;
    bool uncovered = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--coverage") == 0) {
            coverage = true;
        } else if (std::strcmp(argv[i], "--uncovered") == 0) {
            coverage = uncovered = true;
        } else if (std::strcmp(argv[i], "--dictionary") == 0 && i + 1 < argc) {
            dictionary = argv[++i];
        } else if (argv[i][0] == '-' && argv[i][1] != 0) {
            std::cerr << "usage: zt_lexical_chart [--dictionary FILE] [--coverage [--uncovered]] "
                         "[TEXT...]\n";
            return 2;
        } else {
            text += (text.empty() ? "" : " ") + std::string(argv[i]);
        }
    }
    if (text.empty())
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    try {
        LexicalChartDriver driver(dictionary);
        if (coverage) {
            ReadingCoverage total;
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);) {
                for (const LexicalChartResult& result : driver.BuildCharts(Utf8ToUtf16(line))) {
                    const ReadingCoverage one = MeasureReadingCoverage(*result.session);
                    total.words += one.words;
                    total.withoutReading += one.withoutReading;
                    if (uncovered) {
                        for (const std::string& word : one.wordsWithoutReading)
                            std::cout << word << "\n";
                    }
                }
            }
            std::cout << total.withoutReading << " of " << total.words
                      << " words without a reading\n";
            return 0;
        }
        for (const LexicalChartResult& result : driver.BuildCharts(Utf8ToUtf16(text))) {
            std::cout << "sentence (lexical step " << result.lexicalResult << ")\n"
                      << PrintLexicalChart(*result.session);
        }
    } catch (const std::exception& e) {
        std::cerr << "zt_lexical_chart: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
