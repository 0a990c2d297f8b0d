/*
 * Scores the dependents of a predicate against its case slots and writes the outcome into the
 * score records of their arcs. case_match_dependents walks the predicate's down arcs and sends a
 * dependent either to MatchAssumed, which tries several markers in place of its particle, or to
 * MatchOwn, which uses the particle it has. Both note the result per slot in fits_ and add the
 * arc's former score, so adjustments made earlier are carried along. The predicate's slots must
 * have been built before, and an arc's alternatives must lie in neighbouring records.
 */
#include "je-engine/dependency/case_matching.h"

#include <limits>
#include <vector>

#include "je-engine/base/wildcard.h"
#include "je-engine/dependency/case_patterns.h"
#include "je-engine/rules/euc_text.h"

namespace {

// Starting value for a search with a strict comparison, so the first slot that fits replaces it.
constexpr std::int16_t kLowest = std::numeric_limits<std::int16_t>::min();

// The order matters: on equal scores the marker tried first stays selected. Class 3 thus prefers が
// over を, while classes 5 and 8 prefer を. An unknown class gives no markers and leaves the arc as
// it was.
std::vector<std::string> AssumedMarkers(int particleClass) {
    switch (particleClass) {
        case 1:
            return {EucLiteral("が"), EucLiteral("を"), EucLiteral("Ｆ")};
        case 2:
            return {EucLiteral("が"), EucLiteral("を"), EucLiteral("に"), EucLiteral("の")};
        case 3:
            return {EucLiteral("が"), EucLiteral("を"), EucLiteral("の")};
        case 4:
            return {EucLiteral("が")};
        case 5:
            return {EucLiteral("を"), EucLiteral("が")};
        case 6:
            return {EucLiteral("が"), EucLiteral("を"), EucLiteral("まで")};
        case 7:
            return {EucLiteral("を")};
        case 8:
            return {EucLiteral("を"), EucLiteral("が")};
        default:
            return {};
    }
}

// The sum is formed as int and cut back to 16 bits, so scores have to stay within that range.
std::int16_t Add(std::int16_t a, int b) { return static_cast<std::int16_t>(a + b); }

}  // namespace

// A slot with no deep case, or with "asis", names nothing itself; the arc then keeps its label.
std::string CaseMatcher::DeepName(int slot, std::string_view fallback) const {
    const std::string_view deep = cases_.strings.TextAt(cases_.slots[std::size_t(slot)].deep);
    if (deep.empty() || deep == "asis") return std::string(fallback);
    return std::string(deep);
}

// Compares whole entries of the comma-separated list: に is found in "に,によって", but not in "によって"
// alone. An empty list has one empty entry and so matches an empty marker.
bool CaseMatcher::SurfaceHas(int slot, std::string_view marker) const {
    std::string_view list = cases_.strings.TextAt(cases_.slots[std::size_t(slot)].surface);
    for (;;) {
        const std::size_t comma = list.find(',');
        if (list.substr(0, comma) == marker) return true;
        if (comma == std::string_view::npos) return false;
        list.remove_prefix(comma + 1);
    }
}

// Shifts every alternative by the same amount, which keeps their ranking within the arc.
void CaseMatcher::AddToArc(int arc, int amount) {
    const VirtualArc& v = arcs_.Arc(std::size_t(arc));
    for (int r = v.firstRecord; r < v.firstRecord + v.alternatives; ++r)
        arcs_.Score(std::size_t(r)).score = Add(arcs_.Score(std::size_t(r)).score, amount);
}

