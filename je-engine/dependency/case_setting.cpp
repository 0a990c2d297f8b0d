/*
 * Chooses case frames for the links, matches dependents against the slots and picks a head arc for
 * each link. pcaseset drives the pass: clauses marked rentai wait until the other links have their
 * head arcs, then score_adnominal_arcs gives each of their arcs a new run of score records and
 * score_arc_alternatives rates the run and selects its best record. The links, case tables and
 * arcs are held by reference and must outlive the object. A score record points to its slot by
 * index into the shared slot table, so that table must stay in place during the pass.
 */
#include "je-engine/dependency/case_setting.h"

#include <limits>
#include <string>

#include "je-engine/base/wildcard.h"
#include "je-engine/rules/euc_text.h"
#include "je-engine/structure/rule_values.h"

namespace {

std::int16_t Add(std::int16_t a, int b) { return static_cast<std::int16_t>(a + b); }

constexpr std::size_t kTypeRecords = 3;

}  // namespace

// A link without the feature gives false, so a caller that negates the result treats a missing
// feature like one that does not match.
bool CaseSetting::Contains(int link, const char* name, const char* item) const {
    std::string value;
    return links_.Feature(link, name, value) && je::text_compare(value, item, ">", true) == 0;
}

// Correction for a noun tried as the object of the clause. With the base of 25 in
// score_arc_alternatives the object slot gets 23, 25 or 27 points, that is, below or above the 26
// of the subject slot.
int CaseSetting::csinf_object_score(int lower, int upper) const {
    if (Contains(lower, "csinf", "wkwo") ||
        (Contains(lower, "csinf", "wkwots") && !Contains(upper, "sem", "ts")))
        return -2;
    return Contains(upper, "sem", "oh") ? 0 : 2;
}

int CaseSetting::score_adnominal_arcs(int l) {
    // A negative firstSlot means the predicate has no slots; end then equals first, the slot loop
    // does nothing and only the three type records are made.
    const int first = cases_.firstSlot[std::size_t(l)];
    const int end = first < 0 ? first : first + cases_.linkSlotCount[std::size_t(l)];
    for (int a : arcs_.UpArcs(l)) {
        VirtualArc& arc = arcs_.Arc(std::size_t(a));
        // Copied before the next line redirects arc.selected. Each new alternative starts from
        // this score, so what earlier steps gave the arc is kept.
        const ArcScore selected = arcs_.Score(std::size_t(arc.selected));
        // The new records must follow one another from here, because the arc describes them only
        // by firstRecord and a count.
        arc.firstRecord = arc.selected = static_cast<std::int16_t>(arcs_.ScoreCount());
        int made = 0;
        for (int s = first; s < end; ++s) {
            ArcScore record;
            record.caseEntry = static_cast<std::int16_t>(s);
            record.score = selected.score;
            record.caseBonus = selected.caseBonus;
            record.name = std::string(cases_.strings.TextAt(cases_.slots[std::size_t(s)].deep));
            if (arcs_.AppendScore(record) < 0) return 1;
            ++made;
        }
        // Room for all three type records is checked at once, which is why the result of
        // AppendScore is not tested in the loop below.
        if (arcs_.ScoreCount() + kTypeRecords > DependencyArcs::kScoreCapacity) return 1;
        const std::string lowerPos = links_.PartOfSpeech(arc.lower);
        const int typeBonus = lowerPos == "XDT" || lowerPos == "KJT" || lowerPos == "KSS" ? 2 : 0;
        std::string value;
        const int ume3 = links_.Feature(arc.upper, "ume3", value) ? 23 : 0;
        for (const auto& [name, bonus] :
             {std::pair{"t2", typeBonus}, std::pair{"t3", ume3}, std::pair{"t4", 0}}) {
            ArcScore record;
            record.name = name;
            record.score = Add(selected.score, bonus);
            record.caseBonus = selected.caseBonus;
            arcs_.AppendScore(record);
            ++made;
        }
        arc.alternatives = static_cast<std::uint8_t>(made);
        score_arc_alternatives(a, l);
    }
    return 0;
}

