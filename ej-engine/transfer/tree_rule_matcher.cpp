#include "ej-engine/transfer/tree_rule_matcher.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/dictionary_text_helpers.h"
#include "ej-engine/japanese-forms/japanese_inflection.h"
#include "ej-engine/lexical/engine_diagnostics.h"
#include "ej-engine/parse/category_classes.h"
#include "ej-engine/transfer/semantic_classes.h"
#include "ej-engine/transfer/text_patterns.h"

namespace ej {

namespace {

using Which = transfer_layout::SymbolDictionary;

// The vertical line the rules write for a fragment break.
constexpr std::string_view kGlomBreak = "\x81\x61";

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int Number(std::string_view text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool IsGone(const JapaneseTreeNode& node) {
    static const auto gone = FindCategory("GONE");
    return gone && node.category == *gone;
}

bool IsEmptyChild(const JapaneseTreeNode& node) {
    if (node.firstChild == nullptr) return IsGone(node);
    for (const JapaneseTreeNode* c = node.firstChild.get(); c; c = c->next.get()) {
        if (!IsEmptyChild(*c)) return false;
    }
    return true;
}

// "&", "*", "@", "X", "Y", "Z" match any character; "C", "S" and "P" stand for
// each other as the grammar's case codes do.
bool CodePatternMatches(std::string_view pattern, std::string_view text) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (i >= text.size()) return false;
        const char p = pattern[i], t = text[i];
        switch (p) {
            case '&':
            case '*':
            case '@':
            case 'X':
            case 'Y':
            case 'Z':
                continue;
            case 'C':
                if (t == 'C' || t == 'S' || t == 'P') continue;
                return false;
            case 'P':
                if (t == 'P' || t == 'C') continue;
                return false;
            case 'S':
                if (t == 'S' || t == 'C') continue;
                return false;
            default:
                if (p != t) return false;
        }
    }
    return true;
}

bool SlotTextMatches(std::string_view pattern, std::string_view slotText) {
    const bool codes =
        !(pattern.size() && IsLetter(pattern[0])) && !(slotText.size() && IsLetter(slotText[0]));
    if (codes) return CodePatternMatches(pattern, slotText);
    const bool negated = pattern.starts_with('-');
    if (negated) pattern.remove_prefix(1);
    // A "?" in a word stands for any one character, so that one word covers
    // the verb codes that differ only in the complements the verb takes.
    auto equals = [&](std::string_view word) {
        return word.size() == slotText.size() &&
               std::equal(word.begin(), word.end(), slotText.begin(),
                          [](char w, char t) { return w == '?' || w == t; });
    };
    bool found = false;
    while (!pattern.empty() && !found) {
        const std::size_t end = std::min(pattern.find_first_of(" ,-"), pattern.size());
        found = end > 0 && equals(pattern.substr(0, end));
        pattern.remove_prefix(std::min(end + 1, pattern.size()));
    }
    return negated ? !found : found;
}

// An ancestor's category against T: "*" anything, a trailing "'" wants flag 1,
// a trailing "*" is a prefix.
bool AncestorPasses(const JapaneseTreeNode& node, std::string_view pattern) {
    if (pattern == "*") return true;
    if (pattern.ends_with('\'')) {
        if (!node.HasFlag(node_flags::kParseFlag1)) return false;
        pattern.remove_suffix(1);
    }
    const std::string_view name = CategoryName(node.category);
    if (pattern.ends_with('*')) return name.starts_with(pattern.substr(0, pattern.size() - 1));
    return name == pattern;
}

// One name of an ancestor chain against a category's name: a trailing "*" is a prefix.
bool ChainNameTakes(std::string_view name, std::string_view category) {
    return name.ends_with('*') ? category.starts_with(name.substr(0, name.size() - 1))
                               : category == name;
}

// Calls f with each name of an ancestor chain, in order.
template <typename F>
void ForEachChainName(std::string_view names, F f) {
    while (!names.empty()) {
        const std::size_t end = std::min(names.find(' '), names.size());
        const std::string_view name = names.substr(0, end);
        names.remove_prefix(std::min(end + 1, names.size()));
        if (!name.empty()) f(name);
    }
}

// The ancestors above the node, nearest first, pass the chain's names in turn, climbing
// over ancestors of the category of the node below them with flag 1; passes(i, ancestor)
// says whether name i takes the ancestor.
template <typename Passes>
bool ClimbChain(const JapaneseTreeNode& node, std::size_t names, Passes passes) {
    const JapaneseTreeNode* below = &node;
    const JapaneseTreeNode* ancestor = node.Parent();
    for (std::size_t name = 0; name < names; ++name) {
        for (;;) {
            if (!ancestor) return false;
            const bool passed = passes(name, *ancestor);
            const JapaneseTreeNode* above = ancestor->Parent();
            if (passed) {
                below = ancestor;
                ancestor = above;
                break;
            }
            if (ancestor->category != below->category ||
                !ancestor->HasFlag(node_flags::kParseFlag1)) {
                return false;
            }
            below = ancestor;
            ancestor = above;
        }
    }
    return true;
}

// sets: the category set of each name, or empty to compare the names.
bool AncestorChainMatches(const JapaneseTreeNode& node, std::string_view names,
                          std::span<const std::uint16_t> sets, const CategoryNameSets& known) {
    if (!sets.empty()) {
        return ClimbChain(node, sets.size(), [&](std::size_t name, const JapaneseTreeNode& up) {
            return known.Has(sets[name], up.category);
        });
    }
    std::vector<std::string_view> listed;
    ForEachChainName(names, [&](std::string_view name) { listed.push_back(name); });
    return ClimbChain(node, listed.size(), [&](std::size_t name, const JapaneseTreeNode& up) {
        return ChainNameTakes(listed[name], CategoryName(up.category));
    });
}

// Climbs from the node: over previous siblings that must be "GONE" (kind 17),
// or only while the node is the last child (kind 24).
bool ClimbMatches(const JapaneseTreeNode& node, std::string_view pattern, bool rightEdge) {
    const JapaneseTreeNode* x = &node;
    for (;;) {
        if (rightEdge) {
            if (x->next) return false;
        } else {
            while (x->back && !x->IsFirstChild()) {
                x = x->back;
                if (!IsGone(*x)) return false;
            }
        }
        const JapaneseTreeNode* parent = x->Parent();
        if (!parent) return pattern.empty();
        if (AncestorPasses(*parent, pattern)) return true;
        x = parent;
    }
}

bool HasTag(const JapaneseTreeNode& node, int code) {
    const CaseSlot& tags = node.features[0];
    for (int i = 0; i < tags.CodeCount(); ++i) {
        if (tags.codes[i] == code) return true;
    }
    return false;
}

bool IsStrictDescendant(const JapaneseTreeNode* node, const JapaneseTreeNode& of) {
    for (const JapaneseTreeNode* up = node ? node->Parent() : nullptr; up; up = up->Parent()) {
        if (up == &of) return true;
    }
    return false;
}

}  // namespace

