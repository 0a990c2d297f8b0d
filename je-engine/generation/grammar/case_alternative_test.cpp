#include "je-engine/generation/grammar/case_alternative.h"

#include <gtest/gtest.h>

namespace je {
namespace {

// Word 10's case has three candidate partners: words 20, 30 and 40.
std::vector<CaseFrameEntry> Entries() {
    return {{10, {{5, 1, 0}, {9, 2, 0}, {7, 3, 0}}}, {20, {}}, {30, {}}, {40, {}}};
}

std::string Marks(const std::vector<CaseFrameEntry>& e) {
    std::string out;
    for (const CasePartner& p : e[0].partners) out += std::to_string(int(p.mark)) + " ";
    return out;
}

TEST(CaseAlternative, ListsChoosesAndRunsTheTrialWithoutKeepingIt) {
    std::vector<CaseFrameEntry> entries = Entries();
    std::vector<int> out;
    int runs = 0;
    CaseTrialHooks hooks;
    hooks.run = [&](int argument) {
        ++runs;
        entries[1].word = 99;  // changed by the run, put back after
        return argument;
    };
    EXPECT_EQ(case_alternative_try(entries, 0, 10, 0, out, 0, hooks), 0);
    EXPECT_EQ(out, (std::vector<int>{20, 30, 40, 0xFF}));

    EXPECT_EQ(case_alternative_try(entries, 1, 10, 30, out, 0, hooks), 0);
    EXPECT_EQ(Marks(entries), "0 9 0 ");  // chosen and linked
    EXPECT_EQ(entries[1].word, 20);
    EXPECT_EQ(case_alternative_try(entries, 0, 10, 0, out, 0, hooks), 0);
    EXPECT_EQ(out, (std::vector<int>{20, 40, 0xFF}));

    // The word itself: the best partner not chosen yet; the link stays.
    EXPECT_EQ(case_alternative_try(entries, 1, 10, 10, out, 0, hooks), 0);
    EXPECT_EQ(Marks(entries), "0 8 1 ");
    // Only the partner chosen now is passed over.
    EXPECT_EQ(case_alternative_try(entries, 1, 10, 10, out, 0, hooks), 0);
    EXPECT_EQ(Marks(entries), "0 9 0 ");
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(case_alternative_try(entries, 1, 10, 20, out, 1, hooks), 4);  // the run failed
}

TEST(CaseAlternative, RefusalsAndMissingPartners) {
    std::vector<CaseFrameEntry> entries = Entries();
    std::vector<int> out;
    CaseTrialHooks hooks;
    EXPECT_EQ(case_alternative_try(entries, 2, 10, 20, out, 0, hooks), 3);
    EXPECT_EQ(case_alternative_try(entries, 0, 11, 20, out, 0, hooks), 3);
    EXPECT_EQ(case_alternative_try(entries, 1, 10, 11, out, 0, hooks), 3);
    EXPECT_EQ(case_alternative_try(entries, 1, 20, 10, out, 0, hooks), 2);  // 20 has no partners
    EXPECT_EQ(case_alternative_try(entries, 0, 20, 0, out, 0, hooks), 0);
    EXPECT_EQ(out, std::vector<int>{0xFF});
    hooks.check = [] { return 1; };
    EXPECT_EQ(case_alternative_try(entries, 1, 10, 40, out, 0, hooks), 4);
    EXPECT_EQ(Marks(entries), "0 0 9 ");  // the choice is made before the check
}

}  // namespace
}  // namespace je
