// The chain that translates a client's plain text: source adapter, English stages, pre-edit,
// sentence translator, digit converter and the sink adapter.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine-server/pipeline/basic_translator.h"
#include "engine-server/pipeline/english_sentence_ender.h"
#include "engine-server/pipeline/pre_edit_producer.h"
#include "engine-server/pipeline/translation_sink_adapter.h"
#include "engine-server/pipeline/translation_source_adapter.h"

class ZTEJBTranslator : public BasicTranslator {
  public:
    ZTEJBTranslator(const ChainPreferences& preferences, IUnknown* source, IUnknown* sink,
                    IUnknown* progress, const EJTranslationOptions& options);

    // From the thread that cancels the request.
    void Terminate();
    // Characters of the client's text that the last progress report covered.
    std::uint64_t GetCharactersWritten() const { return sinkAdapter_.GetCharactersReported(); }

    PreEditProducer& PreEdit() { return preEdit_; }
    EJProducerFromITranslationSource& SourceAdapter() { return sourceAdapter_; }
    TerminalConsumerFromITranslationSink& SinkAdapter() { return sinkAdapter_; }
    EJSinkConsumerPolicies& SinkPolicies() { return sinkPolicies_; }

  protected:
    void BuildChain() override;
    Producer* AfterSentenceRetriever(Producer* retriever) override;

  private:
    static EJTranslationOptions RequestOptions(EJTranslationOptions options, IUnknown* source);

    EJProducerFromITranslationSource sourceAdapter_;
    PreEditRecord preEditRecord_;
    EJSinkConsumerPolicies sinkPolicies_;
    TerminalConsumerFromITranslationSink sinkAdapter_;
    EnglishSentenceEnder sentenceEnder_;
    PreEditProducer preEdit_;
    std::atomic<bool> cancel_{false};
};
