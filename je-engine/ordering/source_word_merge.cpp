/*
 * Joins runs of marked source items into single words. merge_items cuts the list at unmarked
 * items, and merge_group starts a word from such a head and folds the marked items behind it into
 * the word. For the head and for each folded item except those marked "#", RunOnItem runs the
 * filter program of rules_ on a copy of the item's properties and merges the outcome into the
 * word. The text slots live for a whole group, so the program can carry text from one item to
 * later ones. Finally the key rules choose which item gives the word its part of speech.
 */
#include "je-engine/ordering/source_word_merge.h"

#include <algorithm>

#include "je-engine/base/wildcard.h"

namespace je {
namespace {

// Nodes a walk may visit: the program is a graph, and a node may lead back.
constexpr long kMaxSteps = 10000;
// Bounds recursion into child nodes only. Following yes and no links is a loop, which kMaxSteps
// ends.
constexpr int kMaxDepth = 64;

// The top-level elements of a property value, blank-separated, parentheses
// nesting.
int CountElements(const std::string& value) {
    // "a (b c) d" counts 3, because the blank inside the parentheses does not split. Repeated
    // blanks add nothing, and a stray ")" is ignored.
    int count = 0, depth = 0;
    bool inElement = false;
    for (const char ch : value) {
        if (ch == '(') ++depth;
        if (ch == ')' && depth > 0) --depth;
        if (ch == ' ' && depth == 0) {
            inElement = false;
        } else if (!inElement) {
            inElement = true;
            ++count;
        }
    }
    return count;
}

// The "(name value)" groups of a property text.
std::vector<std::pair<std::string, std::string>> Groups(const std::string& text) {
    // "(a b)(c d e)" gives a with "b" and c with "d e". Reading stops at the first character
    // between groups that is not "(", and at a group that is never closed.
    std::vector<std::pair<std::string, std::string>> groups;
    std::size_t i = 0;
    while (i < text.size() && text[i] == '(') {
        int depth = 0;
        std::size_t end = i;
        for (; end < text.size(); ++end) {
            if (text[end] == '(') ++depth;
            if (text[end] == ')' && --depth == 0) break;
        }
        if (end >= text.size()) break;
        const std::string inner = text.substr(i + 1, end - i - 1);
        const std::size_t space = inner.find(' ');
        // A group without a blank has no value and is left out.
        if (space != std::string::npos)
            groups.emplace_back(inner.substr(0, space), inner.substr(space + 1));
        i = end + 1;
    }
    return groups;
}

}  // namespace

// Updates only the names found in the source; other properties of the target stay. A negative cell
// means there are no properties, and nothing is copied.
void SourceWordMerge::CopyProperties(std::int16_t from, std::int16_t* to) {
    if (from < 0) return;
    std::string text;
    if (prop_get(area_, from, "", text) != 0) return;
    for (const auto& [name, value] : Groups(text))
        prop_update(area_, to, name.c_str(), value.c_str(), kPropReplace);
}

void SourceWordMerge::RunOnItem(const MergeItem& item, std::int16_t* wordCell,
                                const MergeItem* caseItem) {
    // The program reads and changes a copy of the item's properties, which
    // the word then takes.
    std::int16_t work = -1;
    CopyProperties(item.props, &work);
    // The step budget is per item, so a long walk on one item does not shorten the next.
    steps_ = 0;
    merge_control(0, &work, caseItem);
    // The program's own result is not used: whatever it changed in the copy goes to the word, even
    // when it ended in failure.
    CopyProperties(work, wordCell);
    prop_delete_current(area_, &work);
}

// Builds a text from a NUL-terminated template in which bytes 1 to 10 stand for slots and others
// for themselves. With "xy" in slot 2, the bytes 2, 'a', 0 give "xya"; a slot that is not set adds
// nothing. `at` ends just behind the NUL, so successive calls read successive templates. Too long
// a result is cut to fit a slot.
bool SourceWordMerge::Expand(std::size_t& at, std::string& out) const {
    const auto texts = rules_.Texts();
    out.clear();
    while (at < texts.size() && texts[at] != 0) {
        const std::uint8_t byte = texts[at++];
        if (byte <= 10) {
            if (set_[byte]) out += slots_[byte];
        } else {
            out += static_cast<char>(byte);
        }
    }
    if (at >= texts.size()) return false;  // no NUL: the template runs off the area
    ++at;
    if (out.size() > filter::kSlotBytes - 1) out.resize(filter::kSlotBytes - 1);
    return true;
}

// An instruction is an opcode and a two-byte position in the text area, high byte first. The
// opcode also carries the flags for negation and for working on the case item. 0 means it holds, 1
// that it does not; operands that cannot be read give 1 even under negation.
int SourceWordMerge::Condition(const std::uint8_t* instruction, std::int16_t* workCell,
                               const MergeItem* caseItem) {
    const std::uint8_t opcode = instruction[0];
    std::size_t at = static_cast<std::size_t>(instruction[1]) << 8 | instruction[2];
    const bool negate = (opcode & filter::kNegate) != 0;
    std::int16_t caseCell = caseItem != nullptr ? caseItem->props : -1;
    std::int16_t* cell = (opcode & filter::kOnCaseItem) != 0 ? &caseCell : workCell;
    const auto texts = rules_.Texts();
    const auto slotAt = [&](int& slot) {
        if (at >= texts.size()) return false;
        slot = texts[at++];
        return slot < filter::kSlots;
    };
    const auto result = [&](bool holds) { return (holds != negate) ? 0 : 1; };
    std::string name, value;
    int slot = 0;
    switch ((opcode >> 1) & 0x3F) {
        case filter::kSlotSet / 2:
            if (!slotAt(slot)) return 1;
            return result(set_[slot]);
        case filter::kReadProperty / 2: {
            if (!slotAt(slot) || !Expand(at, name)) return 1;
            std::string read;
            // A failed read leaves the slot as it was and counts as not holding, negated or not.
            // An empty value is stored, but does not hold.
            if (prop_get(area_, *cell, name.c_str(), read) != 0) return 1;
            slots_[slot] = read.substr(0, filter::kSlotBytes - 1);
            set_[slot] = true;
            return result(!read.empty());
        }
        case filter::kSetProperty / 2: {
            if (at >= texts.size()) return 1;
            const int mode = texts[at++];
            if (!Expand(at, name) || !Expand(at, value)) return 1;
            return result(prop_update(area_, cell, name.c_str(), value.c_str(), mode) == 0);
        }
        case filter::kDeleteValue / 2:
            if (!Expand(at, name) || !Expand(at, value)) return 1;
            return result(prop_delete(area_, cell, name.c_str(), value.c_str()) <= 2);
        case filter::kHasValue / 2:
            if (!Expand(at, name) || !Expand(at, value)) return 1;
            return result(prop_match(area_, *cell, name.c_str(), value.c_str()) == 0);
        case filter::kCountElements / 2: {
            std::string second;
            if (!Expand(at, name) || !Expand(at, second)) return 1;
            std::string read;
            // The first template names the property to count, the second the one that takes the
            // number. A property that cannot be read counts as 0.
            const int count =
                prop_get(area_, *cell, name.c_str(), read) == 0 ? CountElements(read) : 0;
            return result(prop_update(area_, cell, second.c_str(), std::to_string(count).c_str(),
                                      kPropReplace) == 0);
        }
        case filter::kAppendSlot / 2: {
            // The expansion starts at the slot's own byte: its old text first.
            if (at >= texts.size()) return 1;
            // The byte is read without moving past it, so Expand meets it again as a slot
            // reference. With "ab" in slot 3, the bytes 3, 'x', 0 leave "abx" there; if the slot
            // was not set, just "x".
            slot = texts[at];
            if (slot >= filter::kSlots) return 1;
            std::string expanded;
            if (!Expand(at, expanded)) return 1;
            slots_[slot] = expanded;
            set_[slot] = true;
            return result(true);
        }
        case filter::kClearSlot / 2:
            if (!slotAt(slot)) return 1;
            // Only the flag is dropped. The old text remains, but Expand passes over it while the
            // flag is off.
            set_[slot] = false;
            return result(true);
        default:
            return result(true);
    }
}

// Walks the program from a node and returns 0 for success, 1 for failure. Children are run by
// recursion, while yes and no links move the loop on. A node outside the program, an unknown type
// or a spent step budget ends the walk as a failure.
int SourceWordMerge::merge_control(int node, std::int16_t* cell, const MergeItem* caseItem) {
    if (depth_ > kMaxDepth) return 1;
    // Exits from the loop must be breaks, so that depth_ is lowered again below; a return inside
    // it would leave the count raised for later items.
    ++depth_;
    const auto program = rules_.Program();
    int result = 1;
    for (;;) {
        const std::size_t at = static_cast<std::size_t>(node) * filter::kNodeBytes;
        if (node < 0 || at + filter::kNodeBytes > program.size() || ++steps_ > kMaxSteps) break;
        const std::uint8_t type = program[at];
        const int child = program[at + 1], yes = program[at + 2], no = program[at + 3];
        if (type >= 8) break;
        if (type == filter::kSuccess) {
            result = 0;
            break;
        }
        if (type == filter::kCondition || type == filter::kConditionToo) {
            // In a condition node the three bytes after the type are not links but the instruction
            // itself.
            result = Condition(&program[at + 1], cell, caseItem);
            break;
        }
        const int ran = merge_control(child, cell, caseItem);
        if (type == filter::kIfElse || type == filter::kTry) {
            if (ran == 0) {
                node = yes;
            } else if (type == filter::kTry) {
                result = 0;
                break;
            } else {
                node = no;
            }
        } else if (type == filter::kNeed || type == filter::kForbid) {
            // kNeed ends in failure when its child fails, kForbid when its child succeeds;
            // otherwise both go on to yes. kTry, by contrast, ends in success when its child
            // fails.
            if ((type == filter::kNeed) == (ran != 0)) break;
            node = yes;
        } else {  // kDo
            node = yes;
        }
    }
    --depth_;
    return result;
}

// For a missing item the key holds only if its first term is empty, so a rule can ask that a group
// has no such item. Otherwise the terms are matched against the item's properties and classes.
bool SourceWordMerge::KeyHolds(const KeyRule& rule, int key, const MergeItem* item) const {
    const auto& terms = rule.keys[static_cast<std::size_t>(key)];
    const bool empty = (terms[0] & kRuleTermOffset) == 0;
    if (item == nullptr) return empty;
    const std::string& values = rules_.KeyValues();
    // The rule's parameter must leave 256 bytes of key values behind it and fit a signed 16-bit
    // number, as it is passed on in that type.
    if (rule.parameter > 0x7FFF || static_cast<std::size_t>(rule.parameter) + 256 > values.size())
        return false;
    RuleWord word;
    word.properties = item->props;
    word.surface = item->surface.c_str();
    word.pos = item->pos.c_str();
    word.subpos = item->subpos.c_str();
    word.form = item->longPos.c_str();
    RuleMatchContext context;
    context.area = &area_;
    context.wildcardMatch = wildcard_match;
    return rlmatch_terms(context, terms.data(), word, static_cast<std::int16_t>(rule.parameter - 1),
                         values.c_str(), rules_.PropertyNames()) == 1;
}

// Returns how many items the group used, the head included, so the result is at least 1 and the
// caller's loop moves on.
int SourceWordMerge::merge_group(const std::vector<MergeItem>& items, std::size_t first,
                                 MergeItem& word) {
    const MergeItem& head = items[first];
    word = head;
    // The head was copied whole, but its property list must not be shared: the word starts with
    // none and takes them through RunOnItem.
    word.props = -1;
    for (auto& s : slots_) s.clear();
    std::fill(std::begin(set_), std::end(set_), false);
    const MergeItem* caseItem = nullptr;
    const MergeItem* punctuation = nullptr;
    const MergeItem* other = nullptr;
    RunOnItem(head, &word.props, caseItem);
    int groupEnd = head.start + head.length;
    std::size_t i = first + 1;
    for (; i < items.size() && items[i].merge != 0; ++i) {
        const MergeItem& item = items[i];
        // Such an item only lengthens the word; its surface, properties and codes are left out.
        if (item.merge == '#') {
            word.length = static_cast<std::uint8_t>(word.length + item.length);
            continue;
        }
        if (WildcardMatches(item.longPos, "\xB3\xCA*")) {  // 格*
            caseItem = &item;
            // A new case item clears the other two, and an ordinary item clears the punctuation,
            // so the three describe the tail of the group. Punctuation followed by an ordinary
            // item leaves no punctuation.
            punctuation = other = nullptr;
        } else if (WildcardMatches(item.longPos, "*\xC5\xC0")) {  // *点
            punctuation = &item;
        } else {
            other = &item;
            punctuation = nullptr;
        }
        if (item.merge == '&') {
            word.surface += item.surface;
            if (word.surface.size() > kMergedSurfaceBytes) word.surface.resize(kMergedSurfaceBytes);
        }
        for (int c = 0; c < 2; ++c)
            if (word.codes[c].empty()) word.codes[c] = item.codes[c];
        // Only an item that starts where the group ends adds its length: a head at 5 with length 2
        // ends at 7, so an item at 7 counts, while one at 6 or 8 does not.
        if (item.start == groupEnd) {
            groupEnd += item.length;
            word.length = static_cast<std::uint8_t>(word.length + item.length);
        }
        // Runs after the roles are set, so on a case item the program already sees that item as
        // the current one.
        RunOnItem(item, &word.props, caseItem);
    }
    for (const KeyRule& rule : rules_.Keys()) {
        if (!KeyHolds(rule, 0, caseItem) || !KeyHolds(rule, 1, other) ||
            !KeyHolds(rule, 2, punctuation))
            continue;
        // The first rule whose three keys hold decides, and later rules are not tried. If the item
        // it chooses is missing, the word keeps the classes of the head.
        const MergeItem* chosen = rule.choice == 1   ? caseItem
                                  : rule.choice == 3 ? punctuation
                                                     : other;
        if (chosen != nullptr) {
            word.pos = chosen->pos;
            word.longPos = chosen->longPos;
            word.subpos = chosen->subpos;
            for (int c = 0; c < 2; ++c) word.codes[c] = chosen->codes[c];
            word.entryPositions[0] = chosen->entryPositions[0];
            word.entryPositions[1] = chosen->entryPositions[1];
        }
        break;
    }
    return static_cast<int>(i - first);
}

std::vector<MergeItem> SourceWordMerge::merge_items(std::vector<MergeItem> items) {
    std::vector<MergeItem> words;
    if (items.empty()) return words;
    // An item without a surface at the start is made a head, so it opens a group instead of being
    // skipped with the marked ones below.
    if (items[0].surface.empty()) items[0].merge = 0;
    // Marked items at the start belong to no word.
    std::size_t first = 0;
    while (first < items.size() && items[first].merge != 0) ++first;
    while (first < items.size()) {
        MergeItem word;
        // merge_group stops at the next unmarked item, so `first` is always at a head or at the
        // end.
        first += static_cast<std::size_t>(merge_group(items, first, word));
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace je
