// Loads any bytes as the morphology tables bunsetsu.dic (the input cycled
// to the file's size, one byte more or less as its first byte says) and
// reads every table through the engine's readers: offsets and counts from a
// damaged file must stay inside their sections.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "je-engine/morphology/bunsetsu_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "jebunsetsu-fuzz-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data()));
    }();
    std::size_t length = je::bunsetsu_format::kFileSize;
    if (data[0] == 0) --length;
    if (data[0] == 1) ++length;
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(data[i % size]);
    std::ofstream(folder / "bunsetsu.dic", std::ios::binary | std::ios::trunc) << bytes;

    je::BunsetsuTables tables;
    if (tables.load_bunsetsu_dic(folder) != 0) return 0;
    for (int r = 0; auto rule = tables.Rule(r); ++r) {
        for (int a = 0; a < rule->actionCount; ++a) {
            if (auto action = tables.Action(rule->firstAction + a)) {
                tables.connect_ok(action->right, action->left);
                tables.ReplacementRightCode(action->right);
            }
        }
    }
    for (int a = -1; a <= 800; a += 100) tables.Action(a);
    for (const auto& numeral : tables.KanjiNumerals()) tables.IsKanjiNumeral(numeral.numeral);
    tables.NumberWords();
    tables.Numtwo();
    tables.FixedExpressions();
    tables.LeftModifiers();
    tables.RightModifiers();
    tables.Romanisation(1);
    tables.Romanisation(2);
    tables.unload_bunsetsu_dic();
    return 0;
}
