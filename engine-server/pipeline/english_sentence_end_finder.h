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
#include "engine-server/pipeline/search_verdicts.h"

// The word lists the dictionaries offer; an absent list gives the finder's default answer.
struct SentenceWordLists {
    ej::AlmightyIdiomInterface_* idioms = nullptr;
    ej::CannotBeginSentInterface_* cannotBeginSentence = nullptr;
    ej::CannotEndSentInterface_* cannotEndSentence = nullptr;
    ej::CannotBeginAndEndSentInterface_* cannotBeginAndEndSentence = nullptr;
    ej::CanUseUpPeriodInterface_* canUseUpPeriod = nullptr;
    ej::SingleWordsWithPeriodsInterface_* singleWordsWithPeriods = nullptr;
    ej::LowerCaseWordsInterface_* lowerCaseWords = nullptr;
};

class EnglishSentenceEndFinder : public EnglishSentenceEnder {
  public:
    using EnglishSentenceEnder::EnglishSentenceEnder;

    void SetDictionaries(const DictionaryList& dictionaries,
                         std::shared_ptr<CompositeDictionaryPool> composites = nullptr) override;
    void SetNewlineEndsSentence(bool ends) override { newlineEndsSentence_ = ends; }

  protected:
    void ProduceSentence() override;
    void EmitSentence(std::size_t end) override;
    bool IsSentenceEnd(std::size_t i, std::size_t* end) override;
    void AfterSentenceEnd(std::size_t* end) override;
    // The rules look at the window from its start (first content, short lines, joined text); the
    // finder keeps verdicts instead.
    bool CanResumeSearch() const override { return false; }

  private:
    static constexpr std::size_t kUnknown = WindowStartFacts::kNone;

    // The facts about the window's start that verdicts rest on, found once for each window.
    class StartFacts : public WindowStartFacts {
      public:
        explicit StartFacts(EnglishSentenceEndFinder* finder) : finder_(finder) {}
        std::size_t FirstNonBlank() override;
        bool FirstContentIsWhereas() override;
        std::size_t LabelLimit() override;
        bool NewlineEndsSentence() override { return finder_->newlineEndsSentence_; }
        std::size_t Version() override;
        // What FirstContent gives; kUnknown for none.
        std::size_t FirstContent();
        // Reads the window on to the token FirstContent stops at, as FirstContent would.
        void FillThroughFirstContent();
        // The window's first count tokens have gone; what the walks from its start learnt
        // about the tokens that stay is kept, the rest is found again.
        void DropFront(std::size_t count);

      private:
        // What the walks from the window's start have learnt; it rests on the tokens alone.
        struct StartWalk {
            std::size_t firstNonBlank = kUnknown;
            std::size_t scannedForContent = 0;
            // A position the window is read through that FirstContent stops at or before.
            std::size_t filledThroughContent = kUnknown;
        };

        void Refresh();
        EnglishSentenceEndFinder* finder_;
        std::size_t version_ = 0;
        bool valid_ = false;
        bool afterLineBreak_ = false;
        std::size_t edits_ = 0;
        StartWalk walk_;
        std::optional<std::size_t> firstContent_;
        std::optional<bool> whereas_;
        std::optional<std::size_t> labelLimit_;
    };

    std::size_t NextPositionToDecide(std::size_t i, std::size_t* end) override;
    bool Decide(std::size_t i, std::size_t* end);
    bool HasTokenBefore(std::size_t i);
    bool ContentThrough(std::size_t i, std::size_t before);
    std::size_t FindLabelLimit();
    bool FewerAlnumsThrough(std::size_t n, std::size_t limit);

    bool DecideNewline(std::size_t i, std::size_t* end);
    bool PeriodEndsSentence(std::size_t i);
    bool PlausibleStartAfter(std::size_t i);
    bool IsShortLine(std::size_t i);
    bool IsLabelLine(std::size_t i);
    bool NumberedItemFollows(std::size_t x);
    bool ItemFollows(std::size_t i);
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
    bool IsBlankAt(std::size_t x);
    bool HasText(std::size_t x);

    void TakeWordLists();
    bool InList(ej::WordListInterface_* list, std::u16string_view word, bool absent);

    DictionaryList dictionaries_;
    std::shared_ptr<CompositeDictionaryPool> composites_;
    CompositeDictionaryLease composite_;  // owns the lists
    SentenceWordLists lists_;
    unsigned sentenceCount_ = 0;
    bool newlineEndsSentence_ = true;

    SearchVerdicts verdicts_;
    std::size_t verdictEdits_ = 0;  // the window edits they were found under
    SearchVerdict reading_;         // the one being found
    StartFacts facts_{this};
    // Letters and digits in the tokens through each window position, counted from an earlier
    // start; alnumBefore_ is the count before the window's first token.
    std::deque<std::size_t> alnumThrough_;
    std::size_t alnumBefore_ = 0;
    std::size_t alnumEdits_ = 0;
};

// Whether the tokens end with sentence punctuation (past end-of-input, sentence ends and skipped
// sentences): a newline, question or exclamation mark or period, or a closing quote or bracket
// right after one of the three marks.
bool EndsWithSentencePunctuation(const std::vector<Token>& tokens);
