/*
 * Pulls tokens one at a time, rewrites some start tags and queues what may leave in ready_. Tokens
 * of the head wait in heldHead_ until the page shows whether it has a BASE tag of its own, because
 * a new one has to go in front of them. A BASE tag, the start of the body or the end of the input
 * releases them. The addresses and texts to insert have to be set before the first token is
 * pulled, and base_ can change on the way, which affects later frame addresses.
 */
#include "engine-server/markup/html_start_of_body_filter.h"

#include "Tarnic/Utils/ascii_case.h"
#include "engine-server/markup/html_tag_translator.h"
#include "engine-server/markup/web_address.h"
#include "engine-server/pipeline/token_text_store.h"

namespace {

// "scheme://": letters, digits, '+', '-', '.' after a letter, before "://".
bool HasScheme(std::u16string_view address) {
    const std::size_t colon = address.find(u"://");
    if (colon == std::u16string_view::npos || colon == 0) return false;
    auto isLetter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    if (!isLetter(address[0])) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const char16_t c = address[i];
        if (!isLetter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.')
            return false;
    }
    return true;
}

}  // namespace

// Expects plain text: an '&' is escaped wherever it stands, so a value that already holds "&amp;"
// would come out with "&amp;amp;".
std::u16string QuotedAttributeValue(std::u16string_view value) {
    std::u16string quoted = u"\"";
    for (char16_t c : value) {
        switch (c) {
            case u'&':
                quoted += u"&amp;";
                break;
            case u'"':
                quoted += u"&quot;";
                break;
            case u'<':
                quoted += u"&lt;";
                break;
            case u'>':
                quoted += u"&gt;";
                break;
            default:
                quoted += c;
        }
    }
    quoted += u'"';
    return quoted;
}

void HTMLStartOfBodyFilter::SetBaseURL(std::u16string_view address) {
    base_.clear();
    if (address.empty()) return;
    // The page keeps its own scheme (https, ftp...); a bare host name is an http address.
    if (!HasScheme(address)) base_ = u"http://";
    base_ += address;
}

Token HTMLStartOfBodyFilter::NewToken(unsigned kind, std::u16string_view text) {
    const Token t = counter_->NewToken(kind);
    store_->Store(t, text);
    return t;
}

bool HTMLStartOfBodyFilter::IsStartTagNamed(Token t, std::u16string_view name) const {
    std::u16string_view text, parsed;
    int kind;
    return KindOf(t) == kStartTag && tags_->TokenText(t, &text) &&
           tags_->ParseTag(text, &parsed, &kind) && kind == kStartTagKind &&
           EqualIgnoringAsciiCase(parsed, name);
}

// Text, and tags that don't parse, give false, so words alone don't start the body. The HTML start
// tag and the HEAD tags are ruled out before the scheme is asked, because they enclose the head
// and are not content of it.
bool HTMLStartOfBodyFilter::CannotStandInHead(Token t) const {
    std::u16string_view text, name;
    int kind;
    if (!tags_->IsMarkupToken(t) || !tags_->TokenText(t, &text) ||
        !tags_->ParseTag(text, &name, &kind))
        return false;
    if (kind == kStartTagKind && EqualIgnoringAsciiCase(name, u"HTML")) return false;
    if (kind != kCharacterReferenceTag && EqualIgnoringAsciiCase(name, u"HEAD")) return false;
    return !tags_->CanContain(u"<HEAD>", text);
}

bool HTMLStartOfBodyFilter::BodyStartsAt(Token t) const {
    std::u16string_view text, name;
    int kind;
    if (tags_->IsMarkupToken(t) && tags_->TokenText(t, &text) &&
        tags_->ParseTag(text, &name, &kind)) {
        // This has to be tested here, since CannotStandInHead answers false for every HEAD tag.
        if (kind == kEndTagKind && EqualIgnoringAsciiCase(name, u"HEAD")) return true;
        if (kind == kStartTagKind && EqualIgnoringAsciiCase(name, u"BODY")) return true;
    }
    return CannotStandInHead(t);
}

