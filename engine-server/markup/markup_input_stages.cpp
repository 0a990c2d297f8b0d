/*
 * Links the markup stages by pointer: Wrap gives the tokenizer its source and returns the
 * substituter that reads from it, and AfterTokenizer does the same for the filters behind the
 * splitter. The stages share one set of tags, which LoadScheme fills.
 */
#include "engine-server/markup/markup_input_stages.h"

#include <utility>

#include "engine-server/markup/markup_scheme_reader.h"

// References() runs inside the initializer list and reads withReferences_, so that member must
// stay declared before substituter_.
MarkupInputStages::MarkupInputStages(std::string schemeLocation, IUnknown* errors,
                                     TokenIdCounter* counter, TokenTextStore* store,
                                     bool withReferenceDatabase)
    : schemeLocation_(std::move(schemeLocation)),
      store_(store),
      withReferences_(withReferenceDatabase),
      errors_(errors),
      tokenizer_(nullptr, &tags_, counter, store),
      substituter_(&tokenizer_, &tags_, counter, store, References(), true),
      brackets_(nullptr, &tags_, counter, store),
      gatherer_(&brackets_, counter, &noTranslate_),
      sentenceEnder_(&gatherer_, &tags_, counter) {
    tokenizer_.SetErrorHelper(&errors_);
}

void MarkupInputStages::LoadScheme() {
    if (loaded_) return;
    // Set before loading, so a failed load is not tried again.
    loaded_ = true;
    if (!schemeLocation_.empty())
        MarkupSchemeReader().LoadScheme(tags_, schemeLocation_, store_, &errors_);
}

Producer* MarkupInputStages::Wrap(Producer* source) {
    tokenizer_.SetSource(source);
    return &substituter_;
}

Producer* MarkupInputStages::AfterTokenizer(Producer* splitter, bool sentenceEndsAtMarkup) {
    brackets_.SetSource(splitter);
    return sentenceEndsAtMarkup ? static_cast<Producer*>(&sentenceEnder_)
                                : static_cast<Producer*>(&gatherer_);
}
