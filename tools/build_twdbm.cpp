// Builds the target-word database twdbm.dic from WordNet's exception lists,
// scrambled with the dictionary files' key.
#include <fstream>
#include <iostream>
#include <string>

#include "tools/je_dictionary_builder/target_word_db_builder.h"

int main(int argc, char** argv) {
    if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << "usage: build_twdbm OUTPUT [WORDNET-FOLDER]\n"
                     "Writes twdbm.dic with the class letters of WordNet's nouns and verbs\n"
                     "(default folder /usr/share/wordnet).\n";
        return 0;
    }
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: build_twdbm OUTPUT [WORDNET-FOLDER]\n";
        return 2;
    }
    const std::string folder = argc == 3 ? argv[2] : "/usr/share/wordnet";
    const auto entries = je::target_words_from_wordnet(folder);
    if (entries.empty()) {
        std::cerr << "build_twdbm: no words read from " << folder << "\n";
        return 1;
    }
    std::size_t leftOut = 0;
    const std::string bytes =
        je::build_target_word_db(entries, je::ScrambleKey::Default(), &leftOut);
    const std::string temporary = std::string(argv[1]) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out.flush()) {
            std::cerr << "build_twdbm: cannot write " << temporary << "\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[1]) != 0) {
        std::cerr << "build_twdbm: cannot replace " << argv[1] << "\n";
        return 1;
    }
    std::cout << entries.size() - leftOut << " words, " << leftOut << " left out\n";
    return 0;
}
