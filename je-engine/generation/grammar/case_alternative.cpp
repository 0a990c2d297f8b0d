/*
 * Lists the partners still open to a word, or marks one and runs a trial with it. Words are looked
 * up by value, but partners name each other by index, so entries must keep their positions. Marks
 * are set before the check and before the snapshot, so they outlast a refused or failed trial.
 */
#include "je-engine/generation/grammar/case_alternative.h"

#include <algorithm>

namespace je {

namespace {
int EntryOf(const std::vector<CaseFrameEntry>& entries, int word) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].word == word) return int(i);
    return -1;
}
}  // namespace

int case_alternative_try(std::vector<CaseFrameEntry>& entries, int mode, int a, int b,
                         std::vector<int>& out, int argument, const CaseTrialHooks& hooks) {
    const int ea = EntryOf(entries, a);
    if (ea < 0 || (mode != 0 && mode != 1)) return 3;
    std::vector<CasePartner>& partners = entries[std::size_t(ea)].partners;
    const std::size_t count = std::min(partners.size(), std::size_t(kCasePartnersMax));
    if (mode == 0) {
        out.clear();
        // A lone partner offers no alternative, so the list then holds only the end mark.
        if (count >= 2)
            for (std::size_t i = 0; i < count; ++i) {
                const CasePartner& p = partners[i];
                if ((p.mark & kPartnerChosen) || p.key < 0 || std::size_t(p.key) >= entries.size())
                    continue;
                out.push_back(entries[std::size_t(p.key)].word);
            }
        out.push_back(kPartnerListEnd);
        return 0;
    }
    const int eb = EntryOf(entries, b);
    if (eb < 0) return 3;
    int taken = -1;
    if (ea == eb) {
        // With scores 5, 9 and 7 and the 9 already chosen, the 7 is taken; on equal scores the
        // earlier partner stays.
        for (std::size_t i = 0; i < count; ++i)
            if (!(partners[i].mark & kPartnerChosen) &&
                (taken < 0 || partners[i].score > partners[std::size_t(taken)].score))
                taken = int(i);
        if (taken < 0) return 2;
    } else {
        for (std::size_t i = 0; i < count && taken < 0; ++i)
            if (partners[i].key == eb) taken = int(i);
        if (taken < 0) return 2;
        // Only naming a partner moves the link; picking the best one leaves it alone.
        for (std::size_t i = 0; i < count; ++i) partners[i].mark &= ~kPartnerLinked;
        partners[std::size_t(taken)].mark |= kPartnerLinked;
    }
    for (std::size_t i = 0; i < count; ++i) partners[i].mark &= ~kPartnerChosen;
    partners[std::size_t(taken)].mark |= kPartnerChosen;
    if (hooks.check && hooks.check() > 0) return 4;
    // The trial's changes to the entries are not kept.
    const std::vector<CaseFrameEntry> saved = entries;
    // Without a run hook the trial counts as successful.
    const int failed = hooks.run ? hooks.run(argument) : 0;
    entries = saved;
    return failed != 0 ? 4 : 0;
}

}  // namespace je
