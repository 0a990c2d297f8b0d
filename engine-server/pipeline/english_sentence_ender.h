// Cuts the token stream into sentences: collects tokens into a window, finds where the current
// sentence ends, lets the user's conditions move or refuse that end, and closes the sentence
// with an "EndOfSentence" token. This class accepts explicit ends only; derived stages add the
// rules of punctuation.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine-server/frame/chain_dictionaries.h"
#include "engine-server/pipeline/english_quote_closer.h"
#include "engine-server/pipeline/pipeline.h"
#include "engine-server/pipeline/token_window.h"
#include "engine-server/pipeline/user_sentence_end_finder.h"

class MarkupTags;

class EnglishSentenceEnder : public Filter {
  public:
    EnglishSentenceEnder(Producer* source = nullptr, TokenIdCounter* counter = nullptr,
                         TokenTextStore* store = nullptr);

    // 0 line break, 1 content, 2 blank.
    class NewlineLikeTokenDetector {
      public:
        virtual ~NewlineLikeTokenDetector() = default;
        virtual int Classify(Token token, const TokenTextStore* store) const;
        void SetMarkupTags(const MarkupTags* tags) { tags_ = tags; }

      private:
        const MarkupTags* tags_ = nullptr;
    };

    void SetSource(Producer* source) override;
    void SetTokenIdCounter(TokenIdCounter* counter) override;
    void SetTokenTextStore(TokenTextStore* store) override;
    Token GetNextToken() override;

    // An empty path clears the conditions; otherwise they are read from the file.
    virtual void SetUserConditionsFile(const std::string& path);
    // The request's dictionaries, for stages that read their word lists.
    virtual void SetDictionaries(
        const DictionaryList& /*dictionaries*/,
        std::shared_ptr<CompositeDictionaryPool> /*composites*/ = nullptr) {}
    virtual void SetNewlineEndsSentence(bool /*ends*/) {}
    // Whether the window starts right after a line break.
    void SetAfterLineBreak(bool after) { afterLineBreak_ = after; }
    virtual void SetInnerStage(Filter* stage);
    // The markup chains' tag table: PRE, SCRIPT and STYLE elements let newlines end sentences,
    // and a window without an end goes on whole rather than a token at a time.
    void SetMarkupTags(const MarkupTags* tags);
    void SetCompoundTokenDatabase(CompoundTokenDatabase* compounds) {
        quoteCloser_.SetCompoundTokenDatabase(compounds);
    }
    // Serial numbers of periods that belong to heading numbers; owned by the chain.
    void SetNumberingPeriods(std::set<std::uint32_t>* periods) { numberingPeriods_ = periods; }
    UserSentenceEndFinder& UserConditions() { return userConditions_; }

  protected:
    virtual void ProduceSentence();
    virtual void EmitSentence(std::size_t end);
    virtual Token NewEndOfSentenceToken();
    virtual bool IsSentenceEnd(std::size_t i, std::size_t* end);
    virtual bool ApplyUserConditions(std::size_t i, std::size_t* end);
    virtual void AfterSentenceEnd(std::size_t* end);
    virtual void EmitEndOfSentence();

    bool RecordNumberingPeriod(std::size_t i);
    // Whether a position that gave no end still gives none after tokens before it have gone
    // (true for this class's rules, which look back only for content before an explicit end).
    virtual bool CanResumeSearch() const { return true; }
    // The first position from i on that the search must decide; a stage that knows the answers
    // of the positions passed over sets *end as they would have.
    virtual std::size_t NextPositionToDecide(std::size_t i, std::size_t* /*end*/) { return i; }

    // Window queries; they read tokens on demand.
    bool Fill(std::size_t i);
    bool IsKind(std::size_t i, unsigned kind);
    bool IsBlank(std::size_t i);
    bool HasContentThrough(std::size_t n);
    bool NewlineBefore(std::size_t i);
    bool NewlineAfter(std::size_t i);
    bool PreviousNonBlank(std::size_t i, std::size_t* index);
    bool NextWord(std::size_t i, std::size_t* index);
    bool FirstContent(std::size_t* index);
    // Whether FirstContent gives x; decided from the nearest content before x when there is one.
    bool IsFirstContent(std::size_t x);
    std::u16string_view TextOf(std::size_t i);
    bool PreviousIsKind(std::size_t i, unsigned kind);
    bool NextIsKind(std::size_t i, unsigned kind);
    bool KindBeforeNextWord(std::size_t i, unsigned kind);

    // Changes to tokens already in the window go through these, so that what is known about the
    // window stays true.
    void InsertIntoWindow(std::size_t i, Token token);
    void IgnoreEndOfSentenceAt(std::size_t i);
    // Counts the insertions and changes above.
    std::size_t WindowEdits() const { return windowEdits_; }
    // The lowest window position the queries that look backwards have read since it was last
    // reset; a derived stage resets it to learn how far back a decision looked.
    void NoteRead(std::size_t i) { lowestRead_ = std::min(lowestRead_, i); }
    std::size_t lowestRead_ = 0;

    std::deque<Token> output_;
    TokenWindow window_;
    bool afterLineBreak_ = true;

  private:
    Token Pull();
    const MarkupTags* markupTags_ = nullptr;

    EnglishQuoteCloser quoteCloser_;
    Filter* inner_;
    EnglishQuoteCloser* closer_;  // the inner stage when it is a quote closer
    // Window positions of the last quote of each of the closer's slots (kNoQuote: none), so that
    // the closer is shown only the window's tail after each sentence.
    static constexpr std::size_t kNoQuote = static_cast<std::size_t>(-1);
    std::size_t lastQuote_[2] = {kNoQuote, kNoQuote};
    std::size_t windowEdits_ = 0;
    NewlineLikeTokenDetector detector_;
    const NewlineLikeTokenDetector* detectorInUse_;
    UserSentenceEndFinder userConditions_;
    std::set<std::uint32_t>* numberingPeriods_ = nullptr;
    std::size_t resumeAt_ = 0;  // where the next search starts
};
