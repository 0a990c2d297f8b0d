/*
 * Joins the words in one pass, choosing each space from the word's first character and the
 * previous word's last.
 */
#include "je-engine/translation/english_sentence.h"

#include <string_view>

namespace je {
namespace {

// The apostrophe makes "dog" and "'s" join as "dog's".
bool Closes(std::string_view word) {
    return !word.empty() &&
           std::string_view(".,;:!?)]}%'").find(word.front()) != std::string_view::npos;
}
bool Opens(std::string_view word) {
    return !word.empty() && std::string_view("([{").find(word.back()) != std::string_view::npos;
}

}  // namespace

std::string assemble_english_sentence(const std::vector<EnglishWord>& words) {
    std::string sentence;
    std::string_view previous;
    for (const EnglishWord& word : words) {
        // Skipped before previous is set, so an empty word after "(" does not bring a space back.
        if (word.text.empty()) continue;
        if (!sentence.empty() && !Closes(word.text) && !Opens(previous)) sentence += ' ';
        sentence += word.text;
        previous = word.text;
    }
    // Looks at the first byte only: a sentence starting with "(" keeps its lower-case letter.
    if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z')
        sentence[0] = static_cast<char>(sentence[0] - 'a' + 'A');
    return sentence;
}

}  // namespace je
