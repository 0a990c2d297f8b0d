/*
 * Drives one part-of-speech sequence from its word items to an exported sentence tree. Run settles
 * the brackets and punctuation first, then has segments_ extract segments level by level; driver_
 * parses each one, calling back into runner_ for the network runs, and meta_ keeps the inner
 * results until the sentence is assembled. The parts share area_ and the word items inside
 * segments_, so the order of the steps in Run matters. The lambda given to driver_ also notes
 * which of the autoseg networks produced something.
 */
#include "je-engine/structure/structure_pass.h"

#include "je-engine/structure/word_item_preparation.h"

namespace je {

const std::array<const char*, 17> kSegmentTypeNetworks = {
    "insert", "and",    "",    "notrans", "andc", "and",   "",      "insert", "",
    "title",  "hyphen", "fix", "insert",  "",     "affix", "affix", ""};

StructurePass::StructurePass(const ConnectionNetwork& net, PropArea& area)
    : area_(area),
      segments_(area),
      meta_(area, segments_),
      runner_(net, area, meta_),
      driver_(
          area, meta_,
          [this](const StructureRun& run, std::span<WordItem> words, int& furthest,
                 std::string& result, int& consumed) {
              const int r = runner_(run, words, furthest, result, consumed);
              // A return of 0 or less leaves the flags alone, so a network that was tried without
              // result does not count as used.
              if (r > 0 && run.request.network == "autoseg") used_autoseg_ = true;
              if (r > 0 && (run.request.network == "autoseg2" || run.request.network == "autoseg3"))
                  used_autoseg2_ = true;
              return r;
          }) {}

int StructurePass::Run(const std::string& sentence_network) {
    used_autoseg_ = used_autoseg2_ = false;
    WordItemPreparation(area_, segments_.pilist()).prepare_brackets();
    PunctuationSegments punctuation(area_, segments_.pilist());
    int position = 0;
    punctuation.psetpg(position, -1, 0);
    segments_.structure_pre_check(true);
    segments_.seg_build_items();
    // On this return meta_ has not been reset for the sequence, so Output() may be read only after
    // Run returned 0.
    if (segments_.seg_scan_levels() != 0) return 1;
    segments_.seg_release_all_done();
    segments_.seg_mark_code_items();
    meta_.Reset();
    driver_.ResetBreaks();
    // Inner segments come first because their stored results are needed when the segments around
    // them are parsed; level 0 is the sentence itself.
    for (int level = segments_.HighestLevel(); level >= 0; --level) {
        while (segments_.seg_extract(level)) {
            const int type = segments_.CurrentType();
            StructureRequest request;
            request.segment = true;
            // For example, type 9 at level 2 asks for "title", while type 2 or a type outside 0 to
            // 16 asks for "". At level 0 the type is ignored.
            request.network = level == 0 ? sentence_network
                              : type >= 0 && type < int(kSegmentTypeNetworks.size())
                                  ? kSegmentTypeNetworks[std::size_t(type)]
                                  : "";
            int furthest = 0, consumed = 0;
            std::string result;
            driver_.pmeta_structure(request, segments_.pilist(), segments_.WordMapEntries(),
                                    furthest, result, consumed);
            // The level 0 result is not stored as a segment; the sentence is put together by the
            // assembly step after the loop.
            if (level > 0) meta_.pmeta_store_segment(level, result);
        }
    }
    meta_.pmeta_assemble_sentence();
    meta_.pmeta_attach_strays();
    meta_.pmeta_export_labels();
    meta_.pmeta_export_tree();
    return 0;
}

}  // namespace je