void HTMLStartOfBodyFilter::ReleaseHead() {
    ready_.insert(ready_.end(), heldHead_.begin(), heldHead_.end());
    heldHead_.clear();
}

void HTMLStartOfBodyFilter::WriteBaseElement() {
    // Leaves baseWritten_ false, so fragment links are not rewritten either.
    if (base_.empty()) return;
    ready_.push_back(NewToken(kNewline, u"\n"));
    ready_.push_back(NewToken(kStartTag, u"<BASE href=" + QuotedAttributeValue(base_) + u">"));
    ready_.push_back(NewToken(kNewline, u"\n"));
    baseWritten_ = true;
}

void HTMLStartOfBodyFilter::Pass(Token t) {
    if (inPrologue_) {
        std::u16string_view text, name;
        int kind;
        const bool parses = tags_->IsMarkupToken(t) && tags_->TokenText(t, &text) &&
                            tags_->ParseTag(text, &name, &kind);
        // The test of parses must come first: text is only sure to be filled in when it holds.
        // These tokens skip the hold, so a later BASE element lands behind the HEAD tag and not
        // before it.
        if (!parses || IsStartTagNamed(t, u"HTML") || IsStartTagNamed(t, u"HEAD") ||
            tags_->IsDeclaration(text)) {
            ready_.push_back(t);
            return;
        }
        inPrologue_ = false;
    }
    if (bodyStarted_) {
        ready_.push_back(t);
        return;
    }
    // Input that ends before a body starts gets its held tokens back without a BASE element.
    if (KindOf(t) == kEOF) {
        bodyStarted_ = true;
    } else if (BodyStartsAt(t)) {
        // Must run before ReleaseHead: for <HEAD><TITLE>T</TITLE></HEAD>, <HEAD> has already left,
        // then BASE is queued, then the held title, then </HEAD>.
        WriteBaseElement();
        bodyStarted_ = true;
    } else {
        heldHead_.push_back(t);
        return;
    }
    ReleaseHead();
    ready_.push_back(t);
}

// The whole text becomes one StartTag token, whatever it contains. It goes through Pass, so head
// text is held like the page's own head and comes out at its end.
void HTMLStartOfBodyFilter::WriteMarkup(const std::u16string& text) {
    Pass(NewToken(kNewline, u"\n"));
    Pass(NewToken(kStartTag, text));
    Pass(NewToken(kNewline, u"\n"));
}

Token HTMLStartOfBodyFilter::FixBaseElement(Token t) {
    if (base_.empty()) return t;
    std::u16string_view text;
    if (!tags_->TokenText(t, &text)) return t;
    AttributeSpan span;
    // The page's own address wins and replaces base_. Since baseWritten_ is not set here, its
    // fragment links stay as they are.
    if (FindTagAttribute(text, u"HREF", &span) && span.valueStart != span.valueEnd) {
        std::u16string_view value = text.substr(span.valueStart, span.valueEnd - span.valueStart);
        if (value.size() >= 2 && (value[0] == u'"' || value[0] == u'\'') &&
            value.back() == value[0])
            value = value.substr(1, value.size() - 2);
        base_ = value;
        return t;
    }
    std::u16string fixed(text.substr(0, 6));
    fixed += u"HREF=" + QuotedAttributeValue(base_) + u" ";
    if (text.size() > 6) fixed += text.substr(6);
    store_->Store(t, fixed);
    baseWritten_ = true;
    return t;
}

Token HTMLStartOfBodyFilter::RewriteFragmentLink(Token t) {
    if (document_.empty()) return t;
    std::u16string_view text;
    AttributeSpan span;
    if (!tags_->TokenText(t, &text) || !FindTagAttribute(text, u"HREF", &span) ||
        span.valueStart == span.valueEnd)
        return t;
    std::size_t at = span.valueStart;
    // The value span includes its quotes, so step over the opening one; if that quote ends the
    // text, the next check stops the read.
    if (text[at] == u'"' || text[at] == u'\'') ++at;
    if (at >= text.size() || text[at] != u'#') return t;
    std::u16string rewritten(text);
    rewritten.insert(at, document_);
    store_->Store(t, rewritten);
    return t;
}

