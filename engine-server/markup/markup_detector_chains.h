// The detector chains over HTML and SGML: sentence texts with their markup as written, and the
// markup context open at the end of a text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine-server/markup/markup_input_stages.h"
#include "engine-server/markup/sgml_chain_state.h"
#include "engine-server/pipeline/detector_chains.h"

// The sentence detector over HTML or SGML: sentences end at breaking markup and no-translate
// regions, never at a single line end; the text holds the markup and references as written.
class EOSDetectorSGML : public EOSDetector {
  public:
    EOSDetectorSGML(Producer* source, const EJTranslationOptions& options,
                    std::string schemeLocation, bool atLineStart, IUnknown* errors);
    void Reset() override { markup_.LoadScheme(); }

  protected:
    void BuildChain() override;
    Producer* WrapSource(Producer* source) override { return markup_.Wrap(source); }
    Producer* AfterTokenizer(Producer* splitter) override {
        return markup_.AfterTokenizer(splitter, true);
    }

  private:
    MarkupInputStages markup_;
};

// The markup drivers of FindNextSentenceText; the SGML one reads the document type's scheme.
std::u16string FindNextSentenceTextHTML(Producer* source, std::uint64_t start,
                                        const EJTranslationOptions& options, IUnknown* errors);
std::u16string FindNextSentenceTextSGML(Producer* source, const std::string& schemeLocation,
                                        std::uint64_t start, const EJTranslationOptions& options,
                                        IUnknown* errors);

// Runs a whole HTML or SGML text through the tokenizer and the reference substituter and records
// the markup that is open at its end; nothing is translated and no sentence end is sought.
class SGMLStateChain {
  public:
    // schemeLocation: the markup scheme; empty for none (an empty tag table, nothing reported).
    SGMLStateChain(Producer* source, std::string schemeLocation, IUnknown* errors);
    virtual ~SGMLStateChain() = default;
    SGMLStateChain(const SGMLStateChain&) = delete;
    SGMLStateChain& operator=(const SGMLStateChain&) = delete;

    virtual void LoadMarkup() { markup_.LoadScheme(); }
    virtual void Prepare() {}
    // The open markup of an earlier request, before the run.
    void LoadContext(const std::vector<std::u16string>& texts);
    void Run();
    std::vector<std::u16string> GetState() { return state_.ContextTexts(); }

  private:
    class NullConsumer : public TerminalConsumer {
      public:
        bool ProcessNext() override;
    };

    TokenIdCounter counter_;
    TokenTextStore store_;
    MarkupInputStages markup_;
    SGMLChainState state_;
    HTMLStateRecorder recorder_;
    NullConsumer end_;
    bool prepared_ = false;
};

// The markup open at the end of the source, given the markup open at its start; the HTML one
// reads the built-in HTML scheme.
std::vector<std::u16string> NextMarkupState(Producer* source, const std::string& schemeLocation,
                                            IUnknown* errors,
                                            const std::vector<std::u16string>& initial);
std::vector<std::u16string> NextHTMLState(Producer* source, IUnknown* errors,
                                          const std::vector<std::u16string>& initial);

// The markup open at the end of the source, given the markup open at its start.
std::vector<std::u16string> BuildHTMLContext(Producer* source, const EJTranslationOptions& options,
                                             IUnknown* errors,
                                             const std::vector<std::u16string>& initial);
std::vector<std::u16string> BuildSGMLContext(Producer* source, const std::string& schemeLocation,
                                             const EJTranslationOptions& options, IUnknown* errors,
                                             const std::vector<std::u16string>& initial);
