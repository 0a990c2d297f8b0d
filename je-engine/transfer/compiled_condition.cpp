/*
 * Evaluates compiled condition groups and converts their records to and from a 16-byte form.
 * tstr_cndchk_main starts at a group's first record; the evaluator splits the group into OR
 * alternatives and those into AND chains, unwraps parentheses by recursion and ends at single
 * records, whose left value comes from tstr_srcftr or, for composite names, from set_expr_eval.
 * Results are three-valued: 1 true, 0 false, -1 undetermined. Term results go into the table's
 * memos, which outlive a single evaluation.
 */
#include "je-engine/transfer/compiled_condition.h"

#include <cstdlib>

#include "je-engine/base/custom_settings.h"
#include "je-engine/base/wildcard.h"
#include "je-engine/transfer/condition_text.h"
#include "je-engine/transfer/node_features.h"
#include "je-engine/transfer/transfer_state.h"

namespace je {

// Short operators are padded with NULs, so the view ends at the first one. It points into the
// record and must not outlive it.
std::string_view ConditionRecord::Operator() const {
    std::size_t n = 0;
    while (n < op.size() && op[n] != '\0') ++n;
    return std::string_view(op.data(), n);
}

namespace {

// Fails when no NUL follows the offset, so a name never runs past the table's end.
bool NameAt(const std::vector<char>& table, std::uint16_t offset, std::string& out) {
    out.clear();
    if (offset >= table.size()) return false;
    for (std::size_t i = offset; i < table.size(); ++i) {
        if (table[i] == '\0') {
            out.assign(table.data() + offset, i - offset);
            return true;
        }
    }
    return false;
}

// Term stores results whatever the owner but reads back only those listed here; a record of owner
// 2, for example, is evaluated afresh each time.
bool ConsultsMemo(std::uint8_t owner) {
    return owner == 1 || owner == kOwnerUserFunction || owner == kOwnerCustomSetting ||
           owner == kOwnerBlackboard;
}

bool KnownOperator(std::string_view op) {
    return op.empty() || op == "?" || op == "!?" || op == "=" || op == "!=" || op == "<" ||
           op == "!<" || op == ">" || op == "!>";
}

bool Matches(std::string_view text, std::string_view pattern) {
    return wildcard_match(std::string(text).c_str(), std::string(pattern).c_str()) == 0;
}

// "(12)" gives 12, and text without leading digits gives 0. The cap at 100000 keeps the next
// multiplication by ten inside int however many digits follow.
int LeadingNumber(std::string_view text) {
    std::size_t i = !text.empty() && text[0] == '(' ? 1 : 0;
    int n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        n = n * 10 + (text[i] - '0'), n = n > 100000 ? 100000 : n;
    return n;
}

// Refers to the table's own records, so cndtbl2 must not change while an evaluation runs. Depths
// and negations are copied because unwrapping parentheses alters them.
class GroupEvaluator {
  public:
    GroupEvaluator(TransferState& state, CompiledConditions& table)
        : state_(state), table_(table), records_(table.cndtbl2) {}

    int Main(int group) {
        const int size = int(records_.size());
        if (group < 0 || group >= size) return -1;
        int last = group;
        while (last < size && records_[std::size_t(last)].connector != 0) ++last;
        if (last >= size || last + 1 > kCompiledRecordsMax) return -1;
        // Only the group's records are worked on: a copy from the table's
        // start would cost every test the size of the whole rule set.
        base_ = group;
        depth_.resize(std::size_t(last - group) + 1);
        negation_.resize(std::size_t(last - group) + 1);
        for (int i = group; i <= last; ++i) {
            Depth(i) = records_[std::size_t(i)].depth;
            Negation(i) = records_[std::size_t(i)].negation;
        }
        nesting_ = 0;
        tooDeep_ = false;
        const int r = OrLevel(group, last);
        // The group around a too-deep nesting would turn -1 into 0.
        return tooDeep_ ? -1 : r;
    }

