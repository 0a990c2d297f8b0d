// Derives the entry letters of the target-word database from WordNet's lemma
// and exception lists and the English text the build reads (EDICT's glosses,
// WordNet's glosses, link-grammar's word lists), into the readable table
// build_twdbm compiles. The build runs it; the table is not kept in the tree.
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include "tools/target_word_letters/target_word_letters.h"

namespace {

constexpr const char* kUsage =
    "usage: derive_twdbm_letters OUTPUT [--wordnet DIR] [--edict FILE] [--word-lists DIR]\n"
    "Writes the nouns and verbs whose plural, third person, past or present participle\n"
    "the ending rules get wrong, with the letters of the forms English text uses.\n"
    "Defaults: /usr/share/wordnet, /usr/share/edict/edict, /usr/share/link-grammar/en/words.\n";

// A listed form is a lexicographer's choice: worth several sightings in running text.
constexpr int kListedFormWeight = 3;

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options{{"wordnet", "/usr/share/wordnet"},
                                               {"edict", "/usr/share/edict/edict"},
                                               {"word-lists", "/usr/share/link-grammar/en/words"}};
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg.starts_with("--") && options.contains(arg.substr(2)) && i + 1 < argc) {
            options[arg.substr(2)] = argv[++i];
        } else if (!arg.starts_with("--") && output.empty()) {
            output = arg;
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (output.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    je::FormEvidence evidence;
    je::add_edict_glosses(evidence, options["edict"]);
    je::add_wordnet_texts(evidence, options["wordnet"]);
    je::add_word_lists(evidence, options["word-lists"], kListedFormWeight);
    const auto nouns = je::wordnet_lemmas(options["wordnet"], "noun");
    const auto verbs = je::wordnet_lemmas(options["wordnet"], "verb");
    if (nouns.empty() || verbs.empty()) {
        std::cerr << "derive_twdbm_letters: no lemmas read from " << options["wordnet"] << "\n";
        return 1;
    }
    const auto entries = je::derive_target_word_letters(nouns, verbs, evidence);
    const std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << "# Entry letters of the target-word database (twdbm.dic): the nouns and verbs\n"
               "# whose ending rules give a form English text does not use. Derived by\n"
               "# tools/derive_twdbm_letters from WordNet, EDICT's glosses and link-grammar's\n"
               "# word lists; word TAB item a line.\n";
        for (const auto& entry : entries) {
            for (std::size_t at = 0; at < entry.info.size();) {
                const std::size_t end = entry.info.find('\n', at);
                out << entry.word << '\t' << entry.info.substr(at, end - at) << '\n';
                at = end == std::string::npos ? entry.info.size() : end + 1;
            }
        }
        if (!out.flush()) {
            std::cerr << "derive_twdbm_letters: cannot write " << temporary << "\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::cerr << "derive_twdbm_letters: cannot replace " << output << "\n";
        return 1;
    }
    std::cout << entries.size() << " words of " << nouns.size() << " nouns and " << verbs.size()
              << " verbs\n";
    return 0;
}
