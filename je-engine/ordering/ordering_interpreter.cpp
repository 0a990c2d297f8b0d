/*
 * Evaluates word-order rules, held as byte trees, against the words of a sentence lattice and
 * rescores the arcs they select. ichiji_order_sentence prepares the depth tree and hands rule and
 * word pairs to ApplyRule, which starts from a single-word path and walks the rule with ichiod.
 * Position conditions lengthen and filter the paths in bank_; actions then rescore the arcs on
 * those paths or into a named word. The bank, its depth range and the registers are shared by the
 * nodes of a rule, so evaluation order matters. Prepare has to run before ApplyRule, because word
 * depths come from tree_.
 */
#include "je-engine/ordering/ordering_interpreter.h"

#include <algorithm>
#include <cstring>

#include "je-engine/ordering/arc_score.h"
#include "je-engine/ordering/condition_text.h"
#include "je-engine/ordering/cooccurrence_path_preference.h"
#include "je-engine/ordering/ichiji_format.h"
#include "je-engine/structure/rule_values.h"
#include "je-engine/structure/source_word_fields.h"

namespace je {
namespace {

// Results of a node. kFails lets kOr and kIfElse go on to their other branch, while kStop and
// kError are handed up unchanged by the nodes above.
constexpr int kHolds = 0;
constexpr int kFails = 1;
constexpr int kStop = 3;
constexpr int kError = 4;
// A tree whose offsets lead back into itself is cut off here.
constexpr int kMaxNesting = 200;
// The nesting limit bounds only the depth. Branches that share nodes can still multiply the work,
// so the number of visited nodes is bounded as well.
constexpr long kMaxSteps = 100000;
constexpr int kMaxVariableName = 29;
constexpr int kHistory = 5;

bool IsUpper(char ch) { return ch >= 'A' && ch <= 'Z'; }
bool IsLower(char ch) { return ch >= 'a' && ch <= 'z'; }

// Drops leading blanks only; trailing ones stay, so callers that compare the whole text see them.
std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.remove_prefix(1);
    return text;
}

// One pair of outer parentheses goes when they hold no "&" or "|".
std::string_view StripOuterParens(std::string_view text) {
    // "($x)" becomes "$x", while "(a&b)" stays whole. "()" becomes empty, which ichiod_cond
    // answers with kError.
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')' &&
        text.find_first_of("&|") == std::string_view::npos)
        return text.substr(1, text.size() - 2);
    return text;
}

}  // namespace

// The lattice is held by reference and changed in place, so it must outlive the interpreter.
OrderingInterpreter::OrderingInterpreter(OrderLattice& lattice, const RuleNameSlot* names,
                                         OrderSetting setting)
    : lattice_(lattice), setting_(std::move(setting)) {
    // The context points at this object's own related_, so an interpreter that has been copied or
    // moved would still refer to the first one's cache.
    conditionContext_.lattice = &lattice_;
    conditionContext_.related = &related_;
    conditionContext_.names = names;
}

// Drops what was cached for an earlier sentence and rebuilds the tree. It must be called again
// whenever the lattice changes shape, since depths, the walk order and the META_SKIP choice are
// kept from here on.
void OrderingInterpreter::Prepare() {
    sw_mark_heads(lattice_);
    related_.related_words_invalidate();
    metaSkip_ = MetaSkip::kUnread;
    tree_.word_order_tree_build(lattice_, 0, 0);
}

// Common and final rules run rule by rule: one rule visits all words before the next starts, so
// later rules see the scores earlier ones left. Lexical rules run word by word, one for each word
// that has one. A rule that does not load is skipped, and the result of ApplyRule is ignored, so
// one failing rule does not stop the sentence.
int OrderingInterpreter::ichiji_order_sentence(
    const IchijiDic& dic,
    const std::function<std::span<const std::uint8_t>(std::int32_t)>& lexicalRule) {
    Prepare();
    const auto runGroup = [&](int section) {
        for (int i = 0; i < dic.RuleCount(section); ++i) {
            if (ichiji_rule_load(dic.Rule(section, i), rule_) != 0) continue;
            // The copy is needed because ApplyRule assigns the body to rule_, and a vector must
            // not be assigned from a range of its own elements.
            const std::vector<std::uint8_t> body = rule_;
            for (const int w : tree_.WalkOrder()) ApplyRule(body, w);
        }
    };
    runGroup(ichiji::kCommonOrdering);
    if (lexicalRule) {
        for (const int w : tree_.WalkOrder()) {
            const std::int32_t offset = lattice_.words[static_cast<std::size_t>(w)].orderRule;
            // A negative offset marks a word without a lexical rule.
            if (offset < 0) continue;
            std::vector<std::uint8_t> body;
            if (ichiji_rule_load(lexicalRule(offset), body) != 0) continue;
            ApplyRule(body, w);
        }
    }
    runGroup(ichiji::kFinalOrdering);
    // Co-occurrence words win over what the rules scored, so this goes last.
    kyoki_order_step(lattice_);
    return 0;
}

