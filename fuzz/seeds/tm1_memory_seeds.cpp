// A first-format translation memory after additions and a deletion, as the
// target takes it: the data file's length in two bytes, the data file, then
// the index file.
#include <string>

#include "fuzz/seeds/seed_writers.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/tm/tm1_memory.h"
#include "platform/win32/temp_dir_for_tests.h"

void WriteTm1MemorySeeds(const SeedFolder& seeds) {
    using je::testing::Euc;
    je::engine_state().lockMode = 0;
    win32::testing::TempDir scratch;
    const std::string path = (scratch / "m.jtm").string();
    {
        je::Tm1Memory memory;
        if (je::tm1_open(path, 1, 0, memory) != 0) throw std::runtime_error("tm1_open failed");
        memory.Add({Euc("東京へ行きます。"), "I go to Tokyo."});
        memory.Add({Euc("はい"), "yes"});
        memory.Add({"a", "an a"});
        memory.Add({Euc("コンピュータを使う。"), "I use a computer."});
        memory.Add({Euc("消える"), "gone"});
        memory.Remove({Euc("消える"), "gone"});
        je::tm1_close(memory);
    }
    const std::string data = win32::testing::ReadText(path);
    if (data.size() > 0xFFFF) throw std::runtime_error("the data file outgrew its length field");
    std::string input = {static_cast<char>(data.size() & 0xFF),
                         static_cast<char>(data.size() >> 8)};
    seeds.Write("small", input + data + win32::testing::ReadText(path + "x"));
}
