/*
 * Re-judges the dashes, quotes, apostrophes, periods, bullets and plus signs of a token stream by
 * the token before them and, where needed, one token after. GetNextToken takes a token, lets a
 * handler change its kind or merge it with the next, and hands it to Append, which holds it back
 * as the left neighbour for the next decision. Flags for a blank, a period and open quotes carry
 * what the held token alone does not show. CloseQuotes works apart from this stream: it pairs the
 * quotes of a whole sentence in place, and NoteWindow rebuilds the flags from the tokens left
 * over.
 */
#include "engine-server/pipeline/english_quote_closer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Tarnic/Utils/ascii_case.h"
#include "engine-server/pipeline/compound_token_database.h"
#include "engine-server/pipeline/markup_tags.h"
#include "engine-server/pipeline/token_classes.h"
#include "engine-server/pipeline/token_text_store.h"

namespace {

bool IsAsciiAlnum(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Besides ASCII this takes U+00C0 to U+024F without the multiplication and division signs that lie
// among the accented letters.
bool IsLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

// The whole token must match: "ll" passes, "llama" does not.
bool IsContractionTail(std::u16string_view text) {
    static constexpr std::array<std::u16string_view, 7> kTails = {u"ve", u"t",  u"s", u"re",
                                                                  u"m",  u"ll", u"d"};
    return std::any_of(kTails.begin(), kTails.end(), [&](std::u16string_view tail) {
        return EqualIgnoringAsciiCase(text, tail);
    });
}

bool IsQuoteKind(unsigned kind) { return kind == kOpenQuote || kind == kCloseQuote; }

}  // namespace

Token EnglishQuoteCloser::ReadSource() {
    // Past the end each read makes a new end token without asking the source. GetNextToken needs
    // this, because a held token leaves only when another is appended: the second end token pushes
    // out the first.
    if (sourceEnded_) return MakeToken(kEOF, 0);
    const Token t = source_->GetNextToken();
    if (KindOf(t) == kEOF) sourceEnded_ = true;
    return t;
}

// A peeked token stays in lookahead_, so a handler that merges it into its own token must also
// call Take, or it would come out twice.
Token EnglishQuoteCloser::Peek() {
    if (lookahead_.empty()) lookahead_.push_back(ReadSource());
    return lookahead_.front();
}

Token EnglishQuoteCloser::Take() {
    Token t;
    if (!lookahead_.empty()) {
        t = lookahead_.front();
        lookahead_.pop_front();
    } else {
        t = ReadSource();
    }
    // The flags are reset when the end is taken, not when it is peeked, so a quote just before the
    // end is still judged by the state of its own text.
    if (KindOf(t) == kEOF) {
        atBlank_ = true;
        afterPeriod_ = doubleOpen_ = singleOpen_ = false;
    }
    return t;
}

void EnglishQuoteCloser::Append(Token token, bool atBlank, bool afterPeriod) {
    std::u16string_view text, name;
    int kind;
    // Markup queues behind the held token, so in word, tag, quote the quote is still judged
    // against the word. A token whose tag does not parse is treated like any other.
    if (markupTags_ && markupTags_->IsMarkupToken(token) && store_ &&
        store_->FindView(token, &text) && markupTags_->ParseTag(text, &name, &kind)) {
        if (held_.empty())
            output_.push_back(token);
        else
            held_.push_back(token);
        return;
    }
    output_.insert(output_.end(), held_.begin(), held_.end());
    held_.assign(1, token);
    atBlank_ = atBlank;
    afterPeriod_ = afterPeriod;
}

std::optional<Token> EnglishQuoteCloser::Held() const {
    if (held_.empty()) return std::nullopt;
    return held_.front();
}

bool EnglishQuoteCloser::IsBlank(Token t) const { return IsBlankToken(t, store_); }

// Without a store the text reads as empty, which is why callers test for empty before they use
// front() or back().
std::u16string_view EnglishQuoteCloser::TextOf(Token t) const {
    std::u16string_view text;
    if (store_) store_->FindView(t, &text);
    return text;
}

bool EnglishQuoteCloser::HeldIsNonBlank() const {
    const auto held = Held();
    return held && !IsBlank(*held);
}

// The held token ends a clause: "?", "!", ".", the "," word, and, when asked, a closing quote.
bool EnglishQuoteCloser::HeldEndsClause(bool closeQuoteToo) const {
    const auto held = Held();
    if (!held) return false;
    const unsigned kind = KindOf(*held);
    return kind == kQuestionMark || kind == kExclamationMark || kind == kPeriod ||
           (closeQuoteToo && kind == kCloseQuote) || (kind == kWord && TextOf(*held) == u",");
}

bool EnglishQuoteCloser::IsDoubleType(Token quote) const {
    const std::u16string_view text = TextOf(quote);
    auto isTick = [](char16_t c) { return c == u'\'' || c == u'`'; };
    return text == u"\"" || text == u"\u201C" || text == u"\u201D" ||
           (text.size() >= 2 && isTick(text[0]) && isTick(text[1]));
}

// Needs counter_ and store_. The text starts with a plain apostrophe whatever the quote looked
// like, so a curly quote and "s" give "'s"; with no following token, or a blank one, the word is
// the apostrophe alone.
Token EnglishQuoteCloser::MakeQuotedWord(Token quote, std::optional<Token> following) {
    std::u16string text = u"'";
    if (following && !IsBlank(*following)) text += TextOf(*following);
    const Token word = counter_->NewToken(kWord);
    store_->Store(word, text);
    if (compounds_) {
        // The apostrophe may have been a typographic one or a reference.
        std::vector<Token> parts, partsOf;
        for (std::optional<Token> t : {std::optional<Token>(quote), following}) {
            if (!t) continue;
            // A token that is itself a compound is replaced by its recorded parts, in order.
            if (compounds_->GetParts(*t, &partsOf))
                parts.insert(parts.end(), partsOf.begin(), partsOf.end());
            else
                parts.push_back(*t);
        }
        compounds_->SetParts(word, parts);
    }
    return word;
}

Token EnglishQuoteCloser::GetNextToken() {
    // One Append may release nothing, as with the first token, or several tokens at once when
    // markup was held, hence the loop and the queue.
    while (output_.empty()) {
        const Token t = Take();
        switch (KindOf(t)) {
            case kDash:
                HandleDash(t);
                break;
            case kOpenQuote:
            case kCloseQuote:
                HandleDoubleQuote(t);
                break;
            case kPeriod:
                HandlePeriod(t);
                break;
            case kBullet:
                HandleBullet(t);
                break;
            case kSingleOpenQuote:
            case kSingleCloseQuote:
                HandleSingleQuote(t);
                break;
            case kPlus:
                HandlePlus(t);
                break;
            default:
                // The handlers pass false for atBlank, so of the appended tokens only blanks
                // arriving here set it.
                Append(t, IsBlank(t), false);
        }
    }
    const Token t = output_.front();
    output_.pop_front();
    return t;
}

// Only a plain "-" is reconsidered. "well-known" makes it a word, "pre- and" a non-closing hyphen,
// a hyphen between blanks stays a dash, and " -5" or " -.5" makes a minus. Having nothing held
// counts like a blank before.
void EnglishQuoteCloser::HandleDash(Token t) {
    if (TextOf(t) == u"-") {
        const Token next = Peek();
        const unsigned nextKind = KindOf(next);
        unsigned kind;
        if (HeldIsNonBlank()) {
            if (nextKind == kWord && !IsBlank(next))
                kind = kWord;  // a hyphen inside a compound
            else if (IsBlank(next))
                kind = kNonClosingHyphen;  // an open compound: "pre- and post-"
            else
                kind = kWord;
        } else if (IsBlank(next)) {
            kind = kDash;
        } else {
            kind = nextKind == kNumber || nextKind == kPeriod ? kMinus : kWord;
        }
        t = WithKind(t, kind);
    }
    Append(t, false, false);
}

void EnglishQuoteCloser::HandleDoubleQuote(Token t) {
    const Token next = Peek();
    bool open;
    if (atBlank_) {
        // After a blank, a word that follows opens a quote even if one is already open. Otherwise
        // it closes only when a blank follows too and a quote is open.
        if (KindOf(next) == kWord && !IsWhiteSpaceText(TextOf(next)))
            open = true;
        else
            open = !(IsBlank(next) && doubleOpen_);
    } else if (HeldEndsClause(true)) {
        open = false;
    } else {
        const std::u16string_view nextText = TextOf(next);
        // Directly after other text it opens only before an ASCII letter or digit with no quote
        // open, as in ("yes; before a blank, as after a word, it closes.
        open = !nextText.empty() && IsAsciiAlnum(nextText.front()) && !doubleOpen_;
    }
    doubleOpen_ = open;
    Append(WithKind(t, open ? kOpenQuote : kCloseQuote), false, false);
}

void EnglishQuoteCloser::HandleSingleQuote(Token t) {
    const auto held = Held();
    if (!held) {
        Append(WithKind(t, kOpenQuote), false, false);
        return;
    }
    const Token next = Peek();
    const std::u16string_view nextText = TextOf(next);
    const bool nextAlnum = !nextText.empty() && IsAsciiAlnum(nextText.front());
    bool open;
    if (IsTextTokenKind(KindOf(*held)) && !IsBlank(*held) && !IsPunctuationToken(*held, store_)) {
        // A quote glued to a word is an apostrophe when a letter or a number of at most two
        // characters follows.
        const bool inWord = (!nextText.empty() && IsLetter(nextText.front())) ||
                            (KindOf(next) == kNumber && nextText.size() <= 2);
        if (inWord) {
            const std::u16string_view quote = TextOf(t);
            // For these curly forms the apostrophe becomes a word of its own and the next token
            // stays in the lookahead to be judged itself: don, ’, t stay three tokens. A straight
            // one is merged, giving don and 't.
            if (quote == u"\u2018" || (!quote.empty() && quote.back() == u'\u2019')) {
                Append(MakeQuotedWord(t, std::nullopt), false, false);
            } else {
                Take();
                Append(MakeQuotedWord(t, next), false, false);
            }
            return;
        }
        open = false;
    } else if (nextAlnum) {
        // Handles a tail after a mark that belongs to a name, as in "Wow!'s". HeldEndsClause is
        // also true for the comma, which is a kWord, so that kind is excluded.
        if (HeldEndsClause(false) && KindOf(*held) != kWord && IsContractionTail(nextText)) {
            Take();
            Append(MakeQuotedWord(t, next), false, false);
            return;
        }
        open = !HeldEndsClause(true);
    } else {
        // With no letter or digit following, a quote opens only if none is open and no clause has
        // just ended.
        open = !(singleOpen_ || HeldEndsClause(true));
    }
    singleOpen_ = open;
    Append(WithKind(t, open ? kOpenQuote : kCloseQuote), false, false);
}

void EnglishQuoteCloser::HandlePeriod(Token t) {
    const Token next = Peek();
    const std::u16string_view nextText = TextOf(next);
    // Joins ".net" into one word. A period right after another period is left alone, so "..x" is
    // not joined. Non-empty text for the next token implies that store_ is set, which Store below
    // relies on.
    if (KindOf(next) == kWord && !nextText.empty() && IsAsciiAlnum(nextText.front()) &&
        !afterPeriod_) {
        Take();
        std::u16string joined(TextOf(t));
        joined += nextText;
        t = WithKind(t, kWord);
        store_->Store(t, joined);
    }
    // The flag is set after a join too: in ".a.b" the first period takes "a", and the second is
    // not joined with "b".
    Append(t, false, true);
}

// Glued to a non-blank token the mark is an ordinary word; at the start or after a blank it stays
// a bullet.
void EnglishQuoteCloser::HandleBullet(Token t) {
    Append(HeldIsNonBlank() ? WithKind(t, kWord) : t, false, false);
}

// Stays a plus sign only at the start or after a blank, and before a number or period, as in "+5"
// or "+.5"; the plus in "C+" becomes a word.
void EnglishQuoteCloser::HandlePlus(Token t) {
    if (HeldIsNonBlank()) {
        t = WithKind(t, kWord);
    } else {
        const unsigned nextKind = KindOf(Peek());
        if (nextKind != kNumber && nextKind != kPeriod) t = WithKind(t, kWord);
    }
    Append(t, false, false);
}

// Curly double quotes and doubled ticks go to slot 1 here, although IsDoubleType counts them as
// double.
int EnglishQuoteCloser::QuoteSlot(Token token) const {
    if (!IsQuoteKind(KindOf(token))) return -1;
    return TextOf(token) == u"\"" ? 0 : 1;
}

void EnglishQuoteCloser::NoteWindow(std::span<const Token> tokens) {
    // The last quote of each slot decides; they are looked for from the back.
    std::optional<bool> open[2];
    for (auto t = tokens.rbegin(); t != tokens.rend() && !(open[0] && open[1]); ++t) {
        const int slot = QuoteSlot(*t);
        if (slot >= 0 && !open[slot]) open[slot] = KindOf(*t) == kOpenQuote;
    }
    // A slot without a quote counts as closed. With no tokens at all, atBlank_ and afterPeriod_
    // keep their values.
    doubleOpen_ = open[0].value_or(false);
    singleOpen_ = open[1].value_or(false);
    if (!tokens.empty()) {
        atBlank_ = IsBlank(tokens.back());
        afterPeriod_ = KindOf(tokens.back()) == kPeriod;
    }
}

// Each step removes the quotes it settles from the list and leaves the rest to the next, looser
// step. Tokens are changed in place and none is added or removed, so the positions stay valid
// throughout.
void EnglishQuoteCloser::CloseQuotes(std::span<Token> window, std::size_t end) {
    std::vector<std::size_t> open;  // window positions of unsettled quotes, in order
    for (std::size_t p = 0; p <= end && p < window.size(); ++p)
        if (IsQuoteKind(KindOf(window[p]))) open.push_back(p);
    auto kindAt = [&](std::size_t p) { return KindOf(window[p]); };
    auto settle = [&](std::size_t a, std::size_t b) {
        // Needs a < b: erasing a first would shift b.
        open.erase(open.begin() + static_cast<long>(b));
        open.erase(open.begin() + static_cast<long>(a));
    };
    auto openClose = [&](std::size_t a, std::size_t b) {
        window[open[a]] = WithKind(window[open[a]], kOpenQuote);
        window[open[b]] = WithKind(window[open[b]], kCloseQuote);
        settle(a, b);
    };

    // 1. Matched pairs: a closing quote after the latest open one of its type.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t b = 0; b < open.size() && !changed; ++b) {
            if (kindAt(open[b]) != kCloseQuote) continue;
            // Searching back from the closing quote takes the nearest opener, so in open, open,
            // close, close the inner pair goes first. The scan then restarts, because the indexes
            // have moved.
            for (std::size_t a = b; a-- > 0;) {
                if (kindAt(open[a]) == kOpenQuote &&
                    IsDoubleType(window[open[a]]) == IsDoubleType(window[open[b]])) {
                    settle(a, b);
                    changed = true;
                    break;
                }
            }
        }
    }
    // 2. Inch and foot marks, years, possessives.
    for (std::size_t q = 0; q < open.size();) {
        const std::size_t p = open[q];
        const bool afterNumber = p > 0 && KindOf(window[p - 1]) == kNumber;
        bool settled = false;
        if (IsDoubleType(window[p])) {
            // An inch mark, as in 6", keeps its kind and is merely left out of the pairing.
            settled = afterNumber;
        } else if (p + 1 < window.size() && KindOf(window[p + 1]) == kNumber &&
                   TextOf(window[p + 1]).size() == 2) {
            settled = true;
        } else if (afterNumber) {
            window[p] = WithKind(window[p], kWord);
            settled = true;
        } else if (p > 0) {
            const std::u16string_view before = TextOf(window[p - 1]);
            // Covers possessives such as James' and words of one or two ASCII letters or digits;
            // the quote becomes an apostrophe word.
            const bool shortWord = !before.empty() && before.size() <= 2 &&
                                   std::all_of(before.begin(), before.end(), IsAsciiAlnum);
            const char16_t last = before.empty() ? 0 : before.back();
            const bool sibilant = last == u's' || last == u'S' || last == u'x' || last == u'X' ||
                                  last == u'z' || last == u'Z';
            if (shortWord || sibilant) {
                window[p] = MakeQuotedWord(window[p], std::nullopt);
                settled = true;
            }
        }
        if (settled)
            open.erase(open.begin() + static_cast<long>(q));
        else
            ++q;
    }
    // 3. Two quotes of the same type.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t a = 0; a < open.size() && !changed; ++a)
            for (std::size_t b = a + 1; b < open.size() && !changed; ++b)
                if (IsDoubleType(window[open[a]]) == IsDoubleType(window[open[b]])) {
                    openClose(a, b);
                    changed = true;
                }
    }
    // 4. An opening quote followed by a closing one of any type.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t a = 0; a + 1 < open.size() && !changed; ++a)
            if (kindAt(open[a]) == kOpenQuote && kindAt(open[a + 1]) == kCloseQuote) {
                settle(a, a + 1);
                changed = true;
            }
    }
    // 5. Any two remaining quotes.
    while (open.size() >= 2) openClose(0, 1);
}
