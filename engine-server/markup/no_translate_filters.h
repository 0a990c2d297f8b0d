// No-translate regions: elements the scheme marks DONTTRANSLATE are bracketed, gathered into one
// "NoTranslate" token that passes the translator, and expanded again before the chain end.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "engine-server/pipeline/markup_tags.h"
#include "engine-server/pipeline/pipeline.h"

class CompoundTokenDatabase;

// Brackets every DONTTRANSLATE element with "StopTranslating" and "StartTranslating".
class HTMLNoTranslateFilter : public Filter {
  public:
    HTMLNoTranslateFilter(Producer* source, SGMLMarkupTags* tags, TokenIdCounter* counter,
                          TokenTextStore* store)
        : Filter(source, counter, store), tags_(tags) {}

    Token GetNextToken() override;

  private:
    SGMLMarkupTags* tags_;
    std::optional<Token> held_;
    std::optional<Token> regionStart_;
};

// Gathers the tokens between the brackets into one "NoTranslate" token.
class NoTranslateFilter : public Filter {
  public:
    NoTranslateFilter(Producer* source, TokenIdCounter* counter, CompoundTokenDatabase* regions)
        : Filter(source, counter, nullptr), regions_(regions) {}

    Token GetNextToken() override;

  private:
    void CloseRegion();

    CompoundTokenDatabase* regions_;
    std::deque<Token> pending_;
    int depth_ = 0;
    std::vector<Token> collected_;
};

// Puts the tokens of every "NoTranslate" token back in its place.
class NoTranslateExpander : public Filter {
  public:
    NoTranslateExpander(Producer* source, TokenIdCounter* counter,
                        const CompoundTokenDatabase* regions)
        : Filter(source, counter, nullptr), regions_(regions) {}

    Token GetNextToken() override;
    // With the chain's databases a word of the region that had markup inside it is written as
    // it stood (the sink writes a token's reference parts).
    void SetCompoundDatabases(CompoundTokenDatabase* references,
                              const CompoundTokenDatabase* innerMarkup) {
        references_ = references;
        innerMarkup_ = innerMarkup;
    }

  private:
    void Expand(const std::vector<Token>& parts);

    const CompoundTokenDatabase* regions_;
    CompoundTokenDatabase* references_ = nullptr;
    const CompoundTokenDatabase* innerMarkup_ = nullptr;
    std::deque<Token> pending_;
};
