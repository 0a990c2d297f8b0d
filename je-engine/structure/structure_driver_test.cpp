/*
 * Drives StructureDriver with a fake runner and checks which networks ran on which words, the
 * recorded breaks and the joined tree. A test fills words_ and behaviour_, then Structure starts
 * the segmentation path; the driver calls back into Network, which logs the call, looks up the
 * behaviour by network name and writes a flat tree into the shared SentenceMeta. The driver shifts
 * words_ in place, so a second call needs Words again.
 */
#include "je-engine/structure/structure_driver.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace je {
namespace {

// What a network does with the words it is given: its result and how many
// leading words it covers; throw_limit ends the attempt at its try limit.
struct Behaviour {
    int result = 0;
    int covers = 0;  // 0: all words
    bool throw_limit = false;
};

class StructureDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        area_ = std::make_unique<PropArea>();
        prop_area_reset(*area_);
        segments_ = std::make_unique<SegmentTable>(*area_);
        meta_ = std::make_unique<SentenceMeta>(*area_, *segments_);
        driver_ = std::make_unique<StructureDriver>(
            *area_, *meta_,
            [this](const StructureRun& run, std::span<WordItem> words, int&, std::string&,
                   int& consumed) { return Network(run, words, consumed); });
    }
    // A network without an entry gets a default Behaviour and so fails with 0. The word loop
    // relies on the empty text that ends the list.
    int Network(const StructureRun& run, std::span<WordItem> words, int& consumed) {
        std::string seen;
        int n = 0;
        for (; !words[std::size_t(n)].Text().empty(); ++n) seen += words[std::size_t(n)].Text();
        // Logged before the throw, so attempts ended by the limit show up in calls_ too.
        calls_.push_back(run.request.network + ":" + seen);
        const Behaviour b = behaviour_[run.request.network];
        if (b.throw_limit) throw NetTryLimitExit();
        if (b.result <= 0) return b.result;
        // With covers 2 and one word left, consumed is 1.
        consumed = b.covers ? std::min(b.covers, n) : n;
        // A root over the covered words.
        NetworkOutput& out = meta_->Output();
        out.count = consumed + 1;
        // Goes one link past count, since the link at consumed + 1 becomes the end mark.
        for (int i = 0; i <= consumed + 1; ++i) {
            Xnode& x = out.links[std::size_t(i)];
            x = Xnode{};
            x.node = std::uint8_t(i);
            x.arcs.fill(kNoLink), x.nodep.fill(kNoLink), x.up.fill(kNoLink);
            x.parents.fill(kNoLink);
        }
        out.links[std::size_t(consumed + 1)].kind = kNoLink;
        out.links[0].kind = 1;
        out.labels.fill(std::string());
        out.labels[0] = "w";
        out.records[0] = FreshWordItem();
        out.records[0].node.sw = run.request.network;
        out.records[0].node.position = words[0].node.position;
        for (int i = 0; i < consumed; ++i) {
            out.records[std::size_t(i + 1)] = words[std::size_t(i)];
            // The covered words are the root's children, in slots from 0 up; arc 0 points at label
            // "w".
            out.links[0].nodep[std::size_t(i)] = std::uint8_t(i + 1);
            out.links[0].arcs[std::size_t(i)] = 0;
            out.links[std::size_t(i + 1)].up[0] = 0;
        }
        return b.result;
    }
    void Words(std::initializer_list<std::pair<const char*, const char*>> words) {
        words_.clear();
        int position = 0;
        for (const auto& [text, category] : words) {
            WordItem w = FreshWordItem();
            w.node.sw = text;
            w.node.pos = category;
            w.node.position = std::uint8_t(position++);
            w.node.span = 1;
            words_.push_back(w);
        }
        // The end record needs a position as well: it is the last break once all words are
        // dropped.
        WordItem end = FreshWordItem();
        end.node.position = std::uint8_t(position);
        words_.push_back(end);
        words_.resize(kWordItems);
    }
    int Structure(const std::string& network) {
        StructureRequest request;
        request.segment = true;
        request.network = network;
        int furthest = 0, consumed = 0;
        std::string result;
        return driver_->pmeta_structure(request, words_, {}, furthest, result, consumed);
    }
    // The tree the meta table holds from its highest root, in bracket form.
    std::string Tree(int link = -1) {
        // Without an argument the walk starts at the highest link of kind 1, then follows the
        // child slots up to the first kNoLink. The fake's label "w" is left out, so the driver's
        // "sent" stands out.
        if (link < 0) {
            for (int i = kMetaLinks - 1; i >= meta_->Lowest(); --i)
                if (meta_->Link(i).kind == 1) return Tree(i);
            return "";
        }
        const Xnode& x = meta_->Link(link);
        std::string out = meta_->Record(link).Text();
        if (x.nodep[0] == kNoLink) return out;
        out += "(";
        for (int s = 0; s < kLinkSlots && x.nodep[std::size_t(s)] != kNoLink; ++s) {
            const std::string& label = meta_->LabelText(x.arcs[std::size_t(s)]);
            out +=
                (s ? " " : "") + (label == "w" ? "" : label + ":") + Tree(x.nodep[std::size_t(s)]);
        }
        return out + ")";
    }

    // Members are destroyed in reverse order, so the driver goes before the table and the area it
    // refers to.
    std::unique_ptr<PropArea> area_;
    std::unique_ptr<SegmentTable> segments_;
    std::unique_ptr<SentenceMeta> meta_;
    std::unique_ptr<StructureDriver> driver_;
    std::map<std::string, Behaviour> behaviour_;
    std::vector<std::string> calls_;
    std::vector<WordItem> words_;
};