// Paths and the step budget start afresh for each word, so a costly rule on one word takes nothing
// from the next. An empty or oversized body, or a word outside the lattice, gives kFails before
// any state changes.
int OrderingInterpreter::ApplyRule(std::span<const std::uint8_t> body, int word) {
    if (body.empty() || body.size() > kRuleBufferBytes) return kFails;
    if (word < 0 || word >= lattice_.count()) return kFails;
    rule_.assign(body.begin(), body.end());
    current_ = word;
    steps_ = 0;
    ictr_reset_to_word(word);
    return ichiod(0, 0);
}

// The bank becomes one path holding just this word, and the range collapses to its depth. Paths
// store word numbers in one byte, so these have to stay below 256.
void OrderingInterpreter::ictr_reset_to_word(int w) {
    OrderPath path;
    path.length = 1;
    path.words[0] = static_cast<std::uint8_t>(w);
    path.focus = tree_.Depth(w);
    bank_.paths.assign(1, path);
    low_ = high_ = path.focus;
}

// The snapshot covers the paths and their range only. Arc scores changed by an action and
// registers set by a condition outlive Restore.
OrderingInterpreter::Saved OrderingInterpreter::Save() const { return {bank_.paths, low_, high_}; }

void OrderingInterpreter::Restore(const Saved& saved) {
    bank_.paths = saved.paths;
    low_ = saved.low;
    high_ = saved.high;
}

// The range is read off the ends of the first path alone. An empty bank leaves the old range in
// place.
void OrderingInterpreter::SetRange() {
    if (bank_.paths.empty()) return;
    const OrderPath& first = bank_.paths[0];
    low_ = tree_.Depth(first.words[0]);
    high_ = tree_.Depth(first.words[static_cast<std::size_t>(first.length - 1)]);
}

