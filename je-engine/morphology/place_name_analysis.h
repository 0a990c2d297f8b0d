// Postal addresses in the sentence: chains of place names from jpdb.dic whose
// place codes nest (prefecture, municipality, district), with the block and
// house numbers after them, become one lattice word "地固" each, its English
// the names from the smallest unit to the largest.
#pragma once

#include <cstdint>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "je-engine/lookup/place_name_dictionary.h"
#include "je-engine/morphology/proper_noun_list.h"
#include "je-engine/morphology/source_word_registration.h"

namespace je {

// One part of an address as the translation writes it: a place name, the
// block and house numbers, a postal code, "字", or the comma between parts.
struct AddressNode {
    std::int32_t entry_ref = 0;  // 0 for nodes the rules made
    int start = 0;               // 1-based; 0 for a comma
    int length = 0;
    std::string surface;
    std::string pos;              // "MKY" a place, "ZKK" a comma or a number
    std::string translation;      // English and the target-word tail; empty for "字"
    bool lineBreakComma = false;  // property "bc" = "ln"
};

// The nodes of one address, in English order (smallest unit first).
struct AddressBlock {
    static constexpr int kMaxNodes = 190;
    int start = 0;        // first character, 1-based
    int length = 0;       // characters
    std::string english;  // the nodes' English joined
    std::vector<AddressNode> nodes;
    int word = -1;  // the address word in the lattice, until it is compacted
};

// What the translation reads of the sentence: its nodes and their order.
// The address blocks are handed over into it after the analysis.
struct TwLink {
    static constexpr int kMaxNodes = 190;
    static constexpr int kMaxOrder = 99;
    struct Node {
        int start = 0;
        std::uint16_t flags = 0;  // the word's flags; 0x0002 an address
        std::string surface;
        std::string translation;
    };
    std::vector<Node> nodes;
    std::vector<int> order;  // indexes into nodes
};

// A short block whose largest name is a prefecture ("…県") writes it
// without "-ken".
void ken_suffix_fix(AddressBlock& block);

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
    // After the definition expansion: nodes that a user-dictionary word
    // took over get its translation, and the address words their English.
    void FillUserWordNodes();
    // The place names of the addresses join the proper-noun list, so that
    // later sentences find them again. A list that runs out of memory is
    // dropped and the analysis goes on without it.
    void prlist_collect(ProperNounList& list) const;
    // Puts each block's nodes before the address word that stands for it;
    // the blocks are gone afterwards. 0, or -1 on overflow.
    int twlink_build(TwLink& links);

  private:
    struct Candidate {
        int start = 0;  // 0-based character
        int length = 0;
        int suffixKind = 0;
        std::vector<PlaceReading> readings;
        std::optional<PlaceMatch::Entry> unread;  // where the readings are, until read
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
    // A position whose lookup waits, and its stretch of text.
    struct Waiting {
        int at = 0;
        int start = 0;
        int end = 0;
        bool numerals = false;
    };
    // The lookup of a position before the stretch from `start` (`text`) or in it.
    int LookUpWaiting(const Waiting& waiting, int start, PlaceText& text);
    // The lookup of the plan made last, its matches candidates at `p`; -1 on overflow.
    int LookUp(int p, PlaceText& text, const PlaceNameDictionary::LookupPlan& plan);
    // Whether `second` stands where a link from `first` needs it: right
    // after it, or after a "字" or "大字" between them.
    bool Adjacent(const Candidate& first, const Candidate& second) const;
    // Keeps the candidates that stand where a link can join them, with
    // their readings read.
    void KeepLinkable();
    int Links();
    // The longest chain of links from `link` (most links, then furthest end).
    std::vector<int> LongestChain(int link) const;
    int address_numbers(int at, std::string& english) const;
    // "字" or "大字" at `at`, then a name and the numbers: their lengths
    // (both 0 when the text is not so).
    struct AzaName {
        int azaLength = 0;
        int nameLength = 0;
    };
    AzaName AzaNameAt(int at) const;
    // The node of a name after "字" (0-based `at`).
    AddressNode AzaNameNode(int at, int length) const;
    // The nodes of a chain of links and the numbers after it; -1 on overflow.
    int BuildBlock(const std::vector<int>& chain, AddressBlock& block) const;
    int AddNode(AddressBlock& block, AddressNode node) const;
    int AddComma(AddressBlock& block) const;
    AddressNode TextNode(int start, int length, const char* pos, const std::string& english) const;
    // A postal code (with "〒" or "郵便番号") before the block joins it.
    int PostalCode(AddressBlock& block) const;
    // A block whose largest name ends in a "・" that is a word of its own:
    // false when the block is too short to stay an address.
    bool ten_div_check(AddressBlock& block);
    static std::string BlockEnglish(const AddressBlock& block);
    int address_to_swlist(AddressBlock& block);
    // A place name of the user's dictionary inside the block replaces the
    // nodes that cover its span.
    void user_word_override(AddressBlock& block) const;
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
