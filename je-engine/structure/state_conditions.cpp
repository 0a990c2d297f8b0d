/*
 * Evaluates the compiled condition of a network state at a word position. cond_eval_state finds
 * the tree in the state's texts, and EvalNode resolves the connectives and passes the leaves to
 * EvalTerm or EvalFeature. EvalFeature answers from a cache where it can and otherwise has Feature
 * decode a record of the condition pool, fetch both sides and compare them. Reset has to come
 * before the first evaluation, because it builds the cache table and supplies the words. Byte,
 * Be16 and TextAt report reads past the end, and the decoders turn those into a false test.
 */
#include "je-engine/structure/state_conditions.h"

#include <array>

#include "je-engine/base/custom_settings.h"
#include "je-engine/base/wildcard.h"
#include "je-engine/structure/action_operands.h"
#include "je-engine/structure/connection_networks.h"
#include "je-engine/structure/network_interpreter.h"
#include "je-engine/structure/rule_values.h"

namespace je {
namespace {

// Condition records store a feature as its index in this table, and WordFeature switches on
// indexes 2 to 6, so moving an entry changes what existing conditions test.
constexpr std::array<const char*, 68> kFeatureNames = {
    "sw",      "pos",     "subpos",     "fuzoku",     "gender",     "number",  "psn",
    "frm",     "spcl",    "sem",        "no",         "tns",        "asp",     "kuto",
    "mod",     "hj",      "hikyo",      "idps",       "hd",         "nu",      "ldcs",
    "lscs",    "mdl",     "kpos",       "sloc",       "swfrm",      "msa",     "mdl.mdl",
    "kkscat",  "joshi",   "asg",        "mtp",        "suw",        "subcats", "ptnpos",
    "pelnum",  "ptnpstn", "precmp",     "prepos1",    "uhpsub",     "pstcmp",  "pstpos1",
    "kkscats", "hrtyp",   "del_ga.kei", "del_ga.you", "del_ga.d5r", "jod",     "poscnv",
    "subkat",  "ume3",    "vadvc",      "istpos",     "prepos2",    "ktpos",   "wdflag",
    "mtpkd",   "subcat",  "mtype",      "pstr",       "pstr1",      "fk",      "ume3subs",
    "type",    "digstr",  "del_ga.d5k", "na",         "neg"};

constexpr int kMaxDepth = 64;  // a deeper tree is malformed (or cyclic)
// Nodes one condition may visit: a damaged tree can share subtrees so that a
// walk of bounded depth still takes exponential time.
constexpr int kMaxNodes = 4096;

// -1 marks a read past the end. The cast keeps bytes from 0x80 up positive: 0xC0 comes back as
// 192, whose top two bits are 3, and no real byte can be mistaken for the marker.
int Byte(std::string_view s, std::size_t at) {
    return at < s.size() ? static_cast<unsigned char>(s[at]) : -1;
}
// High byte first, so 0x01 0x2C gives 300. A number cut off after one byte is -1 as a whole.
int Be16(std::string_view s, std::size_t at) {
    const int hi = Byte(s, at), lo = Byte(s, at + 1);
    return hi < 0 || lo < 0 ? -1 : hi << 8 | lo;
}
// A NUL-terminated text inside the view; false when it runs off the end.
bool TextAt(std::string_view s, std::size_t at, std::string_view& out) {
    if (at >= s.size()) return false;
    const std::size_t nul = s.find('\0', at);
    if (nul == std::string_view::npos) return false;
    out = s.substr(at, nul - at);
    return true;
}

}  // namespace

std::span<const char* const> NetFeatureNames() { return kFeatureNames; }

bool AgreementUnspecified(std::string& left, std::string& right) {
    // With left "d" and right "(d;sg)pl" the parenthesis closes at 5, so left becomes the two
    // characters from 3, "sg", and right becomes "pl". A left side that is already specified stays
    // as it is.
    if (right.rfind("(d;", 0) == 0 && right.find(')') != std::string::npos) {
        const std::size_t close = right.find(')');
        if (left == "d") left = right.substr(3, close - 3);
        right = right.substr(close + 1);
        return false;
    }
    return left == "d" || left == "(d)" || right == "d" || right == "(d)";
}

int NetFeatureIndex(std::string_view name) {
    for (std::size_t i = 0; i < kFeatureNames.size(); ++i)
        if (name == kFeatureNames[i]) return int(i);
    return -1;
}

// The spans are kept as views, so the arrays behind them must outlive the run. Remembered answers
// are dropped only here; attaching other word records does not clear them.
void StateConditions::Reset(std::span<const NetWord> words, std::span<const std::int16_t> sw_codes,
                            std::span<const std::int16_t> pos_codes, int end) {
    words_ = words;
    sw_ = sw_codes;
    pos_ = pos_codes;
    end_ = end;
    // -1 ends a chain. The table has no buckets before the first call, so nothing can be looked up
    // earlier.
    heads_.assign(kCondCacheBuckets, -1);
    records_.clear();
    evaluations_ = 0;
}

bool StateConditions::cond_eval_state(std::uint16_t state, int position) {
    const NetState& s = net_.States()[state];
    // Apart from -1, the field is an unsigned 16-bit offset into the state's texts.
    if (s.condition == -1) return true;
    const std::string_view texts = net_.StateTexts(state);
    if (std::size_t(std::uint16_t(s.condition)) >= texts.size()) return false;
    const std::string_view tree = texts.substr(std::uint16_t(s.condition));
    // Bit 0x20 reverses the outcome of the whole tree. EvalNode does not look at it, so it counts
    // at the root only.
    const bool negate = Byte(tree, 0) & 0x20;
    // One budget covers the entire walk, including sub-conditions repeated for many words.
    nodes_left_ = kMaxNodes;
    return EvalNode(tree, 0, position, 0, false) != negate;
}

bool StateConditions::EvalNode(std::string_view tree, std::size_t at, int position, int depth,
                               bool quantified) {
    const int first = Byte(tree, at);
    if (first < 0 || depth > kMaxDepth || --nodes_left_ < 0) return false;
    switch (first >> 6) {
        case 1: {
            // Child offsets count from the start of the tree, not from this node.
            const int left = Be16(tree, at + 1), right = Be16(tree, at + 3);
            if (left < 0 || right < 0) return false;
            // The right side runs only while the left leaves the outcome open. Terms of kinds 11
            // and 12 act on variables, so swapping the sides could change more than speed.
            const bool l = EvalNode(tree, std::size_t(left), position, depth + 1, quantified);
            if (first & 0x10)
                return l || EvalNode(tree, std::size_t(right), position, depth + 1, quantified);
            return l && EvalNode(tree, std::size_t(right), position, depth + 1, quantified);
        }
        case 2: {
            // Inside a quantified sub-condition only connectives and feature tests count, which
            // also keeps searched_ untouched while the outer term runs.
            if (quantified) return false;
            // Terms that are not kind 0 leave this at -1 and so record no search position below.
            searched_ = -1;
            const bool result = EvalTerm(tree, at, position, depth);
            // Bit 0x10 is the outcome the node wants, so a clear bit negates the term. A search
            // that went against it replaces the position kept from an earlier term.
            if (result != bool(first & 0x10) && searched_ >= 0)
                (search_found_ ? found_ : none_) = searched_;
            return result == bool(first & 0x10);
        }
        case 3: {
            // Kind 10 passes its position on unchecked, so the range is tested here. end_ itself
            // is allowed, although the loops of kinds 8 and 9 stop before it.
            if (quantified && (position < 0 || position > end_)) return false;
            const int record = Be16(tree, at + 1);
            return record >= 0 && EvalFeature(std::size_t(record), position, quantified);
        }
        default:
            return false;
    }
}

// Kinds 0-3: some following (0, 1) or preceding (2, 3) word has the part of
// speech (0, 2) or surface (1, 3). Kinds 8-10: a sub-condition holds at
// some following, some preceding or the current position.
bool StateConditions::EvalTerm(std::string_view tree, std::size_t at, int position, int depth) {
    const int kind = Byte(tree, at) & 0x0F;
    if (kind >= 11 && kind <= 13) {
        std::string_view text;
        if (!variables_ || !scope_ || !TextAt(tree, at + 1, text)) return false;
        if (kind == 11) return variables_->lvar_bind_position(text, position, *scope_);
        if (kind == 12) return variables_->lvar_string_command(text, *scope_);
        no_cache_ = true;
        ActionContext ctx = WordContext(position);
        return lvar_membership(ctx, text);
    }
    if (kind >= 8 && kind <= 10) {
        const int sub = Be16(tree, at + 1);
        if (sub < 0) return false;
        // The trial word becomes the position of the sub-condition, so relative operands inside it
        // count from that word.
        auto holds = [&](int w) { return EvalNode(tree, std::size_t(sub), w, depth + 1, true); };
        if (kind == 10) return holds(position);
        if (kind == 8) {
            for (int w = position + 1; w < end_; ++w)
                if (holds(w)) return true;
            return false;
        }
        // Nearest word first. A position past the end is pulled back: with position 9 and end_ 6
        // the search starts at word 5.
        for (int w = std::min(position, end_) - 1; w >= 0; --w)
            if (holds(w)) return true;
        return false;
    }
    if (kind > 3) return false;
    const int flags = Byte(tree, at + 1);
    if (flags < 0) return false;
    std::int16_t code = -1;
    std::string_view pattern;
    // Bit 0 of the flags selects a wildcard pattern, starting at byte 3 of the term, over a
    // category code in bytes 2 and 3.
    if (flags & 1) {
        if (!TextAt(tree, at + 3, pattern)) return false;
    } else {
        const int c = Be16(tree, at + 2);
        if (c < 0) return false;
        code = std::int16_t(c);
    }
    const bool surface = kind == 1 || kind == 3;
    auto matches = [&](int w) {
        if (flags & 1) {
            const NetWord& word = words_[std::size_t(w)];
            return WildcardMatches(surface ? word.surface : word.pos, pattern);
        }
        return (surface ? sw_ : pos_)[std::size_t(w)] == code;
    };
    if (kind <= 1) {
        for (int w = position + 1; w < end_; ++w)
            if (matches(w)) {
                // A match at word 4 is recorded as 5.
                if (kind == 0) searched_ = w + 1, search_found_ = true;
                return true;
            }
        if (kind == 0) searched_ = end_, search_found_ = false;
    } else {
        for (int w = std::min(position, end_) - 1; w >= 0; --w)
            if (matches(w)) return true;
    }
    return false;
}

ActionContext StateConditions::WordContext(int position) const {
    ActionContext ctx;
    ctx.area = area_;
    ctx.words = records_of_words_;
    ctx.variables = variables_;
    ctx.scope = scope_;
    ctx.item_position = position;
    return ctx;
}

// The feature text of a word: the record's own fields, or its properties.
bool StateConditions::WordFeature(int w, int feature, bool quantified, std::string& out) const {
    // An early false return must not leave the text of a previous word behind.
    out.clear();
    if (w < 0 || w > end_ || std::size_t(w) >= words_.size()) return false;
    if (feature == 0) return out = words_[std::size_t(w)].surface, true;
    if (feature == 1) return out = words_[std::size_t(w)].pos, true;
    if (!area_ || std::size_t(w) >= records_of_words_.size()) return false;
    const NetNode& node = records_of_words_[std::size_t(w)];
    const auto names = NetFeatureNames();
    if (feature < 0 || std::size_t(feature) >= names.size()) return false;
    // Read by name inside a quantified sub-condition and for a word chosen by a variable; a failed
    // read means no value.
    if (quantified) return node_feature_get(*area_, node, names[std::size_t(feature)], out) == 1;
    // Here an empty gender, number or psn reads as "d" and therefore counts as present. Other
    // absent features give an empty text, which FetchOperand turns into no value.
    switch (feature) {
        case 2:
            return out = node.subpos, true;
        case 3:
            return out = node.fuzoku, true;
        case 4:
        case 5:
            out = feature == 4 ? node.gender : node.number;
            if (out.empty()) out = "d";
            return true;
        case 6:
            pgetprop(*area_, node, "psn", out);
            if (out.empty()) out = "d";
            return true;
        default:
            pgetprop(*area_, node, names[std::size_t(feature)], out);
            return true;
    }
}

// An operand item at `at`: a word feature, a numeric local variable or a
// user setting. `next` receives where the item ends.
bool StateConditions::FetchOperand(std::string_view pool, std::size_t at, bool value_part,
                                   int position, bool quantified, Operand& op, std::size_t& next) {
    // False means the item is cut off or of an unknown class. A well-formed item without a value
    // returns true with op.has false, and Feature decides what that means for the kind.
    const int first = Byte(pool, at);
    if (first < 0) return false;
    const int cls = first >> 6;
    // A named item is a text, its NUL and a two-byte feature: 5 characters from byte 10 put the
    // feature at 16 and the end at 18.
    auto name_at = [&](std::size_t from, std::string_view& name) {
        if (!TextAt(pool, from, name)) return false;
        next = from + name.size() + 1 + 2;
        op.feature = Be16(pool, from + name.size() + 1);
        if (op.feature == 0xFFFF) op.feature = -1;  // a setting names no feature
        return Byte(pool, from + name.size() + 2) >= 0;
    };
    const bool word = value_part ? cls == 0 : cls == 0;
    // In a value part, classes 1 and 2 are literals, so variables and settings share class 3 and
    // bit 0x20 tells them apart.
    const bool numeric = value_part ? cls == 3 && !(first & 0x20) : cls == 2;
    const bool user = value_part ? cls == 3 && (first & 0x20) : cls == 3;
    int w = -1;
    bool via_properties = quantified;
    if (word) {
        op.feature = Be16(pool, at + 1);
        next = at + 3;
        if (op.feature < 0) return false;
        // Bits 4 and 5 give the direction and the low four bits the distance. At position 5, 0x12
        // is word 7 and 0x22 is word 3; 0x30 is the last word before end_ from any position.
        const int n = first & 0x0F;
        switch ((first >> 4) & 3) {
            case 0:
                w = position;
                break;
            case 1:
                w = position + n;
                break;
            case 2:
                w = position - n;
                break;
            default:
                w = end_ - 1;
        }
    } else if (numeric) {
        std::string_view name;
        if (!name_at(at + 1, name)) return false;
        // The variable may hold another value at the next evaluation, so this result must not be
        // remembered.
        no_cache_ = true;
        if (!variables_ || !scope_) return true;
        w = variables_->NumericValue(name, *scope_);
        if (w < 0 || w > 99 || w > end_) return true;
        via_properties = true;
    } else if (user) {
        std::string_view name;
        if (!name_at(at + 2, name)) return false;
        // Settings leave no_cache_ alone: they count as fixed for the run, and a change may not
        // show until the next Reset.
        op.has = custom_env_get(std::string(name).c_str(), op.text) == 1;
        if (!op.has) op.text.clear();
        return true;
    } else {
        return false;
    }
    // A word outside the list is an absent value, not an error, such as two words back from
    // position 1.
    if (w < 0 || w > end_ || std::size_t(w) >= words_.size()) return true;
    op.has = WordFeature(w, op.feature, via_properties, op.text) && !op.text.empty();
    op.sw = sw_[std::size_t(w)];
    op.pos = pos_[std::size_t(w)];
    return true;
}

// A code is one value, never a list, so the containment kinds 3 to 6 reduce to equality or
// inequality.
bool StateConditions::cond_compare_codes(int kind, int a, int b) {
    if (kind == 1 || kind == 3 || kind == 4) return a == b;
    if (kind == 2 || kind == 5 || kind == 6) return a != b;
    return false;
}

bool StateConditions::cond_compare_texts(int left_feature, std::string left, std::string right,
                                         int kind, int mode) {
    // An unspecified side makes the test true whatever the kind, negated kinds included. After
    // "(d;A)B" the rewritten texts go on to the switch.
    if ((left_feature == 4 || left_feature == 5) && mode != 2 && AgreementUnspecified(left, right))
        return true;
    const bool bits = mode == 2 && !left.empty() && !right.empty() &&
                      (static_cast<unsigned char>(left[0]) & static_cast<unsigned char>(right[0]));
    // The right side is the pattern in kinds 1 and 2. Kind 3 looks for right in the list left,
    // kind 4 for left in the list right, and 5 and 6 are their opposites.
    switch (kind) {
        case 1:
            return mode == 2 ? bits : WildcardMatches(left, right);
        case 2:
            return mode == 2 ? !bits : !WildcardMatches(left, right);
        case 3:
            return !right.empty() && list_contains(left, right) == 1;
        case 4:
            return list_contains(right, left) == 1;
        case 5:
            return !(!right.empty() && list_contains(left, right) == 1);
        case 6:
            return list_contains(right, left) != 1;
        default:
            return false;
    }
}

// A feature test of a word (record layout: kind byte, distance to the value
// part, the operand item, the value part).
bool StateConditions::EvalFeature(std::size_t record, int position, bool quantified) {
    const int cached = CacheGet(record, position);
    if (cached >= 0) return cached;
    ++evaluations_;
    // FetchOperand sets this while Feature runs, so it is cleared before and read after.
    no_cache_ = false;
    const bool result = Feature(record, position, quantified);
    if (!no_cache_ && position < kCondCachePositions) CachePut(record, position, result);
    return result;
}

bool StateConditions::Feature(std::size_t record, int position, bool quantified) {
    const std::string_view pool = net_.ConditionPool();
    const int kind = Byte(pool, record) & 7;
    // The distance counts from its own byte: a word operand fills bytes 2 to 4, so a value part at
    // byte 5 has distance 4.
    const int distance = Byte(pool, record + 1);
    if (distance < 0) return false;
    Operand left;
    std::size_t next = 0;
    if (!FetchOperand(pool, record + 2, false, position, quantified, left, next)) return false;
    // Without a value part the record asks only whether the left side is absent (kind 0) or
    // present (kind 7). Neither kind is valid with a value part.
    if (distance == 0) return kind == 0 ? !left.has : kind == 7 && left.has;
    if (kind == 0 || kind == 7) return false;
    // An absent value is in no list, so kinds 3 and 4 fail and 5 and 6 hold. Kinds 1 and 2 go on
    // and compare the empty text.
    if (!left.has && kind != 1 && kind != 2 && left.feature >= 1 && left.feature != 4 &&
        left.feature != 5)
        return kind == 5 || kind == 6;
    const std::size_t value = record + 1 + std::size_t(distance);
    const int head = Byte(pool, value);
    if (head < 0) return false;
    auto code_of = [&](const Operand& op) { return left.feature == 0 ? op.sw : op.pos; };
    switch (head >> 6) {
        case 0:
        case 3: {
            Operand right;
            if (!FetchOperand(pool, value, true, position, quantified, right, next)) return false;
            if (!right.has && right.text.empty() && kind != 1 && kind != 2)
                return kind == 5 || kind == 6;
            // Two surfaces or two parts of speech compare by code if the left word has one;
            // otherwise the texts decide.
            if (left.feature == right.feature && left.feature <= 1 && code_of(left) >= 0)
                return cond_compare_codes(kind, code_of(left), code_of(right));
            return cond_compare_texts(left.feature, left.text, right.text, kind, 0);
        }
        case 1: {
            // A single literal works with kinds 1 to 6, a longer list only with 4 and 6.
            const int count = head & 0x3F;
            std::size_t p = value + 1;
            if (count == 1) {
                const int flags = Byte(pool, p);
                if (flags < 0) return false;
                if (flags & 1) {
                    const int length = Byte(pool, p + 1);
                    // Finding the NUL right after the text also proves that the whole text lies
                    // inside the pool.
                    if (length < 0 || Byte(pool, p + 2 + std::size_t(length)) != 0) return false;
                    return cond_compare_texts(left.feature, left.text,
                                              std::string(pool.substr(p + 2, std::size_t(length))),
                                              kind, 1);
                }
                const int c = Be16(pool, p + 1);
                if (c < 0) return false;
                if (left.feature <= 1) return cond_compare_codes(kind, code_of(left), c);
                return cond_compare_texts(left.feature, left.text,
                                          std::string(net_.CategoryName(std::int16_t(c))), kind, 1);
            }
            bool any = false;
            // The loop continues after a match, so a damaged later item still makes the test
            // false. A text of 4 characters advances p by 7: flags, length, text and NUL.
            for (int i = 0; i < count; ++i) {
                const int flags = Byte(pool, p);
                if (flags < 0) return false;
                if (flags & 1) {
                    const int length = Byte(pool, p + 1);
                    if (length < 0 || Byte(pool, p + 2 + std::size_t(length)) != 0) return false;
                    any =
                        any || WildcardMatches(left.text, pool.substr(p + 2, std::size_t(length)));
                    p += 3 + std::size_t(length);
                } else {
                    const int c = Be16(pool, p + 1);
                    if (c < 0) return false;
                    any = any ||
                          (left.feature <= 1
                               ? code_of(left) >= 0 && code_of(left) == c
                               : WildcardMatches(left.text, net_.CategoryName(std::int16_t(c))));
                    p += 3;
                }
            }
            if (kind == 4) return any;
            if (kind == 6) return !any;
            return false;
        }
        default: {
            // Only the first byte of the left text is compared. A single byte is a bit mask for
            // kinds 1 and 2: 0x06 against 0x02 shares a bit. Several bytes form a set for kinds 4
            // and 6, and an empty left side is in no set.
            const std::size_t n = std::size_t(head & 0x3F);
            if (n == 0 || value + 1 + n > pool.size()) return false;
            const std::string_view chars = pool.substr(value + 1, n);
            const unsigned char first = left.text.empty() ? 0 : left.text[0];
            if (n == 1) {
                const unsigned char mask = static_cast<unsigned char>(chars[0]);
                if (kind == 1) return (first & mask) != 0;
                if (kind == 2) return (first & mask) == 0;
                return cond_compare_texts(left.feature, left.text, std::string(chars), kind, 1);
            }
            const bool in = first != 0 && chars.find(char(first)) != std::string_view::npos;
            if (kind == 4) return in;
            if (kind == 6) return !in;
            return false;
        }
    }
}

int StateConditions::CacheGet(std::size_t key, int position) const {
    if (position < 0 || position >= kCondCachePositions) return -1;
    for (std::int32_t r = heads_[key % kCondCacheBuckets]; r >= 0;
         r = records_[std::size_t(r)].next) {
        const CacheRecord& rec = records_[std::size_t(r)];
        if (rec.key != std::int32_t(key)) continue;
        // Position 70 is bit 6 of the second word.
        const std::uint64_t bit = std::uint64_t(1) << (position % 64);
        if (!(rec.known[position / 64] & bit)) return -1;
        return (rec.value[position / 64] & bit) ? 1 : 0;
    }
    return -1;
}

void StateConditions::CachePut(std::size_t key, int position, bool result) {
    if (position < 0) return;
    // Records 100 and 2148 share a bucket, so the chain is searched by key before a new entry is
    // made.
    std::int32_t& head = heads_[key % kCondCacheBuckets];
    std::int32_t r = head;
    while (r >= 0 && records_[std::size_t(r)].key != std::int32_t(key))
        r = records_[std::size_t(r)].next;
    if (r < 0) {
        if (records_.size() >= kCondCacheRecords) return;  // full: stop remembering
        // The old head becomes the successor before head moves to the new entry. `rec` is taken
        // only afterwards, since push_back may move the records.
        records_.push_back({std::int32_t(key), head, {0, 0}, {0, 0}});
        r = head = std::int32_t(records_.size() - 1);
    }
    CacheRecord& rec = records_[std::size_t(r)];
    const std::uint64_t bit = std::uint64_t(1) << (position % 64);
    // Set for false answers too; otherwise a remembered false would look unknown.
    rec.known[position / 64] |= bit;
    if (result) rec.value[position / 64] |= bit;
}

}  // namespace je
