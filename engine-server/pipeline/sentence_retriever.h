// Records, under every "EndOfSentence" token, the tokens of the sentence it closes.
#pragma once

#include <vector>

#include "engine-server/pipeline/pipeline.h"

class SentenceTokensDatabase;

class SentenceRetriever : public Filter {
  public:
    explicit SentenceRetriever(Producer* source = nullptr, TokenIdCounter* counter = nullptr,
                               SentenceTokensDatabase* sentences = nullptr)
        : Filter(source, counter, nullptr), sentences_(sentences) {}

    Token GetNextToken() override;
    void SetSentenceTokensDatabase(SentenceTokensDatabase* sentences) { sentences_ = sentences; }

  private:
    // Not owned; while it is null, tokens still pass and the collecting still restarts at each
    // end.
    SentenceTokensDatabase* sentences_;
    // Tokens since the last end or skipped sentence, in order; a tail without an end stays here
    // unrecorded.
    std::vector<Token> collected_;
};