void CompileCategoryTests(TreeRuleItem& item, CategoryNameSets& sets) {
    item.nameSets = {};
    if (item.action) return;
    std::vector<std::uint16_t>& made = sets.Scratch();
    made.clear();
    if (item.kind == 1) {
        // As RuleStringMatches reads the pattern: an ending, a prefix up to a "*", or a name.
        const std::string_view pattern = item.text;
        const std::size_t star = pattern.find('*');
        if (star == 0) {
            made.push_back(sets.Taking(
                pattern, [&](std::string_view name) { return RuleStringMatches(pattern, name); }));
        } else {
            made.push_back(star != std::string_view::npos ? sets.Prefixed(pattern.substr(0, star))
                                                          : sets.Named(pattern));
        }
    } else if (item.kind == 12 || item.kind == 18) {
        ForEachChainName(item.text, [&](std::string_view name) {
            made.push_back(name.ends_with('*') ? sets.Prefixed(name.substr(0, name.size() - 1))
                                               : sets.Named(name));
        });
    }
    item.nameSets = sets.AddList(made);
}

bool RuleStringMatches(std::string_view pattern, std::string_view text, bool ignoreCase) {
    const auto same = [ignoreCase](char a, char b) {
        return ignoreCase ? FoldAsciiLower(static_cast<unsigned char>(a)) ==
                                FoldAsciiLower(static_cast<unsigned char>(b))
                          : a == b;
    };
    if (pattern.starts_with('*')) {
        const std::string_view ending = pattern.substr(1);
        if (ending.empty()) return true;
        if (!ignoreCase) return EndsWithCharacters(text, ending);
        return EndsWithCharacters(LowerAscii(text), LowerAscii(ending));
    }
    std::size_t i = 0;
    for (; i < pattern.size() && pattern[i] != '*'; ++i) {
        if (i >= text.size() || !same(pattern[i], text[i])) return false;
    }
    return i < pattern.size() || i == text.size();
}

