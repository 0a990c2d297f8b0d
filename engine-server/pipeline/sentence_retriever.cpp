/*
 * Passes tokens through unchanged and collects them; an EndOfSentence is stored with its sentence,
 * a SkippedSent throws the collected tokens away.
 */
#include "engine-server/pipeline/sentence_retriever.h"

#include "engine-server/pipeline/compound_token_database.h"

Token SentenceRetriever::GetNextToken() {
    const Token t = source_->GetNextToken();
    if (KindOf(t) == kSkippedSent)
        collected_.clear();
    else
        collected_.push_back(t);
    if (KindOf(t) == kEndOfSentence) {
        if (sentences_) sentences_->SetParts(t, collected_);
        collected_.clear();
    }
    return t;
}