  private:
    // Stops at the first true alternative. An undetermined one does not end the search, since a
    // later true one still decides: -1 then 1 gives 1, -1 then 0 gives -1.
    int OrLevel(int first, int last) {
        if (nesting_ > kConditionNesting) {
            tooDeep_ = true;
            return -1;
        }
        bool undetermined = false;
        int i = first;
        while (i <= last) {
            const int start = i;
            bool final = false;
            int end = i;
            for (;; ++end) {
                const std::uint8_t c = records_[std::size_t(end)].connector;
                if (c == 0) {
                    final = true;
                    break;
                }
                if (c == 2) {
                    // An OR between two records of nonzero depth is left to the recursion. In a OR
                    // (b OR c), with depths 0 1 1, the first OR cuts here and the second stays
                    // inside its group.
                    if (Depth(end) == 0 || (end + 1 <= last && Depth(end + 1) == 0) ||
                        end + 1 > last)
                        break;
                } else if (c != 1) {
                    return 0;
                }
                // The last record in a parenthesis carries the connector to whatever follows the
                // group, so the range has to end the loop, not the connector.
                if (end >= last) break;
            }
            const int r = AndLevel(start, end);
            if (r == 1) return 1;
            if (r == -1) undetermined = true;
            if (final || end >= last) break;
            i = end + 1;
        }
        return undetermined ? -1 : 0;
    }

    // Strips one level of parentheses from the run of records starting at index, evaluates that
    // run with OrLevel and moves index past it; end reports that the caller's range is used up.
    int ParenGroup(int& index, int last, bool& end) {
        const int d = Depth(index);
        const int bits = Negation(index);
        int g = index;
        while (g + 1 <= last && Depth(g + 1) != 0) ++g;
        end = g == last;
        ++nesting_;
        for (int k = index; k <= g; ++k) --Depth(k);
        // The first record keeps its bits, because its falling depth already moves the tested bit:
        // at depth 2 it answers with bit 1 for the outer pair, then with bit 0 for the inner one.
        // Later records are shifted, so bit 1 of a record at depth 2 is bit 0 once it starts a
        // group one level in.
        for (int k = index + 1; k <= g; ++k) Negation(k) >>= 1;
        const int inner = OrLevel(index, g);
        --nesting_;
        index = g + 1;
        const bool negated = d >= 1 && d <= 8 && ((bits >> (d - 1)) & 1) != 0;
        // Undetermined does not survive parentheses: an inner -1 counts as not true, giving 0, or
        // 1 when the group is negated.
        if (negated) return inner != 1 ? 1 : 0;
        return inner == 1 ? 1 : 0;
    }

    // A false term decides the chain at once, while an undetermined one is only remembered,
    // because a later false still wins: 1, -1, 0 gives 0, but 1, -1, 1 gives -1.
    int AndLevel(int first, int last) {
        bool undetermined = false;
        int i = first;
        while (i <= last) {
            if (Depth(i) > 0) {
                bool end = false;
                if (ParenGroup(i, last, end) == 0) return 0;
                if (end) break;
                continue;
            }
            const int r = Term(i);
            // Ends the chain before later terms are looked at, so a false term further on cannot
            // turn the result into 0.
            if (r == kWholeGroupUndetermined) return -1;
            if (r == 0) return 0;
            if (r < 0) undetermined = true;
            if (i == last || records_[std::size_t(i)].connector == 0) break;
            ++i;
        }
        return undetermined ? -1 : 1;
    }

    static constexpr int kWholeGroupUndetermined = -9;

    int Term(int i) {
        const ConditionRecord& rec = records_[std::size_t(i)];
        const bool hasMemo = rec.memo >= 0 && std::size_t(rec.memo) < table_.logic_val_tbl.size();
        // Records with the same memo index share one result, even across groups. A memo with none
        // of the three known values falls through to evaluation.
        if (hasMemo && ConsultsMemo(rec.owner)) {
            const std::uint8_t m = table_.logic_val_tbl[std::size_t(rec.memo)];
            if (m == kMemoTrue) return 1;
            if (m == kMemoFalse) return 0;
            if (m == kMemoUndetermined) return -1;
        }
        const int r = Evaluate(i);
        // Returned before the store: recorded as plain undetermined, it would no longer stop the
        // chain when read back from the memo.
        if (r == kWholeGroupUndetermined) return r;
        if (hasMemo) {
            table_.logic_val_tbl[std::size_t(rec.memo)] = r == 1   ? kMemoTrue
                                                          : r == 0 ? kMemoFalse
                                                                   : kMemoUndetermined;
        }
        return r;
    }