using Calls = std::vector<std::string>;

TEST_F(StructureDriverTest, OwnNetworkCoveringEverythingEndsTheCall) {
    Words({{"a", "n"}, {"b", "v"}});
    behaviour_["insert"] = {1, 0};
    EXPECT_EQ(Structure("insert"), 1);
    EXPECT_EQ(calls_, (Calls{"insert:ab"}));
    // Level 2 with result 1 ends the call without DropConsumed, which is what records breaks.
    EXPECT_TRUE(driver_->Breaks().empty());
    EXPECT_EQ(meta_->Output().count, 1);
    EXPECT_EQ(meta_->Output().records[0].Text(), "insert");
}

TEST_F(StructureDriverTest, FallbacksCoverTheRestPartByPart) {
    Words({{"a", "n"}, {"b", "v"}, {"c", "n"}});
    behaviour_["autoseg"] = {1, 2};
    EXPECT_EQ(Structure(""), 1);  // the top segment starts with autoseg
    EXPECT_EQ(calls_, (Calls{"autoseg:abc", "autoseg:c"}));
    // 2 is the position of c, the first word left after a and b; 3 is that of the end record.
    EXPECT_EQ(driver_->Breaks(), (std::vector<std::uint8_t>{2, 3}));
    // The later part hangs under the earlier one.
    EXPECT_EQ(Tree(), "autoseg(a b sent:autoseg(c))");
}

TEST_F(StructureDriverTest, EveryLevelFailingDropsOneWord) {
    Words({{"a", "n"}, {"b", "v"}});
    behaviour_["insert"] = {0, 0};
    behaviour_["autoseg"] = {0, 0};
    behaviour_["autoseg2"] = {0, 0};
    EXPECT_EQ(Structure("insert"), 1);
    // The failed level carries over: the rest only gets the last fallback.
    EXPECT_EQ(calls_, (Calls{"insert:ab", "autoseg:ab", "autoseg2:ab", "autoseg2:b"}));
    // Each round of failures gives up one word: first b at position 1 heads the rest, then the end
    // record at 2.
    EXPECT_EQ(driver_->Breaks(), (std::vector<std::uint8_t>{1, 2}));
}

TEST_F(StructureDriverTest, CaWordsCutTheList) {
    Words({{"a", "n"}, {"b", "n"}, {"X", "CA"}, {"c", "n"}});
    behaviour_["autoseg"] = {1, 0};
    // "insert" is not run: the CA word lowers the level to 1, and success there keeps it at 1 for
    // c, although no CA word is left by then.
    EXPECT_EQ(Structure("insert"), 1);
    // The CA word is hidden first, then the list starts with it.
    EXPECT_EQ(calls_, (Calls{"autoseg:ab", "autoseg:c"}));
    EXPECT_EQ(Tree(), "autoseg(a b sent:X(sent:autoseg(c)))");

    calls_.clear();
    meta_->Reset();
    Words({{"X", "CA"}});
    EXPECT_EQ(Structure("insert"), 1);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(meta_->Output().records[0].Category(), "CA");
}

TEST_F(StructureDriverTest, HyphenFirstThenLowerLevelsAndEveryCallEnds) {
    Words({{"a", "n"}, {"X", "CA"}});
    behaviour_["hyphen"] = {0, 0};
    behaviour_["autoseg"] = {1, 0};
    EXPECT_EQ(Structure("hyphen"), 1);
    EXPECT_EQ(calls_.front(), "hyphen:a");  // level 2 despite the CA word
    EXPECT_EQ(calls_[1], "autoseg:a");

    // A hyphen attempt ended by its try limit counts as failed.
    calls_.clear();
    meta_->Reset();
    Words({{"a", "n"}, {"b", "n"}});
    behaviour_["hyphen"] = {0, 0, true};
    behaviour_["autoseg"] = {0, 0, true};
    behaviour_["autoseg2"] = {0, 0};
    EXPECT_EQ(Structure("hyphen"), 1);
    // "hyphen" is tried again for b, as its failure is remembered for one pass only; another
    // network's rest would start at autoseg2 after such a round.
    EXPECT_EQ(calls_, (Calls{"hyphen:ab", "autoseg:ab", "autoseg2:ab", "hyphen:b", "autoseg:b",
                             "autoseg2:b"}));
}

TEST_F(StructureDriverTest, ForcedRerunUsesTheLastFallback) {
    Words({{"a", "n"}});
    behaviour_["autoseg3"] = {1, 0};
    // Forced, each attempt runs at level 0, so "insert" and "autoseg" are passed over and
    // "autoseg3" takes the place of "autoseg2".
    driver_->SetForcedRerun(true);
    EXPECT_EQ(Structure("insert"), 1);
    EXPECT_EQ(calls_, (Calls{"autoseg3:a"}));
}

}  // namespace
}  // namespace je
