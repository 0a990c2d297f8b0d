// A producer over one string in memory: one "Word" token per character.
#pragma once

#include <cstddef>
#include <string>

#include "engine-server/pipeline/pipeline.h"

class StringProducer : public Producer {
  public:
    explicit StringProducer(std::u16string text, TokenIdCounter* counter = nullptr,
                            TokenTextStore* store = nullptr)
        : Producer(counter, store), text_(std::move(text)) {}

    Token GetNextToken() override;

  private:
    std::u16string text_;
    std::size_t position_ = 0;
};
