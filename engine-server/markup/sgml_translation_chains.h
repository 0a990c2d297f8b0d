// The translation chain of HTML and SGML input: the plain-text chain with the markup stages
// around it. Text is cut out of the markup, translated, and the markup is put back around the
// translation.
#pragma once

#include <string>
#include <vector>

#include "engine-server/markup/html_start_of_body_filter.h"
#include "engine-server/markup/html_tag_translator.h"
#include "engine-server/markup/markup_input_stages.h"
#include "engine-server/markup/sgml_chain_state.h"
#include "engine-server/pipeline/eto_j_alt_translator.h"
#include "engine-server/pipeline/translation_chains.h"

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
    SGMLMarkupTags& Tags() { return markup_.Tags(); }

  protected:
    void BuildChain() override;
    Producer* WrapSource(Producer* source) override;
    Producer* AfterTokenizer(Producer* splitter) override;
    Producer* AfterSentenceRetriever(Producer* retriever) override;
    Producer* AfterTranslator(Producer* converter) override;
    virtual HTMLAnnotator& GetAnnotator() { return annotator_; }

  private:
    MarkupInputStages markup_;
    SGMLChainState state_;
    CompoundTokenDatabase innerMarkup_;  // words with the markup that stood inside them
    HTMLStateRecorder recorder_;
    HTMLCharSetFilter charSetFilter_;
    HTMLAnnotator annotator_;
    HTMLTagTranslator_EX tagTranslator_;
    HTMLStartOfBodyFilter startOfBody_;
    NoTranslateExpander expander_;
    bool markupSentenceEnds_;
};

// The alternative translations of a selected stretch of one sentence of HTML or SGML, each with
// its markup rebuilt from the same open markup. Run it with Run.
class SGMLZTEJAltTranslator : public SGMLZTEJBTranslator {
  public:
    // selStart and selEnd count the client's characters; either -1: no selection.
    SGMLZTEJAltTranslator(const ChainPreferences& preferences, IUnknown* preferencesObject,
                          const MarkupRequest& request, IUnknown* source, IUnknown* sink,
                          IUnknown* progress, IUnknown* errors, const EJTranslationOptions& options,
                          std::ptrdiff_t selStart, std::ptrdiff_t selEnd);

  protected:
    HTMLAnnotator& GetAnnotator() override { return altAnnotator_; }

  private:
    EtoJAltTranslator altTranslator_;
    HTMLAltTransAnnotator altAnnotator_;
};
