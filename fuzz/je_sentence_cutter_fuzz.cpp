// Arbitrary bytes as the caller's text of the sentence cutter over the built
// dictionaries: the cutting always ends, and every character the reader
// decodes reaches exactly one sentence handed out (in its converted form),
// except the blanks and line markers the reader drops. The first byte
// chooses the code set of the tag markers, the comma flag and the analysis
// flags.
#include <cstdint>
#include <string>

#include "fuzz/je_analysis_fuzz_support.h"
#include "je-engine/base/engine_modes.h"
#include "je-engine/translation/cutting_property.h"

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static JapaneseAnalysis engine;
    if (size == 0) return 0;
    const std::uint8_t options = data[0];
    je::set_control_char_code(options & 1);
    const std::uint8_t flags = (options & 2) != 0 ? je::kReadCommaEnds : 0;
    const std::uint8_t argument = (options >> 2) & 3;
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    if (!je::cutting_property::Check(*engine.analyzer, *engine.dictionaries, input, flags, argument)
             .empty())
        __builtin_trap();
    return 0;
}
