// A sequence's English from its analysed structure: the structure as the
// transfer's main bank, the transfer stages over the rule files into the
// target tree, and the English generation of that tree. English that leaves
// a source content word out, keeps Japanese or comes from a failed stage is
// no translation, so that the sentence falls back on its forced one.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/translation/sentence_english.h"

struct PropArea;
class IrregularForms;

namespace je {

struct NetworkOutput;
struct PatternMatchTables;
struct StructuredRoadFiles;
class CooccurrenceAccess;

// The class letters of an English word for the generation (its code "v",
// "n"...): irregular words go to their row of the table, verbs that double
// their last consonant (occurred) are marked.
std::string generation_letters(std::string_view gloss, std::string_view code,
                               const IrregularForms& irregular);

// A word of the sequence as the structure was built from it.
struct StructuredSourceWord {
    int latticeIndex = -1;
    bool content = false;         // must be reached by the English
    bool particle = false;        // one kana of a function word (の, と)
    char mark = '\0';             // '.', '?' or '!' for the sentence's end marks;
                                  // 'e' (．．．) or 'h' (…) for an ellipsis; ':' for
                                  // a label's colon, which the structure leaves out
    bool negation = false;        // a negative ending (ない, ません, ず)
    bool politeNegation = false;  // of them ません
    bool polite = false;          // ends in ます: a statement in a polite form
    bool literal = false;         // Latin letters, digits or marks, which stand as written
};

// A node of the target tree a translation was generated from, as the output
// stage reads it. Nodes of source words come first; after them the nodes
// transfer made and the words the grammar put in.
struct StructuredNode {
    int latticeIndex = -1;  // the lattice word it stands for, -1 none
    std::string word;       // its English as handed back, empty when not shown
    std::string gloss;      // the target word the tree chose for it
    int head = -1;          // a source word's node: the node it depends on
    // A made node's "NUMtr": the lattice word that stands for it, -1 none.
    int standsFor = -1;
    // A made node's "hdndno" (its head, in this numbering) or "gdmy"; and
    // "ktpos" where the tree has it.
    std::map<std::string, std::string, std::less<>> properties;
};

struct StructuredTarget {
    std::vector<StructuredNode> nodes;
    int sourceNodes = 0;
    std::vector<EnglishWord> english;  // the translation the nodes belong to
    std::vector<int> wordNodes;        // the node of each of its words
};

// Why the structured road gave no English, for the run's figures.
enum class StructuredFailure {
    None,
    Bank,        // the structure does not fit a bank
    Transfer,    // a transfer stage failed
    Generation,  // the generation failed or gave nothing
    Unreached,   // a content word has no English
    Japanese,    // the English still holds Japanese
    Shape,       // a sentence shape the rules and the grammar do not cover
    Error,       // an exception
};

class StructuredEnglish {
  public:
    // Everything is kept by reference and outlives this object; `area` is the
    // one the structure's property cells live in.
    StructuredEnglish(StructuredRoadFiles& files, const IrregularForms& irregular, PropArea& area);
    ~StructuredEnglish();

    // True with `english` (each word with the lattice word it translates, -1
    // for words the grammar adds); false with the reason in Failure().
    bool Translate(const NetworkOutput& structure, const std::vector<StructuredSourceWord>& words,
                   std::vector<EnglishWord>& english);
    StructuredFailure Failure() const { return failure_; }
    // The nodes of the translation the last call gave; empty after a
    // failed one.
    const StructuredTarget& Target() const { return target_; }
    // The sentence's translation patterns: the head word of the applied one
    // takes its pattern's rule. They outlive this object.
    void SetPatterns(const PatternMatchTables* tables);
    // The co-occurrence dictionary whose rules the transfer tries on a word
    // before the word's own; null tries none. It outlives this object.
    void SetCooccurrence(CooccurrenceAccess* dictionary);
    // The letters a katakana word the dictionaries give no English is read
    // out in (EUC-JP in); without them such a word keeps a sentence off the
    // road.
    void SetLetters(std::function<std::string(std::string_view)> letters);

  private:
    struct Road;
    std::unique_ptr<Road> road_;
    StructuredFailure failure_ = StructuredFailure::None;
    StructuredTarget target_;
};

}  // namespace je
