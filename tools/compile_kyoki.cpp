// Builds a co-occurrence dictionary (".jkd") from rule sources (data/je/kyoki:
// "headword<TAB>part of speech<TAB>type<TAB>rule" lines in UTF-8, '#'
// comments) through the maintenance library's writer, so that the file is
// laid out as the library and the engine read it.
// Usage: compile_kyoki OUTPUT SOURCE...
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "je-engine/libs/cooccurrence/cooccurrence_maintenance.h"
#include "platform/win32/codepage.h"

namespace {

// Registers rule lines one by one with the maintenance library, which builds the dictionary under
// a temporary name; the finished file then takes the output's name. An unreadable source, a
// malformed line or a refused rule ends the run with status 1 before the rename, so an earlier
// output stays as it was. Headword, part of speech and rule text are converted to EUC-JP on the
// way.
constexpr unsigned kEucJp = 20932;

// Goes through UTF-16. Both steps are strict, and main turns the exception for text that cannot be
// converted into a message with the line number.
std::string Euc(const std::string& utf8) {
    return WideToMultiByte(kEucJp, Utf8ToUtf16(utf8, InvalidText::Strict), InvalidText::Strict);
}

// Keeps empty fields, the last one included: n TABs always give n + 1 fields, so "a<TAB>" gives
// "a" and "". The caller's count of four therefore means exactly three TABs.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: compile_kyoki OUTPUT SOURCE...\n";
        return 2;
    }
    const std::filesystem::path output = argv[1];
    // Built beside the output and renamed over it: the writer creates a file
    // only where none exists.
    const std::filesystem::path building = output.string() + ".new";
    std::error_code ignored;
    // Clears what a stopped run may have left under the temporary name.
    std::filesystem::remove(building, ignored);
    std::ostringstream log;
    int rules = 0;
    {
        // The enclosing block ends the dictionary's life before the rename below, so whatever its
        // destructor still has to finish happens under the temporary name.
        je::CooccurrenceMaintenance dictionary(1, log);
        if (dictionary.kyklib_dic_open(building.string()) != 0) {
            std::cerr << "compile_kyoki: cannot create " << building.string() << '\n' << log.str();
            return 1;
        }
        for (int arg = 2; arg < argc; ++arg) {
            std::ifstream in(argv[arg]);
            if (!in) {
                std::cerr << "compile_kyoki: cannot read " << argv[arg] << '\n';
                return 1;
            }
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                if (!line.empty() && line.back() == '\r') line.pop_back();
                if (line.empty() || line[0] == '#') continue;
                const std::vector<std::string> fields = Fields(line);
                if (fields.size() != 4 || fields[0].empty() || fields[3].empty()) {
                    std::cerr << argv[arg] << ':' << number
                              << ": expected \"headword<TAB>part of speech<TAB>type<TAB>rule\"\n";
                    return 1;
                }
                je::KyokiRule rule;
                try {
                    // The type field is passed on as read; the other three are converted.
                    rule = je::KyokiRule{Euc(fields[0]), Euc(fields[1]), 0, 0,
                                         fields[2],      Euc(fields[3])};
                } catch (const std::exception&) {
                    std::cerr << argv[arg] << ':' << number << ": not convertible to EUC-JP\n";
                    return 1;
                }
                int ruleNumber = 0;
                // Zero means accepted. For other codes the library's own log is printed after the
                // message.
                if (const int code = dictionary.kyklib_register_locked(rule, ruleNumber)) {
                    std::cerr << argv[arg] << ':' << number << ": rule refused (" << code << ")\n"
                              << log.str();
                    return 1;
                }
                ++rules;
            }
        }
    }
    // rename clears the error code when it succeeds, so an error left from the remove above cannot
    // be mistaken for a failure here.
    std::filesystem::rename(building, output, ignored);
    if (ignored) {
        std::cerr << "compile_kyoki: cannot write " << output.string() << '\n';
        return 1;
    }
    std::cout << rules << " rules\n";
    return 0;
}