// A node is an opcode byte followed by two-byte child positions or by text. Positions count from
// the start of rule_, not from the node. Too much nesting or too many steps is kError, but a
// position outside the rule is only kFails.
int OrderingInterpreter::ichiod(int position, int depth) {
    if (depth > kMaxNesting || ++steps_ > kMaxSteps) return kError;
    const auto at = static_cast<std::size_t>(position);
    if (position < 0 || at >= rule_.size()) return kFails;
    const auto child = [&](int k) -> int {
        const std::size_t from = at + 1 + 2 * static_cast<std::size_t>(k);
        if (from + 2 > rule_.size()) return -1;
        // Positions are stored high byte first: bytes 1 and 44 give 256 + 44 = 300. A pair that
        // does not fit in the rule gives -1, which the nodes turn into kError.
        return rule_[from] << 8 | rule_[from + 1];
    };
    switch (rule_[at]) {
        case ichiji::kIfElse:
        case ichiji::kIf: {
            const int c = child(0), t = child(1);
            // Position 0 is the root and so no useful branch, which lets it stand for "no else".
            // Without one, a failed condition makes the whole node fail.
            const int e = rule_[at] == ichiji::kIfElse ? child(2) : 0;
            if (c < 0 || t < 0 || e < 0) return kError;
            const Saved saved = Save();
            int result = ichiod(c, depth + 1);
            if (result == kHolds) {
                result = ichiod(t, depth + 1);
            } else if (result == kFails && e != 0) {
                // The condition may have lengthened or emptied the bank before it failed, so the
                // else branch has to start from the paths as they were.
                Restore(saved);
                result = ichiod(e, depth + 1);
            }
            // The paths are put back even when the branch held, so what the condition narrowed is
            // seen by its own branch and not by nodes evaluated after this one.
            Restore(saved);
            return result;
        }
        case ichiji::kAnd: {
            const int a = child(0), b = child(1);
            if (a < 0 || b < 0) return kError;
            const int result = ichiod(a, depth + 1);
            // Nothing is restored in between: the second operand works on the paths the first one
            // kept, so swapping the two can change the result.
            return result == kHolds ? ichiod(b, depth + 1) : result;
        }
        case ichiji::kOr: {
            const int a = child(0), b = child(1);
            if (a < 0 || b < 0) return kError;
            const Saved saved = Save();
            const int result = ichiod(a, depth + 1);
            if (result != kFails) return result;
            // Only a plain failure reaches the second operand, and it gets the paths from before
            // the first. When the first holds, its narrowed paths stay in the bank.
            Restore(saved);
            return ichiod(b, depth + 1);
        }
        // Runs both children whatever the first one answers and holds even if both fail; only
        // kStop and kError come through. The second child sees the paths the first one left.
        case ichiji::kBoth: {
            const int a = child(0), b = child(1);
            if (a < 0 || b < 0) return kError;
            const int first = ichiod(a, depth + 1);
            if (first == kStop || first == kError) return first;
            const int second = ichiod(b, depth + 1);
            return second == kStop || second == kError ? second : kHolds;
        }
        case ichiji::kCondition:
        case ichiji::kAction: {
            std::string text;
            std::size_t used = 0;
            if (!copy_counted_text(text, rule_.data() + at + 1, rule_.size() - at - 1, used))
                return kError;
            // A condition's word condition is read where it stands, after the "%".
            const std::size_t textAt = at + 1 + (rule_[at + 1] == 255 ? 3 : 1);
            // `used` counts the length prefix too, so the prefix is taken off again. With the node
            // at 10 and a length byte of 5 at 11, used is 6, the text starts at 12 and the span is
            // 6 - 1 = 5 bytes. A first byte of 255 means a three-byte prefix.
            std::span<const std::uint8_t> inPlace(rule_.data() + textAt, used - (textAt - at - 1));
            if (rule_[at] == ichiji::kAction) return ichiod_action(text);
            return ichiod_cond(StripOuterParens(std::string_view(
                                   reinterpret_cast<const char*>(inPlace.data()), inPlace.size())),
                               inPlace);
        }
        case ichiji::kConditionInPlace: {
            // The text starts two bytes after the opcode and has no length: it ends before a NUL
            // or just after the first "%".
            const std::size_t from = at + 2;
            if (from > rule_.size()) return kError;
            std::size_t end = from;
            while (end < rule_.size() && rule_[end] != 0 && rule_[end] != '%') ++end;
            if (end < rule_.size() && rule_[end] == '%') ++end;
            // The span runs to the end of the rule, because the length of the word condition
            // behind the "%" is not known at this point.
            const std::span<const std::uint8_t> rest(rule_.data() + from, rule_.size() - from);
            return ichiod_cond(
                std::string_view(reinterpret_cast<const char*>(rest.data()), end - from), rest);
        }
        default:
            // An unknown opcode counts as a condition that fails, so an enclosing kOr or kIfElse
            // still tries its other branch.
            return kFails;
    }
}

