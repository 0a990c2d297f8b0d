// Arbitrary bytes as the text of the layout conversion over the built
// dictionaries, memory to memory: the conversion always ends and succeeds,
// and leaves no temporary file behind. The first byte chooses the code mode
// (EUC-JP or Shift-JIS) and the line length (estimated, or 11 to 137).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/je_analysis_fuzz_support.h"
#include "je-engine/layout/layout_files.h"
#include "je-engine/layout/morph_layout_analysis.h"

namespace {

struct Engine : JapaneseAnalysis {
    std::unique_ptr<je::MorphLayoutAnalysis> analysis;
    std::string work;

    Engine() {
        analysis = std::make_unique<je::MorphLayoutAnalysis>(*analyzer);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "layout-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        work = pattern;
    }
    ~Engine() { std::filesystem::remove_all(work); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Engine engine;
    if (size == 0) return 0;
    const bool shiftJis = (data[0] & 1) != 0;
    const int lengthChoice = data[0] >> 1;
    const std::string lineLength = std::to_string(10 + lengthChoice);
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string result;
    const int status = je::convert_layout_text(
        *engine.analysis, input, {shiftJis, lengthChoice == 0 ? nullptr : lineLength.c_str()},
        engine.work, result);
    if (status != 0) __builtin_trap();
    if (!std::filesystem::is_empty(engine.work)) __builtin_trap();
    return 0;
}
