#include "je-engine/api/pattern_road.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "je-engine/patterns/pattern_matching.h"
#include "je-engine/patterns/pattern_transfer.h"
#include "je-engine/rules/property_area.h"
#include "je-engine/transfer/target_tree.h"
#include "je-engine/transfer/transfer_state.h"
#include "je-engine/translation/word_by_word.h"

namespace je {
namespace {

constexpr std::string_view kPatternRoot = "PtnRoot";

// A postpositional pattern's English under its clause: the node and arc
// that hold its root, the noun of its variable and the words before it.
struct PatternPhrase {
    int parent = -1, arc = -1, noun = -1;
    std::string preposition;
    std::vector<int> words;  // the preposition's nodes
};

// The word and the code of a target-word text's first line, read as the
// composer reads target lines.
TargetLine FirstTarget(std::string_view tw) {
    std::vector<TargetLine> lines = TargetLines(tw.substr(0, tw.find('\n')));
    return lines.empty() ? TargetLine{} : std::move(lines.front());
}

// The pattern transfer makes its root's target word "PtnRoot" with the
// pattern's category as its code, and marks the words it gives "ptn".
bool IsPatternRoot(const NodeFeatures& f) { return FirstTarget(f.tw).word == kPatternRoot; }
bool IsPatternWord(const NodeFeatures& f) { return FirstTarget(f.tw).code == "ptn"; }

// False when a pattern's English is not a postpositional phrase: the words
// of the preposition, without dependents, and one noun.
bool PatternPhrases(const TreeTables& tree, std::vector<PatternPhrase>& phrases) {
    for (int n = 0; n < tree.count && n < nodeno; ++n) {
        const Xnode& x = tree.tnode[std::size_t(n)];
        for (int k = 0; k < arcpno && x.arcf[std::size_t(k)] != kNoNode; ++k) {
            const int child = x.nodep[std::size_t(k)];
            if (x.arcf[std::size_t(k)] == kDeletedArc || child >= tree.count) continue;
            const Xnode& root = tree.tnode[std::size_t(child)];
            if (!IsPatternRoot(tree.nodeftr[root.feature])) continue;
            if (FirstTarget(tree.nodeftr[root.feature].tw).code != "pp") return false;
            PatternPhrase phrase{n, k, -1, {}, {}};
            for (int a = 0; a < arcpno && root.arcf[std::size_t(a)] != kNoNode; ++a) {
                const int element = root.nodep[std::size_t(a)];
                if (root.arcf[std::size_t(a)] == kDeletedArc || element >= tree.count) continue;
                const Xnode& e = tree.tnode[std::size_t(element)];
                const NodeFeatures& f = tree.nodeftr[e.feature];
                if (phrase.noun >= 0) return false;
                if (!IsPatternWord(f)) {
                    phrase.noun = element;
                    continue;
                }
                if (e.arcf[0] != kNoNode) return false;
                phrase.words.push_back(element);
                const std::string word = FirstTarget(f.tw).word;
                phrase.preposition =
                    phrase.preposition.empty() ? word : phrase.preposition + " " + word;
            }
            if (phrase.noun < 0 || phrase.preposition.empty()) return false;
            phrases.push_back(std::move(phrase));
        }
    }
    return true;
}

// What a verb pattern's English words before its verb stand for, as the
// grammar forms them: a modal ("could not": can, negative, past), or a
// polite request ("please do": the imperative with please).
struct Modal {
    std::string name;
    bool negative = false, past = false;
    bool request = false, lightVerb = false;
    bool Complete() const { return !name.empty() || (request && lightVerb); }
};
// False for a word that is neither the one modal nor the next word of a
// request.
bool AddModalWord(std::string_view word, Modal& modal) {
    constexpr std::string_view kModals[] = {"can", "must", "may", "should", "will"};
    if (modal.request) {
        // The light verb of a verbal noun (確認をして): the noun's verb stands for it.
        if (modal.lightVerb || word != "do") return false;
        modal.lightVerb = true;
        return true;
    }
    if (!modal.name.empty()) return false;
    if (word == "please") {
        modal.request = true;
        return true;
    }
    Modal named;
    if (word == "cannot") {
        named = {"can", true, false};
    } else if (word == "could not") {
        named = {"can", true, true};
    } else {
        named.name = std::string(word);
    }
    if (std::find(std::begin(kModals), std::end(kModals), named.name) == std::end(kModals))
        return false;
    modal = named;
    return true;
}

// The word of the transferred bank a target node was made of.
const NodeFeatures* SourceWord(const TreeTables& source, const NodeFeatures& f) {
    for (int n = 0; n < source.count && n < nodeno; ++n) {
        const NodeFeatures& word = source.nodeftr[source.tnode[std::size_t(n)].feature];
        if (word.swnum == f.swnum && word.sw == f.sw) return &word;
    }
    return nullptr;
}

// A verb pattern that is the whole clause (接続ができません: "cannot" and the
// verb of its noun) becomes that verb with its modal, heading what the
// pattern's root held besides the pattern. 1 done, 0 none, -1 no such shape.
int VerbPattern(PropArea& area, TreeTables& tree, const TreeTables& source, int& pastVerb) {
    int top = -1;
    for (int n = 0; n < tree.count && n < nodeno && top < 0; ++n)
        if (tree.tnode[std::size_t(n)].top == 1) top = n;
    if (top < 0 || !IsPatternRoot(tree.nodeftr[tree.tnode[std::size_t(top)].feature])) return 0;
    Xnode& root = tree.tnode[std::size_t(top)];
    if (FirstTarget(tree.nodeftr[root.feature].tw).code != "vp") return -1;
    int verb = -1;
    Modal modal;
    std::vector<int> others, literals;
    for (int a = 0; a < arcpno && root.arcf[std::size_t(a)] != kNoNode; ++a) {
        const int element = root.nodep[std::size_t(a)];
        if (root.arcf[std::size_t(a)] == kDeletedArc || element >= tree.count) continue;
        const std::string_view label = tree.LabelName(root.arcf[std::size_t(a)]);
        const NodeFeatures& f = tree.nodeftr[tree.tnode[std::size_t(element)].feature];
        if (!label.starts_with("pat")) {
            others.push_back(a);
        } else if (IsPatternWord(f)) {
            // The modal or the request before the verb; a literal of two
            // words holds the first by "pseq" ("please" of "please do").
            if (verb >= 0) return -1;
            const Xnode& word = tree.tnode[std::size_t(element)];
            for (int k = 0; k < arcpno && word.arcf[std::size_t(k)] != kNoNode; ++k) {
                const int before = word.nodep[std::size_t(k)];
                if (word.arcf[std::size_t(k)] == kDeletedArc) continue;
                if (tree.LabelName(word.arcf[std::size_t(k)]) != "pseq" || before >= tree.count)
                    return -1;
                const Xnode& first = tree.tnode[std::size_t(before)];
                const NodeFeatures& firstWord = tree.nodeftr[first.feature];
                if (first.arcf[0] != kNoNode || !IsPatternWord(firstWord) ||
                    !AddModalWord(FirstTarget(firstWord.tw).word, modal))
                    return -1;
            }
            if (!AddModalWord(FirstTarget(f.tw).word, modal)) return -1;
            literals.push_back(element);
        } else {
            if (verb >= 0 || !modal.Complete()) return -1;
            verb = element;
        }
    }
    if (verb < 0) return -1;
    // A verbal noun after its object and の (画像の読み込み) is the verb, the
    // noun before it its object: "load the image".
    int object = -1;
    {
        Xnode& noun = tree.tnode[std::size_t(verb)];
        int action = -1;
        for (int k = 0; k < arcpno && noun.arcf[std::size_t(k)] != kNoNode; ++k) {
            if (noun.arcf[std::size_t(k)] == kDeletedArc ||
                tree.LabelName(noun.arcf[std::size_t(k)]) != "no")
                continue;
            if (action >= 0) return -1;
            action = noun.nodep[std::size_t(k)];
        }
        if (action >= 0) {
            if (tree.tnode[std::size_t(action)].arcf[0] != kNoNode) return -1;
            for (int k = 0; k < arcpno && noun.arcf[std::size_t(k)] != kNoNode; ++k) {
                const std::string_view label = tree.LabelName(noun.arcf[std::size_t(k)]);
                if (label == "no" || label == "attach") noun.arcf[std::size_t(k)] = kDeletedArc;
            }
            object = verb;
            verb = action;
        }
    }
    Xnode& v = tree.tnode[std::size_t(verb)];
    // The verb among the source word's target words ("connect" of 接続,
    // whose first is "connection"); one without is no verb pattern.
    NodeFeatures& f = tree.nodeftr[v.feature];
    std::string verbLine;
    if (const NodeFeatures* word = SourceWord(source, f))
        for (std::size_t at = 0; at < word->tw.size() && verbLine.empty();) {
            const std::size_t end = std::min(word->tw.find('\n', at), word->tw.size());
            const std::string_view line = std::string_view(word->tw).substr(at, end - at);
            if (FirstTarget(line).code.starts_with('v')) verbLine = std::string(line);
            at = end + 1;
        }
    if (verbLine.empty()) return -1;
    // The object keeps its own words, which the pattern gave to its verb.
    if (object >= 0) {
        NodeFeatures& o = tree.nodeftr[tree.tnode[std::size_t(object)].feature];
        if (const NodeFeatures* word = SourceWord(source, o)) o.tw = word->tw;
    }
    f.tw = verbLine;
    f.pos.assign(1, 'v');
    int free = 0;
    while (free < arcpno && v.arcf[std::size_t(free)] != kNoNode) ++free;
    if (free + static_cast<int>(others.size()) + 1 >= arcpno) return -1;
    if (object >= 0) {
        const int objectLabel = arc_label_index(tree, "obj");
        if (objectLabel < 0) return -1;
        v.arcf[std::size_t(free)] = std::uint8_t(objectLabel);
        v.nodep[std::size_t(free)] = std::uint8_t(object);
        tree.tnode[std::size_t(object)].rarcf[0] = std::uint8_t(objectLabel);
        tree.tnode[std::size_t(object)].rnodep[0] = std::uint8_t(verb);
        ++free;
    }
    for (const int a : others) {
        const int child = root.nodep[std::size_t(a)];
        v.arcf[std::size_t(free)] = root.arcf[std::size_t(a)];
        v.nodep[std::size_t(free)] = std::uint8_t(child);
        tree.tnode[std::size_t(child)].rnodep[0] = std::uint8_t(verb);
        ++free;
    }
    if (free < arcpno) v.arcf[std::size_t(free)] = kNoNode;
    for (int a = 0; a < arcpno && root.arcf[std::size_t(a)] != kNoNode; ++a)
        root.arcf[std::size_t(a)] = kDeletedArc;
    // The pattern's words go with its root, the first of two as well.
    for (const int literal : literals) {
        Xnode& word = tree.tnode[std::size_t(literal)];
        for (int k = 0; k < arcpno && word.arcf[std::size_t(k)] != kNoNode; ++k)
            word.arcf[std::size_t(k)] = kDeletedArc;
    }
    root.top = 0;
    v.top = 1;
    if (modal.request) {
        prop_update(area, &f.props, "mod", "imp", kPropReplace);
        prop_update(area, &f.props, "pol", "y", kPropReplace);
    } else {
        prop_update(area, &f.props, "mdl", modal.name.c_str(), kPropReplace);
    }
    if (modal.negative) prop_update(area, &f.props, "neg", "not", kPropReplace);
    if (modal.past) pastVerb = verb;
    return 1;
}

// The compounds and determiners below a phrase's noun (定率法, このマップ
// ファイル), which the grammar's checks would take for the clause's own:
// held apart while they run.
struct HiddenArc {
    int node = -1, arc = -1;
    std::uint8_t label = 0;
};
void HideBelow(TreeTables& tree, int node, std::vector<HiddenArc>& hidden) {
    Xnode& x = tree.tnode[std::size_t(node)];
    for (int k = 0; k < arcpno && x.arcf[std::size_t(k)] != kNoNode; ++k) {
        const int child = x.nodep[std::size_t(k)];
        if (x.arcf[std::size_t(k)] == kDeletedArc || child >= tree.count) continue;
        HideBelow(tree, child, hidden);
        const std::string_view label = tree.LabelName(x.arcf[std::size_t(k)]);
        if (label != "comp" && label != "det") continue;
        hidden.push_back({node, k, x.arcf[std::size_t(k)]});
        x.arcf[std::size_t(k)] = kDeletedArc;
    }
}
// Puts the links back; a compound keeps its source order in English, each
// noun before or after its partner as the text has it. False when the tree
// has no label for a side.
bool RestoreBelow(TreeTables& tree, const std::vector<HiddenArc>& hidden) {
    for (const HiddenArc& arc : hidden) {
        Xnode& x = tree.tnode[std::size_t(arc.node)];
        x.arcf[std::size_t(arc.arc)] = arc.label;
        if (tree.LabelName(arc.label) != "comp") continue;
        Xnode& child = tree.tnode[x.nodep[std::size_t(arc.arc)]];
        const bool before = tree.nodeftr[child.feature].swnum < tree.nodeftr[x.feature].swnum;
        const int side = arc_label_index(tree, before ? "parl" : "parr");
        if (side < 0) return false;
        x.arcf[std::size_t(arc.arc)] = std::uint8_t(side);
        child.rarcf[0] = std::uint8_t(side);
    }
    return true;
}

// The last word a node's subtree holds, by its place in the sentence.
int LastWord(const TreeTables& tree, int node) {
    const Xnode& x = tree.tnode[std::size_t(node)];
    int last = tree.nodeftr[x.feature].swnum;
    for (int k = 0; k < arcpno && x.arcf[std::size_t(k)] != kNoNode; ++k)
        if (x.arcf[std::size_t(k)] != kDeletedArc && x.nodep[std::size_t(k)] < tree.count)
            last = std::max(last, LastWord(tree, x.nodep[std::size_t(k)]));
    return last;
}

// The node of the pattern's element word right after its noun (定率法 に
// よる), -1 none.
int ElementAfter(const TreeTables& tree, int noun) {
    constexpr std::string_view kElement = "\xA5\xD1\xCD\xD7";  // パ要
    const int place = LastWord(tree, noun) + 1;
    for (int n = 0; n < tree.count && n < nodeno; ++n) {
        const NodeFeatures& f = tree.nodeftr[tree.tnode[std::size_t(n)].feature];
        if (f.swnum == place && f.pos == kElement) return n;
    }
    return -1;
}

}  // namespace

bool pattern_road_label(std::string_view label, const PatternMatchTables* tables) {
    if (label.starts_with("pas") || label.starts_with("psc")) return true;
    return tables != nullptr && !tables->used.empty() && (label == "no" || label == "attach");
}

void pattern_road_bank(const PatternMatchTables& tables, PropArea& area, TreeTables& bank) {
    ptn_bank_head_ids(tables, area, bank);
}

void pattern_road_services(const PatternMatchTables& tables, TransferState& state) {
    state.services.patternRules = ptn_head_rules(tables);
}

bool pattern_road_target(PropArea& area, TreeTables& tree, const TreeTables& source,
                         const std::function<bool()>& prepare) {
    int pastVerb = -1;
    if (VerbPattern(area, tree, source, pastVerb) < 0) return false;
    std::vector<PatternPhrase> phrases;
    if (!PatternPhrases(tree, phrases)) return false;
    // The grammar's checks see the clause without its patterns' phrases,
    // which they know nothing of; the English of a phrase's words, which
    // stand apart, would read to them as a name.
    std::vector<std::pair<int, std::string>> surfaces;
    std::vector<HiddenArc> hidden;
    for (const PatternPhrase& phrase : phrases) {
        HideBelow(tree, phrase.noun, hidden);
        // The の after a phrase under a noun (会議についての資料) says nothing
        // in English.
        Xnode& head = tree.tnode[std::size_t(phrase.parent)];
        for (int k = 0; k < arcpno && head.arcf[std::size_t(k)] != kNoNode; ++k) {
            const int child = head.nodep[std::size_t(k)];
            if (head.arcf[std::size_t(k)] != kDeletedArc && child < tree.count &&
                tree.LabelName(head.arcf[std::size_t(k)]) == "attach" &&
                tree.nodeftr[tree.tnode[std::size_t(child)].feature].sw == "\xA4\xCE")  // の
                head.arcf[std::size_t(k)] = kDeletedArc;
        }
        for (const int word : phrase.words)
            surfaces.emplace_back(
                word, std::exchange(tree.nodeftr[tree.tnode[std::size_t(word)].feature].sw, {}));
        Xnode& parent = tree.tnode[std::size_t(phrase.parent)];
        Xnode& root = tree.tnode[parent.nodep[std::size_t(phrase.arc)]];
        parent.arcf[std::size_t(phrase.arc)] = kDeletedArc;
        for (int a = 0; a < arcpno && root.arcf[std::size_t(a)] != kNoNode; ++a)
            root.arcf[std::size_t(a)] = kDeletedArc;
    }
    const bool prepared = prepare();
    for (auto& [word, sw] : surfaces)
        tree.nodeftr[tree.tnode[std::size_t(word)].feature].sw = std::move(sw);
    if (!RestoreBelow(tree, hidden)) return false;
    if (!prepared) return false;
    // A modal's past (could not) says no more of who did it than its
    // present, which the grammar's checks take a subject for.
    if (pastVerb >= 0)
        prop_update(area, &tree.nodeftr[tree.tnode[std::size_t(pastVerb)].feature].props, "tns",
                    "past", kPropReplace);
    // The phrase is said of the clause's verb, which takes it as an adjunct,
    // or of a noun, which takes it after its own words; the grammar has no
    // such shape for an adjective.
    for (const PatternPhrase& phrase : phrases) {
        const Xnode& parent = tree.tnode[std::size_t(phrase.parent)];
        const NodeFeatures& head = tree.nodeftr[parent.feature];
        const bool verb = parent.top == 1 && FirstTarget(head.tw).code.starts_with('v');
        if (!verb && head.pos != "n") return false;
        // A compound's later nouns are placed after all their head says,
        // the phrase too: "funds about the meeting ornament".
        if (!verb && tree.HasArc(phrase.parent, "parr")) return false;
    }
    const int prepositional = arc_label_index(tree, "pp");
    if (prepositional < 0) return false;
    bool heading = false;
    for (int n = 0; n < tree.count && n < nodeno; ++n) {
        const NodeFeatures& f = tree.nodeftr[tree.tnode[std::size_t(n)].feature];
        std::string kind;
        if (tree.tnode[std::size_t(n)].top == 1 && f.props != -1 &&
            prop_get(area, f.props, "skind", kind) == 0)
            heading = kind == "title";
    }
    const int prepositionWord = arc_label_index(tree, "prep");
    if (prepositionWord < 0) return false;
    for (const PatternPhrase& phrase : phrases) {
        Xnode& parent = tree.tnode[std::size_t(phrase.parent)];
        const bool underNoun = tree.nodeftr[parent.feature].pos == "n";
        // Under a noun the element word says the preposition, so that a
        // heading, which says all its words, says it too.
        if (underNoun) {
            const int element = ElementAfter(tree, phrase.noun);
            Xnode& noun = tree.tnode[std::size_t(phrase.noun)];
            int free = 0;
            while (free < arcpno && noun.arcf[std::size_t(free)] != kNoNode) ++free;
            if (element < 0 || free + 1 >= arcpno) return false;
            noun.arcf[std::size_t(free)] = std::uint8_t(prepositionWord);
            noun.nodep[std::size_t(free)] = std::uint8_t(element);
            noun.arcf[std::size_t(free + 1)] = kNoNode;
            Xnode& e = tree.tnode[std::size_t(element)];
            e.rarcf[0] = std::uint8_t(prepositionWord);
            e.rnodep[0] = std::uint8_t(phrase.noun);
            NodeFeatures& word = tree.nodeftr[e.feature];
            word.tw = phrase.preposition + "\tprep";
            word.pos = "prep";
        }
        parent.arcf[std::size_t(phrase.arc)] = std::uint8_t(prepositional);
        parent.nodep[std::size_t(phrase.arc)] = std::uint8_t(phrase.noun);
        Xnode& noun = tree.tnode[std::size_t(phrase.noun)];
        noun.rarcf[0] = std::uint8_t(prepositional);
        noun.rnodep[0] = std::uint8_t(phrase.parent);
        NodeFeatures& f = tree.nodeftr[noun.feature];
        f.pos.assign(1, 'n');
        if (!underNoun)
            prop_update(area, &f.props, "prep", phrase.preposition.c_str(), kPropReplace);
        // A common noun is a definite one, as the composed translation has
        // it; a heading's says no article (Group by Action Type).
        const bool name = !f.tw.empty() && f.tw[0] >= 'A' && f.tw[0] <= 'Z';
        std::string art;
        if (!name && !heading && !tree.HasArc(phrase.noun, "det") &&
            (f.props == -1 || prop_get(area, f.props, "art", art) != 0))
            prop_update(area, &f.props, "art", "the", kPropReplace);
    }
    return true;
}

}  // namespace je