// Tries three forms in turn: a single letter, a "$" variable comparison, and a position reference
// with a word condition. `text` must be a view into the bytes of `inPlace`, since the place of the
// word condition is found by subtracting their addresses.
int OrderingInterpreter::ichiod_cond(std::string_view text, std::span<const std::uint8_t> inPlace) {
    if (text.empty()) return kError;
    std::string_view letter = text;
    bool negated = false;
    // Only the single-letter form uses this negation. The forms below read `text`, where the "!"
    // is still in place.
    if (letter[0] == '!') {
        negated = true;
        letter = SkipBlanks(letter.substr(1));
    }
    const auto single = [&](char ch) -> std::optional<bool> {
        // The letter must stand alone or before a blank: "E" and "E x" qualify, "Ex" does not and
        // goes on to the other forms.
        const bool oneLetter = letter.size() == 1 || (letter.size() > 1 && letter[1] == ' ');
        if (!oneLetter) return std::nullopt;
        switch (ch) {
            case 'E': {
                const auto& succ = lattice_.words[static_cast<std::size_t>(current_)].succ;
                // Holds for the last word of the sentence: nothing follows it, or its first
                // successor has an empty surface. Further successors are not looked at.
                return succ.empty() ||
                       (succ[0] < lattice_.count() && lattice_.words[succ[0]].surface.empty());
            }
            case 'F':
            case 'W':
                // These letters never hold, so their negated forms always do, just as the negated
                // "O" always fails.
                return false;
            case 'O':
                return true;
            case 'S':
                return tree_.Depth(current_) == 1;
            default:
                return std::nullopt;
        }
    };
    if (!letter.empty()) {
        if (const auto holds = single(letter[0])) return *holds != negated ? kHolds : kFails;
    }
    if (text[0] == '$') return ichiod_var_cond(text.substr(1));
    // The word condition follows the "%" in the rule's own bytes.
    const std::size_t percent = text.find('%');
    if (percent == std::string_view::npos) return kError;
    // The offset is taken from the addresses, not from `percent`, because stripping a parenthesis
    // moves `text` one byte ahead of `inPlace`.
    const std::size_t inPlaceAt = static_cast<std::size_t>(
        text.data() + percent + 1 - reinterpret_cast<const char*>(inPlace.data()));
    if (inPlaceAt > inPlace.size()) return kError;
    return PositionCondition(text.substr(0, percent + 1), inPlace.subspan(inPlaceAt));
}

// Compares a named value with an operand. The first letter of the name picks the source: a capital
// reads an engine setting, a small letter a property of the lattice's area. An unknown name or
// operator is kFails, not kError, so a rule can take its else branch when a variable is not set.
int OrderingInterpreter::ichiod_var_cond(std::string_view text) {
    const std::size_t op = operator_offset(text);
    if (op == std::string_view::npos) return kFails;
    std::string name;
    for (const char ch : text.substr(0, op))
        if (ch != ' ' && ch != '\t') name += ch;
    // Blanks inside the name were dropped first, so "A B" is looked up as "AB". A name of 28
    // characters passes and one of 29 fails.
    if (name.empty() || name.size() >= kMaxVariableName) return kFails;
    std::string value;
    if (IsUpper(name[0])) {
        const auto found = setting_ ? setting_(name) : std::nullopt;
        if (!found) return kFails;
        value = *found;
    } else if (IsLower(name[0])) {
        if (lattice_.area == nullptr || prop_get_current(*lattice_.area, name.c_str(), value) != 0)
            return kFails;
    } else {
        return kFails;
    }
    const std::string_view oper = operator_parse(text.substr(op));
    if (oper.empty() || oper == "?") return kFails;
    std::string operand;
    const int read = ichiji_operand_value(text.substr(op + oper.size()), operand);
    if (read != 0) return read;
    return text_compare(value, operand, oper, true);
}

// Tells real words from marker words, whose surface starts with a byte from 1 to 5 or is exactly
// the byte 6. An empty surface counts as real, and so does a longer surface that starts with byte
// 6.
bool OrderingInterpreter::IsRealWord(int w) const {
    const std::string& text = lattice_.words[static_cast<std::size_t>(w)].surface;
    if (text.empty()) return true;
    const auto first = static_cast<std::uint8_t>(text[0]);
    return !((first >= 1 && first <= 5) || text == "\x06");
}

