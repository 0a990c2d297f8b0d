/*
 * Interprets byte-coded rules over a list of items: conditions test the items' features or the
 * lattice words behind them, actions change features or stop the run. SetItems has to come first;
 * ApplyRule then copies one rule and walks it for one current item. Chain follows the linked nodes
 * and Node carries out a single one, each calling the other for nested parts, while leaves go to
 * Condition, Packed or Action. Four result codes travel back up, and a stop also leaves its item
 * number in stop_.
 */
#include "je-engine/ordering/filtering_interpreter.h"

#include <algorithm>

#include "je-engine/ordering/condition_text.h"
#include "je-engine/ordering/ichiji_format.h"
#include "je-engine/structure/rule_values.h"
#include "je-engine/structure/structure_actions.h"

namespace je {
namespace {

// These numbers are shared with the helpers: a text_compare result is returned as it is, and
// ivget's result is compared with kError. They cannot be renumbered here alone.
constexpr int kHolds = 0;
constexpr int kFails = 1;
constexpr int kStop = 3;
constexpr int kError = 4;
// Limits both the recursion depth and the number of nodes followed along one chain, so a rule that
// links back to itself ends in an error. kMaxSteps bounds the total work of one ApplyRule call.
constexpr int kMaxNesting = 200;
constexpr long kMaxSteps = 100000;
constexpr int kMaxVariableName = 29;

std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && (text[0] == ' ' || text[0] == '\t')) text.remove_prefix(1);
    return text;
}

// Comparison operators by code (the packed form) and their texts.
const char* const kOperatorTexts[] = {"=", "==", ">", "<", "!=", "!>", "!<", "^", "?"};

}  // namespace

FilteringInterpreter::FilteringInterpreter(PropArea* area, OrderLattice* lattice,
                                           const RuleNameSlot* names, OrderSetting setting)
    : area_(area), lattice_(lattice), setting_(std::move(setting)) {
    conditionContext_.lattice = lattice_;
    conditionContext_.related = &related_;
    conditionContext_.names = names;
}

// Keeps a pointer to the caller's vector, which must therefore outlive the rules applied to it.
void FilteringInterpreter::SetItems(char mode, std::vector<FilterItem>& items) {
    // Pointed again at this object's own, after a copy.
    conditionContext_.lattice = lattice_;
    conditionContext_.related = &related_;
    related_.related_words_invalidate();
    mode_ = mode;
    items_ = &items;
    count_ = 0;
    // Items count up to the first with an empty sw: for "a", "b", "", "c" count_ is 2, and the
    // item after the gap is out of reach.
    while (count_ < static_cast<int>(items.size()) &&
           !items[static_cast<std::size_t>(count_)].sw.empty())
        ++count_;
    stop_ = -1;
}

// Returns the item number a stop chose, or -1 when the rules ran through. Common rules go rule by
// rule over all items, so a later rule sees what an earlier one changed on any item; the lexical
// rules then go item by item. Failures and errors of a rule do not end the run.
int FilteringInterpreter::ichiji_filter_sentence(
    char mode, std::vector<FilterItem>& items, const IchijiDic& dic,
    const std::function<std::span<const std::uint8_t>(std::int32_t)>& lexicalRule) {
    SetItems(mode, items);
    std::vector<std::uint8_t> body;
    for (int i = 0; i < dic.RuleCount(ichiji::kCommonFiltering); ++i) {
        if (ichiji_rule_load(dic.Rule(ichiji::kCommonFiltering, i), body) != 0) continue;
        for (int item = 0; item < count_; ++item)
            if (ApplyRule(body, item) == kStop) return stop_;
    }
    if (lexicalRule) {
        for (int item = 0; item < count_; ++item) {
            // A negative offset means that the item brings no rule of its own.
            const std::int32_t offset = items[static_cast<std::size_t>(item)].filterRule;
            if (offset < 0 || ichiji_rule_load(lexicalRule(offset), body) != 0) continue;
            if (ApplyRule(body, item) == kStop) return stop_;
        }
    }
    return -1;
}

