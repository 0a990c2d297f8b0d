// Goldens of the built transfer rules: sentences analysed by the structure
// networks, loaded as the main bank and taken through the local, pre-transfer
// and transfer stages with the rule files the build compiled from
// data/je/transfer; each gives the target tree its construction must give.
//
// goldens/*.txt: a comment line "# ..." names the construction, a line of
// tagged words ("surface/category") a sentence, the next line "=> tree" the
// target tree: a node is its word, then in braces the features the rules set,
// then its arcs in parentheses as "label:node"; after the tree, the verb
// patterns the rules chose ("modvpat(...)").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "je-engine/rules/euc_text.h"
#include "je-engine/transfer/rule_files.h"
#include "je-engine/transfer/transfer_stages.h"
#include "platform/win32/codepage.h"
#include "tools/je_transfer_compiler/sentence_structure.h"

namespace je_transfer_compiler {
namespace {

// The features the rule files set, in the order the goldens show them.
constexpr const char* kShownFeatures[] = {
    "voi", "mod",   "tns", "asp",   "neg",   "mdl",   "pol",   "cop",   "conj",     "frm",  "prep",
    "rel", "rposi", "kkr", "vposi", "skind", "style", "exist", "sense", "relation", "title"};

std::string Bytes(const std::string& name) {
    std::ifstream in(std::string(ZT_BINARY_DIR) + "/share/ztpro/je/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string Utf8(const std::string& euc) { return ::Utf16ToUtf8(::MultiByteToWide(20932, euc)); }

std::string Print(const je::TreeTables& t, PropArea& area, int node, int depth = 0) {
    const je::Xnode& x = t.tnode[std::size_t(node)];
    const je::NodeFeatures& f = t.nodeftr[x.feature];
    std::string text = Utf8(f.sw);
    std::string features;
    for (const char* name : kShownFeatures) {
        std::string value;
        if (f.props != -1 && prop_get(area, f.props, name, value) == 0)
            features += (features.empty() ? "" : ",") + std::string(name) + "=" + Utf8(value);
    }
    if (!features.empty()) text += "{" + features + "}";
    if (x.arcf[0] == je::kNoNode || depth > 40) return text;
    std::string arcs;
    for (int k = 0; k < je::arcpno && x.arcf[std::size_t(k)] != je::kNoNode; ++k) {
        if (x.arcf[std::size_t(k)] == je::kDeletedArc) continue;
        arcs += (arcs.empty() ? "" : " ") + std::string(t.LabelName(x.arcf[std::size_t(k)])) + ":" +
                Print(t, area, x.nodep[std::size_t(k)], depth + 1);
    }
    return arcs.empty() ? text : text + "(" + arcs + ")";
}

// The first node under the top whose parent link does not name the node whose
// arc leads to it, or -1: a rewritten tree must stay one tree.
int BrokenParentLink(const je::TreeTables& t, int node, int depth = 0) {
    const je::Xnode& x = t.tnode[std::size_t(node)];
    for (int k = 0; k < je::arcpno && x.arcf[std::size_t(k)] != je::kNoNode && depth < 40; ++k) {
        if (x.arcf[std::size_t(k)] == je::kDeletedArc) continue;
        const int child = x.nodep[std::size_t(k)];
        if (t.tnode[std::size_t(child)].rnodep[0] != node) return child;
        if (const int broken = BrokenParentLink(t, child, depth + 1); broken >= 0) return broken;
    }
    return -1;
}

struct Golden {
    std::string where, words, tree;
};

std::vector<Golden> ReadGoldens() {
    std::vector<Golden> goldens;
    const std::filesystem::path folder =
        std::filesystem::path(ZT_SOURCE_DIR) / "tools/je_transfer_compiler/goldens";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            if (line.empty() || line[0] == '#') continue;
            const std::string where = file.filename().string() + ":" + std::to_string(number);
            if (line.starts_with("=> ")) {
                if (goldens.empty() || !goldens.back().tree.empty()) {
                    ADD_FAILURE() << where << ": a tree without its sentence";
                    continue;
                }
                goldens.back().tree = line.substr(3);
            } else {
                goldens.push_back({where, line, ""});
            }
        }
    }
    return goldens;
}

class TransferGoldens : public ::testing::Test {
  protected:
    void SetUp() override {
        rules_.local = je::ReadTransferDic(Bytes("jelocal.dic"));
        rules_.pretransfer = je::ReadTransferDic(Bytes("jeprrule.dic"));
        rules_.transfer = je::ReadTransferDic(Bytes("jetrrule.dic"));
        rules_.pregeneration = je::ReadTransferDic(Bytes("jepregene.dic"));
        rules_.defaults = je::ReadDefaultRules(Bytes("jersv.dic"));
        prop_area_reset(*area_);
    }
    // The target tree of the sentence, or what went wrong.
    std::string Transfer(const std::string& words) {
        je::TransferState state(*area_);
        std::string patterns;
        state.services.modvpat = [&](std::string_view argument) {
            patterns += " modvpat" + Utf8(std::string(argument));
        };
        auto main = std::make_unique<je::TreeTables>();
        auto target = std::make_unique<je::TreeTables>();
        if (AnalyseIntoBank(words, *area_, *main) != 0) return "no structure";
        je::TransferStages stages;
        stages.state = &state;
        stages.rules = &rules_;
        stages.mainBank = main.get();
        stages.targetBank = target.get();
        if (je::local_rule_stage(stages) < 0) return "local rules failed";
        if (je::pretransfer_stage(stages) < 0) return "pre-transfer failed";
        if (je::transfer_stage(stages) < 0) return "transfer failed";
        for (int n = 0; n < target->count; ++n)
            if (target->tnode[std::size_t(n)].top == 1) {
                if (const int broken = BrokenParentLink(*target, n); broken >= 0)
                    return "broken parent link at node " + std::to_string(broken);
                return Print(*target, *area_, n) + patterns;
            }
        return "no top node";
    }

    std::unique_ptr<PropArea> area_ = std::make_unique<PropArea>();
    je::TransferRuleSet rules_;
};

TEST_F(TransferGoldens, ConstructionsGiveTheirTargetTrees) {
    const std::vector<Golden> goldens = ReadGoldens();
    ASSERT_FALSE(goldens.empty());
    for (const Golden& g : goldens)
        EXPECT_EQ(Transfer(g.words), g.tree) << g.where << " " << g.words;
}

}  // namespace
}  // namespace je_transfer_compiler
