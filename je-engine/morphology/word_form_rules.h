// Properties the structure analysis reads off a word's written form: the
// script it is written in ("swfrm"), clock times ("digstr"), the gender of a
// name, an object particle heading the sentence ("istpos") and middle dots
// between katakana ("subcats" = "ten_kata").
#pragma once

#include <array>
#include <cstdint>
#include <iostream>
#include <string_view>
#include <utility>
#include <vector>

#include "je-engine/morphology/shared_property_sets.h"
#include "je-engine/morphology/source_word_registration.h"
#include "je-engine/rules/property_area.h"

namespace je {

class DefinitionExpansion;

// A surface's place in kWrittenFormNames.
std::uint8_t WrittenFormNumber(std::string_view surface);

class WordFormRules {
  public:
    WordFormRules(SourceWordLattice& lattice, const SentenceBuffer& sentence, PropArea& properties,
                  bool verbose = false, std::ostream& out = std::cout)
        : lattice_(lattice),
          sentence_(sentence),
          properties_(properties),
          verbose_(verbose),
          out_(out) {}

    // Sets shared across sentences for words that hold one of them or none.
    void SetPropertySets(SharedPropertySets* sets) { sets_ = sets; }
    // The expansion whose notes give the forms of the words it expanded.
    void SetExpansion(const DefinitionExpansion* expansion) { expansion_ = expansion; }
    // The words from index `from` on.
    void set_word_form_properties(int from);
    void mark_object_heads();
    void mark_katakana_middle_dots();

  private:
    // The written forms ("swfrm": alp, alpnum, kata, hira, kanji, other) of
    // the short surfaces met, kept across sentences: most words recur
    // (particles, endings), and reading a surface's script is dearer than
    // finding it again. A slot holds the last surface that hashed to it. The
    // table is small, so that it stays cached from sentence to sentence (a
    // large one was read from memory at nearly every look-up); a longer
    // surface is read each time.
    class WrittenForms {
      public:
        // The form of a surface field's first `size` bytes, as its place in
        // that list.
        std::uint8_t Of(const char (&field)[kSurfaceBytes], std::size_t size);

      private:
        // A surface is hashed and compared as zero-padded eight-byte pieces.
        static constexpr std::size_t kPieces = 2;
        static constexpr int kSlotBits = 8;
        struct Slot {
            std::array<std::uint64_t, kPieces> pieces{};
            std::uint8_t size = 0;
            std::uint8_t form = 0xFF;  // none kept
        };
        std::array<Slot, std::size_t{1} << kSlotBits> slots_{};
    };

    bool Has(int word, const char* name, const char* value) const;
    void Set(int word, const char* name, const char* value, int mode = kPropReplace);
    // The word shares `set` (or gets a copy of it) in place of its own;
    // false when that cannot be done.
    bool ShareSet(SourceWord& word, std::int16_t set);
    bool TakeSet(SourceWord& word, std::int16_t copy);
    // The word's form without a held set that has it: a set of this pass
    // with the same properties and form when there is one (unless
    // `triedHeld`: a held set was found and could not be shared), else
    // its own set gets the form. Out of line: few words come here.
    [[gnu::noinline]] void SetForm(int w, std::uint8_t form, bool triedHeld);

    SourceWordLattice& lattice_;
    const SentenceBuffer& sentence_;
    PropArea& properties_;
    bool verbose_;
    std::ostream& out_;
    SharedPropertySets* sets_ = nullptr;
    const DefinitionExpansion* expansion_ = nullptr;
    WrittenForms forms_;
    // set_word_form_properties' sets by (set, form), for words whose set is
    // not shared across sentences.
    std::vector<std::pair<std::pair<std::int16_t, std::uint8_t>, std::int16_t>> shared_;
};

}  // namespace je