int FilteringInterpreter::ApplyRule(std::span<const std::uint8_t> body, int current) {
    if (items_ == nullptr || body.empty() || body.size() > kRuleBufferBytes) return kFails;
    rule_.assign(body.begin(), body.end());
    current_ = current;
    // The step budget starts afresh for each item a rule is applied to.
    steps_ = 0;
    return Chain(0, 0);
}

// The first child of a linking node is run by recursion, the second simply becomes the next
// position, so long chains do not deepen the stack. `both` remembers that a kBoth node was passed;
// from then on a plain failure at the chain's end counts as holding.
int FilteringInterpreter::Chain(int position, int depth) {
    bool both = false;
    for (int step = 0; step <= kMaxNesting; ++step) {
        if (depth > kMaxNesting || ++steps_ > kMaxSteps) return kError;
        const auto at = static_cast<std::size_t>(position);
        // A position outside the rule reads as type 0, which ends the chain and is no error.
        const std::uint8_t type = position >= 0 && at < rule_.size() ? rule_[at] : 0;
        const auto child = [&](int k) -> int {
            // Child k is a 16-bit position, high byte first, stored after the type byte: bytes 1
            // and 2 mean position 258. A child cut off by the end of the rule gives -1.
            const std::size_t from = at + 1 + 2 * static_cast<std::size_t>(k);
            return from + 2 > rule_.size() ? -1 : (rule_[from] << 8 | rule_[from + 1]);
        };
        if (type == ichiji::kAnd || type == ichiji::kOr || type == ichiji::kBoth) {
            const int a = child(0), next = child(1);
            if (a < 0 || next < 0) return kError;
            const int result = Chain(a, depth + 1);
            // A stop or an error leaves through these two lines as well: kAnd goes on only after a
            // holding result, kOr only after a failing one.
            if (type == ichiji::kAnd && result != kHolds) return result;
            if (type == ichiji::kOr && result != kFails) return result;
            if (type == ichiji::kBoth) {
                if (result == kStop || result == kError) return result;
                both = true;
            }
            position = next;
            continue;
        }
        if (type == 0 || type > ichiji::kConditionInPlace) return both ? kHolds : kFails;
        const int result = Node(position, depth + 1);
        return both && result != kStop && result != kError ? kHolds : result;
    }
    return kError;
}

// Chain calls this only for a nonzero type, which proves that position lies inside rule_; the
// reads of rule_[at] depend on that.
int FilteringInterpreter::Node(int position, int depth) {
    const auto at = static_cast<std::size_t>(position);
    const auto child = [&](int k) -> int {
        const std::size_t from = at + 1 + 2 * static_cast<std::size_t>(k);
        return from + 2 > rule_.size() ? -1 : (rule_[from] << 8 | rule_[from + 1]);
    };
    switch (rule_[at]) {
        case ichiji::kIfElse:
        case ichiji::kIf: {
            const int c = child(0), t = child(1);
            // An else position of 0 stands for no else branch, and a failing condition then makes
            // the whole node fail. Stop and error results of the condition pass through without
            // running either branch.
            const int e = rule_[at] == ichiji::kIfElse ? child(2) : 0;
            if (c < 0 || t < 0 || e < 0) return kError;
            const int result = Chain(c, depth);
            if (result == kHolds) return Chain(t, depth);
            if (result == kFails && e != 0) return Chain(e, depth);
            return result;
        }
        case ichiji::kCondition:
        case ichiji::kAction: {
            std::string text;
            std::size_t used = 0;
            if (!copy_counted_text(text, rule_.data() + at + 1, rule_.size() - at - 1, used))
                return kError;
            // A length byte of 255 is followed by two more, so the text starts three bytes in and
            // not one. `used` includes this prefix: with used 10 and the short form, 9 bytes of
            // text remain.
            const std::size_t textAt = at + 1 + (rule_[at + 1] == 255 ? 3 : 1);
            const std::span<const std::uint8_t> inPlace(rule_.data() + textAt,
                                                        used - (textAt - at - 1));
            if (rule_[at] == ichiji::kAction) return Action(text);
            // The condition gets a view into rule_ and not the copy in `text`, because
            // ItemCondition works out where the code after '%' begins from the addresses of its
            // two arguments.
            return Condition(
                std::string_view(reinterpret_cast<const char*>(inPlace.data()), inPlace.size()),
                inPlace, true);
        }
        case ichiji::kConditionInPlace: {
            const std::size_t from = at + 2;
            if (from > rule_.size()) return kError;
            // The text ends at a NUL or just behind the first '%', whereas `rest` runs to the end
            // of the rule so that the binary code after the '%' can still be reached.
            std::size_t end = from;
            while (end < rule_.size() && rule_[end] != 0 && rule_[end] != '%') ++end;
            if (end < rule_.size() && rule_[end] == '%') ++end;
            const std::span<const std::uint8_t> rest(rule_.data() + from, rule_.size() - from);
            return Condition(
                std::string_view(reinterpret_cast<const char*>(rest.data()), end - from), rest,
                false);
        }
        case ichiji::kPacked: {
            if (at + 1 >= rule_.size()) return kError;
            const std::size_t length = rule_[at + 1];
            if (at + 2 + length > rule_.size()) return kError;
            return Packed(std::span<const std::uint8_t>(rule_.data() + at + 2, length));
        }
        default:
            return kFails;
    }
}

