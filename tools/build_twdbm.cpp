// Builds the target-word database twdbm.dic from readable letter tables
// (word TAB item a line), scrambled with the dictionary files' key.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/je_dictionary_builder/target_word_db_builder.h"

int main(int argc, char** argv) {
    constexpr const char* kUsage =
        "usage: build_twdbm OUTPUT TABLE...\n"
        "Writes twdbm.dic with the items of the tables (word TAB \"(name,value)\" a line;\n"
        "a word's items in the order given).\n";
    if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    // An output and at least one table are required. Wrong usage exits with 2, a failure to read
    // or write with 1.
    if (argc < 3) {
        std::cerr << kUsage;
        return 2;
    }
    // Entries gather in the order of the arguments and of the lines within each table.
    std::vector<je::TargetWordEntry> entries;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cerr << "build_twdbm: cannot read " << argv[i] << "\n";
            return 1;
        }
        // One malformed line ends the run before any output is written.
        try {
            for (auto& entry : je::target_words_from_letter_lines(in, argv[i]))
                entries.push_back(std::move(entry));
        } catch (const je::BadLetterLine& error) {
            std::cerr << "build_twdbm: " << error.what() << "\n";
            return 1;
        }
    }
    std::size_t leftOut = 0;
    const std::string bytes =
        je::build_target_word_db(entries, je::ScrambleKey::Default(), &leftOut);
    // The bytes go to a file beside the target first, so a failed write leaves an existing
    // database as it was.
    const std::string temporary = std::string(argv[1]) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // Flushing here brings out errors that buffering would hide until the stream closes. The
        // block then closes the file before it is renamed.
        if (!out.flush()) {
            std::cerr << "build_twdbm: cannot write " << temporary << "\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[1]) != 0) {
        std::cerr << "build_twdbm: cannot replace " << argv[1] << "\n";
        return 1;
    }
    // The builder reports the entries it left out, which are subtracted to give the number
    // written.
    std::cout << entries.size() - leftOut << " words, " << leftOut << " left out\n";
    return 0;
}
