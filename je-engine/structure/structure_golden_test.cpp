// Sentences through the segment passes, the structure driver with the built
// grammar, and the meta structure: the tree each sentence ends as.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "je-engine/rules/euc_text.h"
#include "je-engine/structure/structure_pass.h"
#include "platform/win32/codepage.h"

namespace je {
namespace {

std::string Utf8(const std::string& euc) { return ::Utf16ToUtf8(::MultiByteToWide(20932, euc)); }

class StructureGoldenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ifstream in(ZT_BINARY_DIR "/share/ztpro/je/jcnet.dic", std::ios::binary);
        ASSERT_TRUE(in);
        net_ = ConnectionNetwork::Parse(
            std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {}));
        area_ = std::make_unique<PropArea>();
        prop_area_reset(*area_);
        pass_ = std::make_unique<StructurePass>(net_, *area_);
    }
    // "surface/category" words (UTF-8); a "+t" or "+f" after the category
    // flags a title or fixed-expression word.
    std::string Analyse(const std::string& sentence) {
        pass_->Begin();
        std::istringstream in(sentence);
        int i = 0;
        for (std::string token; in >> token; ++i) {
            const auto slash = token.find('/');
            std::string category = slash == std::string::npos ? "" : token.substr(slash + 1);
            WordItem& w = pass_->Words()[std::size_t(i)];
            w = FreshWordItem();
            if (const auto plus = category.find('+'); plus != std::string::npos) {
                w.flags = category[plus + 1] == 't' ? kItemTitle : kItemFixed;
                category.resize(plus);
            }
            w.node.sw = EucText(token.substr(0, slash));
            w.node.pos = EucText(category);
            w.node.position = std::uint8_t(i);
            w.node.span = 1;
        }
        pass_->Words()[std::size_t(i)].node.sw.clear();
        if (pass_->Run() != 0) return "scan stopped";
        NetworkOutput& out = pass_->Output();
        std::string tree;
        for (int l = 0; l < out.count; ++l)
            if (out.links[std::size_t(l)].kind == 1) tree += (tree.empty() ? "" : " | ") + Print(l);
        return tree;
    }
    std::string Print(int link, int depth = 0) {
        NetworkOutput& out = pass_->Output();
        const Xnode& x = out.links[std::size_t(link)];
        std::string text = Utf8(out.records[x.node].Text());
        if (x.nodep[0] == kNoLink || depth > 40) return text;
        text += "(";
        for (int s = 0; s < kLinkSlots && x.nodep[std::size_t(s)] != kNoLink; ++s)
            text += (s ? " " : "") + out.labels[x.arcs[std::size_t(s)]] + ":" +
                    Print(x.nodep[std::size_t(s)], depth + 1);
        return text + ")";
    }

    ConnectionNetwork net_;
    std::unique_ptr<PropArea> area_;
    std::unique_ptr<StructurePass> pass_;
};

TEST_F(StructureGoldenTest, SentencesGiveTheirSegmentTrees) {
    const struct {
        const char* words;
        const char* tree;
    } cases[] = {
        {"ファイル/名 を/機能 開く/五か 。/pnc", "開く(arg:ファイル(case:を) punct:。)"},
        {"次/名 に/機能 進む/五ま", "進む(arg:次(case:に))"},
        // A bracketed insertion hangs under the word before it.
        {"設定/名 ( 詳細/名 ) を/機能 保存/両名 し/機能 ます/機能 。/pnc",
         "保存(aux:し aux:ます arg:設定(case:を ins:詳細) punct:。)"},
        {"東京/地固 と/機能 大阪/地固 の/機能 データ/名 を/機能 表示/両名 し/機能 ます/機能 。/pnc",
         "表示(aux:し aux:ます arg:東京(conj:と coord:大阪(attach:の no:データ) case:を) "
         "punct:。)"},
        // A heading without a predicate.
        {"ファイル/名 の/機能 保存/両名", "ファイル(attach:の no:保存)"},
        {"概要/名+t 設定/名 を/機能 保存/両名 する/機能 。/pnc",
         "保存(aux:する arg:設定(case:を) punct:。 title:概要)"},
        // Title before the fixed part: the title ends deepest, below "fix".
        {"概要/名+t 設定/名 を/機能 保存/両名 する/機能 既定/名+f 値/名+f 。/pnc",
         "保存(aux:する arg:設定(case:を) punct:。 title:既定(seq:値 fix:概要))"},
        // Adnominal clauses and a topic with its comma.
        {"ファイル/名 が/機能 ない/形 場合/名 は/機能 、/cmm 新しい/形 ファイル/名 を/機能 "
         "作成/両名 し/機能 ます/機能 。/pnc",
         "作成(aux:し aux:ます arg:ファイル(rel:新しい case:を) "
         "arg:場合(rel:ない(arg:ファイル(case:"
         "が)) case:は punct:、) punct:。)"},
        // A te-form clause; the second sentence is a paragraph.
        {"保存/両名 し/機能 て/機能 、/cmm 閉じ/上一 ます/機能 。/pnc 次/名 に/機能 進む/五ま "
         "。/pnc",
         "閉じ(aux:ます link:保存(aux:し aux:て punct:、) punct:。 parag:進む(arg:次(case:に) "
         "punct:。))"},
        // Unknown words make a compound heading.
        {"ＸＹ/MUD ＺＷ/MUD", "ＸＹ(comp:ＺＷ)"},
        // Words with no clause or heading: the sentence network's run of phrases.
        {"次/名 に/機能 ・/MUD", "・(dep:次(attach:に))"},
    };
    for (const auto& c : cases) EXPECT_EQ(Analyse(c.words), c.tree) << c.words;
}

// Random word lists with unbalanced brackets, flagged runs, CA words and
// long runs: every run ends with a tree whose links stay in the table.
TEST_F(StructureGoldenTest, AnyWordListEndsWithASoundTree) {
    const char* const vocabulary[] = {
        "ファイル/名", "を/機能",   "開く/五か", "。/pnc",  "、/cmm",    "(",       ")",
        "\x03",        "\x04",      "\x05",      "\x06",    "\x0B",      "\x0C",    "X/CA",
        "概要/名+t",   "既定/名+f", "の/機能",   "が/機能", "です/機能", "表示/名", "し/機能"};
    std::mt19937 random(77);
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + int(random() % 99);
        std::string sentence;
        for (int i = 0; i < n; ++i)
            sentence += std::string(i ? " " : "") + vocabulary[random() % std::size(vocabulary)];
        Analyse(sentence);
        const NetworkOutput& out = pass_->Output();
        ASSERT_LE(out.count, kMetaLinks) << sentence;
        for (int l = 0; l < out.count; ++l)
            for (int s = 0;
                 s < kLinkSlots && out.links[std::size_t(l)].nodep[std::size_t(s)] != kNoLink; ++s)
                ASSERT_LT(out.links[std::size_t(l)].nodep[std::size_t(s)], out.count) << sentence;
    }
}

}  // namespace
}  // namespace je
