// A translation chain: owns the chain-wide stores, makes the standard English stages, wires them
// in a fixed order and runs them by pulling its terminal consumer. Derived chains replace stages
// or put extra stages into the four hooks.
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "engine-server/frame/ej_translation_options.h"
#include "engine-server/pipeline/compound_token_database.h"
#include "engine-server/pipeline/ej_analysis.h"
#include "engine-server/pipeline/eto_j_translator.h"
#include "engine-server/pipeline/pipeline.h"
#include "engine-server/pipeline/token_text_store.h"

class LexTokenizer;
class MeasureUnitSplitter;
class EnglishSentenceEnder;
class SentenceRetriever;
class DigitConverter;

// A stage the chain either owns or borrows.
template <class T>
class StageSlot {
  public:
    T* get() const { return stage_; }
    void Own(std::unique_ptr<T> stage) {
        owned_ = std::move(stage);
        stage_ = owned_.get();
    }
    void Borrow(T* stage) {
        owned_.reset();
        stage_ = stage;
    }

  private:
    std::unique_ptr<T> owned_;
    T* stage_ = nullptr;
};

class BasicTranslator {
  public:
    BasicTranslator(Producer* source, TerminalConsumer* terminal,
                    const EJTranslationOptions& options);
    virtual ~BasicTranslator();
    BasicTranslator(const BasicTranslator&) = delete;
    BasicTranslator& operator=(const BasicTranslator&) = delete;

    bool Run();
    // Builds the chain on first use, then pulls the terminal consumer until the stream ends.
    bool RunChain();

    virtual void Reset() {}
    // Before every token the chain end pulls: flags and modes of the stages from the options.
    virtual void Configure();

    // Null gives a default stage owned by the chain; a stage given is borrowed.
    void SetTranslator(EtoJTranslator* translator);
    void SetDigitConverter(DigitConverter* converter);
    void SetUnitSplitter(MeasureUnitSplitter* splitter);
    void SetSentenceEndStage(EnglishSentenceEnder* stage);
    void SetTokenizer(LexTokenizer* tokenizer);

    EtoJTranslator* GetTranslator() const { return translator_.get(); }
    EnglishSentenceEnder* GetSentenceEndStage() const { return sentenceEnd_.get(); }
    LexTokenizer* GetTokenizer() const { return tokenizer_.get(); }
    TokenIdCounter& Counter() { return counter_; }
    TokenTextStore& TextStore() { return store_; }
    SentenceTokensDatabase& Sentences() { return sentences_; }
    AlignmentMap& Alignments() { return alignments_; }
    ExampleMatchMap& ExampleMatches() { return exampleMatches_; }
    const EJTranslationOptions& Options() const { return options_; }
    const EJAnalysisSettings& AnalysisSettings() const { return settings_; }

  protected:
    virtual void BuildChain();
    virtual Producer* WrapSource(Producer* source) { return source; }
    virtual Producer* AfterTokenizer(Producer* splitter) { return splitter; }
    virtual Producer* AfterSentenceRetriever(Producer* retriever) { return retriever; }
    virtual Producer* AfterTranslator(Producer* converter) { return converter; }

    EJTranslationOptions options_;
    Producer* source_;
    TerminalConsumer* terminal_;
    bool built_ = false;
    TokenIdCounter counter_;
    TokenTextStore store_;
    SentenceTokensDatabase sentences_;
    std::set<std::uint32_t> numberingPeriods_;
    AlignmentMap alignments_;
    ExampleMatchMap exampleMatches_;
    EJAnalysisSettings settings_;

    StageSlot<LexTokenizer> tokenizer_;
    StageSlot<MeasureUnitSplitter> unitSplitter_;
    StageSlot<EnglishSentenceEnder> sentenceEnd_;
    StageSlot<SentenceRetriever> retriever_;
    StageSlot<EtoJTranslator> translator_;
    StageSlot<DigitConverter> digitConverter_;
};
