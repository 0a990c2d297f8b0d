// Co-occurrence pair pages as the target takes them: four bytes (one page or
// two, the second page's key and used length), then the pages, written by the
// test writer from pairs the target's sentence holds.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/seeds/seed_writers.h"
#include "je-engine/lookup/cooccurrence_test_writer.h"
#include "platform/win32/byte_order.h"

namespace {

namespace format = je::cooccurrence_format;
using je::testing::Euc;
using je::testing::KyokiPairOf;

// The first page of a file of these pairs, as long as its index entry says.
std::string FirstPage(const std::vector<je::KyokiPair>& pairs) {
    const std::string file = je::testing::CooccurrenceBytes(pairs);
    const std::size_t used =
        byte_order::LoadLittle16(file.data() + format::kPairIndexAt + format::kIndexKeyBytes + 2);
    return file.substr(format::kPagesAt, used);
}

std::vector<je::KyokiPair> Particles() {
    je::KyokiPair ni = KyokiPairOf("に", 2);
    ni.before[0] = Euc("話す|話し");
    je::KyokiPair about = KyokiPairOf("について", 1);
    je::KyokiPair despite = KyokiPairOf("にもかかわらず", 3);
    despite.mark = Euc("共接");
    despite.form = 5;
    despite.nearAfter = Euc("する\tss");
    return {ni, about, despite};
}

}  // namespace

void WriteJeMorphCooccurrenceSeeds(const SeedFolder& seeds) {
    const std::string particles = FirstPage(Particles());
    seeds.Write("three_pairs", std::string(4, '\0') + particles);

    // The second page holds the pairs of 日本, its key the first character.
    const std::string second = FirstPage({KyokiPairOf("日本", 4)});
    const std::size_t length = (std::max(particles.size(), second.size()) + 15) / 16 * 16;
    const std::string key = Euc("日");
    std::string input = {'\1', key[0], key[1], static_cast<char>(length / 16)};
    input += particles + std::string(length - particles.size(), '\0');
    input += second + std::string(length - second.size(), '\0');
    seeds.Write("two_pages", input);
}
