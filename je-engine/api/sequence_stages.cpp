#include "je-engine/api/sequence_stages.h"

#include "je-engine/api/call_frame.h"
#include "je-engine/dependency/entry_case_data.h"

namespace je {
namespace {

// Punctuation takes the categories the segment passes test; other words
// keep the part of speech the networks test.
std::string ItemCategory(std::string_view text, std::string_view pos) {
    for (const std::string_view stop : {"\xA1\xA3", "\xA1\xA5", "\xA1\xA9", "\xA1\xAA"})
        if (text == stop) return "pnc";
    for (const std::string_view comma : {"\xA1\xA2", "\xA1\xA4"})
        if (text == comma) return "cmm";
    return std::string(pos);
}

}  // namespace

SequenceStages::SequenceStages(const MorphAnalyzer& analyzer, const ConnectionNetwork* network,
                               const DependencyPrograms* programs)
    : analyzer_(analyzer) {
    if (network == nullptr) return;
    area_ = std::make_unique<PropArea>();
    prop_area_reset(*area_);
    pass_ = std::make_unique<StructurePass>(*network, *area_);
    ProgramLookup lookup;
    if (programs != nullptr)
        lookup = [programs](std::string_view name) { return programs->Find(name); };
    dependency_ = std::make_unique<DependencyAnalysis>(std::move(lookup));
    NetBuildStages stages;
    stages.reset_parse_tables = [this] { dependency_->BeginSequence(); };
    stages.dependency_parse = [this] { return DependencyParse(); };
    pass_->SetStages(std::move(stages));
}

int SequenceStages::DependencyParse() {
    const int result = dependency_->dependency_analysis(*area_, pass_->Output());
    const DependencyOutcome& outcome = dependency_->Outcome();
    if (!outcome.analysed) return result;
    ++counts_.analysed;
    if (outcome.complete && result == 0) ++counts_.complete;
    if (outcome.rescue) ++counts_.rescue;
    counts_.predicates += outcome.predicates;
    counts_.predicates_slotted += outcome.predicatesSlotted;
    return result;
}

bool SequenceStages::LoadItems(const std::vector<int>& sequence) {
    const SourceWordLattice& lattice = analyzer_.Lattice();
    pass_->Begin();
    std::size_t n = 0;
    for (const int w : sequence) {
        if (w == lattice.end()) break;
        const SourceWord& word = lattice[w];
        if (!word.Live() || word.surface[0] == '\0') continue;
        if (n >= static_cast<std::size_t>(kSequenceWords)) return false;
        WordItem& item = pass_->Words()[n];
        item = FreshWordItem();
        item.node.sw = word.surface;
        item.node.pos = ItemCategory(word.surface, word.pos);
        item.node.position = static_cast<std::uint8_t>(n);
        item.node.span = 1;
        item.japanese_pos = word.pos;
        take_entry_case_data(analyzer_.Properties(), word.props, *area_, item.node.props);
        ++n;
    }
    pass_->Words()[n].node.sw.clear();
    return n > 0;
}

int SequenceStages::translate_pos_sequence(const std::vector<int>& sequence, bool forced,
                                           BlamedRange& blamed, std::vector<EnglishWord>& english) {
    english.clear();
    poll_abort();
    // A forced translation skips every check; with no stage that gives
    // English yet, it has nothing to run.
    if (forced || !pass_) {
        blamed = {kSequenceDepth, 0};
        return 0;
    }
    ++counts_.sequences;
    if (!limits_.TakeSequence()) {
        ++counts_.refused;
        blamed = {kSequenceDepth, 0};
        return 0;
    }
    const std::optional<std::string> setting = trypmax_ ? trypmax_() : std::nullopt;
    const int parseLimit = read_trypmax(setting, static_cast<int>(sequence.size()) - 1);
    if (!limits_.ParsesLeft(parseLimit)) {
        ++counts_.refused;
        blamed = {kSequenceDepth, 0};
        return 0;
    }
    // Before the items, which take properties from their entries.
    prop_area_reset(*area_);
    if (!LoadItems(sequence)) {
        blamed = {kSequenceDepth, 0};
        return 0;
    }
    const int scan = pass_->Run();
    limits_.CountParse();
    if (scan != 0) {
        // The structure blames nothing after the sentence's first word.
        blamed = {0, 0};
        return 0;
    }
    ++counts_.structured;
    take_word_case_data(*area_, pass_->Words(), pass_->Output());
    dependency_->BeginSequence();
    DependencyParse();
    // The dependency parse, the transfer and the generation join here; until
    // they give English, no other sequence of the sentence is tried.
    blamed = {kSequenceDepth, 0};
    return 0;
}

}  // namespace je
