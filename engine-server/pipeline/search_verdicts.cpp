/*
 * Remembers the verdict reached at each position of a sliding window and finds the ones that must
 * be decided again. Positions are kept as window index plus dropped_, so dropping tokens renumbers
 * nothing. Keep files a verdict in a set for each changeable fact it relied on. Next first runs
 * Settle, which moves verdicts whose facts no longer hold to undecided_, and then skips ahead to
 * the first undecided position.
 */
#include "engine-server/pipeline/search_verdicts.h"

#include <algorithm>

void SearchVerdicts::Clear() {
    verdicts_.clear();
    dropped_ = 0;
    undecided_.clear();
    expiry_ = {};
    for (Positions* positions : sets_)
        if (positions) positions->clear();
    // No real count of dropped tokens equals this value, so the next Settle cannot return early.
    settledDropped_ = static_cast<std::size_t>(-1);
}

void SearchVerdicts::DropFront(std::size_t count) {
    count = std::min(count, verdicts_.size());
    verdicts_.erase(verdicts_.begin(), verdicts_.begin() + static_cast<long>(count));
    // With dropped_ 10, index 3 is position 13; after two more are dropped, the same position has
    // index 1.
    dropped_ += count;
    // Positions of the sets below dropped_ are purged as they come up.
}

void SearchVerdicts::Forget(std::size_t i) {
    if (i >= verdicts_.size()) return;
    Invalidate(i + dropped_);
}

// Takes the position by value, because callers pass an element of a set that is erased from here.
void SearchVerdicts::Invalidate(std::size_t at) {
    if (at < dropped_) {
        // Gone with its token: only the sets may still name it.
        for (Positions* positions : sets_)
            if (positions) positions->erase(at);
        return;
    }
    Stored& stored = verdicts_[at - dropped_];
    // Bit k of sets stands for sets_[k]. Clearing the bits from the lowest up removes the position
    // from just the sets that hold it and leaves the mask zero.
    for (unsigned k = 0; stored.sets != 0; ++k, stored.sets >>= 1)
        if (stored.sets & 1u) sets_[k]->erase(at);
    if (!stored.known) return;
    stored.known = false;
    undecided_.insert(at);
}

void SearchVerdicts::Enter(Positions& positions, Stored& stored, std::size_t at) {
    positions.insert(at);
    // sets_ ends with a null. A set has to be listed before it, or the verdict gets no bit for it
    // and Invalidate could not take the position out again.
    for (unsigned k = 0; sets_[k]; ++k)
        if (sets_[k] == &positions) stored.sets |= 1u << k;
}

void SearchVerdicts::Keep(std::size_t i, const SearchVerdict& verdict) {
    // Verdicts are stored without gaps, so i may be at most one past the last.
    if (i > verdicts_.size()) return;
    if (i == verdicts_.size()) verdicts_.emplace_back();
    const std::size_t at = i + dropped_;
    Stored& stored = verdicts_[i];
    // A verdict found again replaces the old one.
    for (unsigned k = 0; stored.sets != 0; ++k, stored.sets >>= 1)
        if (stored.sets & 1u) sets_[k]->erase(at);
    if (!stored.known) undecided_.erase(at);
    stored.known = true;
    stored.endTakenBack = verdict.end != SearchVerdict::kNone;
    stored.end = stored.endTakenBack ? verdict.end + dropped_ : 0;
    // Including the end taken back makes the verdict expire before that end drops out of the
    // window, so Next can subtract dropped_ from it without wrapping.
    const std::size_t lowest = std::min(verdict.lowestRead, stored.endTakenBack ? verdict.end : i);
    stored.lowestRead = lowest + dropped_;
    // A replaced verdict leaves its old entry in the queue; Settle recognizes it by the differing
    // lowestRead.
    expiry_.emplace(stored.lowestRead, at);
    if (stored.endTakenBack) Enter(endsTakenBack_, stored, at);
    // Just the "yes" answers are filed, since a "no" cannot be overturned by dropping tokens.
    for (int d = 0; d < 2; ++d)
        if (verdict.askedContent[d] && verdict.content[d]) Enter(contentBefore_[d], stored, at);
    if (verdict.readsWhereas) Enter(whereas_, stored, at);
    if (verdict.readsLabelLimit) Enter(labelLimit_, stored, at);
    if (verdict.readsWordLists) Enter(wordLists_, stored, at);
    if (verdict.readsNewlineFlag) Enter(newlineFlag_[verdict.newlineFlag], stored, at);
}

