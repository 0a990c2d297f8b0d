// Batch registration from flat entry text: lines per second for a batch
// file of `range` noun entries into a new user dictionary. Every line is
// stored as it is done (the whole file written anew), so the rate falls as
// the dictionary grows.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/je_numbered_words.h"
#include "je-engine/base/jecustom_format.h"
#include "je-engine/libs/dictionary-extension/dicex.h"
#include "platform/win32/registry.h"

namespace {

// The settings of the benchmark's own registry and data folder.
std::string DataFolder() {
    char pattern[] = "/tmp/zt-bench-XXXXXX";
    const std::string home = mkdtemp(pattern);
    setenv("ZTPRO_HOME", home.c_str(), 1);
    const std::string data = home + "/data";
    std::filesystem::create_directories(data);
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Bench\\JE", 0, nullptr, REG_OPTION_NON_VOLATILE,
                    KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExA(key, "JEPATH", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>(data.size() + 1));
    RegCloseKey(key);
    return data;
}

void BM_BatchRegistrationLines(benchmark::State& state) {
    const std::string data = DataFolder();
    const auto built = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
                       "share/ztpro/je";
    for (const char* file : {"mirodel.jtd", "jecom.dic", "jefzk.dic", "jelextbl.dic"})
        std::filesystem::create_symlink(built / file, std::filesystem::path(data) / file);
    je::JecustomContent settings;
    settings.settings = {{"DICT_USER", "user", 2, 0, false, {}}};
    std::ofstream(data + "/jecustom.dic", std::ios::binary) << je::write_jecustom(settings);
    jemt_param_block block{};
    block.settingsKey = "Software\\Bench";
    std::string batch;
    // 名詞 and 英品詞 in EUC-JP.
    for (int i = 0; i < state.range(0); ++i)
        batch += je_bench::NumberedHeadword(i) + ";\xCC\xBE\xBB\xEC;;word" + std::to_string(i) +
                 "((\xB1\xD1\xC9\xCA\xBB\xEC noun));\n";
    std::ofstream(data + "/in.txt", std::ios::binary) << batch;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(built / "jeuser.master", data + "/user.jud",
                                   std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        if (jemtdicex_udic_batch_file_init(&block, 0, 1, (data + "/in.txt").c_str(),
                                           (data + "/out.txt").c_str(), nullptr, "user") != 0 ||
            jemtdicex_udic_batch_file_process_data(-1) != -1) {
            state.SkipWithError("batch failed");
            break;
        }
        jemtdicex_udic_batch_file_close();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(data).parent_path(), ignored);
}
BENCHMARK(BM_BatchRegistrationLines)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