// Rates the alternatives of arc `a`, whose lower link `l` is the clause. It needs at least one
// alternative, which the type records of score_adnominal_arcs guarantee.
void CaseSetting::score_arc_alternatives(int a, int l) {
    VirtualArc& arc = arcs_.Arc(std::size_t(a));
    std::string first = EucLiteral("が"), second = EucLiteral("を");
    const std::string ni = EucLiteral("に");
    bool passive = false, jsa = false;
    // With a voi feature and a frame marked 0 in `modified`, the roles of the markers shift: により
    // counts as the subject marker and が as the object marker. For other frames the plain pair が
    // and を is used.
    if (cases_.modified[std::size_t(l)] == 0) {
        std::string voice;
        if (links_.Feature(l, "voi", voice)) {
            first = EucLiteral("により");
            second = EucLiteral("が");
            passive = voice == "pass";
        }
        for (int down : arcs_.DownArcs(l))
            jsa = jsa || je::WildcardMatches(
                             links_.PartOfSpeech(arcs_.Arc(std::size_t(down)).lower), "JSA");
    }
    std::string dlcs;
    const bool hasDlcs = links_.Feature(l, "dlcs", dlcs);
    bool plainSubjectSeen = false;
    for (int r = arc.firstRecord; r < arc.firstRecord + arc.alternatives; ++r) {
        ArcScore& record = arcs_.Score(std::size_t(r));
        std::int16_t bonus = 0;
        if (record.caseEntry >= 0 && std::size_t(record.caseEntry) < cases_.slotCount) {
            const CaseSlot& slot = cases_.slots[std::size_t(record.caseEntry)];
            const std::vector<std::uint8_t> code = cases_.strings.CodeAt(slot.condition);
            PscoreState state;
            // The condition is tested against the noun, arc.upper, and runs before the base points
            // below are added.
            if (!code.empty()) PscoreRun(links_, code, state).Run(record.score, arc.upper);
            if (slot.kind == 1 && slot.surface >= 0) {
                // 1 is the subject marker, 2 the object marker, 3 neither. The first element that
                // fits decides, so を,が gives 2; the scan still goes on to the end to find に.
                int particleClass = 3;
                bool niSeen = false;
                std::string_view list = cases_.strings.TextAt(slot.surface);
                for (;;) {
                    const std::size_t comma = list.find(',');
                    const std::string_view element = list.substr(0, comma);
                    if (element == ni) niSeen = true;
                    if (particleClass == 3 && element == first) particleClass = 1;
                    if (particleClass == 3 && element == second) particleClass = 2;
                    if (comma == std::string_view::npos) break;
                    list.remove_prefix(comma + 1);
                }
                const std::string_view deep = cases_.strings.TextAt(slot.deep);
                if (particleClass == 1) record.score = Add(record.score, 26);
                if (particleClass == 2)
                    record.score = Add(record.score, 25 + csinf_object_score(arc.lower, arc.upper));
                if (particleClass == 3)
                    record.score =
                        Add(record.score, niSeen && jsa && !passive && deep == "ni" ? 26 : 15);
                if (!code.empty()) {
                    if (!state.action && !state.penalty) {
                        const int term = state.failure == 1   ? -6
                                         : state.failure == 2 ? state.semCredit
                                                              : 0;
                        record.score = Add(record.score, term);
                        bonus = Add(bonus, term);
                    }
                } else if (particleClass == 1) {
                    // Remembered for later alternatives only: the object rule below works when the
                    // subject slot comes earlier in slot order.
                    plainSubjectSeen = true;
                } else if (particleClass == 2 && plainSubjectSeen) {
                    // Example with plain が and を slots in that order, no csinf and a start of 0: a
                    // noun whose sem lacks oh gets 26 for が and 25 + 2 + 2 = 29 for を, so the
                    // object wins. With oh it is 26 against 25 and the subject wins.
                    std::string sem;
                    if (links_.Feature(arc.upper, "sem", sem) &&
                        je::text_compare(sem, "oh", ">", true) != 0)
                        record.score = Add(record.score, 2);
                }
            } else {
                // Slots of another kind or without a surface text stay well below the marked ones:
                // without a condition they get 10 - 3 = 7, or -13 for acc.
                record.score = Add(record.score, record.name == "acc" ? -10 : 10);
                if (code.empty()) {
                    record.score = Add(record.score, -3);
                } else {
                    if (!state.action) {
                        const int term = state.failure == 1   ? -10
                                         : state.failure == 2 ? state.semCredit
                                                              : 0;
                        record.score = Add(record.score, term);
                        bonus = Add(bonus, term);
                    }
                    if (record.name == "fkph" || record.name == "yori")
                        record.score = Add(record.score, -100);
                }
            }
        }
        if (hasDlcs && je::text_compare(dlcs, record.name, ">", true) == 0)
            record.score = Add(record.score, -50);
        // This replaces the caseBonus copied from the old record; only the term from the slot's
        // condition is kept.
        record.caseBonus = bonus;
    }
    int best = arc.firstRecord;
    // The comparison is strict, so of equal scores the earliest record wins and slots go before
    // the type records.
    for (int r = arc.firstRecord; r < arc.firstRecord + arc.alternatives; ++r)
        if (arcs_.Score(std::size_t(r)).score > arcs_.Score(std::size_t(best)).score) best = r;
    arc.selected = static_cast<std::int16_t>(best);
    ArcScore& chosen = arcs_.Score(std::size_t(best));
    if (chosen.caseEntry >= 0 && std::size_t(chosen.caseEntry) < cases_.slotCount)
        chosen.name =
            std::string(cases_.strings.TextAt(cases_.slots[std::size_t(chosen.caseEntry)].deep));
}

int CaseSetting::pcaseset(const std::vector<int>& bottomUp) {
    // Slot numbers left from an earlier pass would point into tables that are now filled
    // differently.
    for (std::size_t r = 0; r < arcs_.ScoreCount(); ++r) arcs_.Score(r).caseEntry = -1;
    CaseMatcher matcher(links_, cases_, arcs_);
    for (int b : bottomUp) {
        // 0xFF asks for a frame to be chosen here; with another value the link is matched with the
        // slots it already has. If no frame can be chosen the link is skipped without an error.
        bool match = cases_.modified[std::size_t(b)] != 0xFF;
        if (!match) match = frames_.choose_case_frame(b, links_.CaseFrameReference(b)) == 0;
        if (match && matcher.case_match_dependents(b) != 0) return 1;
    }
    std::vector<int> adnominal;
    for (int b : bottomUp) {
        std::string kkr;
        if (links_.Feature(b, "kkr", kkr) && kkr == "rentai")
            adnominal.push_back(b);
        else
            arcs_.choose_head_arc(b, &cases_);
    }
    // All adnominal clauses are scored before one of them chooses its head arc. A failure here
    // returns with none of them chosen.
    for (int b : adnominal)
        if (score_adnominal_arcs(b) != 0) return 1;
    for (int b : adnominal) arcs_.choose_head_arc(b, &cases_);
    return 0;
}