// Tries the forms in order: a single letter, a '$' variable, then an item condition. Outer
// parentheses are dropped only when asked for and when no '&' or '|' is inside, so "(S)" is read
// as "S".
int FilteringInterpreter::Condition(std::string_view text, std::span<const std::uint8_t> after,
                                    bool stripParens) {
    if (stripParens && text.size() >= 2 && text.front() == '(' && text.back() == ')' &&
        text.find_first_of("&|") == std::string_view::npos)
        text = text.substr(1, text.size() - 2);
    // A separate view, so the '!' is taken off for the one-letter tests alone; longer conditions
    // are parsed from `text` as written.
    std::string_view letter = text;
    bool negated = false;
    if (!letter.empty() && letter[0] == '!') {
        negated = true;
        letter = SkipBlanks(letter.substr(1));
    }
    // S and E ask whether the current item is the first or the last; A, F and W ask for the mode,
    // F being true in mode 'A' too. O is false, so "!O" holds. Another letter is an error.
    if (letter.size() == 1) {
        bool holds;
        switch (letter[0]) {
            case 'A':
                holds = mode_ == 'A';
                break;
            case 'E':
                holds = current_ == count_ - 1;
                break;
            case 'F':
                holds = mode_ == 'F' || mode_ == 'A';
                break;
            case 'O':
                holds = false;
                break;
            case 'S':
                holds = current_ == 0;
                break;
            case 'W':
                holds = mode_ == 'W';
                break;
            default:
                return kError;
        }
        return holds != negated ? kHolds : kFails;
    }
    if (!text.empty() && text[0] == '$') return VariableCondition(text.substr(1));
    return ItemCondition(text, after);
}

// The result is not clamped. With five items, the last one with offset -1 gives 3, but an offset
// can lead outside the list, so a caller must check the range before it indexes items_.
int FilteringInterpreter::Target(const ItemReference& reference) const {
    int base = current_;
    switch (reference.base) {
        case ItemBase::kCurrent:
            base = current_;
            break;
        case ItemBase::kFirst:
            base = 0;
            break;
        case ItemBase::kLast:
            base = count_ - 1;
            break;
        case ItemBase::kRegister:
            base = registers_[static_cast<std::size_t>(reference.reg)];
            break;
    }
    return base + reference.offset;
}

bool FilteringInterpreter::Compare(const std::string& feature, bool present, std::string_view op,
                                   const std::string& value) const {
    // A missing feature satisfies "!>" and "!<", and "?" unless the value starts with 'y'; it
    // fails the rest, "!=" included.
    if (!present)
        return op == "!>" || op == "!<" || (op == "?" && (value.empty() || value[0] != 'y'));
    if (op == "?") return !value.empty() && value[0] == 'y';
    // Plain string equality, whereas the remaining operators are left to text_compare, where 0
    // means that the comparison holds.
    if (op == "==") return feature == value;
    return text_compare(feature, value, op, true) == 0;
}

