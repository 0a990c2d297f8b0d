#include "je-engine/translation/sentence_split.h"

#include <gtest/gtest.h>

#include <vector>

#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/translation/bcon_text.h"

namespace je {
namespace {

using testing::Euc;

// The codes of a text in which "<" and ">" stand for the markers that open
// and close a span (control characters 1 and 2).
std::vector<std::uint16_t> Codes(std::string_view utf8) {
    std::vector<std::uint16_t> codes;
    std::string rest(utf8);
    for (std::size_t at = 0; at < rest.size();) {
        if (rest[at] == '<' || rest[at] == '>') {
            codes.push_back(rest[at] == '<' ? kControlOpenSharp : kControlCloseSharp);
            ++at;
            continue;
        }
        std::size_t next = at + 1;
        while (next < rest.size() && (static_cast<unsigned char>(rest[next]) & 0xC0) == 0x80)
            ++next;
        const std::string euc = Euc(rest.substr(at, next - at));
        codes.push_back(static_cast<std::uint16_t>(static_cast<std::uint8_t>(euc[0]) << 8 |
                                                   static_cast<std::uint8_t>(euc[1])));
        at = next;
    }
    return codes;
}

TEST(BunSplit, Table) {
    struct Case {
        const char* text;
        int cutPoint;
        int words;
        int split;
    };
    const Case cases[] = {
        {"本を読んだが、手紙は書かない", 0, 0, 7},  // after the comma of "だが"
        {"本と、手紙だが、絵を", 0, 0, 8},          // a stronger ending wins over an earlier one
        {"本と、手紙だが、絵を", 5, 0, 3},          // unless it lies past the cut point
        {"<本だが、>手紙を", 0, 0, 6},              // inside a span: at its closing marker
        {"<<本だが、>>手紙", 0, 0, 8},              // past every closing marker
        {"<本だが、手紙>を書く", 0, 0, 9},          // skipped inside: after "を"
        {"アアアア及びイイイイ", 0, 0, 4},          // before a conjunction
        {"アアアアアアアアアア", 0, 0, 5},          // no candidate: the middle
        {"ア", 0, 0, 1},                            // never 0
        {"アアアアアアアアアア", 8, 0, 5},          // nothing found between 5 and 7
        {"アアアアアア・アアア", 9, 0, 6},          // a symbol past half the cut point
        {"アアアアアア・アアア", 9, 200, 5},        // with 200 words the middle
        {"アア＝＝＝＝＝アア", 0, 0, 2},            // a run of five equal symbols
    };
    for (const Case& c : cases) {
        const std::vector<std::uint16_t> codes = Codes(c.text);
        EXPECT_EQ(bun_split(codes, c.cutPoint, c.words), c.split) << c.text;
    }
}

}  // namespace
}  // namespace je
