/*
 * Checks which slots case-frame building leaves in the tables, with a fake link source in place of
 * a real sentence. The tests set a part of speech or a pattern for a link, call CaseFrames, and
 * read the link's run of slots back from CaseTables as deep cases or surface markers. The second
 * fixture adds the changes that need the modified flag, made either through the operation text or
 * directly on the slots. Markers are compared in EUC, the encoding the tables hold.
 */
#include "je-engine/dependency/case_frames.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "je-engine/rules/euc_text.h"

namespace {

std::string E(const char* utf8) { return EucText(utf8); }

// Only parts of speech and patterns can be set. The rest is fixed: no features, no children, no
// parent and a frame reference of 0, so PMODVPAT starts from a default set for these links.
class FakeLinks : public DependencyLinks {
  public:
    std::map<int, std::string> pos, patterns;

    bool ResolveLink(std::string_view, int, int&) const override { return false; }
    bool Feature(int, std::string_view, std::string&) const override { return false; }
    std::string Particle(int) const override { return {}; }
    std::string PartOfSpeech(int link) const override { return Get(pos, link); }
    std::string Surface(int) const override { return {}; }
    int WordPosition(int link) const override { return link; }
    std::string UpLabel(int) const override { return "kaku"; }
    int Parent(int) const override { return -1; }
    std::int32_t CaseFrameReference(int) const override { return 0; }
    std::vector<std::pair<std::string, int>> Children(int) const override { return {}; }
    std::string CasePattern(int link) const override { return Get(patterns, link); }

  private:
    // A link that was not set gives an empty text, which for a pattern means that loading it
    // fails.
    static std::string Get(const std::map<int, std::string>& m, int link) {
        const auto it = m.find(link);
        return it == m.end() ? std::string() : it->second;
    }
};

class CaseFramesTest : public ::testing::Test {
  protected:
    // Walks the link's run from its first slot. A first slot of -1 ends the loop at once, so a
    // link without slots gives an empty list.
    std::vector<std::string> Deep(int link) const {
        std::vector<std::string> out;
        for (int s = tables_->firstSlot[std::size_t(link)];
             s >= 0 &&
             s < tables_->firstSlot[std::size_t(link)] + tables_->linkSlotCount[std::size_t(link)];
             ++s)
            out.emplace_back(tables_->strings.TextAt(tables_->slots[std::size_t(s)].deep));
        return out;
    }
    FakeLinks links_;
    std::unique_ptr<CaseTables> tables_ = std::make_unique<CaseTables>();
};

// For a verb, kind 2 builds set 1 and opens the run, then kind 1 appends set 0. The 14 names are
// the two sets joined, and the run starts at slot 0 because the table was empty.
TEST_F(CaseFramesTest, VerbWithoutPatternGetsSetOneThenSetZero) {
    links_.pos[3] = "DV";
    CaseFrames frames(*tables_, links_);
    ASSERT_EQ(frames.choose_case_frame(3, 0), 0);
    const std::vector<std::string> expected = {"ga",   "wo",   "ni",   "he",  "de",
                                               "time", "fkph", "inst", "loc", "loc",
                                               "kara", "made", "acc",  "yori"};
    EXPECT_EQ(Deep(3), expected);
    EXPECT_EQ(tables_->firstSlot[3], 0);
    EXPECT_EQ(tables_->slots[0].kind, 2);
}

TEST_F(CaseFramesTest, OwnPatternIsCompletedWithoutItsMarkers) {
    links_.pos[4] = "DV";
    links_.patterns[4] = E("[が][][][ga]/[に][][][ni]");
    CaseFrames frames(*tables_, links_);
    // The value 120 matters only for being above 0; the fake finds the pattern by link number.
    ASSERT_EQ(frames.choose_case_frame(4, 120), 0);
    const std::vector<std::string> deep = Deep(4);
    // Stops the test here if there are too few slots, as the lines below index into the list.
    ASSERT_GE(deep.size(), 4u);
    EXPECT_EQ(deep[0], "ga");
    EXPECT_EQ(deep[1], "ni");
    EXPECT_EQ(deep[2], "he");  // the default [に] is left out
    // This agrees with the build mode, which is 1 for an own pattern; the default set that opens
    // the run in the test above is built in mode 2 and shows 2.
    EXPECT_EQ(tables_->slots[0].kind, 1);
}

// Covers requests that must leave the link without slots: a part of speech with no row, frame type
// 2, and a positive reference without a pattern behind it.
TEST_F(CaseFramesTest, RowsThatDoNotApply) {
    links_.pos[5] = "MCN";
    CaseFrames frames(*tables_, links_);
    EXPECT_EQ(frames.choose_case_frame(5, 0), -1);
    EXPECT_EQ(frames.choose_case_frame(5, -1), -1);
    EXPECT_EQ(tables_->firstSlot[5], -1);
    EXPECT_EQ(frames.set_case_frame(5, 0, 2, 0), 1);
    // An own pattern that cannot be loaded builds nothing.
    EXPECT_EQ(frames.set_case_frame(5, 77, 0, 0), 1);
}

// The markers change while the slots are built with type 1 and kind 1. rewrite_case_slots is not
// involved on this path, so the modified flag plays no part.
TEST_F(CaseFramesTest, PassiveFrameRewritesTheOwnPattern) {
    links_.patterns[6] = E("[が][][][ga]/[を][][][wo]");
    CaseFrames frames(*tables_, links_);
    ASSERT_EQ(frames.set_case_frame(6, 9, 1, 1), 0);
    const CaseSlot& first = tables_->slots[std::size_t(tables_->firstSlot[6])];
    EXPECT_EQ(tables_->strings.TextAt(first.surface), E("に,によって,により"));
    EXPECT_EQ(
        tables_->strings.TextAt(tables_->slots[std::size_t(tables_->firstSlot[6] + 1)].surface),
        E("が"));
}

}  // namespace