// Tests one item, or with a direction a run of items until the first match. ivget decides the
// form: 0 is a feature compared with an operand, 1 is a word condition whose code follows a '%'.
// The operand is read once, before the scan, so an operand that fails makes the whole condition
// fail.
int FilteringInterpreter::ItemCondition(std::string_view text,
                                        std::span<const std::uint8_t> after) {
    const auto [registerFlag, direction] = TakeConditionPrefix(text);
    ItemReference reference;
    const int form = ivget(text, reference);
    if (form == kError) return kError;
    std::string_view op;
    std::string value;
    std::span<const std::uint8_t> code;
    if (form == 0) {
        const std::string_view rest = text.substr(reference.end);
        op = operator_parse(rest);
        if (op.empty()) return kError;
        const int read = OperandValue(rest.substr(op.size()), value);
        if (read != kHolds) return read;
    } else {
        const std::size_t percent = text.find('%');
        // Both arguments must view the same buffer: the distance between their addresses is the
        // offset of the code behind the '%'.
        const std::size_t at = static_cast<std::size_t>(
            text.data() + percent + 1 - reinterpret_cast<const char*>(after.data()));
        if (percent == std::string_view::npos || at > after.size()) return kError;
        code = after.subspan(at);
    }
    if (mode_ != 'F' && mode_ != 'A' && mode_ != 'W' && mode_ != 'D' && mode_ != 'd') return kError;
    const int target = Target(reference);
    if (target < 0 || target >= count_) return kFails;
    int from = target, to = target;
    // The scan starts beside the current item and ends at the target. With current item 2 and
    // target 5, '>' tries 3, 4 and 5. A target on the wrong side of the start makes the condition
    // fail.
    if (direction > 0) {
        from = current_ + 1;
        to = target;
    } else if (direction < 0) {
        from = current_ - 1;
        to = target;
    }
    if ((direction > 0 && from > to) || (direction < 0 && from < to)) return kFails;
    const int step = direction < 0 ? -1 : 1;
    for (int i = from;; i += step) {
        if (i < 0 || i >= count_) return kFails;
        FilterItem& item = (*items_)[static_cast<std::size_t>(i)];
        int result;
        bool writes = false;
        if (form == 1) {
            // The code is matched against the lattice word the item came from; an item without a
            // valid source word, or a run without a lattice, fails.
            result =
                lattice_ != nullptr && item.sourceWord >= 0 && item.sourceWord < lattice_->count()
                    ? word_condition_match(conditionContext_, code, item.sourceWord)
                    : kFails;
            writes = result == kHolds;
        } else {
            std::string feature;
            const bool present = item_feature_get(area_, item, reference.name, feature) == kHolds;
            result = Compare(feature, present, op, value) ? kHolds : kFails;
            // A comparison can hold on a missing feature, but then the register keeps its earlier
            // value.
            writes = result == kHolds && present;
        }
        // The register stores the item's number, and Target uses it as the base of later
        // references. Neither SetItems nor ApplyRule resets it.
        if (writes && registerFlag >= 0) registers_[static_cast<std::size_t>(registerFlag)] = i;
        if (result != kFails) return result;
        if (i == to) return kFails;
    }
}

