// What the analysis core asks of the text pipeline about a sentence's tokens.
// The translator (or a driver) implements it over the chain's stores, so the
// core needs none of the pipeline's code.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace ej {

class SentenceTokenServices {
  public:
    virtual ~SentenceTokenServices() = default;
    // False when the token has no text.
    virtual bool FindText(std::uint32_t token, std::u16string_view* text) const = 0;
    virtual bool IsTextTokenKind(unsigned kind) const = 0;
    // The token's serial is in the chain's compound-token database.
    virtual bool IsCompoundToken(std::uint32_t token) const = 0;
    virtual std::uint32_t NewNewlineToken() = 0;
    virtual bool EndsWithSentencePunctuation(const std::vector<std::uint32_t>& tokens) const = 0;
    virtual bool IsDayOrMonthName(std::string_view text) const = 0;
    virtual bool IsWhiteSpaceText(std::u16string_view text) const = 0;
};

}  // namespace ej
