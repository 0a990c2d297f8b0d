/*
 * Chooses, for the links of a sentence network, the heads they are tied to, and records the arcs
 * and scores in arcs_. patcharc drives the work: it lists the links children first, gathers the
 * head candidates of each, and then either runs the link's stored program over them or sets a
 * plain "asis" arc to the nearest one. arcs_ also carries the stop and rescue states that the
 * steps share. An ArcSettingExit that reaches patcharc, or a failed plain arc, discards the work
 * so far for arc_rescue.
 */
#include "je-engine/dependency/arc_setting.h"

#include <charconv>

#include "je-engine/base/wildcard.h"

namespace {

constexpr const char* kStructureLabels[] = {"sent", "parag", "ins", "ins0", "paragl", "psc*"};

// Returns whether the feature exists, not whether it is a number: "3" gives 3, while text without
// leading digits gives true with level 0.
bool ReadLevel(const NetworkLinks& links, int link, int& level) {
    std::string value;
    if (!links.Feature(link, "kpmlvl", value)) return false;
    level = 0;
    std::from_chars(value.data(), value.data() + value.size(), level);
    return true;
}

}  // namespace

// The first parentless link of kind 1, or -1 when there is none.
int find_root_link(const NetworkLinks& links) {
    for (int l = 0; l < links.Count(); ++l)
        if (links.Kind(l) == 1 && links.Parent(l) < 0) return l;
    return -1;
}

// Order 0 lists children before their parent, order 1 the parent first. For root 0 with children 1
// and 2, and 3 below 1, they give 3 1 2 0 and 0 1 3 2. A property keeps just the links whose value
// for it is "rentai", though the walk still passes through the others. A negative root or another
// order gives an empty list.
std::vector<int> make_exec_list(const NetworkLinks& links, int root, int order,
                                std::string_view property) {
    std::vector<int> list;
    if (root < 0 || (order != 0 && order != 1)) return list;
    auto listed = [&](int link) {
        if (property.empty()) return true;
        std::string value;
        return links.Feature(link, property, value) && value == "rentai";
    };
    // Iterative walk; a link met twice (a loop) ends it.
    std::vector<bool> seen(std::size_t(links.Count()), false);
    struct Frame {
        int link;
        std::size_t next;
    };
    std::vector<Frame> stack{{root, 0}};
    seen[std::size_t(root)] = true;
    if (order == 1 && listed(root)) list.push_back(root);
    while (!stack.empty()) {
        // This reference is invalid once push_back grows the stack, so next is advanced before the
        // push and top is not used after it.
        Frame& top = stack.back();
        const auto children = links.Children(top.link);
        if (top.next < children.size()) {
            const int child = children[top.next++].second;
            // A child that names another link as its parent breaks the tree as well. The last link
            // listed is dropped too: with 3 and 1 listed, only 3 is returned.
            if (seen[std::size_t(child)] || links.Parent(child) != top.link) {
                // The tree is broken here: the list stops before it.
                if (!list.empty()) list.pop_back();
                return list;
            }
            seen[std::size_t(child)] = true;
            if (order == 1 && listed(child)) list.push_back(child);
            stack.push_back({child, 0});
            continue;
        }
        if (order == 0 && listed(top.link)) list.push_back(top.link);
        stack.pop_back();
    }
    return list;
}

// Climbs from parent to parent, nearest first, while the current link has kind 0. The first link
// of another kind is still added and ends the climb, and a start of another kind has no
// candidates. The size limit ends a climb that runs in a loop.
std::vector<int> ArcSetting::link_head_candidates(int link) const {
    std::vector<int> heads;
    int left = link;
    while (links_.Kind(left) == 0) {
        const int parent = links_.Parent(left);
        if (parent < 0 || int(heads.size()) >= links_.Count() - 1) break;
        heads.push_back(parent);
        left = parent;
    }
    return heads;
}

// True when x has the higher level. A kpmlvl feature goes before the stored level on both sides. A
// stored 255 for x counts as 0 only if y has no feature: against a y feature of 2 it stays 255 and
// stops, against a stored 4 it is 0 and does not.
bool ArcSetting::head_level_stops(int x, int y) const {
    const int yStored = links_.Node(y).level;
    int xLevel = 0, yLevel = 0;
    const bool xHas = ReadLevel(links_, x, xLevel);
    if (ReadLevel(links_, y, yLevel)) {
        if (!xHas) xLevel = links_.Node(x).level;
        return xLevel > yLevel;
    }
    if (!xHas) xLevel = links_.Node(x).level == 255 ? 0 : links_.Node(x).level;
    return xLevel > yStored;
}

// True when x stands strictly between a "parl" child d of y and d's first "nil" child f: with d at
// 2 and f at 6, position 4 stops and 6 does not. A d without "nil" ends the search unless its
// child list is full.
bool ArcSetting::parallel_span_stops(int x, int y) const {
    const int px = links_.WordPosition(x);
    for (const auto& [label, d] : links_.Children(y)) {
        if (label != "parl") continue;
        const auto below = links_.Children(d);
        for (const auto& [dLabel, f] : below)
            if (dLabel == "nil") return links_.WordPosition(d) < px && px < links_.WordPosition(f);
        if (below.size() < std::size_t(je::kLinkChildren)) return false;
    }
    return false;
}

