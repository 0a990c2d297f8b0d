#include "je-engine/structure/analysis_listings.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace je {
namespace {

class AnalysisListings : public ::testing::Test {
  protected:
    void SetUp() override {
        area_ = std::make_unique<PropArea>();
        prop_area_reset(*area_);
        // 行く ← 私 (ga), 学校 (ni) ← 東京 (no), 毎日 (adv)
        const int go = Add("iku", "v", "5k", "", "go");
        const int me = Add("watasi", "n", "", "wa", "I");
        const int school = Add("gakkou", "n", "", "he", "school\x01");
        const int tokyo = Add("toukyou", "n", "", "no", "Tokyo");
        const int daily = Add("mainiti", "adv", "", "", "every day");
        tree_.Node(go).root = true;
        tree_.Connect(me, go, tree_.Label("ga"));
        tree_.Connect(school, go, tree_.Label("ni"));
        tree_.Connect(tokyo, school, tree_.Label("no"));
        tree_.Connect(daily, go, tree_.Label("adv"));
        prop_update(*area_, &tree_.Node(school).data.props, "sem", "place", 1);
    }
    void TearDown() override { tree_.Clear(*area_); }

    int Add(const char* sw, const char* pos, const char* subpos, const char* fuzoku,
            const char* tw) {
        NetNode data;
        data.sw = sw;
        data.pos = pos;
        data.subpos = subpos;
        data.fuzoku = fuzoku;
        data.tw = tw;
        return tree_.NewNode(data);
    }

    std::unique_ptr<PropArea> area_;
    ParseTree tree_;
};

TEST_F(AnalysisListings, TreeGolden) {
    std::ostringstream out;
    analysis_tree_dump(out, tree_, *area_);
    std::string props;
    prop_get(*area_, tree_.Node(2).data.props, "", props);
    EXPECT_EQ(out.str(),
              " /__<<iku>>:v:5k:go:\n"
              " |__ga__<<watasi>>:n::waI:\n"
              " |__ni__<<gakkou>>:n::heschool/:" +
                  props +
                  "\n"
                  " |    |__no__<<toukyou>>:n::noTokyo:\n"
                  " |__adv__<<mainiti>>:adv::every day:\n");
}

TEST_F(AnalysisListings, ArcsAndNodesGolden) {
    std::ostringstream out;
    arc_list_dump(out, tree_);
    EXPECT_EQ(out.str(), "---arc list---\nmaxkarc=4\n 0 ga\n 1 ni\n 2 no\n 3 adv\n");
    out.str("");
    node_dump(out, tree_, *area_);
    std::string props;
    prop_get(*area_, tree_.Node(2).data.props, "", props);
    ASSERT_FALSE(props.empty());
    EXPECT_EQ(out.str(),
              "---node---\nprflag,nodef,sw,prop\n"
              " 1  0 <<iku>>\n 0  0 <<watasi>>\n 0  0 <<gakkou>>PROP=" +
                  props + "\n 0  0 <<toukyou>>\n 0  0 <<mainiti>>\n");
}

TEST_F(AnalysisListings, PnodeTreeGolden) {
    std::ostringstream out;
    pnode_tree_dump(out, tree_, *area_);
    std::string props;
    prop_get(*area_, tree_.Node(2).data.props, "", props);
    EXPECT_EQ(out.str(),
              "********* Analysis tree in P-node ********\n"
              "no. = 0, p-c flag = 1, node feature = , <<iku>>\n"
              "       nodep = 1, arcf= ga\n"
              "       nodep = 2, arcf= ni\n"
              "       nodep = 4, arcf= adv\n"
              "no. = 1, p-c flag = 0, node feature = , <<watasi>>\n"
              "       rnodep = 0, rarcf= ga\n"
              "no. = 2, p-c flag = 0, node feature = " +
                  props +
                  ", <<gakkou>>\n"
                  "       nodep = 3, arcf= no\n"
                  "       rnodep = 0, rarcf= ni\n"
                  "no. = 3, p-c flag = 0, node feature = , <<toukyou>>\n"
                  "       rnodep = 2, rarcf= no\n"
                  "no. = 4, p-c flag = 0, node feature = , <<mainiti>>\n"
                  "       rnodep = 0, rarcf= adv\n");
}

TEST(WordTextPrint, PrintableOrFirstByte) {
    std::ostringstream out;
    word_text_print(out, "abc");
    word_text_print(out, "\xB0\xA1");
    word_text_print(out, "\x05x");
    word_text_print(out, "");
    EXPECT_EQ(out.str(), "<<abc>><<\xB0\xA1>><5><0>");
}

}  // namespace
}  // namespace je
