/*
 * Searches the rule network for state paths that accept a word list, depth first with explicit
 * stacks, and hands each finished path to the builder. net_run sets up a run and calls Interpret,
 * which keeps its position in cfg_, its open alternatives in btstk_ and its unfinished sub-network
 * calls in popstk_. When a state fails, Backtrack restores the latest choice and moves to its next
 * alternative. Segment runs mostly collect paths in slots first, so that the best can be built
 * before the others.
 */
#include "je-engine/structure/network_interpreter.h"

#include <algorithm>

#include "je-engine/base/wildcard.h"

namespace je {
namespace {
constexpr char kPel[] = "PEL";
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
}  // namespace

int NetInterpreter::net_limit_state() const {
    // The total limit is tested first, so 2 wins when both limits are passed.
    if (total_tries_ > kTotalTryLimit) return 2;
    if (run_tries_ > kRunTryLimit) return 1;
    return 0;
}

int NetInterpreter::net_run(const NetRunRequest& request, std::span<const NetWord> words) {
    if (poll_abort_) poll_abort_();
    if (!request.segment) {
        furthest_ = 0;
        partial_ = false;
    } else {
        chosen_score_ = 0;
        if (request.partial_mode == 1) return 0;
    }
    in_search_ = true;
    slot_count_ = -1;
    // A negative score marks a slot as empty.
    for (PathSlot& slot : slots_) slot.score = -1;
    conditions_.ClearFurthest();
    int result = Interpret(request, words);
    if (!request.segment && accepted_ == 0)
        furthest_ = std::max({furthest_, conditions_.FurthestFound(), conditions_.FurthestNone()});
    // Reached when the search ended before the slots were built, for instance with three paths
    // collected. The result is -1 if no slot was left, 0 if some were built, and 1 if building
    // stopped early on an accepted path or a stop request.
    if (request.segment && result <= 0 && slot_count_ >= 0) {
        // The segmentations collected but not yet built, best first.
        result = -1;
        for (int built; (built = BuildBestSlot()) != kNoSlot;) {
            result = 0;
            if ((request.first_only && built == -2) || result_stop_) {
                result = 1;
                break;
            }
        }
    }
    in_search_ = false;
    return result;
}

void NetInterpreter::StoreSlot(int slot) {
    // The score is the word position reached, so a path that covers more words ranks higher.
    slots_[std::size_t(slot)].score = cfg_.cur;
    slots_[std::size_t(slot)].path.assign(path_.begin(), path_.begin() + cfg_.path + 1);
}

int NetInterpreter::BuildBestSlot() {
    int best = -1;
    // The comparison is strict, so of two equal scores the lower slot, which was filled earlier,
    // is built first.
    for (int i = 0; i < kPathSlots; ++i)
        if (slots_[std::size_t(i)].score >= 0 &&
            (best < 0 || slots_[std::size_t(i)].score > slots_[std::size_t(best)].score))
            best = i;
    if (best < 0) return kNoSlot;
    PathSlot& slot = slots_[std::size_t(best)];
    std::vector<std::uint16_t> path = slot.path;
    path.push_back(kPathEnd);
    in_search_ = false;
    const int built = builder_ ? builder_(path) : -2;
    in_search_ = true;
    if (built == -2) {
        ++accepted_;
        chosen_score_ = slot.score;
    }
    // The slot is emptied whatever the builder returned, so repeated calls run out of slots and
    // end with kNoSlot.
    slot.score = -1;
    return built;
}

bool NetInterpreter::SaveChoice() {
    if (int(btstk_.size()) >= kBacktrackDepth - 1) return false;
    // Each entry keeps a copy of the pop stack as it stood, after the copy of
    // the entry below it.
    const int base = btstk_.empty() ? 0 : btstk_.back().snap;
    // snap is the end of this entry's copy within btstk2_. With 3 below it and cfg_.pop at 1, two
    // entries are copied to places 3 and 4 and snap becomes 5; Backtrack finds the start again as
    // snap minus pop minus 1.
    const int needed = cfg_.pop + 1;
    if (base + needed >= kSnapshotSize) return false;
    btstk2_.resize(std::size_t(base));
    btstk2_.insert(btstk2_.end(), popstk_.begin(), popstk_.begin() + needed);
    cfg_.snap = std::int16_t(base + needed);
    cfg_.open = 1;
    btstk_.push_back(cfg_);
    return true;
}

void NetInterpreter::ApplyCut(std::uint8_t cut) {
    // The low four bits choose the kind of cut and the high four give a count for kind 2: 0x32
    // drops the three newest choices, or fewer if the stack is shorter. Kind 1 drops every choice,
    // and kind 3 sets a flag that the jump case tests in a full parse.
    switch (cut & 0x0F) {
        case 1:
            btstk_.clear();
            btstk2_.clear();
            break;
        case 2: {
            const std::size_t n = std::min<std::size_t>(cut >> 4, btstk_.size());
            btstk_.resize(btstk_.size() - n);
            // Keeps the snapshot store ending where the new top entry's copy ends.
            btstk2_.resize(btstk_.empty() ? 0 : std::size_t(btstk_.back().snap));
            break;
        }
        case 3:
            stop_ = true;
            break;
        default:
            break;
    }
}

bool NetInterpreter::Succeeded(std::uint16_t state, std::int16_t start) const {
    return std::any_of(successes_.begin(), successes_.end(),
                       [&](const Success& s) { return s.state == state && s.start == start; });
}

void NetInterpreter::RecordSuccess(std::uint16_t state, std::int16_t start) {
    for (Success& s : successes_)
        if (s.state == state && s.start == start) {
            // One record per state and start, holding the furthest end; when the table is full,
            // new pairs are dropped.
            s.end = std::max(s.end, cfg_.cur);
            return;
        }
    if (successes_.size() < kSuccessSize) successes_.push_back({start, cfg_.cur, state});
}

bool NetInterpreter::PushFailed(std::uint16_t state, std::int16_t position) const {
    if (position < 0 || position >= kPushFailPositions) return false;
    // Each range holds the first and last index in push_fails_ for that state or position, so only
    // their overlap is scanned: 2 to 9 and 5 to 20 leave 5 to 9. Other pairs can lie in between,
    // hence the comparison of both fields.
    const auto [sf, sl] = state_ranges_[state];
    const auto [pf, pl] = position_ranges_[std::size_t(position)];
    if (sf < 0 || pf < 0) return false;
    for (int i = std::max(sf, pf); i <= std::min(sl, pl); ++i)
        if (push_fails_[std::size_t(i)].state == state &&
            push_fails_[std::size_t(i)].position == position)
            return true;
    return false;
}

void NetInterpreter::RecordPushFail(std::uint16_t state, std::int16_t position) {
    if (push_fails_.size() >= kPushFailSize || position < 0 || position >= kPushFailPositions)
        return;
    // A call that once succeeded is not a failure, even if a later attempt to find another way
    // through it comes to nothing. Recording it would make the push case refuse a call that can
    // work.
    if (Succeeded(state, position) || PushFailed(state, position)) return;
    const auto index = std::int16_t(push_fails_.size());
    push_fails_.push_back({position, state});
    for (auto* range : {&state_ranges_[state], &position_ranges_[std::size_t(position)]}) {
        if (range->first < 0) range->first = index;
        range->second = index;
    }
}

bool NetInterpreter::Backtrack() {
    bool dropped = false;
    // Closed entries go, as do those standing at a state with alternative 3, which has no further
    // alternative after it.
    while (!btstk_.empty() &&
           (btstk_.back().open != 1 || net_.States()[btstk_.back().state].alternative == 3)) {
        btstk_.pop_back();
        dropped = true;
    }
    (void)dropped;
    if (btstk_.empty()) return false;
    Config& top = btstk_.back();
    // path_ needs no copy, since a branch only appends beyond the saved length. popstk_ does,
    // because a pop followed by a push overwrites entries below the saved depth.
    const int restored_depth = top.pop + 1;
    const PopEntry* restored = btstk2_.data() + top.snap - restored_depth;
    // Sub-network calls left unfinished on the abandoned branch failed there.
    int common = 0;
    // Counts the calls both stacks share from the bottom. With A at 0 and B at 2 open now and just
    // A at 0 restored, B at 2 is recorded as failed.
    while (common <= cfg_.pop && common < restored_depth &&
           popstk_[std::size_t(common)].push_state == restored[common].push_state &&
           popstk_[std::size_t(common)].position == restored[common].position)
        ++common;
    for (int level = cfg_.pop; level >= common; --level)
        RecordPushFail(popstk_[std::size_t(level)].push_state,
                       popstk_[std::size_t(level)].position);
    std::copy(restored, restored + restored_depth, popstk_.begin());
    btstk2_.resize(std::size_t(top.snap));
    // Alternatives lie in consecutive states. The entry stays on the stack and is moved on itself:
    // saved at state 10, it resumes at 11, then at 12, and is dropped at the next backtrack if 12
    // is marked 3.
    top.state = std::uint16_t(top.state + 1);
    cfg_ = top;
    return true;
}

bool NetInterpreter::Append(std::uint16_t state) {
    // Leaves room for the kPathEnd that the pop case writes one place after the last state.
    if (cfg_.path >= kPathLength - 2) return false;
    path_[std::size_t(++cfg_.path)] = state;
    return true;
}

bool NetInterpreter::ConditionHolds(const NetRunRequest& request) {
    const NetState& s = net_.States()[cfg_.state];
    if (s.condition == -1 || request.condition_mode == 1) return true;
    // A condition hook, when set, replaces the built-in evaluation altogether.
    return condition_ ? condition_(cfg_.state, cfg_.cur)
                      : conditions_.cond_eval_state(cfg_.state, cfg_.cur);
}

bool NetInterpreter::WordTest(const NetState& s) {
    if (cfg_.cur >= end_) return false;
    const std::size_t at = std::size_t(cfg_.cur);
    // Words tagged PEL cannot match by surface; they can still match by part of speech.
    if (s.type == kNetSurfaceTest && pel_[at]) return false;
    const std::string& text = s.type == kNetSurfaceTest ? words_[at].surface : words_[at].pos;
    const std::int16_t code = s.type == kNetSurfaceTest ? sw_codes_[at] : pos_codes_[at];
    for (const NetArcItem& item : net_.Arcs(cfg_.state)) {
        if (!item.is_text) {
            // A pattern that starts with a letter is rejected at once when the text starts with
            // another character, upper and lower case counting as different: "N*" against "V1"
            // never reaches the wildcard match.
            if (item.code == code) return true;
        } else if (!(!item.pattern.empty() && IsAsciiLetter(item.pattern[0]) &&
                     item.pattern[0] != text[0]) &&
                   WildcardMatches(text, item.pattern)) {
            return true;
        }
    }
    return false;
}

int NetInterpreter::Interpret(const NetRunRequest& request, std::span<const NetWord> words) {
    const std::vector<NetState>& states = net_.States();
    run_tries_ = 0;
    push_fails_.clear();
    successes_.clear();
    state_ranges_.assign(states.size(), {-1, -1});
    position_ranges_.fill({-1, -1});
    stop_ = result_stop_ = false;
    btstk_.clear();
    btstk2_.clear();
    accepted_ = 0;
    cfg_ = Config{};
    words_ = words;
    // The list ends at the first empty surface, or after its last record.
    end_ = 0;
    while (end_ < int(words.size()) && !words[std::size_t(end_)].surface.empty()) ++end_;
    // Without an empty surface the last record serves as the end: four filled records give end_ 3,
    // and the fourth is not matched as a word.
    if (end_ >= int(words.size()) && !words.empty()) end_ = int(words.size()) - 1;
    sw_codes_.assign(words.size(), -1);
    pos_codes_.assign(words.size(), -1);
    pel_.assign(words.size(), false);
    // Looked up once per run, so that a word test on a category just compares two numbers.
    for (std::size_t i = 0; i < words.size(); ++i) {
        sw_codes_[i] = net_.CategoryLookup(words[i].surface);
        pos_codes_[i] = net_.CategoryLookup(words[i].pos);
        pel_[i] = words[i].pos == kPel;
    }
    conditions_.Reset(words, sw_codes_, pos_codes_, end_);
    // The conditions keep a pointer to the scope inside cfg_, which works because backtracking
    // assigns to cfg_ in place.
    conditions_.AttachVariables(&variables_, &cfg_.scope);
    variables_.ResetRun();
    const auto start = net_.StartState(request.network);
    if (!start || words.empty()) return -1;
    cfg_.state = *start;
    path_.assign(kPathLength, 0);
    path_[0] = kPathEnd;

    bool advance = true;
    bool resumed = false;
    for (;;) {
        if (advance) {
            // The move to the next word waits until the following state begins, so a choice saved
            // there already holds the new position and a resumed one must not move again.
            cfg_.prev = cfg_.cur = cfg_.next;
            cfg_.next = std::int16_t(cfg_.next + 1);
            if (!request.segment) furthest_ = std::max<int>(furthest_, cfg_.cur);
            advance = false;
        }
        const NetState& s = states[cfg_.state];
        const bool word_test = s.type == kNetSurfaceTest || s.type == kNetPosTest;
        bool deferred = false;
        // A resumed state already has its entry on the stack and must not save a second one. A
        // word test with cut 1 or 2 puts off saving: if it succeeds, neither the choice nor the
        // cut takes place, and if it fails, the choice is saved just before the backtrack.
        if (!resumed && s.alternative == 1) {
            if (word_test && ((s.cut & 0x0F) == 1 || (s.cut & 0x0F) == 2))
                deferred = true;
            else if (!SaveChoice())
                return -1;
        }
        resumed = false;

        ++run_tries_;
        ++total_tries_;
        // Mode 0 gives up with 0 after a quarter of the run limit. Mode 1 returns the accepted
        // count at the run limit but throws at the total limit, and mode 2 throws at either.
        // run_tries_ starts from 0 in each run, while total_tries_ is not reset here.
        switch (limit_mode_) {
            case 0:
                if (run_tries_ > kRunTryLimit / 4) return 0;
                break;
            case 1:
                if (run_tries_ > kRunTryLimit) return accepted_;
                if (total_tries_ > kTotalTryLimit) throw NetTryLimitExit();
                break;
            case 2:
                if (run_tries_ > kRunTryLimit || total_tries_ > kTotalTryLimit)
                    throw NetTryLimitExit();
                break;
            default:
                break;
        }
        if (run_tries_ % 4096 == 0 && poll_abort_) poll_abort_();

        Step step = Step::kFail;
        std::int16_t go = -1;
        switch (s.type) {
            case kNetSurfaceTest:
            case kNetPosTest:
                // The path length is tested before the cut, so no choices are thrown away for a
                // state that could not be appended.
                if (WordTest(s) && ConditionHolds(request) && cfg_.path < kPathLength - 2) {
                    if (!deferred) ApplyCut(s.cut);
                    Append(cfg_.state);
                    if (s.consume == 't') advance = true;
                    go = s.successor;
                    step = Step::kGo;
                }
                break;
            case kNetPush:
                // Append comes last because it changes the path; the tests before it must all have
                // passed.
                if (!PushFailed(cfg_.state, cfg_.cur) && ConditionHolds(request) &&
                    cfg_.pop < kPopDepth - 2 && Append(cfg_.state)) {
                    popstk_[std::size_t(++cfg_.pop)] = {
                        cfg_.state, std::int16_t(s.alternative != 0 ? int(btstk_.size()) - 1 : -1),
                        cfg_.cur, cfg_.scope.head};
                    cfg_.scope.head = -1;  // a new scope for the sub-network
                    go = s.target;
                    step = Step::kGo;
                }
                break;
            case kNetJump:
                if (!ConditionHolds(request)) break;
                ApplyCut(s.cut);
                if (!request.segment && stop_) return accepted_;
                if (Append(cfg_.state)) {
                    go = s.successor;
                    step = Step::kGo;
                }
                break;
            case kNetPop: {
                if (cfg_.path >= kPathLength - 2) break;
                ApplyCut(s.cut);
                Append(cfg_.state);
                if (cfg_.pop >= 0) {
                    const PopEntry e = popstk_[std::size_t(cfg_.pop)];
                    RecordSuccess(e.push_state, e.position);
                    const NetState& push = states[e.push_state];
                    // The push state's cut takes effect only now that its sub-network has
                    // succeeded. Kind 2 closes the push's remaining alternatives but leaves the
                    // choices made inside the sub-network open.
                    switch (push.cut & 0x0F) {
                        case 1:
                            ApplyCut(1);
                            break;
                        case 2:
                            // The entry may lie under newer ones, so it is marked closed and
                            // Backtrack drops it later. The bound check covers a cut that has
                            // already shortened the stack.
                            if (e.choice >= 0 && e.choice < int(btstk_.size()))
                                btstk_[std::size_t(e.choice)].open = 0;
                            break;
                        case 3:
                            stop_ = true;
                            break;
                        default:
                            break;
                    }
                    --cfg_.pop;
                    cfg_.scope.head = e.lvar_head;
                    go = push.successor;
                    step = Step::kGo;
                    break;
                }
                RecordSuccess(*start, 0);
                if (request.segment && request.network != "autoseg2" &&
                    request.network != "autoseg3") {
                    // Collect up to five segmentations, then build them best first.
                    const int k = slot_count_ + 1;
                    slot_count_ = k;
                    // The first four paths are just stored, and leaving the case as a failure
                    // sends the search on to the next one. The fifth fills the last slot and
                    // starts the building; a sixth ends the search.
                    if (k <= 3) {
                        StoreSlot(k);
                        break;
                    }
                    if (k >= 5) return 0;
                    StoreSlot(4);
                    const std::vector<std::uint16_t> last = slots_[4].path;
                    int last_built = kNoSlot;
                    for (int i = 0; i < kPathSlots; ++i) {
                        const bool is_last = slots_[4].score >= 0;
                        const int built = BuildBestSlot();
                        if (built == kNoSlot) return -1;
                        // Slot 4 holds the path the search is standing on, so only its result can
                        // tell which choices are still useful.
                        if (is_last && slots_[4].score < 0) last_built = built;
                        if ((request.first_only && built == -2) || result_stop_) return accepted_;
                    }
                    std::copy(last.begin(), last.end(), path_.begin());
                    if (last_built >= 0)
                        while (!btstk_.empty() && btstk_.back().path > last_built)
                            btstk_.pop_back();
                    break;
                }
                const bool at_end = cfg_.cur >= end_;
                // A full parse that pops before the end of the words is no result; the search
                // backtracks from here.
                if (!request.segment && !at_end) {
                    if (request.partial_mode == -1) partial_ = true;
                    break;
                }
                path_[std::size_t(cfg_.path + 1)] = kPathEnd;
                in_search_ = false;
                const int built = builder_ ? builder_(std::span<const std::uint16_t>(
                                                 path_.data(), std::size_t(cfg_.path + 2)))
                                           : -2;
                in_search_ = true;
                if (built == -2) {
                    ++accepted_;
                    (request.segment ? chosen_score_ : furthest_) = cfg_.cur;
                }
                // Without first_only an accepted path also falls through to the backtrack, which
                // looks for further ones.
                if ((request.first_only && built == -2) || result_stop_) return accepted_;
                // The builder's result is the path index where it failed. At 12, a choice saved
                // with a path length index of 15 would keep states 0 to 12 as they are, so it is
                // dropped unseen.
                if (built >= 0)
                    while (!btstk_.empty() && btstk_.back().path > built) btstk_.pop_back();
                break;
            }
            default:
                return 0;
        }

        if (step == Step::kGo) {
            // A state that passed but names no state to go to ends the whole run with -1.
            if (go == -1) return -1;
            cfg_.state = std::uint16_t(go);
            continue;
        }
        // The state failed.
        advance = false;
        if (deferred) {
            // Saved only to be moved on at once: the backtrack below turns this entry to the next
            // alternative.
            if (!SaveChoice()) return -1;
        }
        if (!Backtrack()) return accepted_;
        resumed = true;
    }
}

}  // namespace je
