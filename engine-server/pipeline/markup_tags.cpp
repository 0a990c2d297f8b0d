/*
 * Answers questions about tags by parsing a text into a name and a kind and looking the name up in
 * the scheme's table, whose keys have to be in upper case. MarkupTags holds the answers that
 * depend only on the table, and SGMLMarkupTags adds the syntax and the special treatment of
 * declarations and plain text. The methods that take tokens fetch the text from the store first,
 * so the store has to be set before they can find one.
 */
#include "engine-server/pipeline/markup_tags.h"

#include <algorithm>

#include "Tarnic/Utils/ascii_case.h"
#include "engine-server/pipeline/token_text_store.h"

namespace {

// Only a to z are shifted, for example 0x61 to 0x41; a letter such as é stays as it is.
char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c; }

// Any other character ends a name, so a tag written with o:p has the name o.
bool IsNameChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'.' || c == u'-';
}

bool IsTagBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }

// The result is a view into the same characters, empty if the text is blank throughout.
std::u16string_view TrimLeadingBlanks(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsTagBlank(text[i])) ++i;
    return text.substr(i);
}

}  // namespace

std::u16string ToUpperAscii(std::u16string_view text) {
    std::u16string upper(text);
    for (char16_t& c : upper) c = UpperAscii(c);
    return upper;
}

// Without a store every token counts as having no text. The view refers to text held by the store,
// not to a copy.
bool MarkupTags::TokenText(Token token, std::u16string_view* text) const {
    return store_ && store_->FindView(token, text);
}

// Gives an empty string unless the token is a start tag that takes an end tag. The order of the
// tests matters: text, name and kind are set only once the calls before them have succeeded.
std::u16string MarkupTags::EndTagFor(Token token) const {
    std::u16string_view text, name;
    int kind;
    if (!IsMarkupToken(token) || !TokenText(token, &text) || !ParseTag(text, &name, &kind) ||
        kind != kStartTagKind || IsEmpty(text))
        return {};
    return MakeEndTag(text);
}

// The attributes of the original start tag are not known here, so the result carries the name
// alone.
std::u16string MarkupTags::StartTagFor(Token token) const {
    std::u16string_view text, name;
    int kind;
    if (!IsMarkupToken(token) || !TokenText(token, &text) || !ParseTag(text, &name, &kind) ||
        kind != kEndTagKind)
        return {};
    return MakeStartTag(text);
}

bool MarkupTags::IsDeclarationToken(Token token) const {
    std::u16string_view text;
    return IsMarkupToken(token) && TokenText(token, &text) && IsDeclaration(text);
}

// A reference is empty by its kind and an end tag never is, even if its name is marked empty in
// the table. Unknown names count as not empty.
bool MarkupTags::IsEmpty(std::u16string_view text) const {
    std::u16string_view name;
    int kind;
    if (!ParseTag(text, &name, &kind)) return false;
    if (kind == kCharacterReferenceTag) return true;
    if (kind == kEndTagKind) return false;
    const auto it = tags_.find(ToUpperAscii(name));
    return it != tags_.end() && it->second.empty;
}

// Says no only if both names are in the table and the container's entry does not list the child.
// An end tag as container, a text that does not parse and an unknown name on either side all give
// true.
bool MarkupTags::CanContain(std::u16string_view container, std::u16string_view child) const {
    std::u16string_view containerName, childName;
    int containerKind, childKind;
    const bool containerParses = ParseTag(container, &containerName, &containerKind);
    if (containerParses && containerKind == kEndTagKind) return true;
    if (!ParseTag(child, &childName, &childKind)) return true;
    const std::u16string childUpper = ToUpperAscii(childName);
    if (!containerParses) return true;
    const auto it = tags_.find(ToUpperAscii(containerName));
    if (it == tags_.end()) return true;
    if (it->second.canContain.count(childUpper)) return true;
    // Tags the scheme does not know may stand anywhere.
    return tags_.find(childUpper) == tags_.end();
}

