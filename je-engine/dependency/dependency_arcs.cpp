/*
 * Keeps the candidate arcs of a sentence in fixed tables: an arc joins a lower to an upper link
 * and owns a run of score records, and each link lists its arcs in slots ended by -1.
 * BeginCandidate must name the pair before the rule actions run; each sva or ava logs the counters
 * first, so that arc_undo can step back within that candidate. A full arc or score table refuses
 * once and sets a stop flag, and the next sva or ava throws into rescue mode. When the arcs are
 * set, choose_head_arc picks one per link by score.
 */
#include "je-engine/dependency/dependency_arcs.h"

#include <limits>

namespace {

constexpr std::size_t kNameLimit = 9;

}  // namespace

// The bound is inclusive, so slots of links 0 to linkCount are emptied. Labels and the rescue flag
// survive; ClearRescue is the way out of rescue mode.
void DependencyArcs::Reset(int linkCount) {
    arcCount_ = 0;
    scoreCount_ = 0;
    log_.clear();
    logFull_ = false;
    stop_ = false;
    actionMade_ = false;
    for (int link = 0; link <= linkCount && link < static_cast<int>(kLinks); ++link) {
        up_[std::size_t(link)].fill(-1);
        down_[std::size_t(link)].fill(-1);
        upCount_[std::size_t(link)] = 0;
    }
    for (VirtualArc& arc : arcs_) arc.alternatives = 0;
    for (ArcScore& score : scores_) score.mark = 0;
}

void DependencyArcs::SetLinkLabel(int link, std::string_view label) {
    labels_[std::size_t(link)] = std::string(label.substr(0, kNameLimit));
}

// Emptying the log here keeps arc_undo from reaching into the arcs of an earlier pair.
void DependencyArcs::BeginCandidate(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
    log_.clear();
    logFull_ = false;
    actionMade_ = false;
}

// The flag is set before the throw so that it still holds once the exception has been caught.
void DependencyArcs::ToRescue(const char* why) {
    rescue_ = true;
    throw ArcSettingExit(why);
}

bool DependencyArcs::Log(std::uint8_t kind) {
    // An unlogged action could not be undone: past the log's end the
    // candidate takes no further arc actions.
    if (log_.size() >= kLogCapacity) {
        logFull_ = true;
        return false;
    }
    // Must run before the action changes anything, since the entry holds the counters to return
    // to.
    log_.push_back({kind, static_cast<std::int16_t>(arcCount_),
                    static_cast<std::int16_t>(scoreCount_), upCount_[std::size_t(lower_)]});
    return true;
}

void DependencyArcs::MakeRecord(std::string_view name) {
    ArcScore& record = scores_[scoreCount_];
    record = ArcScore{};
    record.name =
        name == "asis" ? labels_[std::size_t(lower_)] : std::string(name.substr(0, kNameLimit));
    ++scoreCount_;
}

// Counts up to the first -1, so the filled slots must stay contiguous from 0.
int DependencyArcs::DownCount(int link) const {
    int n = 0;
    while (n < static_cast<int>(kLinkArcSlots) && down_[std::size_t(link)][std::size_t(n)] >= 0)
        ++n;
    return n;
}

int DependencyArcs::arc_set_virtual(std::string_view name) {
    if (stop_) ToRescue("Varcnum");
    if (arcCount_ >= kArcCapacity || scoreCount_ >= kScoreCapacity) {
        stop_ = true;
        return 1;
    }
    const std::size_t lower = std::size_t(lower_);
    // A link fills at most 18 of its 19 slots: with 18 arcs, 18 + 1 >= 19 and the call throws,
    // even in rescue mode. A full head, checked below, only refuses there.
    if (std::size_t(upCount_[lower]) + 1 >= kLinkArcSlots) ToRescue("Uvarcnum");
    const int downs = DownCount(upper_);
    if (std::size_t(downs) + 1 >= kLinkArcSlots) {
        if (rescue_) return 1;
        ToRescue("Dvarcnum");
    }
    if (logFull_ || !Log(0)) return 1;
    actionMade_ = true;
    up_[lower][std::size_t(upCount_[lower])] = static_cast<std::int16_t>(arcCount_);
    down_[std::size_t(upper_)][std::size_t(downs)] = static_cast<std::int16_t>(arcCount_);
    VirtualArc& arc = arcs_[arcCount_];
    arc.firstRecord = arc.selected = static_cast<std::int16_t>(scoreCount_);
    arc.alternatives = 1;
    arc.lower = static_cast<std::uint8_t>(lower_);
    arc.upper = static_cast<std::uint8_t>(upper_);
    arc.flags = 0;
    MakeRecord(name);
    ++arcCount_;
    ++upCount_[lower];
    return 0;
}

// Adds a record to the newest arc of the lower link, or sets a first arc when it has none.
// choose_head_arc reads an arc's records as consecutive entries from firstRecord, so alternatives
// belong right after their arc.
int DependencyArcs::arc_add_alternative(std::string_view name) {
    const std::size_t lower = std::size_t(lower_);
    if (upCount_[lower] == 0) return arc_set_virtual(name);
    if (stop_) ToRescue("Varcnum");
    VirtualArc& arc = arcs_[std::size_t(up_[lower][std::size_t(upCount_[lower] - 1)])];
    if (arc.upper != upper_) ToRescue("ava");
    if (scoreCount_ >= kScoreCapacity) {
        stop_ = true;
        return 1;
    }
    if (logFull_ || !Log(1)) return 1;
    actionMade_ = true;
    ++arc.alternatives;
    MakeRecord(name);
    return 0;
}

