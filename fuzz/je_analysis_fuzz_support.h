// The Japanese analysis over the installed dictionaries, set up once per
// fuzz process; a target that cannot load them aborts rather than fuzz
// nothing.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "je-engine/lookup/translation_dictionaries.h"
#include "je-engine/morphology/bunsetsu_tables.h"
#include "je-engine/morphology/morph_analyzer.h"

struct JapaneseAnalysis {
    je::BunsetsuTables tables;
    std::unique_ptr<je::TranslationDictionaries> dictionaries;
    std::unique_ptr<je::MorphAnalyzer> analyzer;

    JapaneseAnalysis() {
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
