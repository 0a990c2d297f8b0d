// Properties the structure analysis reads off a word's written form: the
// script it is written in ("swfrm"), clock times ("digstr"), the gender of a
// name, an object particle heading the sentence ("istpos") and middle dots
// between katakana ("subcats" = "ten_kata").
#pragma once

#include <iostream>

#include "je-engine/analysis/source_word_registration.h"
#include "je-engine/rules/property_area.h"

namespace je {

class WordFormRules {
  public:
    WordFormRules(SourceWordLattice& lattice, const SentenceBuffer& sentence, PropArea& properties,
                  bool verbose = false, std::ostream& out = std::cout)
        : lattice_(lattice),
          sentence_(sentence),
          properties_(properties),
          verbose_(verbose),
          out_(out) {}

    // The words from index `from` on.
    void set_word_form_properties(int from);
    void mark_object_heads();
    void mark_katakana_middle_dots();

  private:
    bool Has(int word, const char* name, const char* value) const;
    void Set(int word, const char* name, const char* value, int mode = kPropReplace);

    SourceWordLattice& lattice_;
    const SentenceBuffer& sentence_;
    PropArea& properties_;
    bool verbose_;
    std::ostream& out_;
};

// The "swfrm" value of a surface: "alp", "alpnum", "kata", "hira", "kanji"
// or "other".
const char* WrittenForm(std::string_view surface);

}  // namespace je
