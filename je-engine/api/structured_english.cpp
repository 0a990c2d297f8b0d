#include "je-engine/api/structured_english.h"

#include <algorithm>
#include <exception>

#include "je-engine/api/pattern_road.h"
#include "je-engine/api/structured_road_files.h"
#include "je-engine/rules/property_area.h"
#include "je-engine/transfer/structure_bank.h"
#include "je-engine/transfer/structure_rows.h"

namespace je {
namespace {

bool HoldsJapanese(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

EnglishFormSettings SentenceForms() {
    EnglishFormSettings forms;
    // Dictionary glosses of several words keep their blanks.
    forms.compoundJoin = "space";
    forms.capitals.sentenceCap = "top";
    return forms;
}

// Nouns by their English code or their Japanese class (名, 両名, ...).
bool IsNoun(const NodeFeatures& f) {
    const std::string_view pos = f.pos;
    return pos == "n" || (pos.size() >= 2 && pos.ends_with("\xCC\xBE"));
}

// A noun of a compound: written without kana endings, which mark the
// suffixes (ごと, 向け) whose glosses make no English compound.
bool CompoundNoun(const NodeFeatures& f) {
    if (!IsNoun(f)) return false;
    // Nouns of place, extent and relation (画像全体, 画面上, 印刷用) make no
    // English compound: the composed translation says "the whole image".
    for (const std::string_view relational :
         {"\xC1\xB4\xC2\xCE", "\xC1\xB4\xC9\xF4", "\xBC\xAB\xC2\xCE", "\xB0\xCA\xB3\xB0",
          "\xC6\xE2", "\xC3\xE6", "\xBE\xE5", "\xB2\xBC", "\xC1\xB0", "\xB8\xE5", "\xCD\xD1",
          "\xB4\xD6", "\xC2\xA6", "\xCB\xE8", "\xCA\xCC", "\xB0\xCA\xBE\xE5", "\xB0\xCA\xB2\xBC",
          "\xCC\xA4\xCB\xFE", "\xC6\xB1\xBB\xCE"})
        if (f.sw == relational) return false;
    for (std::size_t i = 0; i + 1 < f.sw.size(); i += 2)
        if (static_cast<unsigned char>(f.sw[i]) == 0xA4) return false;  // hiragana
    return true;
}

bool IsPredicate(PropArea& area, const TreeTables& tree, int node);

bool HasArc(const TreeTables& tree, int node, std::string_view label) {
    const Xnode& x = tree.tnode[std::size_t(node)];
    for (int k = 0; k < arcpno && x.arcf[std::size_t(k)] != kNoNode; ++k)
        if (x.arcf[std::size_t(k)] != kDeletedArc &&
            tree.LabelName(x.arcf[std::size_t(k)]) == label)
            return true;
    return false;
}

// The sentences the rules cover: a predicate with its subject, objects, goal
// or agent, each a noun without dependents of its own.
bool CoveredClause(PropArea& area, const TreeTables& tree, int root) {
    if (!IsPredicate(area, tree, root)) return false;
    const NodeFeatures& head = tree.nodeftr[tree.tnode[std::size_t(root)].feature];
    // ある and ない say that something exists or not: no verb of English
    // translates them word for word.
    for (const std::string_view exist : {"\xA4\xA2\xA4\xEA", "\xA4\xA2\xA4\xEB", "\xA4\xA2\xA4\xC3",
                                         "\xA4\xCA\xA4\xA4", "\xA4\xCA\xA4\xAF"})
        if (head.sw == exist) return false;
    // The verb group of a progressive passive or negative is beyond the
    // grammar's forms.
    std::string value;
    const auto has = [&](const char* name) {
        return head.props != -1 && prop_get(area, head.props, name, value) == 0;
    };
    if (has("asp") && (has("voi") || has("neg"))) return false;
    for (int n = 0; n < tree.count && n < nodeno; ++n) {
        const Xnode& x = tree.tnode[std::size_t(n)];
        for (int k = 0; k < arcpno && x.arcf[std::size_t(k)] != kNoNode; ++k) {
            if (x.arcf[std::size_t(k)] == kDeletedArc) continue;
            const std::string_view label = tree.LabelName(x.arcf[std::size_t(k)]);
            if (label == "punct" || label == "det") continue;
            if (n != root) {
                // A compound of two nouns (アプリケーションフォント), the second
                // without dependents of its own.
                const int child = x.nodep[std::size_t(k)];
                if (label == "comp" && child < tree.count &&
                    CompoundNoun(tree.nodeftr[x.feature]) &&
                    CompoundNoun(tree.nodeftr[tree.tnode[std::size_t(child)].feature]) &&
                    tree.tnode[std::size_t(child)].arcf[0] == kNoNode)
                    continue;
                return false;
            }
            if (label != "subj" && label != "obj" && label != "iobj" && label != "tby")
                return false;
        }
    }
    return true;
}

bool IsPredicate(PropArea& area, const TreeTables& tree, int node) {
    const Xnode& x = tree.tnode[std::size_t(node)];
    for (int k = 0; k < arcpno && x.arcf[std::size_t(k)] != kNoNode; ++k) {
        const std::string_view label = tree.LabelName(x.arcf[std::size_t(k)]);
        if (label == "subj" || label == "obj" || label == "iobj" || label == "tby") return true;
    }
    const NodeFeatures& f = tree.nodeftr[x.feature];
    std::string value;
    for (const char* name : {"tns", "neg", "voi", "asp", "mdl", "mod", "pol"})
        if (f.props != -1 && prop_get(area, f.props, name, value) == 0) return true;
    return false;
}

// The lines of a word's target-word text, "gloss TAB code" each.
struct TargetLine {
    std::string_view text, gloss, code;
};

std::vector<TargetLine> TargetLines(std::string_view tw) {
    std::vector<TargetLine> lines;
    for (std::size_t at = 0; at <= tw.size();) {
        const std::size_t end = std::min(tw.find('\n', at), tw.size());
        const std::string_view text = tw.substr(at, end - at);
        const std::size_t tab = text.find('\t');
        lines.push_back(
            {text, text.substr(0, tab),
             tab == std::string_view::npos ? std::string_view() : text.substr(tab + 1)});
        at = end + 1;
    }
    return lines;
}

// A word used as a predicate takes its first verb line when it has one: a
// noun that takes suru is translated by its verb.
void PreferVerbLine(NodeFeatures& f) {
    for (const TargetLine& line : TargetLines(f.tw)) {
        if (!line.code.starts_with('v')) continue;
        f.tw = std::string(line.text);
        f.pos = "v";
        return;
    }
}

// Verbs whose に noun is where something goes ("to"); with others it is a
// place, a time or a state, which the grammar cannot tell apart.
bool TakesGoal(const NodeFeatures& verb) {
    constexpr std::string_view kGoalVerbs[] = {"move",   "copy",    "convert", "change",
                                               "send",   "switch",  "add",     "go",
                                               "return", "connect", "apply",   "attach"};
    for (const TargetLine& line : TargetLines(verb.tw))
        if (line.code.starts_with('v') && std::find(std::begin(kGoalVerbs), std::end(kGoalVerbs),
                                                    line.gloss) != std::end(kGoalVerbs))
            return true;
    return false;
}

std::string_view FirstGloss(const NodeFeatures& word) { return TargetLines(word.tw)[0].gloss; }

bool IsPronoun(const NodeFeatures& word) {
    const std::string_view gloss = FirstGloss(word);
    for (const std::string_view pronoun : {"I", "you", "he", "she", "it", "we", "they"})
        if (gloss == pronoun) return true;
    return false;
}

bool Appears(const NodeFeatures& verb) {
    const std::string_view gloss = FirstGloss(verb);
    for (const std::string_view appear : {"occur", "appear", "happen", "arise"})
        if (gloss == appear) return true;
    return false;
}

// Readies the target tree for the grammar: false when it is not a shape the
// rules and the grammar cover.
bool PrepareTree(PropArea& area, TreeTables& tree, bool endMark, bool polite) {
    int root = -1;
    for (int n = 0; n < tree.count && n < nodeno && root < 0; ++n)
        if (tree.tnode[std::size_t(n)].top == 1) root = n;
    if (root < 0) return false;
    if (!CoveredClause(area, tree, root)) return false;
    const int prepositional = arc_label_index(tree, "pp");
    if (prepositional < 0) return false;
    // A compound keeps its source order in English (application font): each
    // noun of it goes before or after its partner as it stands in the text.
    for (int n = 0; n < tree.count && n < nodeno; ++n) {
        Xnode& x = tree.tnode[std::size_t(n)];
        for (int k = 0; k < arcpno && x.arcf[std::size_t(k)] != kNoNode; ++k) {
            const int child = x.nodep[std::size_t(k)];
            if (n == root || x.arcf[std::size_t(k)] == kDeletedArc || child >= tree.count ||
                tree.LabelName(x.arcf[std::size_t(k)]) != "comp")
                continue;
            const bool before = tree.nodeftr[tree.tnode[std::size_t(child)].feature].swnum <
                                tree.nodeftr[x.feature].swnum;
            const int side = arc_label_index(tree, before ? "parl" : "parr");
            if (side < 0) return false;
            x.arcf[std::size_t(k)] = std::uint8_t(side);
            tree.tnode[std::size_t(child)].rarcf[0] = std::uint8_t(side);
        }
    }
    for (int n = 0; n < tree.count && n < nodeno; ++n) {
        Xnode& x = tree.tnode[std::size_t(n)];
        NodeFeatures& word = tree.nodeftr[x.feature];
        // Nouns as the grammar names them, so that a noun phrase is one.
        if (IsNoun(word) && !IsPredicate(area, tree, n)) word.pos = "n";
        if (word.pos == "\xB7\xC1") word.pos = "adj";  // 形
        // A noun in the に case of a predicate is a goal: "to" and the noun
        // (クリップボードにコピー -> copy to the clipboard).
        for (int k = 0; k < arcpno && x.arcf[std::size_t(k)] != kNoNode; ++k) {
            const int child = x.nodep[std::size_t(k)];
            if (x.arcf[std::size_t(k)] == kDeletedArc || child >= tree.count ||
                tree.LabelName(x.arcf[std::size_t(k)]) != "iobj")
                continue;
            NodeFeatures& goal = tree.nodeftr[tree.tnode[std::size_t(child)].feature];
            if (!IsNoun(goal) || !TakesGoal(word)) return false;
            x.arcf[std::size_t(k)] = std::uint8_t(prepositional);
            tree.tnode[std::size_t(child)].rarcf[0] = std::uint8_t(prepositional);
            prop_update(area, &goal.props, "prep", "to", kPropReplace);
        }
    }
    for (int n = 0; n < tree.count && n < nodeno; ++n) {
        const Xnode& x = tree.tnode[std::size_t(n)];
        if (IsPredicate(area, tree, n)) {
            NodeFeatures& f = tree.nodeftr[x.feature];
            PreferVerbLine(f);
            if (f.pos != "v" && IsNoun(f)) f.pos = "n";
        }
        // A noun a predicate takes is a definite one unless something
        // determines it, as the composed translation has it.
        for (int k = 0; k < arcpno && x.arcf[std::size_t(k)] != kNoNode; ++k) {
            const std::string_view label = tree.LabelName(x.arcf[std::size_t(k)]);
            if (label != "obj" && label != "subj" && label != "tby" && label != "pp" &&
                label != "gen")
                continue;
            const int child = x.nodep[std::size_t(k)];
            if (child >= tree.count) continue;
            NodeFeatures& f = tree.nodeftr[tree.tnode[std::size_t(child)].feature];
            // A name (a capital first) or a pronoun takes no article.
            if (!IsNoun(f) || (!f.tw.empty() && f.tw[0] >= 'A' && f.tw[0] <= 'Z')) continue;
            // Quantifiers are their own determiners.
            const std::string_view gloss = FirstGloss(f);
            if (gloss == "both" || gloss == "all" || gloss == "each" || gloss == "every") continue;
            if (IsPronoun(f)) {
                f.pos = "np";
                continue;
            }
            std::string art;
            // What occurs or appears is new to the reader: "an error".
            const char* article = label == "subj" && Appears(tree.nodeftr[x.feature]) ? "a" : "the";
            if (!HasArc(tree, child, "det") &&
                (f.props == -1 || prop_get(area, f.props, "art", art) != 0))
                prop_update(area, &f.props, "art", article, kPropReplace);
        }
    }
    NodeFeatures& head = tree.nodeftr[tree.tnode[std::size_t(root)].feature];
    const std::size_t tab = head.tw.find('\t');
    const bool verb = tab != std::string::npos && head.tw.compare(tab + 1, 1, "v") == 0;
    const bool subject = HasArc(tree, root, "subj");
    // Without a verb only a noun or an adjective said of a subject is covered.
    if (!verb && !((head.pos == "n" || head.pos == "adj") && subject)) return false;
    // A noun said of its subject takes no object: one that has one is a verb
    // the dictionary gives no verb for.
    if (!verb &&
        (HasArc(tree, root, "obj") || HasArc(tree, root, "pp") || HasArc(tree, root, "tby")))
        return false;
    // The word forms inflect a gloss's last word: a verb of several
    // ("refer to") would be inflected wrongly.
    if (verb && head.tw.substr(0, tab).find(' ') != std::string::npos) return false;
    std::string value;
    const auto has = [&](const char* name) {
        return head.props != -1 && prop_get(area, head.props, name, value) == 0;
    };
    // A verb that carries its past in its own ending (書いた, 読んだ).
    std::string tense;
    const bool past = head.props != -1 && prop_get(area, head.props, "tns", tense) == 0;
    if (verb && !past && (head.sw.ends_with("\xA4\xBF") || head.sw.ends_with("\xA4\xC0"))) {
        prop_update(area, &head.props, "tns", "past", kPropReplace);
        tense = "past";
    }
    // A past without its subject says who did it by the context ("I wrote
    // the book"), which the composed translation supplies.
    if (verb && tense == "past" && !subject) return false;
    // A subject made plural by its suffix (子供たち) has no plural mark the
    // word forms read.
    for (int k = 0; k < arcpno && tree.tnode[std::size_t(root)].arcf[std::size_t(k)] != kNoNode;
         ++k) {
        const Xnode& x = tree.tnode[std::size_t(root)];
        if (tree.LabelName(x.arcf[std::size_t(k)]) != "subj" ||
            x.nodep[std::size_t(k)] >= tree.count)
            continue;
        const std::string& sw = tree.nodeftr[tree.tnode[x.nodep[std::size_t(k)]].feature].sw;
        if (sw.ends_with("\xA4\xBF\xA4\xC1") || sw.ends_with("\xC3\xA3")) return false;
    }
    // A noun before ます is a verb's stem the analysis took for a noun; one
    // with a tense or a polite ending came with する, not with the copula.
    if (!verb && (polite || has("tns") || has("pol"))) return false;
    // A polite statement without a subject is a description or a command
    // by its verb ("Closes the box", "Enter the name"), which the composed
    // translation tells.
    if (polite && endMark && !subject) return false;
    // A text without a full stop gets none.
    if (!endMark) prop_update(area, &head.props, "end", "none", kPropReplace);
    return true;
}

}  // namespace

struct StructuredEnglish::Road {
    Road(StructuredRoadFiles& files, const IrregularForms& irregular, PropArea& area)
        : rules(files.rules),
          area(area),
          generator(files.grammars, area, irregular, {}, SentenceForms()) {}

