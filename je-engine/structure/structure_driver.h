// Runs the rule networks over one segment's analysis words. The plain path
// runs one named network once. The segmentation path tries, from strictest
// down, the segment's own network, "autoseg" and "autoseg2" ("autoseg3" in a
// forced re-run); each run covers a leading part of the words, whose tree is
// appended to the meta structure, and the rest is analysed again until no
// word is left. "CA" words cut the list: the part before one goes first.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "je-engine/structure/network_interpreter.h"
#include "je-engine/structure/sentence_meta.h"

namespace je {

inline constexpr int kBreakListMax = 100;

// One network run as the driver asks for it.
struct StructureRun {
    NetRunRequest request;
    int limit_mode = 0;  // the interpreter's limit mode for this run
    bool alternate = false;
};

struct StructureRequest {
    bool first_only = false;
    bool segment = false;  // the segmentation path
    int condition_mode = 0;
    std::string network;  // empty for the sentence's top segment
    int partial_mode = 0;
    bool alternate = false;
};

class StructureDriver {
  public:
    // Runs a network over the words (up to the first empty text) and leaves
    // its tree in the network output of the bank(s): the run's result, the
    // number of leading words it covered in `consumed`. A try limit ends
    // the attempt by throwing NetTryLimitExit.
    using Runner = std::function<int(const StructureRun& run, std::span<WordItem> words,
                                     int& furthest, std::string& result, int& consumed)>;

    StructureDriver(PropArea& area, SentenceMeta& meta, Runner runner)
        : area_(area), meta_(meta), runner_(std::move(runner)) {}

    // Called before the runs of each call (the interpreter's total tries).
    void SetTryReset(std::function<void()> reset) { reset_tries_ = std::move(reset); }
    void SetForcedRerun(bool forced) { forced_ = forced; }
    // Once per sequence.
    void ResetBreaks() { breaks_.clear(); }
    const std::vector<std::uint8_t>& Breaks() const { return breaks_; }

    // The words are the segment's analysis list, ended by an empty text; the
    // word map (may be empty) moves with them.
    int pmeta_structure(const StructureRequest& request, std::span<WordItem> words,
                        std::span<std::int16_t> word_map, int& furthest, std::string& result,
                        int& consumed);
    // Ends the current attempt: the driver goes on one level lower.
    [[noreturn]] static void pmeta_structure_abort() { throw NetTryLimitExit(); }

  private:
    template <typename F>
    void ForBanks(bool alternate, F&& f);
    bool CutAtCA(std::span<WordItem> words);
    void RestoreCut(std::span<WordItem> words);
    int Run(int level, const StructureRequest& request, int partial, std::span<WordItem> words,
            int& furthest, std::string& result, int& consumed);
    int DropConsumed(int n, std::span<WordItem> words, std::span<std::int16_t> word_map);
    void ChainRoots();
    void PromoteTop();

    PropArea& area_;
    SentenceMeta& meta_;
    Runner runner_;
    std::function<void()> reset_tries_;
    bool forced_ = false;
    WordItem cut_word_;
    int cut_index_ = -1;
    std::vector<std::uint8_t> breaks_;
};

}  // namespace je
