// Holds the head of a document back until its body starts and puts a BASE element with the
// page's base address into it (or fills in or adopts the page's own), so that relative links of
// a translated page still resolve. It can also insert markup at the end of the head and at the
// start of the body, point fragment links at the original document and route the addresses of
// frames through a prefix.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine-server/pipeline/markup_tags.h"
#include "engine-server/pipeline/pipeline.h"

class HTMLStartOfBodyFilter : public Filter {
  public:
    HTMLStartOfBodyFilter(Producer* source, SGMLMarkupTags* tags, TokenIdCounter* counter,
                          TokenTextStore* store)
        : Filter(source, counter, store), tags_(tags) {}

    // An address without a scheme of its own is taken as an http address.
    void SetBaseURL(std::u16string_view address);
    const std::u16string& BaseURL() const { return base_; }
    void SetDocumentURL(std::u16string_view address) { document_ = address; }
    void SetHeadText(std::u16string_view text) { head_ = text; }
    void SetBodyText(std::u16string_view text) { body_ = text; }
    // The prefix comes in two parts, joined.
    void SetFramePrefix(std::u16string_view first, std::u16string_view second) {
        framePrefix_ = std::u16string(first) + std::u16string(second);
    }

    Token GetNextToken() override;

  private:
    void Pass(Token t);
    bool BodyStartsAt(Token t) const;
    bool CannotStandInHead(Token t) const;
    bool IsStartTagNamed(Token t, std::u16string_view name) const;
    void WriteMarkup(const std::u16string& text);
    void WriteBaseElement();
    Token FixBaseElement(Token t);
    Token RewriteFragmentLink(Token t);
    Token RewriteFrameAddress(Token t);
    Token NewToken(unsigned kind, std::u16string_view text);
    void ReleaseHead();

    SGMLMarkupTags* tags_;
    std::u16string base_, document_, head_, body_, framePrefix_;
    bool inPrologue_ = true;
    bool bodyStarted_ = false;
    bool baseWritten_ = false;
    std::vector<Token> heldHead_;
    std::deque<Token> ready_;
};

// The text as an attribute value in double quotes.
std::u16string QuotedAttributeValue(std::u16string_view value);
