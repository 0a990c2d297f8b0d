// Japanese HTML and SGML documents into English with their markup kept: the markup stages of
// the text pipeline around a sentence stage that lets the engine cut each Japanese sentence and a
// translation stage that makes one engine call per sentence; the annotator puts the markup back
// around the English words from the links each sentence records.
#pragma once

#include <climits>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine-server/markup/html_start_of_body_filter.h"
#include "engine-server/markup/html_tag_translator.h"
#include "engine-server/markup/markup_input_stages.h"
#include "engine-server/markup/sgml_chain_state.h"
#include "engine-server/pipeline/sentence_retriever.h"
#include "engine-server/pipeline/token_text_store.h"
#include "engine-server/pipeline/translation_sink_adapter.h"
#include "engine-server/pipeline/translation_source_adapter.h"
#include "framework/document-model/shared_word_entry.h"
#include "je-server/chains/document_input_settings.h"
#include "platform/com/comptr.h"

namespace je {

// The word links of each sentence, by the serial of its end token: what the annotator rebuilds
// the markup from and the sink writes as alignment.
using SentenceWordLinks = AlignmentMap;

// The markup scheme of the document mode: the built-in HTML scheme when "HTML" is set, else the
// file the user's SGML catalog names for the document type; empty when it names none.
std::string DocumentMarkupSchemeLocation(const DocumentInputSettings& settings);

// Cuts the units the markup stages pass on into Japanese sentences, one at a time.
class SGMLSentenceEnder : public Filter {
  public:
    SGMLSentenceEnder(IUnknown* preferences, IUnknown* errors);
    // Off: the client's source gives whole sentences, and tokens pass unchanged.
    void SetActive(bool on) { active_ = on; }
    Token GetNextToken() override;

  protected:
    // Queues the tokens of the next sentence, closed by an end of sentence or of text.
    virtual void Fill() = 0;

    ComPtr<IUnknown> preferences_;
    ComPtr<IUnknown> errors_;
    bool active_ = true;
    std::vector<Token> pending_;
    std::deque<Token> queue_;
};

// The engine names where the first sentence of each unit ends.
class HalvornSentenceEnder final : public SGMLSentenceEnder {
  public:
    using SGMLSentenceEnder::SGMLSentenceEnder;

  protected:
    void Fill() override;
};

// One sentence of source tokens and its text, markup left out.
struct CollectedSentence {
    std::vector<Token> tokens;
    std::u16string text;
    Token endToken = 0;
};

// Translates each sentence as one unit and hands on English "Word" tokens in its place, with
// the links from each English word to the source tokens it came from.
class SGMLTranslationFilter : public Filter {
  public:
    SGMLTranslationFilter(SGMLMarkupTags* tags, SentenceWordLinks* links, IUnknown* preferences,
                          IUnknown* errors);
    Token GetNextToken() override;
    // The chain's tags, once it has them.
    void SetTags(SGMLMarkupTags* tags) { tags_ = tags; }
    // A piece that goes on from an earlier one starts as if after a translated sentence.
    void SetContinuation(bool on) { afterTranslation_ = on; }

  protected:
    virtual void BeforeTranslate(const CollectedSentence& /*sentence*/) {}
    // False: nothing to hand out, and the chain ends.
    virtual bool Translate(const CollectedSentence& sentence, std::u16string& translated,
                           SharedWordEntries& wordEntries) = 0;
    virtual void CollectSentence(CollectedSentence& sentence);
    // The English tokens of the translation, its links and the end token, queued.
    void Emit(const CollectedSentence& sentence, const std::u16string& translated,
              const SharedWordEntries& wordEntries);
    // The sentence's last token with text when it is an end mark that no link took.
    std::optional<Token> UnlinkedEndMark(const CollectedSentence& sentence,
                                         const std::vector<AlignmentRecord>& links) const;
    // The first sentence from the source, as CollectSentence of this class collects it.
    void ReadSentence(CollectedSentence& sentence);

    SGMLMarkupTags* tags_;
    SentenceWordLinks* links_;
    ComPtr<IUnknown> preferences_;
    ComPtr<IUnknown> errors_;
    bool joinsSentences_ = true;

