// Learns a corpus database from English text, one sentence a line: the
// nouns of each sentence (words that WordNet's noun index lists, plurals
// taken back to their singular), their compounds and pairs, in the direction
// whose lookups the Japanese-to-English chooser reads.
// Usage: learn_corpus --folder DIR --corpus NAME [--nouns index.noun] [TEXT...]
//        (standard input without TEXT)
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "je-engine/learning/corpus_learning.h"

namespace {

constexpr const char* kUsage =
    "Usage: learn_corpus --folder DIR --corpus NAME [--nouns FILE] [TEXT...]\n"
    "Learns the corpus database NAME.cdb in DIR from English text (one sentence\n"
    "a line; standard input without TEXT files).\n"
    "  --nouns FILE  WordNet's noun index (default /usr/share/wordnet/index.noun)\n";

// A file that cannot be opened gives an empty set, which main reports as an error.
std::unordered_set<std::string> ReadNouns(const std::string& path) {
    std::unordered_set<std::string> nouns;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ' ') continue;  // the licence text
        // Without a blank, find gives npos and substr then takes the whole line as the lemma.
        const std::size_t space = line.find(' ');
        const std::string lemma = line.substr(0, space);
        // WordNet joins the words of a compound with "_". Sentence never yields a word with that
        // character, so such lemmas could not match.
        if (lemma.find('_') == std::string::npos) nouns.insert(lemma);
    }
    return nouns;
}

// The noun a word stands for, or the empty text.
std::string NounOf(const std::string& word, const std::unordered_set<std::string>& nouns) {
    if (word.size() < 2) return {};
    // A word listed as it stands wins over any singular, so a listed noun that merely ends in "s"
    // is not cut down.
    if (nouns.contains(word)) return word;
    const auto ends = [&](const char* tail) {
        const std::size_t n = std::strlen(tail);
        // At least two letters must remain before the tail: "ties" is too short for "ies", which
        // would leave just "t".
        return word.size() > n + 1 && word.compare(word.size() - n, n, tail) == 0;
    };
    // The tails are tried from long to short, and a candidate counts only if it is listed:
    // "cities" gives "city" by the first, "boxes" gives "box" by the second, and "horses" fails as
    // "hors" before "s" gives "horse".
    for (const auto& [tail, replacement] :
         {std::pair{"ies", "y"}, std::pair{"es", ""}, std::pair{"s", ""}}) {
        if (!ends(tail)) continue;
        const std::string singular = word.substr(0, word.size() - std::strlen(tail)) + replacement;
        if (nouns.contains(singular)) return singular;
    }
    return {};
}

// Cuts a line into lower-case words and tags each one: "dig" for figures, "n" for nouns in their
// singular, "x" for the rest. Words that are no nouns are kept, so the list still shows the
// sentence in its order: "The boys went" becomes the/x, boy/n, went/x.
std::vector<je::LearningWord> Sentence(const std::string& line,
                                       const std::unordered_set<std::string>& nouns) {
    std::vector<je::LearningWord> words;
    std::size_t i = 0;
    while (i < line.size()) {
        // The cast is needed because std::isalnum is undefined for negative values, which a plain
        // char can hold for bytes above 127.
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (std::isalnum(c) == 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        // A word must begin with a letter or digit, but may hold apostrophes and hyphens after
        // that, so "don't" and "state-of-the-art" are one word each.
        while (end < line.size() && (std::isalnum(static_cast<unsigned char>(line[end])) != 0 ||
                                     line[end] == '\'' || line[end] == '-'))
            ++end;
        // Marks at the end are stripped, so that "dogs'" is looked up as "dogs". The loop cannot
        // empty the word, as its first character is a letter or digit.
        std::string word = line.substr(i, end - i);
        while (word.back() == '-' || word.back() == '\'') word.pop_back();
        // Goes on from the end of the uncut run, so the stripped marks are not looked at again.
        i = end;
        for (char& ch : word) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // The first character decides for the whole word: "3rd" and "10-20" are stored as figures
        // without a noun look-up. "3.5" becomes "3" and "5", because a period ends a word.
        if (std::isdigit(static_cast<unsigned char>(word[0])) != 0) {
            words.push_back({true, word, "dig"});
            continue;
        }
        const std::string noun = NounOf(word, nouns);
        words.push_back({true, noun.empty() ? word : noun, noun.empty() ? "x" : "n"});
        if (words.size() == 255) break;  // record numbers are one byte
    }
    return words;
}

}  // namespace

// Exit codes: 0 for success or help, 2 for a wrong command line, 1 when the noun list, the corpus
// or an input fails.
int main(int argc, char** argv) {
    std::string folder, name, nounFile = "/usr/share/wordnet/index.noun";
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        // An option in last place has no value, fails this test and is reported below as unknown.
        // The value itself is taken unchecked, even if it begins with "-".
        if ((arg == "--folder" || arg == "--corpus" || arg == "--nouns") && i + 1 < argc) {
            (arg == "--folder" ? folder : arg == "--corpus" ? name : nounFile) = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "learn_corpus: unknown option " << arg << "\n" << kUsage;
            return 2;
        } else {
            inputs.push_back(arg);
        }
    }
    if (folder.empty() || name.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    // Read before the corpus is opened, so a missing noun list ends the run without touching the
    // database.
    const auto nouns = ReadNouns(nounFile);
    if (nouns.empty()) {
        std::cerr << "learn_corpus: no nouns in " << nounFile << "\n";
        return 1;
    }
    // The file name is later appended to the folder as plain text, so the slash must be there.
    // back() is valid because an empty folder was refused above.
    if (folder.back() != '/') folder += '/';
    const int opened = je::corpus_open(0, name, folder, 1);
    if (opened != 0) {
        std::cerr << "learn_corpus: cannot open corpus " << name << " in " << folder
                  << (opened == 2 ? ": not a corpus database\n" : "\n");
        return 1;
    }
    long sentences = 0;
    int result = 0;
    // Shares "result" and the sentence count over all inputs. A negative result ends the loop and
    // keeps later calls from reading anything.
    auto learn = [&](std::istream& in) {
        std::string line;
        while (result >= 0 && std::getline(in, line)) {
            const auto words = Sentence(line, nouns);
            std::vector<unsigned char> order;
            for (std::size_t i = 0; i < words.size(); ++i)
                order.push_back(static_cast<unsigned char>(i));
            result = je::learn_sentence(0, words, order);
            // A result of 1 also has to stop the run, so it is made negative; -1 is left alone
            // because it selects the "database is full" message at the end.
            if (result == 1) result = -2;
            ++sentences;
        }
    };
    if (inputs.empty()) learn(std::cin);
    for (const std::string& input : inputs) {
        std::ifstream in(input);
        if (!in) {
            std::cerr << "learn_corpus: cannot read " << input << "\n";
            // Leaves the loop instead of returning, so that the corpus is still closed below.
            result = -2;
            break;
        }
        learn(in);
    }
    // corpus_close stands first in the condition so that it runs after failed learning too; the
    // other way round, "||" would skip it.
    if (je::corpus_close(1) != 0 || result < 0) {
        std::cerr << "learn_corpus: learning stopped"
                  << (result == -1 ? ": the database is full" : "") << "\n";
        return 1;
    }
    // With an error code, file_size does not throw when the size cannot be read.
    std::error_code error;
    const auto size = std::filesystem::file_size(folder + name + ".cdb", error);
    std::cout << sentences << " sentences learned; " << size << " bytes in " << folder << name
              << ".cdb\n";
    return 0;
}
