/*
 * Picks one head for each modifier from the scored arcs and writes the result into the network.
 * The passive mark comes first, then arc setting, then case matching, which can rename arcs and
 * tie them to slots. The choice of heads reads the scores left by both. Only after a successful
 * choice are words moved under their heads, case positions recorded and ambiguous words marked.
 * The chosen arcs and the outcome are reset at the start of each run, and the steps share the arc
 * tables through the selected score record of each arc.
 */
#include "je-engine/dependency/dependency_analysis.h"

#include <algorithm>

#include "je-engine/base/wildcard.h"
#include "je-engine/rules/euc_text.h"

namespace {

constexpr int kConflictPenalty = 100;

bool FirstList(const NetworkLinks& links, int link) {
    const std::string pos = links.PartOfSpeech(link);
    for (const char* pattern : {"D*", "K*", "JSA", "MSA", "v*", "XDT"})
        if (je::WildcardMatches(pos, pattern)) return true;
    return false;
}

// A head is exempt only when its "crsck" feature exists and is "no"; a missing feature gives
// false.
bool CrossingExempt(const NetworkLinks& links, int head) {
    std::string value;
    return links.Feature(head, "crsck", value) && value == "no";
}

// Label of a chosen arc's case and the head property that keeps the
// dependent's position.
struct CasePosition {
    const char* label;
    const char* property;
};
// The label is compared with the name of an arc's selected score, so an arc named "ga" writes the
// property NUMga.
constexpr CasePosition kCasePositions[] = {{"ga", "NUMga"},   {"wo", "NUMwo"},  {"ha", "NUMha"},
                                           {"ni", "NUMni"},   {"he", "NUMhe"},  {"de", "NUMde"},
                                           {"agk", "NUMagk"}, {"ags", "NUMags"}};

}  // namespace

// Flattens the arcs into a candidate list grouped by modifier, makes a greedy first choice, then
// lets arc_set_search choose over the adjusted scores. Returns 1 when the final set does not have
// one arc for each modifier that has arcs; with no such modifier it returns 0 and chooses nothing.
int DependencyAnalysis::ChooseHeads(const NetworkLinks& links, const std::vector<int>& bottomUp) {
    std::vector<HeadCandidate> candidates;
    std::vector<int> arcOf;
    std::vector<int> modifiers;
    for (int m : bottomUp) {
        std::vector<int> ups = arcs_->UpArcs(m);
        // A link without upward arcs needs no head and must not count as a modifier, or the size
        // checks at the end would fail.
        if (ups.empty()) continue;
        modifiers.push_back(m);
        // Best first; equal scores keep their order.
        std::stable_sort(ups.begin(), ups.end(), [&](int a, int b) {
            return arcs_->Score(std::size_t(arcs_->Arc(std::size_t(a)).selected)).score >
                   arcs_->Score(std::size_t(arcs_->Arc(std::size_t(b)).selected)).score;
        });
        for (int a : ups) {
            const VirtualArc& arc = arcs_->Arc(std::size_t(a));
            HeadCandidate c;
            c.modifier = arc.lower;
            c.head = arc.upper;
            c.modifierPosition = links.WordPosition(arc.lower);
            c.headPosition = links.WordPosition(arc.upper);
            c.score = arcs_->Score(std::size_t(arc.selected)).score;
            c.firstList = FirstList(links, arc.lower);
            c.headExempt = CrossingExempt(links, arc.upper);
            candidates.push_back(c);
            // Runs parallel to candidates, so that a candidate index from the search can be turned
            // back into an arc index.
            arcOf.push_back(a);
        }
    }
    // First pass: in order, the best candidate that crosses nothing kept so
    // far; each given-up candidate loses 100 for the final choice.
    std::vector<int> kept;
    std::size_t at = 0;
    for (int m : modifiers) {
        const std::size_t begin = at;
        while (at < candidates.size() && candidates[at].modifier == m) ++at;
        int chosen = -1;
        for (std::size_t i = begin; i < at && chosen < 0; ++i) {
            const bool crosses = std::any_of(kept.begin(), kept.end(), [&](int k) {
                return arc_crosses(candidates[std::size_t(k)], candidates[i]);
            });
            // Only candidates tried before the chosen one are lowered. With scores 250, 240 and
            // 200, if the first crosses a kept arc and the second does not, the group becomes 150,
            // 240 and 200.
            if (crosses)
                candidates[i].score = std::int16_t(candidates[i].score - kConflictPenalty);
            else
                chosen = int(i);
        }
        // Every candidate crosses something, so the best one is kept anyway; all of the group have
        // lost 100 by now.
        if (chosen < 0) chosen = int(begin);
        kept.push_back(chosen);
    }
    std::vector<int> selection = arc_set_search(candidates, int(modifiers.size()));
    // An empty search result falls back to the first pass, which holds one candidate per modifier
    // but may contain crossings.
    if (selection.empty()) selection = kept;
    // Removes the marks of an earlier choice while keeping the other flag bits, since Count trusts
    // this flag.
    for (std::size_t i = 0; i < arcs_->ArcCount(); ++i)
        arcs_->Arc(i).flags = std::uint8_t(arcs_->Arc(i).flags & ~kArcChosen);
    chosen_.clear();
    for (int s : selection) {
        const int a = arcOf[std::size_t(s)];
        arcs_->Arc(std::size_t(a)).flags |= kArcChosen;
        chosen_.push_back(
            {candidates[std::size_t(s)].modifier, candidates[std::size_t(s)].head, a});
    }
    // Sorted by modifier link because apply_chosen_arcs walks the list backwards, from the highest
    // link down.
    std::sort(chosen_.begin(), chosen_.end(),
              [](const ChosenArc& a, const ChosenArc& b) { return a.modifier < b.modifier; });
    bool crossing = false;
    for (std::size_t i = 0; i < selection.size(); ++i)
        for (std::size_t j = i + 1; j < selection.size(); ++j)
            crossing = crossing || arc_crosses(candidates[std::size_t(selection[i])],
                                               candidates[std::size_t(selection[j])]);
    // A crossing or a rescue makes the result incomplete but is not an error; only a wrong number
    // of arcs makes the function fail.
    outcome_.complete = !crossing && chosen_.size() == modifiers.size() && !arcs_->Rescue();
    return chosen_.size() == modifiers.size() ? 0 : 1;
}

