// Word-by-word output: each source word of the chosen segmentation with its
// target word beside it, or the source words with those that have one
// marked; and the target-word deletion list "ykdel_j.dic", the (word, part
// of speech) pairs whose target word is not shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/morphology/source_word_lattice.h"

struct PropArea;

namespace je {

class TargetWordDeletionList {
  public:
    // Reads the file's bytes: true when they hold a whole list; otherwise
    // nothing stays loaded.
    bool Load(std::string bytes);
    // "ykdel_j.dic" from the data folders unless loaded: 1 loaded, 0 missing
    // or short.
    int load_ykdel_dic();
    void ykdel_free();
    bool Loaded() const { return loaded_; }
    // 1 when the word with its part of speech is listed.
    int ykdel_contains(std::string_view word, std::string_view pos) const;

  private:
    std::string_view Entry(std::size_t index) const;

    bool loaded_ = false;
    std::string strings_;  // unscrambled
    std::vector<std::uint32_t> offsets_;
};

// One output word of a sentence.
struct WordByWordWord {
    int sourceIndex = 0;     // in the lattice
    std::string sourceText;  // the sentence's text the word covers (EUC-JP)
    std::string target;      // its target word, empty when none is shown
    std::string text;        // as the current format writes it
};

class WordByWordOutput {
  public:
    // Formats: 0 "source[target]", 1 SOH source STX target ETX, 2 "【source】"
    // for words with a target word.
    int wbw_mode_set(int callValue);
    int Format() const { return format_; }
    bool PropertyDecision() const { return propertyDecision_; }

    TargetWordDeletionList& DeletionList() { return deletions_; }
    const TargetWordDeletionList& DeletionList() const { return deletions_; }

    // Whether the target word of a word of this part of speech is shown.
    int wbw_show_target(std::string_view pos, std::string_view word, PropArea* properties,
                        std::int16_t cell) const;
    // The target word shown for the word at `path[at]`: its first target
    // word (for "両名" the verb's before "し", "す" or a following "補*" word,
    // else the noun's), empty when none is shown.
    std::string TargetOf(const SourceWordLattice& lattice, const std::vector<int>& path,
                         std::size_t at, std::string_view sentence, PropArea* properties) const;
    // The output words of a sentence (EUC-JP, two bytes a character) along
    // the path of lattice indices: 1 when the list is not loaded (nothing
    // built), 0 otherwise.
    int wbw_build_sentence(const SourceWordLattice& lattice, const std::vector<int>& path,
                           std::string_view sentence, PropArea* properties, bool newParagraph,
                           std::vector<WordByWordWord>& words) const;

  private:
    int format_ = 0;
    bool propertyDecision_ = false;
    TargetWordDeletionList deletions_;
};

// One line of a word's target-word list: the word without its markers, its
// code, and what follows the line's 0x02.
struct TargetLine {
    std::string word;
    std::string code;
    std::string flags;
};
std::vector<TargetLine> TargetLines(std::string_view list);

// The target word the template dictionaries give a word in place of the
// dictionary's target word and code; none when they have none.
std::optional<std::string> TaughtTarget(const SourceWord& word, std::string_view target,
                                        std::string_view code);

// The ASCII of a text of full-width letters, digits and marks (one-byte
// characters as they are); stops at the first character without one.
std::string fullwidth_to_ascii_text(std::string_view text);

}  // namespace je