    bool Run(const NetworkOutput& structure, const std::vector<StructuredSourceWord>& words,
             std::vector<EnglishWord>& english, StructuredFailure& failure_);

    TransferRuleSet& rules;
    PropArea& area;
    EnglishGenerator generator;
    const PatternMatchTables* patterns = nullptr;
    std::unique_ptr<TreeTables> main_ = std::make_unique<TreeTables>();
    std::unique_ptr<TreeTables> target_ = std::make_unique<TreeTables>();
};

StructuredEnglish::StructuredEnglish(StructuredRoadFiles& files, const IrregularForms& irregular,
                                     PropArea& area)
    : road_(std::make_unique<Road>(files, irregular, area)) {}

StructuredEnglish::~StructuredEnglish() = default;

void StructuredEnglish::SetPatterns(const PatternMatchTables* tables) { road_->patterns = tables; }

bool StructuredEnglish::Translate(const NetworkOutput& structure,
                                  const std::vector<StructuredSourceWord>& words,
                                  std::vector<EnglishWord>& english) {
    english.clear();
    failure_ = StructuredFailure::None;
    try {
        if (road_->Run(structure, words, english, failure_)) return true;
    } catch (const std::exception&) {
        failure_ = StructuredFailure::Error;
    }
    english.clear();
    return false;
}

bool StructuredEnglish::Road::Run(const NetworkOutput& structure,
                                  const std::vector<StructuredSourceWord>& words,
                                  std::vector<EnglishWord>& english, StructuredFailure& failure_) {
    // A clause the grammar covers is its predicate and at most four nouns it
    // takes; a longer sentence is not tried at all.
    constexpr long kCoveredContentWords = 5;
    if (std::count_if(words.begin(), words.end(), [](const StructuredSourceWord& word) {
            return word.content;
        }) > kCoveredContentWords) {
        failure_ = StructuredFailure::Shape;
        return false;
    }
    bool endMark = false;
    bool polite = false;
    for (const StructuredSourceWord& word : words) {
        polite = polite || word.polite;
        // Negation, questions and exclamations are left to the composed
        // translation: the grammar's forms of them lose too much.
        // Latin words and numbers stand as written in the composed
        // translation; here they would take a dictionary's gloss.
        if (word.negation || word.literal || word.mark == '?' || word.mark == '!') {
            failure_ = StructuredFailure::Shape;
            return false;
        }
        endMark = endMark || word.mark == '.';
    }
    // A covered clause is built of a predicate's arguments with their case
    // particles, its auxiliaries, a determiner, compounds and the end mark; any
    // other link of the analysis (clauses, coordination, topics) ends in a
    // shape no rule here covers, so its sentence is not tried.
    for (const StructureRow& row : structure_rows(structure))
        for (const auto& [label, child] : row.arcs)
            if (label != "arg" && label != "case" && label != "aux" && label != "punct" &&
                label != "det" && label != "comp" && !pattern_road_label(label, patterns)) {
                failure_ = StructuredFailure::Shape;
                return false;
            }
    if (transfer_bank_load(structure, area, *main_) != 0) {
        failure_ = StructuredFailure::Bank;
        return false;
    }
    *target_ = TreeTables();
    if (patterns != nullptr) pattern_road_bank(*patterns, area, *main_);
    TransferState state(area);
    if (patterns != nullptr) pattern_road_services(*patterns, state);
    TransferStages stages;
    stages.state = &state;
    stages.rules = &rules;
    stages.mainBank = main_.get();
    stages.targetBank = target_.get();
    GeneratedEnglish generated;
    bool generationFailed = false;
    bool shapeRefused = false;
    const std::function<int()> generate = generator.StageHook(stages, generated);
    stages.generate = [&] {
        if (!pattern_road_target(area, *target_, *main_,
                                 [&] { return PrepareTree(area, *target_, endMark, polite); })) {
            shapeRefused = true;
            return -1;
        }
        const int result = generate();
        generationFailed = result < 0;
        return result;
    };
    if (local_rule_stage(stages) < 0 || pretransfer_stage(stages) < 0) {
        failure_ = StructuredFailure::Transfer;
        return false;
    }
    const int transferred = transfer_stage(stages);
    if (shapeRefused) {
        failure_ = StructuredFailure::Shape;
        return false;
    }
    if (transferred < 0 || generationFailed) {
        failure_ = generationFailed ? StructuredFailure::Generation : StructuredFailure::Transfer;
        return false;
    }
    if (generated.english.empty() || generated.forms.size() != generated.sequence.size()) {
        failure_ = StructuredFailure::Generation;
        return false;
    }
    std::vector<bool> reached(words.size(), false);
    for (std::size_t i = 0; i < generated.sequence.size(); ++i) {
        const std::string& form = generated.forms[i];
        if (form.empty()) continue;
        if (HoldsJapanese(form)) {
            failure_ = StructuredFailure::Japanese;
            return false;
        }
        const auto word = static_cast<std::size_t>(generated.sequence[i]);
        // Node words carry their place in the sequence, counted from 1.
        int source = -1;
        if (word < generated.words.size() && generated.words[word].node >= 0) {
            const int position = generated.words[word].swnum - 1;
            if (position >= 0 && static_cast<std::size_t>(position) < words.size()) {
                reached[static_cast<std::size_t>(position)] = true;
                source = words[static_cast<std::size_t>(position)].latticeIndex;
            }
        }
        english.push_back({form, source});
    }
    for (std::size_t n = 0; n < words.size(); ++n)
        if (words[n].content && !reached[n]) {
            failure_ = StructuredFailure::Unreached;
            return false;
        }
    return true;
}

}  // namespace je