    int Evaluate(int i) {
        const ConditionRecord& rec = records_[std::size_t(i)];
        const std::string_view op = rec.Operator();
        std::string value;
        if (op == "?" || op == "!?") {
            if (rec.rightKind != kRightNone) return 0;
            const int v = tstr_srcftr(state_, i, value);
            // Existence tests are never undetermined: the -1 for an owner that cannot be resolved
            // is false for ? and true for !?.
            return op == "?" ? v > 0 : v <= 0;
        }
        std::string name;
        const bool poolName = rec.leftFeature != kNoFeature &&
                              (rec.leftFeature & kBuiltInFeature) == 0 &&
                              table_.Name1(rec.leftFeature, name);
        // With no right operand the user function is itself the condition: only a return of 1 is
        // true, and with no function installed the result is 0.
        if (rec.owner == kOwnerUserFunction && rec.rightKind == kRightNone) {
            if (!poolName) return 0;
            int result = 0;
            if (state_.services.userFunction) result = state_.services.userFunction(name, value);
            return result == 1;
        }
        if (rec.rightKind == kRightNone) return kWholeGroupUndetermined;
        int type = 0;
        bool composite = false;
        // A ^ or + in the name marks an expression, which gets its owner put in front: owner 2 and
        // name a^b are evaluated as 2.a^b.
        if (poolName && name.find_first_of("^+") != std::string::npos) {
            composite = true;
            type = set_expr_eval(state_, std::to_string(rec.owner) + "." + name, value,
                                 state_.tree.snap);
        } else {
            type = tstr_srcftr(state_, i, value);
        }
        return Compare(rec, type, value, composite, op);
    }

    bool RightText(const ConditionRecord& rec, std::string& out) const {
        return table_.Name2(rec.right, out);
    }

    int Compare(const ConditionRecord& rec, int type, std::string left, bool composite,
                std::string_view op) {
        const TreeTables& t = state_.tree.snap;
        const bool literal = rec.rightKind == kRightLiteral || rec.rightKind == kRightList;
        int error = 0;
        // Under !> a left side that cannot be resolved is compared as empty text instead of
        // leaving the condition undetermined; !< does the same for the right side below.
        if (type == -1 && op == "!>") {
            type = kValueText;
            left.clear();
        }
        std::string rightText;
        switch (type) {
            case kValueText: {
                std::string r;
                if (!RightText(rec, rightText)) return -1;
                if (literal) {
                    r = rightText;
                } else {
                    const int rt = feature_ref_get(state_, rightText, r, t);
                    if (rt == -1) {
                        if (op != "!<") return -1;
                        r.clear();
                    } else if (rt == 0) {
                        r.clear();
                    } else if (IsNumberValue(r)) {
                        r = std::to_string(NumberOf(r));
                    }
                }
                const bool nodeOwner = rec.owner <= 127;
                const bool numberOrGender = rec.leftFeature == (kBuiltInFeature | 7) ||
                                            rec.leftFeature == (kBuiltInFeature | 8);
                // For built-in features 7 and 8 of a node, a "d" on either side makes the
                // comparison true whatever the operator, != included.
                if (nodeOwner && numberOrGender && (left == "d" || r == "d")) return 1;
                const int result = tcond_text_compare(composite, r, left, op, error);
                return error ? -1 : result;
            }
            case kValueNumber: {
                int rn = 0;
                if (rec.rightKind == kRightNumber) {
                    const std::size_t at = rec.right;
                    if (at + 1 >= table_.feat2_name_tbl.size()) return -1;
                    rn = static_cast<unsigned char>(table_.feat2_name_tbl[at + 1]);
                } else if (rec.rightKind == kRightNumberReference) {
                    if (!RightText(rec, rightText)) return -1;
                    std::string r;
                    const int rt = feature_ref_get(state_, rightText, r, t);
                    // A text reference is accepted only when its name ends in .NUMtr. Its leading
                    // number is cut to the low byte, so 300 becomes 44.
                    if (rt == kValueNumber)
                        rn = NumberOf(r);
                    else if (rt == kValueText && Matches(rightText, "*.NUMtr"))
                        rn = LeadingNumber(r) & 0xFF;
                    else
                        return -1;
                } else {
                    return -1;
                }
                const int result = number_compare(op, NumberOf(left), rn, error);
                return error ? -1 : result;
            }
            case kValueHead: {
                if (!RightText(rec, rightText)) return -1;
                std::string head;
                const int node = OwnerNode(rec);
                if (node < 0 || node_property_get(state_, node, "infhd", head, t, false) <= 0)
                    head = "0";
                const int offset = std::atoi(head.c_str());
                // The table stores a literal without quotes; they are put back here, while a list
                // is passed as stored.
                if (rec.rightKind == kRightLiteral)
                    return tswheadcompare(state_, left, offset, "\"" + rightText + "\"", op);
                if (rec.rightKind == kRightList)
                    return tswheadcompare(state_, left, offset, rightText, op);
                std::string r;
                const int rt = feature_ref_get(state_, rightText, r, t);
                if (rt == kValueHead) return resemble_check(left, r, op);
                if (rt == kValueText) return tswheadcompare(state_, left, offset, r, op);
                return -1;
            }
            case kValueChar: {
                if (literal || !RightText(rec, rightText)) return 0;
                std::string r;
                if (feature_ref_get(state_, rightText, r, t) != kValueChar) return 0;
                const int result =
                    char_compare(op, left.empty() ? '\0' : left[0], r.empty() ? '\0' : r[0]);
                return result < 0 ? -1 : result;
            }
            case kValueSuwChar: {
                if (!literal || !RightText(rec, rightText)) return 0;
                if (rec.rightKind == kRightLiteral) rightText = "\"" + rightText + "\"";
                return suw_char_check(left, rightText, op);
            }
            default:
                return -1;
        }
    }

