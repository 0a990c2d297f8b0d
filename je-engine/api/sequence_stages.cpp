#include "je-engine/api/sequence_stages.h"

#include <algorithm>
#include <cctype>

#include "je-engine/api/call_frame.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/dependency/entry_case_data.h"
#include "je-engine/generation/english_word_form.h"
#include "je-engine/patterns/pattern_dictionary_format.h"
#include "je-engine/patterns/pattern_matching.h"
#include "je-engine/translation/word_by_word.h"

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

// Function words and marks: the English need not show them.
bool IsContentWord(std::string_view category) {
    return category != "\xB5\xA1\xC7\xBD" && category != "\xB6\xA6\xB5\xA1" &&
           category != "\xB6\xA6\xC0\xDC" && category != "pnc" && category != "cmm";
}

// The sentence end a mark makes: '.', '?', '!', an ellipsis of dots ('e',
// ．．．) or of its own sign ('h', …), or none.
char EndMark(std::string_view text) {
    if (text == "\xA1\xA3" || text == "\xA1\xA5") return '.';  // 。．
    if (text == "\xA1\xA5\xA1\xA5\xA1\xA5") return 'e';
    if (text == "\xA1\xC4" || text == "\xA1\xC4\xA1\xC4") return 'h';
    if (text == "\xA1\xA9" || text == "?") return '?';
    if (text == "\xA1\xAA" || text == "!") return '!';
    return '\0';
}

// A word that is or ends in ない, なかっ, なかった, なく, なけれ, ず, ぬ or ません: a
// conjugated word carries its negation in its surface (読み込まない).
bool IsNegativeEnding(std::string_view text) {
    for (const std::string_view ending :
         {"\xA4\xCA\xA4\xA4", "\xA4\xCA\xA4\xAB\xA4\xC3", "\xA4\xCA\xA4\xAB\xA4\xC3\xA4\xBF",
          "\xA4\xCA\xA4\xAF", "\xA4\xCA\xA4\xB1\xA4\xEC", "\xA4\xBA", "\xA4\xCC",
          "\xA4\xDE\xA4\xBB\xA4\xF3"})
        if (text.ends_with(ending)) return true;
    return false;
}

// The word's target lines as the transfer and generation read them: "word
// TAB code[,class letters]" each, its dictionary's order kept; the letters
// send irregular words to their row of the table and mark verbs that double
// their last consonant (occurred).
std::string TargetWordText(const SourceWord& word, const IrregularForms& irregular) {
    constexpr std::size_t kLinesKept = 4;
    std::string text;
    std::size_t kept = 0;
    const std::vector<TargetLine> lines = TargetLines(word.tw_text);
    for (const TargetLine& line : lines) {
        // A word the user taught stands in for the dictionary's first one.
        std::optional<std::string> taught;
        if (&line == &lines.front()) taught = TaughtTarget(word, line.word, line.code);
        const std::string gloss = taught ? *taught : generation_gloss(line.word);
        if (gloss.empty()) continue;
        const std::string letters = generation_letters(gloss, line.code, irregular);
        text += gloss + "\t" + line.code + (letters.empty() ? "" : "," + letters) + "\n";
        if (++kept == kLinesKept) break;
    }
    if (!text.empty()) text.pop_back();
    return text;
}

void TakePatternMarks(PropArea& from, std::int16_t props, PropArea& to, std::int16_t& into) {
    if (props < 0) return;
    std::string value;
    for (const char* name : {"ptnhd", "ptnpos", "ptnpstn", "pelnum"})
        if (prop_get(from, props, name, value) == 0)
            prop_update(to, &into, name, value.c_str(), kPropReplace);
}

// The nodes of a pattern's words take the marks their items carry.
void TakeNodePatternMarks(PropArea& area, std::span<const WordItem> words, NetworkOutput& out) {
    for (int l = 0; l < out.count && l < int(out.records.size()); ++l) {
        NetNode& node = out.records[std::size_t(l)].node;
        if (node.position == kTerminalPosition || node.position >= words.size()) continue;
        const WordItem& word = words[node.position];
        if (word.node.sw != node.sw || word.node.pos != pattern_format::kElementTag) continue;
        TakePatternMarks(area, word.node.props, area, node.props);
    }
}

}  // namespace

std::string generation_gloss(std::string_view gloss) {
    for (const std::string_view note : {"indicates ", "particle ", "honorific", "used ", "..."})
        if (gloss.find(note) != std::string_view::npos) return {};
    if (gloss.starts_with("to ")) gloss.remove_prefix(3);
    if (const std::size_t open = gloss.find(" ("); open != std::string_view::npos)
        gloss = gloss.substr(0, open);
    return std::string(gloss);
}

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

void SequenceStages::SetStructuredRoad(StructuredRoadFiles& files,
                                       const IrregularForms& irregular) {
    if (!area_) return;
    road_ = std::make_unique<StructuredEnglish>(files, irregular, *area_);
    road_->SetPatterns(patterns_);
    irregular_ = &irregular;
    SetCooccurrence(cooccurrence_);
    if (letters_) road_->SetLetters(letters_);
}

void SequenceStages::SetLetters(std::function<std::string(std::string_view)> letters) {
    letters_ = std::move(letters);
    if (road_) road_->SetLetters(letters_);
}

void SequenceStages::SetPatterns(const PatternMatchTables* tables) {
    patterns_ = tables;
    if (road_) road_->SetPatterns(tables);
}

