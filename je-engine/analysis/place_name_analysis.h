// Postal addresses in the sentence: chains of place names from jpdb.dic whose
// place codes nest (prefecture, municipality, district), with the block and
// house numbers after them, become one lattice word "地固" each, its English
// the names from the smallest unit to the largest.
#pragma once

#include <cstdint>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "je-engine/analysis/place_name_dictionary.h"
#include "je-engine/analysis/source_word_registration.h"

namespace je {

struct AddressBlock {
    int start = 0;   // first character, 1-based
    int length = 0;  // characters
    std::string english;
};

class PlaceNameAnalysis {
  public:
    // `romanize` gives the letters of a reading.
    PlaceNameAnalysis(PlaceNameDictionary& places, SourceWordRegistration& registration,
                      SourceWordLattice& lattice, SentenceBuffer& sentence,
                      std::function<std::string(std::string_view)> romanize, bool verbose = false,
                      std::ostream& out = std::cout)
        : places_(places),
          registration_(registration),
          lattice_(lattice),
          sentence_(sentence),
          romanize_(std::move(romanize)),
          verbose_(verbose),
          out_(out) {}

    // -1 on overflow, 0 nothing found, 1 the first address starts the
    // sentence, 2 otherwise.
    int place_name_analysis(bool available);
    const std::vector<AddressBlock>& Blocks() const { return blocks_; }

  private:
    struct Candidate {
        int start = 0;  // 0-based character
        int length = 0;
        int suffixKind = 0;
        std::vector<PlaceReading> readings;
    };
    struct Link {
        int first = 0;
        int second = 0;
        std::int32_t secondCode = 0;
        std::string firstReading;
        std::string secondReading;
        int gap = 0;
    };

    int placename_candidates();
    int Links();
    // The longest chain of links from `link` (most links, then furthest end).
    std::vector<int> LongestChain(int link) const;
    int address_numbers(int at, std::string& english) const;
    // A postal code (with "〒" or "郵便番号") before the block joins it.
    void PostalCode(AddressBlock& block) const;
    int address_to_swlist(const AddressBlock& block);
    int Fail(const char* message) const;

    PlaceNameDictionary& places_;
    SourceWordRegistration& registration_;
    SourceWordLattice& lattice_;
    SentenceBuffer& sentence_;
    std::function<std::string(std::string_view)> romanize_;
    bool verbose_;
    std::ostream& out_;
    std::vector<Candidate> candidates_;
    std::vector<Link> links_;
    std::vector<AddressBlock> blocks_;
};

}  // namespace je
