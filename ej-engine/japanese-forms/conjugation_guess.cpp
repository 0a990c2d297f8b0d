/*
 * Guesses how a Japanese word inflects by matching its ending against the rows of one conjugation
 * table. GuessConjugation validates the input, gets the first matching row through a one-entry
 * cache and lists the candidate texts a user can choose from. The two code-form functions repeat
 * that guess, pick a candidate by its text and build the stored code from stem and marker. The row
 * pointers lead into the static tables, so they stay usable after the cache moves on to another
 * word.
 */
#include "ej-engine/japanese-forms/conjugation_guess.h"

#include <mutex>
#include <optional>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/japanese-forms/dictionary_code.h"
#include "ej-engine/japanese-forms/internal_code.h"
#include "ej-engine/japanese-forms/japanese_code.h"
#include "platform/win32/codepage.h"

namespace ej {

namespace {

// A candidate of a guessing row: the word must end with its required suffix;
// its dictionary form is the word without the cut suffix and with the
// replacement.
const std::string& RequiredSuffix(const ConjugationForm& candidate) { return candidate.ending; }

// The key is tested on the word's romanised code, the suffixes on its Shift-JIS text. All
// candidates of the row must fit, not just one, which is what lets later code cut any candidate's
// suffix without going below zero.
bool Matches(const ConjugationGroup& row, std::string_view word, std::string_view code,
             const std::vector<std::size_t>& offsets) {
    if (!code.ends_with(row.key)) return false;
    const std::size_t start = code.size() - row.key.size();
    // A flagged row also needs a nonzero offset recorded where its key begins; a key that covers
    // the whole code passes without that test.
    if (row.flag != 0 && start != 0 && (start >= offsets.size() || offsets[start] == 0))
        return false;
    for (const ConjugationForm& candidate : row.forms) {
        if (candidate.baseText && !EndsWithSJIS(word, *candidate.baseText)) return false;
        if (!EndsWithSJIS(word, RequiredSuffix(candidate))) return false;
    }
    return true;
}

// The first matching row wins, so the order of rows in the table decides the guess. The group must
// already be in range, as the array access is unchecked.
const ConjugationGroup* SearchRows(int group, std::string_view word) {
    const std::string wordText(word);
    std::vector<std::size_t> offsets;
    const std::string code = SjisToCode(word, false, &offsets);
    for (const ConjugationGroup& row : ConjugationTables()[group]) {
        if (Matches(row, wordText, code, offsets)) return &row;
    }
    return nullptr;
}

// The last guess: a user's dictionary editor asks about one word many times.
class GuessCache {
  public:
    const ConjugationGroup* Find(int group, std::string_view word) {
        std::lock_guard lock(mutex_);
        // The optional group tells an unused cache from one that holds an empty word. A search
        // that found nothing is remembered as well, as a null row.
        if (!group_ || *group_ != group || word_ != word) {
            row_ = SearchRows(group, word);
            group_ = group;
            word_ = word;
        }
        return row_;
    }

