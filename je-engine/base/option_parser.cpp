/*
 * Hands out one option letter per call and keeps its place between calls: index_ is the word,
 * position_ the letter within it. Position 1 means a new word, the only point where the options
 * can end on an operand or "--".
 */
#include "je-engine/base/option_parser.h"

#include <cstring>

namespace je {

int OptionParser::next_option(int count, char* const* arguments, const char* options) {
    argument_.clear();
    if (index_ >= count || arguments[index_] == nullptr) return -1;
    const char* word = arguments[index_];
    if (position_ == 1) {
        // A lone "-" is an operand, as in getopt.
        if (word[0] != '-' || word[1] == '\0') return -1;
        if (std::strcmp(word, "--") == 0) {
            ++index_;
            return -1;
        }
    }
    const char letter = word[position_];
    const char* program = arguments[0] ? arguments[0] : "";
    // A colon in the options text only marks an argument, so "-:" counts as unknown.
    const char* found = letter != ':' ? std::strchr(options ? options : "", letter) : nullptr;
    const auto nextWord = [&] {
        ++index_;
        position_ = 1;
    };
    if (!found) {
        if (messagesOn_) *messages_ << program << ": What option -" << letter << " ?\n";
        if (word[++position_] == '\0') nextWord();
        return '?';
    }
    if (found[1] == ':') {
        if (word[position_ + 1] != '\0') {
            argument_ = word + position_ + 1;
            nextWord();
        } else {
            nextWord();
            // The next word is taken whatever it looks like, even when it starts with '-'.
            if (index_ < count && arguments[index_] != nullptr) {
                argument_ = arguments[index_];
                nextWord();
            } else if (messagesOn_) {
                *messages_ << program << ": Non parameter option -" << letter << "\n";
            }
        }
        return letter;
    }
    if (word[++position_] == '\0') nextWord();
    return letter;
}

}  // namespace je
