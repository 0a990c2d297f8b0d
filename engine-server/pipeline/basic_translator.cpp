/*
 * Assembles the translation stages into a pull chain and drives it from its end. The constructor
 * fills every stage slot with a default, the setters swap stages, and BuildChain links them on the
 * next run. Each stage has its predecessor as source, so one call on the terminal consumer draws
 * data through the whole chain. The stores that the stages share are members of the chain and
 * reach them as pointers.
 */
#include "engine-server/pipeline/basic_translator.h"

#include "ej-engine/dictionary/tma_search.h"
#include "engine-server/frame/analysis_lock.h"
#include "engine-server/frame/example_sentence_patterns.h"
#include "engine-server/pipeline/digit_converter.h"
#include "engine-server/pipeline/english_sentence_end_finder.h"
#include "engine-server/pipeline/lex_tokenizer.h"
#include "engine-server/pipeline/measure_unit_splitter.h"
#include "engine-server/pipeline/sentence_retriever.h"

namespace {

// The cast checks nothing, so settings.digitMode must already hold a value of the Mode enum.
DigitConverter::Mode DigitMode(const EJAnalysisSettings& settings) {
    return static_cast<DigitConverter::Mode>(settings.digitMode);
}

bool IsFuzzyStrength(int value) { return value == 50 || value == 60 || value == 70 || value == 85; }

// The example search is process-wide: each chain puts its own archives and settings in place
// before it pulls.
void ConfigureExampleSearch(const EJTranslationOptions& options) {
    RegisterArchivesForLookup(options.archives);
    ej::TMASearch& search = ej::TMASearch::Instance();
    search.useSimilarSearch = options.useFuzzy;
    search.tryOtherKinds = options.anyFormality;
    // Any other strength leaves the minimum similarity as it stands in the shared search object,
    // which may be the value an earlier chain set.
    if (IsFuzzyStrength(options.fuzzyStrength)) search.minimumSimilarity = options.fuzzyStrength;
    search.patternRules = &EngineSentencePatterns();
    search.SetMatchKind(ej::TMASearch::kNone);
}

}  // namespace

BasicTranslator::BasicTranslator(Producer* source, TerminalConsumer* terminal,
                                 const EJTranslationOptions& options)
    : options_(options),
      source_(source),
      terminal_(terminal),
      settings_(MakeAnalysisSettings(options)) {
    tokenizer_.Own(std::make_unique<LexTokenizer>());
    sentenceEnd_.Own(std::make_unique<EnglishSentenceEndFinder>());
    retriever_.Own(std::make_unique<SentenceRetriever>());
    translator_.Own(std::make_unique<EtoJTranslator>());
    digitConverter_.Own(std::make_unique<DigitConverter>(DigitConverter::kUnchanged));
    unitSplitter_.Own(std::make_unique<MeasureUnitSplitter>());
}

// Defined here because the header only declares most of the stage types, and the slots' unique_ptr
// members need them complete to delete them.
BasicTranslator::~BasicTranslator() = default;

bool BasicTranslator::Run() {
    Configure();
    return RunChain();
}

// Does not call Configure; a caller who wants the options applied to the stages goes through Run,
// which does so once before the first token.
bool BasicTranslator::RunChain() {
    if (!built_) {
        BuildChain();
        built_ = true;
    }
    Reset();
    // Concurrent requests share the analysis core token by token, not run by run.
    for (;;) {
        // The lock lasts for one turn of the loop, so another request can take its turn between
        // two tokens. Taken outside the loop, it would hold the others up until this stream ended.
        std::lock_guard lock(AnalysisLock());
        if (!terminal_->ProcessNext()) break;
    }
    return false;
}

void BasicTranslator::Configure() {
    if (EtoJTranslator* translator = translator_.get())
        translator->SetFlags(options_.honorPriority1, options_.honorPriority2,
                             options_.textDomain == 1);
    if (DigitConverter* converter = digitConverter_.get()) converter->SetMode(DigitMode(settings_));
    ConfigureExampleSearch(options_);
}

