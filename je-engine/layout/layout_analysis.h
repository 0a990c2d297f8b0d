// What the layout conversion asks of the morphological analysis: the words
// of a short EUC-JP text. An interface so that the conversion's rules can be
// tested over a small word list and run over the engine's analyser.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace je {

struct LatticeWord {
    int start = 1;   // characters, 1 = the text's first
    int length = 0;  // characters
    std::string surface;
    std::string pos;            // part-of-speech name (EUC-JP)
    std::string subcategory;    // the conjugation form it ends in, or its sub-category
    std::string leadForm;       // the form it begins in; that one for a word of one piece
    std::string dictText;       // the word's stored dictionary text, if any
    std::uint32_t address = 0;  // its dictionary entry; 0 for none

    int End() const { return start + length - 1; }  // its last character
};

class LayoutAnalysis {
  public:
    virtual ~LayoutAnalysis() = default;
    // Every word of the text's lattice; false when the text has no analysis
    // (the conversion then finds no reason to join).
    virtual bool Analyze(std::string_view euc, std::vector<LatticeWord>& words) = 0;
    // A word's reading in hiragana (EUC-JP); empty when not known. Apart
    // from Analyze: only the reading check needs it, and it costs an entry
    // read a word.
    virtual std::string Reading(const LatticeWord& word) = 0;
};

}  // namespace je