  private:
    std::mutex mutex_;
    std::optional<int> group_;
    std::string word_;
    const ConjugationGroup* row_ = nullptr;
};

GuessCache& TheGuessCache() {
    static GuessCache cache;
    return cache;
}

// Cuts baseText from the end and appends pastText, counting Shift-JIS bytes: cutting the 8 bytes
// of している from the 12 of 勉強している and adding する gives 勉強する. Matches has already confirmed that the
// word ends with baseText.
std::string CandidateText(std::string_view word, const ConjugationForm& candidate) {
    std::string text(word);
    if (candidate.baseText) text.resize(text.size() - candidate.baseText->size());
    if (candidate.pastText) text += *candidate.pastText;
    return text;
}

// The chosen candidate of a guess that found its row; the first when none is chosen.
const ConjugationForm& ChosenCandidate(const ConjugationGuess& guess, std::string_view chosenText) {
    std::size_t chosen = 0;
    // Texts and forms share their indexes, so the position of the text selects the form. With a
    // reportedValue of 0 the loop is skipped and the first form is taken.
    for (std::size_t i = 0; guess.reportedValue != 0 && i < guess.candidateTexts.size(); ++i) {
        if (guess.candidateTexts[i] == chosenText) {
            chosen = i;
            break;
        }
    }
    return guess.row->forms[chosen];
}

}  // namespace

ConjugationGuess GuessConjugation(int group, std::string_view word) {
    ConjugationGuess guess;
    if (group < 0 || group >= static_cast<int>(ConjugationTables().size())) return guess;
    // The position of the first bad character equals the length only when there is none. Testing
    // here keeps malformed text away from the cache and the romanising.
    if (SjisFirstBadChar(word, word.size()) != word.size()) return guess;
    guess.row = TheGuessCache().Find(group, word);
    if (!guess.row) return guess;
    guess.result = 0;
    guess.candidateCount = static_cast<int>(guess.row->forms.size());
    if (guess.candidateCount == 1) return guess;
    // Only groups 0 and 3 report a choice. In the others the value stays 0, and ChosenCandidate
    // then ignores the chosen text.
    guess.reportedValue = group == 0 ? 1 : group == 3 ? 2 : 0;
    for (std::size_t i = 0; i < guess.row->forms.size() && i < kMostGuessCandidates; ++i)
        guess.candidateTexts.push_back(CandidateText(word, guess.row->forms[i]));
    return guess;
}

bool IsGuessableWord(int group, std::string_view word) {
    return GuessConjugation(group, word).result == 0;
}

bool GuessHasCandidate(int group, std::string_view word, std::string_view text) {
    const ConjugationGuess guess = GuessConjugation(group, word);
    if (guess.result != 0) return false;
    if (guess.reportedValue == 0) return text.empty();
    for (const std::string& candidate : guess.candidateTexts) {
        if (candidate == text) return true;
    }
    return false;
}

CodeForm CodeFormOfGuess(int group, std::string_view word, std::string_view chosenText) {
    const ConjugationGuess guess = GuessConjugation(group, word);
    CodeForm form;
    form.result = guess.result;
    if (guess.result != 0) return form;
    const ConjugationForm& candidate = ChosenCandidate(guess, chosenText);
    // For 勉強している with 勉強す chosen, 12 bytes less the 8 of している leave the stem 勉強, and the marker
    // "s-" completes "{勉強}s-".
    const std::size_t stemEnd = word.size() - RequiredSuffix(candidate).size();
    form.code = "{" + std::string(word.substr(0, stemEnd)) + "}" + candidate.marker;
    form.conjugationClass = candidate.formNumber;
    return form;
}

CodeForm DictionaryCodeFormOfGuess(int group, std::u16string_view word,
                                   std::string_view chosenText) {
    const ConjugationGuess guess =
        GuessConjugation(group, WideToMultiByte(kShiftJISCodePage, word, InvalidText::Strict));
    CodeForm form;
    form.result = guess.result;
    if (guess.result != 0) return form;
    const ConjugationForm& candidate = ChosenCandidate(guess, chosenText);
    // Lengths differ between the encodings: している is 8 bytes in Shift-JIS but 4 UTF-16 units, so
    // the ending is converted back before the wide word is cut.
    const std::u16string ending =
        MultiByteToWide(kShiftJISCodePage, RequiredSuffix(candidate), InvalidText::Strict);
    // The guess matched the Shift-JIS text; this confirms the ending in UTF-16 too, so the
    // subtraction below cannot wrap around. On a mismatch the code stays empty.
    if (!word.ends_with(ending)) {
        form.result = kNoConjugationGuess;
        return form;
    }
    form.code = DictionaryTextToCode(word.substr(0, word.size() - ending.size()));
    // The marker's letters close the stem; its stem mark is not stored.
    for (const char c : candidate.marker) {
        if (c != '-') form.code += c;
    }
    form.conjugationClass = candidate.formNumber;
    return form;
}

}  // namespace ej