Token HTMLStartOfBodyFilter::RewriteFrameAddress(Token t) {
    if (framePrefix_.empty()) return t;
    std::u16string_view text;
    AttributeSpan span;
    if (!tags_->TokenText(t, &text) || !FindTagAttribute(text, u"SRC", &span) ||
        span.valueStart == span.valueEnd)
        return t;
    std::size_t valueStart = span.valueStart;
    std::size_t valueEnd = span.valueEnd;
    if ((text[valueStart] == u'"' || text[valueStart] == u'\'') && valueEnd - valueStart >= 2 &&
        text[valueEnd - 1] == text[valueStart]) {
        ++valueStart;
        --valueEnd;
    }
    std::u16string_view value = text.substr(valueStart, valueEnd - valueStart);
    if (value.empty()) return t;

    std::u16string rewritten(text.substr(0, valueStart));
    rewritten += u"http://";
    rewritten += framePrefix_;
    constexpr std::u16string_view kHttp = u"http://";
    if (value.size() > kHttp.size() && EqualIgnoringAsciiCase(value.substr(0, 7), kHttp)) {
        value.remove_prefix(kHttp.size());
    } else {
        std::u16string folder;
        // An address from the root takes the host of the document, not that of base_.
        if (value.front() == u'/') {
            folder = WebAddressHost(document_);
        } else {
            std::u16string_view base = base_;
            if (base.size() >= kHttp.size() && EqualIgnoringAsciiCase(base.substr(0, 7), kHttp))
                base.remove_prefix(kHttp.size());
            const std::size_t lastSlash = base.rfind(u'/');
            if (lastSlash != std::u16string_view::npos) folder = base.substr(0, lastSlash + 1);
        }
        rewritten += folder;
        if ((folder.empty() || folder.back() != u'/') && value.front() != u'/') rewritten += u'/';
    }
    // Only the address goes through the address parser; the rest of the tag
    // follows unchanged, so the tag stays well formed.
    rewritten += NormalizeWebAddress(value);
    rewritten += text.substr(valueEnd);
    store_->Store(t, rewritten);
    return t;
}

Token HTMLStartOfBodyFilter::GetNextToken() {
    // One token may be held back and leave ready_ empty, so keep pulling until something can go
    // out.
    while (ready_.empty()) {
        Token t = source_->GetNextToken();
        if (IsStartTagNamed(t, u"FRAME") || IsStartTagNamed(t, u"IFRAME"))
            t = RewriteFrameAddress(t);
        if (IsStartTagNamed(t, u"BASE")) {
            // Held tokens stood before this tag and must leave first. Setting bodyStarted_ then
            // ends the holding, so Pass won't write a second BASE element.
            ReleaseHead();
            t = FixBaseElement(t);
            bodyStarted_ = true;
        }
        if (!head_.empty() && !bodyStarted_ && BodyStartsAt(t)) {
            // Moved out and cleared so that the text is inserted only once.
            const std::u16string head = std::move(head_);
            head_.clear();
            WriteMarkup(head);
        }
        if (baseWritten_ && IsStartTagNamed(t, u"A")) t = RewriteFragmentLink(t);
        Pass(t);
        // Runs after Pass so that the text follows the tag that opens the body. </HEAD> doesn't
        // trigger it; the text waits for the next tag that can't stand in a head.
        if (!body_.empty() && CannotStandInHead(t)) {
            const std::u16string body = std::move(body_);
            body_.clear();
            WriteMarkup(body);
        }
    }
    const Token t = ready_.front();
    ready_.pop_front();
    return t;
}
