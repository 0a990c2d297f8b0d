// Character references in and out of the HTML and SGML chains: behind the SGML tokenizer every
// reference becomes the character it stands for (the reference as written is kept as the
// character's part), and behind the translator every character the scheme names is written back
// as its named reference.
#pragma once

#include <deque>
#include <string>

#include "engine-server/pipeline/markup_tags.h"
#include "engine-server/pipeline/pipeline.h"

class CompoundTokenDatabase;
class SGMLChainState;

// Writes every character that has a named reference in the scheme as that reference, but the
// ASCII ones other than '&', '<' and '>' (with keepAscii, those too stay as written). True when
// anything was replaced.
bool EncodeCharacterReferences(const MarkupTags& tags, std::u16string& text, bool keepAscii);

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
    // Writes every character that has a named reference as that reference (of ASCII only the
    // ones markup would read); true when anything was replaced.
    bool EncodeReferences(std::u16string& text) const;
    // Source text that passes untranslated keeps its ASCII characters as written (a quote needs
    // no reference in any code page).
    void SetSourceRecord(const SGMLChainState* record) { sourceRecord_ = record; }

  private:
    SGMLMarkupTags* tags_;
    const SGMLChainState* sourceRecord_ = nullptr;
};
