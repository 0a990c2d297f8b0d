// Import of a bilingual text into a first-format memory: begin runs a
// checking pass over the whole text and logs every faulty pair; the steps
// then add (mode 0) or delete (mode 1) the pairs, each step under one write
// lock and one index commit; end closes everything.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "je-engine/tm/bilingual_text.h"
#include "je-engine/tm/tm1_memory.h"

namespace je {

class Tm1Import {
  public:
    // Throws TmFailure; no text or log file stays open then.
    void begin(int mode, const std::string& textPath, const std::string& logPath,
               const std::string& memoryPath);
    // Up to `count` pairs (all when negative): 0 when more may follow, -1
    // when the text is exhausted; throws on failure, keeping the pairs done.
    int step(int count);
    void end();
    int processed() const { return processed_; }
    Tm1Memory& memory() { return memory_; }

  private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    void check();

    int mode_ = 0;
    int processed_ = 0;
    std::unique_ptr<BilingualPairs> pairs_;
    std::unique_ptr<std::FILE, FileCloser> log_;
    Tm1Memory memory_;  // the work memory
};

// Status-code boundary over the engine's single work memory.
int tm1_import_begin(int mode, const std::string& textPath, const std::string& logPath,
                     const std::string& memoryPath);
int tm1_import_step(int count);
int tm1_import_end();
Tm1Import& tm1_work_import();

}  // namespace je