void DependencyAnalysis::apply_chosen_arcs(NetworkLinks& links) {
    for (auto it = chosen_.rbegin(); it != chosen_.rend(); ++it) {
        const VirtualArc& arc = arcs_->Arc(std::size_t(it->arc));
        const ArcScore& record = arcs_->Score(std::size_t(arc.selected));
        // A modifier already under its chosen head is not moved, so its present label is left as
        // it is.
        if (links.Parent(it->modifier) != it->head)
            links.MoveUnder(it->modifier, it->head, record.name);
        std::string kkr;
        if (links.Feature(it->modifier, "kkr", kkr) && kkr == "rentai")
            // A noun in one of the clause's case slots is its object;
            // otherwise the clause only describes it.
            links.SetProperty(it->modifier, "gscs", record.caseEntry >= 0 ? "ob" : "ar", 1);
    }
}

void DependencyAnalysis::record_case_positions(NetworkLinks& links,
                                               const std::vector<int>& bottomUp) {
    for (int head : bottomUp)
        for (int a : arcs_->DownArcs(head)) {
            const VirtualArc& arc = arcs_->Arc(std::size_t(a));
            const ArcScore& record = arcs_->Score(std::size_t(arc.selected));
            // Looks at every downward arc, whether chosen or not, and leaves out those whose
            // selected score is negative.
            if (record.score < 0) continue;
            for (const CasePosition& c : kCasePositions) {
                if (record.name != c.label) continue;
                std::string ldcs;
                // The name "de" alone is not enough: the dependent's "ldcs" feature must also
                // contain "de".
                if (record.name == "de" &&
                    !(links.Feature(arc.lower, "ldcs", ldcs) && je::WildcardMatches(ldcs, "*de*")))
                    continue;
                links.SetProperty(head, c.property, std::to_string(links.WordPosition(arc.lower)),
                                  1);
            }
        }
}

