// Isolates every breaking tag and every no-translate region as a sentence of its own.
#pragma once

#include <deque>

#include "engine-server/pipeline/markup_tags.h"
#include "engine-server/pipeline/pipeline.h"

class HTMLSentenceEnder : public Filter {
  public:
    HTMLSentenceEnder(Producer* source, SGMLMarkupTags* tags, TokenIdCounter* counter)
        : Filter(source, counter, nullptr), tags_(tags) {}

    Token GetNextToken() override;

  private:
    SGMLMarkupTags* tags_;
    std::deque<Token> pending_;
    bool afterEnd_ = false;  // the last token handed on was an "EndOfSentence"
};
