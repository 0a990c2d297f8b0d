// Cuts one string into simple tokens (a kind and a text each), with Japanese sentence-ending
// punctuation as "EndOfSentence" and every kana or ideograph a word of its own.
#pragma once

#ifndef SEFS_FLEX_BASE_DECLARED
#define SEFS_FLEX_BASE_DECLARED
#undef yyFlexLexer
#define yyFlexLexer sefsFlexLexer
#include <FlexLexer.h>
#undef yyFlexLexer
#endif

#include <string>
#include <string_view>

#include "engine-server/pipeline/utf16_flex_scanner.h"

const CharClassTable& SentenceEndFromStringCharClasses();
// Its address rules compiled over those classes, made once.
const AddressAutomaton& SentenceEndFromStringAddressAutomaton();

class SentenceEndFromStringFlexLexer : public Utf16FlexScanner<sefsFlexLexer> {
  public:
    int yylex() override;

  protected:
    SentenceEndFromStringFlexLexer() : Utf16FlexScanner(SentenceEndFromStringCharClasses()) {}
    void BeforeToken() override;
    bool CutsOverlongMatches() const override { return true; }

  private:
    AddressStartLookout addressLookout_{SentenceEndFromStringAddressAutomaton()};
};

class SentenceEndFromStringLexer : public SentenceEndFromStringFlexLexer {
  public:
    explicit SentenceEndFromStringLexer(std::u16string text) : text_(std::move(text)) {}

    // The kind of the next token and its text; kEOF and an empty text at the end.
    // Throws FlexScannerError for a failure of the scanner.
    unsigned NextToken(std::u16string_view* text) { return Scan(text); }

  private:
    int ReadCodeUnits(char16_t* buffer, int room) override;
    bool SourceAtEnd() override { return position_ >= text_.size(); }

    std::u16string text_;
    std::size_t position_ = 0;
};