// Turns "n words away" into a depth, passing over marker words without counting them. From depth 3
// with n = 2 and one marker on the way, the walk takes 3 steps and gives depth 6 and offset 3;
// with skipping off it gives 5 and 2. The walk follows the first link of each word only.
std::pair<int, int> OrderingInterpreter::level_target(int w, int n) {
    if (metaSkip_ == MetaSkip::kUnread) {
        const auto value = setting_ ? setting_("META_SKIP") : std::nullopt;
        // Only the exact value "off" turns skipping off; a missing setting leaves it on. The
        // answer is kept until the next Prepare.
        metaSkip_ = value && *value == "off" ? MetaSkip::kOff : MetaSkip::kOn;
    }
    const int depth = tree_.Depth(w);
    if (n == 0 || metaSkip_ == MetaSkip::kOff) return {depth + n, n};
    const int sign = n > 0 ? 1 : -1;
    int steps = 0, real = 0, at = w;
    while (real < n * sign && steps < kOrderMaxWords) {
        const auto& next = lattice_.words[static_cast<std::size_t>(at)];
        const auto& links = sign > 0 ? next.succ : next.pred;
        if (links.empty() || links[0] >= lattice_.count() ||
            lattice_.words[links[0]].surface.empty()) {
            // At the edge of the lattice the words still wanted count as one depth each. From
            // depth 3 with n = 2, after one real word, the target is 3 + (1 + 1) = 5, which the
            // caller then checks against the depth of the tree.
            const int target = depth + sign * (steps + (n * sign - real));
            return {target, target - depth};
        }
        at = links[0];
        ++steps;
        if (IsRealWord(at)) ++real;
    }
    const int target = depth + sign * steps;
    return {target, target - depth};
}

// Gives -1 when the lattice has no such word, so callers check the range before they index with
// it. Word 0 is the node in front of the sentence: the first word is its first successor.
int OrderingInterpreter::BaseWord(const ItemReference& reference) {
    switch (reference.base) {
        case ItemBase::kCurrent:
            return current_;
        case ItemBase::kFirst: {
            const auto& succ = lattice_.words[0].succ;
            return succ.empty() ? -1 : succ[0];
        }
        case ItemBase::kLast:
            return tree_.EndWord();
        case ItemBase::kRegister: {
            int& reg = registers_[static_cast<std::size_t>(reference.reg)];
            const auto& history = histories_[static_cast<std::size_t>(reference.reg)];
            const auto onPaths = [&](int w) {
                for (const OrderPath& path : bank_.paths)
                    for (int i = 0; i < path.length; ++i)
                        if (path.words[static_cast<std::size_t>(i)] == w) return true;
                return false;
            };
            // Later matches overwrite the register. After matches 4 and 7 it holds 7; if a Restore
            // has since left 7 on no path but 4 on one, the register becomes 4 and stays so.
            if (history.size() >= 2 && !onPaths(reg)) {
                for (const int w : history) {
                    if (w != reg && onPaths(w)) {
                        reg = w;
                        break;
                    }
                }
            }
            return reg;
        }
    }
    return -1;
}

