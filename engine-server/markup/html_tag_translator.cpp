/*
 * Edits the attributes of markup tokens on their way out, finding each one by its offsets in the
 * tag text. Removal runs first, and translation then works on the tag as removal left it. A
 * rewritten tag is stored under a new token of the same kind, so the text of the incoming token
 * stays unchanged; a tag with nothing to rewrite keeps its token.
 */
#include "engine-server/markup/html_tag_translator.h"

#include <set>

#include "engine-server/pipeline/token_text_store.h"

namespace {

bool IsAttributeSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }

}  // namespace

bool FindTagAttribute(std::u16string_view tagText, std::u16string_view name, AttributeSpan* span) {
    // The search runs on upper-case copies, but the offsets are used on tagText, so upper-casing
    // must not change the length.
    const std::u16string upper = ToUpperAscii(tagText);
    const std::u16string wanted = ToUpperAscii(name);
    for (std::size_t at = upper.find(wanted); at != std::u16string::npos;
         at = upper.find(wanted, at + 1)) {
        const std::size_t after = at + wanted.size();
        // The name must follow white space, so a search for HREF passes over "data-href" and goes
        // on to a real one.
        if (at == 0 || !IsAttributeSpace(upper[at - 1])) continue;
        if (after < upper.size() && !IsAttributeSpace(upper[after]) && upper[after] != u'=' &&
            upper[after] != u'>')
            continue;
        if (after >= upper.size()) continue;
        span->nameStart = at;
        std::size_t i = after;
        while (i < upper.size() && IsAttributeSpace(upper[i])) ++i;
        if (i >= upper.size() || upper[i] != u'=') {
            // An attribute without '=' gets an empty span right after its name: CHECKED in "<input
            // checked>" gives name 7 and value 14 to 14.
            span->valueStart = span->valueEnd = after;
            return true;
        }
        ++i;
        while (i < upper.size() && IsAttributeSpace(upper[i])) ++i;
        span->valueStart = i;
        if (i < upper.size() && (upper[i] == u'"' || upper[i] == u'\'')) {
            const std::size_t close = upper.find(upper[i], i + 1);
            // Without a closing quote the value runs to the end of the text, '>' included.
            span->valueEnd = close == std::u16string::npos ? upper.size() : close + 1;
        } else {
            while (i < upper.size() && !IsAttributeSpace(upper[i]) && upper[i] != u'>') ++i;
            span->valueEnd = i;
        }
        return true;
    }
    return false;
}

Token HTMLTagTranslator::GetNextToken() {
    Token t = source_->GetNextToken();
    std::u16string_view text;
    if (!tags_->IsMarkupToken(t) || !store_->FindView(t, &text)) return t;
    const TagInfo* info = tags_->FindTag(text);
    if (info && !info->dontCopyAttributes.empty()) t = RemoveAttributes(t);
    if (!tags_->GlobalTranslateAttributes().empty() || (info && !info->translateAttributes.empty()))
        t = TranslateAttributes(t);
    return t;
}

Token HTMLTagTranslator::RemoveAttributes(Token token) {
    std::u16string_view original;
    store_->FindView(token, &original);
    const TagInfo* info = tags_->FindTag(original);
    if (!info) return token;
    std::u16string text(original);
    bool erased = false;
    for (const std::u16string& name : info->dontCopyAttributes) {
        // Searched anew for each name, because an erase shifts the offsets behind it.
        AttributeSpan span;
        if (!FindTagAttribute(text, name, &span)) continue;
        // Goes from the name through the closing quote. The blank before it stays, so dropping x
        // from "<a x=1 y=2>" leaves two blanks before y.
        text.erase(span.nameStart, span.valueEnd - span.nameStart);
        erased = true;
    }
    if (!erased) return token;
    const Token rewritten = counter_->NewToken(KindOf(token));
    store_->Store(rewritten, text);
    return rewritten;
}

Token HTMLTagTranslator::TranslateAttributes(Token token) {
    std::u16string_view original;
    store_->FindView(token, &original);
    // A set, so a name listed both globally and for this tag goes through the hook once.
    std::set<std::u16string> names = tags_->GlobalTranslateAttributes();
    if (const TagInfo* info = tags_->FindTag(original))
        names.insert(info->translateAttributes.begin(), info->translateAttributes.end());
    std::u16string text(original);
    bool found = false;
    for (const std::u16string& name : names) {
        AttributeSpan span;
        if (!FindTagAttribute(text, name, &span) || span.valueStart == span.valueEnd) continue;
        found = true;
        std::size_t start = span.valueStart, end = span.valueEnd;
        const char16_t first = text[start];
        if ((first == u'"' || first == u'\'') && end - start >= 2 && text[end - 1] == first) {
            // Keeps the quotes outside the replaced range: the hook sees the bare value and its
            // result stays quoted.
            ++start;
            --end;
        } else if (first == u'"' || first == u'\'') {
            ++start;  // no closing quote
        }
        const std::u16string translated = TranslateAttributeValue(text.substr(start, end - start));
        text.replace(start, end - start, translated);
    }
    // A value that was found leads to a new token even when the hook returns it unchanged.
    if (!found) return token;
    const Token rewritten = counter_->NewToken(KindOf(token));
    store_->Store(rewritten, text);
    return rewritten;
}
