// First stage behind the source: joins the source's characters into tokens by the scanner's
// rules; source tokens without scanned text pass through where they stood.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "engine-server/pipeline/pipeline.h"
#include "engine-server/pipeline/ztej_flex_lexer.h"

class CompoundTokenDatabase;

class LexTokenizer : public Filter, private ZTEJFlexLexer {
  public:
    explicit LexTokenizer(Producer* source = nullptr, TokenIdCounter* counter = nullptr,
                          TokenTextStore* store = nullptr,
                          CompoundTokenDatabase* compounds = nullptr);

    // Throws FlexScannerError for a failure of the scanner (a match longer than its buffer).
    Token GetNextToken() override;
    void SetCompoundTokenDatabase(CompoundTokenDatabase* compounds) { compounds_ = compounds; }
    // Where a scanned token that has markup standing inside it (passed on after the token)
    // records its written form: its parts with that markup put back where it stood.
    void SetInnerMarkupDatabase(CompoundTokenDatabase* innerMarkup) { innerMarkup_ = innerMarkup; }

  protected:
    void ScanToken(Token* token, std::u16string_view* text);
    Token ReadUpstreamToken() { return source_->GetNextToken(); }
    void QueuePassThroughToken(Token token, std::uint32_t position) {
        passThrough_.emplace_back(position, token);
    }
    void RecordCompoundToken(Token token, std::uint32_t position) {
        compoundList_.emplace_back(position, token);
    }

  private:
    int ReadCodeUnits(char16_t* buffer, int room) override;
    bool SourceAtEnd() override;
    bool MovePassThroughTokens(std::uint32_t upTo);
    void AttachCompounds(Token scanned, std::u16string_view text, std::uint32_t end);
    Token NewWord(std::u16string_view text);

    CompoundTokenDatabase* compounds_;
    CompoundTokenDatabase* innerMarkup_ = nullptr;
    std::deque<Token> output_;
    std::deque<std::pair<std::uint32_t, Token>> passThrough_;
    std::deque<std::pair<std::uint32_t, Token>> compoundList_;
    std::uint32_t inputPosition_ = 0;  // characters handed to the scanner
    std::uint32_t scanPosition_ = 0;   // characters of the tokens cut so far
    std::u16string heldBack_;          // rest of a source text longer than the room
    std::size_t heldBackStart_ = 0;
    std::optional<Token> held_;  // a source token read ahead by the end-of-input test
};
