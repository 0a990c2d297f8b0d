// Rewrites tag attributes on the way out: removes those the scheme lists under
// DONTCOPYATTRIBUTES and passes the values of translated attributes through a hook.
#pragma once

#include <string>

#include "engine-server/pipeline/markup_tags.h"
#include "engine-server/pipeline/pipeline.h"
#include "platform/com/comptr.h"

class HTMLTagTranslator : public Filter {
  public:
    HTMLTagTranslator(Producer* source, SGMLMarkupTags* tags, TokenIdCounter* counter,
                      TokenTextStore* store)
        : Filter(source, counter, store), tags_(tags) {}

    Token GetNextToken() override;
    // The extension point of a translator of attribute text; the value as given here.
    virtual std::u16string TranslateAttributeValue(const std::u16string& value) { return value; }
    Token RemoveAttributes(Token token);
    Token TranslateAttributes(Token token);

  protected:
    SGMLMarkupTags* tags_;
};

// Holds two interfaces of the chain's client for its lifetime.
class HTMLTagTranslator_EX : public HTMLTagTranslator {
  public:
    HTMLTagTranslator_EX(Producer* source, SGMLMarkupTags* tags, TokenIdCounter* counter,
                         TokenTextStore* store, IUnknown* preferences, IUnknown* errors)
        : HTMLTagTranslator(source, tags, counter, store),
          preferences_(preferences),
          errors_(errors) {}

  private:
    ComPtr<IUnknown> preferences_;
    ComPtr<IUnknown> errors_;
};

// Where an attribute of a tag text stands: the name, and the value (quotes included) when it has
// one; names compare without regard to ASCII case.
struct AttributeSpan {
    std::size_t nameStart = 0;
    std::size_t valueStart = 0;
    std::size_t valueEnd = 0;  // valueStart == valueEnd: no value
};
bool FindTagAttribute(std::u16string_view tagText, std::u16string_view name, AttributeSpan* span);
