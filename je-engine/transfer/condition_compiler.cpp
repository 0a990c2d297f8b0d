/*
 * Turns the text of a condition into records at the end of a CompiledConditions table and returns
 * the index of the first, which is the group number for evaluation. A Compiler descends from Or
 * through And to Term, and NewRecord gives each record its depth and notes the parentheses opened
 * just before it. Names, memo slots and records collect in the Compiler's own members; Compile
 * packs the negation bits at the end and Commit then copies everything over. Errors are thrown as
 * ConditionCompileError before Commit, so a refused condition leaves the table as it was.
 */
#include "je-engine/transfer/condition_compiler.h"

#include <cstdlib>
#include <vector>

#include "je-engine/transfer/condition_text.h"
#include "je-engine/transfer/node_features.h"

namespace je {

namespace {

// The negation field has 8 bits, one per level, so a deeper group could not record its negation.
constexpr int kMaxDepth = 8;
// Offsets of feature names share a 16-bit field with the kBuiltInFeature flag 0x8000 and must stay
// below it.
constexpr std::size_t kMaxPoolOffset = 0x7FFF;

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// A variable name the record form can carry: the decimal text of 0 to 99.
int VariableOwner(std::string_view name) {
    if (name.empty() || name.size() > 2) return -1;
    for (char c : name)
        if (c < '0' || c > '9') return -1;
    // The record keeps only the number, so "07" would become indistinguishable from "7". At most
    // 99 can result, which stays clear of the owner codes from 0x85 up.
    if (name.size() == 2 && name[0] == '0') return -1;
    return std::atoi(std::string(name).c_str());
}

// Literals compared with these features are stored as numbers; with other features they stay text.
bool NumericFeature(std::string_view name) {
    return name == "swnum" || name == "swcnt" || name == "CHOKUGO" || name == "pmlvl";
}

// Builds one condition into records; the table is changed only by Commit.
class Compiler {
  public:
    explicit Compiler(const CompiledConditions& table)
        : pool1_(table.feat1_name_tbl),
          pool2_(table.feat2_name_tbl),
          memoCount_(table.logic_val_tbl.size()),
          firstRecord_(table.cndtbl2.size()) {}

    void Compile(std::string_view text) {
        Or(text, 0);
        // The code below needs a last record to close the group.
        if (records_.empty()) Fail("empty condition");
        // Replaces the connector 1 that NewRecord gives by default; without a 0 the evaluator
        // would read on into the next condition.
        records_.back().connector = 0;
        if (firstRecord_ + records_.size() > std::size_t(kCompiledRecordsMax))
            Fail("condition table over 2000 records");
        // Negation bits: natural for the parentheses a record only sits in,
        // innermost-first for those it opens, as the evaluator reads them.
        for (Pending& p : pending_) {
            // Example at depth 3 for a record that opens levels 2 and 3: level 1 was open already
            // and uses bit 0, while level 2 goes to bit 2 and level 3 to bit 1.
            ConditionRecord& r = records_[p.record];
            const int depth = r.depth;
            std::uint8_t bits = 0;
            for (int level = 1; level <= depth; ++level) {
                const bool negated = p.negated[std::size_t(level - 1)];
                if (!negated) continue;
                int bit = level - 1;
                if (level >= p.firstOpened) bit = depth - 1 - (level - p.firstOpened);
                bits |= std::uint8_t(1u << bit);
            }
            r.negation = bits;
        }
    }

    // Call it only after Compile has returned. Both name tables only grew at the end, so offsets
    // in older records stay valid, and resize keeps the existing memo values and marks the new
    // slots unset.
    int Commit(CompiledConditions& table) {
        const int first = int(table.cndtbl2.size());
        table.cndtbl2.insert(table.cndtbl2.end(), records_.begin(), records_.end());
        table.feat1_name_tbl = pool1_;
        table.feat2_name_tbl = pool2_;
        table.logic_val_tbl.resize(memoCount_, kMemoUnset);
        return first;
    }

  private:
    struct Pending {
        std::size_t record;
        std::vector<bool> negated;  // by level, outermost first
        int firstOpened;            // the first level this record opens
    };

    [[noreturn]] static void Fail(const std::string& why) { throw ConditionCompileError(why); }

    // Items of an alternative or of a group's alternatives are emitted at
    // `depth`; a group's records sit deeper.
    void Or(std::string_view text, int depth) {
        bool previousGroup = false;
        bool first = true;
        for (const std::string_view alternative : condition_alternatives(text)) {
            const std::vector<std::string_view> terms = condition_terms(alternative);
            const bool startsGroup = condition_is_group(terms.front());
            if (!first) {
                records_.back().connector = 2;
                // A group on both sides of '|' would be read as one group.
                if (previousGroup && startsGroup) {
                    Separator(depth, false);
                    // NewRecord set the separator's connector to 1. "(a)|(b)" thus becomes a, or,
                    // a term that fails, or, b, and the added term does not change the result.
                    records_.back().connector = 2;
                }
            }
            previousGroup = And(terms, depth);
            first = false;
        }
    }

