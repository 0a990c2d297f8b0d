// Parts of tokens that stand for a sequence of other tokens, keyed by serial.
#pragma once

#include <map>
#include <vector>

#include "engine-server/pipeline/token.h"

class CompoundTokenDatabase {
  public:
    virtual ~CompoundTokenDatabase() = default;

    // Keeps an existing entry unchanged.
    virtual void SetParts(Token token, const std::vector<Token>& parts);
    // Creates the entry when the token has none.
    virtual void AddPart(Token token, Token part);

    bool GetParts(Token token, std::vector<Token>* parts) const;
    void Erase(Token token);

  private:
    std::map<std::uint32_t, std::vector<Token>> parts_;
};

// The tokens of each sentence, recorded under its "EndOfSentence" token.
class SentenceTokensDatabase : public CompoundTokenDatabase {
  public:
    void AddSentenceToken(Token token, Token part) { AddPart(token, part); }
};