// For each marker, appends a record for the best slot, then records for other fitting slots that
// list the marker. The new records form one run at the end of the table, and the arc is pointed at
// it last. With a former score of -20 and slots fitting at 30 and 12, the records get 10 and -8.
void CaseMatcher::MatchAssumed(int p, int d, int arc, int particleClass, const std::string& topic,
                               const std::string& label) {
    SlotScorer scorer(links_, cases_, *state_);
    VirtualArc& v = arcs_.Arc(std::size_t(arc));
    const std::int16_t old = arcs_.Score(std::size_t(v.selected)).score;
    const int begin = static_cast<int>(arcs_.ScoreCount());
    int added = 0;
    int bestStart = begin;
    std::int16_t best = kLowest;
    const int first = cases_.firstSlot[std::size_t(p)];
    const int end = first + cases_.linkSlotCount[std::size_t(p)];
    for (const std::string& m : AssumedMarkers(particleClass)) {
        std::int16_t markerBest = kLowest;
        int bestSlot = -1;
        const int markerStart = static_cast<int>(arcs_.ScoreCount());
        for (int s = first; s < end; ++s) {
            // Clears what the previous marker left for this slot; otherwise a slot that no longer
            // fits would still count as fitted.
            fits_[std::size_t(s)] = {};
            // The scorer reports its bonus through the shared state, so it is reset before a slot
            // is scored and saved with that slot's fit afterwards.
            state_->caseBonus = 0;
            std::int16_t score = 0;
            if (scorer.slot_match_score(d, s, label, m, true, score, p) != 0) continue;
            int bonus = 0;
            if (particleClass == 1)
                bonus = scorer.topic_slot_score(topic, m, d, p);  // with the topic particle
            else if (particleClass == 5 || particleClass == 8)
                bonus = scorer.topic_slot_score("", m, d, p);
            else if (particleClass == 2)
                bonus = particle_ni_no_score(m);
            else if (particleClass == 4)
                bonus = scorer.dwg_topic_score(p, s);
            else if (particleClass == 6 && m == EucLiteral("まで") &&
                     PGETCS(links_.CasePattern(p), m) == 0)
                bonus = -2;
            if (particleClass == 1) bonus += scorer.topic_noun_score(p, d, topic, s);
            score = Add(score, bonus);
            fits_[std::size_t(s)] = {true, score, state_->caseBonus};
            if (score > best) {
                best = score;
                // A marker's best slot is written first, so the start of its records is also where
                // the best score will stand.
                bestStart = markerStart;
            }
            if (score > markerBest) {
                markerBest = score;
                bestSlot = s;
            }
        }
        if (bestSlot < 0) continue;
        // Names are kept apart within one marker only; two markers may both yield a record with
        // the same deep case.
        std::vector<std::string> names;
        const auto addRecord = [&](int s) {
            ArcScore record;
            record.score = Add(fits_[std::size_t(s)].score, old);
            record.caseBonus = fits_[std::size_t(s)].bonus;
            record.caseEntry = static_cast<std::int16_t>(s);
            record.name = DeepName(s, label);
            for (const std::string& name : names)
                if (name == record.name) return;
            // A record that could not be appended is not counted, so the number of alternatives
            // matches what is in the table.
            if (arcs_.AppendScore(record) < 0) return;
            names.push_back(record.name);
            ++added;
        };
        addRecord(bestSlot);
        for (int t = first; t < end; ++t)
            if (t != bestSlot && fits_[std::size_t(t)].fitted && SurfaceHas(t, m)) addRecord(t);
    }
    // Nothing fitted or nothing could be stored: the arc keeps its old record and label.
    if (added == 0) return;
    v.firstRecord = static_cast<std::int16_t>(begin);
    v.alternatives = static_cast<std::uint8_t>(added);
    v.selected = static_cast<std::int16_t>(bestStart);
}

