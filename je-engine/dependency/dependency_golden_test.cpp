// Sentences through the built networks and dependency programs: the
// modifier -> head arcs the analysis chooses and the case each takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "je-engine/dependency/dependency_analysis.h"
#include "je-engine/dependency/entry_case_data.h"
#include "je-engine/rules/euc_text.h"
#include "je-engine/structure/structure_pass.h"
#include "platform/win32/codepage.h"

namespace {

std::string Utf8(const std::string& euc) { return ::Utf16ToUtf8(::MultiByteToWide(20932, euc)); }

std::vector<std::uint8_t> ReadBuilt(const char* name) {
    std::ifstream in(std::string(ZT_BINARY_DIR "/share/ztpro/je/") + name, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

class DependencyGoldenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        net_ = je::ConnectionNetwork::Parse(ReadBuilt("jcnet.dic"));
        programs_ = je::DependencyPrograms::Parse(ReadBuilt("jkkr.dic"));
        area_ = std::make_unique<::PropArea>();
        prop_area_reset(*area_);
        pass_ = std::make_unique<je::StructurePass>(net_, *area_);
        analysis_ = std::make_unique<DependencyAnalysis>(
            [this](std::string_view name) { return programs_.Find(name); });
    }
    // "surface/category" words (UTF-8), each with the properties its entry
    // would give it as "/name=value" ("_" for a blank, "|" for a slash); each arc a program
    // set, as "modifier>head:case", in modifier order.
    std::string Analyse(const std::string& sentence) {
        pass_->Begin();
        prop_area_reset(*area_);
        std::istringstream in(sentence);
        int i = 0;
        for (std::string token; in >> token; ++i) {
            std::vector<std::string> parts;
            for (std::size_t at = 0;;) {
                const std::size_t slash = token.find('/', at);
                parts.push_back(token.substr(at, slash == std::string::npos ? slash : slash - at));
                if (slash == std::string::npos) break;
                at = slash + 1;
            }
            je::WordItem& w = pass_->Words()[std::size_t(i)];
            w = je::FreshWordItem();
            w.node.sw = EucText(parts[0]);
            w.node.pos = EucText(parts.size() > 1 ? parts[1] : "");
            w.node.position = std::uint8_t(i);
            w.node.span = 1;
            for (std::size_t p = 2; p < parts.size(); ++p) {
                const std::size_t equals = parts[p].find('=');
                std::string value = EucText(parts[p].substr(equals + 1));
                std::replace(value.begin(), value.end(), '_', ' ');
                std::replace(value.begin(), value.end(), '|', '/');
                prop_update(*area_, &w.node.props, parts[p].substr(0, equals).c_str(),
                            value.c_str(), kPropReplace);
            }
        }
        pass_->Words()[std::size_t(i)].node.sw.clear();
        if (pass_->Run() != 0) return "scan stopped";
        take_word_case_data(*area_, pass_->Words(), pass_->Output());
        analysis_->BeginSequence();
        return Arcs();
    }
    // The analysis of the structure as it stands, its arcs as Analyse gives them.
    std::string Arcs() {
        je::NetworkOutput& out = pass_->Output();
        if (analysis_->dependency_analysis(*area_, out) != 0) return "analysis failed";
        NetworkLinks links(*area_, out);
        std::string arcs;
        for (const ChosenArc& c : analysis_->Chosen()) {
            const DependencyArcs& table = analysis_->Arcs();
            const VirtualArc& arc = table.Arc(std::size_t(c.arc));
            if (table.Score(std::size_t(arc.firstRecord)).name == links.UpLabel(c.modifier) &&
                links.Parent(c.modifier) == c.head && arc.alternatives == 1)
                continue;  // "asis": the networks' own arc
            arcs += (arcs.empty() ? "" : " ") + Utf8(links.Surface(c.modifier)) + ">" +
                    Utf8(links.Surface(c.head)) + ":" + table.Score(std::size_t(arc.selected)).name;
        }
        return arcs;
    }
    std::string Property(int link, const char* name) {
        NetworkLinks links(*area_, pass_->Output());
        std::string value;
        links.Feature(link, name, value);
        return value;
    }
    int LinkOf(const std::string& surface) {
        NetworkLinks links(*area_, pass_->Output());
        for (int l = 0; l < links.Count(); ++l)
            if (links.Surface(l) == EucText(surface)) return l;
        return -1;
    }

    je::ConnectionNetwork net_;
    je::DependencyPrograms programs_;
    std::unique_ptr<::PropArea> area_;
    std::unique_ptr<je::StructurePass> pass_;
    std::unique_ptr<DependencyAnalysis> analysis_;
};

TEST_F(DependencyGoldenTest, CasePhrasesTakeTheirPredicatesSlots) {
    const struct {
        const char* words;
        const char* arcs;
    } cases[] = {
        {"ファイル/名 を/機能 開く/五か 。/pnc", "ファイル>開く:wo"},
        {"次/名 に/機能 進む/五ま", "次>進む:ni"},
        {"設定/名 を/機能 保存/両名 し/機能 ます/機能 。/pnc", "設定>保存:wo"},
        {"ユーザー/名 が/機能 ファイル/名 を/機能 削除/両名 し/機能 ます/機能 。/pnc",
         "ユーザー>削除:ga ファイル>削除:wo"},
        // A topic takes the subject slot.
        {"私/名 は/機能 ファイル/名 を/機能 開い/五か た/機能 。/pnc",
         "私>開い:ga ファイル>開い:wo"},
        // Time and place phrases.
        {"午後/名 に/機能 データ/名 を/機能 送る/五ら 。/pnc", "午後>送る:ni データ>送る:wo"},
        {"会議室/名 で/機能 会議/名 を/機能 開き/五か ます/機能 。/pnc",
         "会議室>開き:de 会議>開き:wo"},
        {"明日/名 東京/地固 で/機能 会議/名 を/機能 開き/五か ます/機能 。/pnc",
         "明日>開き:de 会議>開き:wo"},
        // Causative: the causer, the one made to act and the object.
        {"先生/名 が/機能 学生/名 に/機能 本/名 を/機能 読ま/五ま せ/機能 た/機能 。/pnc",
         "先生>読ま:ga 学生>読ま:ni 本>読ま:wo"},
        {"サーバー/名 に/機能 接続/両名 でき/機能 ませ/機能 ん/機能 。/pnc", "サーバー>接続:ni"},
        // Passives keep their surface cases until transfer rewrites the
        // predicate's frame for the voice.
        {"ファイル/名 は/機能 ユーザー/名 に/機能 削除/両名 さ/機能 れ/機能 た/機能 。/pnc",
         "ファイル>削除:ga ユーザー>削除:ni"},
        // Adnominal clauses: the clause's own case phrase, the clause to its
        // noun (the noun in a slot of the clause), a topic to the main
        // predicate. Without `sem` atoms on ファイル the object slot's
        // condition fails, so the noun of 作成した takes the subject slot.
        {"ファイル/名 が/機能 ない/形 場合/名 は/機能 、/cmm 新しい/形 ファイル/名 を/機能 "
         "作成/両名 "
         "し/機能 ます/機能 。/pnc",
         "ファイル>ない:ga ない>場合:ga 場合>作成:ga 新しい>ファイル:ga ファイル>作成:wo"},
        {"作成/両名 し/機能 た/機能 ファイル/名 を/機能 開く/五か 。/pnc",
         "作成>ファイル:ga ファイル>開く:wo"},
        // The networks' run of phrases has no case phrase: the arcs they built.
        {"ファイル/名 は/機能 システム/名 に/機能 よって/機能 削除/両名 さ/機能 れ/機能 た/機能 "
         "。/pnc",
         ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Analyse(c.words), c.arcs) << c.words;
}

TEST_F(DependencyGoldenTest, EntryCasePatternsAndSemanticAtomsChooseTheSlots) {
    const struct {
        const char* words;
        const char* arcs;
        int slotted;  // predicates all of whose case dependents took a slot
    } cases[] = {
        // A word's own pattern replaces the default subject and object:
        // without an object slot the を phrase keeps the networks' arc.
        {"ファイル/名/sem=oo を/機能 開く/五か/cp=[が] 。/pnc", "ファイル>開く:kaku", 0},
        // The flat form's cases are English ones.
        {"ファイル/名/sem=oo を/機能 開く/五か/cp=[が]|[を] 。/pnc", "ファイル>開く:obj", 1},
        // A slot of the pattern's own for a phrase the defaults leave out.
        {"設定/名/sem=gx と/機能 一致/両名/cp=[が]|[と]=with し/機能 ます/機能 。/pnc",
         "設定>一致:with", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Analyse(c.words), c.arcs) << c.words;
        EXPECT_EQ(analysis_->Outcome().predicatesSlotted, c.slotted) << c.words;
    }
}

TEST_F(DependencyGoldenTest, PassivePredicatesTakeThePassiveVoice) {
    const struct {
        const char* words;
        const char* predicate;
        const char* voice;
    } cases[] = {
        {"ファイル/名 は/機能 ユーザー/名 に/機能 削除/両名 さ/機能 れ/機能 た/機能 。/pnc", "削除",
         "pass"},
        {"本/名 が/機能 学生/名 に/機能 読ま/五ま れ/機能 た/機能 。/pnc", "読ま", "pass"},
        {"ユーザー/名 が/機能 ファイル/名 を/機能 削除/両名 し/機能 ます/機能 。/pnc", "削除", ""},
    };
    for (const auto& c : cases) {
        Analyse(c.words);
        EXPECT_EQ(Property(LinkOf(c.predicate), "voi"), c.voice) << c.words;
    }
    // A voice the networks gave stays.
    Analyse("本/名 が/機能 学生/名 に/機能 読ま/五ま れ/機能 た/機能 。/pnc");
    NetworkLinks(*area_, pass_->Output()).SetProperty(LinkOf("読ま"), "voi", "act", 1);
    Arcs();
    EXPECT_EQ(Property(LinkOf("読ま"), "voi"), "act");
}

TEST_F(DependencyGoldenTest, ModifiersWithSeveralCandidateHeadsAreMarkedAmbiguous) {
    Analyse("ファイル/名 を/機能 開い/五か て/機能 保存/両名 し/機能 ます/機能 。/pnc");
    const je::NetworkOutput& out = pass_->Output();
    const std::vector<int> ambiguous = analysis_->Arcs().AmbiguousLinks(out.count);
    ASSERT_FALSE(ambiguous.empty());
    for (int l = 0; l < out.count; ++l)
        EXPECT_EQ(out.records[std::size_t(l)].ambiguous,
                  std::count(ambiguous.begin(), ambiguous.end(), l) ? 1 : 0)
            << l;
    EXPECT_EQ(out.records[std::size_t(LinkOf("ファイル"))].ambiguous, 1);
    // A sentence of one predicate has none.
    Analyse("ファイル/名 を/機能 開く/五か 。/pnc");
    for (int l = 0; l < pass_->Output().count; ++l)
        EXPECT_EQ(pass_->Output().records[std::size_t(l)].ambiguous, 0) << l;
}

TEST_F(DependencyGoldenTest, HeadsRecordTheirCasePositionsAndClausesTheirRelation) {
    ASSERT_EQ(Analyse("ユーザー/名 が/機能 ファイル/名 を/機能 削除/両名 し/機能 ます/機能 。/pnc"),
              "ユーザー>削除:ga ファイル>削除:wo");
    const int head = LinkOf("削除");
    EXPECT_EQ(Property(head, "NUMga"), "1");
    EXPECT_EQ(Property(head, "NUMwo"), "3");
    EXPECT_TRUE(analysis_->Outcome().complete);
    EXPECT_EQ(analysis_->Outcome().predicates, 1);
    EXPECT_EQ(analysis_->Outcome().predicatesSlotted, 1);
    ASSERT_EQ(Analyse("作成/両名 し/機能 た/機能 ファイル/名 を/機能 開く/五か 。/pnc"),
              "作成>ファイル:ga ファイル>開く:wo");
    EXPECT_EQ(Property(LinkOf("作成"), "gscs"), "ob");
}

TEST_F(DependencyGoldenTest, APassiveFrameFromTransferTurnsTheSubjectIntoTheObject) {
    ASSERT_EQ(
        Analyse("ファイル/名 は/機能 ユーザー/名 に/機能 削除/両名 さ/機能 れ/機能 た/機能 。/pnc"),
        "ファイル>削除:ga ユーザー>削除:ni");
    const int predicate = LinkOf("削除");
    const auto variable = [&](std::string_view name) { return name == "v" ? predicate : -1; };
    ASSERT_EQ(analysis_->PMODVPAT(*area_, pass_->Output(), "(v;\"pass1\")", variable), 0);
    // The analysis runs again on the changed frame: the topic is what was
    // deleted, the に phrase, a person, the one who did it.
    NetworkLinks(*area_, pass_->Output()).SetProperty(LinkOf("ユーザー"), "sem", "oh", 1);
    EXPECT_EQ(Arcs(), "ファイル>削除:wo ユーザー>削除:ga");
    EXPECT_EQ(Property(predicate, "NUMwo"), "1");
    EXPECT_EQ(Property(predicate, "NUMga"), "3");
    // A new sequence starts from the dictionary's frame again.
    analysis_->BeginSequence();
    EXPECT_EQ(Arcs(), "ファイル>削除:ga ユーザー>削除:ni");
}

}  // namespace
