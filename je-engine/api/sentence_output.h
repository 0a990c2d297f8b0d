// What the output stage reads of a translated sentence when no target tree
// was made for it: the translated path's words stand as the target nodes,
// each with the dictionary's target words of its source word, and the
// sentence buffers give the source words and target word groups in order.
#pragma once

#include <vector>

#include "je-engine/api/dictionary_show.h"
#include "je-engine/api/structured_english.h"
#include "je-engine/morphology/morph_analyzer.h"
#include "je-engine/output/candidate_lines.h"
#include "je-engine/output/phrase_groups.h"
#include "je-engine/rules/lexical_table.h"
#include "je-engine/translation/sentence_buffers.h"
#include "je-engine/translation/sentence_translation.h"

namespace je {

struct SentenceOutput {
    CandidateSentence sentence;
    std::vector<SourceWordItem> sources;
    std::vector<TargetGroupItem> targets;
    bool wordByWord = false;
    // A translation generated from a target tree: how many nodes come from
    // source words, their heads, and the node of each target group (-1
    // none). Without a tree, -1 and empty.
    int sourceNodes = -1;
    std::vector<DependencyEntry> dependencies;
    std::vector<int> groupNodes;
};

// The view of the translation the translator holds, laid out in `buffers`;
// word by word, with the readings of the words. `road`: the structured
// road's last target, whose nodes stand in when the translation is the
// road's.
void sentence_output_build(const SentenceTranslator& translator, const MorphAnalyzer& analyzer,
                           const SentenceBuffers& buffers, bool wordByWord, SentenceOutput& out,
                           const StructuredTarget* road = nullptr);

// The source and target walks over the sentence buffers: runs of characters
// of one group number. A target group goes without the blank the layout put
// before it; the sentence's first letter is a capital, as the sentence text
// has it when `capital`. `nodeOf` gives the node position of a source word number (-1 none).
std::vector<SourceWordItem> source_walk(const SentenceCharBuffer& source);
std::vector<TargetGroupItem> target_walk(const SentenceCharBuffer& target,
                                         const std::vector<int>& nodeOf, bool capital);

// The sentence the phrase groups are computed over: its output words in
// target-group order.
PhraseSentence phrase_sentence_of(const SentenceOutput& output);

// The candidate sources of the engine: the template dictionaries and the
// technical fields of the settings.
CandidateSources engine_candidate_sources();
// The technical fields of a selection, named and ranked by `table` and its
// selected field path; a field's code is its row of the table.
TechnicalFields technical_fields_of(const LexicalTable& table,
                                    const TechnicalFieldSelection& selection);

}  // namespace je
