/*
 * Reads tokens on demand into a window, looks for the position where the current sentence ends,
 * and moves everything up to it into the output queue. Tokens come from the source through an
 * inner stage, by default the quote closer, and GetNextToken starts a new search once the queue is
 * empty. A proposed end must first pass the user's conditions; quotes are then closed while the
 * tokens are still in the window. Positions count from the window's front, so every insertion or
 * removal must also adjust the remembered quote positions.
 */
#include "engine-server/pipeline/english_sentence_ender.h"

#include <algorithm>
#include <array>

#include "Tarnic/Utils/ascii_case.h"
#include "engine-server/pipeline/markup_tags.h"
#include "engine-server/pipeline/token_classes.h"
#include "engine-server/pipeline/token_text_store.h"

namespace {

// Ends are looked for at window positions 0 to 4999 only, so input without ends cannot keep one
// search running.
constexpr std::size_t kMaxSentenceSearch = 5000;

bool HasDigit(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

int EnglishSentenceEnder::NewlineLikeTokenDetector::Classify(Token token,
                                                             const TokenTextStore* store) const {
    if (KindOf(token) == kNewline) return 0;
    std::u16string_view text;
    // A PRE start tag counts as a line break. Without a tag table or a text store it is judged
    // like any other token.
    if (tags_ && KindOf(token) == kStartTag && store && store->FindView(token, &text) &&
        tags_->TagNameIs(text, u"PRE"))
        return 0;
    return IsBlankToken(token, store) ? 2 : 1;
}

EnglishSentenceEnder::EnglishSentenceEnder(Producer* source, TokenIdCounter* counter,
                                           TokenTextStore* store)
    : Filter(source, counter, store),
      quoteCloser_(store, counter, source),
      inner_(&quoteCloser_),
      closer_(&quoteCloser_),
      detectorInUse_(&detector_) {}

void EnglishSentenceEnder::SetSource(Producer* source) {
    // The base keeps the source too: Pull reads it directly when there is no inner stage, and
    // SetInnerStage hands it to a stage set later.
    Filter::SetSource(source);
    if (inner_) inner_->SetSource(source);
}

void EnglishSentenceEnder::SetTokenIdCounter(TokenIdCounter* counter) {
    Filter::SetTokenIdCounter(counter);
    if (inner_) inner_->SetTokenIdCounter(counter);
}

void EnglishSentenceEnder::SetTokenTextStore(TokenTextStore* store) {
    Filter::SetTokenTextStore(store);
    if (inner_) inner_->SetTokenTextStore(store);
}

void EnglishSentenceEnder::SetInnerStage(Filter* stage) {
    inner_ = stage;
    // Null when the stage is not a quote closer; quote tracking and closing are then skipped.
    closer_ = dynamic_cast<EnglishQuoteCloser*>(stage);
    if (!inner_) return;
    inner_->SetSource(source_);
    inner_->SetTokenIdCounter(counter_);
    inner_->SetTokenTextStore(store_);
}

void EnglishSentenceEnder::SetUserConditionsFile(const std::string& path) {
    if (path.empty())
        userConditions_.ClearEntries();
    else
        userConditions_.USEF_LoadEntries(path);
}

Token EnglishSentenceEnder::GetNextToken() {
    // ProduceSentence, overridden or not, must queue at least one token, because front() is read
    // without another check.
    if (output_.empty()) ProduceSentence();
    const Token t = output_.front();
    output_.pop_front();
    return t;
}

void EnglishSentenceEnder::SetMarkupTags(const MarkupTags* tags) {
    markupTags_ = tags;
    detector_.SetMarkupTags(tags);
    quoteCloser_.SetMarkupTags(tags);
}

// The newline rule switches when a tag enters the window, which lookahead can bring about before
// the search reaches the tag.
Token EnglishSentenceEnder::Pull() {
    const Token t = inner_ ? inner_->GetNextToken() : source_->GetNextToken();
    const unsigned kind = KindOf(t);
    std::u16string_view text;
    if (dynamic_cast<const SGMLMarkupTags*>(markupTags_) &&
        (kind == kStartTag || kind == kEndTag) && store_ && store_->FindView(t, &text)) {
        const TagInfo* info = markupTags_->FindTag(text);
        const auto& tags = markupTags_->Tags();
        // Lines of preformatted text, scripts and style sheets are their own sentences.
        for (const char16_t* name : {u"PRE", u"SCRIPT", u"STYLE"}) {
            const auto it = tags.find(name);
            // Entries are compared by address, so FindTag has to return a pointer into the table
            // that Tags() exposes.
            if (!info || it == tags.end() || &it->second != info) continue;
            if (kind == kStartTag) {
                SetNewlineEndsSentence(true);
                afterLineBreak_ = true;
            } else {
                SetNewlineEndsSentence(false);
            }
        }
    }
    return t;
}

Token EnglishSentenceEnder::NewEndOfSentenceToken() { return counter_->NewToken(kEndOfSentence); }

void EnglishSentenceEnder::EmitEndOfSentence() { output_.push_back(NewEndOfSentenceToken()); }

void EnglishSentenceEnder::ProduceSentence() {
    std::size_t end = 0;
    bool ended = false, refused = false;
    for (std::size_t i = resumeAt_; !ended; ++i) {
        // The hook may jump past the limit, so the limit is tested after it.
        i = NextPositionToDecide(i, &end);
        if (i >= kMaxSentenceSearch) break;
        if (!IsSentenceEnd(i, &end)) continue;
        // A refused end does not stop the search, which goes on behind it. The refusal is
        // remembered because it rules out both the whole-window exit and the resumed search below.
        ended = ApplyUserConditions(i, &end);
        refused = refused || !ended;
    }
    if (ended) AfterSentenceEnd(&end);
    // In a markup document a window without an end goes on whole: one token at a time, each
    // a sentence of its own with all a sentence costs, a long run of text without a breaking
    // tag took several times as long per token past the window as within it.
    if (!ended && !refused && dynamic_cast<const SGMLMarkupTags*>(markupTags_)) {
        resumeAt_ = 0;
        EmitSentence(kMaxSentenceSearch - 1);
        return;
    }
    // Without an end the window's first token goes on alone. Under this class's rules the
    // positions behind it, which gave no end (and no refused one), give none once it has gone,
    // so the next search goes on behind them instead of reading them all again.
    resumeAt_ =
        !ended && !refused && !numberingPeriods_ && CanResumeSearch() ? kMaxSentenceSearch - 1 : 0;
    // When end is still 0, one token leaves and the token at 5000 moves to 4999, where resumeAt_
    // then points. Numbering periods rule out resuming, because a token can become the first
    // content once those before it have gone.
    EmitSentence(end);
}

bool EnglishSentenceEnder::IsSentenceEnd(std::size_t i, std::size_t* end) {
    if (!Fill(i)) return false;
    // A period is no end under these rules, but it is checked for a heading number while the
    // tokens before it are still in the window.
    if (IsKind(i, kPeriod)) RecordNumberingPeriod(i);
    switch (KindOf(window_[i])) {
        case kEOF:
            // Input without a final newline gets one: "Hi", EOF becomes "Hi", newline, EOF with
            // the end at 2, and EmitSentence then puts an EndOfSentence token before the EOF.
            if (i > 0 && !NewlineBefore(i)) {
                InsertIntoWindow(i, counter_->NewToken(kNewline));
                *end = i + 1;
            } else {
                *end = i;
            }
            return true;
        case kEndOfSentence:
            // An explicit end with only blanks before it, or whose nearest non-blank predecessor
            // is kContinueSentence, closes nothing and is changed to the ignored kind.
            if (i > 0 && HasContentThrough(i - 1) && !PreviousIsKind(i, kContinueSentence)) {
                *end = i;
                return true;
            }
            IgnoreEndOfSentenceAt(i);
            return false;
        case kSkippedSent:
            *end = i;
            return true;
        default:
            return false;
    }
}

// The conditions see the window up to and including the proposed end. A position they name is
// tried before a refusal, and it cannot move an explicit end.
bool EnglishSentenceEnder::ApplyUserConditions(std::size_t /*i*/, std::size_t* end) {
    if (userConditions_.GetConditionCount() < 1) return true;
    const bool atEnd = IsKind(*end, kEOF);
    const bool explicitEnd = IsKind(*end, kEndOfSentence);
    const std::span<const Token> window = window_.Tokens();
    const std::vector<Token> tokens(window.begin(), window.begin() + static_cast<long>(*end) + 1);
    std::vector<std::uint32_t> positions;
    bool noEnd = false;
    userConditions_.FindConditionEnds(*store_, tokens, &positions, &noEnd);
    // With a proposed end at 9 and a first condition end at 4, a new EndOfSentence token goes in
    // at 4 and the sentence closes there; the old token 4 and those behind it wait for the next
    // search.
    if (!positions.empty() && !explicitEnd && positions.front() != *end) {
        const std::size_t at = std::min<std::size_t>(positions.front(), window_.size());
        InsertIntoWindow(at, NewEndOfSentenceToken());
        *end = at;
        return true;
    }
    if (noEnd) {
        // The refused token stays in the window, so it must lose its kind or it would still go on
        // as a sentence end.
        if (!atEnd && explicitEnd) IgnoreEndOfSentenceAt(*end);
        // EOF cannot be refused, since Fill reads nothing behind it.
        return atEnd;
    }
    return true;
}

void EnglishSentenceEnder::AfterSentenceEnd(std::size_t* end) {
    if (closer_) closer_->CloseQuotes(window_.Tokens(), *end);
}

// Sends on positions 0 to end and carries over what the next sentence needs: whether a line break
// came last and where the remaining quotes are.
void EnglishSentenceEnder::EmitSentence(std::size_t end) {
    Fill(end);
    end = std::min(end, window_.size() - 1);
    bool lineBreak = false;
    for (std::size_t i = 0; i <= end; ++i) {
        const int c = detectorInUse_->Classify(window_[i], store_);
        // Blanks leave the flag alone: word, newline, space gives true, while newline, word gives
        // false.
        if (c != 2) lineBreak = c == 0;
        if (KindOf(window_[i]) == kEOF && i > 0 && HasContentThrough(i - 1)) EmitEndOfSentence();
        output_.push_back(window_[i]);
    }
    window_.EraseFront(end + 1);
    afterLineBreak_ = lineBreak;
    // The last quote of each slot is all the closer looks for; none of a slot is left when its
    // last one has gone.
    std::size_t tail = window_.empty() ? 0 : window_.size() - 1;
    for (std::size_t& last : lastQuote_) {
        // With end at 4, a quote at 7 moves to 2, and one at 4 has left the window.
        last = last == kNoQuote || last <= end ? kNoQuote : last - end - 1;
        if (last != kNoQuote) tail = std::min(tail, last);
    }
    if (closer_) closer_->NoteWindow(window_.Tokens().subspan(tail));
}

// Remembered quotes at or behind i move with their tokens: an insertion at 3 turns 3 into 4 and
// leaves 2 as it is.
void EnglishSentenceEnder::InsertIntoWindow(std::size_t i, Token token) {
    window_.Insert(i, token);
    for (std::size_t& last : lastQuote_)
        if (last != kNoQuote && last >= i) ++last;
    ++windowEdits_;
}

void EnglishSentenceEnder::IgnoreEndOfSentenceAt(std::size_t i) {
    window_[i] = WithKind(window_[i], kIgnoredEndOfSentence);
    ++windowEdits_;
}

// Checks whether up to three non-blank tokens before the period open the sentence like a heading
// number. The result does not depend on having a set to record into. Serial numbers are stored
// because positions shift as the window changes.
bool EnglishSentenceEnder::RecordNumberingPeriod(std::size_t i) {
    static constexpr std::array<std::u16string_view, 13> kChapterWords = {
        u"act", u"book",    u"bk",   u"chapter", u"chapt",  u"chap", u"part",
        u"pt",  u"section", u"sect", u"sec",     u"volume", u"vol"};
    auto isChapterWord = [&](std::size_t j) {
        const std::u16string_view text = TextOf(j);
        return IsKind(j, kWord) &&
               std::any_of(kChapterWords.begin(), kChapterWords.end(),
                           [&](std::u16string_view w) { return EqualIgnoringAsciiCase(text, w); });
    };
    // "A", "iv" and "2010" pass; "Intro" does not.
    auto isShortItem = [&](std::size_t j) {
        const std::u16string_view text = TextOf(j);
        return text.size() < 3 || HasDigit(text);
    };
    auto record = [&](std::size_t j) {
        if (numberingPeriods_) numberingPeriods_->insert(SerialOf(window_[j]));
    };
    std::size_t p1 = 0, p2 = 0, p3 = 0;
    if (!PreviousNonBlank(i, &p1)) return false;
    const bool hasP2 = PreviousNonBlank(p1, &p2);
    const bool hasP3 = hasP2 && PreviousNonBlank(p2, &p3);
    // A period that ends its line is not taken as numbering.
    if (NewlineAfter(i)) return false;
    // Every numbering starts the sentence.
    const bool p1Number = IsKind(p1, kNumber);
    bool numbering = false;
    if ((p1Number || HasDigit(TextOf(p1))) && IsFirstContent(p1)) {
        numbering = true;  // "12. Results"
    } else if (p1Number && hasP2 && isChapterWord(p2) && IsFirstContent(p2)) {
        numbering = true;  // "Chapter 5. ..."
    } else if (isChapterWord(p1) && IsFirstContent(p1)) {
        numbering = true;  // "Sec. ..."
    } else if (p1Number && hasP3 && IsKind(p2, kPeriod) && isChapterWord(p3) &&
               IsFirstContent(p3)) {
        // The period after "Sec" had its own call earlier, so both periods of "Sec. 5." are
        // recorded.
        numbering = true;  // "Sec. 5. ..."
    } else if (hasP3 && isShortItem(p1) && (IsKind(p2, kWord) || IsKind(p2, kNonClosingHyphen)) &&
               TextOf(p2) == u"-" && isShortItem(p3) && IsFirstContent(p3)) {
        // The hyphen is recorded here in addition to the period below.
        record(p2);  // "A - 1. ..."
        numbering = true;
    }
    if (numbering) record(i);
    return numbering;
}

// Returns false when EOF comes before position i. Nothing is pulled behind EOF, so the forward
// scans that loop on Fill stop there.
bool EnglishSentenceEnder::Fill(std::size_t i) {
    while (window_.size() <= i) {
        if (!window_.empty() && KindOf(window_.back()) == kEOF) return false;
        window_.push_back(Pull());
        const int slot = closer_ ? closer_->QuoteSlot(window_.back()) : -1;
        if (slot >= 0) lastQuote_[slot] = window_.size() - 1;
    }
    return true;
}

bool EnglishSentenceEnder::IsKind(std::size_t i, unsigned kind) {
    return Fill(i) && KindOf(window_[i]) == kind;
}

bool EnglishSentenceEnder::IsBlank(std::size_t i) {
    // Positions behind EOF count as blank; EOF itself does not.
    if (!Fill(i)) return true;
    const unsigned kind = KindOf(window_[i]);
    return kind == kNewline || kind == kSpace || kind == kTab;
}

bool EnglishSentenceEnder::HasContentThrough(std::size_t n) {
    NoteRead(0);
    for (std::size_t i = 0; i <= n; ++i)
        if (!IsBlank(i)) return true;
    return false;
}

bool EnglishSentenceEnder::NewlineBefore(std::size_t i) {
    for (std::size_t j = i; j-- > 0;) {
        NoteRead(j);
        // Tested before IsBlank, which is true for a newline as well.
        if (IsKind(j, kNewline)) return true;
        if (!IsBlank(j)) return false;
    }
    return false;
}

bool EnglishSentenceEnder::NewlineAfter(std::size_t i) {
    for (std::size_t j = i + 1; Fill(j); ++j) {
        if (IsKind(j, kNewline)) return true;
        if (!IsBlank(j)) return false;
    }
    return false;
}

bool EnglishSentenceEnder::PreviousNonBlank(std::size_t i, std::size_t* index) {
    for (std::size_t j = i; j-- > 0;) {
        NoteRead(j);
        if (!IsBlank(j)) {
            *index = j;
            return true;
        }
    }
    return false;
}

// Skips blanks and non-text kinds but does not cross an EndOfSentence token. On false, *index is
// left unchanged.
bool EnglishSentenceEnder::NextWord(std::size_t i, std::size_t* index) {
    for (std::size_t j = i + 1; Fill(j); ++j) {
        const unsigned kind = KindOf(window_[j]);
        if (kind == kEndOfSentence) return false;
        if (IsTextTokenKind(kind) && !IsBlank(j)) {
            *index = j;
            return true;
        }
    }
    return false;
}

bool EnglishSentenceEnder::FirstContent(std::size_t* index) {
    NoteRead(0);
    // At position 0 any non-blank token counts, whatever its kind; further on it must be text.
    if (!IsBlank(0)) {
        *index = 0;
        return true;
    }
    return NextWord(0, index);
}

bool EnglishSentenceEnder::IsFirstContent(std::size_t x) {
    // What FirstContent stops at past position 0: content or an explicit end; either before x
    // keeps x from being the first content, however many tokens before it have gone.
    auto stops = [&](std::size_t j) {
        const unsigned kind = KindOf(window_[j]);
        return kind == kEndOfSentence || (IsTextTokenKind(kind) && !IsBlank(j));
    };
    if (!Fill(x)) return false;
    // Runs from x - 1 down to 1, so nearby content settles the answer without a read back to the
    // front. Position 0 follows its own rule below.
    for (std::size_t j = x; j-- > 1;) {
        NoteRead(j);
        if (stops(j)) return false;
    }
    NoteRead(0);
    // For x at 3 this needs a blank at 0 and text at 3, the loop having found neither text nor an
    // explicit end at 1 and 2.
    return x == 0 ? !IsBlank(0) : IsBlank(0) && KindOf(window_[x]) != kEndOfSentence && stops(x);
}

std::u16string_view EnglishSentenceEnder::TextOf(std::size_t i) {
    std::u16string_view text;
    if (Fill(i) && store_) store_->FindView(window_[i], &text);
    return text;
}

bool EnglishSentenceEnder::PreviousIsKind(std::size_t i, unsigned kind) {
    std::size_t j = 0;
    return PreviousNonBlank(i, &j) && IsKind(j, kind);
}

bool EnglishSentenceEnder::NextIsKind(std::size_t i, unsigned kind) {
    std::size_t j = 0;
    return NextWord(i, &j) && IsKind(j, kind);
}

// Covers the tokens between i and the next word. If NextWord finds none, the scan runs until the
// kind turns up or the input ends.
bool EnglishSentenceEnder::KindBeforeNextWord(std::size_t i, unsigned kind) {
    std::size_t next = 0;
    const bool hasNext = NextWord(i, &next);
    for (std::size_t j = i + 1; Fill(j) && (!hasNext || j < next); ++j)
        if (KindOf(window_[j]) == kind) return true;
    return false;
}
