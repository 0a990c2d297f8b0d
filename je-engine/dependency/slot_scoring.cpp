/*
 * Weighs a dependent against one case slot of its predicate by adding up small signed terms.
 * slot_match_score first wants the particle in the slot's surface list or, failing that, the
 * alternative in its arc cases, and then lets RunConditions add what the slot's compiled
 * conditions yield. The other scoring methods are separate terms that only read the links and slot
 * tables. Marks and the case bonus gather in the shared SlotMatchState across calls, and nothing
 * here resets them. Japanese literals pass through EucLiteral because the particles and slot texts
 * are compared in that encoding.
 */
#include "je-engine/dependency/slot_scoring.h"

#include <array>
#include <vector>

#include "je-engine/base/wildcard.h"
#include "je-engine/rules/euc_text.h"
#include "je-engine/structure/rule_values.h"

namespace {

// The items are views into `list`, which must outlive them. An empty list gives no items, but
// "a,,b" gives three, the middle one empty.
std::vector<std::string_view> Split(std::string_view list) {
    std::vector<std::string_view> items;
    if (list.empty()) return items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        items.push_back(
            list.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) return items;
        start = comma + 1;
    }
}

// Whole items are compared, so a particle that is merely part of a longer item does not match. An
// empty list matches nothing, not even an empty item.
bool InList(std::string_view list, std::string_view item) {
    for (std::string_view element : Split(list))
        if (element == item) return true;
    return false;
}

// The sum is formed as int and cut back to 16 bits, so it wraps rather than stopping at the
// limits.
std::int16_t Add(std::int16_t a, int b) { return static_cast<std::int16_t>(a + b); }

}  // namespace

// text_compare answers 0 when the comparison holds; a link without the property counts as not
// containing the item.
bool SlotScorer::PropertyContains(int link, std::string_view name, std::string_view item) const {
    std::string value;
    return Has(link, name, value) && je::text_compare(value, item, ">", true) == 0;
}

// The extra condition has priority: if one of its actions ran, the slot's own condition is
// skipped. Otherwise the own condition runs with a new state, so a failure of the extra one costs
// nothing by itself. A negative offset means there is no such condition.
void SlotScorer::RunConditions(const CaseSlot& slot, std::int16_t& score, int d) {
    bool extraActed = false;
    if (slot.extraCondition >= 0) {
        // PscoreRun only holds a span of the bytes, so the vector must stay alive until Run
        // returns.
        const std::vector<std::uint8_t> code = cases_.strings.CodeAt(slot.extraCondition);
        PscoreState extra;
        PscoreRun(links_, code, extra).Run(score, d);
        extraActed = extra.action;
    }
    if (extraActed || slot.condition < 0) return;
    const std::vector<std::uint8_t> code = cases_.strings.CodeAt(slot.condition);
    PscoreState main;
    PscoreRun(links_, code, main).Run(score, d);
    // An action has already changed the score, and a penalty whose condition failed is simply not
    // due; neither case gets a further term.
    if (main.action || main.penalty) return;
    // A plain failure costs 10 and a partial sem match gives its credit, for example 3. The term
    // goes into both the score and the case bonus, so the bonus is a part of the score and not an
    // addition to it.
    const int term = main.failure == 1 ? -10 : main.failure == 2 ? main.semCredit : 0;
    score = Add(score, term);
    state_.caseBonus = Add(state_.caseBonus, term);
}

// `score` is cleared before any check, so it is 0 whenever 1 is returned. A slot that agrees is
// marked even if its final score is negative.
int SlotScorer::slot_match_score(int d, int slotIndex, std::string_view alternativeParticle,
                                 std::string_view caseParticle, bool reduced, std::int16_t& score,
                                 int p) {
    score = 0;
    if (slotIndex < 0 || std::size_t(slotIndex) >= cases_.slotCount) return 1;
    const CaseSlot& slot = cases_.slots[std::size_t(slotIndex)];
    if (slot.surface < 0) return 1;
    const std::string_view surface = cases_.strings.TextAt(slot.surface);
    const std::string_view deep = cases_.strings.TextAt(slot.deep);
    bool surfaceMatched = false;
    // For a kind 1 slot, a particle recorded as deleted for `p` cannot match by surface, but the
    // slot can still be taken through its arc cases below.
    if (!(slot.kind == 1 && cases_.surface_case_deleted(p, caseParticle) == 1) &&
        InList(surface, caseParticle)) {
        surfaceMatched = true;
        state_.matched[std::size_t(slotIndex)] = 1;
        // `reduced` moves each amount 5 towards zero: 20 becomes 15, 10 becomes 5 and -20 becomes
        // -15. Kinds other than 1 and 2 are thus accepted at a cost.
        const int byKind = slot.kind == 1   ? (reduced ? 15 : 20)
                           : slot.kind == 2 ? (reduced ? 5 : 10)
                                            : (reduced ? -15 : -20);
        score = Add(score, byKind);
        // These deductions stack: a kind 2 slot with deep case "ga" taken by に can fall to 10 - 50
        // - 20 - 20 = -80.
        if (!deep.empty() && PropertyContains(p, "dlcs", deep)) score = Add(score, -50);
        if (deep == "ga" && caseParticle == EucLiteral("に")) {
            const std::string pos = links_.PartOfSpeech(d);
            if (pos == "MSJ" || pos == "MJO") score = Add(score, -20);
            if (PropertyContains(p, "uhpsub", "nonni")) score = Add(score, -20);
        }
    }
    if (!surfaceMatched) {
        // A match through the arc cases earns a flat 20, whatever the slot's kind and `reduced`,
        // and skips the deep-case deductions.
        if (slot.arcCases < 0 || !InList(cases_.strings.TextAt(slot.arcCases), alternativeParticle))
            return 1;
        state_.matched[std::size_t(slotIndex)] = 1;
        score = Add(score, 20);
    }
    RunConditions(slot, score, d);
    return 0;
}

