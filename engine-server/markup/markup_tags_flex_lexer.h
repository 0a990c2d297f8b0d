// The scanner of markup scheme texts: element keywords, comments, white space, words and
// unknown tags, read as bytes.
#pragma once

#ifndef MARKUP_TAGS_FLEX_BASE_DECLARED
#define MARKUP_TAGS_FLEX_BASE_DECLARED
#undef yyFlexLexer
#define yyFlexLexer markupTagsFlexLexer
#include <FlexLexer.h>
#undef yyFlexLexer
#endif

#include <string>

// Token kinds of the scheme scanner.
enum MarkupSchemeTokenKind : int {
    kSchemeUnknownStartTag = 1,
    kSchemeUnknownEndTag = 2,
    kSchemeEnd = 3,
    kSchemeComment = 4,
    kSchemeWhiteSpace = 5,
    kSchemeWord = 6,
    kSchemeHeader = 7,
    kSchemeTag = 8,
    kSchemeTagEnd = 9,
    kSchemeCanContain = 10,
    kSchemeCanContainEnd = 11,
    kSchemeRequiredContainers = 12,
    kSchemeRequiredContainersEnd = 13,
    kSchemeDontCopyAttributes = 14,
    kSchemeDontCopyAttributesEnd = 15,
    kSchemeTranslateAttributes = 16,
    kSchemeTranslateAttributesEnd = 17,
    kSchemeCharRef = 18,
};

class MarkupTagsFlexLexer : public markupTagsFlexLexer {
  public:
    int yylex() override;

  protected:
    MarkupTagsFlexLexer() : markupTagsFlexLexer(static_cast<std::istream*>(nullptr), nullptr) {}
    // Back to the first start condition, with an empty accumulation.
    void ResetScanner();
    void LexerOutput(const char*, int) override {}
    void LexerError(const char* message) override;

    // Kinds 1, 2 and 4 take their text from here.
    std::string accumulation_;
};