// Finds the depth the reference points to, lengthens the paths until they reach it and keeps those
// whose word there meets the condition. Without a direction there is one attempt. With one, the
// scan starts at the first path's focus and moves a depth per round: focus 3 and target 6 give 4,
// 5 and 6, and the first round with a match ends it.
int OrderingInterpreter::PositionCondition(std::string_view text,
                                           std::span<const std::uint8_t> code) {
    // Histories serve only the matches of the latest position condition; the registers themselves
    // keep their values.
    for (auto& history : histories_) history.clear();
    const auto [registerFlag, direction] = TakeConditionPrefix(text);
    ItemReference reference;
    // A reference that ends in a word condition is form 1; operands and assignments ask for form 0
    // instead.
    if (ivget(text, reference) != 1) return kError;
    const int base = BaseWord(reference);
    if (base < 0 || base >= lattice_.count()) return kError;
    const auto [target, adjusted] = level_target(base, reference.offset);
    if (target < 1 || target > tree_.MaxDepth()) return kFails;
    if (bank_.paths.empty()) return kFails;
    // Where the base word stands in the first path that holds it.
    int basePosition = -1;
    for (const OrderPath& path : bank_.paths) {
        for (int i = 0; i < path.length && basePosition < 0; ++i)
            if (path.words[static_cast<std::size_t>(i)] == base) basePosition = i;
        if (basePosition >= 0) break;
    }
    int scan = target;
    if (direction != 0) {
        scan = bank_.paths[0].focus;
        // The target has to lie ahead of the focus in the scan direction, or the scan would never
        // meet it.
        if (direction > 0 && !(scan < target)) return kFails;
        if (direction < 0 && !(scan > target)) return kFails;
    }
    const int currentDepth = tree_.Depth(current_);
    for (int round = 0; round <= kPathWords; ++round) {
        if (direction != 0) scan += direction;
        // Extend the paths until the scan depth lies in their range.
        for (int step = 0; step <= kPathWords && (scan > high_ || scan < low_); ++step) {
            std::vector<OrderPath> other;
            const bool forward = scan > high_;
            bool firstMoved = false;
            for (std::size_t p = 0; p < bank_.paths.size(); ++p) {
                const OrderPath& path = bank_.paths[p];
                if (forward) {
                    const OrderWord& last =
                        lattice_.words[path.words[static_cast<std::size_t>(path.length - 1)]];
                    // Each path splits into one copy per successor, up to kBankPaths in all; what
                    // goes beyond that is dropped. A path without a usable successor disappears.
                    for (std::size_t k = 0; k < last.succ.size() && other.size() < kBankPaths;
                         ++k) {
                        if (last.succ[k] >= lattice_.count()) continue;
                        OrderPath longer;
                        ictr_path_extend(path, longer, last.succ[k], static_cast<int>(k));
                        other.push_back(longer);
                    }
                } else {
                    const int first = path.words[0];
                    for (const std::uint8_t p2 :
                         lattice_.words[static_cast<std::size_t>(first)].pred) {
                        if (other.size() >= kBankPaths) break;
                        if (p2 >= lattice_.count()) continue;
                        OrderPath longer;
                        // Scores are stored with the predecessor, so the arc's place has to be
                        // looked up in the successor list of p2. Going forward, the index k
                        // already is that place.
                        ictr_path_prepend(path, longer, p2, lattice_.SuccessorPlace(p2, first));
                        other.push_back(longer);
                    }
                    if (p == 0 && !lattice_.words[static_cast<std::size_t>(first)].pred.empty())
                        firstMoved = true;
                }
                if (other.size() >= kBankPaths) break;
            }
            // Prepending shifts the words of a path by one, so the base word's index has to move
            // along with them.
            if (firstMoved && basePosition >= 0) ++basePosition;
            bank_.paths = std::move(other);
            // The bank is left empty here; only a Restore by an enclosing node brings paths back.
            if (bank_.paths.empty()) return kFails;
            const int oldLow = low_, oldHigh = high_;
            SetRange();
            if (low_ == oldLow && high_ == oldHigh) break;  // the lattice goes no further
            if (direction != 0) break;
        }
        std::vector<OrderPath> kept;
        for (const OrderPath& path : bank_.paths) {
            int position;
            if (basePosition >= 0) {
                // With the base word on a path, the index is its own plus the adjusted offset:
                // base at 1 and offset 2 give 3. Paths too short for it are passed over, and an
                // index before the start becomes 0.
                position = std::max(0, basePosition + adjusted);
            } else {
                int at = 0;
                while (at < path.length && path.words[static_cast<std::size_t>(at)] != current_)
                    ++at;
                if (at >= path.length) at = 0;
                // With the base word on no path, the index is measured from the current word:
                // current at index 1 and depth 4 with scan 6 gives 1 - 4 + 6 = 3.
                position = std::clamp(at - currentDepth + scan, 0, path.length - 1);
            }
            if (position >= path.length) continue;
            const int w = path.words[static_cast<std::size_t>(position)];
            if (w >= lattice_.count()) continue;
            if (word_condition_match(conditionContext_, code, w) != 0) continue;
            kept.push_back(path);
            if (registerFlag >= 0) {
                // The last matching path decides the register, while the history keeps the first
                // five matches in order.
                registers_[static_cast<std::size_t>(registerFlag)] = w;
                auto& history = histories_[static_cast<std::size_t>(registerFlag)];
                if (static_cast<int>(history.size()) < kHistory) history.push_back(w);
            }
        }
        // The bank is narrowed only on success. After a failure the lengthened, unfiltered paths
        // stay in it.
        if (!kept.empty()) {
            bank_.paths = std::move(kept);
            SetRange();
            return kHolds;
        }
        if (direction == 0 || scan == target) return kFails;
    }
    return kFails;
}

