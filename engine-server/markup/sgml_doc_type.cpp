/*
 * Pulls tokens from a tokenizer until a document type declaration turns up, then cuts the quoted
 * identifier out of that token's text. The reader wires source, tokenizer and consumer to one
 * counter and one text store, because the consumer looks up each token's text there. Input after
 * the deciding token is left unread.
 */
#include "engine-server/markup/sgml_doc_type.h"

namespace {

bool IsDocTypeSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f';
}

bool IsDocTypeNameChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'-' || c == u'.';
}

}  // namespace

std::u16string SGMLDocTypeConsumer::ReadDocType() {
    for (;;) {
        const Token t = source_->GetNextToken();
        if (KindOf(t) == kEOF) break;
        std::u16string_view text;
        if (!tags_->IsMarkupToken(t) || !store_->FindView(t, &text)) continue;
        if (tags_->TagNameIs(text, u"!DOCTYPE")) {
            // The result is ignored on purpose of the flow: the first real declaration ends the
            // search even without a readable identifier, which then stays empty while found_
            // becomes true.
            ExtractIdentifier(t, &identifier_);
            found_ = true;
            break;
        }
        // A declaration written inside a comment before the real one counts.
        if (tags_->TagNameIs(text, u"!--") && ExtractIdentifier(t, &identifier_)) {
            found_ = true;
            break;
        }
    }
    return identifier_;
}

bool SGMLDocTypeConsumer::ExtractIdentifier(Token token, std::u16string* identifier) const {
    std::u16string_view text;
    if (!store_->FindView(token, &text)) return false;
    std::size_t i = text.find(u"<!DOCTYPE");
    if (i == std::u16string_view::npos) return false;
    i += 9;
    auto skipSpace = [&] {
        while (i < text.size() && IsDocTypeSpace(text[i])) ++i;
    };
    skipSpace();
    while (i < text.size() && IsDocTypeNameChar(text[i])) ++i;
    skipSpace();
    const std::u16string_view rest = text.substr(i);
    // Keywords match in upper case only; substr clamps at the end of the text, so a short
    // remainder simply fails to match.
    if (rest.substr(0, 6) != u"PUBLIC" && rest.substr(0, 6) != u"SYSTEM") return false;
    i += 6;
    skipSpace();
    if (i >= text.size()) return false;
    const char16_t quote = text[i];
    // The character at i serves as the delimiter, so either quote style works: 'memo.dtd' gives
    // memo.dtd.
    const std::size_t end = text.find(quote, i + 1);
    if (end == std::u16string_view::npos) return false;
    *identifier = std::u16string(text.substr(i + 1, end - i - 1));
    return true;
}

SGMLDocTypeReader::SGMLDocTypeReader(Producer* source)
    : tokenizer_(source, &tags_, &counter_, &store_), consumer_(&tokenizer_, &tags_, &store_) {
    source->SetTokenIdCounter(&counter_);
    source->SetTokenTextStore(&store_);
}

std::u16string GetSGMLDocType(Producer* source) { return SGMLDocTypeReader(source).Read(); }
