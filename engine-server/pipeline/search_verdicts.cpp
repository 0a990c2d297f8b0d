#include "engine-server/pipeline/search_verdicts.h"

#include <algorithm>

void SearchVerdicts::Clear() { *this = SearchVerdicts(); }

void SearchVerdicts::DropFront(std::size_t count) {
    count = std::min(count, verdicts_.size());
    verdicts_.erase(verdicts_.begin(), verdicts_.begin() + static_cast<long>(count));
    dropped_ += count;
    // Positions of the sets below dropped_ are purged as they come up.
}

void SearchVerdicts::Forget(std::size_t i) {
    if (i >= verdicts_.size()) return;
    Invalidate(i + dropped_);
}

void SearchVerdicts::Invalidate(std::size_t at) {
    for (Positions* positions : {&endsTakenBack_, &contentBefore_[0], &contentBefore_[1], &whereas_,
                                 &labelLimit_, &wordLists_, &newlineFlag_[0], &newlineFlag_[1]})
        positions->erase(at);
    if (at < dropped_) return;
    verdicts_[at - dropped_].known = false;
    undecided_.insert(at);
}

void SearchVerdicts::Keep(std::size_t i, const SearchVerdict& verdict) {
    if (i > verdicts_.size()) return;
    if (i == verdicts_.size()) verdicts_.emplace_back();
    const std::size_t at = i + dropped_;
    Stored& stored = verdicts_[i];
    stored.known = true;
    stored.endTakenBack = verdict.end != SearchVerdict::kNone;
    stored.end = stored.endTakenBack ? verdict.end + dropped_ : 0;
    const std::size_t lowest = std::min(verdict.lowestRead, stored.endTakenBack ? verdict.end : i);
    stored.lowestRead = lowest + dropped_;
    undecided_.erase(at);
    expiry_.emplace(stored.lowestRead, at);
    if (stored.endTakenBack) endsTakenBack_.insert(at);
    for (int d = 0; d < 2; ++d)
        if (verdict.askedContent[d] && verdict.content[d]) contentBefore_[d].insert(at);
    if (verdict.readsWhereas) whereas_.insert(at);
    if (verdict.readsLabelLimit) labelLimit_.insert(at);
    if (verdict.readsWordLists) wordLists_.insert(at);
    if (verdict.readsNewlineFlag) newlineFlag_[verdict.newlineFlag].insert(at);
}

void SearchVerdicts::InvalidateWhile(Positions& positions,
                                     const std::function<bool(std::size_t)>& fails) {
    while (!positions.empty() && (*positions.begin() < dropped_ || fails(*positions.begin())))
        Invalidate(*positions.begin());
}

void SearchVerdicts::ForgetWordListVerdicts() {
    InvalidateWhile(wordLists_, [](std::size_t) { return true; });
}

void SearchVerdicts::Settle(WindowStartFacts& facts) {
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
            return first == WindowStartFacts::kNone || at - dropped_ < first + d;
        });
    }
    if (!whereas_.empty())
        InvalidateWhile(whereas_, facts.FirstContentIsWhereas() ? always : never);
    if (!labelLimit_.empty()) {
        const std::size_t limit = facts.LabelLimit();
        InvalidateWhile(labelLimit_, [&](std::size_t at) {
            return limit == WindowStartFacts::kNone || at - dropped_ <= limit;
        });
    }
    const bool flag = facts.NewlineEndsSentence();
    InvalidateWhile(newlineFlag_[!flag], always);
    InvalidateWhile(newlineFlag_[flag], never);
}

std::size_t SearchVerdicts::Next(std::size_t i, std::size_t* end, WindowStartFacts& facts) {
    Settle(facts);
    const std::size_t from = i + dropped_;
    std::size_t next = dropped_ + std::max(verdicts_.size(), i);
    const auto undecided = undecided_.lower_bound(from);
    if (undecided != undecided_.end()) next = std::min(next, *undecided);
    // The last end taken back among the positions passed over is the one that stays.
    auto taken = endsTakenBack_.lower_bound(next);
    if (taken != endsTakenBack_.begin() && *--taken >= from)
        *end = verdicts_[*taken - dropped_].end - dropped_;
    return next - dropped_;
}