// A literal is tried first, then a field of a referenced word. Bad syntax gives kError; a word or
// field that cannot be read gives kFails.
int OrderingInterpreter::ichiji_operand_value(std::string_view text, std::string& value) {
    text = SkipBlanks(text);
    switch (ReadLiteralOperand(text, setting_, lattice_.area, value)) {
        case LiteralOperand::kHolds:
            return kHolds;
        case LiteralOperand::kFails:
            return kFails;
        case LiteralOperand::kError:
            return kError;
        case LiteralOperand::kNotLiteral:
            break;
    }
    ItemReference reference;
    if (ivget(text, reference) != 0) return kError;
    const int base = BaseWord(reference);
    if (base < 0 || base >= lattice_.count()) return kFails;
    return sw_field_get(lattice_, base, reference.name.c_str(), value) == 0 ? kHolds : kFails;
}

// The prefix selects which rivals of an arc are rescored: all of them, those with the same surface
// as the target, with another surface, or with the same length.
bool OrderingInterpreter::Competes(char prefix, int candidate, int target) const {
    const OrderWord& a = lattice_.words[static_cast<std::size_t>(candidate)];
    const OrderWord& b = lattice_.words[static_cast<std::size_t>(target)];
    switch (prefix) {
        case '-':
            return true;
        case '+':
            return a.surface == b.surface;
        case '^':
            return a.surface != b.surface;
        case '_':
            return a.length == b.length;
        default:
            return false;
    }
}

// Without a prefix the named arc itself is rescored. With one it is left alone and its rivals from
// the same predecessor change: for successors 4, 5 and 6, place 1 and "-", places 0 and 2 are
// rescored.
void OrderingInterpreter::ApplyToArc(int from, int place, std::uint8_t code, char prefix,
                                     int target) {
    OrderWord& word = lattice_.words[static_cast<std::size_t>(from)];
    if (place < 0 || static_cast<std::size_t>(place) >= word.scores.size()) return;
    if (prefix == 0) {
        word.scores[static_cast<std::size_t>(place)] =
            arc_score_apply(word.scores[static_cast<std::size_t>(place)], code);
        return;
    }
    for (std::size_t k = 0; k < word.succ.size() && k < word.scores.size(); ++k) {
        if (static_cast<int>(k) == place || word.succ[k] >= lattice_.count()) continue;
        if (Competes(prefix, word.succ[k], target))
            word.scores[k] = arc_score_apply(word.scores[k], code);
    }
}

std::vector<std::pair<int, int>> OrderingInterpreter::arcs_into_word(int t, bool onPaths) {
    std::vector<std::pair<int, int>> arcs;
    const auto& pred = lattice_.words[static_cast<std::size_t>(t)].pred;
    const bool single =
        bank_.paths.size() == 1 && bank_.paths[0].length == 1 && bank_.paths[0].words[0] == t;
    // With onPaths, only arcs that some path really takes are wanted. A bank holding nothing but t
    // has no such arc, and when none is found all arcs into t are used instead.
    if (onPaths && !single) {
        for (const std::uint8_t p : pred) {
            bool before = false;
            for (const OrderPath& path : bank_.paths)
                for (int i = 0; i + 1 < path.length; ++i)
                    if (path.words[static_cast<std::size_t>(i)] == p &&
                        path.words[static_cast<std::size_t>(i + 1)] == t)
                        before = true;
            if (before && p < lattice_.count()) arcs.emplace_back(p, lattice_.SuccessorPlace(p, t));
        }
    }
    if (arcs.empty()) {
        for (const std::uint8_t p : pred)
            if (p < lattice_.count()) arcs.emplace_back(p, lattice_.SuccessorPlace(p, t));
    }
    // A negative place means the predecessor does not list t among its successors, so there is no
    // score to change.
    std::erase_if(arcs, [](const auto& arc) { return arc.second < 0; });
    return arcs;
}

void OrderingInterpreter::word_arcs_apply(const std::vector<std::pair<int, int>>& arcs,
                                          std::uint8_t code, char prefix, int target) {
    for (const auto& [from, place] : arcs) ApplyToArc(from, place, code, prefix, target);
}

// The code is applied once per path, so an arc shared by two paths gets it twice. Paths of one
// word have no arc and change nothing.
void OrderingInterpreter::path_arcs_apply(std::uint8_t code, char prefix) {
    for (const OrderPath& path : bank_.paths) {
        for (int j = 0; j + 1 < path.length; ++j)
            ApplyToArc(path.words[static_cast<std::size_t>(j)],
                       path.arcs[static_cast<std::size_t>(j)], code, prefix,
                       path.words[static_cast<std::size_t>(j + 1)]);
    }
}

