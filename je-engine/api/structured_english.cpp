#include "je-engine/api/structured_english.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>

#include "je-engine/api/pattern_road.h"
#include "je-engine/api/structured_road_files.h"
#include "je-engine/base/custom_settings.h"
#include "je-engine/generation/attribute_words.h"
#include "je-engine/generation/english_word_form.h"
#include "je-engine/generation/irregular_forms.h"
#include "je-engine/lookup/euc_char_classes.h"
#include "je-engine/rules/property_area.h"
#include "je-engine/transfer/cooccurrence_patterns.h"
#include "je-engine/transfer/structure_bank.h"
#include "je-engine/transfer/structure_rows.h"

namespace je {
namespace {

bool HoldsJapanese(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// The capitals come from the custom, read for each sentence since a
// custom can change between sentences.
EnglishFormSettings SentenceForms() {
    EnglishFormSettings forms;
    // Dictionary glosses of several words keep their blanks.
    forms.compoundJoin = "space";
    if (custom_env_get("ENGM_SENT_CAP", forms.capitals.sentenceCap) != 1)
        forms.capitals.sentenceCap = "top";
    // Unset, a heading takes title capitals.
    custom_env_get("ENGM_TITLE_CAP", forms.capitals.titleCap);
    return forms;
}

// Nouns by their English code or their Japanese class (名, 両名, ...).
bool IsNoun(const NodeFeatures& f) {
    const std::string_view pos = f.pos;
    return pos == "n" || (pos.size() >= 2 && pos.ends_with("\xCC\xBE"));
}

// Whether the rules marked a node with a feature.
bool Marked(PropArea& area, const NodeFeatures& f, const char* name) {
    std::string value;
    return f.props != -1 && prop_get(area, f.props, name, value) == 0;
}

// Nouns of place, extent and relation (全体, 上, 内, 用, 以外, ここ ...), as
// the transfer rules mark them.
bool IsRelational(PropArea& area, const NodeFeatures& f) { return Marked(area, f, "relation"); }

// A noun of a compound: written without kana endings, which mark the
// suffixes (ごと, 向け) whose glosses make no English compound.
bool CompoundNoun(PropArea& area, const NodeFeatures& f) {
    if (!IsNoun(f)) return false;
    // Nouns of place, extent and relation (画像全体, 画面上, 印刷用) make no
    // English compound: the composed translation says "the whole image".
    if (IsRelational(area, f)) return false;
    for (std::size_t i = 0; i + 1 < f.sw.size(); i += 2)
        if (static_cast<unsigned char>(f.sw[i]) == 0xA4) return false;  // hiragana
    return true;
}

bool IsPredicate(PropArea& area, const TreeTables& tree, int node);
bool Participle(PropArea& area, const TreeTables& tree, int node);

// An adjective (形) of a one-word gloss, with no dependents.
bool Attribute(const TreeTables& tree, int node) {
    const Xnode& x = tree.tnode[std::size_t(node)];
    const NodeFeatures& f = tree.nodeftr[x.feature];
    if (x.arcf[0] != kNoNode || (f.pos != "\xB7\xC1" && f.pos != "adj")) return false;
    // A negative form (正しくない) would lose its negation.
    if (f.sw.ends_with("\xA4\xCA\xA4\xA4") || f.sw.ends_with("\xA4\xCA\xA4\xAB\xA4\xC3\xA4\xBF"))
        return false;
    const std::string_view gloss = std::string_view(f.tw).substr(0, f.tw.find('\t'));
    return !gloss.empty() && gloss.find(' ') == std::string_view::npos &&
           gloss.find('\n') == std::string_view::npos;
}
bool RelativeClause(PropArea& area, const TreeTables& tree, int node);

// The sentences the rules cover: a predicate with its subject, objects, goal
// or agent, each a noun without dependents of its own.
bool CoveredClause(PropArea& area, const TreeTables& tree, int root) {
    if (!IsPredicate(area, tree, root)) return false;
    const NodeFeatures& head = tree.nodeftr[tree.tnode[std::size_t(root)].feature];
    std::string value;
    const auto has = [&](const char* name) {
        return head.props != -1 && prop_get(area, head.props, name, value) == 0;
    };
    // The transfer rules mark the verbs that say something exists, and
    // those of them that are the copula.
    if (has("exist") && !has("cop")) return false;
    // The verb group of a progressive passive or negative is beyond the
    // grammar's forms.
    if (has("asp") && (has("voi") || has("neg"))) return false;
    for (int n = 0; n < tree.count && n < nodeno; ++n) {
        const Xnode& x = tree.tnode[std::size_t(n)];
        for (int k = 0; k < arcpno && x.arcf[std::size_t(k)] != kNoNode; ++k) {
            if (x.arcf[std::size_t(k)] == kDeletedArc) continue;
            const std::string_view label = tree.LabelName(x.arcf[std::size_t(k)]);
            if (label == "punct" || label == "det") continue;
            if (n != root) {
                // A compound of two nouns (アプリケーションフォント), the second
                // without dependents of its own; a participle (指定された変更).
                const int child = x.nodep[std::size_t(k)];
                // An adjective without dependents before its noun (新しいファイル).
                if (label == "adj" && child < tree.count && IsNoun(tree.nodeftr[x.feature]) &&
                    (Participle(area, tree, child) || Attribute(tree, child)))
                    continue;
                // A relative clause of a verb and its subject (ユーザーが作成した
                // ファイル: the file that the user created).
                if (label == "rel" && child < tree.count && IsNoun(tree.nodeftr[x.feature]) &&
                    RelativeClause(area, tree, child))
                    continue;
                if (label == "subj" && RelativeClause(area, tree, n)) continue;
                // Y of X, as the の phrases became.
                if (label == "gen" && child < tree.count && IsNoun(tree.nodeftr[x.feature]))
                    continue;
                if (label == "comp" && child < tree.count &&
                    CompoundNoun(area, tree.nodeftr[x.feature]) &&
                    CompoundNoun(area, tree.nodeftr[tree.tnode[std::size_t(child)].feature]) &&
                    tree.tnode[std::size_t(child)].arcf[0] == kNoNode)
                    continue;
                return false;
            }
            if (label != "subj" && label != "obj" && label != "iobj" && label != "tby" &&
                label != "tfrom" && label != "cobj")
                return false;
        }
    }
    return true;
}

// A heading: a noun or a compound of two, with nothing else but its end
// mark.
bool CoveredHeading(PropArea& area, const TreeTables& tree, int root) {
    const NodeFeatures& head = tree.nodeftr[tree.tnode[std::size_t(root)].feature];
    if (IsPredicate(area, tree, root) || !CompoundNoun(area, head)) return false;
    // The rules mark the nouns that make no compound of English (X時 is
    // "when X", X元 "X from", X数 "the number of X").
    for (int n = 0; n < tree.count && n < nodeno; ++n)
        if (Marked(area, tree.nodeftr[tree.tnode[std::size_t(n)].feature], "title")) return false;
    // Digits and Latin letters, narrow or wide, inside a word (12月17日) are
    // a date or a name, no compound; a word of nothing else (XML, 3D) is a
    // name that stands as written.
    for (int n = 0; n < tree.count && n < nodeno; ++n) {
        const std::string& sw = tree.nodeftr[tree.tnode[std::size_t(n)].feature].sw;
        bool literal = false;
        bool japanese = false;
        for (std::size_t i = 0; i < sw.size();) {
            const auto lead = static_cast<unsigned char>(sw[i]);
            const bool letter = lead < 0x80 || lead == 0xA3;
            literal = literal || letter;
            japanese = japanese || !letter;
            i += lead < 0x80 ? 1 : lead == 0x8F ? 3 : 2;
        }
        if (literal && japanese) return false;
    }
    for (int n = 0; n < tree.count && n < nodeno; ++n) {
        const Xnode& x = tree.tnode[std::size_t(n)];
        for (int k = 0; k < arcpno && x.arcf[std::size_t(k)] != kNoNode; ++k) {
            if (x.arcf[std::size_t(k)] == kDeletedArc) continue;
            const std::string_view label = tree.LabelName(x.arcf[std::size_t(k)]);
            const int child = x.nodep[std::size_t(k)];
            if (n == root &&
                (label == "punct" || (label == "adj" && child < tree.count &&
                                      (Participle(area, tree, child) || Attribute(tree, child)))))
                continue;
            if (label != "comp" || n != root || child >= tree.count ||
                !CompoundNoun(area, tree.nodeftr[tree.tnode[std::size_t(child)].feature]) ||
                tree.tnode[std::size_t(child)].arcf[0] != kNoNode)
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

// Whether the word's first verb line, which a predicate takes, is one word.
bool OneWordVerbLine(const NodeFeatures& f) {
    for (const TargetLine& line : TargetLines(f.tw))
        if (line.code.starts_with('v')) return line.gloss.find(' ') == std::string_view::npos;
    return false;
}

// A verb in its past participle before a noun, with no dependents and a
// gloss of one word (specified, downloaded).
bool Participle(PropArea& area, const TreeTables& tree, int node) {
    const Xnode& x = tree.tnode[std::size_t(node)];
    const NodeFeatures& f = tree.nodeftr[x.feature];
    std::string style;
    if (x.arcf[0] != kNoNode || f.props == -1 || prop_get(area, f.props, "style", style) != 0 ||
        style != "ed")
        return false;
    return OneWordVerbLine(f);
}

// A clause after its noun: a verb of a one-word gloss with its subject, a
// noun of no dependents, and nothing else.
bool RelativeClause(PropArea& area, const TreeTables& tree, int node) {
    const Xnode& x = tree.tnode[std::size_t(node)];
    const NodeFeatures& f = tree.nodeftr[x.feature];
    std::string rel;
    if (f.props == -1 || prop_get(area, f.props, "rel", rel) != 0) return false;
    int subjects = 0;
    for (int k = 0; k < arcpno && x.arcf[std::size_t(k)] != kNoNode; ++k) {
        if (x.arcf[std::size_t(k)] == kDeletedArc) continue;
        const int child = x.nodep[std::size_t(k)];
        if (tree.LabelName(x.arcf[std::size_t(k)]) != "subj" || child >= tree.count ||
            tree.tnode[std::size_t(child)].arcf[0] != kNoNode ||
            !IsNoun(tree.nodeftr[tree.tnode[std::size_t(child)].feature]))
            return false;
        ++subjects;
    }
    if (subjects != 1) return false;
    return OneWordVerbLine(f);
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

// The preposition a verb's に noun takes: "to" where something goes or is
// put (copy, save, snap, map), "into" or "in" where it is put inside (insert,
// enter, hide); none for the others, whose に is a time or a state the
// grammar cannot tell apart.
std::string_view GoalPreposition(const NodeFeatures& verb) {
    static constexpr std::pair<std::string_view, std::string_view> kGoalVerbs[] = {
        {"move", "to"},   {"copy", "to"},    {"convert", "to"},  {"change", "to"},
        {"send", "to"},   {"switch", "to"},  {"add", "to"},      {"go", "to"},
        {"return", "to"}, {"connect", "to"}, {"apply", "to"},    {"attach", "to"},
        {"save", "to"},   {"export", "to"},  {"map", "to"},      {"snap", "to"},
        {"reset", "to"},  {"fit", "to"},     {"insert", "into"}, {"enter", "in"},
        {"hide", "in"}};
    for (const TargetLine& line : TargetLines(verb.tw)) {
        if (!line.code.starts_with('v')) continue;
        for (const auto& [gloss, preposition] : kGoalVerbs)
            if (line.gloss == gloss) return preposition;
    }
    return {};
}

std::string_view FirstGloss(const NodeFeatures& word) { return TargetLines(word.tw)[0].gloss; }

bool IsPronoun(const NodeFeatures& word) {
    const std::string_view gloss = FirstGloss(word);
    for (const std::string_view pronoun :
         {"I", "you", "he", "she", "it", "we", "they", "this", "that", "these", "those"})
        if (gloss == pronoun) return true;
    return false;
}

bool Appears(const NodeFeatures& verb) {
    const std::string_view gloss = FirstGloss(verb);
    for (const std::string_view appear : {"occur", "appear", "happen", "arise"})
        if (gloss == appear) return true;
    return false;
}

// The children of a node under an arc of that label.
std::vector<int> Children(const TreeTables& tree, int node, std::string_view label) {
    std::vector<int> children;
    const Xnode& x = tree.tnode[std::size_t(node)];
    for (int k = 0; k < arcpno && x.arcf[std::size_t(k)] != kNoNode; ++k)
        if (x.arcf[std::size_t(k)] != kDeletedArc && x.nodep[std::size_t(k)] < tree.count &&
            tree.LabelName(x.arcf[std::size_t(k)]) == label)
            children.push_back(x.nodep[std::size_t(k)]);
    return children;
}

// A gloss whose last word reads as a plural (brackets, but not class).
bool LooksPlural(std::string_view gloss) {
    return gloss.size() > 2 && gloss.back() == 's' && !gloss.ends_with("ss") &&
           !gloss.ends_with("us") && !gloss.ends_with("is");
}

// The は of では (リストではありません: is not a list), which the copula's
// negative puts after its complement's case particle.
bool CopulaTopic(const std::vector<StructureRow>& rows, const StructureRow& row, int child) {
    const auto sw = [&](int n) -> std::string_view {
        return n >= 0 && std::size_t(n) < rows.size() && rows[std::size_t(n)].record != nullptr
                   ? std::string_view(rows[std::size_t(n)].record->sw)
                   : std::string_view();
    };
    if (sw(child) != "\xA4\xCF") return false;  // は
    for (const auto& [label, particle] : row.arcs)
        if (label == "case" && sw(particle) == "\xA4\xC7") return true;  // で
    return false;
}

// Whether a noun's gloss reads as one thing: not a plural, a quantity
// (one meaning), a particle (on) nor a word in an adjective's ending
// (linear, optional), which dictionaries give for nouns that English says
// as adjectives.
bool CountableGloss(std::string_view gloss) {
    if (gloss.empty() || LooksPlural(gloss) || gloss.starts_with("one ")) return false;
    const std::string_view last = gloss.substr(gloss.rfind(' ') + 1);
    for (const std::string_view particle : {"on", "off", "in", "out", "up", "down"})
        if (last == particle) return false;
    for (const std::string_view ending :
         {"al", "ar", "ic", "ive", "ous", "able", "ible", "less", "ful", "ary", "ed"})
        if (last.size() > ending.size() + 2 && last.ends_with(ending)) return false;
    return true;
}

// ある the rules made the copula (ではありません) is "be"; its complement, a
// loanword of one thing, takes "a" (is not a list), others nothing (is not
// valid, is not invalid).
void CopulaOfExistence(PropArea& area, TreeTables& tree, int root) {
    NodeFeatures& head = tree.nodeftr[tree.tnode[std::size_t(root)].feature];
    std::string value;
    if (head.props == -1 || prop_get(area, head.props, "cop", value) != 0 ||
        prop_get(area, head.props, "exist", value) != 0)
        return;
    head.tw = "be\tv";
    head.pos = "v";
    for (const int child : Children(tree, root, "obj")) {
        NodeFeatures& complement = tree.nodeftr[tree.tnode[std::size_t(child)].feature];
        // Without a determiner a complement takes no definite article.
        // A loanword is a thing (リスト, テキストファイル); a word in kanji may
        // be one English says as an adjective (無効: invalid), which the
        // dictionary does not tell.
        const bool loanword = complement.sw.size() >= 2 &&
                              static_cast<unsigned char>(complement.sw[complement.sw.size() - 2]) ==
                                  0xA5;  // katakana
        if (IsNoun(complement) && !IsPronoun(complement) && !tree.HasArc(child, "det"))
            prop_update(area, &complement.props, "art",
                        loanword && CountableGloss(FirstGloss(complement)) ? "a" : "none",
                        kPropReplace);
    }
}

// A run of phrases the analysis left, which the transfer rules fold into
// its verb: a passive, れ over a verbal noun (保存されました) or られ over a
// verb (下げられました), or a
// verb's plain past negative, なかった over the verb (開かなかった); whatever
// they do not fold keeps labels no covered shape has.
bool FoldedRun(const std::vector<StructureRow>& rows) {
    const auto sw = [&](int n) -> std::string_view {
        return n >= 0 && std::size_t(n) < rows.size() && rows[std::size_t(n)].record != nullptr
                   ? std::string_view(rows[std::size_t(n)].record->sw)
                   : std::string_view();
    };
    for (const StructureRow& row : rows) {
        if (!row.root || row.record == nullptr) continue;
        // ことができます ("can") and させた, させます ("let") over their verbal
        // noun.
        for (const std::string_view folding :
             {"\xA4\xEC", "\xA4\xE9\xA4\xEC", "\xA4\xCA\xA4\xAB\xA4\xC3\xA4\xBF",
              "\xA4\xB3\xA4\xC8\xA4\xAC\xA4\xC7\xA4\xAD\xA4\xDE\xA4\xB9",
              "\xA4\xB5\xA4\xBB\xA4\xBF", "\xA4\xB5\xA4\xBB\xA4\xDE\xA4\xB9"})
            if (std::string_view(row.record->sw) == folding) return true;
        // してもよい attached to its verbal noun, which the rules make "may".
        for (const auto& [label, child] : row.arcs)
            if (label == "attach" && (sw(child) == "\xA4\xB7\xA4\xC6\xA4\xE2\xA4\xE8\xA4\xA4" ||
                                      sw(child) == "\xA4\xB7\xA4\xC6\xA4\xE2\xA4\xA4\xA4\xA4"))
                return true;
        return false;
    }
    return false;
}

// XのY as the analysis links it: the noun X takes "no" to the noun Y and
// "attach" to its の.
bool GenitiveArc(const std::vector<StructureRow>& rows, const StructureRow& row,
                 std::string_view label, int child) {
    const auto record = [&](int n) {
        return n >= 0 && std::size_t(n) < rows.size() ? rows[std::size_t(n)].record : nullptr;
    };
    const auto noun = [](const NetNode* r) {
        return r != nullptr && r->pos.size() >= 2 && r->pos.ends_with("\xCC\xBE");  // 名
    };
    if (!noun(row.record)) return false;
    if (label == "no") return noun(record(child));
    if (label != "attach" || record(child) == nullptr || record(child)->sw != "\xA4\xCE")  // の
        return false;
    return std::any_of(row.arcs.begin(), row.arcs.end(),
                       [](const auto& arc) { return arc.first == "no"; });
}

// A text ending in an ellipsis (ディスクを確認しています...): the analysis
// may make the mark the root over the clause's predicate. The rows lose it
// and the predicate becomes their root; the mark is said after the English
// as a menu item's is.
void WithoutEndEllipsis(std::vector<StructureRow>& rows) {
    if (rows.size() < 2) return;
    const StructureRow& mark = rows.back();
    if (!mark.root || mark.record == nullptr || mark.arcs.size() != 1 ||
        mark.arcs[0].first != "rel" || std::size_t(mark.arcs[0].second) + 1 >= rows.size())
        return;
    const std::string_view sw = mark.record->sw;
    if (sw != "\xA1\xA5\xA1\xA5\xA1\xA5" && sw != "\xA1\xC4") return;  // ．．． …
    for (std::size_t n = 0; n + 1 < rows.size(); ++n)
        if (rows[n].root) return;
    rows[std::size_t(mark.arcs[0].second)].root = true;
    rows.pop_back();
}

// The places of the passive's れ and られ the rules folded into their
// verb, which says them by its passive form.
std::vector<bool> FoldedPassive(PropArea& area, const TreeTables& tree, std::size_t words) {
    std::vector<bool> folded(words, false);
    bool passive = false;
    std::string voice;
    for (int n = 0; n < tree.count && n < nodeno; ++n) {
        const NodeFeatures& f = tree.nodeftr[tree.tnode[std::size_t(n)].feature];
        if (tree.tnode[std::size_t(n)].top == 1)
            passive =
                f.props != -1 && prop_get(area, f.props, "voi", voice) == 0 && voice == "pass";
    }
    if (!passive) return folded;
    for (int n = 0; n < tree.count && n < nodeno; ++n) {
        const Xnode& x = tree.tnode[std::size_t(n)];
        const NodeFeatures& f = tree.nodeftr[x.feature];
        if (x.top != 1 && x.rnodep[0] == kNoNode &&
            (f.sw == "\xA4\xEC" || f.sw == "\xA4\xE9\xA4\xEC") && f.swnum >= 1 && f.swnum <= words)
            folded[f.swnum - 1u] = true;
    }
    return folded;
}

// The places of the words the rules folded into the verb they are said
// of, which says them by its modal or its causative: できます and
// ことができます ("can"), させた and させます ("let").
void FoldedRunWords(PropArea& area, const TreeTables& tree, std::vector<bool>& folded) {
    static constexpr struct {
        std::string_view sw;
        const char* feature;
        std::string_view value;
    } kFolded[] = {
        {"\xA4\xC7\xA4\xAD\xA4\xDE\xA4\xB9", "mdl", "can"},
        {"\xA4\xB3\xA4\xC8\xA4\xAC\xA4\xC7\xA4\xAD\xA4\xDE\xA4\xB9", "mdl", "can"},
        {"\xA4\xB5\xA4\xBB\xA4\xBF", "voi", "caus"},
        {"\xA4\xB5\xA4\xBB\xA4\xDE\xA4\xB9", "voi", "caus"},
    };
    const NodeFeatures* head = nullptr;
    for (int n = 0; n < tree.count && n < nodeno; ++n)
        if (tree.tnode[std::size_t(n)].top == 1)
            head = &tree.nodeftr[tree.tnode[std::size_t(n)].feature];
    if (head == nullptr || head->props == -1) return;
    for (int n = 0; n < tree.count && n < nodeno; ++n) {
        const Xnode& x = tree.tnode[std::size_t(n)];
        const NodeFeatures& f = tree.nodeftr[x.feature];
        if (x.top == 1 || x.rnodep[0] != kNoNode || f.swnum < 1 || f.swnum > folded.size())
            continue;
        for (const auto& word : kFolded) {
            std::string value;
            if (f.sw == word.sw && prop_get(area, head->props, word.feature, value) == 0 &&
                value == word.value)
                folded[f.swnum - 1u] = true;
        }
    }
}

// Whether the verb that took the place of the passive's れ took every
// feature of the clause れ carried: a negation or an aspect left behind
// would be lost ("was saved" for 保存されませんでした).
bool PassiveFoldKeepsFeatures(PropArea& area, const TreeTables& tree, int root) {
    const NodeFeatures& head = tree.nodeftr[tree.tnode[std::size_t(root)].feature];
    for (int n = 0; n < tree.count && n < nodeno; ++n) {
        const Xnode& x = tree.tnode[std::size_t(n)];
        const NodeFeatures& f = tree.nodeftr[x.feature];
        if (x.top == 1 || x.rnodep[0] != kNoNode ||
            (f.sw != "\xA4\xEC" && f.sw != "\xA4\xE9\xA4\xEC"))
            continue;
        for (const char* name : {"tns", "pol", "neg", "negaux", "asp", "mdl", "mod", "voi"})
            if (Marked(area, f, name) && !Marked(area, head, name)) return false;
    }
    return true;
}

// The analysis may split a plain negative in two (保存し+な+い), and the
// rules read its い as the progressive: a predicate whose な is followed by
// い is negative, with no aspect.
void SplitNegativeIsNoProgressive(PropArea& area, TreeTables& tree, int root) {
    NodeFeatures& head = tree.nodeftr[tree.tnode[std::size_t(root)].feature];
    if (!Marked(area, head, "asp")) return;
    for (int n = 0; n + 1 < tree.count && n + 1 < nodeno; ++n)
        if (tree.nodeftr[tree.tnode[std::size_t(n)].feature].sw == "\xA4\xCA" &&      // な
            tree.nodeftr[tree.tnode[std::size_t(n + 1)].feature].sw == "\xA4\xA4") {  // い
            prop_delete(area, &head.props, "asp", "*");
            prop_update(area, &head.props, "neg", "y", kPropReplace);
            Xnode& x = tree.tnode[std::size_t(root)];
            for (int k = 0; k < arcpno && x.arcf[std::size_t(k)] != kNoNode; ++k)
                if ((x.nodep[std::size_t(k)] == n || x.nodep[std::size_t(k)] == n + 1) &&
                    x.arcf[std::size_t(k)] != kDeletedArc &&
                    tree.LabelName(x.arcf[std::size_t(k)]) == "aux")
                    x.arcf[std::size_t(k)] = kDeletedArc;
            return;
        }
}

// Whether a noun is said by a verb too (保存 "save", 変更 "change"): after
// の it is an action on its noun, which the composed translation says as a
// verb (ファイルの保存: save the file).
bool HasVerbLine(const NodeFeatures& f) {
    for (const TargetLine& line : TargetLines(f.tw))
        if (line.code.starts_with('v')) return true;
    return false;
}

// How English says X before の: an attribute (次の行: the next line), a
// quantity the composed translation counts (複数の, 他の), or else the
// first noun of a compound (ストロークの幅: stroke width).
enum class BeforeNo { Attribute, Quantity, Compound };

BeforeNo NounBeforeNo(const NodeFeatures& f) {
    const std::string_view gloss = FirstGloss(f);
    for (const std::string_view quantity :
         {"other", "another", "multiple", "several", "all", "each", "every", "both", "various",
          "many", "some", "any", "no"})
        if (gloss == quantity) return BeforeNo::Quantity;
    if (IsAttributeWord(gloss)) return BeforeNo::Attribute;
    if (gloss.empty() || (gloss[0] >= '0' && gloss[0] <= '9')) return BeforeNo::Quantity;
    // Participles describe the noun too (既存の: existing).
    if (gloss.find(' ') == std::string_view::npos &&
        (gloss.ends_with("ing") || gloss.ends_with("ed")))
        return BeforeNo::Attribute;
    return BeforeNo::Compound;
}

// The analysis hangs XのY under X: X takes "no" to Y and "attach" to の.
// Y takes X's place under its predicate and X hangs under Y: as its
// attribute; in a label (a menu item, a button) as the first noun of a
// compound (Set stroke width); in a sentence, or where X has words of its
// own, as its of-phrase (Specify the aspect ratio of the brush, the name of
// the selected file). False when a の phrase is not of two nouns of one
// thing each (ファイルの中, 私の, ファイルの保存 stay with the composed
// translation).
bool GenitivesAsOfPhrases(PropArea& area, TreeTables& tree, bool label) {
    const int ofPhrase = arc_label_index(tree, "gen");
    const int compound = arc_label_index(tree, "comp");
    const int attribute = arc_label_index(tree, "adj");
    if (ofPhrase < 0 || compound < 0 || attribute < 0) return false;
    for (int x = 0; x < tree.count && x < nodeno; ++x) {
        Xnode& owner = tree.tnode[std::size_t(x)];
        int y = -1;
        int particle = -1;
        for (int k = 0; k < arcpno && owner.arcf[std::size_t(k)] != kNoNode; ++k) {
            if (owner.arcf[std::size_t(k)] == kDeletedArc) continue;
            const std::string_view label = tree.LabelName(owner.arcf[std::size_t(k)]);
            const int child = owner.nodep[std::size_t(k)];
            if (label == "no") {
                if (y >= 0 || child >= tree.count) return false;
                y = child;
            } else if (label == "attach") {
                if (particle >= 0 || child >= tree.count ||
                    tree.nodeftr[tree.tnode[std::size_t(child)].feature].sw != "\xA4\xCE")  // の
                    return false;
                particle = k;
            }
        }
        if (y < 0 && particle < 0) continue;
        if (y < 0 || particle < 0 || owner.top == 1) return false;
        Xnode& named = tree.tnode[std::size_t(y)];
        NodeFeatures& of = tree.nodeftr[owner.feature];
        const NodeFeatures& thing = tree.nodeftr[named.feature];
        if (named.arcf[0] != kNoNode || !CompoundNoun(area, of) || !CompoundNoun(area, thing) ||
            IsPronoun(of) || (HasVerbLine(of) && !TargetLines(of.tw)[0].code.starts_with('n')) ||
            HasVerbLine(thing) || Marked(area, thing, "title"))
            return false;
        bool ownWords = false;
        for (int k = 0; k < arcpno && owner.arcf[std::size_t(k)] != kNoNode; ++k)
            ownWords = ownWords || (owner.arcf[std::size_t(k)] != kDeletedArc &&
                                    owner.nodep[std::size_t(k)] != y && k != particle);
        const BeforeNo kind = NounBeforeNo(of);
        if (kind == BeforeNo::Quantity || (kind == BeforeNo::Attribute && ownWords)) return false;
        const int arc = kind == BeforeNo::Attribute ? attribute
                        : ownWords || !label        ? ofPhrase
                                                    : compound;
        if (arc == attribute) of.pos = "adj";
        const int parent = owner.rnodep[0];
        if (parent >= tree.count) return false;
        Xnode& above = tree.tnode[std::size_t(parent)];
        for (int k = 0; k < arcpno && owner.arcf[std::size_t(k)] != kNoNode; ++k)
            if (owner.nodep[std::size_t(k)] == y || k == particle)
                owner.arcf[std::size_t(k)] = kDeletedArc;
        // A noun with no words of its own is one without arcs, as an
        // attribute or a compound's noun must be.
        if (!ownWords) {
            owner.arcf.fill(kNoNode);
            owner.nodep.fill(kNoNode);
        }
        for (int k = 0; k < arcpno && above.arcf[std::size_t(k)] != kNoNode; ++k)
            if (above.nodep[std::size_t(k)] == x && above.arcf[std::size_t(k)] != kDeletedArc)
                above.nodep[std::size_t(k)] = std::uint8_t(y);
        named.rarcf[0] = owner.rarcf[0];
        named.rnodep[0] = std::uint8_t(parent);
        named.arcf[0] = std::uint8_t(arc);
        named.nodep[0] = std::uint8_t(x);
        owner.rarcf[0] = std::uint8_t(arc);
        owner.rnodep[0] = std::uint8_t(y);
    }
    return true;
}

// Whether a noun has an attribute that picks out one of its kind (the
// next page, the current layer).
bool PickedOut(const TreeTables& tree, int noun) {
    for (const int child : Children(tree, noun, "adj")) {
        const std::string_view gloss =
            FirstGloss(tree.nodeftr[tree.tnode[std::size_t(child)].feature]);
        for (const std::string_view definite :
             {"next", "previous", "last", "first", "current", "following", "same"})
            if (gloss == definite) return true;
    }
    return false;
}

// A state with にする that English says by a verb of its own (有効にする
// "enable", アクティブにする "activate"), whose に the analysis leaves with
// the noun (自動保存を有効にする: enable autosave).
void VerbOfMakingState(TreeTables& tree, int root) {
    static constexpr std::pair<std::string_view, std::string_view> kStateVerbs[] = {
        {"\xCD\xAD\xB8\xFA", "enable\tv"},                            // 有効
        {"\xCC\xB5\xB8\xFA", "disable\tv"},                           // 無効
        {"\xA5\xA2\xA5\xAF\xA5\xC6\xA5\xA3\xA5\xD6", "activate\tv"},  // アクティブ
    };
    Xnode& x = tree.tnode[std::size_t(root)];
    NodeFeatures& head = tree.nodeftr[x.feature];
    const auto verb = std::find_if(std::begin(kStateVerbs), std::end(kStateVerbs),
                                   [&](const auto& state) { return head.sw == state.first; });
    if (verb == std::end(kStateVerbs)) return;
    int particle = -1;
    for (int k = 0; k < arcpno && x.arcf[std::size_t(k)] != kNoNode; ++k) {
        const int child = x.nodep[std::size_t(k)];
        if (x.arcf[std::size_t(k)] == kDeletedArc || child >= tree.count) continue;
        if (tree.LabelName(x.arcf[std::size_t(k)]) == "aux" &&
            tree.nodeftr[tree.tnode[std::size_t(child)].feature].sw == "\xA4\xCB")  // に
            particle = k;
    }
    if (particle < 0 || !tree.HasArc(root, "obj")) return;
    x.arcf[std::size_t(particle)] = kDeletedArc;
    head.tw = std::string(verb->second);
    head.pos = "v";
}

// Readies the target tree for the grammar: false when it is not a shape the
// rules and the grammar cover.
bool PrepareTree(PropArea& area, TreeTables& tree, bool endMark, bool polite, bool negative,
                 bool question, bool ellipsis, bool colon, bool& heading) {
    int root = -1;
    for (int n = 0; n < tree.count && n < nodeno && root < 0; ++n)
        if (tree.tnode[std::size_t(n)].top == 1) root = n;
    if (root < 0) return false;
    // A heading has no end mark: a noun with one is a sentence the composed
    // translation says in full.
    heading = !endMark && !question && CoveredHeading(area, tree, root);
    SplitNegativeIsNoProgressive(area, tree, root);
    // A label is a text without an end mark, a subject or a polite ending.
    const NodeFeatures& top = tree.nodeftr[tree.tnode[std::size_t(root)].feature];
    const bool label = !endMark && !question && !polite && !tree.HasArc(root, "subj") &&
                       !Marked(area, top, "pol") && !Marked(area, top, "tns");
    if (!heading && !GenitivesAsOfPhrases(area, tree, label)) return false;
    if (!heading) VerbOfMakingState(tree, root);
    if (!PassiveFoldKeepsFeatures(area, tree, root)) return false;
    if (!heading && !CoveredClause(area, tree, root)) return false;
    const int prepositional = arc_label_index(tree, "pp");
    if (prepositional < 0) return false;
    if (!heading) CopulaOfExistence(area, tree, root);
    // A compound keeps its source order in English (application font): each
    // noun of it goes before or after its partner as it stands in the text.
    for (int n = 0; n < tree.count && n < nodeno; ++n) {
        Xnode& x = tree.tnode[std::size_t(n)];
        for (int k = 0; k < arcpno && x.arcf[std::size_t(k)] != kNoNode; ++k) {
            const int child = x.nodep[std::size_t(k)];
            if ((n == root && !heading) || x.arcf[std::size_t(k)] == kDeletedArc ||
                child >= tree.count || tree.LabelName(x.arcf[std::size_t(k)]) != "comp")
                continue;
            const bool before = tree.nodeftr[tree.tnode[std::size_t(child)].feature].swnum <
                                tree.nodeftr[x.feature].swnum;
            const int side = arc_label_index(tree, before ? "parl" : "parr");
            if (side < 0) return false;
            x.arcf[std::size_t(k)] = std::uint8_t(side);
            tree.tnode[std::size_t(child)].rarcf[0] = std::uint8_t(side);
        }
    }
    if (heading) {
        for (int n = 0; n < tree.count && n < nodeno; ++n) {
            NodeFeatures& word = tree.nodeftr[tree.tnode[std::size_t(n)].feature];
            if (Participle(area, tree, n))
                PreferVerbLine(word);
            else if (IsNoun(word))
                word.pos = "n";
            else if (word.pos == "\xB7\xC1")  // 形
                word.pos = "adj";
        }
        NodeFeatures& top = tree.nodeftr[tree.tnode[std::size_t(root)].feature];
        // A heading before its colon is a field's label, in the capitals
        // of a sentence (Line width:).
        if (colon)
            prop_update(area, &top.props, "end", "none", kPropReplace);
        else
            prop_update(area, &top.props, "skind", "title", kPropReplace);
        return true;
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
            const std::string preposition(GoalPreposition(word));
            // 方向に says how, not where (水平方向に反転: flip horizontally);
            // a place by relation (上に: above, ここに: here) takes no
            // preposition.
            if (!IsNoun(goal) || preposition.empty() || goal.sw.ends_with("\xCA\xFD\xB8\xFE") ||
                IsRelational(area, goal))
                return false;
            x.arcf[std::size_t(k)] = std::uint8_t(prepositional);
            tree.tnode[std::size_t(child)].rarcf[0] = std::uint8_t(prepositional);
            prop_update(area, &goal.props, "prep", preposition.c_str(), kPropReplace);
        }
        // A noun in the から case is where a thing comes from.
        for (const int child : Children(tree, n, "tfrom")) {
            NodeFeatures& source = tree.nodeftr[tree.tnode[std::size_t(child)].feature];
            if (!IsNoun(source) || IsRelational(area, source) ||
                tree.tnode[std::size_t(child)].arcf[0] != kNoNode)
                return false;
            for (int k = 0; k < arcpno && x.arcf[std::size_t(k)] != kNoNode; ++k)
                if (x.nodep[std::size_t(k)] == child)
                    x.arcf[std::size_t(k)] = std::uint8_t(prepositional);
            tree.tnode[std::size_t(child)].rarcf[0] = std::uint8_t(prepositional);
            prop_update(area, &source.props, "prep", "from", kPropReplace);
        }
    }
    for (int n = 0; n < tree.count && n < nodeno; ++n) {
        const Xnode& x = tree.tnode[std::size_t(n)];
        if (IsPredicate(area, tree, n)) {
            NodeFeatures& f = tree.nodeftr[x.feature];
            PreferVerbLine(f);
            if (f.pos != "v" && IsNoun(f)) f.pos = "n";
            // A relative clause's verb with its past in its ending (彼が書いた本).
            std::string tense;
            if (n != root && RelativeClause(area, tree, n) &&
                prop_get(area, f.props, "tns", tense) != 0 &&
                (f.sw.ends_with("\xA4\xBF") || f.sw.ends_with("\xA4\xC0")))
                prop_update(area, &f.props, "tns", "past", kPropReplace);
        }
        // A noun a predicate takes is a definite one unless something
        // determines it, as the composed translation has it.
        for (int k = 0; k < arcpno && x.arcf[std::size_t(k)] != kNoNode; ++k) {
            const std::string_view label = tree.LabelName(x.arcf[std::size_t(k)]);
            if (label != "obj" && label != "subj" && label != "tby" && label != "pp" &&
                label != "gen" && label != "cobj")
                continue;
            const int child = x.nodep[std::size_t(k)];
            if (child >= tree.count) continue;
            NodeFeatures& f = tree.nodeftr[tree.tnode[std::size_t(child)].feature];
            if (!IsNoun(f)) continue;
            // A name (a capital first) or a pronoun takes no article.
            if (IsPronoun(f)) {
                f.pos = "np";
                // The word forms choose a pronoun's case by the code of its
                // target line: "him" after a verb or "by".
                const std::string gloss(FirstGloss(f));
                f.tw = gloss + "\tnp";
                if (gloss == "I" || gloss == "we")
                    prop_update(area, &f.props, "psn", "1", kPropReplace);
                else if (gloss == "you")
                    prop_update(area, &f.props, "psn", "2", kPropReplace);
                // Agreement only: a number on the node would pluralise the
                // pronoun's own word form.
                else if (gloss == "they" || gloss == "these" || gloss == "those")
                    prop_update(area, &f.props, "agr", "p", kPropReplace);
                continue;
            }
            if (!f.tw.empty() && f.tw[0] >= 'A' && f.tw[0] <= 'Z') continue;
            // Quantifiers are their own determiners.
            const std::string_view gloss = FirstGloss(f);
            if (gloss == "both" || gloss == "all" || gloss == "each" || gloss == "every") continue;
            std::string art;
            // What occurs or appears is new to the reader: "an error".
            const char* article = label == "subj" && Appears(tree.nodeftr[x.feature]) ? "a" : "the";
            if (!tree.HasArc(child, "det") &&
                (f.props == -1 || prop_get(area, f.props, "art", art) != 0))
                prop_update(area, &f.props, "art", article, kPropReplace);
        }
    }
    NodeFeatures& head = tree.nodeftr[tree.tnode[std::size_t(root)].feature];
    const std::size_t tab = head.tw.find('\t');
    const bool verb = tab != std::string::npos && head.tw.compare(tab + 1, 1, "v") == 0;
    const bool subject = tree.HasArc(root, "subj");
    // Without a verb only a noun or an adjective said of a subject is covered.
    if (!verb && !((head.pos == "n" || head.pos == "adj") && subject)) return false;
    // "Same" is said with its article (is the same).
    if (!verb && FirstGloss(head) == "same") head.tw = "the same\tadj";
    // A noun said of its subject takes no object: one that has one is a verb
    // the dictionary gives no verb for.
    if (!verb && (tree.HasArc(root, "obj") || tree.HasArc(root, "pp") || tree.HasArc(root, "tby")))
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
    // A plain past without its subject says who did it by the context ("I
    // wrote the book"), which the composed translation supplies; a polite
    // statement reports what was done ("Deleted the layer").
    if (verb && tense == "past" && !subject && (question || !(polite || has("pol")))) return false;
    // The causative says "let" with its subject and the one made to act; a
    // negation or a modal would need a verb group the grammar does not build.
    if (has("voi") && value == "caus" &&
        (!subject || Children(tree, root, "cobj").size() != 1 || has("neg") || has("mdl") ||
         has("asp")))
        return false;
    // A passive's subject whose gloss is a plural takes "were" (the settings
    // were saved).
    if (has("voi") && value == "pass")
        for (const int child : Children(tree, root, "subj"))
            if (NodeFeatures& subj = tree.nodeftr[tree.tnode[std::size_t(child)].feature];
                IsNoun(subj) && LooksPlural(FirstGloss(subj)))
                prop_update(area, &subj.props, "agr", "p", kPropReplace);
    // A subject made plural by its suffix (子供たち) has no plural mark the
    // word forms read.
    for (const int child : Children(tree, root, "subj")) {
        const std::string& sw = tree.nodeftr[tree.tnode[std::size_t(child)].feature].sw;
        if (sw.ends_with("\xA4\xBF\xA4\xC1") || sw.ends_with("\xC3\xA3")) return false;
    }
    // A noun before ます is a verb's stem the analysis took for a noun; one
    // with a tense or a polite ending came with する, not with the copula.
    if (!verb && (polite || has("tns") || has("pol"))) return false;
    // A negative statement says what its subject does not do; without one
    // it is a potential or a command the composed translation tells. So is
    // a verb the rules mark for its sense: a potential (読み込めません: cannot
    // load), 見つかる and 分かる (their subject is found or understood).
    // A plain negative carries its negation in the verb's own ending
    // (開かない, 開かなかった).
    if (verb && negative && !has("neg") &&
        (head.sw.ends_with("\xA4\xCA\xA4\xA4") ||
         head.sw.ends_with("\xA4\xCA\xA4\xAB\xA4\xC3\xA4\xBF")))
        prop_update(area, &head.props, "neg", "y", kPropReplace);
    // なければなりません says "must", its ません no negation; without its
    // subject it is a duty the composed translation gives to "you".
    const bool must = has("mdl") && value == "must";
    if (must && !subject) return false;
    // ませんでした may come as one auxiliary no word marks negative.
    if ((negative && !must) || has("negaux")) {
        const bool potential = has("sense") && !(value == "can" && has("kyoki"));
        if (!subject || !verb || !has("neg") || potential) return false;
        // A subject whose gloss is a plural would take "does".
        for (const int child : Children(tree, root, "subj"))
            if (LooksPlural(FirstGloss(tree.nodeftr[tree.tnode[std::size_t(child)].feature])))
                return false;
    }
    // A question (ますか) needs no subject: without one the grammar asks
    // what the user wants done.
    if (question) {
        // A negative question puts "not" after its subject ("Did the user not
        // open ...?"), which the grammar's question forms do not.
        if (has("neg")) return false;
        // Nor do they put the passive's auxiliary first ("Is the file saved?").
        if (has("voi")) return false;
        prop_update(area, &head.props, "skind", "ques", kPropReplace);
        return true;
    }
    // A polite statement without a subject is a description or a command
    // by its verb ("Closes the box", "Enter the name"), which the composed
    // translation tells.
    if (polite && endMark && !subject) return false;
    // A text without a full stop gets none.
    if (!endMark) prop_update(area, &head.props, "end", "none", kPropReplace);
    // A command without an end mark is a menu item or a button: its objects
    // and phrases take no articles (Copy image to clipboard); with a menu
    // item's ellipsis (コピーを保存...) it is the item's title, in title
    // capitals (Save Copy...).
    // So is a status line's progressive (Applying change).
    const bool plain = verb && !subject && !has("tns") && !has("neg") && !has("mdl");
    const bool status = plain && has("asp") && value == "prog";
    const bool command = plain && !has("asp");
    if (!endMark &&
        (status || (command && (ellipsis || (!polite && !has("pol") && !has("mod")))))) {
        if (command && ellipsis) prop_update(area, &head.props, "skind", "title", kPropReplace);
        for (const char* label : {"obj", "pp"})
            for (const int object : Children(tree, root, label))
                // A noun with its relative clause keeps its article (the file
                // that the user created), and so does one an attribute picks
                // out (Select the next page).
                if (!tree.HasArc(object, "rel") && !PickedOut(tree, object)) {
                    prop_update(area, &tree.nodeftr[tree.tnode[std::size_t(object)].feature].props,
                                "art", "none", kPropReplace);
                    // Nor does its of-phrase (Adjust center of slice line).
                    for (const int of : Children(tree, object, "gen"))
                        if (!tree.HasArc(of, "det") && !tree.HasArc(of, "rel"))
                            prop_update(area,
                                        &tree.nodeftr[tree.tnode[std::size_t(of)].feature].props,
                                        "art", "none", kPropReplace);
                }
    }
    return true;
}

// What the output stage needs of a tree node's cell, read before the
// generation gives the cells back.
struct NodeCell {
    std::string hdndno, gdmy, numtr, ktpos;
};

std::vector<NodeCell> ReadNodeCells(PropArea& area, const TreeTables& tree) {
    std::vector<NodeCell> cells;
    for (int n = 0; n < tree.count && n < nodeno; ++n) {
        const NodeFeatures& f = tree.nodeftr[tree.tnode[std::size_t(n)].feature];
        NodeCell& cell = cells.emplace_back();
        if (f.props == -1) continue;
        for (auto [name, value] :
             {std::pair{"hdndno", &cell.hdndno}, std::pair{"gdmy", &cell.gdmy},
              std::pair{"NUMtr", &cell.numtr}, std::pair{"ktpos", &cell.ktpos}})
            if (prop_get(area, f.props, name, *value) != 0) value->clear();
    }
    return cells;
}

std::optional<int> Decimal(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The lattice word of a place in the sequence, counted from 1; -1 none.
int LatticeOfPlace(const std::vector<StructuredSourceWord>& words, int place) {
    return place >= 1 && static_cast<std::size_t>(place) <= words.size()
               ? words[static_cast<std::size_t>(place - 1)].latticeIndex
               : -1;
}

// The target nodes of a generated translation: the tree's nodes of source
// words with the heads the tree gives them, then the nodes transfer made and
// the words the grammar put in, each with the head it names ("hdndno") or,
// without one, standing with the word before it ("gdmy").
void BuildTarget(const TreeTables& tree, const std::vector<NodeCell>& cells,
                 const GeneratedEnglish& generated, const std::vector<int>& shown,
                 const std::vector<StructuredSourceWord>& words, StructuredTarget& out) {
    const int count = std::min<int>(tree.count, int(cells.size()));
    std::vector<int> nodeOfTree(std::size_t(std::max(count, 0)), -1);
    const auto place = [&](int n) {
        return int(tree.nodeftr[tree.tnode[std::size_t(n)].feature].swnum);
    };
    const auto parent = [&](int n) {
        const int p = tree.tnode[std::size_t(n)].rnodep[0];
        return p < count ? p : -1;
    };
    for (const bool fromSource : {true, false})
        for (int n = 0; n < count; ++n) {
            if ((LatticeOfPlace(words, place(n)) >= 0) != fromSource) continue;
            nodeOfTree[std::size_t(n)] = int(out.nodes.size());
            StructuredNode& node = out.nodes.emplace_back();
            if (fromSource) {
                node.latticeIndex = LatticeOfPlace(words, place(n));
                ++out.sourceNodes;
            }
        }
    std::vector<int> nodeOfWord(generated.words.size(), -1);
    for (std::size_t w = 0; w < generated.words.size(); ++w) {
        const int n = generated.words[w].node;
        if (n >= 0 && n < count) nodeOfWord[w] = nodeOfTree[std::size_t(n)];
    }
    const auto known = [&](int w) { return w >= 0 && std::size_t(w) < nodeOfWord.size(); };
    for (const int w : shown)
        if (known(w) && nodeOfWord[std::size_t(w)] < 0) {
            nodeOfWord[std::size_t(w)] = int(out.nodes.size());
            out.nodes.emplace_back();
        }
    for (int n = 0; n < count; ++n) {
        StructuredNode& node = out.nodes[std::size_t(nodeOfTree[std::size_t(n)])];
        const NodeCell& cell = cells[std::size_t(n)];
        if (!cell.ktpos.empty()) node.properties["ktpos"] = cell.ktpos;
        if (n < int(generated.words.size())) {
            const std::string& tw = generated.words[std::size_t(n)].tw;
            node.gloss = tw.substr(0, std::min(tw.find('\t'), tw.find('\n')));
        }
        const int p = parent(n);
        const int head = p >= 0 ? nodeOfTree[std::size_t(p)] : -1;
        if (node.latticeIndex >= 0) {
            node.head = head;
            continue;
        }
        const std::optional<int> named = Decimal(cell.hdndno);
        if (named && *named >= 0 && *named < count)
            node.properties["hdndno"] = std::to_string(nodeOfTree[std::size_t(*named)]);
        else if (head >= 0)
            node.properties["hdndno"] = std::to_string(head);
        if (!cell.gdmy.empty()) node.properties["gdmy"] = cell.gdmy;
        if (const std::optional<int> numtr = Decimal(cell.numtr))
            node.standsFor = LatticeOfPlace(words, *numtr);
    }
    for (std::size_t w = 0; w < generated.words.size(); ++w) {
        if (generated.words[w].node >= 0 || nodeOfWord[w] < 0) continue;
        StructuredNode& node = out.nodes[std::size_t(nodeOfWord[w])];
        const int head = w < generated.heads.size() ? generated.heads[w] : -1;
        if (known(head) && nodeOfWord[std::size_t(head)] >= 0)
            node.properties["hdndno"] = std::to_string(nodeOfWord[std::size_t(head)]);
        else
            node.properties["gdmy"] = "engspell";
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const int n = known(shown[i]) ? nodeOfWord[std::size_t(shown[i])] : -1;
        out.wordNodes.push_back(n);
        if (n < 0) continue;
        StructuredNode& node = out.nodes[std::size_t(n)];
        if (node.word.empty()) node.word = out.english[i].text;
    }
}

}  // namespace

std::string generation_letters(std::string_view gloss, std::string_view code,
                               const IrregularForms& irregular) {
    if (code.starts_with("v") && gloss.find(' ') == std::string_view::npos) {
        // The table gives an irregular verb's past; its gerund doubles as a
        // regular verb's does (splitting, setting).
        const bool doubles = doubles_last_consonant(gloss);
        if (irregular.Find(gloss)) return doubles ? "1P" : "1";
        return doubles ? "OP" : "";
    }
    if (code.starts_with("n") && irregular.Find(std::string(gloss) + '&')) return "1";
    return {};
}

struct StructuredEnglish::Road {
    Road(StructuredRoadFiles& files, const IrregularForms& irregular, PropArea& area)
        : rules(files.rules),
          area(area),
          irregular(irregular),
          generator(files.grammars, area, irregular, {}, SentenceForms()) {}

    bool Run(const NetworkOutput& structure, const std::vector<StructuredSourceWord>& words,
             std::vector<EnglishWord>& english, StructuredFailure& failure_,
             StructuredTarget& target);

    TransferRuleSet& rules;
    PropArea& area;
    const IrregularForms& irregular;
    EnglishGenerator generator;
    const PatternMatchTables* patterns = nullptr;
    std::function<std::vector<TransferRule>(const NodeFeatures& word)> cooccurrence;
    std::function<std::string(std::string_view)> letters;
    std::unique_ptr<TreeTables> main_ = std::make_unique<TreeTables>();
    std::unique_ptr<TreeTables> target_ = std::make_unique<TreeTables>();
};

StructuredEnglish::StructuredEnglish(StructuredRoadFiles& files, const IrregularForms& irregular,
                                     PropArea& area)
    : road_(std::make_unique<Road>(files, irregular, area)) {}

StructuredEnglish::~StructuredEnglish() = default;

void StructuredEnglish::SetPatterns(const PatternMatchTables* tables) { road_->patterns = tables; }

void StructuredEnglish::SetLetters(std::function<std::string(std::string_view)> letters) {
    road_->letters = std::move(letters);
}

void StructuredEnglish::SetCooccurrence(CooccurrenceAccess* dictionary) {
    road_->cooccurrence = {};
    if (dictionary == nullptr) return;
    KyokiPatternServices services;
    const IrregularForms& irregular = road_->irregular;
    services.twInfo = [&irregular](std::string_view word, std::string_view pos) {
        return generation_letters(word, pos, irregular);
    };
    services.irregular = [&irregular](std::string_view verb) -> std::optional<std::string> {
        std::string participle = irregular.Second(verb);
        if (participle.empty()) return std::nullopt;
        return participle;
    };
    // The earlier stages have named a verb's partners by their case already;
    // a partner is matched by either name.
    services.caseOfParticle = [](std::string_view, std::string_view,
                                 std::string_view particle) -> std::string {
        if (particle == "\xA4\xF2") return "wo|obj";   // を
        if (particle == "\xA4\xCB") return "ni|iobj";  // に
        if (particle == "\xA4\xAC") return "ga|subj";  // が
        return {};
    };
    // A word a rule fitted is marked: a stem in e whose rule fitted is its
    // own verb's, no potential's (下げませんでした: did not lower).
    road_->cooccurrence = [rules =
                               kyoki_rule_service(*dictionary, road_->area, std::move(services))](
                              const NodeFeatures& word) {
        std::vector<TransferRule> found = rules(word);
        for (TransferRule& rule : found) rule.action += "setf(1;(kyoki;\"y\"));";
        return found;
    };
}

bool StructuredEnglish::Translate(const NetworkOutput& structure,
                                  const std::vector<StructuredSourceWord>& words,
                                  std::vector<EnglishWord>& english) {
    english.clear();
    failure_ = StructuredFailure::None;
    target_ = StructuredTarget{};
    try {
        if (road_->Run(structure, words, english, failure_, target_)) return true;
    } catch (const std::exception&) {
        failure_ = StructuredFailure::Error;
    }
    english.clear();
    return false;
}

bool StructuredEnglish::Road::Run(const NetworkOutput& structure,
                                  const std::vector<StructuredSourceWord>& words,
                                  std::vector<EnglishWord>& english, StructuredFailure& failure_,
                                  StructuredTarget& target) {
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
    bool negative = false;
    bool question = false;
    bool ellipsis = false;
    bool exclamation = false;
    bool colon = false;
    for (const StructuredSourceWord& word : words) {
        polite = polite || word.polite;
        // An exclamation is a statement that keeps its own mark.
        exclamation = exclamation || word.mark == '!';
        endMark = endMark || word.mark == '.' || word.mark == '!';
        ellipsis = ellipsis || word.mark == 'e' || word.mark == 'h';
        question = question || word.mark == '?';
        colon = colon || word.mark == ':';
        negative = negative || word.negation;
    }
    // A covered clause is built of a predicate's arguments with their case
    // particles, its auxiliaries, a determiner, compounds and the end mark; any
    // other link of the analysis (clauses, coordination, topics) ends in a
    // shape no rule here covers, so its sentence is not tried.
    std::vector<StructureRow> rows = structure_rows(structure);
    WithoutEndEllipsis(rows);
    for (const StructureRow& row : rows)
        for (const auto& [label, child] : row.arcs)
            if (label != "arg" && label != "case" && label != "aux" && label != "punct" &&
                label != "det" && label != "comp" && label != "rel" &&
                !(label == "topic" && CopulaTopic(rows, row, child)) &&
                // なかった over its verb and subject (一致しなかった), which
                // the local rules make the verb's past negative.
                !((label == "dep" || label == "attach") && FoldedRun(rows)) &&
                !((label == "link" || label == "ha") && row.record != nullptr &&
                  std::string_view(row.record->sw) == "\xA4\xCA\xA4\xAB\xA4\xC3\xA4\xBF") &&
                // できます over the verb of its こと clause, which the local
                // rules make "can".
                !(label == "link" && row.root && row.record != nullptr &&
                  std::string_view(row.record->sw) == "\xA4\xC7\xA4\xAD\xA4\xDE\xA4\xB9") &&
                !GenitiveArc(rows, row, label, child) && !pattern_road_label(label, patterns)) {
                failure_ = StructuredFailure::Shape;
                return false;
            }
    if (transfer_bank_load(rows, area, *main_) != 0) {
        failure_ = StructuredFailure::Bank;
        return false;
    }
    target_->Reset();
    if (patterns != nullptr) pattern_road_bank(*patterns, area, *main_);
    TransferState state(area);
    if (patterns != nullptr) pattern_road_services(*patterns, state);
    state.services.cooccurrenceRules = cooccurrence;
    TransferStages stages;
    stages.state = &state;
    stages.rules = &rules;
    stages.mainBank = main_.get();
    stages.targetBank = target_.get();
    GeneratedEnglish generated;
    bool generationFailed = false;
    bool shapeRefused = false;
    std::vector<NodeCell> cells;
    bool heading = false;
    generator.UseForms(SentenceForms());
    const std::function<int()> generate = generator.StageHook(stages, generated);
    stages.generate = [&] {
        if (!pattern_road_target(area, *target_, *main_, [&] {
                return PrepareTree(area, *target_, endMark, polite, negative, question, ellipsis,
                                   colon, heading);
            })) {
            shapeRefused = true;
            return -1;
        }
        // A katakana word with no English is a name or a loanword, read out
        // in letters.
        if (letters)
            for (int n = 0; n < target_->count && n < nodeno; ++n) {
                NodeFeatures& word = target_->nodeftr[target_->tnode[std::size_t(n)].feature];
                if (word.tw.empty() && euc_katakana_word(word.sw))
                    word.tw = letters(word.sw) + "\tn";
            }
        cells = ReadNodeCells(area, *target_);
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
    std::vector<int> shown;  // the generated word of each English word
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
        shown.push_back(int(word));
    }
    // The grammar ends every statement with a full stop.
    if (exclamation && !english.empty() && english.back().text == ".") english.back().text = "!";
    // A heading says every word it has but its particles: its adnominals
    // too (その他の点: other points). A negative ending the rules folded into
    // its verb (なかった) is said by the verb's "not".
    const bool saysNot = std::any_of(english.begin(), english.end(), [](const EnglishWord& word) {
        return word.text == "not" || word.text.ends_with(" not");
    });
    std::vector<bool> folded = FoldedPassive(area, *target_, words.size());
    FoldedRunWords(area, *target_, folded);
    // A menu item's ellipsis (パレットの並べ替え...) ends its English as it
    // stands, the rules having made it the end mark, and so does a label's
    // colon, which the analysis never saw (both stand last).
    for (std::size_t n = 0; n < words.size(); ++n) {
        const char mark = words[n].mark;
        if (mark != ':' && !((mark == 'e' || mark == 'h') && n + 1 == words.size())) continue;
        english.push_back({mark == ':'   ? ":"
                           : mark == 'e' ? "..."
                                         : "\xA1\xC4",
                           words[n].latticeIndex});
        shown.push_back(-1);
        reached[n] = true;
    }
    for (std::size_t n = 0; n < words.size(); ++n)
        if ((words[n].content || (heading && !words[n].particle && words[n].mark == '\0')) &&
            !reached[n] && !(words[n].negation && saysNot) && !folded[n]) {
            failure_ = StructuredFailure::Unreached;
            return false;
        }
    target = StructuredTarget{};
    target.english = english;
    BuildTarget(*target_, cells, generated, shown, words, target);
    return true;
}

}  // namespace je
