/*
 * Checks the title mark, the loop cut and the order of the build steps on small banks laid out by
 * hand. Blank resets the links and word items, Arc joins two links from both ends, and Children,
 * Parents and Title read the result back. Area and bank belong to the fixture, so Blank has to
 * come before the arcs and levels of a case.
 */
#include "je-engine/structure/network_build.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "je-engine/base/wildcard.h"

namespace je {
namespace {

class NetworkBuildTest : public ::testing::Test {
  protected:
    void SetUp() override {
        area_ = std::make_unique<PropArea>();
        prop_area_reset(*area_);
        bank_ = std::make_unique<NetworkOutput>();
    }
    // `n` empty links with their items; none is the root.
    void Blank(int n) {
        bank_->count = n;
        for (int i = 0; i <= n && i < kMetaLinks; ++i) {
            Xnode& x = bank_->links[std::size_t(i)];
            x = Xnode{};
            x.node = std::uint8_t(i);
            x.arcs.fill(kNoLink), x.nodep.fill(kNoLink), x.up.fill(kNoLink);
            x.parents.fill(kNoLink);
            bank_->records[std::size_t(i)] = FreshWordItem();
        }
        // Set after the loop, because the loop has just reset link n along with the counted ones.
        bank_->links[std::size_t(n)].kind = kNoLink;
    }
    // Appends, so the order of the calls is the order in which the cut later visits the children.
    // The child must still have a kNoLink entry among its parents, since that is what ends the
    // search for a slot.
    void Arc(int child, int parent) {
        Xnode& p = bank_->links[std::size_t(parent)];
        const int slot = p.ChildCount();
        p.nodep[std::size_t(slot)] = std::uint8_t(child);
        p.arcs[std::size_t(slot)] = 0;
        Xnode& c = bank_->links[std::size_t(child)];
        std::size_t up = 0;
        while (c.parents[up] != kNoLink) ++up;
        c.parents[up] = std::uint8_t(parent), c.up[up] = 0;
    }
    std::vector<int> Children(int link) const {
        const Xnode& x = bank_->links[std::size_t(link)];
        std::vector<int> out;
        for (int i = 0; i < x.ChildCount(); ++i) out.push_back(x.nodep[std::size_t(i)]);
        return out;
    }
    std::vector<int> Parents(int link) const {
        const Xnode& x = bank_->links[std::size_t(link)];
        std::vector<int> out;
        for (std::uint8_t p : x.parents)
            if (p != kNoLink) out.push_back(p);
        return out;
    }
    bool Title(int item) {
        std::string value;
        return pgetprop(*area_, bank_->records[std::size_t(item)].node, "wdflag", value) == 1 &&
               WildcardMatches(value, "*title*");
    }

    std::unique_ptr<PropArea> area_;
    std::unique_ptr<NetworkOutput> bank_;
};

TEST_F(NetworkBuildTest, TitleCheck) {
    struct Item {
        int level;
        const char* pos;
        const char* wdflag = nullptr;
    };
    // In the first row the levels are 1, 3, 0: item 1 is the top and item 0 the first level-1
    // item, so all three items become titles. In the tie row the levels are 1, 3, 3, the earlier V
    // counts as the top, and nothing is marked.
    const struct {
        const char* what;
        std::vector<Item> items;
        bool title;
    } cases[] = {
        {"a heading over a fixed part", {{1, "fix"}, {3, "MEI"}, {0, "V"}}, true},
        {"the fixed mark in wdflag", {{0, "V"}, {1, "x", "prefixed"}, {2, "N1"}}, true},
        {"a title part of speech", {{1, "fixa"}, {2, "TTL"}}, true},
        {"the top item is item 0", {{3, "MEI"}, {1, "fix"}}, false},
        {"a verb on top", {{1, "fix"}, {3, "V"}}, false},
        {"ties keep the first", {{1, "fix"}, {3, "V"}, {3, "MEI"}}, false},
        {"only the first level-1 item counts", {{1, "x"}, {1, "fix"}, {2, "MEI"}}, false},
        {"no level-1 item", {{0, "fix"}, {2, "MEI"}}, false},
    };
    for (const auto& c : cases) {
        // A fresh area and bank for each row; a wdflag left by the row before would spoil this
        // row's result.
        SetUp();
        Blank(int(c.items.size()));
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            NetNode& node = bank_->records[i].node;
            node.level = std::uint8_t(c.items[i].level);
            node.pos = c.items[i].pos;
            if (c.items[i].wdflag) {
                ASSERT_EQ(psetprop(*area_, node, "wdflag", c.items[i].wdflag, 1), 1);
            }
        }
        mknet_title_check(*area_, *bank_);
        for (std::size_t i = 0; i < c.items.size(); ++i)
            EXPECT_EQ(Title(int(i)), c.title) << c.what << ", item " << i;
    }
}

TEST_F(NetworkBuildTest, LinksBackToAVisitedLinkAreCutOnce) {
    Blank(4);
    bank_->links[0].kind = 1;
    // Link 0 gets children 1 and 2, link 1 gets 2 and 0, link 2 gets 0 and 3. The walk goes down
    // 0, 1, 2, cuts 2 to 0, takes 3, then cuts 1 to 0 and last 0 to 2. That last arc closes no
    // loop; it goes because 2 was already reached through 1.
    Arc(1, 0), Arc(2, 0), Arc(2, 1), Arc(0, 1), Arc(0, 2), Arc(3, 2);
    std::array<bool, kMetaLinks> visited{};
    EXPECT_EQ(mknet_link_loop_cut(*bank_, 0, visited), 1);
    EXPECT_EQ(Children(0), std::vector<int>{1});
    EXPECT_EQ(Children(1), std::vector<int>{2});
    EXPECT_EQ(Children(2), std::vector<int>{3});
    EXPECT_EQ(Parents(2), std::vector<int>{1});
    EXPECT_TRUE(Parents(0).empty());
    // The marks of the first walk are still set, so the start link itself counts as visited.
    EXPECT_EQ(mknet_link_loop_cut(*bank_, 0, visited), -1);
    // A child number outside the table ends the list.
    Blank(2);
    bank_->links[0].nodep[0] = 200, bank_->links[0].arcs[0] = 0;
    visited.fill(false);
    EXPECT_EQ(mknet_link_loop_cut(*bank_, 0, visited), 1);
}

TEST_F(NetworkBuildTest, BuildRunsItsStepsInOrder) {
    Blank(3);
    bank_->links[1].kind = 1;
    Arc(2, 1), Arc(1, 2), Arc(0, 1);
    bank_->records[1].node.level = 2, bank_->records[1].node.pos = "MEI";
    bank_->records[2].node.level = 1, bank_->records[2].node.pos = "fix";
    std::vector<std::string> calls;
    NetBuildStages stages;
    stages.reset_parse_tables = [&] { calls.push_back(Title(0) ? "reset after title" : "reset"); };
    stages.local_rules = [&] {
        calls.push_back(Children(2).empty() ? "local rules after the cut" : "local rules");
        return 7;
    };
    EXPECT_EQ(mknet_build(*area_, *bank_, stages), 7);
    EXPECT_EQ(calls, (std::vector<std::string>{"reset after title", "local rules after the cut"}));
    // Without hooks the build passes; without a root nothing is cut.
    Blank(2);
    // The two links form a loop, but neither has kind 1, so the cut has no place to start.
    Arc(1, 0), Arc(0, 1);
    EXPECT_EQ(mknet_build(*area_, *bank_, {}), 1);
    EXPECT_EQ(Children(1), std::vector<int>{0});
}

}  // namespace
}  // namespace je
