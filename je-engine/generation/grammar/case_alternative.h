// Trying another case partner: the transfer's case-frame entries list for
// each word the candidate partners of its case, and a trial marks one as
// chosen and runs the transfer once with it, keeping nothing of that run.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace je {

inline constexpr int kCasePartnersMax = 19;
inline constexpr std::uint8_t kPartnerChosen = 0x01;
inline constexpr std::uint8_t kPartnerLinked = 0x08;
inline constexpr int kPartnerListEnd = 0xFF;

struct CasePartner {
    int score = 0;
    int key = -1;  // the partner's entry
    std::uint8_t mark = 0;
};

struct CaseFrameEntry {
    int word = -1;
    std::vector<CasePartner> partners;  // at most 19
};

struct CaseTrialHooks {
    std::function<int()> check;            // above 0: the trial is not run
    std::function<int(int argument)> run;  // the transfer's rules once; non-zero failed
};

// Mode 0 lists in `out` the words of a's partners not chosen yet, ended by
// 0xFF; mode 1 makes b the chosen partner of a (b = a: the best one not
// chosen yet) and runs the trial. 0 done, 2 no such partner, 3 other mode
// or a word without an entry, 4 the check refused or the run failed.
int case_alternative_try(std::vector<CaseFrameEntry>& entries, int mode, int a, int b,
                         std::vector<int>& out, int argument, const CaseTrialHooks& hooks);

}  // namespace je