  private:
    Token NewWord(std::u16string_view text);
    std::deque<Token> queue_;
    bool afterTranslation_ = false;  // the last sentence handed on was translated
};

class HalvornTranslationFilter final : public SGMLTranslationFilter {
  public:
    using SGMLTranslationFilter::SGMLTranslationFilter;

  protected:
    bool Translate(const CollectedSentence& sentence, std::u16string& translated,
                   SharedWordEntries& wordEntries) override;
};

// The alternatives of the first sentence, each handed out as a sentence of its own closed by the
// same end token; then an end of text. Nothing after the first sentence is read.
class SGMLAltTranslationFilter : public SGMLTranslationFilter {
  public:
    struct Alternative {
        std::u16string text;
        SharedWordEntries wordEntries;
    };

    SGMLAltTranslationFilter(SGMLMarkupTags* tags, SentenceWordLinks* links, IUnknown* preferences,
                             IUnknown* errors, std::int32_t selStart, std::int32_t selEnd,
                             std::int32_t maxAlternates);

  protected:
    void CollectSentence(CollectedSentence& sentence) override;
    void BeforeTranslate(const CollectedSentence& sentence) override;
    bool Translate(const CollectedSentence& sentence, std::u16string& translated,
                   SharedWordEntries& wordEntries) override;
    virtual void GenerateAlternatives(const CollectedSentence& sentence,
                                      std::vector<Alternative>& target) = 0;

    std::vector<Alternative> alternatives_;
    std::int32_t selStart_;
    std::int32_t selEnd_;
    std::int32_t maxAlternates_;

  private:
    bool holding_ = false;
    CollectedSentence held_;
    int current_ = INT_MAX;
};

class HalvornAltTranslationFilter final : public SGMLAltTranslationFilter {
  public:
    using SGMLAltTranslationFilter::SGMLAltTranslationFilter;

  protected:
    void GenerateAlternatives(const CollectedSentence& sentence,
                              std::vector<Alternative>& target) override;
};

// Attribute values the scheme marks for translation go through the engine; the word links are
// dropped.
class HalvornTagTranslator final : public HTMLTagTranslator {
  public:
    HalvornTagTranslator(SGMLMarkupTags* tags, TokenIdCounter* counter, TokenTextStore* store,
                         IUnknown* preferences, IUnknown* errors);
    std::u16string TranslateAttributeValue(const std::u16string& value) override;

  private:
    ComPtr<IUnknown> preferences_;
    ComPtr<IUnknown> errors_;
};

// What a chain is built over: the helper's shared objects and the client's.
struct SGMLChainObjects {
    ProducerFromITranslationSource* source = nullptr;
    IUnknown* preferences = nullptr;
    IUnknown* errors = nullptr;
    std::vector<std::u16string> initialState;
    std::string schemeLocation;  // empty: no markup scheme
    std::u16string baseURL;
    TokenIdCounter* counter = nullptr;
    TokenTextStore* store = nullptr;
    SentenceWordLinks* links = nullptr;
    SentenceTokensDatabase* sentences = nullptr;
    bool sourceLacksSentences = true;
};

// The stages in their order; the sentence ender, translation filter, tag translator and chain
// end are borrowed into its slots.
class SGMLTranslationChain {
  public:
    explicit SGMLTranslationChain(const SGMLChainObjects& objects);
    virtual ~SGMLTranslationChain() = default;
    SGMLTranslationChain(const SGMLTranslationChain&) = delete;
    SGMLTranslationChain& operator=(const SGMLTranslationChain&) = delete;

    void SetSentenceEnder(SGMLSentenceEnder* stage);
    void SetTranslationFilter(SGMLTranslationFilter* stage);
    void SetTagTranslator(HTMLTagTranslator* stage);
    void SetTerminalConsumer(TerminalConsumerFromITranslationSink* stage);

    // Wires the stages once, loads the markup scheme and pulls the chain end to the end.
    void Run();
    SGMLMarkupTags& Tags() { return markup_.Tags(); }

  protected:
    virtual void LoadMarkup();
    virtual void WireStages();
    virtual HTMLAnnotator& GetAnnotator() { return annotator_; }

    SGMLChainObjects objects_;
    bool built_ = false;
    MarkupInputStages markup_;
    SentenceRetriever retriever_;
    SGMLChainState state_;
    HTMLStateRecorder recorder_;
    HTMLCharSetFilter charSetFilter_;
    HTMLAnnotator annotator_;
    HTMLStartOfBodyFilter startOfBody_;
    NoTranslateExpander expander_;

