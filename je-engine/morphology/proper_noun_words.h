// Names of the proper-noun list found in the sentence become lattice words of
// their own, with the listed category, part of speech and English; a word of
// the same kind and length already there takes the listed English first.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "je-engine/lookup/dictionary_lookup.h"
#include "je-engine/morphology/proper_noun_list.h"
#include "je-engine/morphology/source_word_registration.h"

namespace je {

// Bit of a link's attribute byte: the link leads into a word whose English
// the proper-noun list gave.
constexpr std::uint8_t kLinkListedName = 0x80;

class ProperNounWords {
  public:
    ProperNounWords(const ProperNounList& list, SourceWordRegistration& registration,
                    SourceWordLattice& lattice, const SentenceBuffer& sentence)
        : list_(list), registration_(registration), lattice_(lattice), sentence_(sentence) {}

    // The mask dictionary, while its switch is on; none when null.
    void SetMask(const MaskDictionary* mask) { mask_ = mask; }

    // 0, or -1 when a lattice update failed.
    int prlist_apply();

  private:
    enum class Presence { Absent, Present, Blocked };
    // What the lattice holds at `p` of the listed name's kind; a word of
    // equal length takes the listed English.
    Presence Examine(int p, const ProperNoun& noun);
    void TakeListedText(SourceWord& word, const ProperNoun& noun);
    // >= 0 done, -1 failure.
    int prlist_add_word(int p, const ProperNoun& noun);
    // A "両未" word over characters a..b, linked to the words after it: the
    // number of records made (the last ones), 0 none, -1 failure.
    int unknown_word_add(int a, int b);
    bool Masked(const ProperNoun& noun) const;

    const ProperNounList& list_;
    SourceWordRegistration& registration_;
    SourceWordLattice& lattice_;
    const SentenceBuffer& sentence_;
    const MaskDictionary* mask_ = nullptr;
    // Where the listed nouns stand in the sentence: (position, item), the
    // room kept from sentence to sentence.
    std::vector<std::pair<int, std::size_t>> places_;
};

}  // namespace je