// Counts heads that have at least one chosen case dependent, and those whose chosen case
// dependents all sit in a slot. A head with two such dependents, one of them slotted, adds 1 to
// predicates and nothing to predicatesSlotted.
void DependencyAnalysis::Count(const std::vector<int>& bottomUp,
                               const std::vector<bool>& caseArcs) {
    outcome_.modifiers = int(chosen_.size());
    for (int p : bottomUp) {
        int dependents = 0, slotted = 0;
        for (int a : arcs_->DownArcs(p)) {
            const VirtualArc& arc = arcs_->Arc(std::size_t(a));
            if (!(arc.flags & kArcChosen)) continue;
            // Arcs beyond the list taken before case matching are not counted as case arcs.
            if (std::size_t(a) >= caseArcs.size() || !caseArcs[std::size_t(a)]) continue;
            const ArcScore& record = arcs_->Score(std::size_t(arc.selected));
            ++dependents;
            if (record.caseEntry >= 0) ++slotted;
        }
        if (dependents == 0) continue;
        ++outcome_.predicates;
        if (slotted == dependents) ++outcome_.predicatesSlotted;
    }
}

// Works on the same case tables as dependency_analysis, through a link view made for this call
// alone.
int DependencyAnalysis::PMODVPAT(::PropArea& area, je::NetworkOutput& output, std::string_view text,
                                 const std::function<int(std::string_view)>& variable) {
    NetworkLinks links(area, output);
    return CaseFrames(*cases_, links).PMODVPAT(text, variable);
}

int DependencyAnalysis::dependency_analysis(::PropArea& area, je::NetworkOutput& output) {
    outcome_ = {};
    chosen_.clear();
    // Frames marked as modified survive into this run; the others are dropped so that they can be
    // chosen again.
    cases_->ForgetUnchangedFrames();
    for (int l = 0; l < output.count && l < int(output.records.size()); ++l)
        output.records[std::size_t(l)].ambiguous = 0;
    NetworkLinks links(area, output);
    // Comes before arc setting and case matching so that the "voi" property is already there while
    // they run.
    mark_passive_predicates(links);
    ArcSetting setting(links, *arcs_, variables_, programs_);
    // A failure here leaves the outcome marked as not analysed, while the later failures return -1
    // with it marked as analysed.
    if (setting.patcharc() != 0) return -1;
    outcome_.analysed = true;
    outcome_.rescue = arcs_->Rescue();
    const std::vector<int>& bottomUp = setting.BottomUp();
    // Case matching renames the arcs it fits into a slot: the case
    // dependents are those the programs named so.
    std::vector<bool> caseArcs(arcs_->ArcCount());
    // Must be read before pcaseset, which may replace these names by case labels such as "ga".
    // Count could then no longer tell which arcs began as case arcs.
    for (std::size_t a = 0; a < caseArcs.size(); ++a) {
        const std::string& name = arcs_->Score(std::size_t(arcs_->Arc(a).selected)).name;
        caseArcs[a] = name == "kaku" || name == "skaku";
    }
    if (CaseSetting(links, *cases_, *arcs_).pcaseset(bottomUp) != 0) return -1;
    if (ChooseHeads(links, bottomUp) != 0) return -1;
    Count(bottomUp, caseArcs);
    apply_chosen_arcs(links);
    record_case_positions(links, bottomUp);
    mark_ambiguous_words(output);
    return 0;
}

void DependencyAnalysis::mark_ambiguous_words(je::NetworkOutput& output) const {
    for (int link : arcs_->AmbiguousLinks(output.count))
        if (std::size_t(link) < output.records.size())
            output.records[std::size_t(link)].ambiguous = 1;
}

// Sets "voi" to "pass" on a D* or MSA link that has an "aux" child whose surface is exactly one of
// the four passive forms; a longer surface that merely contains one does not match. One such child
// is enough, so the search stops there.
void DependencyAnalysis::mark_passive_predicates(NetworkLinks& links) {
    static const std::string kPassive[] = {EucLiteral("れ"), EucLiteral("られ"), EucLiteral("れる"),
                                           EucLiteral("られる")};
    for (int l = 0; l < links.Count(); ++l) {
        if (!je::WildcardMatches(links.PartOfSpeech(l), "D*") && links.PartOfSpeech(l) != "MSA")
            continue;
        for (const auto& [label, child] : links.Children(l)) {
            if (label != "aux") continue;
            const std::string surface = links.Surface(child);
            if (std::find(std::begin(kPassive), std::end(kPassive), surface) == std::end(kPassive))
                continue;
            links.SetProperty(l, "voi", "pass", 0);
            break;
        }
    }
}
