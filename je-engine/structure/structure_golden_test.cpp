// Sentences through the segment passes, the structure driver with the built
// grammar, and the meta structure: the tree each sentence ends as.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "je-engine/rules/euc_text.h"
#include "je-engine/structure/network_runner.h"
#include "je-engine/structure/punctuation_segments.h"
#include "platform/win32/codepage.h"

namespace je {
namespace {

// The network of each segment type; the sentence's own for level 0.
const char* const kTypeNetworks[] = {"insert", "and",    "",      "notrans", "andc",   "and",
                                     "",       "insert", "",      "title",   "hyphen", "fix",
                                     "insert", "",       "affix", "affix",   ""};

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
        segments_ = std::make_unique<SegmentTable>(*area_);
        meta_ = std::make_unique<SentenceMeta>(*area_, *segments_);
        runner_ = std::make_unique<NetworkRunner>(net_, *area_, *meta_);
        driver_ = std::make_unique<StructureDriver>(*area_, *meta_, std::ref(*runner_));
    }
    // "surface/category" words (UTF-8); a "+t" or "+f" after the category
    // flags a title or fixed-expression word.
    std::string Analyse(const std::string& sentence) {
        segments_->seg_reset();
        std::istringstream in(sentence);
        int i = 0;
        for (std::string token; in >> token; ++i) {
            const auto slash = token.find('/');
            std::string category = slash == std::string::npos ? "" : token.substr(slash + 1);
            WordItem& w = segments_->pilist()[std::size_t(i)];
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
        segments_->pilist()[std::size_t(i)].node.sw.clear();
        PunctuationSegments punctuation(*area_, segments_->pilist());
        int position = 0;
        punctuation.psetpg(position, -1, 0);
        segments_->structure_pre_check(true);
        segments_->seg_build_items();
        if (segments_->seg_scan_levels() != 0) return "scan stopped";
        segments_->seg_release_all_done();
        segments_->seg_mark_code_items();
        meta_->Reset();
        driver_->ResetBreaks();
        for (int level = segments_->HighestLevel(); level >= 0; --level) {
            while (segments_->seg_extract(level)) {
                const int type = segments_->CurrentType();
                StructureRequest request;
                request.segment = true;
                request.network = level == 0 ? "sentence"
                                  : type >= 0 && type < int(std::size(kTypeNetworks))
                                      ? kTypeNetworks[type]
                                      : "";
                int furthest = 0, consumed = 0;
                std::string result;
                driver_->pmeta_structure(request, segments_->pilist(), segments_->WordMapEntries(),
                                         furthest, result, consumed);
                if (level > 0) meta_->pmeta_store_segment(level, result);
            }
        }
        meta_->pmeta_assemble_sentence();
        meta_->pmeta_attach_strays();
        meta_->pmeta_export_labels();
        meta_->pmeta_export_tree();
        NetworkOutput& out = meta_->Output();
        std::string tree;
        for (int l = 0; l < out.count; ++l)
            if (out.links[std::size_t(l)].kind == 1) tree += (tree.empty() ? "" : " | ") + Print(l);
        return tree;
    }
    std::string Print(int link, int depth = 0) {
        NetworkOutput& out = meta_->Output();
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
    std::unique_ptr<SegmentTable> segments_;
    std::unique_ptr<SentenceMeta> meta_;
    std::unique_ptr<NetworkRunner> runner_;
    std::unique_ptr<StructureDriver> driver_;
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
        // Words with no clause: the sentence network's run of phrases.
        {"ＸＹ/MUD ＺＷ/MUD", "ＺＷ(dep:ＸＹ)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Analyse(c.words), c.tree) << c.words;
}

}  // namespace
}  // namespace je
