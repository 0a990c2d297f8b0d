/*
 * Wires one plain-text request into a running chain. The constructor joins the client's source and
 * sink to the adapters and hands them the alignment, sentence and example maps that the stages
 * share; BuildChain then lets the base assemble the stages, and AfterSentenceRetriever puts
 * pre-edit behind the sentence retriever.
 */
#include "engine-server/pipeline/translation_chains.h"

namespace {

bool AnswersPOSSettings(IUnknown* source) {
    return source && ComPtr<IUnknown>(source).As<IPOSSettingTranslationSource>();
}

}  // namespace

// Runs while the base's arguments are built, before any member exists, so it is static and asks
// the raw source itself. The options come by value: clearing the file leaves the caller's copy
// alone.
EJTranslationOptions ZTEJBTranslator::RequestOptions(EJTranslationOptions options,
                                                     IUnknown* source) {
    // One read is one sentence: the user's conditions have nothing to cut.
    if (AnswersPOSSettings(source)) options.userSentenceEndFile.clear();
    return options;
}

// The base receives addresses of members that are constructed only after it.
ZTEJBTranslator::ZTEJBTranslator(const ChainPreferences& preferences, IUnknown* source,
                                 IUnknown* sink, IUnknown* progress,
                                 const EJTranslationOptions& options)
    : BasicTranslator(&sourceAdapter_, &sinkAdapter_, RequestOptions(options, source)),
      sourceAdapter_(source, &counter_),
      sinkPolicies_(preferences, this, &preEditRecord_),
      sinkAdapter_(sink, &sourceAdapter_, progress, &sinkPolicies_),
      preEdit_(&sourceAdapter_, &counter_, &store_, &sentences_, &preEditRecord_, options_) {
    sinkAdapter_.SetAlignmentMap(&alignments_);
    sinkAdapter_.SetSentenceTokensDatabase(&sentences_);
    sinkPolicies_.SetExampleMatchMap(&exampleMatches_);
    sinkPolicies_.SetDictionaries(options_.dictionaries);
    sinkPolicies_.SetArchives(options_.archives);
    if (sourceAdapter_.AnswersPOSSettings()) {
        SetSentenceEndStage(&sentenceEnder_);
        sourceAdapter_.SetSentencePerRead(true);
    }
    sourceAdapter_.SetStripEMailPrefixes(preferences.StripEMailPrefixes());
    preEdit_.LoadRules(preferences.preEditFile);
}

void ZTEJBTranslator::Terminate() {
    cancel_ = true;
    // Both ends are told, so a cancel is noticed whether the chain is reading or writing.
    sourceAdapter_.Cancel();
    sinkAdapter_.Cancel();
}

void ZTEJBTranslator::BuildChain() {
    BasicTranslator::BuildChain();
    if (!GetTranslator()) SetTranslator(nullptr);
    GetTranslator()->SetTokenDetection(false);
    built_ = true;
}

Producer* ZTEJBTranslator::AfterSentenceRetriever(Producer* retriever) {
    preEdit_.SetSource(retriever);
    preEdit_.SetTokenIdCounter(&counter_);
    preEdit_.SetTokenTextStore(&store_);
    return &preEdit_;
}
