// Splits a word that glues a number to a unit ("5ft") or a currency word to a number
// ("EUR100") into a number token and a word token.
#pragma once

#include <deque>

#include "engine-server/pipeline/pipeline.h"

class MeasureUnitSplitter : public Filter {
  public:
    explicit MeasureUnitSplitter(Producer* source = nullptr, TokenTextStore* store = nullptr,
                                 TokenIdCounter* counter = nullptr)
        : Filter(source, counter, store) {}

    Token GetNextToken() override;

  private:
    Token NewToken(unsigned kind, std::u16string_view text);

    std::deque<Token> pending_;
};