// A token without text gives false here and in the two methods below.
bool MarkupTags::CanContainToken(std::u16string_view container, Token child) const {
    std::u16string_view text;
    return TokenText(child, &text) && CanContain(container, text);
}

bool MarkupTags::TokenCanContain(Token container, std::u16string_view child) const {
    std::u16string_view text;
    return TokenText(container, &text) && CanContain(text, child);
}

bool MarkupTags::TokenCanContainToken(Token container, Token child) const {
    std::u16string_view a, b;
    return TokenText(container, &a) && TokenText(child, &b) && CanContain(a, b);
}

// Start and end tags lead to the same entry. References are refused so that one is not taken for a
// tag of the same name. The pointer refers into the table and lasts only as long as its entry.
const TagInfo* MarkupTags::FindTag(std::u16string_view text) const {
    std::u16string_view name;
    int kind;
    if (!ParseTag(text, &name, &kind) || kind == kCharacterReferenceTag) return nullptr;
    const auto it = tags_.find(ToUpperAscii(name));
    return it == tags_.end() ? nullptr : &it->second;
}

const TagInfo* MarkupTags::FindTagOfToken(Token token) const {
    std::u16string_view text;
    if (!IsMarkupToken(token) || !TokenText(token, &text)) return nullptr;
    return FindTag(text);
}

bool MarkupTags::IsBreaking(std::u16string_view text) const {
    const TagInfo* info = FindTag(text);
    return info && info->breaking;
}

// The order of the arguments counts: the first must be the start tag. Letter case does not, so B
// is closed by b.
bool MarkupTags::IsEndTagOf(std::u16string_view startTag, std::u16string_view endTag) const {
    std::u16string_view a, b;
    int ka, kb;
    return ParseTag(startTag, &a, &ka) && ka == kStartTagKind && ParseTag(endTag, &b, &kb) &&
           kb == kEndTagKind && EqualIgnoringAsciiCase(a, b);
}

// Attributes are not compared, but a start tag and an end tag of one name are different.
bool MarkupTags::IsSameTag(std::u16string_view x, std::u16string_view y) const {
    std::u16string_view a, b;
    int ka, kb;
    return ParseTag(x, &a, &ka) && ParseTag(y, &b, &kb) && ka == kb && EqualIgnoringAsciiCase(a, b);
}

// Unlike CanContain, this answers false in every doubtful case. False can therefore also mean that
// the child requires no container at all.
bool MarkupTags::IsRequiredContainer(std::u16string_view container,
                                     std::u16string_view child) const {
    std::u16string_view containerName, childName;
    int containerKind, childKind;
    const bool containerParses = ParseTag(container, &containerName, &containerKind);
    if (containerParses && containerKind == kEndTagKind) return false;
    if (!ParseTag(child, &childName, &childKind) || childKind == kCharacterReferenceTag)
        return false;
    const auto it = tags_.find(ToUpperAscii(childName));
    if (it == tags_.end() || it->second.requiredContainers.empty()) return false;
    return containerParses && it->second.requiredContainers.count(ToUpperAscii(containerName));
}

// The kind is ignored, so a start tag and its end tag both match.
bool MarkupTags::TagNameIs(std::u16string_view text, std::u16string_view name) const {
    std::u16string_view parsed;
    int kind;
    return ParseTag(text, &parsed, &kind) && EqualIgnoringAsciiCase(parsed, name);
}

