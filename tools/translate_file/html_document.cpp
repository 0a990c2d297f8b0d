/*
 * Decides whether a text is HTML and rewrites the charset it declares. LooksLikeHTML goes by the
 * file name first and reads the start of the text only when the name does not settle it.
 * DeclareUTF8Charset walks from one '<' to the next, copies what it passes, and hands <meta> tags
 * and a leading XML declaration to ReplaceCharsetValue, which edits a copy of that one tag. The
 * work is plain scanning without a parse tree, and no state is kept between calls.
 */
#include "tools/translate_file/html_document.h"

namespace {

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

// Only the text is lowered, so the prefix must be given in lower case: an upper-case letter in it
// would never match.
bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (LowerAscii(text[i]) != prefix[i]) return false;
    return true;
}

// Lowers only the text, so the suffix must be in lower case here too.
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    text.remove_prefix(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (LowerAscii(static_cast<unsigned char>(text[i])) != suffix[i]) return false;
    return true;
}

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == 0xFEFF;
}

// Where a tag that starts at `start` ends (one past its '>'), quotes respected; npos when it
// does not end.
std::size_t TagEnd(std::u16string_view text, std::size_t start) {
    // Holds the quote character that opened the current value, so a '>' inside content="a > b"
    // does not end the tag, and an apostrophe inside double quotes closes nothing.
    char16_t quote = 0;
    for (std::size_t i = start + 1; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return std::u16string_view::npos;
}

// Replaces, inside one tag, the value that follows the key: an attribute's (outside quotes), or
// with insideValues one inside an attribute value too (the charset of a Content-Type), up to a
// quote, ';', white space or the tag's end.
void ReplaceCharsetValue(std::u16string& tag, std::u16string_view key, bool insideValues) {
    char16_t quote = 0;
    // For <meta charset="iso-8859-1"> the key matches at 6, '=' is at 13, the opening quote at 14,
    // and the value runs from 15 up to 25; those ten characters become "UTF-8" and both quotes
    // stay.
    for (std::size_t at = 0; at + key.size() < tag.size(); ++at) {
        const char16_t c = tag[at];
        if (quote && c == quote) {
            quote = 0;
            continue;
        }
        if (!quote && (c == u'"' || c == u'\'')) {
            quote = c;
            continue;
        }
        if (quote && !insideValues) continue;
        // Outside quotes the key must follow white space, so data-charset=x does not match. Inside
        // a quoted value this is not asked, since "text/html;charset=x" has no space before the
        // key.
        if (!quote && at > 0 && !IsSpace(tag[at - 1])) continue;
        if (!StartsWithIgnoringCase(std::u16string_view(tag).substr(at), key)) continue;
        std::size_t value = at + key.size();
        while (value < tag.size() && IsSpace(tag[value])) ++value;
        // The key without a '=' after it is a mere mention; the search goes on behind it.
        if (value >= tag.size() || tag[value] != u'=') continue;
        ++value;
        while (value < tag.size() && IsSpace(tag[value])) ++value;
        if (value < tag.size() && (tag[value] == u'"' || tag[value] == u'\'')) ++value;
        std::size_t end = value;
        while (end < tag.size() && !IsSpace(tag[end]) && tag[end] != u'"' && tag[end] != u'\'' &&
               tag[end] != u';' && tag[end] != u'>' && tag[end] != u'?' && tag[end] != u'/')
            ++end;
        // An empty value, as in charset="", is left alone and the search goes on.
        if (end == value) continue;
        // The length of the tag may change here, so the positions found above no longer hold;
        // returning at once also means that one value per tag is replaced.
        tag.replace(value, end - value, u"UTF-8");
        return;
    }
}

}  // namespace

