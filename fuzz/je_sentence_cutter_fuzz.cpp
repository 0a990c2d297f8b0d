// Arbitrary bytes as the caller's text of the sentence cutter over the built
// dictionaries: the cutting always ends, and every character the reader
// decodes reaches exactly one sentence handed out (in its converted form),
// except the blanks and line markers the reader drops. The first byte
// chooses the code set of the tag markers, the comma flag and the analysis
// flags.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "je-engine/base/engine_modes.h"
#include "je-engine/lookup/translation_dictionaries.h"
#include "je-engine/morphology/bunsetsu_tables.h"
#include "je-engine/morphology/morph_analyzer.h"
#include "je-engine/translation/cutting_property.h"

namespace {

struct Engine {
    je::BunsetsuTables tables;
    std::unique_ptr<je::TranslationDictionaries> dictionaries;
    std::unique_ptr<je::MorphAnalyzer> analyzer;

    Engine() {
        const auto folder =
            std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
            "share/ztpro/je";
        if (tables.load_bunsetsu_dic(folder) != 0) std::abort();
        dictionaries = std::make_unique<je::TranslationDictionaries>();
        const std::string base = folder.string() + "/";
        if (dictionaries->open_translation_dics(base + "jefzk.dic", base + "jecom.dic",
                                                std::nullopt, std::nullopt, nullptr) != 0)
            std::abort();
        analyzer = std::make_unique<je::MorphAnalyzer>(tables, *dictionaries);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Engine engine;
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
