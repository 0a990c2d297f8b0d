// The document type of an SGML document: the identifier of its DOCTYPE declaration, found by a
// small chain of the SGML tokenizer (with no scheme loaded) and a consumer that looks for it.
#pragma once

#include <string>

#include "engine-server/markup/sgml_tokenizer.h"
#include "engine-server/pipeline/markup_tags.h"
#include "engine-server/pipeline/pipeline.h"
#include "engine-server/pipeline/token_text_store.h"

class SGMLDocTypeConsumer : public Consumer {
  public:
    SGMLDocTypeConsumer(Producer* source, const MarkupTags* tags, const TokenTextStore* store)
        : Consumer(source), tags_(tags), store_(store) {}

    // Reads up to the DOCTYPE declaration (or the end); its identifier, empty when none.
    std::u16string ReadDocType();
    bool ExtractIdentifier(Token token, std::u16string* identifier) const;
    bool Found() const { return found_; }

  private:
    const MarkupTags* tags_;
    const TokenTextStore* store_;
    bool found_ = false;
    std::u16string identifier_;
};

class SGMLDocTypeReader {
  public:
    explicit SGMLDocTypeReader(Producer* source);
    std::u16string Read() { return consumer_.ReadDocType(); }

  private:
    TokenIdCounter counter_;
    TokenTextStore store_;
    SGMLMarkupTags tags_;
    SGMLTokenizer tokenizer_;
    SGMLDocTypeConsumer consumer_;
};

// The identifier of the document's DOCTYPE declaration; empty when there is none.
std::u16string GetSGMLDocType(Producer* source);
