// The structure passes of one part-of-speech sequence in their calling
// order, from the word item list to the exported sentence tree: bracket
// pairs, punctuation
// stretches, segments, each segment through the structure driver (deepest
// level first), its result stored, and the sentence assembled. The
// sequence translation drives these steps with its own checks between
// them; tests and benchmarks run them whole.
#pragma once

#include <array>
#include <string>

#include "je-engine/structure/network_runner.h"
#include "je-engine/structure/punctuation_segments.h"
#include "je-engine/structure/segments.h"
#include "je-engine/structure/sentence_meta.h"
#include "je-engine/structure/structure_driver.h"

namespace je {

// The network of each segment type ("" lets the fallbacks parse it).
extern const std::array<const char*, 17> kSegmentTypeNetworks;

class StructurePass {
  public:
    StructurePass(const ConnectionNetwork& net, PropArea& area);

    // Before a sequence's words are put into Words(): the segment rows and
    // the word items emptied.
    void Begin() { segments_.seg_reset(); }
    // The word items to analyse, ended by an empty text.
    std::array<WordItem, kWordItems>& Words() { return segments_.pilist(); }
    // 0 with the tree in the network output, 1 when the segment scan failed.
    int Run(const std::string& sentence_network = "sentence");

    NetworkOutput& Output() { return meta_.Output(); }
    // The stages after the networks (the dependency parse first), which a
    // building walk runs on the sentence's output.
    void SetStages(NetBuildStages stages) { runner_.SetStages(&meta_.Output(), std::move(stages)); }
    // The networks whose runs built trees in the last Run.
    bool UsedOwnNetworksOnly() const { return !used_autoseg_ && !used_autoseg2_; }
    bool UsedAutoseg() const { return used_autoseg_; }
    bool UsedAutoseg2() const { return used_autoseg2_; }

  private:
    PropArea& area_;
    SegmentTable segments_;
    SentenceMeta meta_;
    NetworkRunner runner_;
    StructureDriver driver_;
    bool used_autoseg_ = false, used_autoseg2_ = false;
};

}  // namespace je
