// Character references in and out of the HTML and SGML chains: behind the SGML tokenizer every
// reference becomes the character it stands for (the reference as written is kept as the
// character's part), and behind the translator every character the scheme names is written back
// as its named reference.
#pragma once

#include <deque>
#include <string>

#include "engine-server/markup_tags.h"
#include "engine-server/pipeline.h"

class CompoundTokenDatabase;

class HTMLRefSubstituter : public Filter {
  public:
    HTMLRefSubstituter(Producer* source, SGMLMarkupTags* tags, TokenIdCounter* counter,
                       TokenTextStore* store, CompoundTokenDatabase* references,
                       bool substituteNamed);

    Token GetNextToken() override;

  private:
    void Process(Token reference);
    void Substitute(Token reference, char16_t character, unsigned kind);
    Token NewTextToken(unsigned kind, std::u16string_view text);

    SGMLMarkupTags* tags_;
    CompoundTokenDatabase* references_;
    bool substituteNamed_;
    std::deque<Token> pending_;
};

class HTMLCharSetFilter : public Filter {
  public:
    HTMLCharSetFilter(Producer* source, SGMLMarkupTags* tags, TokenIdCounter* counter,
                      TokenTextStore* store)
        : Filter(source, counter, store), tags_(tags) {}

    Token GetNextToken() override;
    // Writes every character that has a named reference as that reference; true when anything
    // was replaced.
    bool EncodeReferences(std::u16string& text) const;

  private:
    SGMLMarkupTags* tags_;
};