// Finds the best slot for the dependent's own particle and writes it over the selected record.
// Further slots become alternatives only if they list the particle and bring a new deep case name.
void CaseMatcher::MatchOwn(int p, int d, int arc, const std::string& label) {
    SlotScorer scorer(links_, cases_, *state_);
    const std::string m = links_.Particle(d);
    std::string na;
    const bool adnominalNa = links_.Feature(p, "na", na) && na == "y";
    std::int16_t best = kLowest;
    const int first = cases_.firstSlot[std::size_t(p)];
    const int end = first + cases_.linkSlotCount[std::size_t(p)];
    for (int s = first; s < end; ++s) {
        fits_[std::size_t(s)] = {};
        state_->caseBonus = 0;
        std::int16_t score = 0;
        if (scorer.slot_match_score(d, s, label, m, false, score, p) != 0) continue;
        if (m == EucLiteral("に")) score = Add(score, scorer.passive_ni_agent_score(p, d, s));
        if (cases_.strings.TextAt(cases_.slots[std::size_t(s)].deep) == "acc" && adnominalNa)
            score = Add(score, -10);
        fits_[std::size_t(s)] = {true, score, state_->caseBonus};
        if (score > best) best = score;
    }
    int chosen = -1;
    // Takes the first slot with the best score, so the lower slot wins a tie.
    for (int s = first; s < end && chosen < 0; ++s)
        if (fits_[std::size_t(s)].fitted && fits_[std::size_t(s)].score == best) chosen = s;
    if (chosen < 0) return;
    VirtualArc& v = arcs_.Arc(std::size_t(arc));
    ArcScore& r = arcs_.Score(std::size_t(v.selected));
    const std::int16_t old = r.score;
    r.score = Add(best, old);
    r.caseBonus = fits_[std::size_t(chosen)].bonus;
    r.caseEntry = static_cast<std::int16_t>(chosen);
    r.name = DeepName(chosen, label);
    // A copy rather than the reference, since the loop below appends to the table that r refers
    // into.
    const ArcScore selected = r;

    bool moved = false;
    std::vector<std::string> names{selected.name};
    for (int t = first; t < end; ++t) {
        if (t == chosen || !fits_[std::size_t(t)].fitted || !SurfaceHas(t, m)) continue;
        const std::string name = DeepName(t, label);
        // Alternatives must follow each other, and the record behind the selected one may belong
        // to another arc. So the first new name moves the arc to the end of the table: with the
        // selected record at 7 and 20 records in use, the copy goes to 20, the alternative to 21,
        // and the arc has 2 alternatives from 20. If the copy fails, the arc stays at its old
        // place with the new score.
        if (!moved) {
            if (name == selected.name) continue;
            const int copy = arcs_.AppendScore(selected);
            if (copy < 0) return;
            v.firstRecord = v.selected = static_cast<std::int16_t>(copy);
            v.alternatives = 1;
            moved = true;
        }
        bool known = false;
        for (const std::string& n : names) known = known || n == name;
        if (known) continue;
        ArcScore record;
        record.score = Add(fits_[std::size_t(t)].score, old);
        record.caseBonus = fits_[std::size_t(t)].bonus;
        record.caseEntry = static_cast<std::int16_t>(t);
        record.name = name;
        if (arcs_.AppendScore(record) < 0) return;
        names.push_back(name);
        ++v.alternatives;
    }
}

