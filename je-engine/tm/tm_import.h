// Import of a bilingual text into a memory of either format: begin runs a
// checking pass over the whole text and logs every faulty pair; the steps
// then add (mode 0), delete (mode 1) or only look up (mode 2) the pairs, each
// step under one lock of the memory and one commit; end closes everything.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "je-engine/tm/bilingual_text.h"
#include "je-engine/tm/tm1_memory.h"
#include "je-engine/tm/tm2_memory.h"

namespace je {

template <typename Memory>
class TmImport {
  public:
    // Throws TmFailure; no text or log file stays open then.
    void begin(int mode, const std::string& textPath, const std::string& logPath,
               const std::string& memoryPath);
    // Up to `count` pairs (all when negative): 0 when more may follow, -1
    // when the text is exhausted; throws on failure, keeping the pairs done.
    int Step(int count);
    void end();
    int Processed() const { return processed_; }
    Memory& memory() { return memory_; }

  private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    void Check();

    int mode_ = 0;
    int processed_ = 0;
    std::unique_ptr<BilingualPairs> pairs_;
    std::unique_ptr<std::FILE, FileCloser> log_;
    Memory memory_;  // the work memory
};

using Tm1Import = TmImport<Tm1Memory>;
using Tm2Import = TmImport<Tm2Memory>;

// Status-code boundary over the engine's one import, in the format given at
// its begin; a step without a begun import is status 42.
int tm_import_begin(int mode, const std::string& textPath, const std::string& memoryPath,
                    int secondFormat, const std::string& logPath);
int tm_import_step(int count);
int tm_import_end();
// Dumps the memory at `path` in its format; `count` gets the pairs written.
int tm_dump_dispatch(const std::string& path, int secondFormat, std::FILE* output, int csv,
                     int shiftJis, int& count);

}  // namespace je
