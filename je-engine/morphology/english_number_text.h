// The English number text of a number written in full-width digits and kanji
// numerals, as target-word lines, with the kanji numerals of bunsetsu.dic.
#pragma once

#include <string>
#include <string_view>

#include "je-engine/morphology/bunsetsu_tables.h"
#include "je-engine/rules/english_numbers.h"

namespace je {

class EnglishNumberText {
  public:
    explicit EnglishNumberText(const BunsetsuTables& tables);

    // Lines such as "30,000\tdig\n30000\tdig\n"; empty when the text is no number.
    std::string operator()(std::string_view euc) const;

  private:
    NumberTables numbers_;
};

}  // namespace je
