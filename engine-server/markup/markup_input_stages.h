// The stages every markup chain puts around the English tokenizer: the SGML tokenizer and the
// reference substituter in front of it, the no-translate filters and the sentence ends at
// markup behind it, with the markup scheme and the databases they share.
#pragma once

#include <string>

#include "engine-server/frame/translation_error_helper.h"
#include "engine-server/markup/html_char_refs.h"
#include "engine-server/markup/html_sentence_ender.h"
#include "engine-server/markup/no_translate_filters.h"
#include "engine-server/markup/sgml_tokenizer.h"
#include "engine-server/pipeline/compound_token_database.h"
#include "engine-server/pipeline/markup_tags.h"

class MarkupInputStages {
  public:
    // Without reference database the substituted characters keep no record of how they were
    // written.
    MarkupInputStages(std::string schemeLocation, IUnknown* errors, TokenIdCounter* counter,
                      TokenTextStore* store, bool withReferenceDatabase);
    MarkupInputStages(const MarkupInputStages&) = delete;
    MarkupInputStages& operator=(const MarkupInputStages&) = delete;

    // The chain's scheme, once (the markup context is read with it before the first run).
    void LoadScheme();
    // The source goes through the SGML tokenizer and the reference substituter.
    Producer* Wrap(Producer* source);
    // Behind the unit splitter: the no-translate filters, then, when asked, the sentence ends
    // at breaking markup.
    Producer* AfterTokenizer(Producer* splitter, bool sentenceEndsAtMarkup);

    SGMLMarkupTags& Tags() { return tags_; }
    CompoundTokenDatabase* References() { return withReferences_ ? &references_ : nullptr; }
    CompoundTokenDatabase& NoTranslate() { return noTranslate_; }
    ITranslationErrorHelper& Errors() { return errors_; }

  private:
    std::string schemeLocation_;
    TokenTextStore* store_;
    bool withReferences_;
    bool loaded_ = false;
    ITranslationErrorHelper errors_;
    SGMLMarkupTags tags_;
    CompoundTokenDatabase references_;
    CompoundTokenDatabase noTranslate_;
    SGMLTokenizer tokenizer_;
    HTMLRefSubstituter substituter_;
    HTMLNoTranslateFilter brackets_;
    NoTranslateFilter gatherer_;
    HTMLSentenceEnder sentenceEnder_;
};