void SequenceStages::SetCooccurrence(CooccurrenceAccess* dictionary) {
    cooccurrence_ = dictionary;
    if (road_) road_->SetCooccurrence(dictionary);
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

bool SequenceStages::LoadItems(const std::vector<int>& sequence, bool structured) {
    const SourceWordLattice& lattice = analyzer_.Lattice();
    pass_->Begin();
    words_.clear();
    // A label's colon (線の幅：, ファイルを開く：) is left out of the structure,
    // which would make it the root over a text it no longer analyses; its
    // English ends the road's translation.
    int colon = -1;
    if (structured) {
        int words = 0;
        for (const int w : sequence) {
            if (w == lattice.end()) break;
            const SourceWord& word = lattice[w];
            if (!word.Live() || word.surface[0] == '\0') continue;
            ++words;
            colon = std::string_view(word.surface) == "\xA1\xA7" ? w : -1;  // ：
        }
        if (words < 2) colon = -1;
    }
    std::string_view previous;
    std::size_t n = 0;
    for (const int w : sequence) {
        if (w == lattice.end()) break;
        const SourceWord& word = lattice[w];
        if (!word.Live() || word.surface[0] == '\0' || w == colon) continue;
        if (n >= static_cast<std::size_t>(kSequenceWords)) return false;
        WordItem& item = pass_->Words()[n];
        item = FreshWordItem();
        item.node.sw = word.surface;
        // A pattern's word goes by its category, which the pattern networks test.
        const bool element = IsPatternElementWord(word);
        item.node.pos = element ? std::string(pattern_format::kElementTag)
                                : ItemCategory(word.surface, word.pos);
        item.node.position = static_cast<std::uint8_t>(n);
        item.node.span = 1;
        // The place in the sequence, from 1, ties the English back to its word.
        item.node.swnum = static_cast<std::uint8_t>(n + 1);
        // Function words go into the rules' features, not into English words.
        if (IsContentWord(item.node.pos) && irregular_ != nullptr)
            item.node.tw = TargetWordText(word, *irregular_);
        item.japanese_pos = word.pos;
        const std::string_view surface = word.surface;
        const bool splitMasen = surface == "\xA4\xF3" && previous == "\xA4\xDE\xA4\xBB";  // ませ ん
        // A pattern's English says its negation.
        const bool negation = (!element && IsNegativeEnding(surface)) || splitMasen;
        const bool politeNegation = surface.ends_with("\xA4\xDE\xA4\xBB\xA4\xF3") || splitMasen;
        const bool polite = surface.ends_with("\xA4\xDE\xA4\xB9");  // ます
        const std::string ascii = fullwidth_to_ascii_text(surface);
        const bool literal = !surface.empty() && surface.size() == 2 * ascii.size() &&
                             std::any_of(ascii.begin(), ascii.end(), [](char c) {
                                 return std::isalnum(static_cast<unsigned char>(c));
                             });
        const bool particle = !IsContentWord(item.node.pos) && surface.size() == 2 &&
                              static_cast<unsigned char>(surface[0]) == 0xA4;
        // Latin words and numbers stand as written, under the dictionary's
        // code when it has them (3 is "three" there).
        if (literal && item.node.pos != pattern_format::kElementTag &&
            IsContentWord(item.node.pos)) {
            const std::size_t tab = item.node.tw.find('\t');
            const std::string code =
                tab == std::string::npos
                    ? std::string("n")
                    : item.node.tw.substr(tab + 1, item.node.tw.find('\n', tab) - tab - 1);
            item.node.tw = ascii + "\t" + code;
        }
        // A pattern's word is English through its pattern, not by itself.
        words_.push_back({w, !element && IsContentWord(item.node.pos), particle, EndMark(surface),
                          negation, politeNegation, polite, literal});
        previous = surface;
        take_entry_case_data(analyzer_.Properties(), word.props, *area_, item.node.props);
        // A word of an applied translation pattern carries its place in it.
        if (element) TakePatternMarks(analyzer_.Properties(), word.props, *area_, item.node.props);
        ++n;
    }
    if (colon >= 0) words_.push_back({colon, false, false, ':'});
    pass_->Words()[n].node.sw.clear();
    return n > 0;
}

int SequenceStages::translate_pos_sequence(const std::vector<int>& sequence, bool forced,
                                           BlamedRange& blamed, std::vector<EnglishWord>& english) {
    english.clear();
    poll_abort();
    // Phrase mode translates the first accepted sequence as a forced one,
    // which still goes through the structure, so that the phrase groups
    // have a tree; otherwise a forced translation is the composed one.
    const bool phraseMode = (engine_state().parseModeFlags & 0x02) != 0;
    if ((forced && !phraseMode) || !pass_) {
        blamed = {kSequenceDepth, 0};
        return 0;
    }
    // A forced translation skips every check.
    if (!forced) {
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
    }
    // Before the items, which take properties from their entries.
    prop_area_reset(*area_);
    if (!LoadItems(sequence, !forced)) {
        blamed = {kSequenceDepth, 0};
        return 0;
    }
    const int scan = pass_->Run();
    if (!forced) limits_.CountParse();
    if (scan != 0) {
        // The structure blames nothing after the sentence's first word.
        blamed = {0, 0};
        return 0;
    }
    ++counts_.structured;
    take_word_case_data(*area_, pass_->Words(), pass_->Output());
    TakeNodePatternMarks(*area_, pass_->Words(), pass_->Output());
    dependency_->BeginSequence();
    DependencyParse();
    // Only the first structured sequence is tried: where its English is
    // incomplete, the forced translation does better than a later one.
    blamed = {kSequenceDepth, 0};
    if (!road_ || !road_->Translate(pass_->Output(), words_, english)) return 0;
    return 1;
}

}  // namespace je
