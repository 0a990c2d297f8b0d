// Helpers shared by the pipeline tests.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine-server/pipeline/pipeline.h"
#include "engine-server/pipeline/token_text_store.h"

// Hands out prepared tokens, then "EOF".
class ListProducer : public Producer {
  public:
    explicit ListProducer(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}
    Token GetNextToken() override { return next_ < tokens_.size() ? tokens_[next_++] : kEOF; }

  private:
    std::vector<Token> tokens_;
    std::size_t next_ = 0;
};

// ASCII as is, everything else as <U+XXXX>.
inline std::string Printable(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) {
        if (c != 0 && c < 0x80) {
            out += static_cast<char>(c);
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "<U+%04X>", static_cast<unsigned>(c));
            out += buf;
        }
    }
    return out;
}

// The piece times over; with a separator, between the pieces only.
template <class Char>
std::basic_string<Char> Repeat(std::basic_string_view<Char> piece, std::size_t times,
                               std::basic_string_view<Char> separator = {}) {
    std::basic_string<Char> text;
    for (std::size_t i = 0; i < times; ++i)
        (text += i ? separator : std::basic_string_view<Char>()) += piece;
    return text;
}
inline std::u16string Repeat(std::u16string_view piece, std::size_t times) {
    return Repeat<char16_t>(piece, times);
}
inline std::string Repeat(std::string_view piece, std::size_t times, std::string_view separator) {
    return Repeat<char>(piece, times, separator);
}

// "Kind‹text›" for every token up to the end of input (kinds without a text: the name alone).
inline std::string Describe(Producer& producer, const TokenTextStore& store) {
    std::string out;
    for (int guard = 0; guard < 100000; ++guard) {
        const Token t = producer.GetNextToken();
        if (KindOf(t) == kEOF) break;
        if (!out.empty()) out += ' ';
        out += StandardTokenKindName(KindOf(t));
        std::u16string_view text;
        if (store.FindView(t, &text)) out += "\u2039" + Printable(text) + "\u203A";
    }
    return out;
}
