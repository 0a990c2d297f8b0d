// The tokens a sentence ender has read ahead, indexed from the first token of the current
// sentence. Sentences leave from the front; a vector with a moving start keeps that cheap (the
// ender hands on one token at a time through long stretches without an end) while the tokens
// stay contiguous for the quote closer.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine-server/pipeline/pipeline.h"

class TokenWindow {
  public:
    std::size_t size() const { return tokens_.size() - front_; }
    bool empty() const { return size() == 0; }
    Token& operator[](std::size_t i) { return tokens_[front_ + i]; }
    const Token& operator[](std::size_t i) const { return tokens_[front_ + i]; }
    Token& back() { return tokens_.back(); }
    std::span<Token> Tokens() { return std::span<Token>(tokens_).subspan(front_); }

    void push_back(Token token) { tokens_.push_back(token); }
    // Moves the shorter side, so that a token put in near the front costs no more than the
    // tokens before it.
    void Insert(std::size_t i, Token token);
    void EraseFront(std::size_t count);

  private:
    std::vector<Token> tokens_;
    std::size_t front_ = 0;  // tokens_[0..front_) have left
};
