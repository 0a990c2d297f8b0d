// English word forms: from the base form of one target word to the form the
// sentence needs (plurals, possessives, verb forms, negation, pronouns,
// determiners, comparison, numerals), by its part of speech, its
// inflection-class letters and explicit forms, its number and the properties
// of its cell; then its capitals and the joining of compound words.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/generation/english_capitalise.h"
#include "je-engine/generation/irregular_forms.h"
#include "je-engine/rules/property_area.h"

inline constexpr std::size_t kEnglishFormLimit = 600;

struct EnglishFormSettings {
    std::string compoundJoin;  // "ENGM_COMPN": "space" keeps blanks, anything else joins by "-"
    CapitalisationSettings capitals;
};

// The class letters of an entry and its explicit forms: slot 0 plural,
// comparative or past; 1 superlative or past participle; 2 third-person
// singular present; 3 the -ing form. An empty slot means "compute".
struct ClassAndForms {
    std::string letters;
    std::array<std::string, 10> forms;
};
// Class letters up to the first 0x01, 0x02 or line feed; then up to 10 forms
// each after 0x01 (cut to 99 bytes), ending at 0x02, a line feed, the end, or
// 0x01 followed by '#', '*' or '+'.
ClassAndForms split_class_and_forms(const std::string& text);

// The neighbours of the word in the sentence being assembled.
struct WordPlace {
    SentencePlace sentence;
    std::string neighbourPos;  // decides whether hyphens separate words of the head split
    std::string nextText;      // the word after it (for "a"/"an")
    std::int16_t nextCell = -1;
    std::string nextClass;  // the class letters of the word after it
};

// Appends to a candidate's text the field of its target-word line that
// starts with '+' (else the one with '*'): "text field", or with a pair of
// brackets "text (field)". Returns 0 when the line has neither field; text
// that would pass 600 bytes is not appended.
int candidate_field_append(std::string& candidate, const std::string& line, char open = '\0',
                           char close = '\0');

// Whether a regular verb doubles its last consonant before -ed and -ing:
// one syllable ending in a vowel and a consonant (stop, plan), or a stressed
// ending (occur, prefer, submit, control).
bool doubles_last_consonant(std::string_view verb);

class EnglishWordForms {
  public:
    EnglishWordForms(PropArea& area, const IrregularForms& irregular, EnglishFormSettings settings)
        : area_(area), irregular_(irregular), settings_(std::move(settings)) {}

    // The form of `base` (several blank-separated words possible), at most
    // 600 bytes.
    std::string english_word_form(std::int16_t cell, const std::string& number,
                                  const std::string& classAndForms, const std::string& base,
                                  const std::string& pos, const WordPlace& place) const;

    // The paradigm of a word: a noun's plural (1), a verb's third-person
    // singular present, past, past participle and -ing form (4), an
    // adjective's or adverb's comparative and superlative (2, none for class
    // X), else none (0).
    int english_paradigm(const std::string& base, const std::string& pos,
                         const std::string& classAndForms, std::vector<std::string>& forms) const;

  private:
    struct Word;
    Word Prepare(std::int16_t cell, const std::string& number, const std::string& classAndForms,
                 const std::string& text, const std::string& pos, const WordPlace& place) const;
    void Inflect(Word& word) const;
    void Noun(Word& word) const;
    void Pronoun(Word& word) const;
    void WhoPronoun(Word& word) const;
    void Verb(Word& word) const;
    void Auxiliary(Word& word) const;
    void Determiner(Word& word) const;
    void Comparison(Word& word) const;
    void Numeral(Word& word) const;
    std::string PastRules(const Word& word, bool participle) const;
    std::string IrregularNounPlural(const Word& word) const;
    bool SamePlural(std::string_view text) const;
    bool Has(std::int16_t cell, const char* name, const char* value) const;

    PropArea& area_;
    const IrregularForms& irregular_;
    EnglishFormSettings settings_;
};