bool TreeRuleMatcher::TestSlot(JapaneseTreeNode& node, std::size_t slot) {
    for (const TreeRuleItem& item : rule_.slots[slot].items) {
        if (!item.action && !TestCondition(node, item)) return false;
    }
    return true;
}

bool TreeRuleMatcher::TestCondition(JapaneseTreeNode& node, const TreeRuleItem& item) {
    const std::string_view t = item.text;
    switch (item.kind) {
        case 1:
            return item.nameSets.empty()
                       ? RuleStringMatches(t, CategoryName(node.category))
                       : tables_.CategorySets().Has(tables_.CategorySets().Of(item.nameSets)[0],
                                                    node.category);
        case 2:
            return SlotTextMatches(t, node.slotText[item.operand - 1]);
        case 11:
            return RuleStringMatches(t, JapaneseClassName(node.jcategory));
        case 12:
        case 18:
            return AncestorChainMatches(node, t, tables_.CategorySets().Of(item.nameSets),
                                        tables_.CategorySets());
        case 13:
            return node.jtext ? RuleStringMatches(t, *node.jtext) : t == "*";
        case 14: {
            // An ending names an inflection, which a verb's base form has none of (asked
            // last: it reads the word's readings again).
            const bool ending = t.size() > 1 && t.front() == '*';
            return node.finePOS && RuleStringMatches(t, Headword(node)) &&
                   !(ending && IsVerbBaseForm(node));
        }
        case 15:
            return node.finePOS && RuleStringMatches(t, Related(node));
        case 28:
            return node.finePOS && RuleStringMatches(t, Related(node), true);
        case 29:
            return SameWordAsEarlier(node, item);
        case 16:
            return TagCondition(node, std::string(t));
        case 17:
            return ClimbMatches(node, t, false);
        case 24:
            return ClimbMatches(node, t, true);
        case 22: {
            std::size_t count = 0;
            for (const JapaneseTreeNode* c = node.firstChild.get(); c; c = c->next.get()) {
                if (!IsEmptyChild(*c)) ++count;
            }
            const auto n = static_cast<std::size_t>(Number(t));
            if (t.ends_with('+')) return count >= n;
            if (t.ends_with('-')) return count <= n;
            return count == n;
        }
        case 23:
            skipFlag_ = false;
            return true;
        case 25:
            return SpanBegin(node, t);
        case 26:
            return SpanEnd(node);
        case 27:
            return node.jtext && MatchTextPattern(t, *node.jtext);
        case 50:  // the node's own slot, then its first and second object
        case 51:
        case 52:
            return tables_.SemanticCover().SlotClassesPass(node.features[item.kind - 50],
                                                           tables_.SlotClasses(item.classes));
        default:  // 20, 21, 53: information for the actions
            return true;
    }
}

