// The structure side of the transfer goldens: tagged words through the built
// networks into the rows the transfer bank is made from.
#include "tools/je_transfer_compiler/sentence_structure.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "je-engine/rules/euc_text.h"
#include "je-engine/structure/structure_pass.h"
#include "je-engine/transfer/structure_bank.h"
#include "je-engine/transfer/structure_rows.h"

namespace je_transfer_compiler {
namespace {

// Reads and parses the network file on the first call only and keeps the result for the life of
// the program. A file that cannot be opened is remembered as null too. The static pointer keeps
// ownership, so callers must not delete what they get.
const je::ConnectionNetwork* BuiltNetworks() {
    static const std::unique_ptr<je::ConnectionNetwork> net = [] {
        std::ifstream in(ZT_BINARY_DIR "/share/ztpro/je/jcnet.dic", std::ios::binary);
        if (!in) return std::unique_ptr<je::ConnectionNetwork>();
        return std::make_unique<je::ConnectionNetwork>(je::ConnectionNetwork::Parse(
            std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), {})));
    }();
    return net.get();
}

// The pass over the words, with its tree in the network output; null when
// the networks are missing or the scan stopped.
std::unique_ptr<je::StructurePass> Analyse(const std::string& words, PropArea& area) {
    const je::ConnectionNetwork* net = BuiltNetworks();
    if (net == nullptr) return nullptr;
    auto pass = std::make_unique<je::StructurePass>(*net, area);
    pass->Begin();
    std::istringstream in(words);
    int i = 0;
    // Stops one item short of kWordItems, so the item cleared after the loop still lies inside the
    // array; words beyond that are left out.
    for (std::string token; in >> token && i + 1 < je::kWordItems; ++i) {
        // The first slash parts word from category: "を/機能" gives を and 機能. A token without a slash
        // is all word, with an empty category.
        const auto slash = token.find('/');
        je::WordItem& w = pass->Words()[std::size_t(i)];
        w = je::FreshWordItem();
        w.node.sw = EucText(token.substr(0, slash));
        w.node.pos = slash == std::string::npos ? "" : EucText(token.substr(slash + 1));
        w.node.position = std::uint8_t(i);
        w.node.span = 1;
    }
    // Empties the word of the item after the last one, so that nothing left there is taken for
    // part of the sentence.
    pass->Words()[std::size_t(i)].node.sw.clear();
    if (pass->Run() != 0) return nullptr;
    return pass;
}

TEST(SentenceStructure, RowsFollowTheLinksOfTheBuiltTree) {
    PropArea area;
    prop_area_reset(area);
    auto pass = Analyse("ファイル/名 を/機能 開く/五か 。/pnc", area);
    ASSERT_NE(pass, nullptr);
    const je::NetworkOutput& out = pass->Output();
    const std::vector<je::StructureRow> rows = je::structure_rows(out);
    // One row for each node of the output, which is why the arcs' child numbers are checked
    // against the same count below.
    ASSERT_EQ(int(rows.size()), out.count);
    int roots = 0;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        roots += rows[n].root ? 1 : 0;
        ASSERT_NE(rows[n].record, nullptr);
        for (const auto& [label, child] : rows[n].arcs) {
            EXPECT_FALSE(label.empty());
            EXPECT_LT(child, out.count);
        }
    }
    EXPECT_EQ(roots, 1);
}

}  // namespace

// The pass owns the output that the bank is loaded from, so it has to stay alive until
// transfer_bank_load returns. The caller resets `area` beforehand, as the test above does.
int AnalyseIntoBank(const std::string& words, PropArea& area, je::TreeTables& bank) {
    auto pass = Analyse(words, area);
    if (pass == nullptr) return -1;
    return je::transfer_bank_load(pass->Output(), area, bank);
}

}  // namespace je_transfer_compiler
