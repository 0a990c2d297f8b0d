// The stages a part-of-speech sequence goes through above the lattice, as
// far as they are built: its words as word items, the structure passes
// over the rule networks within the sentence's limits, and then the
// dependency parse, the transfer stages and the English generation. A
// sequence whose structure was built ends the sentence's search: with the
// structured road's English when it gives complete English, else the
// sentence takes the forced translation.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/api/structured_english.h"
#include "je-engine/dependency/dependency_analysis.h"
#include "je-engine/morphology/morph_analyzer.h"
#include "je-engine/structure/structure_pass.h"
#include "je-engine/translation/sentence_translation.h"
#include "je-engine/translation/sequence_limits.h"

namespace je {

class CooccurrenceAccess;

struct SequenceStageCounts {
    long sequences = 0;   // normal-mode sequences handed in
    long structured = 0;  // whose structure passes built a tree
    long refused = 0;     // stopped by the sequence or structure-pass limits
    // Of the structured ones: analysed for dependency, given one
    // non-crossing head per modifier, sent to rescue mode; predicates with
    // case dependents, and those all of whose case dependents took a slot.
    long analysed = 0, complete = 0, rescue = 0;
    long predicates = 0, predicates_slotted = 0;
};

// A dictionary gloss as a word the generation inflects: a verb without its
// "to", no explanation after it; empty for a note that is no translation.
std::string generation_gloss(std::string_view gloss);

class SequenceStages {
  public:
    // Without a network, no structure is built and no sequence translates;
    // without programs, every link keeps the head the networks gave it.
    SequenceStages(const MorphAnalyzer& analyzer, const ConnectionNetwork* network,
                   const DependencyPrograms* programs = nullptr);

    // The setting TRYPMAX, read again for every sequence.
    void SetTrypmaxSetting(std::function<std::optional<std::string>()> setting) {
        trypmax_ = std::move(setting);
    }
    // The transfer rules and grammar the structured road runs on; without
    // them no sequence gets English of its own. They outlive the stages.
    void SetStructuredRoad(StructuredRoadFiles& files, const IrregularForms& irregular);
    // The sentence's translation patterns, which the structured road applies.
    // They outlive the stages.
    void SetPatterns(const PatternMatchTables* tables);
    // The co-occurrence dictionary whose rules the structured road tries on
    // a word before its own; null tries none. It outlives the stages.
    void SetCooccurrence(CooccurrenceAccess* dictionary);
    // The letters the structured road reads a katakana word with no English
    // in; see StructuredEnglish::SetLetters.
    void SetLetters(std::function<std::string(std::string_view)> letters);
    // The sentence's first sequence: its limits start again.
    void BeginSentence() { limits_.BeginSentence(); }

    int translate_pos_sequence(const std::vector<int>& sequence, bool forced, BlamedRange& blamed,
                               std::vector<EnglishWord>& english);

    const SequenceStageCounts& Counts() const { return counts_; }
    // The target nodes of the structured road's last translation; none
    // without the road.
    const StructuredTarget* RoadTarget() const { return road_ ? &road_->Target() : nullptr; }
    // The tree of the last structure run.
    const NetworkOutput* Structure() const { return pass_ ? &pass_->Output() : nullptr; }

  private:
    // The sequence's words as the networks read them; false when it holds
    // more than the item table.
    // `structured`: for the structured road, which says a label's colon
    // itself.
    bool LoadItems(const std::vector<int>& sequence, bool structured);
    // The dependency analysis of the built structure: 0, or -1.
    int DependencyParse();

    const MorphAnalyzer& analyzer_;
    std::unique_ptr<PropArea> area_;
    std::unique_ptr<StructurePass> pass_;
    std::unique_ptr<DependencyAnalysis> dependency_;
    std::unique_ptr<StructuredEnglish> road_;
    const IrregularForms* irregular_ = nullptr;
    const PatternMatchTables* patterns_ = nullptr;
    CooccurrenceAccess* cooccurrence_ = nullptr;
    std::function<std::string(std::string_view)> letters_;
    // The words the items were made of, by item position.
    std::vector<StructuredSourceWord> words_;
    SequenceLimits limits_;
    std::function<std::optional<std::string>()> trypmax_;
    SequenceStageCounts counts_;
};

}  // namespace je
