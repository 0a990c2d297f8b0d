/*
 * Answers by forwarding: token questions go to the store, the compound database or the counter,
 * and questions about kinds and words to free functions.
 */
#include "engine-server/pipeline/pipeline_token_services.h"

#include "engine-server/pipeline/english_sentence_end_finder.h"
#include "engine-server/pipeline/token_classes.h"

bool PipelineTokenServices::FindText(std::uint32_t token, std::u16string_view* text) const {
    return store_->FindView(token, text);
}
// The :: reaches the free function; the bare name would find this member and call itself without
// end.
bool PipelineTokenServices::IsTextTokenKind(unsigned kind) const { return ::IsTextTokenKind(kind); }
bool PipelineTokenServices::IsCompoundToken(std::uint32_t token) const {
    // Passing null asks whether the token has parts without fetching them.
    return compounds_ && compounds_->GetParts(token, nullptr);
}
std::uint32_t PipelineTokenServices::NewNewlineToken() { return counter_->NewToken(kNewline); }
bool PipelineTokenServices::EndsWithSentencePunctuation(
    const std::vector<std::uint32_t>& tokens) const {
    return ::EndsWithSentencePunctuation(tokens);
}
bool PipelineTokenServices::IsDayOrMonthName(std::string_view text) const {
    return ::IsDayOrMonthName(text.data(), text.size());
}
bool PipelineTokenServices::IsWhiteSpaceText(std::u16string_view text) const {
    return ::IsWhiteSpaceText(text);
}
