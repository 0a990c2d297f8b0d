// The verdicts of a sentence-end search that found no end: for each window position whose rules
// gave no end, what that answer rested on. After the window's first tokens have gone, the next
// search decides again only the positions whose answer may have changed, and passes over the
// rest in one step.
#pragma once

#include <cstddef>
#include <deque>
#include <queue>
#include <set>
#include <utility>
#include <vector>

// Facts about the window's start that a decision may rest on besides the tokens it read.
class WindowStartFacts {
  public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    virtual ~WindowStartFacts() = default;
    // The first position that is not blank; kNone when the window holds none.
    virtual std::size_t FirstNonBlank() = 0;
    virtual bool FirstContentIsWhereas() = 0;
    // The last position at which a label line may end; kNone when the window does not tell.
    virtual std::size_t LabelLimit() = 0;
    virtual bool NewlineEndsSentence() = 0;
    // Changes whenever the facts above may have changed.
    virtual std::size_t Version() = 0;
};

// What one decision rested on; positions are window positions.
struct SearchVerdict {
    static constexpr std::size_t kNone = WindowStartFacts::kNone;
    std::size_t lowestRead = 0;
    std::size_t end = kNone;  // the end that a "ContinueSentence" took back
    bool readsNewlineFlag = false;
    bool newlineFlag = false;
    bool readsWhereas = false;
    bool readsLabelLimit = false;
    bool readsWordLists = false;
    // Content one or two positions before: asked, and the answer.
    bool askedContent[2] = {false, false};
    bool content[2] = {false, false};
};

class SearchVerdicts {
  public:
    void Clear();
    // The window's first count tokens have gone.
    void DropFront(std::size_t count);
    // Position i was decided again and gave an end (or changed the window).
    void Forget(std::size_t i);
    // Position i, up to the first without a verdict, was decided again and gave no end.
    void Keep(std::size_t i, const SearchVerdict& verdict);
    // The dictionaries' word lists have been taken afresh.
    void ForgetWordListVerdicts();
    // The first position from i on that must be decided; sets *end as the positions passed over
    // would have.
    std::size_t Next(std::size_t i, std::size_t* end, WindowStartFacts& facts);

  private:
    struct Stored {
        bool known = false;
        unsigned sets = 0;           // bit k: in *kSets[k]
        std::size_t lowestRead = 0;  // these two counted from the first token ever kept
        std::size_t end = 0;
        bool endTakenBack = false;
    };
    using Positions = std::set<std::size_t>;

    void Settle(WindowStartFacts& facts);
    void Invalidate(std::size_t at);
    void Enter(Positions& positions, Stored& stored, std::size_t at);
    template <class Fails>
    void InvalidateWhile(Positions& positions, Fails fails);

    std::deque<Stored> verdicts_;  // by window position
    std::size_t dropped_ = 0;      // tokens gone since the first kept
    Positions undecided_;          // positions inside verdicts_ without a verdict
    std::priority_queue<std::pair<std::size_t, std::size_t>,
                        std::vector<std::pair<std::size_t, std::size_t>>, std::greater<>>
        expiry_;  // (lowest position read, position)
    Positions endsTakenBack_;
    Positions contentBefore_[2];  // answers "content before" that its going may turn
    Positions whereas_;
    Positions labelLimit_;
    Positions wordLists_;
    Positions newlineFlag_[2];  // by the value read
    // The sets above, for the bits of Stored::sets.
    Positions* const sets_[9] = {&endsTakenBack_,  &contentBefore_[0], &contentBefore_[1],
                                 &whereas_,        &labelLimit_,       &wordLists_,
                                 &newlineFlag_[0], &newlineFlag_[1],   nullptr};
    // What the last settling saw; nothing has to be looked at again while it is unchanged.
    std::size_t settledDropped_ = static_cast<std::size_t>(-1);
    std::size_t settledVersion_ = 0;
};