    // Whether the last item was a group.
    bool And(const std::vector<std::string_view>& terms, int depth) {
        bool previousGroup = false;
        bool first = true;
        for (const std::string_view term : terms) {
            const bool group = condition_is_group(term);
            if (!first) {
                records_.back().connector = 1;
                // Without a record at the outer depth, "(a)&(b)" would be two neighbouring records
                // at depth 1, the same as "(a&b)". The always true term between them keeps the
                // groups apart, and its default connector 1 is already right.
                if (previousGroup && group) Separator(depth, true);
            }
            if (group) {
                if (depth + 1 > kMaxDepth) Fail("condition nested deeper than 8 groups");
                bool negated = false;
                const std::string_view inner = condition_group_inner(term, negated);
                // Queued, not stored, because the group has no record yet; the first record made
                // inside takes the whole queue, as in "((a))" where a opens two levels.
                opening_.push_back(negated);
                Or(inner, depth + 1);
            } else {
                Term(term, depth);
            }
            previousGroup = group;
            first = false;
        }
        return previousGroup;
    }

    // The returned reference is valid only until the next record is added, so callers finish one
    // record before making another.
    ConditionRecord& NewRecord(int depth) {
        ConditionRecord r;
        r.depth = std::uint8_t(depth);
        r.connector = 1;
        records_.push_back(r);
        // Levels this record opens: the parentheses queued since the last record.
        Pending p;
        p.record = records_.size() - 1;
        // With depth 3 and two queued parentheses the record opens levels 2 and 3, so this is 2.
        // With none queued it is depth + 1, which means no level is opened.
        p.firstOpened = depth - int(opening_.size()) + 1;
        // Levels already open keep the flags recorded for their first record.
        p.negated.assign(std::size_t(depth), false);
        for (int level = 1; level < p.firstOpened; ++level)
            p.negated[std::size_t(level - 1)] = open_[std::size_t(level - 1)];
        // Drops the levels closed since the previous record and makes room for the ones opened
        // now.
        open_.resize(std::size_t(depth));
        for (std::size_t k = 0; k < opening_.size(); ++k) {
            const std::size_t level = std::size_t(p.firstOpened) + k;
            open_[level - 1] = opening_[k];
            p.negated[level - 1] = opening_[k];
        }
        opening_.clear();
        pending_.push_back(std::move(p));
        return records_.back();
    }

    // A term that always holds (inside an and) or always fails (inside an or).
    void Separator(int depth, bool holds) {
        ConditionRecord& r = NewRecord(depth);
        SetOperator(r, holds ? "!?" : "?");
    }

    static void SetOperator(ConditionRecord& r, std::string_view op) {
        r.op = {};
        // At most two characters are copied, so the third byte stays NUL and ends the operator.
        for (std::size_t i = 0; i < op.size() && i < 2; ++i) r.op[i] = op[i];
    }

    std::uint16_t Name1(std::string_view name) {
        return Intern(pool1_, name, kMaxPoolOffset, "feature name table");
    }
    std::uint16_t Name2(std::string_view name) {
        return Intern(pool2_, name, 0xFFFF, "operand table");
    }
    // Walks the table entry by entry and shares only a whole equal name: in "n\0v\0" the name "v"
    // is found at offset 2. A new name must fit with its terminator at or below max, so each
    // offset handed out does too.
    static std::uint16_t Intern(std::vector<char>& pool, std::string_view name, std::size_t max,
                                const char* what) {
        for (std::size_t at = 0; at < pool.size();) {
            std::size_t end = at;
            while (end < pool.size() && pool[end] != '\0') ++end;
            if (std::string_view(pool.data() + at, end - at) == name) return std::uint16_t(at);
            at = end + 1;
        }
        if (pool.size() + name.size() + 1 > max + 1) Fail(std::string(what) + " full");
        const std::size_t at = pool.size();
        pool.insert(pool.end(), name.begin(), name.end());
        pool.push_back('\0');
        return std::uint16_t(at);
    }

    void Memo(ConditionRecord& r) {
        // The left owner decides: variable 1, user functions, custom settings and blackboard
        // entries get a slot of their own, while records on other owners keep memo -1.
        if (r.owner == 1 || r.owner == kOwnerUserFunction || r.owner == kOwnerCustomSetting ||
            r.owner == kOwnerBlackboard) {
            // The index is a signed 16-bit field in which -1 means no slot, so the count has to
            // stay within the positive range.
            if (memoCount_ >= 0x7FFF) Fail("memo table full");
            r.memo = std::int16_t(memoCount_++);
        }
    }