bool LooksLikeHTML(std::string_view fileName, std::u16string_view text) {
    for (std::string_view suffix : {".html", ".htm", ".xhtml", ".shtml"})
        if (EndsWithIgnoringCase(fileName, suffix)) return true;
    // Comments and an XML declaration are stepped over because they do not tell HTML from other
    // XML. One that never ends leaves nothing to judge, and the answer is false.
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsSpace(text[at])) ++at;
        const std::u16string_view rest = text.substr(at);
        if (rest.starts_with(u"<!--")) {
            const std::size_t end = rest.find(u"-->");
            if (end == std::u16string_view::npos) return false;
            at += end + 3;
        } else if (rest.starts_with(u"<?xml")) {
            const std::size_t end = rest.find(u"?>");
            if (end == std::u16string_view::npos) return false;
            at += end + 2;
        } else {
            if (StartsWithIgnoringCase(rest, u"<!doctype html")) return true;
            // The character after the name is checked as well, so "<html lang" and "<html>" count
            // but "<htmlish>" does not.
            for (std::u16string_view start : {u"<html", u"<head"})
                if (StartsWithIgnoringCase(rest, start) &&
                    (rest.size() == start.size() || IsSpace(rest[start.size()]) ||
                     rest[start.size()] == u'>'))
                    return true;
            return false;
        }
    }
    return false;
}

std::u16string DeclareUTF8Charset(std::u16string_view html) {
    std::u16string out;
    out.reserve(html.size());
    // Everything before `at` is already in `out`. Each pass appends from `at` and then moves it,
    // so no text is lost or written twice.
    std::size_t at = 0;
    while (at < html.size()) {
        const std::size_t open = html.find(u'<', at);
        if (open == std::u16string_view::npos) break;
        const std::u16string_view rest = html.substr(open);
        // The sixth character must end the name, which keeps <metadata> out; the size test comes
        // first so that rest[5] exists.
        const bool meta = StartsWithIgnoringCase(rest, u"<meta") && rest.size() > 5 &&
                          (IsSpace(rest[5]) || rest[5] == u'/' || rest[5] == u'>');
        // An XML declaration counts only at the very start, or right behind a byte-order mark.
        const bool declaration =
            (open == 0 || (open == 1 && html[0] == 0xFEFF)) && rest.starts_with(u"<?xml");
        // Comments, scripts and styles are left alone: a "<meta" there is not a tag.
        std::u16string_view skipTo;
        if (rest.starts_with(u"<!--"))
            skipTo = u"-->";
        else if (StartsWithIgnoringCase(rest, u"<script"))
            skipTo = u"</script";
        else if (StartsWithIgnoringCase(rest, u"<style"))
            skipTo = u"</style";
        if (!skipTo.empty()) {
            std::size_t end = std::u16string_view::npos;
            for (std::size_t i = open + 1; i + skipTo.size() <= html.size(); ++i)
                if (StartsWithIgnoringCase(html.substr(i), skipTo)) {
                    // For a script or style this stops before the closing tag's '>', which is then
                    // copied as ordinary text.
                    end = i + skipTo.size();
                    break;
                }
            // Without a closing mark, the rest of the document belongs to the skipped part and is
            // copied unchanged.
            if (end == std::u16string_view::npos) end = html.size();
            out.append(html.substr(at, end - at));
            at = end;
            continue;
        }
        // For other markup only the '<' itself is taken, and the search resumes right behind it.
        const std::size_t close = meta || declaration ? TagEnd(html, open) : open + 1;
        // A tag that never ends is not edited: `at` has not moved, so the append after the loop
        // copies it as it was.
        if (close == std::u16string_view::npos) break;
        out.append(html.substr(at, open - at));
        std::u16string tag(html.substr(open, close - open));
        if (meta) {
            std::u16string lower = tag;
            for (char16_t& c : lower) c = LowerAscii(c);
            // Only a Content-Type <meta> carries its charset inside a quoted value. In a
            // description, "charset=" is just prose and must stay.
            const bool contentType = lower.find(u"http-equiv") != std::u16string::npos &&
                                     lower.find(u"content-type") != std::u16string::npos;
            ReplaceCharsetValue(tag, u"charset", contentType);
        }
        if (declaration) ReplaceCharsetValue(tag, u"encoding", false);
        out += tag;
        at = close;
    }
    out.append(html.substr(at));
    return out;
}
