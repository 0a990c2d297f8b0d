// Inflected forms of English words proposed for the user-dictionary editor.
#pragma once

#include <string>
#include <string_view>

#include "ej-engine/dictionary/dictionary_model.h"

namespace ej {

// Inflection kinds of the browsing service.
enum InflectionKind : int {
    kSingular = 2,
    kPlural = 3,
    kInfinitive = 4,
    kPast = 5,
    kThirdPerson = 6,
    kPresentParticiple = 7,
    kPastParticiple = 8,
};

// The rule-made form, in regular English spelling: for kinds 4 to 18 the first
// word is inflected and the rest of the text kept (look up, looked up); for
// other kinds the whole text (bus stop, bus stops), 23 and 24 with "more" and
// "most" in front.
std::string RuleInflect(const std::string& word, int kind);

bool HasPrefix(std::string_view text, std::string_view prefix);
std::string InflectedFormOfFinePOS(const FinePOS_EX& finePOS, const std::string& word, int kind);
std::string ProposeInflectedForm(const std::string& word, int kind,
                                 const Dictionary_EX& dictionary);
std::string CreateInflectedForm(const std::string& word, int kind, const Dictionary_EX& dictionary);

}  // namespace ej