// The whole particle must equal a listed one, so unlisted combinations fall through to 0. `topic`
// is written for class 1 only and otherwise keeps the caller's text.
int SlotScorer::particle_class(int d, std::string_view arcName, int p, std::string& topic) const {
    const std::string particle = links_.Particle(d);
    for (const char* t :
         {"は", "も", "でも", "こそ", "さえ", "だけ", "しか", "すら", "のみ", "など"}) {
        if (particle == EucLiteral(t)) {
            topic = particle;
            return 1;
        }
    }
    std::string value;
    if (particle == EucLiteral("の")) {
        // The arc name is tested before the predicate, so "skaku" gives 2 even if `p` has mdl or
        // asp. For those two only presence counts, not the value.
        if (arcName == "skaku") return 2;
        if (Has(p, "mdl", value)) return 5;
        return Has(p, "asp", value) ? 5 : 4;
    }
    if (particle == EucLiteral("による")) return 3;
    if (particle == EucLiteral("まで")) return 6;
    if (particle == EucLiteral("Ｗ")) return 7;
    if (particle == EucLiteral("ＧＷ")) return 8;
    return 0;
}

// Gives a term only if the predicate is not passive, this slot's deep case is "ha" or "ga", and
// another kind 1 slot of `p` takes に. `slotIndex` must be a valid slot, as it is used unchecked.
int SlotScorer::passive_ni_agent_score(int p, int d, int slotIndex) const {
    std::string voice;
    if (Has(p, "voi", voice) && voice == "pass") return 0;
    const std::string_view deep = cases_.strings.TextAt(cases_.slots[std::size_t(slotIndex)].deep);
    if (deep != "ha" && deep != "ga") return 0;
    const int first = cases_.firstSlot[std::size_t(p)];
    bool otherNi = false;
    // A negative first slot means `p` has no slots, and the loop does not start.
    for (int s = first; first >= 0 && s < first + cases_.linkSlotCount[std::size_t(p)]; ++s) {
        const CaseSlot& other = cases_.slots[std::size_t(s)];
        if (s != slotIndex && other.kind == 1 &&
            InList(cases_.strings.TextAt(other.surface), EucLiteral("に")))
            otherNi = true;
    }
    if (!otherNi) return 0;
    return PropertyContains(d, "sem", "oh") ? 2 : -2;
}

// Applies to a "ha" slot of a predicate whose pos is "DWG" or begins with K. The order of tests
// matters: a dependent without pos gets 1 at once, and "MCN" gets -1 even if its surface is one of
// the words accepted further down.
int SlotScorer::topic_noun_score(int p, int d, std::string_view particle, int slotIndex) const {
    std::string pos;
    const bool predicateFits =
        Has(p, "pos", pos) && (pos == "DWG" || je::WildcardMatches(pos, "K*"));
    if (!predicateFits || cases_.strings.TextAt(cases_.slots[std::size_t(slotIndex)].deep) != "ha")
        return 0;
    if (particle != EucLiteral("は")) return -3;
    std::string dependentPos;
    if (!Has(d, "pos", dependentPos)) return 1;
    if (dependentPos == "MCN") return -1;
    const std::string surface = links_.Surface(d);
    if (links_.PartOfSpeech(d) == "MFT" || surface == EucLiteral("こと") ||
        surface == EucLiteral("事") || surface == EucLiteral("の"))
        return 1;
    return -1;
}

