// The SGML scanner: cuts UTF-16 text into start tags, end tags, character references, comment
// brackets and single characters; the content of atomic elements is scanned as characters.
#pragma once

#ifndef SGML_FLEX_BASE_DECLARED
#define SGML_FLEX_BASE_DECLARED
#undef yyFlexLexer
#define yyFlexLexer sgmlFlexLexer
#include <FlexLexer.h>
#undef yyFlexLexer
#endif

#include <cstddef>
#include <string>
#include <string_view>

#include "engine-server/markup/sgml_tag_reach.h"
#include "engine-server/pipeline/utf16_flex_scanner.h"

class MarkupTags;

const CharClassTable& SGMLCharClasses();

class SGMLFlexLexer : public Utf16FlexScanner<sgmlFlexLexer> {
  public:
    int yylex() override;

  protected:
    explicit SGMLFlexLexer(const MarkupTags* tags)
        : Utf16FlexScanner(SGMLCharClasses()), scannerTags_(tags) {}

  private:
    void BeforeToken() override;
    bool TagRulesGiveBackTheOpener(bool raw);

    // Actions of the rules that look at the markup scheme; at is where the tag starts.
    int StartTagAction();
    bool NamesATag(std::u16string_view text) const;
    void StartTagInsideAtomic(std::size_t at, std::u16string_view text);
    bool EndTagInsideAtomic(std::size_t at, std::u16string_view text);  // true: the element ends

    const MarkupTags* scannerTags_;
    SGMLTagReach tagReach_;
    std::u16string atomic_;  // start tag of the atomic element being skipped
    int atomicDepth_ = 0;
    // A REJECTed match is tried again at shorter lengths; its bookkeeping runs once.
    std::size_t lastStartTagAt_ = static_cast<std::size_t>(-1);
    std::size_t lastEndTagAt_ = static_cast<std::size_t>(-1);
};