// The binary form of a feature comparison. Bytes 0 to 4 hold direction and operator, value kind
// and offset, item, and field; a written-out name starts at byte 5. It takes no register prefix,
// and it scans in the same order as ItemCondition.
int FilteringInterpreter::Packed(std::span<const std::uint8_t> operand) {
    if (operand.size() < 5) return kError;
    // The top two bits give the direction, the low four the operator: 0x43 is '>' (later items)
    // with operator code 3, "<".
    const int direction = (operand[0] >> 6) == 1 ? 1 : (operand[0] >> 6) == 2 ? -1 : 0;
    const int code = operand[0] & 0x0F;
    if (code >= static_cast<int>(std::size(kOperatorTexts))) return kFails;
    // A 14-bit offset from the start of the operand, under two bits of value kind: bytes 0x41 and
    // 0x05 mean kind 1 at offset 261.
    const std::size_t valueAt = static_cast<std::size_t>(operand[1] & 0x3F) << 8 | operand[2];
    const int valueKind = operand[1] >> 6;
    const std::uint8_t node = operand[3];
    ItemReference reference;
    switch (node >> 6) {
        case 1:
            reference.base = ItemBase::kFirst;
            break;
        case 2:
            reference.base = ItemBase::kLast;
            break;
        case 3:
            reference.base = ItemBase::kRegister;
            reference.reg = (node >> 4) & 3;
            break;
        default:
            reference.base = ItemBase::kCurrent;
            break;
    }
    // Three bits of distance and a sign bit, so -7 to 7. Node byte 0xDA selects register 1 with
    // offset -2.
    reference.offset = (node & 0x07) * ((node & 0x08) != 0 ? -1 : 1);
    std::string name;
    int fieldCode;
    if ((operand[4] & 0x80) != 0) {
        std::size_t end = 5;
        while (end < operand.size() && operand[end] != 0) ++end;
        // A written-out name must be closed by a NUL inside the operand.
        if (end >= operand.size()) return kError;
        name.assign(reinterpret_cast<const char*>(operand.data() + 5), end - 5);
        fieldCode = -1;
    } else {
        fieldCode = operand[4] & 0x7F;
        if (fieldCode < static_cast<int>(std::size(kItemFieldNames)))
            name = kItemFieldNames[fieldCode];
        else
            fieldCode = -1;
    }
    if (valueAt >= operand.size()) return kError;
    std::size_t valueEnd = valueAt;
    while (valueEnd < operand.size() && operand[valueEnd] != 0) ++valueEnd;
    const std::string stored(reinterpret_cast<const char*>(operand.data() + valueAt),
                             valueEnd - valueAt);
    std::string value;
    // Kind 1 takes the stored text as it is, kind 2 looks it up as a '$' name, and the default
    // parses it like an operand in a textual condition.
    switch (valueKind) {
        case 1:
            value = stored;
            break;
        case 2:
            if (const int read = OperandValue("$" + stored, value); read != kHolds) return read;
            break;
        case 3: {
            // The opening backquote becomes "(", a closing one ")".
            value = stored.empty() ? "()" : "(" + stored.substr(1);
            if (!value.empty() && value.back() == '`')
                value.back() = ')';
            else
                value += ')';
            break;
        }
        default:
            if (const int read = OperandValue(stored, value); read != kHolds) return read;
            break;
    }
    if (mode_ != 'F' && mode_ != 'A' && mode_ != 'W' && mode_ != 'D' && mode_ != 'd') return kError;
    const int target = Target(reference);
    if (target < 0 || target >= count_) return kFails;
    int from = target, to = target;
    if (direction != 0) from = current_ + direction;
    if ((direction > 0 && from > to) || (direction < 0 && from < to)) return kFails;
    const int step = direction < 0 ? -1 : 1;
    for (int i = from;; i += step) {
        if (i < 0 || i >= count_) return kFails;
        std::string feature;
        const bool present = item_feature_get_code(area_, (*items_)[static_cast<std::size_t>(i)],
                                                   name, fieldCode, feature) == kHolds;
        if (Compare(feature, present, kOperatorTexts[code], value)) return kHolds;
        if (i == to) return kFails;
    }
}

