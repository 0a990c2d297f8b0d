/*
 * Puts an EndOfSentence token on both sides of a breaking tag or no-translate token; the queue is
 * needed because one input token can yield three.
 */
#include "engine-server/markup/html_sentence_ender.h"

Token HTMLSentenceEnder::GetNextToken() {
    while (pending_.empty()) {
        const Token t = source_->GetNextToken();
        const TagInfo* info = tags_->FindTagOfToken(t);
        if ((info && info->breaking) || KindOf(t) == kNoTranslate) {
            // Two breaking tags in a row share the marker between them.
            if (!afterEnd_) pending_.push_back(counter_->NewToken(kEndOfSentence));
            pending_.push_back(t);
            pending_.push_back(counter_->NewToken(kEndOfSentence));
            afterEnd_ = true;
        } else {
            pending_.push_back(t);
            afterEnd_ = KindOf(t) == kEndOfSentence;
        }
    }
    const Token t = pending_.front();
    pending_.pop_front();
    return t;
}