// Favours the link between a verb and the closest dependent before it over that dependent's other
// heads. It may touch an arc that has not been matched yet; the change survives because matching
// adds the former score.
void CaseMatcher::NearestDependent(int p) {
    if (!je::WildcardMatches(links_.PartOfSpeech(p), "D*")) return;
    std::string value;
    if (links_.Feature(p, "ktpos", value) && (je::WildcardMatches(value, EucLiteral("形")) ||
                                              je::WildcardMatches(value, EucLiteral("容"))))
        return;
    const int position = links_.WordPosition(p);
    int q = -1, nearestArc = -1, nearest = 0;
    for (int a : arcs_.DownArcs(p)) {
        const int lower = arcs_.Arc(std::size_t(a)).lower;
        const int at = links_.WordPosition(lower);
        // Keeps the highest position below the predicate's: with dependents at 2, 5 and 9 and the
        // predicate at 7, the one at 5 is taken. Position 0 is passed over.
        if (at != 0 && at < position && at > nearest) {
            nearest = at;
            q = lower;
            nearestArc = a;
        }
    }
    if (q < 0) return;
    const std::vector<int> heads = arcs_.UpArcs(q);
    // With a single head there is no competing arc to weigh against.
    if (heads.size() < 2) return;
    if (links_.Feature(q, "NearFarc", value) && value == "n") return;
    // With exactly two heads the second must be a JSA. The predicate is then the first, and both
    // arcs gain below.
    if (heads.size() == 2 &&
        !je::WildcardMatches(links_.PartOfSpeech(arcs_.Arc(std::size_t(heads[1])).upper), "JSA"))
        return;
    const std::string up = links_.UpLabel(p);
    std::string fuzoku;
    const bool hasFuzoku = links_.Feature(q, "fuzoku", fuzoku);
    const bool reduced = up == "renchu" && hasFuzoku && fuzoku == EucLiteral("を");
    if (up == "vhrt" || !hasFuzoku || fuzoku == EucLiteral("は") || fuzoku == EucLiteral("と"))
        return;
    if (links_.Feature(q, "fk", value) && value == "ha") return;
    if (links_.Feature(q, "kuto", value) && value == "to") return;
    // Usually the arc to the predicate gets +15 and others get -15; with を under a "renchu"
    // predicate it is +7 and -5. A JSA head gains like the predicate instead of losing.
    const int gain = reduced ? 7 : 15;
    AddToArc(nearestArc, gain);
    for (int a : heads) {
        const int upper = arcs_.Arc(std::size_t(a)).upper;
        if (upper == p) continue;
        AddToArc(a, je::WildcardMatches(links_.PartOfSpeech(upper), "JSA") ? gain
                                                                           : (reduced ? -5 : -15));
    }
}

// Matches the dependents whose arc still carries a case label. Returns 1 when such an arc is met
// and the predicate has no slots, which happens before any score is changed; otherwise 0, also for
// predicates that take no matching.
int CaseMatcher::case_match_dependents(int p) {
    if (je::WildcardMatches(links_.PartOfSpeech(p), "INL") ||
        je::WildcardMatches(links_.PartOfSpeech(p), "F*") ||
        je::WildcardMatches(links_.UpLabel(p), "hjyg"))
        return 0;
    bool nearestDone = false;
    std::string kkr;
    const bool adnominal = links_.Feature(p, "kkr", kkr) && kkr == "rentai";
    for (int arc : arcs_.DownArcs(p)) {
        // Copied, because matching renames the record it is read from.
        const std::string label =
            arcs_.Score(std::size_t(arcs_.Arc(std::size_t(arc)).selected)).name;
        // A matched arc usually carries a deep case name afterwards and is then passed over if the
        // predicate is processed again.
        if (label != "kaku" && label != "skaku") continue;
        if (cases_.firstSlot[std::size_t(p)] == -1) return 1;
        const int d = arcs_.Arc(std::size_t(arc)).lower;
        state_->ResetMarks();
        std::string topic;
        const int particleClass =
            SlotScorer(links_, cases_, *state_).particle_class(d, label, p, topic);
        if (particleClass != 0)
            MatchAssumed(p, d, arc, particleClass, topic, label);
        else
            MatchOwn(p, d, arc, label);
        // Runs once per predicate, after its first case dependent has been matched.
        if (!nearestDone) {
            nearestDone = true;
            NearestDependent(p);
        }
        if (adnominal && links_.Particle(d) == EucLiteral("は")) AddToArc(arc, -20);
        // Read anew through the arc, since matching may have moved it to other records. A name
        // that is still "kaku" means that no slot gave a deep case, which costs 25. Together with
        // the 20 for は under a "rentai" predicate that makes -45.
        ArcScore& selected = arcs_.Score(std::size_t(arcs_.Arc(std::size_t(arc)).selected));
        if (selected.name == "kaku") selected.score = Add(selected.score, -25);
    }
    return 0;
}
