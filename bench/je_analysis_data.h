// The Japanese analysis data the build made (share/ztpro/je beside bin/),
// opened as the benchmarks of the Japanese analysis use it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "je-engine/lookup/translation_dictionaries.h"
#include "je-engine/morphology/bunsetsu_tables.h"
#include "je-engine/structure/connection_networks.h"

namespace je_bench {

inline std::filesystem::path JeDataFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
           "share/ztpro/je";
}

// The morphology tables and the system translation dictionaries with the
// optional common ones; Open() is false when the built files do not open.
struct BuiltAnalysisData {
    je::BunsetsuTables tables;
    je::TranslationDictionaries dictionaries{CommonOptional()};

    bool Open() {
        const std::string folder = JeDataFolder().string() + "/";
        return tables.load_bunsetsu_dic(folder) == 0 &&
               dictionaries.open_translation_dics(folder + "jefzk.dic", folder + "jecom.dic",
                                                  std::nullopt, std::nullopt, nullptr) == 0;
    }

  private:
    static je::DictionaryOptions CommonOptional() {
        je::DictionaryOptions options;
        options.setting = [](std::string_view name) -> std::optional<std::string> {
            if (name == "DICT_COMM_OPTIONAL") return "jecom2/jecom3/jecom4/jecom5/jename";
            return std::nullopt;
        };
        return options;
    }
};

// The sentence-structure networks the build made; none when their file does not open.
inline std::optional<je::ConnectionNetwork> BuiltNetwork() {
    std::ifstream in(JeDataFolder() / "jcnet.dic", std::ios::binary);
    if (!in) return std::nullopt;
    return je::ConnectionNetwork::Parse({std::istreambuf_iterator<char>(in), {}});
}

}  // namespace je_bench