// Literal forms are tried first, then a reference to another item's feature. Text that is neither,
// or a reference in the '%' form, is an error; a target outside the list or a missing feature only
// fails.
int FilteringInterpreter::OperandValue(std::string_view text, std::string& value) {
    text = SkipBlanks(text);
    switch (ReadLiteralOperand(text, setting_, area_, value)) {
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
    const int target = Target(reference);
    if (target < 0 || target >= count_) return kFails;
    return item_feature_get(area_, (*items_)[static_cast<std::size_t>(target)], reference.name,
                            value) == kHolds
               ? kHolds
               : kFails;
}

// Receives the text behind the '$', for instance Mode == "x", and splits it at the operator. An
// upper-case name is looked up in the settings, a lower-case one in the current properties. An
// unusable name or operator makes the condition fail, while a malformed operand still reports an
// error.
int FilteringInterpreter::VariableCondition(std::string_view text) {
    const std::size_t op = operator_offset(text);
    if (op == std::string_view::npos) return kFails;
    std::string name;
    for (const char ch : text.substr(0, op))
        if (ch != ' ' && ch != '\t') name += ch;
    // At most 28 characters are accepted, counted after the blanks are removed.
    if (name.empty() || name.size() >= kMaxVariableName) return kFails;
    std::string value;
    if (name[0] >= 'A' && name[0] <= 'Z') {
        const auto found = setting_ ? setting_(name) : std::nullopt;
        if (!found) return kFails;
        value = *found;
    } else if (name[0] >= 'a' && name[0] <= 'z') {
        if (area_ == nullptr || prop_get_current(*area_, name.c_str(), value) != 0) return kFails;
    } else {
        return kFails;
    }
    const std::string_view oper = operator_parse(text.substr(op));
    if (oper.empty() || oper == "?") return kFails;
    std::string operand;
    const int read = OperandValue(text.substr(op + oper.size()), operand);
    if (read != kHolds) return read;
    return text_compare(value, operand, oper, true);
}

// Recognizes the keywords first, then tries an assignment to an item's feature, and leaves what is
// no feature reference to the structure actions. A finished action returns kHolds, so a kAnd chain
// continues with its next node.
int FilteringInterpreter::Action(std::string_view text) {
    text = SkipBlanks(text);
    if (text.starts_with("ABT")) {
        // Outside mode 'F' this action has no effect and the rule goes on.
        if (mode_ != 'F') return kHolds;
        stop_ = current_;
        if (text.size() > 3 && text[3] == '(') {
            const std::size_t close = text.find(')');
            ItemReference reference;
            // The parentheses hold an item without a field, so ".sw" is added to make it a full
            // reference for ivget. If it cannot be read, the stop stays at the current item.
            if (close != std::string_view::npos &&
                ivget(std::string(text.substr(4, close - 4)) + ".sw", reference) == 0)
                stop_ = Target(reference);
        }
        return kStop;
    }
    if (text == "NUL") return kHolds;
    if (text.starts_with("WARN")) {
        // Only the form is checked: the parenthesis must follow the keyword directly, the first
        // argument must be a number or an item, the second a number. No item changes.
        const std::size_t open = text.find('('), comma = text.find(','), close = text.rfind(')');
        if (open != 4 || comma == std::string_view::npos || close == std::string_view::npos ||
            comma > close)
            return kError;
        const std::string first(SkipBlanks(text.substr(open + 1, comma - open - 1)));
        const std::string second(SkipBlanks(text.substr(comma + 1, close - comma - 1)));
        std::int16_t number = 0;
        ItemReference reference;
        const bool firstOk =
            read_score_value(number, first) == 0 || ivget(first + ".sw", reference) == 0;
        return firstOk && read_score_value(number, second) == 0 ? kHolds : kError;
    }
    ItemReference reference;
    if (ivget(text, reference) != 0) {
        // Not a reference: structure actions on the current item.
        StructureActions actions(area_, *items_, count_);
        return actions.pmact_apply(text, current_) == 0 ? kHolds : kError;
    }
    const int target = Target(reference);
    if (target < 0 || target >= count_) return kError;
    // With a positive offset, each item stepped over must exist and have a sw: from base 1 with
    // offset 3, items 2, 3 and 4 are checked. For zero or negative offsets the loop does not run.
    const int base = target - reference.offset;
    for (int i = base + 1; i <= base + reference.offset; ++i)
        if (i < 0 || i >= count_ || (*items_)[static_cast<std::size_t>(i)].sw.empty())
            return kError;
    const std::string_view rest = text.substr(reference.end);
    const std::string_view op = operator_parse(rest);
    if (op.empty()) return kError;
    std::string value;
    // In an assignment an operand without a value is an error, where a condition would merely
    // fail.
    if (OperandValue(rest.substr(op.size()), value) != kHolds) return kError;
    return item_feature_set(area_, (*items_)[static_cast<std::size_t>(target)], reference.name,
                            value) == kHolds
               ? kHolds
               : kError;
}

}  // namespace je
