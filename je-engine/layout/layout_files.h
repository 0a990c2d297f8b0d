// The layout conversion file to file (started, stepped and closed by the
// caller) and memory to memory (through two temporary files of the work
// directory, removed on every path).
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "je-engine/layout/layout_conversion.h"

namespace je {

// Where a conversion takes its settings from.
struct LayoutSettings {
    bool shiftJis = false;             // the engine's code mode is 1
    const char* lineLength = nullptr;  // MIRODEL_BUNCONV_LINELEN, null when unset
};

class LayoutFileConversion {
  public:
    explicit LayoutFileConversion(LayoutAnalysis& analysis) : conversion_(analysis) {}
    ~LayoutFileConversion();
    LayoutFileConversion(const LayoutFileConversion&) = delete;
    LayoutFileConversion& operator=(const LayoutFileConversion&) = delete;

    // kLayoutOk, kLayoutSourceOpen, or kLayoutOutputOpen (also when the
    // output names the source, which it would destroy). The output is
    // written to a temporary file beside it and renamed over it at Close.
    int Init(const std::string& source, const std::string& output, LayoutSettings settings);
    // One step: result[0] 1 when finished, result[1] the progress.
    int OneLine(int result[2]);
    // Writes what is pending and puts the output in place; kLayoutOk or
    // kLayoutWriteFailed (the output is then left as it was).
    int Close();
    bool Started() const { return in_ != nullptr; }
    int Progress() const { return conversion_.Progress(); }
    const LayoutConversion& Conversion() const { return conversion_; }

  private:
    void Discard();

    LayoutConversion conversion_;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
    std::string output_;
    std::string temporary_;
    bool writeFailed_ = false;
};

// The conversion of a whole text; kLayoutOk with `result` set, or a code.
// `workDir` holds the temporary files. An empty text gives an empty result.
int convert_layout_text(LayoutAnalysis& analysis, std::string_view text, LayoutSettings settings,
                        const std::string& workDir, std::string& result);

}  // namespace je
