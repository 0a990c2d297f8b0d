/*
 * Decides where English sentences end in a window of tokens, from token kinds, spacing, line
 * breaks, capitals and the dictionaries' word lists. IsSentenceEnd lets Decide judge one position
 * and keeps a "no" in verdicts_ together with what it rested on, for NextPositionToDecide to use.
 * That works only if the helpers record what they look at, through NoteRead and the fields of
 * reading_. facts_ and the running letter counts save repeated walks from the window's start;
 * EmitSentence shifts them when tokens leave at the front, and a changed edit count makes them
 * start again.
 */
#include "engine-server/pipeline/english_sentence_end_finder.h"

#include <algorithm>
#include <array>

#include "engine-server/pipeline/common_english_words.h"
#include "engine-server/pipeline/sjis_offsets.h"
#include "engine-server/pipeline/token_classes.h"
#include "engine-server/pipeline/token_text_store.h"

namespace {

// The count is raised before it is compared with ">", so the lists are taken again after the 100th
// sentence.
constexpr unsigned kSentencesBetweenListRefresh = 99;

// Written without the final period, which is a token of its own. Case is ignored, and the list
// matters only when a digit follows the period, as in "No. 5" or "Jan. 3".
constexpr std::array kListedAbbreviations = std::to_array<std::u16string_view>({
    u"no",    u"nos",  u"fig",  u"figs", u"a.d", u"b.c", u"Op",   u"Dist", u"Rte", u"Vol", u"Sec",
    u"eq",    u"eqn",  u"eqns", u"Jan",  u"Feb", u"Mar", u"Apr",  u"Jun",  u"Jul", u"Aug", u"Sep",
    u"Sept",  u"Oct",  u"Nov",  u"Dec",  u"Mon", u"M",   u"Tues", u"Tue",  u"Tu",  u"Wed", u"W",
    u"Thurs", u"Thur", u"Thu",  u"Th",   u"Fri", u"F",   u"Sat",  u"Sa",   u"Sun", u"Su",
});
// Matched with exact case. After one of these that is also on the cannot-end list, not even a
// capitalised common word starts a new sentence, unless two spaces come between.
constexpr std::array kTitles = std::to_array<std::u16string_view>(
    {u"Mr", u"Mrs", u"Ms", u"Prof", u"Profs", u"P.S", u"vs", u"v"});
constexpr std::array kCompanyWords =
    std::to_array<std::u16string_view>({u"Co", u"Cos", u"Inc", u"Pty", u"Ltd", u"Corp"});
constexpr std::array kAfterCompanyWords = std::to_array<std::u16string_view>(
    {u"International", u"Vice", u"Chairman", u"Chief", u"President"});

bool IsAsciiUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool IsAsciiLower(char16_t c) { return c >= u'a' && c <= u'z'; }
bool IsAsciiLetter(char16_t c) { return IsAsciiUpper(c) || IsAsciiLower(c); }
bool IsDigitChar(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= 0xFF10 && c <= 0xFF19); }
// Latin letters of the first blocks, by case; enough for the start of English words.
bool IsLowerLetter(char16_t c) {
    return IsAsciiLower(c) || (c >= 0xDF && c <= 0xFF && c != 0xF7) || (c >= 0xFF41 && c <= 0xFF5A);
}
bool IsUpperLetter(char16_t c) {
    return IsAsciiUpper(c) || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0xFF21 && c <= 0xFF3A);
}
// Feeds counts only, so U+0100 to U+1FFF and the range from kana to ideographs are taken whole,
// without sorting out single characters.
bool IsLetterOrDigit(char16_t c) {
    return IsLowerLetter(c) || IsUpperLetter(c) || IsDigitChar(c) || (c >= 0x100 && c < 0x2000) ||
           (c >= 0x3040 && c <= 0x9FFF);
}
bool IsPunctuationChar(char16_t c) {
    // All visible ASCII that is no letter or digit counts, "$" included, which is why
    // PlausibleStartAfter makes an exception for dollar words.
    if (c < 0x80) return c > 0x20 && c < 0x7F && !IsAsciiLetter(c) && !IsDigitChar(c);
    return (c >= 0xA1 && c <= 0xBF) || (c >= 0x2010 && c <= 0x205E) ||
           (c >= 0x3001 && c <= 0x3003) || (c >= 0x3008 && c <= 0x3011) ||
           (c >= 0xFF01 && c <= 0xFF0F);
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    auto lower = [](char16_t c) { return IsAsciiUpper(c) ? char16_t(c + 0x20) : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

template <class List>
bool Contains(const List& list, std::u16string_view text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// The idiom lists spell marks in ASCII.
char16_t NormalisedMark(char16_t c) {
    switch (c) {
        case u'`':
        case 0x02BC:
        case 0x2018:
        case 0x2019:
        case 0xFF07:
        case 0xFF40:
            return u'\'';
        case 0x00B7:
        case 0x2022:
        case 0x2023:
        case 0xFF0D:
            return u'-';
        case 0x201C:
        case 0x201D:
        case 0xFF02:
            return u'"';
        case 0xFF01:
            return u'!';
        case 0xFF09:
            return u')';
        case 0xFF0E:
            return u'.';
        case 0xFF1F:
            return u'?';
        case 0xFF3D:
            return u']';
        default:
            return c >= 0x2010 && c <= 0x2015 ? u'-' : c;
    }
}

}  // namespace

void EnglishSentenceEndFinder::SetDictionaries(
    const DictionaryList& dictionaries, std::shared_ptr<CompositeDictionaryPool> composites) {
    dictionaries_ = dictionaries;
    composites_ = std::move(composites);
    TakeWordLists();
}

// Taken afresh now and then, so that changes to the user's dictionaries are seen.
void EnglishSentenceEndFinder::TakeWordLists() {
    // The old list pointers are cleared before the lease they came from is replaced.
    lists_ = {};
    composite_ = CompositeDictionaryPool::Lease(composites_, dictionaries_);
    lists_.idioms = composite_.get().GetAlmightyIdiomInterface();
    lists_.cannotBeginSentence = composite_.get().GetCannotBeginSentInterface();
    lists_.cannotEndSentence = composite_.get().GetCannotEndSentInterface();
    lists_.cannotBeginAndEndSentence = composite_.get().GetCannotBeginAndEndSentInterface();
    lists_.canUseUpPeriod = composite_.get().GetCanUseUpPeriodInterface();
    lists_.singleWordsWithPeriods = composite_.get().GetSingleWordsWithPeriodsInterface();
    lists_.lowerCaseWords = composite_.get().GetLowerCaseWordsInterface();
    sentenceCount_ = 0;
    // Kept verdicts that rested on the word lists could differ under the new ones.
    verdicts_.ForgetWordListVerdicts();
}

void EnglishSentenceEndFinder::ProduceSentence() {
    EnglishSentenceEnder::ProduceSentence();
    // Refreshed after a sentence is done, so this does not swap the lists in the middle of a
    // decision.
    if (++sentenceCount_ > kSentencesBetweenListRefresh) TakeWordLists();
}

void EnglishSentenceEndFinder::EmitSentence(std::size_t end) {
    Fill(end);
    // At the end of input the position may still lie past the last token after Fill. The kind is
    // read now because the base call removes tokens from the window.
    const std::size_t last = std::min(end, window_.size() - 1);
    const unsigned kind = KindOf(window_[last]);
    const bool closed = kind == kEndOfSentence || kind == kEOF;
    const std::size_t before = window_.size();
    EnglishSentenceEnder::EmitSentence(end);
    if (!closed) EmitEndOfSentence();
    const std::size_t gone = before - window_.size();
    verdicts_.DropFront(gone);
    facts_.DropFront(gone);
    // The counts are running totals. With 3, 7, 9 and two tokens gone, alnumBefore_ becomes 7 and
    // 9 remains, so the new first token still has 9 - 7 = 2. If fewer totals than removed tokens
    // are stored, counting starts afresh.
    if (gone > 0 && gone <= alnumThrough_.size()) {
        alnumBefore_ = alnumThrough_[gone - 1];
        alnumThrough_.erase(alnumThrough_.begin(), alnumThrough_.begin() + static_cast<long>(gone));
    } else {
        alnumThrough_.clear();
    }
}

void EnglishSentenceEndFinder::AfterSentenceEnd(std::size_t* end) {
    EnglishSentenceEnder::AfterSentenceEnd(end);
    // A run of end markers makes one end: with markers at 4, 5 and 6 and the end at 4, those at 4
    // and 5 are ignored and the end moves to 6.
    while (IsKind(*end + 1, kEndOfSentence)) {
        if (IsKind(*end, kEndOfSentence)) IgnoreEndOfSentenceAt(*end);
        ++*end;
    }
}

std::size_t EnglishSentenceEndFinder::NextPositionToDecide(std::size_t i, std::size_t* end) {
    if (verdictEdits_ != WindowEdits()) {
        verdicts_.Clear();
        verdictEdits_ = WindowEdits();
    }
    return verdicts_.Next(i, end, facts_);
}

// Runs Decide with a cleared record, which the helpers fill as they read. When Decide names no
// position, *end keeps the caller's value.
bool EnglishSentenceEndFinder::IsSentenceEnd(std::size_t i, std::size_t* end) {
    reading_ = SearchVerdict{};
    lowestRead_ = i;
    std::size_t at = kUnknown;
    const bool yes = Decide(i, &at);
    if (at != kUnknown) *end = at;
    // Only a "no" is kept, and only if deciding it did not edit the window. It may carry an end,
    // since a following kContinueSentence turns a yes into a no after the end is set; one that
    // lies beyond i is not kept.
    if (yes || WindowEdits() != verdictEdits_ || (at != kUnknown && at > i)) {
        verdicts_.Forget(i);
        return yes;
    }
    reading_.lowestRead = lowestRead_;
    reading_.end = at;
    verdicts_.Keep(i, reading_);
    return false;
}

void EnglishSentenceEndFinder::StartFacts::Refresh() {
    if (valid_ && afterLineBreak_ == finder_->afterLineBreak_ && edits_ == finder_->WindowEdits())
        return;
    const std::size_t version = version_ + 1;
    // The walk has been shifted by DropFront and survives if no edit took place. The other facts
    // are dropped and worked out again when asked for, and the version goes up so that the change
    // shows.
    const StartWalk walk = edits_ == finder_->WindowEdits() ? walk_ : StartWalk{};
    *this = StartFacts(finder_);
    version_ = version;
    walk_ = walk;
    valid_ = true;
    afterLineBreak_ = finder_->afterLineBreak_;
    edits_ = finder_->WindowEdits();
}

std::size_t EnglishSentenceEndFinder::StartFacts::Version() {
    Refresh();
    // The newline flag sits in the lowest bit: version 3 gives 6 without it and 7 with it, so a
    // change in either gives a new number.
    return version_ * 2 + (finder_->newlineEndsSentence_ ? 1 : 0);
}

void EnglishSentenceEndFinder::StartFacts::DropFront(std::size_t count) {
    // Edits since the walk make Refresh drop it.
    valid_ = false;
    StartWalk& w = walk_;
    // Without a non-blank token yet, the scan goes on where it stood: 8 scanned and 3 gone leaves
    // 5. A first non-blank at 5 moves to 2, but if 6 tokens go it has left the window and the scan
    // starts at 0.
    if (w.firstNonBlank == kUnknown) {
        w.scannedForContent -= std::min(w.scannedForContent, count);
    } else if (w.firstNonBlank >= count) {
        w.firstNonBlank -= count;
    } else {
        w.firstNonBlank = kUnknown;
        w.scannedForContent = 0;
    }
    // Only blanks and tokens FirstContent passes over lay before where it stopped, so from the
    // new start it stops there or earlier.
    w.filledThroughContent = w.filledThroughContent != kUnknown && w.filledThroughContent >= count
                                 ? w.filledThroughContent - count
                                 : kUnknown;
}

std::size_t EnglishSentenceEndFinder::StartFacts::FirstNonBlank() {
    Refresh();
    StartWalk& w = walk_;
    // Only the tokens read so far: a position asked about has been read.
    for (; w.firstNonBlank == kUnknown && w.scannedForContent < finder_->window_.size();
         ++w.scannedForContent)
        if (!finder_->IsBlank(w.scannedForContent)) w.firstNonBlank = w.scannedForContent;
    // kUnknown means that the tokens read so far are all blank; scannedForContent lets the next
    // call go on from there.
    return w.firstNonBlank;
}

std::size_t EnglishSentenceEndFinder::StartFacts::FirstContent() {
    Refresh();
    if (!firstContent_) {
        const std::size_t lowest = finder_->lowestRead_;
        std::size_t s = 0;
        firstContent_ = finder_->FirstContent(&s) ? s : kUnknown;
        // The reads of this walk are taken back from lowestRead_, so the first question and later
        // ones answered from the cache leave the same record.
        finder_->lowestRead_ = lowest;
        if (*firstContent_ != kUnknown)
            walk_.filledThroughContent = s;
        else if (KindOf(finder_->window_.back()) == kEOF)
            walk_.filledThroughContent = finder_->window_.size() - 1;
    }
    return *firstContent_;
}

void EnglishSentenceEndFinder::StartFacts::FillThroughFirstContent() {
    Refresh();
    if (walk_.filledThroughContent == kUnknown) FirstContent();
}

bool EnglishSentenceEndFinder::StartFacts::FirstContentIsWhereas() {
    Refresh();
    if (!whereas_) {
        const std::size_t s = FirstContent();
        whereas_ = s != kUnknown && finder_->WordEqualsIgnoringCase(s, u"whereas");
    }
    return *whereas_;
}

std::size_t EnglishSentenceEndFinder::StartFacts::LabelLimit() {
    Refresh();
    if (!labelLimit_) {
        const std::size_t lowest = finder_->lowestRead_;
        labelLimit_ = finder_->FindLabelLimit();
        // Restored for the same reason as in FirstContent; IsLabelLine notes its use of the limit
        // separately.
        finder_->lowestRead_ = lowest;
    }
    return *labelLimit_;
}

// Whether a token comes before position i; the answer rests on that token.
bool EnglishSentenceEndFinder::HasTokenBefore(std::size_t i) {
    NoteRead(i > 0 ? i - 1 : 0);
    return i > 0;
}

// HasContentThrough (i - before), noted as resting on the window's first content.
bool EnglishSentenceEndFinder::ContentThrough(std::size_t i, std::size_t before) {
    const std::size_t first = facts_.FirstNonBlank();
    const bool content = first != kUnknown && first <= i - before;
    reading_.askedContent[before - 1] = true;
    reading_.content[before - 1] = content;
    return content;
}

// The last position at which IsLabelLine may hold, from the walk of its first line (kUnknown
// when the window's tokens do not tell).
std::size_t EnglishSentenceEndFinder::FindLabelLimit() {
    if (!StartsAtLineStart()) return 0;
    auto isText = [&](std::size_t j) { return IsTextTokenKind(KindOf(window_[j])); };
    std::size_t j = 0;
    bool passedNewline = false;
    for (;; ++j) {
        if (j >= window_.size()) return kUnknown;
        if (!isText(j)) continue;
        if (IsKind(j, kNewline) && !passedNewline && !afterLineBreak_) {
            passedNewline = true;
            continue;
        }
        break;
    }
    if (IsBlankAt(j) || IsKind(j, kNewline)) return 0;
    for (std::size_t k = j; k < window_.size(); ++k) {
        if (!isText(k)) continue;
        // After a colon blanks are allowed, so no limit can be given. A colon with nothing before
        // it rules a label out.
        if (IsKind(k, kColon)) return k == j ? 0 : kUnknown;
        // A label line has no blank before its end. With a word at 0 and a space at 1 the limit is
        // 1: position 1 may still qualify, but from 2 on the space lies inside the line.
        if (IsBlankAt(k)) return k;
    }
    return kUnknown;
}

// Judges one position by the kind of its token. The end need not be i: before a dash or a line
// break it lies on an earlier token, so that the mark goes to the next sentence.
bool EnglishSentenceEndFinder::Decide(std::size_t i, std::size_t* end) {
    if (!Fill(i)) return false;
    bool yes = false;
    switch (KindOf(window_[i])) {
        case kEndOfSentence:
            // A marker with no content before it, or right after kContinueSentence, ends nothing
            // and is ignored.
            if (HasTokenBefore(i) && ContentThrough(i, 1) &&
                !PreviousIsKind(i, kContinueSentence)) {
                *end = i;
                yes = true;
            } else {
                IgnoreEndOfSentenceAt(i);
            }
            break;
        case kSeparator:
            // The inserted line break takes position i and moves the separator to i + 1, so the
            // content closes on the break and the separator is judged by itself afterwards.
            // Without content before it, the separator is the end.
            if (i > 0 && HasContentThrough(i - 1))
                InsertIntoWindow(i, counter_->NewToken(kNewline));
            *end = i;
            yes = true;
            break;
        case kNewline:
            yes = DecideNewline(i, end);
            break;
        case kDash:
            if (HasTokenBefore(i) && ContentThrough(i, 1) && PlausibleStartAfter(i)) {
                const std::u16string_view text = TextOf(i);
                // A bullet begins an item: one that nothing follows on its line is a mark of the
                // sentence before it ("Bullet \u2022"), not a sentence of its own.
                const bool bullet = (text == u"\u2022" || text == u"\u00B7") && ItemFollows(i);
                // Any other dash must stand after a line break and be no part of an idiom.
                if (bullet || (!IsIdiomAt(i) && NewlineBefore(i))) {
                    *end = i - 1;
                    yes = true;
                }
            }
            break;
        case kQuestionMark:
        case kExclamationMark: {
            std::size_t n = 0;
            // With a closing mark next, the decision is left to that mark, so in "Why?" the end
            // falls after the quote and not before it.
            const bool closerNext =
                NextWord(i, &n) &&
                (IsKind(n, kCloseQuote) || IsKind(n, kCloseParen) || IsKind(n, kCloseBracket));
            if (PlausibleStartAfter(i) && !IsIdiomAt(i) && !closerNext) {
                *end = i;
                yes = true;
            }
            break;
        }
        case kCloseQuote:
        case kCloseParen:
        case kCloseBracket: {
            std::size_t n = 0;
            if (!NewlineAfter(i) && NextWord(i, &n)) {
                // A lower-case word continues the sentence, as in "Why?" he asked.
                if (StartsLower(n)) break;
                if (IsPunctuationLike(n) && !IsKind(n, kOpenQuote) && !IsKind(n, kOpenParen) &&
                    !IsKind(n, kCloseParen) && !IsKind(n, kOpenBracket) &&
                    !IsKind(n, kCloseBracket) && !IsKind(n, kBullet))
                    break;
            }
            std::size_t p = 0;
            // A closing mark ends a sentence only if the sentence mark comes before it, as in (He
            // left.) and not in (he left).
            if (IsIdiomAt(i) || ClosedAbbreviation(i) || !PreviousNonBlank(i, &p) ||
                !(IsKind(p, kPeriod) || IsKind(p, kQuestionMark) || IsKind(p, kExclamationMark)))
                break;
            *end = i;
            yes = true;
            break;
        }
        case kPeriod:
            if (PeriodEndsSentence(i)) {
                *end = i;
                yes = true;
            }
            break;
        case kWord:
            break;
        default:
            yes = EnglishSentenceEnder::IsSentenceEnd(i, end);
            break;
    }
    // A kContinueSentence before the next word overrules a yes from any case above, the base
    // class's included.
    return yes && !KindBeforeNextWord(*end, kContinueSentence);
}

bool EnglishSentenceEndFinder::DecideNewline(std::size_t i, std::size_t* end) {
    // Noted before the flag is tested, so that a "no" due to the flag is tied to it.
    reading_.readsNewlineFlag = true;
    reading_.newlineFlag = newlineEndsSentence_;
    if (!newlineEndsSentence_) return false;
    // After nothing but blanks no rule below ends a sentence; they would learn it by walking the
    // whole run of blanks, and on to the content after it.
    if (i > 0 && !ContentThrough(i, 1)) {
        // The rules are skipped but the tokens through the first content are still read, and
        // facts_ does that once for the whole run of blanks.
        facts_.FillThroughFirstContent();
        return false;
    }
    const bool continued = PreviousIsKind(i, kContinueSentence);
    // A second line break ends the sentence before both: with breaks at 6 and 7, asking about 7
    // gives the end 5.
    if (i > 1 && (NoteRead(i - 2), NewlineBefore(i)) && ContentThrough(i, 2) && !continued) {
        *end = i - 2;
        return true;
    }
    // After a semicolon a line break ends the sentence only in a text that begins with "whereas".
    // The return below keeps the short-line, label and numbered-item rules from applying.
    if (PreviousIsKind(i, kSemicolon) && !continued) {
        reading_.readsWhereas = true;
        if (facts_.FirstContentIsWhereas()) {
            *end = i - 1;
            return true;
        }
        return false;
    }
    if ((IsShortLine(i) || IsLabelLine(i)) && !continued) {
        *end = i - 1;
        return true;
    }
    if (HasTokenBefore(i) && ContentThrough(i, 1) && NumberedItemFollows(i + 1)) {
        *end = i - 1;
        return true;
    }
    return false;
}

// The rules run from top to bottom and the first that applies decides, so moving one changes the
// results. Here p is the non-blank token before the period, n the next word and m the one after
// it; what no rule holds back is an end.
bool EnglishSentenceEndFinder::PeriodEndsSentence(std::size_t i) {
    std::size_t p = 0, n = 0, m = 0;
    const bool hasP = PreviousNonBlank(i, &p);
    if (!NextWord(i, &n)) return true;
    const bool hasM = NextWord(n, &m);
    if (NewlineAfter(i) && NewlineAfter(i + 1)) return true;
    if (IsIdiomAt(i)) return false;
    // At the end of a line a period closes the sentence, unless the word before it may own the
    // period as part of an abbreviation. Then the rules below weigh what follows.
    if (NewlineAfter(i) && hasP && !TwoSpacesAfter(p) && !CanUseUpPeriodAt(p)) return true;
    if (RecordNumberingPeriod(i)) return false;
    if (!PlausibleStartAfter(i)) return false;
    if (IsFirstContent(i)) return false;
    // Keeps "J. Smith" together. Two spaces, or a common word that is no single capital, let the
    // later rules decide.
    if (IsInitialismBefore(i) && !TwoSpacesAfter(i) && (!IsCommonWord(n) || IsSingleCapital(n)))
        return false;
    if (hasP) {
        // The 3 compares just the first three characters, so "U.S.A" matches as well.
        if ((WordEquals(p, u"U.S", 3) || WordEquals(p, u"U.N", 3)) && !TwoSpacesAfter(i) &&
            !IsCommonWord(n))
            return false;
        if (WordEquals(p, u"a.m", 3) || WordEquals(p, u"p.m", 3)) {
            // The slices test the second and third letters, so EST and PST match the first and EDT
            // and PDT the second: "5 p.m. EST" goes on.
            if (IsDayOrMonthWord(n) || WordEquals(n, u"GMT") || WordSliceEquals(n, u"ST", 1, 2) ||
                WordSliceEquals(n, u"DT", 1, 2))
                return false;
            if (hasM && WordEquals(m, u"time")) return false;
        }
        if (IsListedAbbreviation(p) && StartsWithDigit(n)) return false;
        if (WordEquals(p, u"Inc") && WordEquals(n, u"All") && hasM &&
            WordEqualsIgnoringCase(m, u"rights"))
            return true;
        // A word from the cannot-end list holds the sentence open unless two spaces follow, or a
        // capitalised common word comes next and p is no title.
        if (CannotEndHere(p) && !TwoSpacesAfter(i) &&
            (IsTitle(p) || !IsCommonWord(n) || !StartsUpper(n)))
            return false;
        // If the list holds "Corp.", then "Corp. (ABC)" goes on: a bracket followed by capitals or
        // digits belongs to the name.
        if (CanUseUpPeriodAt(p) &&
            (IsKind(n, kOpenParen) || IsKind(n, kOpenBracket) || IsKind(n, kOpenBrace)) && hasM &&
            IsUpperOrDigitWord(m))
            return false;
        if (CanUseUpPeriodAt(p) && !StartsUpper(n) && !StartsWithDigit(n) && !IsOpener(n))
            return false;
        if (HasInnerPeriod(p) && IsLowerCaseWordAt(n) && (!hasM || IsCapitalizedWord(m)))
            return false;
        if (Contains(kCompanyWords, TextOf(p)) && Contains(kAfterCompanyWords, TextOf(n)))
            return false;
    }
    // With no space after the period, as in "end.Next one", the next word must be capitalised,
    // must not close its line and must have another word after it.
    if (n == i + 1) {
        std::size_t further = 0;
        if (!(StartsUpper(n) && !NewlineAfter(n) && NextWord(n, &further))) return false;
    }
    return true;
}

// Tells whether what follows could begin a sentence. Having no next word counts as yes, and so do
// two line breaks, whatever comes after them.
bool EnglishSentenceEndFinder::PlausibleStartAfter(std::size_t i) {
    if (NewlineAfter(i) && NewlineAfter(i + 1)) return true;
    std::size_t n = 0;
    if (NextWord(i, &n)) {
        bool ok = !StartsLower(n);
        if (ok && IsPunctuationLike(n) && !IsKind(n, kOpenQuote) && !IsKind(n, kOpenParen) &&
            !IsKind(n, kCloseParen) && !IsKind(n, kOpenBracket) && !IsKind(n, kCloseBracket))
            ok = IsKind(n, kOpenBrace) || IsKind(n, kBullet) || IsDollarWord(n);
        std::size_t w = 0;
        // The word behind an opening quote or bracket counts as well: "(see" begins nothing.
        if (IsOpener(n) && NextWord(n, &w)) ok = ok && !StartsLower(w);
        if (!MayBeginSentence(n) || !ok) return false;
    }
    reading_.readsWordLists = true;
    if (!lists_.cannotBeginAndEndSentence) return true;
    // The text from the window's start through i is looked up as a whole, so the answer rests on
    // token 0.
    NoteRead(0);
    return !InList(lists_.cannotBeginAndEndSentence, JoinText(0, i + 1), false);
}

// Whether a word follows token i on its line.
bool EnglishSentenceEndFinder::ItemFollows(std::size_t i) {
    std::size_t n = 0;
    return !NewlineAfter(i) && NextWord(i, &n);
}

bool EnglishSentenceEndFinder::IsShortLine(std::size_t i) {
    // A heading-like line has at most 39 letters and digits and at most 9 words from the window's
    // start. HasTokenBefore has to come before the use of i - 1.
    std::size_t s = 0;
    if (!(PlausibleStartAfter(i) && HasTokenBefore(i) && FewerAlnumsThrough(i - 1, 40) &&
          StartsAtLineStart() && WordCount(i) < 10 && FirstContent(&s) && s < i))
        return false;
    // No line break before i may be followed by anything but blanks; one walk back from i
    // tells, where asking after each line break would walk a run of blank lines over and over.
    bool contentAfter = !IsBlankAt(i);
    for (std::size_t j = i; j-- > s + 1;) {
        if (IsKind(j, kNewline) && contentAfter) return false;
        contentAfter = contentAfter || !IsBlankAt(j);
    }
    return true;
}

// Accepts a first line without blanks up to its colon or its end, such as "Summary" or "Note: see
// below", if the line after it is not indented.
bool EnglishSentenceEndFinder::IsLabelLine(std::size_t i) {
    if (!HasTokenBefore(i)) return false;
    const std::size_t limit = facts_.LabelLimit();
    if (limit != kUnknown && i > limit) {
        // A position past the limit is refused without reading the line again; the verdict then
        // rests on the limit and not on token 0.
        reading_.readsLabelLimit = true;
        return false;
    }
    NoteRead(0);
    if (!StartsAtLineStart()) return false;
    auto isText = [&](std::size_t j) { return Fill(j) && IsTextTokenKind(KindOf(window_[j])); };
    std::size_t j = 0;
    bool passedNewline = false;
    for (;; ++j) {
        if (!Fill(j) || j >= i) return false;
        if (!isText(j)) continue;
        // One leading line break is passed over, unless the window already starts after a break.
        if (IsKind(j, kNewline) && !passedNewline && !afterLineBreak_) {
            passedNewline = true;
            continue;
        }
        break;
    }
    if (IsBlankAt(j) || IsKind(j, kNewline)) return false;
    // Up to the colon (or the line's end) every text token is non-blank.
    bool colon = false;
    std::size_t k = j;
    for (; k < i; ++k) {
        if (!isText(k)) continue;
        if (IsKind(k, kColon)) {
            if (k == j) return false;
            colon = true;
            break;
        }
        if (IsBlankAt(k)) return false;
    }
    if (colon) {
        // Continuation lines begin indented.
        for (std::size_t x = k + 1; x < i; ++x) {
            if (!IsKind(x, kNewline)) continue;
            std::size_t y = x + 1;
            while (y < i && !isText(y)) ++y;
            if (y >= i) break;
            if (IsKind(y, kWord) && !HasText(y)) return false;
            if (!IsBlankAt(y)) return false;
        }
    }
    // Looks at the first text token after the break. Another break or the end of input confirms
    // the label, while a blank there means that the line goes on indented.
    std::size_t after = i + 1;
    while (Fill(after) && !isText(after)) ++after;
    if (!Fill(after) || IsKind(after, kNewline)) return true;
    if (IsKind(after, kSpace) || IsKind(after, kTab)) return false;
    if (IsKind(after, kWord) && HasText(after) && IsWhiteSpaceText(TextOf(after))) return false;
    return true;
}

bool EnglishSentenceEndFinder::NumberedItemFollows(std::size_t x) {
    while (IsKind(x, kSpace) || IsKind(x, kTab)) ++x;
    if (!(IsKind(x, kWord) || IsKind(x, kNumber))) return false;
    const std::u16string_view text = TextOf(x);
    // Takes one or two ASCII digits with a period right behind them: "12." begins an item, "1990."
    // does not.
    if (text.empty() || text.size() > 2 ||
        !std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return false;
    return IsKind(x + 1, kPeriod);
}

// Looks up the text between the latest matching opener and this closing mark, its period included:
// "(e.g.)" asks for "e.g.". Without a list the answer is yes, so the mark does not end a sentence.
bool EnglishSentenceEndFinder::ClosedAbbreviation(std::size_t i) {
    if (!PreviousIsKind(i, kPeriod)) return false;
    const unsigned close = KindOf(window_[i]);
    const unsigned open = close == kCloseQuote   ? kOpenQuote
                          : close == kCloseParen ? kOpenParen
                                                 : kOpenBracket;
    for (std::size_t j = i; j-- > 0;) {
        NoteRead(j);
        if (KindOf(window_[j]) == open)
            return InList(lists_.canUseUpPeriod, JoinText(j + 1, i), true);
    }
    return false;
}

bool EnglishSentenceEndFinder::IsIdiomAt(std::size_t i) {
    reading_.readsWordLists = true;
    if (!lists_.idioms) return false;
    std::u16string text(TextOf(i));
    if (text.empty()) return false;
    // Only the mark's own token is normalised; the neighbouring text must match the idiom as it
    // stands. A mark still outside ASCII cannot be in the lists.
    for (char16_t& c : text) c = NormalisedMark(c);
    if (text[0] >= 0x80) return false;
    // A position's contribution to the spelled text: blanks and the end of input one space.
    auto piece = [&](std::size_t j) -> std::u16string {
        if (!Fill(j) || KindOf(window_[j]) == kEOF || IsBlankAt(j)) return u" ";
        return std::u16string(TextOf(j));
    };
    const ej::IdiomRecords* idioms = lists_.idioms->GetIdiomsForPunctuation(text.c_str());
    if (!idioms) return false;
    for (const ej::IdiomRecord& idiom : *idioms) {
        const std::u16string spelled = FromSjis(idiom.text);
        if (idiom.punctuationPosition >= spelled.size()) continue;
        const std::u16string_view after =
            std::u16string_view(spelled).substr(idiom.punctuationPosition + 1);
        const std::u16string_view before =
            std::u16string_view(spelled).substr(0, idiom.punctuationPosition);
        // Forwards from the mark.
        std::u16string forward(std::u16string_view(text).substr(1));
        // For an idiom "a! b" with the mark at 1, the text after is " b" and the text before is
        // "a". Whole tokens are added until the length is reached, so an idiom that stops inside a
        // token does not match. Past the end each step adds a space, so the loop ends.
        for (std::size_t j = i + 1; forward.size() < after.size(); ++j) forward += piece(j);
        if (forward != after) continue;
        // Backwards to the idiom's start.
        std::u16string backward;
        bool ok = true;
        for (std::size_t j = i; backward.size() < before.size();) {
            // Running out of tokens in front rules this idiom out; the note makes the verdict rest
            // on the window's start.
            if (j == 0) {
                NoteRead(0);
                ok = false;
                break;
            }
            --j;
            NoteRead(j);
            backward.insert(0, piece(j));
        }
        if (ok && backward == before) return true;
    }
    return false;
}

// With n = 0 the whole text is compared, otherwise the first n characters of both sides.
bool EnglishSentenceEndFinder::WordEquals(std::size_t x, std::u16string_view s, std::size_t n) {
    if (!IsKind(x, kWord)) return false;
    std::u16string_view text = TextOf(x);
    if (n != 0) {
        text = text.substr(0, n);
        s = s.substr(0, n);
    }
    return text == s;
}

bool EnglishSentenceEndFinder::WordEqualsIgnoringCase(std::size_t x, std::u16string_view s) {
    return IsKind(x, kWord) && EqualsIgnoringCase(TextOf(x), s);
}

bool EnglishSentenceEndFinder::WordSliceEquals(std::size_t x, std::u16string_view s,
                                               std::size_t from, std::size_t to) {
    if (!IsKind(x, kWord)) return false;
    const std::u16string_view text = TextOf(x);
    // Both bounds are inclusive: "EST" from 1 to 2 is "ST". Text too short for the slice does not
    // match.
    return to < text.size() && text.substr(from, to - from + 1) == s;
}

// Tells a token with stored text, even empty text, from one without any, which TextOf cannot.
bool EnglishSentenceEndFinder::HasText(std::size_t x) {
    std::u16string_view text;
    return Fill(x) && store_ && store_->FindView(window_[x], &text);
}

bool EnglishSentenceEndFinder::StartsLower(std::size_t x) {
    const std::u16string_view t = TextOf(x);
    return !t.empty() && IsLowerLetter(t[0]);
}
bool EnglishSentenceEndFinder::StartsUpper(std::size_t x) {
    const std::u16string_view t = TextOf(x);
    return !t.empty() && IsUpperLetter(t[0]);
}
bool EnglishSentenceEndFinder::StartsWithDigit(std::size_t x) {
    const std::u16string_view t = TextOf(x);
    return !t.empty() && IsDigitChar(t[0]);
}
bool EnglishSentenceEndFinder::IsCapitalizedWord(std::size_t x) {
    const std::u16string_view t = TextOf(x);
    return IsKind(x, kWord) && !t.empty() && IsAsciiUpper(t[0]);
}
bool EnglishSentenceEndFinder::IsSingleCapital(std::size_t x) {
    const std::u16string_view t = TextOf(x);
    return IsKind(x, kWord) && t.size() == 1 && IsAsciiUpper(t[0]);
}
// Needs at least two characters, so a lone capital or digit does not count.
bool EnglishSentenceEndFinder::IsUpperOrDigitWord(std::size_t x) {
    const std::u16string_view t = TextOf(x);
    return IsKind(x, kWord) && t.size() >= 2 && std::all_of(t.begin(), t.end(), [](char16_t c) {
               return IsAsciiUpper(c) || (c >= u'0' && c <= u'9');
           });
}
bool EnglishSentenceEndFinder::HasInnerPeriod(std::size_t x) {
    const std::u16string_view t = TextOf(x);
    return IsKind(x, kWord) && t.size() > 1 && t.find(u'.') != std::u16string_view::npos;
}
bool EnglishSentenceEndFinder::IsPunctuationLike(std::size_t x) {
    if (!Fill(x)) return false;
    if (IsPunctuationToken(window_[x], store_)) return true;
    const std::u16string_view t = TextOf(x);
    return IsKind(x, kWord) && !t.empty() && IsPunctuationChar(t[0]);
}
bool EnglishSentenceEndFinder::IsDollarWord(std::size_t x) {
    const std::u16string_view t = TextOf(x);
    return IsKind(x, kWord) && !t.empty() && t[0] == u'$';
}
bool EnglishSentenceEndFinder::IsOpener(std::size_t x) {
    return IsKind(x, kOpenQuote) || IsKind(x, kOpenParen) || IsKind(x, kOpenBracket);
}
// Relies on several spaces standing in one token: a second space token is not looked at.
bool EnglishSentenceEndFinder::TwoSpacesAfter(std::size_t x) {
    return IsKind(x + 1, kSpace) && TextOf(x + 1).size() > 1;
}
bool EnglishSentenceEndFinder::IsCommonWord(std::size_t x) {
    const std::u16string_view t = TextOf(x);
    // A single capital with a period after it is read as an initial, even if the letter is a word,
    // such as "A" or "I".
    if (t.size() == 1 && IsAsciiUpper(t[0]) && IsKind(x + 1, kPeriod)) return false;
    return HasText(x) && IsCommonEnglishWord(t);
}
bool EnglishSentenceEndFinder::IsDayOrMonthWord(std::size_t x) {
    const std::string narrow = ToSjis(TextOf(x));
    return HasText(x) && IsDayOrMonthName(narrow.data(), narrow.size());
}
bool EnglishSentenceEndFinder::IsListedAbbreviation(std::size_t x) {
    const std::u16string_view t = TextOf(x);
    return HasText(x) &&
           std::any_of(kListedAbbreviations.begin(), kListedAbbreviations.end(),
                       [&](std::u16string_view a) { return EqualsIgnoringCase(a, t); });
}
bool EnglishSentenceEndFinder::IsTitle(std::size_t x) {
    return HasText(x) && Contains(kTitles, TextOf(x));
}

bool EnglishSentenceEndFinder::IsInitialismBefore(std::size_t x) {
    if (!HasTokenBefore(x) || !IsKind(x - 1, kWord)) return false;
    const std::u16string_view t = TextOf(x - 1);
    // Letters and periods must alternate and end on a letter, the last period being a token of its
    // own: "U.S" has length 3 and passes. An even length cannot fit.
    if (t.empty() || t.size() % 2 == 0) return false;
    for (std::size_t k = 0; k < t.size(); ++k)
        if (k % 2 == 0 ? !IsAsciiLetter(t[k]) : t[k] != u'.') return false;
    // Longer forms that the dictionaries list as single words with periods are no initials.
    return t.size() == 1 || !InList(lists_.singleWordsWithPeriods, t, false);
}

bool EnglishSentenceEndFinder::MayBeginSentence(std::size_t x) {
    if (!HasText(x)) return true;
    const std::u16string text(TextOf(x));
    if (InList(lists_.cannotBeginSentence, text, false)) return false;
    // Entries may be spelled with or without their period, so both forms are tried.
    return !(IsKind(x + 1, kPeriod) && InList(lists_.cannotBeginSentence, text + u".", false));
}

bool EnglishSentenceEndFinder::CannotEndHere(std::size_t x) {
    if (!HasText(x)) return false;
    const std::u16string text(TextOf(x));
    const bool listed =
        InList(lists_.cannotEndSentence, text, false) ||
        (IsKind(x + 1, kPeriod) && InList(lists_.cannotEndSentence, text + u".", false));
    if (!listed) return false;
    std::size_t period = 0, w = 0;
    // A listed word in capitals may still end a sentence if the next word is not all capitals, or
    // is "I" or "A". "US. The" is let through this way, while "US. NAVY" is still held back.
    if (!IsLowerCaseWordAt(x) && std::all_of(text.begin(), text.end(), IsAsciiUpper) &&
        NextWord(x, &period) && IsKind(period, kPeriod) && NextWord(period, &w) && HasText(w)) {
        const std::u16string_view next = TextOf(w);
        if (next.size() == 1 ? (next == u"I" || next == u"A")
                             : !std::all_of(next.begin(), next.end(), IsAsciiUpper))
            return false;
    }
    return true;
}

// Without a list the answer is yes, which leaves the end-of-line rule in PeriodEndsSentence
// unused.
bool EnglishSentenceEndFinder::CanUseUpPeriodAt(std::size_t x) {
    return InList(lists_.canUseUpPeriod, std::u16string(TextOf(x)) + u".", true);
}

bool EnglishSentenceEndFinder::IsLowerCaseWordAt(std::size_t x) {
    if (!HasText(x)) return true;
    return InList(lists_.lowerCaseWords, TextOf(x), false);
}

// The argument absent is the answer when there is no list. The use is noted before that test, so a
// verdict made without a list is also dropped when the lists are taken anew.
bool EnglishSentenceEndFinder::InList(ej::WordListInterface_* list, std::u16string_view word,
                                      bool absent) {
    reading_.readsWordLists = true;
    if (!list) return absent;
    return list->Contains(ToSjis(word).c_str());
}

bool EnglishSentenceEndFinder::IsBlankAt(std::size_t x) {
    return !Fill(x) || IsBlankToken(window_[x], store_);
}

// Builds the text of tokens a to b - 1 as a dictionary entry would spell it: runs of white space
// become one space and none stays at the ends, so "  e.g.  x " gives "e.g. x".
std::u16string EnglishSentenceEndFinder::JoinText(std::size_t a, std::size_t b) {
    std::u16string joined;
    for (std::size_t j = a; j < b; ++j) {
        if (!Fill(j) || KindOf(window_[j]) == kEOF || IsBlankToken(window_[j], store_))
            joined += u' ';
        else
            joined += TextOf(j);
    }
    std::u16string out;
    for (char16_t c : joined) {
        if (IsWhiteSpaceChar(c)) {
            if (!out.empty() && out.back() != u' ') out += u' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == u' ') out.pop_back();
    return out;
}

// Whether tokens 0..n hold fewer letters and digits than the limit. A count that reaches it
// notes only the tokens from the last that it needs.
bool EnglishSentenceEndFinder::FewerAlnumsThrough(std::size_t n, std::size_t limit) {
    if (alnumEdits_ != WindowEdits()) {
        alnumThrough_.clear();
        alnumEdits_ = WindowEdits();
    }
    if (alnumThrough_.empty()) alnumBefore_ = 0;
    // The totals grow only as far as they are asked for, so a later position adds just the new
    // tokens.
    while (alnumThrough_.size() <= n) {
        const std::u16string_view t = TextOf(alnumThrough_.size());
        const std::size_t before = alnumThrough_.empty() ? alnumBefore_ : alnumThrough_.back();
        alnumThrough_.push_back(
            before + static_cast<std::size_t>(std::count_if(t.begin(), t.end(), IsLetterOrDigit)));
    }
    const std::size_t total = alnumThrough_[n];
    if (total - alnumBefore_ < limit) {
        NoteRead(0);
        return true;
    }
    // The last m from which tokens m..n still hold the limit.
    std::size_t low = 0, high = n;
    while (low < high) {
        const std::size_t m = (low + high + 1) / 2;
        if (total - alnumThrough_[m - 1] >= limit)
            low = m;
        else
            high = m - 1;
    }
    NoteRead(low);
    return false;
}

// Counts the tokens with a letter or digit from the first content through x, so marks standing
// alone add nothing.
std::size_t EnglishSentenceEndFinder::WordCount(std::size_t x) {
    std::size_t count = 0;
    std::size_t j = 0;
    if (!FirstContent(&j)) return 0;
    while (j <= x) {
        const std::u16string_view t = TextOf(j);
        if (std::any_of(t.begin(), t.end(), IsLetterOrDigit)) ++count;
        if (!NextWord(j, &j)) break;
    }
    return count;
}

bool EnglishSentenceEndFinder::StartsAtLineStart() {
    NoteRead(0);
    if (afterLineBreak_) return true;
    const NewlineLikeTokenDetector detector;
    for (std::size_t j = 0; Fill(j); ++j) {
        const int c = detector.Classify(window_[j], store_);
        // The first token classified 0 or 1 settles the question and other classes are passed
        // over. If the input ends first, the answer is no.
        if (c == 0) return true;
        if (c == 1) return false;
    }
    return false;
}

// End markers and skipped-sentence tokens at the back are passed over first; if nothing else is
// left the answer is no. A final line break counts as an ending, like the three marks.
bool EndsWithSentencePunctuation(const std::vector<Token>& tokens) {
    std::size_t k = tokens.size();
    while (k > 0) {
        const unsigned kind = KindOf(tokens[k - 1]);
        if (kind != kEOF && kind != kEndOfSentence && kind != kSkippedSent) break;
        --k;
    }
    if (k == 0) return false;
    const unsigned kind = KindOf(tokens[k - 1]);
    auto isMark = [](unsigned c) {
        return c == kQuestionMark || c == kExclamationMark || c == kPeriod;
    };
    if (kind == kNewline || isMark(kind)) return true;
    // Only the token directly before the closing mark is looked at, so a blank between the two
    // gives no.
    if (kind == kCloseQuote || kind == kCloseParen || kind == kCloseBracket)
        return k >= 2 && isMark(KindOf(tokens[k - 2]));
    return false;
}