bool ArcSetting::StructureLabelAbove(int link) const {
    for (const auto& [label, parent] : links_.Parents(link))
        for (const char* pattern : kStructureLabels)
            if (je::WildcardMatches(label, pattern)) return true;
    return false;
}

// The order of the labels matters: "sent" and "parag" are tested from the link itself, the labels
// after "ins" from the links above the insertion, if there is one. "ins" alone bars nothing.
bool ArcSetting::ProgramBarred(int link) const {
    std::vector<int> set{link};
    for (const char* pattern : kStructureLabels) {
        if (std::string_view(pattern) == "ins") {
            // An insertion is judged by what stands above it.
            const std::vector<int> up = links_.follow_labelled_arcs(set, "ins", 1);
            if (!up.empty()) set = up;
            continue;
        }
        if (!links_.follow_labelled_arcs(set, pattern, 1).empty()) return true;
    }
    return false;
}

bool ArcSetting::Asis(int x, int y) {
    arcs_.BeginCandidate(x, y);
    try {
        arcs_.arc_set_virtual("asis");
    } catch (const ArcSettingExit&) {
        return false;
    }
    return !arcs_.Stopped() && !arcs_.Rescue();
}

// Needs bottomUp_ and candidates_ as patcharc filled them. Each link with a candidate is tied to
// its nearest one, and an exit is swallowed so that one link cannot keep the rest from their arcs.
void ArcSetting::arc_rescue() {
    arcs_.Reset(links_.Count());
    arcs_.SetRescue();
    for (int x : bottomUp_) {
        const auto& heads = candidates_[std::size_t(x)];
        if (heads.empty()) continue;
        arcs_.BeginCandidate(x, heads.front());
        try {
            arcs_.arc_set_virtual("asis");
        } catch (const ArcSettingExit&) {
        }
    }
}

void ArcSetting::RunCandidates(int x, const std::vector<std::uint8_t>& program) {
    const auto& heads = candidates_[std::size_t(x)];
    KkrProgramRun run(links_, arcs_, variables_, program);
    for (std::size_t index = 0; index < heads.size() && !arcs_.Stopped(); ++index) {
        const int y = heads[index];
        arcs_.BeginCandidate(x, y);
        try {
            run.kkr_eval(0, x, y, int(index));
            // A program that did nothing for the nearest head leaves a plain arc there, ranked 20
            // lower: a score of 50 becomes 30.
            if (index == 0 && !arcs_.ActionMade() && arcs_.arc_set_virtual("asis") == 0)
                arcs_.Score(arcs_.ScoreCount() - 1).score -= 20;
        } catch (const KkrSkip&) {
            // A skip also bypasses the stop checks below, so the next head is tried in any case.
            continue;
        } catch (const ArcSettingExit&) {
            // In rescue the exit goes on to patcharc. Otherwise it ends this link alone, after a
            // plain arc, without the deduction, if the nearest head had no action yet.
            if (arcs_.Rescue()) throw;
            if (index == 0 && !arcs_.ActionMade()) {
                arcs_.BeginCandidate(x, y);
                arcs_.arc_set_virtual("asis");
            }
            return;
        }
        // Tested after the program has run for y, so a head that stops the climb still gets its
        // own turn.
        if (StructureLabelAbove(y) || head_level_stops(x, y)) return;
        if (parallel_span_stops(x, y)) return;
    }
}

// Returns 1 when there is no root or nothing to walk, and 0 otherwise, also after a rescue.
int ArcSetting::patcharc() {
    const int count = links_.Count();
    arcs_.Reset(count);
    arcs_.ClearRescue();
    bottomUp_.clear();
    candidates_.assign(std::size_t(count), {});
    const int root = find_root_link(links_);
    if (root < 0) return 1;
    bottomUp_ = make_exec_list(links_, root, 0);
    if (bottomUp_.empty()) return 1;
    // Filled for all links before the first arc is set, since a rescue may start at any link and
    // needs the candidates of every one.
    for (int x : bottomUp_) {
        candidates_[std::size_t(x)] = link_head_candidates(x);
        const auto parents = links_.Parents(x);
        arcs_.SetLinkLabel(x, parents.empty() ? std::string_view() : parents.front().first);
    }
    try {
        for (int x : bottomUp_) {
            if (arcs_.Stopped()) break;
            const std::int32_t reference = links_.Node(x).rules[1];  // kkrpr
            // A value of -3 leaves the link without an arc here, -2 goes on. arc_rescue makes no
            // such exception.
            if (reference < -2) continue;
            std::vector<std::uint8_t> program;
            std::string kkr;
            if (programs_ && links_.Feature(x, "kkr", kkr))
                if (const auto stored = programs_(kkr)) pvget(*stored, program);
            const auto& heads = candidates_[std::size_t(x)];
            // The program is empty without a lookup function, a "kkr" feature or a stored entry. A
            // link without heads, such as the root, is then simply passed over.
            if (program.empty() || ProgramBarred(x)) {
                if (!heads.empty() && !Asis(x, heads.front())) {
                    arc_rescue();
                    return 0;
                }
                continue;
            }
            RunCandidates(x, program);
        }
    } catch (const ArcSettingExit&) {
        arc_rescue();
    }
    return 0;
}