// The rarer tests that need room of their own stand apart, so that the common ones stay light.
bool TreeRuleMatcher::SameWordAsEarlier(const JapaneseTreeNode& node, const TreeRuleItem& item) {
    // The word of an earlier slot, which the search has captured by now.
    const JapaneseTreeNode* earlier = Capture(item.operand - 1);
    if (!earlier || !node.finePOS || !earlier->finePOS) return false;
    // A word, not a symbol the tokenizer made a noun ("** Division by zero **").
    const std::string word(Related(node));
    return std::any_of(word.begin(), word.end(), IsLetter) &&
           EqualAsciiNoCase(word, Related(*earlier));
}

bool TreeRuleMatcher::TagCondition(const JapaneseTreeNode& node, const std::string& text) {
    std::array<CaseSlot, 4> slots{};
    ParseCaseSlots(slots, text.c_str());
    const int code = slots[0].codes[0];
    if (code == 0) return false;
    return HasTag(node, std::abs(code)) != (code < 0);
}

bool TreeRuleMatcher::SpanBegin(JapaneseTreeNode& node, std::string_view text) {
    spanBegins_.clear();
    spanText_ = text;
    for (JapaneseTreeNode* x = &node; x->IsFirstChild(); x = x->back) {
        if (AncestorPasses(*x->back, text)) spanBegins_.push_back(x->back);
    }
    return !spanBegins_.empty();
}

bool TreeRuleMatcher::SpanEnd(JapaneseTreeNode& node) {
    for (JapaneseTreeNode* x = &node; !x->next && x->Parent(); x = x->Parent()) {
        JapaneseTreeNode* parent = x->Parent();
        if (AncestorPasses(*parent, spanText_) &&
            std::find(spanBegins_.begin(), spanBegins_.end(), parent) != spanBegins_.end()) {
            spanNode_ = parent;
            return true;
        }
    }
    return false;
}

const std::string& RelatedHeadwords::Of(const JapaneseTreeNode& node) {
    for (const auto& [known, headword] : known_)
        if (known == &node) return headword;
    return known_.emplace_back(&node, RelatedHeadword(node)).second;
}

std::string_view TreeRuleMatcher::Related(const JapaneseTreeNode& node) {
    if (related_) return related_->Of(node);
    relatedText_ = RelatedHeadword(node);
    return relatedText_;
}

bool TreeRuleMatcher::StartsAt(const JapaneseTreeNode& node) const {
    // The first slot names the one category a match can start at.
    if (rule_.startCategoryCode != TreeRule::kNoStartCode)
        return node.category == rule_.startCategoryCode;
    return rule_.startCategory.empty() || CategoryName(node.category) == rule_.startCategory;
}

bool TreeRuleMatcher::FirstAncestorMayPass(const JapaneseTreeNode& node, std::uint16_t set) const {
    // The chain's first name passes the parent, or the walk climbs on over a parent of the
    // node's own category with flag 1; no parent passes none.
    const JapaneseTreeNode* parent = node.Parent();
    return parent &&
           (tables_.CategorySets().Has(set, parent->category) ||
            (parent->category == node.category && parent->HasFlag(node_flags::kParseFlag1)));
}

bool TreeRuleMatcher::MayStartAt(JapaneseTreeNode& node) {
    // Most nodes fail the first slot: its cheap tests go first, leaving the costly ones (text
    // patterns, classes, climbs) and the search state to the nodes that pass them. These
    // tests change nothing, and a failed start leaves nothing behind, so the order is free.
    for (const TreeRuleItem& item : rule_.slots.front().items) {
        if (item.action) continue;
        switch (item.kind) {
            case 1:
                if (!item.nameSets.empty()) {
                    const CategoryNameSets& sets = tables_.CategorySets();
                    if (!sets.Has(sets.Of(item.nameSets)[0], node.category)) return false;
                    break;
                }
                if (!TestCondition(node, item)) return false;
                break;
            case 12:
            case 18:
                if (!item.nameSets.empty() &&
                    !FirstAncestorMayPass(node, tables_.CategorySets().Of(item.nameSets)[0]))
                    return false;
                if (!TestCondition(node, item)) return false;
                break;
            case 27:
                if (!node.jtext || !TextPatternMayMatch(item.text, *node.jtext)) return false;
                break;  // the whole pattern is tested with the rest of the slot
            case 2:
            case 11:
            case 13:
            case 14:
            case 15:
            case 28:
                if (!TestCondition(node, item)) return false;
                break;
            default:
                break;
        }
    }
    return true;
}

