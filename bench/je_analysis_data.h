// The Japanese analysis data the build made (share/ztpro/je beside bin/),
// opened as the benchmarks of the Japanese analysis use it.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "je-engine/lookup/translation_dictionaries.h"
#include "je-engine/morphology/bunsetsu_tables.h"
#include "je-engine/structure/connection_networks.h"

namespace je_bench {

inline std::filesystem::path JeDataFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() /
           "share/ztpro/je";
}

// The morphology tables and the translation dictionaries the engine opens:
// function words, common with the optional common ones, the default
// technical one and a new user dictionary, copied from the built master as
// an install makes it; Open() is false when the built files do not open.
struct BuiltAnalysisData {
    je::BunsetsuTables tables;
    je::TranslationDictionaries dictionaries{CommonOptional()};

    BuiltAnalysisData() = default;
    BuiltAnalysisData(const BuiltAnalysisData&) = delete;
    BuiltAnalysisData& operator=(const BuiltAnalysisData&) = delete;
    ~BuiltAnalysisData() {
        dictionaries.close_translation_dics();
        if (!user_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(user_.parent_path(), ignored);
        }
    }

    bool Open() {
        const std::string folder = JeDataFolder().string() + "/";
        if (tables.load_bunsetsu_dic(folder) != 0) return false;
        std::string made = (std::filesystem::temp_directory_path() / "zt_je_bench.XXXXXX").string();
        if (mkdtemp(made.data()) == nullptr) return false;
        user_ = std::filesystem::path(made) / "user.jud";
        std::error_code failed;
        std::filesystem::copy_file(folder + "jeuser.master", user_, failed);
        return !failed && dictionaries.open_translation_dics(
                              folder + "jefzk.dic", folder + "jecom.dic", folder + "mirodel.jtd",
                              user_.string(), nullptr) == 0;
    }

  private:
    std::filesystem::path user_;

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
