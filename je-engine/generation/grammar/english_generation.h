// The English generation driver: the two grammar files loaded at engine
// start, and the generation of one sentence's English from its target tree
// (the program run, the sequence rules and clean-up, and each word's form
// by its place in the sentence).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "je-engine/generation/english_word_form.h"
#include "je-engine/generation/grammar/generation_run.h"
#include "je-engine/rules/lexical_table.h"
#include "je-engine/transfer/transfer_stages.h"

namespace je {

struct GrammarFiles {
    std::optional<Grammar> english;  // "egrule.dic"
    std::optional<Grammar> second;   // "jgrule.dic": loaded and freed, never run

    // 0, or -1 when the file cannot be read or is refused (`error` says why).
    static int load_grammar_file(const std::string& path, Grammar& out, std::string& error);
    // Loads jgrule.dic, then egrule.dic, from the folder; 1 when both failed.
    int load_grammar_files(const std::string& folder, std::ostream* messages = nullptr);
    void free_grammar_files();
};

struct GeneratedEnglish {
    std::vector<int> sequence;       // word numbers in English order
    std::vector<std::string> forms;  // the English form of each
    std::vector<GenWord> words;      // their property cells given back (-1)
    // Per word: the word whose node put it in ("hdndno"), -1 none; read
    // before the cells are given back.
    std::vector<int> heads;
    std::string english;
};

class EnglishGenerator {
  public:
    EnglishGenerator(const GrammarFiles& grammars, PropArea& area, const IrregularForms& irregular,
                     GenerationSettings settings, EnglishFormSettings forms)
        : grammars_(grammars),
          area_(area),
          irregular_(irregular),
          settings_(std::move(settings)),
          forms_(std::move(forms)) {}

    // The technical fields that rank candidates (without one, field names
    // stand for their codes).
    void UseFields(LexicalTable& table) { fields_ = &table; }
    // The word-form settings of the sentences to come.
    void UseForms(EnglishFormSettings forms) { forms_ = std::move(forms); }

    // The number of passes run; 1 without the English grammar (no output),
    // 0 when the tree has no root, -1 when the run failed.
    int english_generation(const TreeTables& tree, std::uint8_t kind, std::uint8_t force,
                           GeneratedEnglish& out);

    // The transfer stages' generation step: English from their target bank
    // into `out`, with the stages' result (negative on failure).
    std::function<int()> StageHook(TransferStages& stages, GeneratedEnglish& out) {
        return [this, &stages, &out] {
            if (stages.targetBank == nullptr) return -1;
            TreeTables& bank = *stages.targetBank;
            const int result = english_generation(bank, 0, 1, out);
            // The items' status bytes go back to what the transfer stage saved.
            for (int n = 0; n < bank.count && n < nodeno; ++n)
                if (bank.tnode[std::size_t(n)].feature < nodeno)
                    bank.nodeftr[bank.tnode[std::size_t(n)].feature].flag =
                        stages.savedStatus[std::size_t(n)];
            return result < 0 ? result : 1;
        };
    }

  private:
    void Realise(GenerationTree& tree, GeneratedEnglish& out) const;
    void ChooseTargetWords(GenerationTree& tree);

    const GrammarFiles& grammars_;
    PropArea& area_;
    const IrregularForms& irregular_;
    GenerationSettings settings_;
    EnglishFormSettings forms_;
    LexicalTable ownFields_;
    LexicalTable* fields_ = &ownFields_;
};

// A word marked "(newhd y)" gave its place as head to another word of its
// source words: the first other word of the sequence with the same first
// source word takes over its count, and the marked word stands for none.
void reconcile_new_heads(PropArea& area, const std::vector<int>& sequence,
                         std::vector<GenWord>& words);

// Joins English forms into a sentence: blanks between words, none before
// closing punctuation.
std::string join_english_words(const std::vector<std::string>& forms);

}  // namespace je