bool TreeRuleMatcher::MatchAt(JapaneseTreeNode*& start) {
    skipFlag_ = true;
    spanBegins_.clear();
    spanNode_ = nullptr;
    SetCapture(0, start);
    if (!TestSlot(*start, 0) || !MatchSlotsFrom(start, 1, AnchorMode(0))) return false;
    // An action may empty an ancestor of the start node; the walk then
    // goes on from that ancestor, whose subtree is gone.
    std::vector<JapaneseTreeNode*> ancestors;
    for (JapaneseTreeNode* up = start->Parent(); up; up = up->Parent()) ancestors.push_back(up);
    gone_.clear();
    related_ = nullptr;  // the tree changes
    ApplyRuleActions();
    for (auto up = ancestors.rbegin(); up != ancestors.rend(); ++up) {
        if (std::find(gone_.begin(), gone_.end(), *up) != gone_.end()) {
            start = *up;
            break;
        }
    }
    return true;
}

bool TreeRuleMatcher::MatchRule(std::size_t nodeCount) {
    // The walk visits the nodes a rule inserts, so a rule that inserts what it
    // matches (a damaged table) would never end: it applies at most a few times
    // for each node the tree had.
    const std::size_t limit = 64 + 4 * nodeCount;
    std::size_t budget = limit;
    for (JapaneseTreeNode* start = &root_; start && budget > 0;
         start = NextInPreOrder(start, &root_)) {
        if (StartsAt(*start) && MayStartAt(*start) && MatchAt(start)) --budget;
    }
    return budget != limit;
}

bool TreeRuleMatcher::MatchRule(std::size_t nodeCount, std::span<JapaneseTreeNode* const> starts) {
    const std::size_t limit = 64 + 4 * nodeCount;
    std::size_t budget = limit;
    JapaneseTreeNode* start = nullptr;
    // Until the first match the tree is as the list saw it.
    for (JapaneseTreeNode* node : starts) {
        start = node;
        if (StartsAt(*node) && MayStartAt(*node) && MatchAt(start)) {
            --budget;
            break;
        }
    }
    if (budget == limit) return false;
    for (start = NextInPreOrder(start, &root_); start && budget > 0;
         start = NextInPreOrder(start, &root_)) {
        if (StartsAt(*start) && MayStartAt(*start) && MatchAt(start)) --budget;
    }
    return true;
}

void TreeRuleMatcher::ApplyRuleActions() {
    copies_.clear();
    for (std::size_t s = 0; s < rule_.slots.size(); ++s) {
        const JapaneseTreeNode* captured = Capture(s);
        if (!captured) continue;
        for (const TreeRuleItem& item : rule_.slots[s].items) {
            if (item.action || item.kind != 20) continue;
            // The subtree without the node's following siblings.
            JapaneseNodePtr copy = CopyJapaneseNode(*captured);
            if (captured->firstChild) SetFirstChild(*copy, CopyJapaneseTree(*captured->firstChild));
            copies_[static_cast<std::uint32_t>(Number(item.text))] = std::move(copy);
        }
    }
    for (std::size_t s = 0; s < rule_.slots.size(); ++s) {
        for (const TreeRuleItem& item : rule_.slots[s].items) {
            if (!item.action) continue;
            if (JapaneseTreeNode* target = Target(s, item)) ApplyAction(*target, item);
        }
    }
}

