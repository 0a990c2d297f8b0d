/*
 * Puts the markup stages around the plain-text translation chain. Source text passes the SGML
 * tokenizer and the reference substituter, then the no-translate stages and, if used, the HTML
 * sentence ender; the recorder notes each token's place in the markup before translation. Behind
 * the translator the annotator restores the tags from that record, followed by the tag translator,
 * the start-of-body filter and the expander. The stages share the tag table, token store, counter
 * and compound databases owned by the translator object.
 */
#include "engine-server/sgml_translation_chains.h"

#include "engine-server/english_sentence_ender.h"
#include "engine-server/lex_tokenizer.h"
#include "engine-server/markup_scheme_reader.h"

// Stages built with a null source get it later in WrapSource, AfterTokenizer,
// AfterSentenceRetriever or AfterTranslator; the others already read from a fellow member.
SGMLZTEJBTranslator::SGMLZTEJBTranslator(const ChainPreferences& preferences,
                                         IUnknown* preferencesObject, const MarkupRequest& request,
                                         IUnknown* source, IUnknown* sink, IUnknown* progress,
                                         const EJTranslationOptions& options, IUnknown* errors)
    : ZTEJBTranslator(preferences, source, sink, progress, options),
      schemeLocation_(preferences.IsHTMLInput() ? kHTMLMarkupSchemeLocation
                                                : request.sgmlSchemeLocation),
      errors_(errors),
      state_(&tags_, &store_, &counter_),
      sgmlTokenizer_(nullptr, &tags_, &counter_, &store_),
      refSubstituter_(&sgmlTokenizer_, &tags_, &counter_, &store_, &characterReferences_, true),
      noTranslateBrackets_(nullptr, &tags_, &counter_, &store_),
      noTranslateGatherer_(&noTranslateBrackets_, &counter_, &noTranslate_),
      htmlSentenceEnder_(&noTranslateGatherer_, &tags_, &counter_),
      recorder_(nullptr, &state_, &counter_, &store_),
      charSetFilter_(nullptr, &tags_, &counter_, &store_),
      annotator_(&charSetFilter_, &state_, &alignments_, &counter_, &store_),
      tagTranslator_(nullptr, &tags_, &counter_, &store_, preferencesObject, errors),
      startOfBody_(&tagTranslator_, &tags_, &counter_, &store_),
      expander_(&startOfBody_, &counter_, &noTranslate_),
      markupSentenceEnds_(!SourceAdapter().AnswersPOSSettings()) {
    sgmlTokenizer_.SetErrorHelper(&errors_);
    startOfBody_.SetBaseURL(request.baseURL);
    SinkAdapter().SetCharacterReferenceDatabase(&characterReferences_);
    SinkAdapter().SetNoTranslateDatabase(&noTranslate_);
    EnglishSentenceEnder* ender = GetSentenceEndStage();
    ender->SetMarkupTags(&tags_);
    ender->SetCompoundTokenDatabase(&characterReferences_);
    // In markup a line break is ordinary white space and must not cut a sentence in two.
    ender->SetNewlineEndsSentence(false);
    state_.LoadContext(request.context);
}

void SGMLZTEJBTranslator::Reset() {
    if (!schemeLocation_.empty())
        MarkupSchemeReader().LoadScheme(tags_, schemeLocation_, &store_, &errors_);
}

void SGMLZTEJBTranslator::BuildChain() {
    ZTEJBTranslator::BuildChain();
    GetTokenizer()->SetCompoundTokenDatabase(&characterReferences_);
    GetTokenizer()->SetInnerMarkupDatabase(&innerMarkup_);
    charSetFilter_.SetSourceRecord(&state_);
    GetAnnotator().SetCompoundDatabases(&characterReferences_, &innerMarkup_);
    expander_.SetCompoundDatabases(&characterReferences_, &innerMarkup_);
    // The markup left open by the request's context counts as already written, so the annotator
    // does not open it again.
    GetAnnotator().SetOpenMarkup(state_.CurrentContext());
}

Producer* SGMLZTEJBTranslator::WrapSource(Producer* source) {
    sgmlTokenizer_.SetSource(source);
    return &refSubstituter_;
}

// The gatherer is in the path either way, since the HTML sentence ender reads from it. The ender
// is left out when the source answers part-of-speech settings, as each read is then one sentence.
Producer* SGMLZTEJBTranslator::AfterTokenizer(Producer* splitter) {
    noTranslateBrackets_.SetSource(splitter);
    return markupSentenceEnds_ ? static_cast<Producer*>(&htmlSentenceEnder_)
                               : static_cast<Producer*>(&noTranslateGatherer_);
}

Producer* SGMLZTEJBTranslator::AfterSentenceRetriever(Producer* retriever) {
    recorder_.SetSource(ZTEJBTranslator::AfterSentenceRetriever(retriever));
    return &recorder_;
}

Producer* SGMLZTEJBTranslator::AfterTranslator(Producer* converter) {
    charSetFilter_.SetSource(converter);
    // Taken through the virtual getter, so a derived class can supply another annotator; that is
    // why its source is set here again.
    HTMLAnnotator& annotator = GetAnnotator();
    annotator.SetSource(&charSetFilter_);
    tagTranslator_.SetSource(&annotator);
    return &expander_;
}
