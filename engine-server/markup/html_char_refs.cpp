/*
 * Replaces character references by characters on the way in and writes named references on the way
 * out. HTMLRefSubstituter pulls one token at a time; Process puts what replaces it, possibly
 * several tokens, in pending_, and GetNextToken empties that queue before pulling again.
 * HTMLCharSetFilter rewrites the stored text of non-markup tokens through
 * EncodeCharacterReferences. Both directions use the same table of names, CharRefs.
 */
#include "engine-server/markup/html_char_refs.h"

#include "engine-server/markup/sgml_chain_state.h"
#include "engine-server/pipeline/compound_token_database.h"
#include "engine-server/pipeline/token_classes.h"
#include "engine-server/pipeline/token_text_store.h"

namespace {

// Code page 1252 punctuation written as numeric references.
struct Punctuation {
    unsigned value;
    char16_t character;
    unsigned kind;
};
constexpr Punctuation kPunctuation[] = {
    {145, u'\u2018', kSingleOpenQuote},
    {146, u'\u2019', kSingleCloseQuote},
    {147, u'\u201C', kOpenQuote},
    {148, u'\u201D', kCloseQuote},
    {149, u'\u2022', kDash},
    {183, u'\u2022', kDash},
    {150, u'\u2013', kDash},
    {151, u'\u2014', kDash},
};

// The value of a numeric reference ("&#233;", "&#xE9;"); false when the text is no number.
bool ParseNumericReference(std::u16string_view text, unsigned* value) {
    // For &#xE9; the marks are stripped to xE9, base 16 is chosen, and 14 * 16 + 9 gives 233. Each
    // mark is optional here, so bare digits are accepted too.
    if (!text.empty() && text.front() == u'&') text.remove_prefix(1);
    if (!text.empty() && text.front() == u'#') text.remove_prefix(1);
    if (!text.empty() && text.back() == u';') text.remove_suffix(1);
    unsigned base = 10;
    if (!text.empty() && (text.front() == u'x' || text.front() == u'X')) {
        base = 16;
        text.remove_prefix(1);
    }
    // References such as &#; and &#x; have no digits left and are no number.
    if (text.empty()) return false;
    unsigned result = 0;
    for (char16_t c : text) {
        unsigned digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else
            return false;
        result = result * base + digit;
        // Testing after each digit also keeps the value from wrapping, however many digits follow.
        if (result > 0xFFFF) return false;  // no single UTF-16 code unit
    }
    *value = result;
    return true;
}

}  // namespace

HTMLRefSubstituter::HTMLRefSubstituter(Producer* source, SGMLMarkupTags* tags,
                                       TokenIdCounter* counter, TokenTextStore* store,
                                       CompoundTokenDatabase* references, bool substituteNamed)
    : Filter(source, counter, store),
      tags_(tags),
      references_(references),
      substituteNamed_(substituteNamed) {}

Token HTMLRefSubstituter::GetNextToken() {
    // A change to Process must keep queuing at least one token on each path, since taking the
    // front of an empty queue is undefined.
    if (pending_.empty()) Process(source_->GetNextToken());
    const Token t = pending_.front();
    pending_.pop_front();
    return t;
}

Token HTMLRefSubstituter::NewTextToken(unsigned kind, std::u16string_view text) {
    const Token t = counter_->NewToken(kind);
    store_->Store(t, text);
    return t;
}

void HTMLRefSubstituter::Substitute(Token reference, char16_t character, unsigned kind) {
    const Token substituted = NewTextToken(kind, std::u16string_view(&character, 1));
    // The database is optional; without it the character goes on with no link to its reference.
    if (references_) references_->SetParts(substituted, {reference});
    pending_.push_back(substituted);
}

