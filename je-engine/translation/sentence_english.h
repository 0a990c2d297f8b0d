// The English of a sentence's words when no transfer translated it: the
// words cut into phrases at their particles, each predicate first with its
// arguments after it and their prepositions, and the ending of the last one
// (negation, question, request, progressive, past, passive) in the forms
// program messages use ("Could not open the file", "Do you want to save the
// changes?").
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace je {

// One English word of a translation and the lattice word it translates
// (-1 for none).
struct EnglishWord {
    std::string text;
    int sourceIndex = -1;
};

// A word of the sentence's path as the composition sees it.
struct PathWord {
    enum class Kind {
        Noun,
        VerbalNoun,  // a noun that takes suru
        Verb,
        Adjective,
        AdjectivalNoun,
        Adverb,
        Adnominal,
        Function,  // particles and endings
        Literal,   // Latin letters and digits, standing for themselves
        Mark,      // punctuation, its English in `english`
    };
    Kind kind = Kind::Noun;
    std::string surface;      // EUC-JP
    std::string conj;         // the conjugation code of an inflected word ("ta", "nai", ...)
    std::string english;      // the target word, empty when none
    std::string verbEnglish;  // a verbal noun's reading as a verb, when the dictionary has one
    int sourceIndex = -1;
};

class SentenceEnglish {
  public:
    // The forms of an English word: a verb's third person singular, past,
    // past participle and -ing form, in that order, and for an action noun
    // with a verb of its own (encryption) its verb's, that verb fifth; a
    // noun's plural.
    using WordForms = std::function<std::vector<std::string>(const std::string& word, bool noun)>;

    explicit SentenceEnglish(WordForms wordForms) : wordForms_(std::move(wordForms)) {}

    std::vector<EnglishWord> Compose(const std::vector<PathWord>& words) const;

  private:
    WordForms wordForms_;
};

}  // namespace je