    int OwnerNode(const ConditionRecord& rec) const {
        if (rec.owner > 99) return -1;
        return var_node(state_.tree, std::to_string(rec.owner));
    }

    TransferState& state_;
    CompiledConditions& table_;
    const std::vector<ConditionRecord>& records_;
    // Callers use table indexes throughout, but the copies begin at the group's first record: with
    // a group at 40, record 42 is element 2.
    int& Depth(int i) { return depth_[std::size_t(i - base_)]; }
    int& Negation(int i) { return negation_[std::size_t(i - base_)]; }
    int base_ = 0;
    std::vector<int> depth_;
    std::vector<int> negation_;
    int nesting_ = 0;
    bool tooDeep_ = false;
};

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v & 0xFF));
}

std::uint16_t Get16(const std::uint8_t* p) { return std::uint16_t(p[0] << 8 | p[1]); }

}  // namespace

bool CompiledConditions::Name1(std::uint16_t offset, std::string& out) const {
    return NameAt(feat1_name_tbl, offset, out);
}

bool CompiledConditions::Name2(std::uint16_t offset, std::string& out) const {
    return NameAt(feat2_name_tbl, offset, out);
}

// The left feature goes to byte 4, the operator to 6, the right operand to 10, the memo to 12 and
// the connector to 14, with 16-bit values high byte first. cndtbl2_decode relies on the same
// offsets.
void cndtbl2_write(const std::vector<ConditionRecord>& records, std::vector<std::uint8_t>& out) {
    out.clear();
    for (const auto& r : records) {
        out.push_back(r.depth);
        out.push_back(r.negation);
        out.push_back(r.owner);
        out.push_back(0);
        Put16(out, r.leftFeature);
        for (char c : r.op) out.push_back(std::uint8_t(c));
        out.push_back(r.rightKind);
        Put16(out, r.right);
        Put16(out, std::uint16_t(r.memo));
        out.push_back(r.connector);
        out.push_back(0);
    }
}

bool cndtbl2_decode(const std::uint8_t* bytes, std::size_t size,
                    std::vector<ConditionRecord>& records) {
    records.clear();
    if (size % kConditionRecordBytes != 0) return false;
    for (std::size_t at = 0; at < size; at += kConditionRecordBytes) {
        const std::uint8_t* p = bytes + at;
        ConditionRecord r;
        r.depth = p[0];
        r.negation = p[1];
        r.owner = p[2];
        r.leftFeature = Get16(p + 4);
        r.op = {char(p[6]), char(p[7]), char(p[8])};
        r.rightKind = p[9];
        r.right = Get16(p + 10);
        // The cast restores the sign: a memo of -1, meaning none, is written as FF FF and read
        // back as -1.
        r.memo = std::int16_t(Get16(p + 12));
        r.connector = p[14];
        records.push_back(r);
    }
    return true;
}