// Own and Borrow both destroy a stage the slot owned, while its neighbours in a built chain still
// point to it. Clearing built_ makes the next RunChain link them anew. A borrowed stage must
// outlive its use by the chain.
void BasicTranslator::SetTranslator(EtoJTranslator* translator) {
    if (translator)
        translator_.Borrow(translator);
    else
        translator_.Own(std::make_unique<EtoJTranslator>());
    built_ = false;
}

void BasicTranslator::SetDigitConverter(DigitConverter* converter) {
    if (converter)
        digitConverter_.Borrow(converter);
    else
        digitConverter_.Own(std::make_unique<DigitConverter>(DigitConverter::kUnchanged));
    built_ = false;
}

void BasicTranslator::SetUnitSplitter(MeasureUnitSplitter* splitter) {
    if (splitter)
        unitSplitter_.Borrow(splitter);
    else
        unitSplitter_.Own(std::make_unique<MeasureUnitSplitter>());
    built_ = false;
}

void BasicTranslator::SetSentenceEndStage(EnglishSentenceEnder* stage) {
    if (stage)
        sentenceEnd_.Borrow(stage);
    else
        sentenceEnd_.Own(std::make_unique<EnglishSentenceEndFinder>());
    built_ = false;
}

void BasicTranslator::SetTokenizer(LexTokenizer* tokenizer) {
    if (tokenizer)
        tokenizer_.Borrow(tokenizer);
    else
        tokenizer_.Own(std::make_unique<LexTokenizer>());
    built_ = false;
}

// The order is source, tokenizer, unit splitter, sentence ender, retriever, translator, digit
// converter, terminal. This runs again after a stage is replaced, so an override or hook must bear
// repeated calls.
void BasicTranslator::BuildChain() {
    source_->SetTokenIdCounter(&counter_);
    source_->SetTokenTextStore(&store_);

    LexTokenizer* tokenizer = tokenizer_.get();
    // Each hook returns the producer that the next stage reads from. An override that adds a stage
    // must connect it to the producer it was given, or the chain is cut there.
    tokenizer->SetSource(WrapSource(source_));
    tokenizer->SetTokenIdCounter(&counter_);
    tokenizer->SetTokenTextStore(&store_);

    MeasureUnitSplitter* splitter = unitSplitter_.get();
    splitter->SetSource(tokenizer);
    splitter->SetTokenIdCounter(&counter_);
    splitter->SetTokenTextStore(&store_);

    EnglishSentenceEnder* ender = sentenceEnd_.get();
    ender->SetSource(AfterTokenizer(splitter));
    ender->SetDictionaries(options_.dictionaries, options_.composites);
    ender->SetUserConditionsFile(options_.userSentenceEndFile);
    ender->SetTokenIdCounter(&counter_);
    ender->SetTokenTextStore(&store_);
    // The translator below gets the same set, so both stages work on one record of numbering
    // periods.
    ender->SetNumberingPeriods(&numberingPeriods_);

    SentenceRetriever* retriever = retriever_.get();
    retriever->SetSource(ender);
    retriever->SetTokenIdCounter(&counter_);
    retriever->SetTokenTextStore(&store_);
    // This too is shared with the translator, which gets the same database besides the tokens it
    // pulls.
    retriever->SetSentenceTokensDatabase(&sentences_);

    EtoJTranslator* translator = translator_.get();
    translator->SetSource(AfterSentenceRetriever(retriever));
    translator->SetTokenIdCounter(&counter_);
    translator->SetTokenTextStore(&store_);
    translator->SetDictionaries(options_.dictionaries, options_.composites);
    translator->SetSentenceTokensDatabase(&sentences_);
    translator->SetAlignmentMap(&alignments_);
    translator->SetAnalysisSettings(settings_);
    translator->SetNumberingPeriods(&numberingPeriods_);
    translator->SetExampleMatchMap(&exampleMatches_);
    translator->SetCore(options_.core);

    DigitConverter* converter = digitConverter_.get();
    converter->SetSource(translator);
    converter->SetTokenTextStore(&store_);

    // The terminal reads from the last hook's result, so a stage added there sees text after digit
    // conversion.
    terminal_->SetSource(AfterTranslator(converter));
    terminal_->SetTokenTextStore(&store_);
}