JapaneseTreeNode* TreeRuleMatcher::Target(std::size_t slot, const TreeRuleItem& item) {
    JapaneseTreeNode* target =
        item.navigation == transfer_layout::item::kSpanNavigation ? spanNode_ : Capture(slot);
    if (!target || !(item.InsertsAfter() || item.InsertsBefore())) {
        return item.kind == 21 ? nullptr : target;
    }
    if (target == &root_) return nullptr;
    JapaneseNodePtr inserted;
    if (item.kind == 21) {
        const auto copy = copies_.find(item.operand);
        if (copy == copies_.end() || !copy->second) return nullptr;  // handed out once
        inserted = std::move(copy->second);
    } else {
        inserted = MakeInsertedNode(0);
    }
    JapaneseTreeNode* node = inserted.get();
    if (item.InsertsAfter()) {
        InsertAfter(*target, std::move(inserted));
    } else {
        InsertBefore(*target, std::move(inserted));
    }
    return node;
}

void TreeRuleMatcher::MakeGone(JapaneseTreeNode& node) {
    for (std::size_t s = 0; s < rule_.slots.size(); ++s) {
        if (IsStrictDescendant(Capture(s), node)) SetCapture(s, nullptr);
    }
    if (IsStrictDescendant(spanNode_, node)) spanNode_ = nullptr;
    ClearJapaneseNode(node);
    node.category = RequiredCategory("GONE");
    gone_.push_back(&node);
}

void TreeRuleMatcher::SetJapaneseText(JapaneseTreeNode& node, std::string text) {
    AddCodes(Which::kJapaneseTexts, text);
    node.jtext = std::move(text);
}

void TreeRuleMatcher::ApplyAction(JapaneseTreeNode& target, const TreeRuleItem& item) {
    const std::string_view t = item.text;
    switch (item.kind) {
        case 1:
            if (t == "GONE") {
                MakeGone(target);
            } else {
                target.category = item.resolved;
                AddCodes(Which::kCategories, t);
            }
            return;
        case 2: {
            std::string& slot = target.slotText[item.operand - 1];
            for (std::size_t i = 0; i < std::min(t.size(), slot.size()); ++i) {
                if (std::string_view("&*@XYZ").find(t[i]) == std::string_view::npos) slot[i] = t[i];
            }
            return;
        }
        case 11:
            target.jcategory = item.resolved;
            AddCodes(Which::kJapaneseClasses, t);
            return;
        case 12: {
            // "-x" replaces an ending, "x-" a beginning.
            std::string text = target.jtext.value_or("");
            if (t.starts_with('-') && EndsWithCharacters(text, t.substr(1))) {
                text = text.substr(0, text.size() - (t.size() - 1)).append(item.secondText);
            } else if (t.ends_with('-') && text.starts_with(t.substr(0, t.size() - 1))) {
                text = std::string(item.secondText) + text.substr(t.size() - 1);
            }
            SetJapaneseText(target, std::move(text));
            return;
        }
        case 13:
            if (!showGlom_ && t == kGlomBreak) return;
            SetJapaneseText(target, std::string(t));
            return;
        case 19: {
            std::string text = target.jtext.value_or("");
            if (text.starts_with(t)) {
                text = std::string(item.secondText) + text.substr(t.size());
            } else {
                ReportDiagnostic("In synthesis, word " + text + " should start with " +
                                     std::string(t) + " but does not",
                                 text + ", " + std::string(t));
            }
            SetJapaneseText(target, std::move(text));
            return;
        }
        case 27:
            SetJapaneseText(target,
                            RewriteTextByPattern(t, item.secondText, target.jtext.value_or("")));
            return;
        case 21:
            return;  // the insertion made the copy the target
        default: {   // marks
            const int bit = Number(t);
            if (bit >= 1 && bit <= 6) target.marks |= static_cast<std::uint16_t>(1u << (16 - bit));
            return;
        }
    }
}

}  // namespace ej
