// The translation chain of HTML and SGML input: the plain-text chain with the markup stages
// around it. Text is cut out of the markup, translated, and the markup is put back around the
// translation.
#pragma once

#include <string>
#include <vector>

#include "engine-server/compound_token_database.h"
#include "engine-server/html_char_refs.h"
#include "engine-server/html_sentence_ender.h"
#include "engine-server/html_start_of_body_filter.h"
#include "engine-server/html_tag_translator.h"
#include "engine-server/no_translate_filters.h"
#include "engine-server/sgml_chain_state.h"
#include "engine-server/sgml_tokenizer.h"
#include "engine-server/translation_chains.h"
#include "engine-server/translation_error_helper.h"

// What a markup request brings besides the plain-text chain's options.
struct MarkupRequest {
    std::string sgmlSchemeLocation;       // the document type's scheme ("file:///..."), SGML input
    std::u16string baseURL;               // the page's base address; empty: no BASE element
    std::vector<std::u16string> context;  // the open markup at the start of the request
};

class SGMLZTEJBTranslator : public ZTEJBTranslator {
  public:
    SGMLZTEJBTranslator(const ChainPreferences& preferences, IUnknown* preferencesObject,
                        const MarkupRequest& request, IUnknown* source, IUnknown* sink,
                        IUnknown* progress, const EJTranslationOptions& options, IUnknown* errors);

    void Reset() override;
    SGMLChainState& State() { return state_; }
    SGMLMarkupTags& Tags() { return tags_; }

  protected:
    void BuildChain() override;
    Producer* WrapSource(Producer* source) override;
    Producer* AfterTokenizer(Producer* splitter) override;
    Producer* AfterSentenceRetriever(Producer* retriever) override;
    Producer* AfterTranslator(Producer* converter) override;
    virtual HTMLAnnotator& GetAnnotator() { return annotator_; }

  private:
    std::string schemeLocation_;
    ITranslationErrorHelper errors_;
    SGMLMarkupTags tags_;
    SGMLChainState state_;
    CompoundTokenDatabase noTranslate_;
    CompoundTokenDatabase characterReferences_;
    CompoundTokenDatabase innerMarkup_;  // words with the markup that stood inside them
    SGMLTokenizer sgmlTokenizer_;
    HTMLRefSubstituter refSubstituter_;
    HTMLNoTranslateFilter noTranslateBrackets_;
    NoTranslateFilter noTranslateGatherer_;
    HTMLSentenceEnder htmlSentenceEnder_;
    HTMLStateRecorder recorder_;
    HTMLCharSetFilter charSetFilter_;
    HTMLAnnotator annotator_;
    HTMLTagTranslator_EX tagTranslator_;
    HTMLStartOfBodyFilter startOfBody_;
    NoTranslateExpander expander_;
    bool markupSentenceEnds_;
};