namespace {

class FrameChangesTest : public CaseFramesTest {
  protected:
    std::vector<std::string> Surfaces(int link) const {
        std::vector<std::string> out;
        const int first = tables_->firstSlot[std::size_t(link)];
        for (int s = first; s >= 0 && s < first + tables_->linkSlotCount[std::size_t(link)]; ++s)
            out.emplace_back(tables_->strings.TextAt(tables_->slots[std::size_t(s)].surface));
        return out;
    }
    // The variable "v" names link 3.
    int Modvpat(CaseFrames& frames, const std::string& text) {
        return frames.PMODVPAT(text, [](std::string_view name) { return name == "v" ? 3 : -1; });
    }
};

TEST_F(FrameChangesTest, RewritesWorkOnlyOnAChangedFrameAndOncePerSlot) {
    links_.pos[3] = "DV";
    links_.patterns[3] = E("[が][][][ga]/[が][][][wo]/[に][][][ni]");
    CaseFrames frames(*tables_, links_);
    ASSERT_EQ(frames.set_case_frame(3, 1, 0, 0), 0);
    EXPECT_EQ(frames.rewrite_case_slots(3, 1), 1);  // not changed by transfer
    // Clears the flag by hand, as PMODVPAT does after a successful change; until then rewriting
    // returns 1.
    tables_->modified[3] = 0;
    // Table 0 on が, が, に: the first row turns slot 2 into が, and the third row takes slot 0 and
    // stops there. Slot 1 stays as it was, and slot 2 is protected because it was already changed.
    ASSERT_EQ(frames.rewrite_case_slots(3, 0), 0);
    // に becomes が; the first が (only) becomes the agent's markers, which
    // are longer and so go to the end of the area.
    EXPECT_EQ(Surfaces(3), (std::vector<std::string>{E("に,によって,により"), E("が"), E("が")}));
    // Table 3 wants a text that is exactly が, so slot 0 with its longer list is passed over and
    // slot 1 is the first match.
    ASSERT_EQ(frames.rewrite_case_slots(3, 3), 0);
    EXPECT_EQ(Surfaces(3), (std::vector<std::string>{E("に,によって,により"), "Delete", E("が")}));
    EXPECT_EQ(frames.rewrite_case_slots(3, 4), 1);
}

TEST_F(FrameChangesTest, ModvpatChangesTheFrameOfTheVariablesNode) {
    links_.pos[3] = "DV";
    CaseFrames frames(*tables_, links_);
    // Besides malformed texts, the list has an unknown operation, a variable without a node and an
    // overlong name. "poss" is a known operation and is refused later, after the node has received
    // default slots, yet the modified flag remains 0xFF.
    for (const char* refused : {"(v;\"poss\")", "(v;\"nothing\")", "(w;\"pass1\")", "v;\"pass1\"",
                                "(v;pass1)", "(v;\"pass1)", "(vvvvvvvvvvvvvvvvvvvv;\"pass1\")"})
        EXPECT_EQ(Modvpat(frames, refused), -1) << refused;
    EXPECT_EQ(tables_->modified[3], 0xFF);
    // Adding a deletion does not count as a frame change, so "aspen" is still accepted after it.
    EXPECT_EQ(Modvpat(frames, "(v;\"del._ni\")"), 0);
    EXPECT_EQ(tables_->surface_case_deleted(3, "ni"), 1);
    EXPECT_EQ(Modvpat(frames, "(v;\"aspen\")"), 0);
    EXPECT_EQ(tables_->modified[3], 0);
    // A frame changed once takes no second aspect change.
    EXPECT_EQ(Modvpat(frames, "(v;\"aspen\")"), -1);
    EXPECT_EQ(Modvpat(frames, "(v;\"wish1\")"), -1);
}

}  // namespace
