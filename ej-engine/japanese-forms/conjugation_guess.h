// How a Japanese translation that a user writes inflects: its conjugation
// class and its dictionary form, guessed from its ending, and the internal
// code in which the dictionary stores it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ej-engine/japanese-forms/conjugation.h"

namespace ej {

constexpr int kNoConjugationGuess = 301;
constexpr std::size_t kMostGuessCandidates = 4;

// The part-of-speech group of the guess: a table of the guessing rows.
struct ConjugationGuess {
    int result = kNoConjugationGuess;
    // 0: one candidate and no texts; otherwise 1 for group 0, 2 for group 3.
    int reportedValue = 0;
    std::vector<std::string> candidateTexts;  // Shift-JIS
    const ConjugationGroup* row = nullptr;
    int candidateCount = 0;
};

// The first row of the group whose ending the word has (the last row of a
// group matches every word); kNoConjugationGuess for invalid Shift-JIS or an
// unknown group.
ConjugationGuess GuessConjugation(int group, std::string_view word);
bool IsGuessableWord(int group, std::string_view word);
// Whether the text is one the guess offers (the empty text when it offers one
// without texts).
bool GuessHasCandidate(int group, std::string_view word, std::string_view text);

struct CodeForm {
    int result = kNoConjugationGuess;
    std::string code;          // "{stem}" and the letters that close the stem
    int conjugationClass = 0;  // a number of the conjugation-form names
};
// The chosen candidate (the first when none is chosen or the text is no
// candidate) as code, with its class.
CodeForm CodeFormOfGuess(int group, std::string_view word, std::string_view chosenText);
// The same candidate as the dictionaries store a word of its class: the word
// without the form's ending in their code, closed by the letters of the
// form's marker (書く: "書k", 食べる: "食be", 静かな: "静ka"). Throws
// TextConversionError for a character that Shift-JIS cannot hold.
CodeForm DictionaryCodeFormOfGuess(int group, std::u16string_view word,
                                   std::string_view chosenText);

}  // namespace ej