// The name and memo tables in out must be filled before the call, because the new records are
// checked against them. On failure cndtbl2 ends up empty and error gives the reason.
bool cndtbl2_read(const std::uint8_t* bytes, std::size_t size, CompiledConditions& out,
                  std::string& error) {
    if (!cndtbl2_decode(bytes, size, out.cndtbl2)) {
        error = "condition table size is not a multiple of 16 bytes";
        return false;
    }
    if (!cndtbl2_check(out, error)) {
        out.cndtbl2.clear();
        return false;
    }
    return true;
}

// Stops at the first bad record. Depths and connectors are not examined: a missing terminator
// gives -1 in Main and an unknown connector gives 0 in OrLevel.
bool cndtbl2_check(const CompiledConditions& table, std::string& error) {
    std::string name;
    for (std::size_t i = 0; i < table.cndtbl2.size(); ++i) {
        const ConditionRecord& r = table.cndtbl2[i];
        const std::string where = "condition record " + std::to_string(i) + ": ";
        if (r.op[2] != '\0' || !KnownOperator(r.Operator())) {
            error = where + "unknown operator";
            return false;
        }
        if (r.memo < -1 || (r.memo >= 0 && std::size_t(r.memo) >= table.logic_val_tbl.size())) {
            error = where + "memo index outside the memo table";
            return false;
        }
        if (r.leftFeature != kNoFeature) {
            if (r.leftFeature & kBuiltInFeature) {
                if ((r.leftFeature & 0x7FFF) >= kFeatureCount) {
                    error = where + "unknown built-in feature";
                    return false;
                }
            } else if (!table.Name1(r.leftFeature, name)) {
                error = where + "feature name offset outside its table";
                return false;
            }
        }
        if (r.rightKind == kRightNumber) {
            // Two bytes past the offset must exist: offset 10 needs a table of at least 13 bytes.
            if (std::size_t(r.right) + 2 >= table.feat2_name_tbl.size()) {
                error = where + "number operand outside its table";
                return false;
            }
        } else if (r.rightKind != kRightNone && !table.Name2(r.right, name)) {
            error = where + "operand offset outside its table";
            return false;
        }
    }
    return true;
}

int tstr_cndchk_main(TransferState& state, int group) {
    if (state.compiled == nullptr) return -1;
    GroupEvaluator evaluator(state, *state.compiled);
    return evaluator.Main(group);
}

// Settings and the blackboard give 1 or 0, while a node feature that yields nothing gives -1,
// which Compare leaves undetermined except under !>.
int tstr_srcftr(TransferState& state, int record, std::string& value) {
    value.clear();
    if (state.compiled == nullptr || record < 0 ||
        std::size_t(record) >= state.compiled->cndtbl2.size())
        return -1;
    const CompiledConditions& table = *state.compiled;
    const ConditionRecord& rec = table.cndtbl2[std::size_t(record)];
    std::string name;
    const bool builtin = rec.leftFeature != kNoFeature && (rec.leftFeature & kBuiltInFeature);
    const bool poolName =
        rec.leftFeature != kNoFeature && !builtin && table.Name1(rec.leftFeature, name);
    switch (rec.owner) {
        case kOwnerCustomSetting:
            if (!poolName) return 0;
            return custom_env_get(name.c_str(), value) == 1 ? 1 : 0;
        case kOwnerBlackboard:
            if (!poolName) return 0;
            return prop_test_current(*state.area, name.c_str(), value) == 1 ? 1 : 0;
        case kOwnerUserFunction: {
            if (!poolName) return 0;
            int result = 0;
            if (state.services.userFunction) result = state.services.userFunction(name, value);
            if (value.size() >= kUserFunctionBuffer) value.resize(kUserFunctionBuffer - 1);
            // Return code 2 announces text in value; any other code becomes the value itself, as a
            // single character replacing whatever the function wrote.
            if (result == 2) return kValueText;
            value.assign(1, char(result));
            return kValueChar;
        }
        default:
            break;
    }
    // What remains after the special owners is a variable number up to 99, which var_node looks up
    // by its decimal text.
    if (rec.owner > 99) return -1;
    const int node = var_node(state.tree, std::to_string(rec.owner));
    if (node < 0 || rec.leftFeature == kNoFeature) return -1;
    if (!builtin && !poolName) return -1;
    const int type = tree_feature_by_number(state, node, builtin ? (rec.leftFeature & 0x7FFF) : -1,
                                            name, value, state.tree.snap);
    return type < 1 ? -1 : type;
}

}  // namespace je
