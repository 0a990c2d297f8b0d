/*
 * Cuts one Japanese sentence out of marked-up text and gives it back as tokens whose texts join to
 * the characters as written. The free functions first read tokens up to a start offset, then build
 * a detector on what is left of the same source. The detector runs that source through the markup
 * stages into the sentence ender and undoes their grouping while it collects. Counter and text
 * store must be shared by all of them, because a token's text is found only through the store.
 */
#include "je-server/chains/eos_detector_sgml.h"

#include "engine-server/markup/markup_scheme_reader.h"
#include "engine-server/pipeline/token_text_store.h"
#include "je-server/chains/eos_detector.h"

namespace je {

namespace {

std::u16string TextOf(const std::vector<Token>& tokens, const TokenTextStore& store) {
    std::u16string text;
    for (Token token : tokens) {
        std::u16string_view piece;
        if (store.FindView(token, &piece)) text += piece;
    }
    return text;
}

}  // namespace

EOSDetectorSGML::EOSDetectorSGML(Producer* source, TokenIdCounter* counter,
                                 TokenTextStore* textStore, std::string schemeLocation,
                                 IUnknown* errorInterface)
    : source_(source),
      counter_(counter),
      textStore_(textStore),
      markup_(std::move(schemeLocation), errorInterface, counter, textStore, true) {
    source_->SetTokenIdCounter(counter);
    source_->SetTokenTextStore(textStore);
}

std::vector<Token> EOSDetectorSGML::ReadSentence() {
    markup_.LoadScheme();
    Producer* marked = markup_.AfterTokenizer(markup_.Wrap(source_), true);
    JSentenceEnderNoEndAtNewlines ender(marked, counter_, textStore_);
    std::vector<Token> parts;
    // A hit leaves the pieces in parts, which the loop below reads straight after its own call.
    // The ender gets the same test, so a compound stays whole there and is opened only here.
    auto compound = [this, &parts](Token token) {
        parts.clear();
        CompoundTokenDatabase* references = markup_.References();
        return (references && references->GetParts(token, &parts)) ||
               markup_.NoTranslate().GetParts(token, &parts);
    };
    ender.SetKeepWhole(compound);
    std::vector<Token> sentence;
    for (;;) {
        const Token token = ender.GetNextToken();
        const unsigned kind = KindOf(token);
        // The closing token is dropped, so an empty result means that nothing stood before the
        // end.
        if (kind == kEOF || kind == kEndOfSentence || kind == kUserCancel) break;
        // Substituted references and no-translate regions go back to their text as written.
        if (compound(token))
            sentence.insert(sentence.end(), parts.begin(), parts.end());
        else
            sentence.push_back(token);
    }
    return sentence;
}

std::vector<Token> NextSentenceTokensInMarkup(Producer* source, const std::string& schemeLocation,
                                              std::uint64_t startOffset, TokenIdCounter* counter,
                                              TokenTextStore* textStore, IUnknown* errorInterface) {
    source->SetTokenIdCounter(counter);
    source->SetTokenTextStore(textStore);
    // Whole tokens are skipped: with tokens of 3 and 4 characters, an offset of 5 starts the
    // sentence after character 7. Tokens without text count nothing, and an offset of 0 reads
    // nothing.
    for (std::uint64_t skipped = 0; skipped < startOffset;) {
        const Token token = source->GetNextToken();
        if (KindOf(token) == kEOF) return {};
        std::u16string_view text;
        if (textStore->FindView(token, &text)) skipped += text.size();
    }
    EOSDetectorSGML detector(source, counter, textStore, schemeLocation, errorInterface);
    return detector.ReadSentence();
}

std::u16string NextSentenceTextInHTML(Producer* source, std::uint64_t startOffset,
                                      IUnknown* errorInterface) {
    return NextSentenceTextInSGML(source, kHTMLMarkupSchemeLocation, startOffset, errorInterface);
}

std::u16string NextSentenceTextInSGML(Producer* source, const std::string& schemeLocation,
                                      std::uint64_t startOffset, IUnknown* errorInterface) {
    // Both live for this call alone, so the text is joined before they go.
    TokenIdCounter counter;
    TokenTextStore store;
    return TextOf(NextSentenceTokensInMarkup(source, schemeLocation, startOffset, &counter, &store,
                                             errorInterface),
                  store);
}

}  // namespace je
