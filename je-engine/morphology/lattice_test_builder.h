// Hand-built lattices for the rule tests: words in a chain from the top node
// to the end node, with the sentence they stand on.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/morphology/lattice_properties.h"
#include "je-engine/morphology/source_word_registration.h"

namespace je::testing {

struct TestWord {
    const char* surface;  // UTF-8
    const char* category = "";
    const char* pos = "";
};

class LatticeBuilder {
  public:
    LatticeBuilder(SourceWordLattice& lattice, SentenceBuffer& sentence)
        : lattice_(lattice), sentence_(sentence) {}

    // A word at `start` (1-based), linked to nothing.
    int Add(int start, const TestWord& word) {
        const int w = lattice_.Append();
        const std::string euc = Euc(word.surface);
        std::strcpy(lattice_[w].surface, euc.c_str());
        std::strcpy(lattice_[w].category, Euc(word.category).c_str());
        std::strcpy(lattice_[w].pos, word.pos);
        std::strcpy(lattice_[w].conj, "nil");
        lattice_[w].start = static_cast<std::uint8_t>(start);
        lattice_[w].length = static_cast<std::uint8_t>(euc.size() / 2);
        lattice_[w].entry_ref = 1;
        return w;
    }
    // The sentence of the words, and the words linked one after the other
    // between the top node and the end node; their indexes in order.
    std::vector<int> Chain(std::initializer_list<TestWord> words) {
        lattice_.Reset();
        sentence_.sentence_chars.clear();
        for (const TestWord& word : words) sentence_.sentence_chars += Euc(word.surface);
        sentence_.sentence_char_flags.assign(sentence_.sentence_chars.size() / 2, 0);
        std::vector<int> indexes;
        int previous = 0, start = 1;
        for (const TestWord& word : words) {
            const int w = Add(start, word);
            start += lattice_[w].length;
            lattice_.swlist_link(previous, w);
            indexes.push_back(w);
            previous = w;
        }
        const int end = lattice_.Append();
        lattice_[end].start = static_cast<std::uint8_t>(start);
        lattice_[end].length = 1;
        lattice_.SetEnd(end);
        lattice_.swlist_link(previous, end);
        return indexes;
    }
    // A further word over the same characters, linked like the words it spans.
    int Beside(int first, int last, const TestWord& word) {
        const int w = Add(lattice_[first].start, word);
        for (int k = 0; k < lattice_[first].pred.size(); ++k)
            lattice_.swlist_link(lattice_[first].pred[k], w);
        for (int k = 0; k < lattice_[last].succ.size(); ++k)
            lattice_.swlist_link(w, lattice_[last].succ[k]);
        return w;
    }

  private:
    SourceWordLattice& lattice_;
    SentenceBuffer& sentence_;
};

// What a lattice rule works on: the tables, the lattice and its sentence,
// the property cells and the registration.
class LatticeRuleTest : public ::testing::Test {
  protected:
    LatticeRuleTest() {
        prop_area_reset(*area_);
        registration_.SetPropertyArea(area_.get());
    }
    // The tables built from the project's sources.
    void LoadTables() {
        ASSERT_EQ(tables_.load_bunsetsu_dic(std::string(ZT_BINARY_DIR) + "/share/ztpro/je"), 0);
    }
    std::string Prop(int w, const char* name) const {
        std::string value;
        return prop_get(*area_, lattice_[w].props, name, value) == 0 ? value : "none";
    }
    // The live words over characters start..start+length-1, by index.
    std::vector<int> At(int start, int length) const {
        std::vector<int> words;
        for (int w = 1; w < lattice_.count(); ++w) {
            if (lattice_[w].Live() && lattice_[w].start == start && lattice_[w].length == length)
                words.push_back(w);
        }
        return words;
    }

    BunsetsuTables tables_;
    SourceWordLattice lattice_;
    SentenceBuffer sentence_;
    std::unique_ptr<PropArea> area_ = std::make_unique<PropArea>();
    LatticeProperties properties_{lattice_, *area_};
    SourceWordRegistration registration_{tables_, lattice_, sentence_};
    LatticeBuilder build_{lattice_, sentence_};
};

}  // namespace je::testing
