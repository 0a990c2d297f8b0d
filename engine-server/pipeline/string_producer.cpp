/*
 * Delivers the string as one Word token per UTF-16 code unit, then kEOF on each further call.
 */
#include "engine-server/pipeline/string_producer.h"

#include "engine-server/pipeline/token_text_store.h"

Token StringProducer::GetNextToken() {
    if (position_ >= text_.size()) return counter_->NewToken(kEOF);
    const Token token = counter_->NewToken(kWord);
    store_->Store(token, &text_[position_], 1);
    ++position_;
    return token;
}