// Handles "NUL", which does nothing, then the four score operations, then assignments to a field.
// An unreadable part gives kError, which ends the rule for this word.
int OrderingInterpreter::ichiod_action(std::string_view text) {
    text = SkipBlanks(text);
    if (text == "NUL") return kHolds;
    char prefix = 0;
    if (!text.empty() && (text[0] == '-' || text[0] == '+' || text[0] == '^' || text[0] == '_')) {
        prefix = text[0];
        text.remove_prefix(1);
    }
    static const std::pair<std::string_view, std::uint8_t> kOperations[] = {
        {"set(", 0x30}, {"inc(", 0x20}, {"dec(", 0x10}, {"clr(", 0x00}};
    for (const auto& [name, bits] : kOperations) {
        // Three letters are compared because "@" may stand before the parenthesis. An assignment
        // therefore cannot start with one of these names: it would be taken for an operation and
        // end in kError.
        if (!text.starts_with(name.substr(0, 3))) continue;
        std::string_view rest = text.substr(3);
        const bool onPaths = !rest.empty() && rest[0] == '@';
        if (onPaths) rest.remove_prefix(1);
        if (rest.empty() || rest[0] != '(' || rest.back() != ')') return kError;
        rest = rest.substr(1, rest.size() - 2);
        int target = 0;
        const std::size_t comma = rest.find(',');
        if (comma != std::string_view::npos) {
            const std::string_view targetText = SkipBlanks(rest.substr(0, comma));
            // A reference names its base word alone: a bare base will do.
            std::string asReference(targetText);
            if (asReference.find_first_of(".%") == std::string::npos) asReference += ".sw";
            ItemReference reference;
            const int form = ivget(asReference, reference);
            if (form == 0 || form == 1) {
                target = BaseWord(reference);
            } else {
                std::int16_t number = 0;
                if (read_score_value(number, targetText) != 0) return kError;
                // Reached when the text is no reference: it is then read as a word number. 0, like
                // a missing target, stands for the arcs along the paths.
                target = number;
            }
            rest = rest.substr(comma + 1);
        }
        rest = SkipBlanks(rest);
        const bool mark = rest == "^";
        std::int16_t value = 0;
        if (!mark && read_score_value(value, rest) != 0) return kError;
        std::uint8_t code;
        if (bits == 0)
            code = mark ? 0xB0 : 0xF0;
        else
            code = static_cast<std::uint8_t>(bits | (mark ? 0x40 : (value & 0x0F)));
        if (target < 0 || target >= lattice_.count()) return kError;
        if (target > 0) {
            const auto arcs = arcs_into_word(target, onPaths);
            if (arcs.empty()) return kError;
            word_arcs_apply(arcs, code, prefix, target);
        } else {
            path_arcs_apply(code, prefix);
        }
        return kHolds;
    }
    // An assignment: a reference, an operator (not used) and a value.
    ItemReference reference;
    if (ivget(text, reference) != 0) return kError;
    const int base = BaseWord(reference);
    if (base < 0 || base >= lattice_.count()) return kError;
    // The value starts behind the operator, whose length is needed only to find that place.
    const std::string_view afterName = text.substr(reference.end);
    const std::string_view oper = operator_parse(afterName);
    if (oper.empty()) return kError;
    std::string value;
    if (ichiji_operand_value(afterName.substr(oper.size()), value) != kHolds) return kError;
    if (reference.name == "lev") {
        std::int16_t code = 0;
        if (read_score_value(code, value) != 0) return kError;
        const auto arcs = arcs_into_word(base, false);
        if (arcs.empty()) return kError;
        // "lev" gives the score code directly as a number and applies it to all arcs into the
        // word: 34 is 0x22, the same code as inc with value 2. The prefix works here too, but is
        // ignored for other fields.
        word_arcs_apply(arcs, static_cast<std::uint8_t>(code), prefix, base);
        return kHolds;
    }
    const int result = sw_field_set(lattice_, base, reference.name.c_str(), value.c_str());
    // Both 0 and 1 from sw_field_set count as done; other results are errors.
    return result == 1 ? kHolds : (result == 0 ? kHolds : kError);
}

}  // namespace je
