// Settles what the scanner cannot: opening or closing quotes, apostrophes, hyphens or minus
// signs, bullets or stars, from the tokens around them.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "engine-server/pipeline/pipeline.h"

class CompoundTokenDatabase;
class MarkupTags;

class EnglishQuoteCloser : public Filter {
  public:
    explicit EnglishQuoteCloser(TokenTextStore* store = nullptr, TokenIdCounter* counter = nullptr,
                                Producer* source = nullptr)
        : Filter(source, counter, store) {}

    Token GetNextToken() override;
    // Markup tokens travel behind the token before them and change no state.
    void SetMarkupTags(const MarkupTags* tags) { markupTags_ = tags; }
    // Where a word made from source tokens records them, so that it is written as they were.
    void SetCompoundTokenDatabase(CompoundTokenDatabase* compounds) { compounds_ = compounds; }

    // Recomputes the open-quote state from the tokens kept for the next sentence; the last quote
    // of each slot decides, so any tail of them that holds those quotes gives the same state.
    virtual void NoteWindow(std::span<const Token> tokens);
    // Pairs the quotes of window[0..end], a whole sentence.
    void CloseQuotes(std::span<Token> window, std::size_t end);
    // The open flag a settled quote sets or clears: 0 for the double-quote character, 1 for any
    // other quote, -1 for a token that is no settled quote.
    int QuoteSlot(Token token) const;

  protected:
    // A new "Word": an apostrophe followed by the following token's text.
    virtual Token MakeQuotedWord(Token quote, std::optional<Token> following);

  private:
    Token ReadSource();
    Token Take();
    Token Peek();
    void Append(Token token, bool atBlank, bool afterPeriod);
    std::optional<Token> Held() const;
    bool HeldIsNonBlank() const;
    bool HeldEndsClause(bool closeQuoteToo) const;

    void HandleDash(Token t);
    void HandleDoubleQuote(Token t);
    void HandleSingleQuote(Token t);
    void HandlePeriod(Token t);
    void HandleBullet(Token t);
    void HandlePlus(Token t);

    bool IsBlank(Token t) const;
    std::u16string_view TextOf(Token t) const;
    bool IsDoubleType(Token quote) const;

    std::deque<Token> output_;
    const MarkupTags* markupTags_ = nullptr;
    CompoundTokenDatabase* compounds_ = nullptr;
    std::vector<Token> held_;  // the held token (markup held after it would follow)
    std::deque<Token> lookahead_;
    bool sourceEnded_ = false;
    bool atBlank_ = true;
    bool afterPeriod_ = false;
    bool doubleOpen_ = false;
    bool singleOpen_ = false;
};
