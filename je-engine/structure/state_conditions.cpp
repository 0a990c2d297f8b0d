#include "je-engine/structure/state_conditions.h"

#include <array>

#include "je-engine/base/wildcard.h"
#include "je-engine/structure/connection_networks.h"
#include "je-engine/structure/network_interpreter.h"

namespace je {
namespace {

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

int Byte(std::string_view s, std::size_t at) {
    return at < s.size() ? static_cast<unsigned char>(s[at]) : -1;
}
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

int NetFeatureIndex(std::string_view name) {
    for (std::size_t i = 0; i < kFeatureNames.size(); ++i)
        if (name == kFeatureNames[i]) return int(i);
    return -1;
}

void StateConditions::Reset(std::span<const NetWord> words, std::span<const std::int16_t> sw_codes,
                            std::span<const std::int16_t> pos_codes, int end) {
    words_ = words;
    sw_ = sw_codes;
    pos_ = pos_codes;
    end_ = end;
    heads_.assign(kCondCacheBuckets, -1);
    records_.clear();
    evaluations_ = 0;
}

bool StateConditions::cond_eval_state(std::uint16_t state, int position) {
    const NetState& s = net_.States()[state];
    if (s.condition == -1) return true;
    const std::string_view texts = net_.StateTexts(state);
    if (std::size_t(std::uint16_t(s.condition)) >= texts.size()) return false;
    const std::string_view tree = texts.substr(std::uint16_t(s.condition));
    const bool negate = Byte(tree, 0) & 0x20;
    nodes_left_ = kMaxNodes;
    return EvalNode(tree, 0, position, 0) != negate;
}

bool StateConditions::EvalNode(std::string_view tree, std::size_t at, int position, int depth) {
    const int first = Byte(tree, at);
    if (first < 0 || depth > kMaxDepth || --nodes_left_ < 0) return false;
    switch (first >> 6) {
        case 1: {
            const int left = Be16(tree, at + 1), right = Be16(tree, at + 3);
            if (left < 0 || right < 0) return false;
            const bool l = EvalNode(tree, std::size_t(left), position, depth + 1);
            if (first & 0x10) return l || EvalNode(tree, std::size_t(right), position, depth + 1);
            return l && EvalNode(tree, std::size_t(right), position, depth + 1);
        }
        case 2:
            return EvalTerm(tree, at, position) == bool(first & 0x10);
        case 3: {
            const int record = Be16(tree, at + 1);
            return record >= 0 && EvalFeature(std::size_t(record), position);
        }
        default:
            return false;
    }
}

// Kinds 0-3: some following (0, 1) or preceding (2, 3) word has the part of
// speech (0, 2) or surface (1, 3).
bool StateConditions::EvalTerm(std::string_view tree, std::size_t at, int position) {
    const int kind = Byte(tree, at) & 0x0F;
    if (kind == 11 || kind == 12) {
        std::string_view text;
        if (!variables_ || !scope_ || !TextAt(tree, at + 1, text)) return false;
        return kind == 11 ? variables_->lvar_bind_position(text, position, *scope_)
                          : variables_->lvar_string_command(text, *scope_);
    }
    if (kind > 3) return false;
    const int flags = Byte(tree, at + 1);
    if (flags < 0) return false;
    std::int16_t code = -1;
    std::string_view pattern;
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
            if (matches(w)) return true;
    } else {
        for (int w = std::min(position, end_) - 1; w >= 0; --w)
            if (matches(w)) return true;
    }
    return false;
}

// A feature test of a word (record layout: kind byte, distance to the value
// part, the operand item, the value part).
bool StateConditions::EvalFeature(std::size_t record, int position) {
    const int cached = CacheGet(record, position);
    if (cached >= 0) return cached;
    ++evaluations_;
    const std::string_view pool = net_.ConditionPool();
    const int kind = Byte(pool, record) & 7;
    const int distance = Byte(pool, record + 1);
    const int item = Byte(pool, record + 2);
    const int feature = Be16(pool, record + 3);
    bool result = false;
    if (distance >= 0 && item >= 0 && feature >= 0 && (item >> 6) == 0) {
        const int n = item & 0x0F;
        int w = position;
        switch ((item >> 4) & 3) {
            case 1:
                w = position + n;
                break;
            case 2:
                w = position - n;
                break;
            case 3:
                w = end_ - 1;
                break;
            default:
                break;
        }
        const bool has_word = w >= 0 && w <= end_ && std::size_t(w) < words_.size();
        std::string_view text;
        std::int16_t code = -1;
        if (has_word && feature <= 1) {
            text = feature == 0 ? words_[std::size_t(w)].surface : words_[std::size_t(w)].pos;
            code = (feature == 0 ? sw_ : pos_)[std::size_t(w)];
        }
        const bool has_value = !text.empty();
        const std::size_t value = record + 1 + std::size_t(distance);
        if (distance == 0) {
            result = kind == 0 ? !has_value : kind == 7 && has_value;
        } else if (!has_value) {
            result = kind == 5 || kind == 6;
        } else if ((Byte(pool, value) >> 6) == 1) {
            // A list: codes compare with the word's category, texts match as patterns.
            const int count = Byte(pool, value) & 0x3F;
            bool any = false, ok = true;
            std::size_t p = value + 1;
            for (int i = 0; i < count && ok; ++i) {
                const int flags = Byte(pool, p);
                if (flags < 0) {
                    ok = false;
                } else if (flags & 1) {
                    const int length = Byte(pool, p + 1);
                    if (length < 0 || Byte(pool, p + 2 + std::size_t(length)) != 0) {
                        ok = false;
                        break;
                    }
                    any = any || WildcardMatches(text, pool.substr(p + 2, std::size_t(length)));
                    p += 3 + std::size_t(length);
                } else {
                    const int c = Be16(pool, p + 1);
                    if (c < 0) {
                        ok = false;
                        break;
                    }
                    any = any || (code >= 0 && code == c);
                    p += 3;
                }
            }
            if (ok) {
                if (kind == 1 || kind == 3 || kind == 4) result = any;
                if (kind == 2 || kind == 5 || kind == 6) result = !any;
            }
        }
    }
    if (position < kCondCachePositions) CachePut(record, position, result);
    return result;
}

int StateConditions::CacheGet(std::size_t key, int position) const {
    if (position < 0 || position >= kCondCachePositions) return -1;
    for (std::int32_t r = heads_[key % kCondCacheBuckets]; r >= 0;
         r = records_[std::size_t(r)].next) {
        const CacheRecord& rec = records_[std::size_t(r)];
        if (rec.key != std::int32_t(key)) continue;
        const std::uint64_t bit = std::uint64_t(1) << (position % 64);
        if (!(rec.known[position / 64] & bit)) return -1;
        return (rec.value[position / 64] & bit) ? 1 : 0;
    }
    return -1;
}

void StateConditions::CachePut(std::size_t key, int position, bool result) {
    if (position < 0) return;
    std::int32_t& head = heads_[key % kCondCacheBuckets];
    std::int32_t r = head;
    while (r >= 0 && records_[std::size_t(r)].key != std::int32_t(key))
        r = records_[std::size_t(r)].next;
    if (r < 0) {
        if (records_.size() >= kCondCacheRecords) return;  // full: stop remembering
        records_.push_back({std::int32_t(key), head, {0, 0}, {0, 0}});
        r = head = std::int32_t(records_.size() - 1);
    }
    CacheRecord& rec = records_[std::size_t(r)];
    const std::uint64_t bit = std::uint64_t(1) << (position % 64);
    rec.known[position / 64] |= bit;
    if (result) rec.value[position / 64] |= bit;
}

}  // namespace je