// A name runs from nameStart up to the first character that is not a name character. For a
// declaration or a numeric reference it keeps the leading mark, as in !DOCTYPE or #233, while the
// slash of an end tag is left out so that both tags share a name. On failure the name is
// untouched, but the kind may already be set.
bool SGMLMarkupTags::ParseTag(const char16_t* text, std::size_t length, std::u16string_view* name,
                              int* kind) const {
    const std::u16string_view s = TrimLeadingBlanks(std::u16string_view(text, length));
    // Guarantees that s[1] can be read below.
    if (s.size() < 2) return false;
    std::size_t nameStart = 1;  // where the returned name begins
    std::size_t scan = 1;       // where the name characters begin
    if (s[0] == u'&') {
        *kind = kCharacterReferenceTag;
        if (s[1] == u'#') {
            if (s.size() < 3) return false;
            scan = 2;
        }
    } else if (s[0] == u'<') {
        *kind = kStartTagKind;
        if (s[1] == u'!' || s[1] == u'?') {
            scan = 2;
        } else if (s[1] == u'/') {
            *kind = kEndTagKind;
            nameStart = scan = 2;
        }
    } else {
        return false;
    }
    std::size_t end = scan;
    while (end < s.size() && IsNameChar(s[end])) ++end;
    // Refuses a tag with no name, such as an opening bracket followed by a blank. After a
    // declaration mark or a number sign, end is already past nameStart.
    if (end == nameStart) return false;
    *name = s.substr(nameStart, end - nameStart);
    return true;
}

// Takes the first character for the opening bracket and copies only the name behind it, dropping
// attributes.
std::u16string SGMLMarkupTags::MakeEndTag(std::u16string_view startTag) const {
    const std::u16string_view s = TrimLeadingBlanks(startTag);
    if (s.empty()) return u"</>";
    std::size_t end = 1;
    while (end < s.size() && IsNameChar(s[end])) ++end;
    std::u16string result = u"</";
    result += s.substr(1, end - 1);
    result += u'>';
    return result;
}

// Removes the second character, which is the slash only if the text is an end tag; StartTagFor
// checks that before calling.
std::u16string SGMLMarkupTags::MakeStartTag(std::u16string_view endTag) const {
    std::u16string s(TrimLeadingBlanks(endTag));
    if (s.size() >= 2) s.erase(1, 1);
    return s;
}

bool SGMLMarkupTags::IsMarkupToken(Token token) const {
    const unsigned kind = KindOf(token);
    return kind == kStartTag || kind == kEndTag || kind == kCharRef;
}

// The copy has the tables but no store, so its token methods find no text until SetTokenTextStore
// is called.
std::unique_ptr<MarkupTags> SGMLMarkupTags::Clone() const {
    auto copy = std::make_unique<SGMLMarkupTags>(*this);
    copy->SetTokenTextStore(nullptr);
    return copy;
}

// Relies on ParseTag keeping the mark as the first character of the name.
bool SGMLMarkupTags::IsDeclaration(std::u16string_view text) const {
    std::u16string_view name;
    int kind;
    return ParseTag(text, &name, &kind) && kind == kStartTagKind && !name.empty() &&
           (name[0] == u'!' || name[0] == u'?');
}

// Declarations are empty without a table entry, which is also why EndTagFor gives them no end tag.
bool SGMLMarkupTags::IsEmpty(std::u16string_view text) const {
    return IsDeclaration(text) || MarkupTags::IsEmpty(text);
}

bool SGMLMarkupTags::CanContain(std::u16string_view container, std::u16string_view child) const {
    return IsDeclaration(child) || MarkupTags::CanContain(container, child);
}

// Tokens that are not markup fit into any container. This is decided before the text is fetched,
// so they need none.
bool SGMLMarkupTags::CanContainToken(std::u16string_view container, Token child) const {
    if (!IsMarkupToken(child)) return true;
    std::u16string_view text;
    return TokenText(child, &text) && CanContain(container, text);
}

bool SGMLMarkupTags::TokenCanContain(Token container, std::u16string_view child) const {
    if (!IsMarkupToken(container)) return true;
    std::u16string_view text;
    return TokenText(container, &text) && CanContain(text, child);
}

// One side that is not markup is enough for true; only two markup tokens are compared by their
// texts.
bool SGMLMarkupTags::TokenCanContainToken(Token container, Token child) const {
    if (!IsMarkupToken(container) || !IsMarkupToken(child)) return true;
    std::u16string_view a, b;
    return TokenText(container, &a) && TokenText(child, &b) && CanContain(a, b);
}
