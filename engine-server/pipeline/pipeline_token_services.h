// The pipeline's answers to the analysis core's questions about a chain's tokens.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "ej-engine/lexical/sentence_token_services.h"
#include "engine-server/pipeline/compound_token_database.h"
#include "engine-server/pipeline/token.h"
#include "engine-server/pipeline/token_text_store.h"

// Holds borrowed pointers and no state of its own, so the store, the counter and a given compound
// database must outlive it. FindText and NewNewlineToken use store_ and counter_ unchecked, so
// these must not be null when they are called.
class PipelineTokenServices final : public ej::SentenceTokenServices {
  public:
    // Without a compound database no token is a compound.
    PipelineTokenServices(const TokenTextStore* store, const CompoundTokenDatabase* compounds,
                          TokenIdCounter* counter)
        : store_(store), compounds_(compounds), counter_(counter) {}

    bool FindText(std::uint32_t token, std::u16string_view* text) const override;
    bool IsTextTokenKind(unsigned kind) const override;
    bool IsCompoundToken(std::uint32_t token) const override;
    // Not const like the other answers, since it draws a new token from the counter.
    std::uint32_t NewNewlineToken() override;
    bool EndsWithSentencePunctuation(const std::vector<std::uint32_t>& tokens) const override;
    bool IsDayOrMonthName(std::string_view text) const override;
    bool IsWhiteSpaceText(std::u16string_view text) const override;

  private:
    const TokenTextStore* store_;
    // May be null; IsCompoundToken tests it before use.
    const CompoundTokenDatabase* compounds_;
    TokenIdCounter* counter_;
};