template <class Fails>
void SearchVerdicts::InvalidateWhile(Positions& positions, Fails fails) {
    // Positions below dropped_ come first in the set and are purged whatever fails says. The loop
    // stops at the first position that holds, so fails must not become true again for a higher
    // one. It ends because Invalidate removes the position it is given.
    while (!positions.empty() && (*positions.begin() < dropped_ || fails(*positions.begin())))
        Invalidate(*positions.begin());
}

void SearchVerdicts::ForgetWordListVerdicts() {
    InvalidateWhile(wordLists_, [](std::size_t) { return true; });
}

void SearchVerdicts::Settle(WindowStartFacts& facts) {
    const std::size_t version = facts.Version();
    // Neither the window's start nor the facts have moved since the last run, so the verdicts
    // still stand.
    if (settledDropped_ == dropped_ && settledVersion_ == version) return;
    settledDropped_ = dropped_;
    settledVersion_ = version;
    const auto always = [](std::size_t) { return true; };
    const auto never = [](std::size_t) { return false; };
    // A decision that looked back to a token that has gone is taken again.
    while (!expiry_.empty() && expiry_.top().first < dropped_) {
        const auto [lowest, at] = expiry_.top();
        expiry_.pop();
        if (at >= dropped_ && verdicts_[at - dropped_].known &&
            verdicts_[at - dropped_].lowestRead == lowest)
            Invalidate(at);
    }
    while (!undecided_.empty() && *undecided_.begin() < dropped_)
        undecided_.erase(undecided_.begin());
    InvalidateWhile(endsTakenBack_, never);
    // Content before a position can only go with the tokens before it (a "no" stays a no).
    for (std::size_t d = 1; d <= 2; ++d) {
        if (contentBefore_[d - 1].empty()) continue;
        const std::size_t first = facts.FirstNonBlank();
        InvalidateWhile(contentBefore_[d - 1], [&](std::size_t at) {
            // With the first non-blank at index 2 and d = 1, indexes below 3 are decided again and
            // the rest stay.
            return first == WindowStartFacts::kNone || at - dropped_ < first + d;
        });
    }
    if (!whereas_.empty())
        InvalidateWhile(whereas_,
                        [whereas = facts.FirstContentIsWhereas()](std::size_t) { return whereas; });
    if (!labelLimit_.empty()) {
        const std::size_t limit = facts.LabelLimit();
        InvalidateWhile(labelLimit_, [&](std::size_t at) {
            return limit == WindowStartFacts::kNone || at - dropped_ <= limit;
        });
    }
    const bool flag = facts.NewlineEndsSentence();
    // Verdicts that read the opposite flag value all go; those that read the present one are just
    // purged of dropped positions.
    InvalidateWhile(newlineFlag_[!flag], always);
    InvalidateWhile(newlineFlag_[flag], never);
}

std::size_t SearchVerdicts::Next(std::size_t i, std::size_t* end, WindowStartFacts& facts) {
    Settle(facts);
    const std::size_t from = i + dropped_;
    // With nothing undecided, the answer is the end of the stored verdicts, or i if that lies
    // beyond.
    std::size_t next = dropped_ + std::max(verdicts_.size(), i);
    const auto undecided = undecided_.lower_bound(from);
    if (undecided != undecided_.end()) next = std::min(next, *undecided);
    // The last end taken back among the positions passed over is the one that stays.
    auto taken = endsTakenBack_.lower_bound(next);
    // With dropped_ 10, i = 2 and 14 undecided, ends taken back at 11 and 13 select 13, and the
    // result is index 4. If there is none from i on, *end is left as it was.
    if (taken != endsTakenBack_.begin() && *--taken >= from)
        *end = verdicts_[*taken - dropped_].end - dropped_;
    return next - dropped_;
}
