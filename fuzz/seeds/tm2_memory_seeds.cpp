// Second-format translation memories, as the target takes them: three 32-bit
// little-endian lengths (records, index and postings files), those files,
// then the keyword file. One is empty; the other holds kanji and katakana
// pairs, a postings block moved behind another and deleted pairs.
#include <functional>
#include <string>

#include "fuzz/seeds/seed_writers.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/tm/tm2_memory.h"
#include "platform/win32/byte_order.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace {

std::string Memory(const std::function<void(je::Tm2Memory&)>& fill) {
    win32::testing::TempDir scratch;
    const std::string path = (scratch / "m.tmd").string();
    {
        je::Tm2Memory memory;
        if (je::tm2_open(memory, path, 1, 0) != 0) throw std::runtime_error("tm2_open failed");
        fill(memory);
    }
    std::string lengths(12, '\0');
    std::string files;
    for (int i = 0; i < 4; ++i) {
        const std::string file =
            win32::testing::ReadText(i == 0 ? path : path + std::to_string(i + 1));
        if (i < 3)
            byte_order::StoreLittle32(lengths.data() + 4 * i,
                                      static_cast<std::uint32_t>(file.size()));
        files += file;
    }
    return lengths + files;
}

}  // namespace

void WriteTm2MemorySeeds(const SeedFolder& seeds) {
    using je::testing::Euc;
    je::engine_state().lockMode = 0;
    seeds.Write("empty", Memory([](je::Tm2Memory&) {}));
    seeds.Write("pairs", Memory([](je::Tm2Memory& memory) {
                    memory.Add({Euc("東"), "e0"});  // the block of 東 first
                    memory.Add({Euc("阪"), "e1"});  // 阪's block behind it
                    memory.Add({Euc("東"), "e2"});  // 東 is full: 阪's block moves to the end
                    memory.Add({Euc("価格"), "price"});
                    memory.Add({Euc("在庫"), "stock"});
                    memory.Add({Euc("価格は１００円です。"), "The price is 100 yen."});
                    memory.Add({Euc("コンピュータ"), "computer"});
                    memory.Add({Euc("消える"), "gone"});
                    memory.Remove({Euc("消える"), "gone"});
                    memory.Remove({Euc("東"), "e0"});
                }));
}