void HTMLRefSubstituter::Process(Token reference) {
    std::u16string_view text, name;
    int kind;
    if (!tags_->IsMarkupToken(reference) || !store_->FindView(reference, &text) ||
        !tags_->ParseTag(text, &name, &kind) || kind != kCharacterReferenceTag) {
        pending_.push_back(reference);
        return;
    }
    // Numeric references go past this block, and so do named ones when substitution is off; those
    // then fail as numbers and, if closed by a semicolon, stay markup.
    if (substituteNamed_ && name.front() != u'#') {
        std::u16string_view written = text.substr(text.find(u'&') + 1);
        const std::size_t end = written.find_first_of(u";\n");
        if (end != std::u16string_view::npos) written = written.substr(0, end);
        for (const auto& [code, refName] : tags_->CharRefs()) {
            // The spelling is compared exactly, so eacute and Eacute remain two characters.
            if (refName != written) continue;
            // A no-break space becomes a plain space, and so gets the space kind and separates
            // words.
            const char16_t character = code == 0xA0 ? u' ' : code;
            const unsigned newKind = IsWhiteSpaceChar(character) ? kSpace : kWord;
            if (tags_->PreservedRefs().count(refName)) {
                // It travels on as markup and is written out as it stood.
                reference = WithKind(reference, kStartTag);
                if (references_) references_->SetParts(reference, {NewTextToken(kWord, u"")});
                pending_.push_back(reference);
            }
            Substitute(reference, character, newKind);
            return;
        }
    }
    unsigned value;
    if (ParseNumericReference(text, &value)) {
        char16_t character = static_cast<char16_t>(value);
        unsigned newKind = kWord;
        for (const Punctuation& p : kPunctuation)
            if (p.value == value) {
                // &#147; becomes U+201C as an opening quote, while &#233; matches no row and keeps
                // its own value as a word.
                character = p.character;
                newKind = p.kind;
            }
        Substitute(reference, character, newKind);
        return;
    }
    if (text.front() == u'&' && text.back() == u';') {
        pending_.push_back(reference);  // unknown: it stays markup
        return;
    }
    // Without the closing semicolon the text is taken as plain characters: &T gives two word
    // tokens, one for each character.
    for (char16_t c : text) pending_.push_back(NewTextToken(kWord, std::u16string_view(&c, 1)));
}

Token HTMLCharSetFilter::GetNextToken() {
    const Token t = source_->GetNextToken();
    std::u16string_view text, name;
    int kind;
    if (!store_->FindView(t, &text)) return t;
    // Tags pass unchanged, since encoding would turn their angle brackets into text.
    if (tags_->IsMarkupToken(t) && tags_->ParseTag(text, &name, &kind)) return t;
    std::u16string copy(text);
    const bool source = sourceRecord_ && sourceRecord_->IsRecorded(t);
    if (EncodeCharacterReferences(*tags_, copy, source)) store_->Store(t, copy);
    return t;
}

bool HTMLCharSetFilter::EncodeReferences(std::u16string& text) const {
    return EncodeCharacterReferences(*tags_, text, false);
}

bool EncodeCharacterReferences(const MarkupTags& tags, std::u16string& text, bool keepAscii) {
    std::u16string result;
    result.reserve(text.size() + 16);
    bool replaced = false;
    const auto& table = tags.CharRefs();
    // The result is built in a new string, so the ampersand of a reference just written is not
    // encoded again: a<b becomes a&lt;b when the table names the sign.
    for (char16_t c : text) {
        // Of ASCII only what would read as markup needs a reference in text; a quote is a
        // reference only inside an attribute value, which never comes here.
        const bool asWritten = c < 0x80 && (keepAscii || (c != u'&' && c != u'<' && c != u'>'));
        const auto it = asWritten ? table.end() : table.find(c);
        // A character the table does not name goes through as it is, even an ampersand.
        if (it == table.end()) {
            result += c;
            continue;
        }
        result += u'&';
        result += it->second;
        result += u';';
        replaced = true;
    }
    text = std::move(result);
    return replaced;
}