  private:
    SGMLSentenceEnder* sentenceEnder_ = nullptr;
    SGMLTranslationFilter* translationFilter_ = nullptr;
    HTMLTagTranslator* tagTranslator_ = nullptr;
    TerminalConsumerFromITranslationSink* terminal_ = nullptr;
};

// The same with the annotator that starts each alternative from the same open markup.
class SGMLAltTranslationChain final : public SGMLTranslationChain {
  public:
    explicit SGMLAltTranslationChain(const SGMLChainObjects& objects);

  protected:
    HTMLAnnotator& GetAnnotator() override { return altAnnotator_; }

  private:
    HTMLAltTransAnnotator altAnnotator_;
};

// Owns the chain-wide objects, builds the chain over the client's objects and runs it once.
class SGMLTranslationChainHelper {
  public:
    SGMLTranslationChainHelper(IUnknown* source, IUnknown* preferences, IUnknown* sink,
                               IUnknown* progress, std::vector<std::u16string> initialState,
                               IUnknown* errors);
    virtual ~SGMLTranslationChainHelper();
    SGMLTranslationChainHelper(const SGMLTranslationChainHelper&) = delete;
    SGMLTranslationChainHelper& operator=(const SGMLTranslationChainHelper&) = delete;

    // The whole document; exceptions pass to the caller.
    void Run();
    // From another thread: the next read of the source throws UserCanceledException.
    void Terminate();
    // The client's characters written so far; from any thread.
    std::uint64_t CharactersRead() const;

  protected:
    virtual std::unique_ptr<SGMLTranslationChain> BuildChain(const SGMLChainObjects& objects);
    virtual void ConfigureChain(SGMLTranslationChain& /*chain*/) {}
    virtual std::u16string GetBaseURL() { return {}; }
    virtual std::string GetMarkupSchemeLocation() { return {}; }

    ComPtr<IUnknown> source_;
    ComPtr<IUnknown> preferences_;
    ComPtr<IUnknown> progress_;
    ComPtr<IUnknown> errors_;
    std::vector<std::u16string> initialState_;
    TokenIdCounter counter_;
    TokenTextStore store_;
    SentenceWordLinks links_;
    SentenceTokensDatabase sentences_;
    ProducerFromITranslationSource producer_;
    TerminalConsumerFromITranslationSink terminal_;
    std::unique_ptr<SGMLTranslationChain> chain_;
};

class HalvornSGMLTranslationChainHelper : public SGMLTranslationChainHelper {
  public:
    HalvornSGMLTranslationChainHelper(IUnknown* source, IUnknown* preferences, IUnknown* sink,
                                      IUnknown* progress, std::vector<std::u16string> initialState,
                                      IUnknown* errors);

  protected:
    void ConfigureChain(SGMLTranslationChain& chain) override;
    std::u16string GetBaseURL() override;
    std::string GetMarkupSchemeLocation() override;
    // The chain's stages of this engine: the sentence ender, the tag translator and the given
    // translation filter.
    void PutStages(SGMLTranslationChain& chain, SGMLTranslationFilter& filter);

    HalvornSentenceEnder sentenceEnder_;
    HalvornTranslationFilter translationFilter_;
    std::unique_ptr<HalvornTagTranslator> tagTranslator_;
};

// The alternatives of the first sentence of a document, at most maxAlternates; the selection
// bounds play no part in them.
class HalvornSGMLAltTranslationChainHelper final : public HalvornSGMLTranslationChainHelper {
  public:
    HalvornSGMLAltTranslationChainHelper(IUnknown* source, IUnknown* preferences, IUnknown* sink,
                                         IUnknown* progress,
                                         std::vector<std::u16string> initialState, IUnknown* errors,
                                         std::int32_t selStart, std::int32_t selEnd,
                                         std::int32_t maxAlternates);

  protected:
    std::unique_ptr<SGMLTranslationChain> BuildChain(const SGMLChainObjects& objects) override;
    void ConfigureChain(SGMLTranslationChain& chain) override;

  private:
    HalvornAltTranslationFilter altFilter_;
};

}  // namespace je