    // Owner and feature of a left reference; the feature name for numbers.
    std::string Left(ConditionRecord& r, std::string_view ref, bool composite) {
        if (ref.starts_with("$")) {
            const std::string_view name = ref.substr(1);
            // The case of the first letter after '$' selects the owner: "$DICT_X" is a custom
            // setting, "$bb" a blackboard entry.
            r.owner = !name.empty() && IsUpper(name[0]) ? kOwnerCustomSetting : kOwnerBlackboard;
            r.leftFeature = Name1(name);
            return {};
        }
        if (!ref.empty() && IsUpper(ref[0])) {
            if (composite) Fail("a user function in a set expression");
            r.owner = kOwnerUserFunction;
            r.leftFeature = Name1(ref);
            return {};
        }
        // Only the first dot separates the variable, so "2.sw.head" has the feature "sw.head".
        const std::size_t dot = ref.find('.');
        if (dot == std::string_view::npos) {
            if (composite) Fail("set expression without a variable");
            return {};  // no owner: not available, as the text reads it
        }
        const int owner = VariableOwner(ref.substr(0, dot));
        if (owner < 0) Fail("variable '" + std::string(ref.substr(0, dot)) + "' is not a number");
        r.owner = std::uint8_t(owner);
        const std::string_view feature = ref.substr(dot + 1);
        // A set expression keeps everything after the first dot as one name: "1.sem^2.sem" has
        // owner 1 and the name "sem^2.sem".
        if (composite) {
            r.leftFeature = Name1(feature);
            return {};
        }
        if (feature == "kyokigo" || feature.starts_with("sw.WN"))
            Fail("feature '" + std::string(feature) + "' has no compiled form");
        const int builtin = builtin_feature_number(feature);
        r.leftFeature = builtin >= 0 ? std::uint16_t(kBuiltInFeature | builtin) : Name1(feature);
        return std::string(feature);
    }

    // Stands in for a term that cannot be read or lacks its right side. The empty literal is there
    // because a comparison with kRightNone would make the whole group undetermined, not just this
    // term.
    void Undetermined(int depth) {
        ConditionRecord& r = NewRecord(depth);
        SetOperator(r, "=");
        r.rightKind = kRightLiteral;
        r.right = Name2("");
    }

    void Term(std::string_view term, int depth) {
        const ConditionTerm parts = condition_term_parts(term);
        const bool composite = parts.left.find_first_of("^+") != std::string_view::npos;
        switch (parts.kind) {
            case ScanResult::Exists:
            case ScanResult::NotExists: {
                if (composite) Fail("existence test of a set expression");
                ConditionRecord& r = NewRecord(depth);
                Left(r, parts.left, false);
                SetOperator(r, parts.kind == ScanResult::Exists ? "?" : "!?");
                Memo(r);
                return;
            }
            case ScanResult::FunctionCall: {
                ConditionRecord& r = NewRecord(depth);
                r.owner = kOwnerUserFunction;
                // The whole call with its arguments is the name, and the operator stays empty.
                r.leftFeature = Name1(term);
                Memo(r);
                return;
            }
            case ScanResult::Operator:
                break;
            default:
                Undetermined(depth);
                return;
        }
        if (parts.right.empty()) {
            Undetermined(depth);
            return;
        }
        ConditionRecord& r = NewRecord(depth);
        const std::string feature = Left(r, parts.left, composite);
        SetOperator(r, parts.op);
        const std::string_view right = parts.right;
        if (right[0] == '"') {
            const std::string literal = condition_literal(right);
            if (!composite && NumericFeature(feature)) {
                const long v = std::strtol(literal.c_str(), nullptr, 10);
                // The literal "3" becomes the bytes 255, 3 and the terminator. The length is
                // passed explicitly because a value of 0 would otherwise end the text early.
                const char bytes[3] = {char(255), char(static_cast<unsigned long>(v) & 0xFF), 0};
                r.rightKind = kRightNumber;
                r.right = NumberOperand(std::string_view(bytes, 2));
            } else {
                r.rightKind = kRightLiteral;
                r.right = Name2(literal);
            }
        } else if (right[0] == '(') {
            r.rightKind = kRightList;
            // Lists keep their parentheses and references their full text in the operand table;
            // the kind tells the evaluator how to read the entry.
            r.right = Name2(right);
        } else {
            r.rightKind = kRightNumberReference;
            r.right = Name2(right);
        }
        Memo(r);
    }

    // Number operands are stored as 255, value, 0 and never shared.
    std::uint16_t NumberOperand(std::string_view bytes) {
        if (pool2_.size() + 3 > 0xFFFF) Fail("operand table full");
        const std::size_t at = pool2_.size();
        pool2_.insert(pool2_.end(), bytes.begin(), bytes.end());
        pool2_.push_back('\0');
        return std::uint16_t(at);
    }

    // Working copies of the table's names, so names interned before a failure vanish with the
    // Compiler.
    std::vector<char> pool1_, pool2_;
    std::size_t memoCount_;
    std::size_t firstRecord_;
    std::vector<ConditionRecord> records_;
    std::vector<Pending> pending_;
    std::vector<bool> opening_;  // parentheses opened since the last record
    std::vector<bool> open_;     // negation of the parentheses open, by level
};

}  // namespace

int condition_compile(std::string_view text, CompiledConditions& table) {
    if (text.size() > kConditionTextMax)
        throw ConditionCompileError("condition over 2000 characters");
    // The Compiler copies the name tables and counts here, so the table must not change until
    // Commit.
    Compiler compiler(table);
    compiler.Compile(text);
    return compiler.Commit(table);
}

}  // namespace je
