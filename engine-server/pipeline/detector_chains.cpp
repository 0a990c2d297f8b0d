/*
 * Runs translation chains for what they reveal about the text and drops the translation. For the
 * next sentence, SkipCharacters first moves the source to the start, then EOSDetector bypasses the
 * translator and its consumer joins token texts up to the sentence end. For unknown words, the
 * translator does run: it fills the note map, and the consumer compares each finished sentence's
 * tokens with it while adding up their lengths.
 */
#include "engine-server/pipeline/detector_chains.h"

#include "engine-server/pipeline/compound_token_database.h"
#include "engine-server/pipeline/english_sentence_ender.h"
#include "engine-server/pipeline/token_classes.h"
#include "engine-server/pipeline/token_text_store.h"

// The source shares the chain's counter, so its tokens and those of later stages are numbered from
// one sequence. atLineStart carries over what the skipped characters showed, which the
// sentence-end stage cannot see.
EOSDetector::EOSDetector(Producer* source, const EJTranslationOptions& options, bool atLineStart)
    : BasicTranslator(source, &grabber_, options) {
    source->SetTokenIdCounter(&counter_);
    GetTranslator()->SetTokenDetection(true);
    GetSentenceEndStage()->SetAfterLineBreak(atLineStart);
}

Producer* EOSDetector::AfterSentenceRetriever(Producer* retriever) {
    passThrough_.SetSource(retriever);
    return nullptr;  // the translator is never pulled
}

Producer* EOSDetector::AfterTranslator(Producer*) { return &passThrough_; }

// Returning false ends the run; the text gathered so far is the result.
bool EOSDetector::SentenceGrabbingConsumer::ProcessNext() {
    for (;;) {
        const Token t = source_->GetNextToken();
        const unsigned kind = KindOf(t);
        if (kind == kEOF || kind == kUserCancel) return false;
        // A sentence end before anything was read (markup that breaks at the very start) ends
        // no sentence: an empty text means the end of the source.
        if (kind == kEndOfSentence) {
            if (text.empty()) continue;
            return false;
        }
        AppendWritten(t);
    }
}

// References are tried first, then no-translate regions, then the token's own text. A token or
// part without stored text adds nothing.
void EOSDetector::SentenceGrabbingConsumer::AppendWritten(Token token) {
    std::vector<Token> parts;
    if (references && references->GetParts(token, &parts)) {
        for (Token part : parts) {
            std::u16string_view piece;
            if (store_ && store_->FindView(part, &piece)) text += piece;
        }
        return;
    }
    if (noTranslate && noTranslate->GetParts(token, &parts)) {
        // A region's words may hold substituted references themselves.
        const CompoundTokenDatabase* regions = noTranslate;
        // With the regions out of the way, parts are looked up only as references or plain text,
        // so the recursion goes one level deep. The pointer is put back for the next token.
        noTranslate = nullptr;
        for (Token part : parts) AppendWritten(part);
        noTranslate = regions;
        return;
    }
    std::u16string_view piece;
    if (store_ && store_->FindView(token, &piece)) text += piece;
}

std::u16string EOSDetector::GetSentenceText() {
    // The consumer appends, and takes an empty text as a sign that no sentence has begun, so
    // leftovers would spoil both.
    grabber_.text.clear();
    RunChain();
    return grabber_.text;
}

// Takes whole tokens, so a start inside a token moves on to that token's end. A start of 0 reads
// nothing and succeeds.
bool SkipCharacters(Producer* source, std::uint64_t start, bool* atLineStart) {
    // The skipped characters need stores of their own; the detector brings its own.
    TokenIdCounter counter;
    TokenTextStore store;
    source->SetTokenIdCounter(&counter);
    source->SetTokenTextStore(&store);
    for (std::uint64_t read = 0; read < start;) {
        const Token t = source->GetNextToken();
        if (KindOf(t) == kEOF) return false;
        std::u16string_view text;
        // Tokens without text, such as markup, do not count towards start.
        if (!store.FindView(t, &text)) continue;
        for (char16_t c : text) {
            // Blanks leave the state alone: a line feed followed by two spaces still counts as a
            // line start, until a visible character comes.
            if (c == u'\n')
                *atLineStart = true;
            else if (!IsWhiteSpaceChar(c))
                *atLineStart = false;
        }
        read += text.size();
    }
    return true;
}

std::u16string FindNextSentenceText(Producer* source, std::uint64_t start,
                                    const EJTranslationOptions& options) {
    bool atLineStart = true;
    if (!SkipCharacters(source, start, &atLineStart)) return {};
    EOSDetector detector(source, options, atLineStart);
    return detector.GetSentenceText();
}

// The translator writes into notes_ and the consumer reads it, so both are given the same map.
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
        // Words are judged only once their sentence is complete; its tokens are then found under
        // the EndOfSentence token.
        if (kind != kEndOfSentence || !sentences_->GetParts(t, &parts)) continue;
        for (Token part : parts) {
            std::u16string_view text;
            const std::size_t length = store_ && store_->FindView(part, &text) ? text.size() : 0;
            if (notes_->count(SerialOf(part))) {
                resultOffset = offset;
                resultLength = length;
                return false;
            }
            // Known words, spaces and punctuation all move the offset, which runs on across
            // sentences. Parts without text count as 0.
            offset += length;
        }
    }
}

bool UndefinedWordDetector::Result(std::uint64_t* offset, std::uint64_t* length) const {
    // A length of 0 stands for nothing found, and the caller's variables stay untouched.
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
