/*
 * Puts the markup stages into the plain-text chain by overriding its hooks, each of which takes
 * the stage in front and returns the one the chain goes on with. On the way in, markup_ wraps the
 * source and follows the tokenizer, and recorder_ follows the sentence retriever. Behind the
 * translator, text runs through the character set filter, the annotator, the tag translator, the
 * start-of-body filter and the expander. Recorder and annotator share state_, which must therefore
 * outlive both.
 */
#include "engine-server/markup/sgml_translation_chains.h"

#include "engine-server/markup/markup_scheme_reader.h"
#include "engine-server/pipeline/english_sentence_ender.h"
#include "engine-server/pipeline/lex_tokenizer.h"

// The order of the members matters: later ones take addresses from markup_ and state_. Stages
// given a null source are connected later, in the After hooks.
SGMLZTEJBTranslator::SGMLZTEJBTranslator(const ChainPreferences& preferences,
                                         IUnknown* preferencesObject, const MarkupRequest& request,
                                         IUnknown* source, IUnknown* sink, IUnknown* progress,
                                         const EJTranslationOptions& options, IUnknown* errors)
    : ZTEJBTranslator(preferences, source, sink, progress, options),
      markup_(preferences.IsHTMLInput() ? std::string(kHTMLMarkupSchemeLocation)
                                        : request.sgmlSchemeLocation,
              errors, &counter_, &store_, true),
      state_(&markup_.Tags(), &store_, &counter_),
      recorder_(nullptr, &state_, &counter_, &store_),
      charSetFilter_(nullptr, &markup_.Tags(), &counter_, &store_),
      annotator_(&charSetFilter_, &state_, &alignments_, &counter_, &store_),
      tagTranslator_(nullptr, &markup_.Tags(), &counter_, &store_, preferencesObject, errors),
      startOfBody_(&tagTranslator_, &markup_.Tags(), &counter_, &store_),
      expander_(&startOfBody_, &counter_, &markup_.NoTranslate()),
      markupSentenceEnds_(!SourceAdapter().AnswersPOSSettings()) {
    startOfBody_.SetBaseURL(request.baseURL);
    SinkAdapter().SetCharacterReferenceDatabase(markup_.References());
    SinkAdapter().SetNoTranslateDatabase(&markup_.NoTranslate());
    EnglishSentenceEnder* ender = GetSentenceEndStage();
    ender->SetMarkupTags(&markup_.Tags());
    ender->SetCompoundTokenDatabase(markup_.References());
    ender->SetNewlineEndsSentence(false);
    // The context's tags are read with the scheme's knowledge (empty elements, containers).
    markup_.LoadScheme();
    state_.LoadContext(request.context);
}

// Loads the scheme only; the request's context is read once, in the constructor.
void SGMLZTEJBTranslator::Reset() { markup_.LoadScheme(); }

void SGMLZTEJBTranslator::BuildChain() {
    // The base chain has to stand before its tokenizer is set up. The annotator is also set up
    // here and not in the constructor, where the virtual GetAnnotator would not yet reach a
    // derived class's annotator.
    ZTEJBTranslator::BuildChain();
    GetTokenizer()->SetCompoundTokenDatabase(markup_.References());
    // Tokenizer, annotator and expander must be given the same innerMarkup_, so that an entry made
    // by one stage can be found by the others.
    GetTokenizer()->SetInnerMarkupDatabase(&innerMarkup_);
    charSetFilter_.SetSourceRecord(&state_);
    GetAnnotator().SetCompoundDatabases(markup_.References(), &innerMarkup_);
    expander_.SetCompoundDatabases(markup_.References(), &innerMarkup_);
    GetAnnotator().SetOpenMarkup(state_.CurrentContext());
}

Producer* SGMLZTEJBTranslator::WrapSource(Producer* source) { return markup_.Wrap(source); }

Producer* SGMLZTEJBTranslator::AfterTokenizer(Producer* splitter) {
    return markup_.AfterTokenizer(splitter, markupSentenceEnds_);
}

Producer* SGMLZTEJBTranslator::AfterSentenceRetriever(Producer* retriever) {
    // The recorder goes behind whatever the base class puts here, so the base's stage is kept.
    recorder_.SetSource(ZTEJBTranslator::AfterSentenceRetriever(retriever));
    return &recorder_;
}

Producer* SGMLZTEJBTranslator::AfterTranslator(Producer* converter) {
    charSetFilter_.SetSource(converter);
    // Asked through the virtual function, so the alternative chain gets its own annotator in this
    // place without overriding the hook.
    HTMLAnnotator& annotator = GetAnnotator();
    annotator.SetSource(&charSetFilter_);
    tagTranslator_.SetSource(&annotator);
    // The expander already reads from startOfBody_, and that from tagTranslator_, since
    // construction; only the links in front are made here.
    return &expander_;
}

SGMLZTEJAltTranslator::SGMLZTEJAltTranslator(const ChainPreferences& preferences,
                                             IUnknown* preferencesObject,
                                             const MarkupRequest& request, IUnknown* source,
                                             IUnknown* sink, IUnknown* progress, IUnknown* errors,
                                             const EJTranslationOptions& options,
                                             std::ptrdiff_t selStart, std::ptrdiff_t selEnd)
    : SGMLZTEJBTranslator(preferences, preferencesObject, request, source, sink, progress, options,
                          errors),
      altAnnotator_(nullptr, &State(), &alignments_, &counter_, &store_) {
    // altTranslator_ is a member of this class, so it can be handed over only now, after the base
    // class has been constructed.
    SetTranslator(&altTranslator_);
    if (selStart != -1 && selEnd != -1) SourceAdapter().SetSelections({{selStart, selEnd}});
}
