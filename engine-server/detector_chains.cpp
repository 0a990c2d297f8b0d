/*
 * Runs part of the translation chain to answer questions about a text, with consumers that collect
 * or measure tokens in place of writing a translation. The sentence detector routes the retrieved
 * sentence around the translator and gathers its text. The word detector lets the translator run,
 * then looks for the first token it left a note on.
 */
#include "engine-server/detector_chains.h"

#include "engine-server/english_sentence_ender.h"
#include "engine-server/token_classes.h"
#include "engine-server/token_text_store.h"

EOSDetector::EOSDetector(Producer* source, const EJTranslationOptions& options, bool atLineStart)
    : BasicTranslator(source, &grabber_, options) {
    source->SetTokenIdCounter(&counter_);
    GetTranslator()->SetTokenDetection(true);
    GetSentenceEndStage()->SetAfterLineBreak(atLineStart);
}

// Together with AfterTranslator this makes the bypass: passThrough_ reads from the retriever, and
// the consumer reads from passThrough_.
Producer* EOSDetector::AfterSentenceRetriever(Producer* retriever) {
    passThrough_.SetSource(retriever);
    return nullptr;  // the translator is never pulled
}

Producer* EOSDetector::AfterTranslator(Producer*) { return &passThrough_; }

// Returning false ends the run, so at most one sentence is gathered. Tokens without stored text
// add nothing.
bool EOSDetector::SentenceGrabbingConsumer::ProcessNext() {
    for (;;) {
        const Token t = source_->GetNextToken();
        const unsigned kind = KindOf(t);
        if (kind == kEOF || kind == kEndOfSentence || kind == kUserCancel) return false;
        std::u16string_view piece;
        if (store_ && store_->FindView(t, &piece)) text += piece;
    }
}

std::u16string EOSDetector::GetSentenceText() {
    // The consumer appends, so text from an earlier call would otherwise lead the new sentence.
    grabber_.text.clear();
    RunChain();
    return grabber_.text;
}

std::u16string FindNextSentenceText(Producer* source, std::uint64_t start,
                                    const EJTranslationOptions& options) {
    // The skipped characters need stores of their own; the detector brings its own.
    TokenIdCounter counter;
    TokenTextStore store;
    source->SetTokenIdCounter(&counter);
    source->SetTokenTextStore(&store);
    bool atLineStart = true;
    for (std::uint64_t read = 0; read < start;) {
        const Token t = source->GetNextToken();
        // The source ended before start characters were read, so there is no next sentence.
        if (KindOf(t) == kEOF) return {};
        std::u16string_view text;
        if (!store.FindView(t, &text)) continue;
        // Blanks keep the state: after "abc\n  " the detector starts at a line start, after "\n
        // a" it does not.
        for (char16_t c : text) {
            if (c == u'\n')
                atLineStart = true;
            else if (!IsWhiteSpaceChar(c))
                atLineStart = false;
        }
        read += text.size();
    }
    EOSDetector detector(source, options, atLineStart);
    return detector.GetSentenceText();
}

// The translator writes notes_ and the consumer reads the same map, so both must be joined before
// the chain runs.
UndefinedWordDetector::UndefinedWordDetector(Producer* source, const EJTranslationOptions& options)
    : BasicTranslator(source, &grabber_, options), grabber_(&sentences_, &notes_) {
    source->SetTokenIdCounter(&counter_);
    GetTranslator()->SetTokenDetection(true);
    GetTranslator()->SetWordNoteMap(&notes_);
}

bool UndefinedWordDetector::SentenceGrabbingConsumer::ProcessNext() {
    std::vector<Token> parts;
    for (;;) {
        const Token t = source_->GetNextToken();
        const unsigned kind = KindOf(t);
        if (kind == kEOF || kind == kUserCancel) return false;
        if (kind != kEndOfSentence || !sentences_->GetParts(t, &parts)) continue;
        // Offsets add up over the parts of all sentences so far. With parts of 2, 1 and 5
        // characters and a note on the third, the result is offset 3, length 5.
        for (Token part : parts) {
            std::u16string_view text;
            const std::size_t length = store_ && store_->FindView(part, &text) ? text.size() : 0;
            if (notes_->count(SerialOf(part))) {
                resultOffset = offset;
                resultLength = length;
                return false;
            }
            offset += length;
        }
    }
}

bool UndefinedWordDetector::Result(std::uint64_t* offset, std::uint64_t* length) const {
    // Length 0 stands for nothing found; the outputs then stay unchanged.
    if (grabber_.resultLength == 0) return false;
    *offset = grabber_.resultOffset;
    *length = grabber_.resultLength;
    return true;
}

bool FindUndefinedWord(Producer* source, const EJTranslationOptions& options, std::uint64_t* offset,
                       std::uint64_t* length) {
    UndefinedWordDetector detector(source, options);
    detector.RunChain();
    return detector.Result(offset, length);
}
