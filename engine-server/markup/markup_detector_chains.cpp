#include "engine-server/markup/markup_detector_chains.h"

#include <memory>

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

SGMLStateChain::SGMLStateChain(Producer* source, std::string schemeLocation, IUnknown* errors)
    : markup_(std::move(schemeLocation), errors, &counter_, &store_, false),
      state_(&markup_.Tags(), &store_, &counter_),
      recorder_(nullptr, &state_, &counter_, &store_) {
    source->SetTokenIdCounter(&counter_);
    source->SetTokenTextStore(&store_);
    recorder_.SetSource(markup_.Wrap(source));
    end_.SetSource(&recorder_);
}

void SGMLStateChain::LoadContext(const std::vector<std::u16string>& texts) {
    // The context's tags are read with the scheme's knowledge (empty elements, containers).
    LoadMarkup();
    state_.LoadContext(texts);
}

void SGMLStateChain::Run() {
    if (!prepared_) {
        Prepare();
        prepared_ = true;
    }
    LoadMarkup();
    while (end_.ProcessNext()) {
    }
}

bool SGMLStateChain::NullConsumer::ProcessNext() { return KindOf(source_->GetNextToken()) != kEOF; }

std::vector<std::u16string> NextMarkupState(Producer* source, const std::string& schemeLocation,
                                            IUnknown* errors,
                                            const std::vector<std::u16string>& initial) {
    auto chain = std::make_unique<SGMLStateChain>(source, schemeLocation, errors);
    chain->LoadContext(initial);
    chain->Run();
    return chain->GetState();
}

std::vector<std::u16string> NextHTMLState(Producer* source, IUnknown* errors,
                                          const std::vector<std::u16string>& initial) {
    return NextMarkupState(source, kHTMLMarkupSchemeLocation, errors, initial);
}

std::vector<std::u16string> BuildSGMLContext(Producer* source, const std::string& schemeLocation,
                                             const EJTranslationOptions&, IUnknown* errors,
                                             const std::vector<std::u16string>& initial) {
    return NextMarkupState(source, schemeLocation, errors, initial);
}

std::vector<std::u16string> BuildHTMLContext(Producer* source, const EJTranslationOptions&,
                                             IUnknown* errors,
                                             const std::vector<std::u16string>& initial) {
    return NextHTMLState(source, errors, initial);
}
