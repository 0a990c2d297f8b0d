/*
 * Runs a translation chain that ends in a collector instead of a text writer. The translator is
 * switched to token detection, the collector pulls tokens until the input ends, and the parts of
 * each finished sentence are looked up in the sentence database. Kinds and texts are then copied
 * out to the caller.
 */
#include "engine-server/pipeline/token_detector.h"

TokenDetector::TokenDetector(Producer* source, const EJTranslationOptions& options)
    : BasicTranslator(source, &grabber_, options), grabber_(&sentences_) {
    source->SetTokenIdCounter(&counter_);
    if (!GetTranslator()) SetTranslator(nullptr);
    GetTranslator()->SetTokenDetection(true);
}

bool TokenDetector::GetTokens(std::vector<std::int32_t>* kinds,
                              std::vector<std::u16string>* texts) {
    Run();
    grabber_.TakeResults(kinds, texts);
    return true;
}

// One call reads the whole stream; on a user cancel the tokens gathered so far are kept.
bool TokenDetector::TokensGrabbingConsumer::ProcessNext() {
    kinds_.clear();
    texts_.clear();
    for (;;) {
        const Token t = source_->GetNextToken();
        const unsigned kind = KindOf(t);
        if (kind == kEOF || kind == kUserCancel) return false;
        if (kind != kEndOfSentence || !sentences_->GetParts(t, &parts_)) continue;
        for (Token part : parts_) {
            kinds_.push_back(static_cast<std::int32_t>(KindOf(part)));
            std::u16string_view text;
            // A part without a text adds an empty string, so kinds_ and texts_ keep the same
            // length and indexes.
            texts_.emplace_back(store_ && store_->FindView(part, &text) ? text
                                                                        : std::u16string_view());
        }
    }
}

void TokenDetector::TokensGrabbingConsumer::TakeResults(std::vector<std::int32_t>* kinds,
                                                        std::vector<std::u16string>* texts) const {
    *kinds = kinds_;
    *texts = texts_;
}

bool DetectTokens(Producer* source, const EJTranslationOptions& options,
                  std::vector<std::int32_t>* kinds, std::vector<std::u16string>* texts) {
    TokenDetector detector(source, options);
    return detector.GetTokens(kinds, texts);
}
