// First stage of the HTML and SGML chains: cuts the source's text into markup tokens (start and
// end tags, character references) and one "Word" token per text character, joins comments and
// atomic elements into single markup tokens, rebuilds tags the scanner could not match, keeps
// non-text source tokens where they stood and puts a "TokenBreak" behind every breaking tag.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine-server/markup/sgml_flex_lexer.h"
#include "engine-server/pipeline/markup_tags.h"
#include "engine-server/pipeline/pipeline.h"

class ITranslationErrorHelper;

class SGMLTokenizer : public Filter, private SGMLFlexLexer {
  public:
    SGMLTokenizer(Producer* source, SGMLMarkupTags* tags, TokenIdCounter* counter,
                  TokenTextStore* store);

    void SetTokenTextStore(TokenTextStore* store) override;
    // Where a failure of the scanner is reported; none: not reported.
    void SetErrorHelper(ITranslationErrorHelper* errors) { errors_ = errors; }
    Token GetNextToken() override;

  private:
    struct Item {
        Token token;
        std::u16string text;
        bool hasText = false;
    };

    int ReadCodeUnits(char16_t* buffer, int room) override;
    bool SourceAtEnd() override { return false; }  // no rule asks

    Item Scan();
    std::vector<Item> ReadOne();
    std::vector<Item> ReadJoined(Item first, bool comment);
    std::vector<Item> Repair(Item first);
    std::vector<Item> FailureItems(const char* message, std::u16string partial);
    bool ReleaseHeldBack();
    void Emit(Item item);
    Item NewItem(unsigned kind, std::u16string text);

    SGMLMarkupTags* tags_;
    ITranslationErrorHelper* errors_ = nullptr;
    std::deque<Token> pending_;
    std::deque<std::pair<std::uint64_t, Token>> heldBack_;
    std::uint64_t charactersRead_ = 0;
    std::uint64_t charactersProduced_ = 0;
    std::u16string leftover_;
    std::size_t leftoverStart_ = 0;
    bool failed_ = false;
};
