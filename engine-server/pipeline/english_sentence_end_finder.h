// The sentence-end stage of the English chains: decides which token of the window ends the
// current sentence by the rules of English punctuation (abbreviations, titles, initials, times,
// closing quotes, dashes and bullets, blank, short and label lines, numbered items), helped by
// word lists that the dictionaries may offer. The user's conditions apply afterwards.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine-server/pipeline/english_sentence_ender.h"

// The word lists the dictionaries offer; an absent list gives the finder's default answer.
struct SentenceWordLists {
    AlmightyIdiomInterface_* idioms = nullptr;
    CannotBeginSentInterface_* cannotBeginSentence = nullptr;
    CannotEndSentInterface_* cannotEndSentence = nullptr;
    CannotBeginAndEndSentInterface_* cannotBeginAndEndSentence = nullptr;
    CanUseUpPeriodInterface_* canUseUpPeriod = nullptr;
    SingleWordsWithPeriodsInterface_* singleWordsWithPeriods = nullptr;
    LowerCaseWordsInterface_* lowerCaseWords = nullptr;
};

class EnglishSentenceEndFinder : public EnglishSentenceEnder {
  public:
    using EnglishSentenceEnder::EnglishSentenceEnder;

    void SetDictionaries(const DictionaryList& dictionaries) override;
    void SetNewlineEndsSentence(bool ends) override { newlineEndsSentence_ = ends; }

  protected:
    void ProduceSentence() override;
    void EmitSentence(std::size_t end) override;
    bool IsSentenceEnd(std::size_t i, std::size_t* end) override;
    void AfterSentenceEnd(std::size_t* end) override;
    // The rules look at the window from its start (first content, short lines, joined text); the
    // finder keeps its own verdicts instead.
    bool CanResumeSearch() const override { return false; }

  private:
    static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);

    // What the decision at one position rested on, kept when it found no end. After the first
    // tokens of the window have gone, the next search decides again only where that may have
    // changed: where the decision looked back past them, or where a fact about the window's
    // start that it used (first content, line start, label line, the newline flag) differs.
    struct Verdict {
        bool known = false;
        std::size_t back = 0;            // how far before the position the decision looked
        std::size_t endBack = kUnknown;  // an end taken back by a "ContinueSentence", if any
        bool readsNewlineFlag = false;
        bool newlineFlag = false;
        bool readsWhereas = false;
        bool readsLabelLimit = false;
        // Content before the position, one or two tokens back: asked, and the answer.
        bool askedContent[2] = {false, false};
        bool content[2] = {false, false};
    };
    // Facts about the window's start, found once for each window.
    struct StartFacts {
        bool valid = false;
        bool afterLineBreak = false;
        std::size_t edits = 0;
        std::size_t firstNonBlank = kUnknown;
        std::size_t scannedForContent = 0;
        std::optional<bool> whereas;
        std::optional<std::size_t> labelLimit;
    };

    bool Decide(std::size_t i, std::size_t* end);
    bool StillHolds(const Verdict& verdict, std::size_t i);
    StartFacts& Facts();
    bool ContentThrough(std::size_t i, std::size_t before);
    bool ContentThroughFact(std::size_t n);
    bool WhereasFirst();
    std::size_t LabelLimit();
    std::size_t FindLabelLimit();
    bool FewerAlnumsThrough(std::size_t n, std::size_t limit);

    bool DecideNewline(std::size_t i, std::size_t* end);
    bool PeriodEndsSentence(std::size_t i);
    bool PlausibleStartAfter(std::size_t i);
    bool IsShortLine(std::size_t i);
    bool IsLabelLine(std::size_t i);
    bool NumberedItemFollows(std::size_t x);
    bool ClosedAbbreviation(std::size_t i);
    bool IsIdiomAt(std::size_t i);

    bool WordEquals(std::size_t x, std::u16string_view s, std::size_t n = 0);
    bool WordEqualsIgnoringCase(std::size_t x, std::u16string_view s);
    bool WordSliceEquals(std::size_t x, std::u16string_view s, std::size_t from, std::size_t to);
    bool StartsLower(std::size_t x);
    bool StartsUpper(std::size_t x);
    bool StartsWithDigit(std::size_t x);
    bool IsCapitalizedWord(std::size_t x);
    bool IsSingleCapital(std::size_t x);
    bool IsUpperOrDigitWord(std::size_t x);
    bool HasInnerPeriod(std::size_t x);
    bool IsPunctuationLike(std::size_t x);
    bool IsDollarWord(std::size_t x);
    bool IsOpener(std::size_t x);
    bool TwoSpacesAfter(std::size_t x);
    bool IsCommonWord(std::size_t x);
    bool IsDayOrMonthWord(std::size_t x);
    bool IsListedAbbreviation(std::size_t x);
    bool IsTitle(std::size_t x);
    bool IsInitialismBefore(std::size_t x);
    bool MayBeginSentence(std::size_t x);
    bool CannotEndHere(std::size_t x);
    bool CanUseUpPeriodAt(std::size_t x);
    bool IsLowerCaseWordAt(std::size_t x);
    std::u16string JoinText(std::size_t a, std::size_t b);
    std::size_t WordCount(std::size_t x);
    bool StartsAtLineStart();
    bool AllBlankBetween(std::size_t a, std::size_t b);
    bool IsBlankAt(std::size_t x);
    bool HasText(std::size_t x);

    void TakeWordLists();
    bool InList(WordListInterface_* list, std::u16string_view word, bool absent) const;

    DictionaryList dictionaries_;
    Dictionary_EX composite_;  // owns the lists
    SentenceWordLists lists_;
    unsigned sentenceCount_ = 0;
    bool newlineEndsSentence_ = true;

    std::deque<Verdict> verdicts_;  // by window position
    std::size_t verdictEdits_ = 0;  // the window edits they were found under
    Verdict reading_;               // the one being found
    StartFacts facts_;
};

// Whether the tokens end with sentence punctuation (past end-of-input, sentence ends and skipped
// sentences): a newline, question or exclamation mark or period, or a closing quote or bracket
// right after one of the three marks.
bool EndsWithSentencePunctuation(const std::vector<Token>& tokens);
