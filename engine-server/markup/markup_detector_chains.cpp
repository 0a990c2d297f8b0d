#include "engine-server/markup/markup_detector_chains.h"

#include "engine-server/markup/markup_scheme_reader.h"
#include "engine-server/pipeline/english_sentence_ender.h"
#include "engine-server/pipeline/lex_tokenizer.h"

EOSDetectorSGML::EOSDetectorSGML(Producer* source, const EJTranslationOptions& options,
                                 std::string schemeLocation, bool atLineStart, IUnknown* errors)
    : EOSDetector(source, options, atLineStart),
      markup_(std::move(schemeLocation), errors, &counter_, &store_, true) {
    EnglishSentenceEnder* ender = GetSentenceEndStage();
    ender->SetNewlineEndsSentence(false);
    // A contraction made from a written reference is as long as the reference.
    ender->SetCompoundTokenDatabase(markup_.References());
    SetCompoundDatabases(markup_.References(), &markup_.NoTranslate());
}

void EOSDetectorSGML::BuildChain() {
    EOSDetector::BuildChain();
    GetTokenizer()->SetCompoundTokenDatabase(markup_.References());
}

std::u16string FindNextSentenceTextSGML(Producer* source, const std::string& schemeLocation,
                                        std::uint64_t start, const EJTranslationOptions& options,
                                        IUnknown* errors) {
    bool atLineStart = false;
    if (!SkipCharacters(source, start, &atLineStart)) return {};
    // The markup chains never start at a line start.
    EOSDetectorSGML detector(source, options, schemeLocation, false, errors);
    return detector.GetSentenceText();
}

std::u16string FindNextSentenceTextHTML(Producer* source, std::uint64_t start,
                                        const EJTranslationOptions& options, IUnknown* errors) {
    return FindNextSentenceTextSGML(source, kHTMLMarkupSchemeLocation, start, options, errors);
}

SGMLStateChain::SGMLStateChain(Producer* source, const EJTranslationOptions& options,
                               std::string schemeLocation, IUnknown* errors)
    : BasicTranslator(source, &end_, options),
      markup_(std::move(schemeLocation), errors, &counter_, &store_, false),
      state_(&markup_.Tags(), &store_, &counter_),
      recorder_(nullptr, &state_, &counter_, &store_) {
    source->SetTokenIdCounter(&counter_);
    GetTranslator()->SetTokenDetection(true);
    GetSentenceEndStage()->SetNewlineEndsSentence(false);
}

void SGMLStateChain::LoadContext(const std::vector<std::u16string>& texts) {
    markup_.LoadScheme();
    state_.LoadContext(texts);
}

Producer* SGMLStateChain::AfterSentenceRetriever(Producer* retriever) {
    recorder_.SetSource(retriever);
    passThrough_.SetSource(&recorder_);
    return nullptr;  // the translator is never pulled
}

Producer* SGMLStateChain::AfterTranslator(Producer*) { return &passThrough_; }

bool SGMLStateChain::NullConsumer::ProcessNext() { return KindOf(source_->GetNextToken()) != kEOF; }

std::vector<std::u16string> BuildSGMLContext(Producer* source, const std::string& schemeLocation,
                                             const EJTranslationOptions& options, IUnknown* errors,
                                             const std::vector<std::u16string>& initial) {
    SGMLStateChain chain(source, options, schemeLocation, errors);
    chain.LoadContext(initial);
    chain.RunChain();
    return chain.ContextTexts();
}

std::vector<std::u16string> BuildHTMLContext(Producer* source, const EJTranslationOptions& options,
                                             IUnknown* errors,
                                             const std::vector<std::u16string>& initial) {
    return BuildSGMLContext(source, kHTMLMarkupSchemeLocation, options, errors, initial);
}
