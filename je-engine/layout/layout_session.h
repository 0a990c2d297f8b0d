// The engine's one layout conversion behind its four exports: the file form
// started, stepped and closed by the caller, and the memory form. One
// conversion at a time; a second start while one runs is refused.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "je-engine/layout/layout_files.h"
#include "je-engine/layout/morph_layout_analysis.h"

namespace je {

class LayoutSession {
  public:
    // The analyser is made for each conversion: the engine may close and
    // open its dictionaries between conversions.
    LayoutSession(BunsetsuTables& tables, const TranslationDictionaries& dictionaries)
        : tables_(tables), dictionaries_(dictionaries) {}

    // kLayoutBusy while a file conversion is open.
    int FileInit(const char* source, const char* output, LayoutSettings settings);
    int FileOneLine(int result[2]);
    int FileClose();
    int Memory(const char* text, LayoutSettings settings, const std::string& workDir,
               std::string& result);

  private:
    // The analysis and file conversion of a running file conversion.
    struct Running {
        explicit Running(BunsetsuTables& tables, const TranslationDictionaries& dictionaries)
            : analyzer(tables, dictionaries), analysis(analyzer), files(analysis) {}
        MorphAnalyzer analyzer;
        MorphLayoutAnalysis analysis;
        LayoutFileConversion files;
    };

    std::mutex lock_;
    BunsetsuTables& tables_;
    const TranslationDictionaries& dictionaries_;
    std::unique_ptr<Running> running_;
};

// The engine error a conversion code is recorded as (0 for none).
int layout_engine_error(int status);

}  // namespace je