int DependencyArcs::arc_score_add(int value) {
    // Without an action in this candidate the last record belongs to another pair and must not be
    // scored.
    if (!actionMade_ || scoreCount_ == 0) return 0;
    ArcScore& record = scores_[scoreCount_ - 1];
    record.score = static_cast<std::int16_t>(record.score + value);
    return 0;
}

int DependencyArcs::arc_undo() {
    if (log_.empty()) return 0;
    const LogEntry entry = log_.back();
    log_.pop_back();
    // Lowering the counters is enough to drop the arc and record; their entries are overwritten by
    // the next action.
    arcCount_ = std::size_t(entry.arcs);
    scoreCount_ = std::size_t(entry.scores);
    const std::size_t lower = std::size_t(lower_);
    upCount_[lower] = entry.uvarcs;
    if (entry.kind == 1) {
        if (upCount_[lower] > 0)
            --arcs_[std::size_t(up_[lower][std::size_t(upCount_[lower] - 1)])].alternatives;
    } else {
        // upCount_ is already restored, so it indexes the slot the withdrawn arc filled. With two
        // arcs left of three, slot 2 is cleared.
        up_[lower][std::size_t(upCount_[lower])] = -1;
        const int downs = DownCount(upper_);
        if (downs > 0) down_[std::size_t(upper_)][std::size_t(downs - 1)] = -1;
    }
    return 0;
}

int DependencyArcs::arc_select_latest() {
    // An empty log means this candidate has no action left to mark.
    if (log_.empty()) return 0;
    const std::size_t lower = std::size_t(lower_);
    const int count = upCount_[lower];
    if (count == 0) return 0;
    // At most one earlier arc loses the mark, as each call moves it to the newest arc.
    for (int i = 0; i + 1 < count; ++i) {
        VirtualArc& earlier = arcs_[std::size_t(up_[lower][std::size_t(i)])];
        if (earlier.flags & kArcSlda) {
            earlier.flags =
                static_cast<std::uint8_t>(earlier.flags & ~(kArcChosen | kArcSldaKept | kArcSlda));
            break;
        }
    }
    arcs_[std::size_t(up_[lower][std::size_t(count - 1)])].flags |=
        kArcChosen | kArcSldaKept | kArcSlda;
    return 0;
}

int DependencyArcs::choose_head_arc(int link, CaseTables* cases) {
    const std::vector<int> ups = UpArcs(link);
    int best = std::numeric_limits<std::int16_t>::min();
    for (int a : ups) {
        VirtualArc& arc = arcs_[std::size_t(a)];
        if (arc.alternatives > 1) {
            // Strictly greater, so among equal alternatives the one already selected stays.
            for (int r = arc.firstRecord; r < arc.firstRecord + arc.alternatives; ++r)
                if (scores_[std::size_t(r)].score > scores_[std::size_t(arc.selected)].score)
                    arc.selected = static_cast<std::int16_t>(r);
        }
        if (scores_[std::size_t(arc.selected)].score > best)
            best = scores_[std::size_t(arc.selected)].score;
    }
    // Two passes, because the best score is known only after each arc has settled its alternative.
    std::vector<int> tied;
    for (int a : ups)
        if (scores_[std::size_t(arcs_[std::size_t(a)].selected)].score == best) tied.push_back(a);
    if (tied.empty()) return -1;
    VirtualArc& head = arcs_[std::size_t(tied.front())];
    head.flags |= kArcChosen;
    ArcScore& record = scores_[std::size_t(head.selected)];
    // Only the winner's slot is marked; a caseEntry of -1 means the record has no slot.
    if (cases != nullptr && record.caseEntry >= 0 &&
        std::size_t(record.caseEntry) < cases->slotCount)
        cases->slots[std::size_t(record.caseEntry)].used = 1;
    // The extra point is stored in the record, so a later call sees the raised score: two arcs at
    // 3 become 4 and 3.
    if (tied.size() > 1) ++record.score;
    return tied.front();
}

std::vector<int> DependencyArcs::AmbiguousLinks(int linkCount) const {
    std::vector<int> links;
    for (int link = 0; link < linkCount && link < static_cast<int>(kLinks); ++link)
        if (UpArcs(link).size() >= 2) links.push_back(link);
    return links;
}

std::vector<int> DependencyArcs::UpArcs(int link) const {
    std::vector<int> arcs;
    for (std::int16_t a : up_[std::size_t(link)]) {
        if (a < 0) break;
        arcs.push_back(a);
    }
    return arcs;
}

std::vector<int> DependencyArcs::DownArcs(int link) const {
    std::vector<int> arcs;
    for (std::int16_t a : down_[std::size_t(link)]) {
        if (a < 0) break;
        arcs.push_back(a);
    }
    return arcs;
}

// Not logged, so arc_undo does not count it as a step; a full table gives -1 without setting the
// stop flag.
int DependencyArcs::AppendScore(const ArcScore& record) {
    if (scoreCount_ >= kScoreCapacity) return -1;
    scores_[scoreCount_] = record;
    scores_[scoreCount_].name = record.name.substr(0, kNameLimit);
    return static_cast<int>(scoreCount_++);
}
