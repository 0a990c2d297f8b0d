// The vocabulary prefilter of the tree rules: a 16384-bit set filled once per
// sentence from the tree's category names, tags, headwords, Japanese classes
// and texts through the symbol tries, so that only rules whose words can
// occur in the sentence reach the tree walk.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

#include "ej-engine/transfer/japanese_tree.h"
#include "ej-engine/transfer/transfer_tables.h"

namespace ej {

class VocabularySet {
  public:
    void Clear() { words_.fill(0); }
    void Set(std::uint32_t code) { words_[code / 32 % words_.size()] |= 1u << (code % 32); }
    bool Has(std::uint32_t code) const {
        return (words_[code / 32 % words_.size()] >> (code % 32) & 1u) != 0;
    }
    // Calls f with every code in the set, ascending.
    template <typename F>
    void ForEachCode(F f) const {
        for (std::uint32_t w = 0; w < words_.size(); ++w) {
            for (std::uint32_t bits = words_[w]; bits != 0; bits &= bits - 1)
                f(w * 32 + static_cast<std::uint32_t>(std::countr_zero(bits)));
        }
    }

    // Calls f with every code in the set that `other` lacks, ascending.
    template <typename F>
    void ForEachCodeNotIn(const VocabularySet& other, F f) const {
        for (std::uint32_t w = 0; w < words_.size(); ++w) {
            for (std::uint32_t bits = words_[w] & ~other.words_[w]; bits != 0; bits &= bits - 1)
                f(w * 32 + static_cast<std::uint32_t>(std::countr_zero(bits)));
        }
    }

  private:
    std::array<std::uint32_t, transfer_layout::kVocabularyWords> words_{};
};

// Runs both tries of the dictionary over the text (nothing for an empty text).
void AddSymbolCodes(const SymbolDictionaryTries& dictionary, std::string_view text,
                    VocabularySet& set);
// Clears the set and feeds it every node of the tree.
void BuildVocabularySet(const JapaneseTreeNode& root, const TransferTables& tables,
                        VocabularySet& set);
// The rule's listed codes are all in the set.
bool VocabularyAllows(const TreeRule& rule, const VocabularySet& set);

}  // namespace ej