int SlotScorer::dwg_topic_score(int p, int slotIndex) const {
    std::string pos;
    return Has(p, "pos", pos) && pos == "DWG" &&
                   cases_.strings.TextAt(cases_.slots[std::size_t(slotIndex)].deep) == "ha"
               ? -14
               : 0;
}

int particle_ni_no_score(std::string_view particle) {
    if (particle == EucLiteral("に")) return -8;
    if (particle == EucLiteral("の")) return 1;
    return 0;
}

// When と is sought, と引 is accepted as well. With several candidates the first in slot order wins.
int SlotScorer::MarkedDependent(int p, std::string_view particle) const {
    const bool to = particle == EucLiteral("と");
    for (const auto& [label, child] : links_.Children(p)) {
        if (label != "kaku" && label != "kkaku") continue;
        const std::string marker = links_.Particle(child);
        if (marker == particle || (to && marker == EucLiteral("と引"))) return child;
    }
    return -1;
}

// The first test that applies decides the result, added to the csinf deductions collected before
// it; reordering the returns changes scores.
int SlotScorer::topic_slot_score(std::string_view topic, std::string_view slotSurface, int d,
                                 int p) const {
    const bool ga = slotSurface == EucLiteral("が");
    const bool wo = slotSurface == EucLiteral("を");
    if (!ga && !wo) return 0;
    // Follows the first vhrt child downwards, and all later lookups use the link reached. The hop
    // limit ends the walk even if the arcs form a circle.
    for (int hops = 0; hops < static_cast<int>(CaseTables::kLinkCount); ++hops) {
        int next = -1;
        for (const auto& [label, child] : links_.Children(p))
            if (label == "vhrt") {
                next = child;
                break;
            }
        if (next < 0) break;
        p = next;
    }
    int score = 0;
    // The two を deductions are tested separately and can add up to -6.
    if (wo && PropertyContains(p, "csinf", "wkwo")) score -= 3;
    if (wo && PropertyContains(p, "csinf", "wkwots") && !PropertyContains(d, "sem", "ts"))
        score -= 3;
    if (ga && PropertyContains(p, "csinf", "wkwogw")) score -= 3;

    const bool isWa = topic == EucLiteral("は");
    std::string value;
    const bool hasSem = Has(d, "sem", value);
    // This must come before the next lookups, which reuse `value` and would overwrite the sem
    // text.
    const bool person = hasSem && je::text_compare(value, "oh", ">", true) == 0;
    std::string pos;
    const bool plainNoun = !Has(d, "msa", value) && Has(d, "pos", pos) &&
                           (pos == "MSA" || pos == "MST" || pos == "MSW");
    const int toDependent = MarkedDependent(p, EucLiteral("と"));
    const int woDependent = MarkedDependent(p, EucLiteral("を"));
    const int position = links_.WordPosition(d);

    if (hasSem && person) return score + (ga ? 2 : 0);
    // The dependent has sem but is not a person. For を, another を dependent outweighs the noun
    // test, so a plain noun then gets -4 and not 9.
    if (hasSem) {
        if (ga) return score;
        if (woDependent >= 0) return score - 4;
        if (plainNoun) return score + 9;
        if (!(isWa && toDependent >= 0)) return score + 2;
        const std::string ePos = links_.PartOfSpeech(toDependent);
        const bool predicate =
            je::WildcardMatches(ePos, "D*") || je::WildcardMatches(ePos, "K*") || ePos == "XDT";
        return score + (predicate ? -20 : 2);
    }
    // From here on the dependent has no sem.
    if (ga) {
        if (isWa && toDependent >= 0) return score + 7;
        if (isWa) {
            for (const auto& [label, child] : links_.Children(p)) {
                const std::string marker = links_.Particle(child);
                // Only a child that stands later in the sentence than `d` counts.
                if (label == "kkaku" &&
                    (marker == EucLiteral("について") || marker == EucLiteral("関する")) &&
                    links_.WordPosition(child) > position)
                    return score + 3;
            }
        }
        return score;
    }
    if (woDependent >= 0) return score - 4;
    if (isWa && toDependent >= 0) return score - 7;
    if (plainNoun) return score + 2;
    // A predicate without voi gives 2 as soon as some kaku or kkaku child follows the topic.
    if (isWa && !Has(p, "voi", value)) {
        for (const auto& [label, child] : links_.Children(p))
            if ((label == "kaku" || label == "kkaku") && links_.WordPosition(child) > position)
                return score + 2;
    }
    // Of the を cases that get this far, only は without an "imp" type leaves the score unchanged.
    if (isWa && Has(p, "type", value) && value.starts_with("imp")) return score + 2;
    if (!isWa) return score + 2;
    return score;
}
