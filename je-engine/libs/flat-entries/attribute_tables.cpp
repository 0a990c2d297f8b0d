/*
 * Converts between the Japanese notation of flat entries and the codes of the stored dictionary,
 * looking up both directions in shared static tables. A headword's part of speech goes through
 * pos_to_codes and back through pos_from_codes. For a translation, english_pos_to_code derives the
 * engine code, translation_codes uses such a code to choose which attributes it accepts and packs
 * them into one string, and translation_items needs the same kind of code to unpack it. Table text
 * is turned into EUC when the tables are built, so names and values passed in must be EUC too. The
 * tables stay unchanged afterwards; the other state touched is the `used` mark in the caller's
 * attribute list.
 */
#include "je-engine/libs/flat-entries/attribute_tables.h"

#include <algorithm>
#include <array>

#include "je-engine/base/wildcard.h"
#include "je-engine/libs/flat-entries/flat_record.h"
#include "je-engine/rules/euc_text.h"

namespace je::flat {
namespace {

// One row: Japanese name and value pattern, internal name and value pattern,
// the pattern of the English parts of speech it is allowed for. A value
// pattern "=P*" takes a value that begins with P and copies the rest into the
// "*" of the other side; "=/*" takes a written-out form ("=" or "/" and the
// form); any other pattern is matched as written.
struct Row {
    // The order of the fields matters, because Rows fills them by position from five literals.
    std::string name, value, internalName, internalValue, pos;
};

// The Japanese name and both value patterns go through EucText, since even an internal value can
// hold Japanese, as in (冠詞 無). The internal name and the part-of-speech pattern are plain ASCII
// and are stored as they are.
std::vector<Row> Rows(std::initializer_list<std::array<const char*, 5>> utf8) {
    std::vector<Row> rows;
    for (const auto& r : utf8)
        rows.push_back({EucText(r[0]), EucText(r[1]), r[2], EucText(r[3]), r[4]});
    return rows;
}

const std::vector<Row>& AttributeRows() {
    // The marks around the preposition of "で前" and "に前": ◇, ∝ and ∵.
    static const std::vector<Row> rows = Rows({
        {"活用語", "=*", "infpos", "=*", "*"},
        {"発音", "C", "aan", "C", "*"},
        {"発音", "V", "aan", "V", "*"},
        {"所有格", "'s", "pss", "Q", "n*"},
        {"所有格", "'", "pss", "A", "n*"},
        {"複数形", "S", "plfrm", "S", "n*"},
        {"複数形", "ES", "plfrm", "E", "n*"},
        {"複数形", "IES", "plfrm", "I", "n*"},
        {"複数形", "VES", "plfrm", "F", "n*"},
        {"複数形", "O", "plfrm", "O", "n*"},
        {"複数形", "P", "plfrm", "P", "n*"},
        {"複数形", "U", "plfrm", "X", "n*"},
        {"複数形", "=/*", "plfrm", "=*", "n*"},
        {"三単現", "S", "3sp", "S", "v*"},
        {"三単現", "ES", "3sp", "H", "v*"},
        {"三単現", "IES", "3sp", "G", "v*"},
        {"三単現", "=/*", "3sp", "=*", "v*"},
        {"現在分", "ING", "ing", "I", "v*"},
        {"現在分", "D", "ing", "W", "v*"},
        {"現在分", "YING", "ing", "Y", "v*"},
        {"現在分", "Z", "ing", "P", "v*"},
        {"現在分", "KING", "ing", "B", "v*"},
        {"現在分", "=/*", "ing", "=*", "v*"},
        {"過過分", "ED", "ed", "E", "v*"},
        {"過過分", "D", "ed", "D", "v*"},
        {"過過分", "IED", "ed", "Q", "v*"},
        {"過過分", "Z", "ed", "O", "v*"},
        {"過過分", "KED", "ed", "naha", "v*"},
        {"過過分", "=/*", "ed", "=*", "v*"},
        {"英品詞", "noun", "gpos", "n", "*"},
        {"英品詞", "nam", "gpos", "nam", "*"},
        {"英品詞", "verb", "gpos", "v", "*"},
        {"英品詞", "adjective", "gpos", "adj", "*"},
        {"英品詞", "adverb", "gpos", "adv", "*"},
        {"英品詞", "quant", "gpos", "n", "*"},
        {"英品詞", "det", "gpos", "det", "*"},
        {"英品詞", "function", "gpos", "pre", "*"},
        {"比較", "ER", "more", "E", "a*"},
        {"比較", "R", "more", "R", "a*"},
        {"比較", "M", "more", "M", "a*"},
        {"比較", "I", "more", "I", "a*"},
        {"比較", "F", "more", "O", "a*"},
        {"比較", "N", "more", "X", "a*"},
        {"比較", "=/*", "more", "=*", "a*"},
        {"意味", "人", "sem", "oh", "*"},
        {"意味", "組織", "sem", "oh ts", "*"},
        {"意味", "動物", "sem", "ob", "*"},
        {"意味", "植物", "sem", "op", "*"},
        {"意味", "物", "sem", "oo", "*"},
        {"意味", "手段", "sem", "ce", "*"},
        {"意味", "場所", "sem", "ts", "*"},
        {"意味", "時間", "sem", "tt", "*"},
        {"意味", "属性", "sem", "ao", "*"},
        {"意味", "部分", "sem", "eo", "*"},
        {"意味", "概念", "sem", "gx", "*"},
        {"意味", "行為", "sem", "da", "*"},
        {"で前", "=副詞*", "DE", "=(div ◇*∝adv∵)", "*"},
        {"で前", "=*", "DE", "=(div ◇*∝pre∵)", "*"},
        {"に前", "=副詞*", "NI", "=(div ◇*∝adv∵)", "*"},
        {"に前", "=*", "NI", "=(div ◇*∝pre∵)", "*"},
        {"性別", "男", "gender", "m", "*"},
        {"性別", "女", "gender", "f", "*"},
        {"意思性", "有", "ishi", "y", "*"},
        {"意思性", "無", "ishi", "n", "*"},
        {"意志性", "有", "ishi", "y", "*"},
        {"意志性", "無", "ishi", "n", "*"},
        {"名概念", "もの", "msa", "m1", "*"},
        {"名概念", "物", "msa", "m1", "*"},
        {"名概念", "両方", "msa", "dm", "*"},
        {"名概念", "動作", "msa", "", "*"},
        {"動作性", "無", "msa", "m1", "*"},
        {"動作性", "有", "msa", "", "*"},
        {"ている", "現在形", "vasp", "JJ", "*"},
        {"ている", "進行形", "vasp", "KZ", "*"},
        {"ている", "完了形", "vasp", "KK", "*"},
        {"登録", "マージ", "toroku", "merge", "*"},
        {"登録", "独立", "toroku", "ind", "*"},
        {"冠詞", "THE", "determiner", "THE", "*"},
        {"冠詞", "the", "determiner", "the", "*"},
        {"冠詞", "無", "determiner", "無", "*"},
        {"修飾", "文末", "modpos", "advv", "*"},
        {"修飾", "主語後", "modpos", "advm", "*"},
        {"修飾", "文頭", "modpos", "advs", "*"},
        {"修飾", "前置", "modpos", "adj", "*"},
        {"修飾", "前置定冠詞", "modpos", "adjx", "*"},
        {"修飾", "後置", "modpos", "adjh", "*"},
        {"修飾語", "文末", "modpos", "advv", "*"},
        {"修飾語", "主語後", "modpos", "advm", "*"},
        {"修飾語", "文頭", "modpos", "advs", "*"},
        {"修飾語", "前置", "modpos", "adj", "*"},
        {"修飾語", "前置定冠詞", "modpos", "adjx", "*"},
        {"修飾語", "後置", "modpos", "adjh", "*"},
        {"副詞辞", "=*", "hukushiji", "=*", "*"},
        {"副詞補", "=*", "hukushiho", "=*", "*"},
        {"形容", "Y", "noadj", "yu", "*"},
    });
    return rows;
}

// The pairs of the part-of-speech table: name and the values it takes.
const std::vector<std::pair<std::string, std::vector<std::string>>>& PosPairs() {
    // The lambda runs once, on the first call. The values of 種類 are pooled here for all parts of
    // speech, so (種類 姓) passes attr_check whatever the headword is; whether it suits the part of
    // speech is decided in pos_to_codes.
    static const auto pairs = [] {
        std::vector<std::pair<std::string, std::vector<std::string>>> out;
        auto add = [&](const char* name, std::initializer_list<const char*> values) {
            std::vector<std::string> v;
            for (const char* value : values) v.push_back(EucText(value));
            out.emplace_back(EucText(name), std::move(v));
        };
        add("品詞", {"名詞", "固有名詞", "サ変名詞", "動詞", "形容詞", "形容動詞", "副詞",
                     "接尾助数詞", "数量詞", "連体詞", "機能詞"});
        add("種類", {"姓", "名", "地名", "企業名", "その他", "五段", "一段", "サ変", "カ変",
                     "タルト型", "た型", "程度", "冠詞", "形容詞"});
        add("活用形", {"五段", "一段", "サ変", "カ変"});
        add("修飾型", {"名詞名詞", "名詞動詞", "動詞名詞", "動詞動詞"});
        add("型", {"名詞名詞", "名詞動詞", "動詞名詞", "動詞動詞"});
        add("受身", {"可", "不可"});
        add("可能", {"可", "不可"});
        return out;
    }();
    return pairs;
}

// Matches `value` against a value pattern; `copied` receives what an "="
// pattern takes over.
bool ValueMatches(std::string_view pattern, std::string_view value, std::string& copied) {
    // Cleared first so that a pattern matched as written leaves nothing for Fill to insert.
    copied.clear();
    if (pattern == "=/*") {
        // At least one byte must follow the mark, so a bare "/" or "=" is no form. "/went" and
        // "=went" both copy "went".
        if (value.size() < 2 || (value[0] != '=' && value[0] != '/')) return false;
        copied = value.substr(1);
        return true;
    }
    if (!pattern.empty() && pattern[0] == '=') {
        // Dropping the leading "=" and the closing "*" leaves the prefix: "=副詞*" gives 副詞, and
        // "=*" gives an empty prefix.
        const std::string_view prefix = pattern.substr(1, pattern.size() - 2);
        // Something must remain after the prefix, so "=*" refuses an empty value, and 副詞 alone
        // does not fit "=副詞*" but falls through to the "=*" row.
        if (value.size() <= prefix.size() || !value.starts_with(prefix)) return false;
        copied = value.substr(prefix.size());
        return true;
    }
    return value == pattern;
}

// The other side's value: its "*" filled with the copied text.
std::string Fill(std::string_view pattern, std::string_view copied) {
    // A pattern without the leading "=" is a fixed value and ignores the copied text. With "=",
    // the mark is dropped and the star replaced: "=(div ◇*∝pre∵)" with "in" becomes "(div
    // ◇in∝pre∵)".
    if (pattern.empty() || pattern[0] != '=') return std::string(pattern);
    std::string out(pattern.substr(1));
    if (const auto star = out.find('*'); star != std::string::npos) out.replace(star, 1, copied);
    return out;
}

// Reads a filled internal pattern back: the text in the place of its "*".
bool Unfill(std::string_view pattern, std::string_view value, std::string& copied) {
    // Inverse of Fill. Unlike ValueMatches, it also accepts an empty text in the place of the
    // star.
    if (pattern.empty() || pattern[0] != '=') {
        copied.clear();
        return value == pattern;
    }
    const std::string_view body = pattern.substr(1);
    // An internal pattern that begins with "=" must contain a "*", as the rows here do. Without
    // one, `star + 1` would wrap to 0 and the whole body would be taken for the tail.
    const auto star = body.find('*');
    const std::string_view head = body.substr(0, star), tail = body.substr(star + 1);
    // The length test keeps head and tail from overlapping in a short value; without it the length
    // computed for `copied` could wrap below zero.
    if (value.size() < head.size() + tail.size() || !value.starts_with(head) ||
        !value.ends_with(tail))
        return false;
    copied = value.substr(head.size(), value.size() - head.size() - tail.size());
    return true;
}

// An empty `englishPos` means no restriction. Otherwise "noun" and "nam" fit "n*", "verb" fits
// "v*", and "adjective" and "adverb" both fit "a*".
bool PosFits(const Row& row, std::string_view englishPos) {
    return englishPos.empty() || WildcardMatches(englishPos, row.pos);
}

constexpr auto Pair = &attribute_pair;
// The few Japanese words the rules below compare with.
constexpr auto E = &EucLiteral;

// Compares bytes of EUC text, so one leading character is enough to recognise a family of names
// such as the conjugations.
bool StartsWith(std::string_view text, const char* utf8) { return text.starts_with(E(utf8)); }

}  // namespace

std::string attribute_pair(std::string_view name, std::string_view value) {
    return "(" + std::string(name) + " " + std::string(value) + ")";
}

// The first item of that name wins. The pointer refers into the list, so it must not be kept
// across an attr_list_put, whose append may move the items.
const std::string* attr_list_find(AttributeList& list, std::string_view name) {
    for (auto& item : list) {
        if (item.name == name) {
            item.used = true;
            return &item.value;
        }
    }
    return nullptr;
}

// A replaced item keeps its place in the list and its `used` mark; an appended one starts unused.
// Names stay unique as long as items are added through here.
void attr_list_put(AttributeList& list, std::string_view name, std::string_view value) {
    for (auto& item : list) {
        if (item.name == name) {
            item.value = value;
            return;
        }
    }
    list.push_back({std::string(name), std::string(value), false});
}

// The comparison is exact and case matters: "S" and "Sa" are separate classes, and "s" is refused.
bool is_conjugation_class(std::string_view value) {
    static const std::array<std::string_view, 14> kClasses{"etc",    "gaaru", "aru", "ganai", "nai",
                                                           "shinai", "K",     "Sm",  "Sa",    "S",
                                                           "1",      "5",     "ky",  "kd"};
    return std::find(kClasses.begin(), kClasses.end(), value) != kClasses.end();
}

// `englishPos` restricts the attribute rows and has no effect on the two later checks. (複数形 S) is
// valid with "noun" or with no part of speech given, but not with "verb".
bool attr_check(std::string_view name, std::string_view value, std::string_view englishPos) {
    std::string copied;
    // A row whose part of speech does not fit does not end the search, since a later row may still
    // accept the pair.
    for (const auto& row : AttributeRows())
        if (row.name == name && ValueMatches(row.value, value, copied) && PosFits(row, englishPos))
            return true;
    for (const auto& [pairName, values] : PosPairs())
        if (pairName == name && std::find(values.begin(), values.end(), value) != values.end())
            return true;
    return name == E("日活用") && is_conjugation_class(value);
}

// The part-of-speech pattern of the row is not consulted, so a caller that cares must filter by
// itself, as translation_codes does by attribute name. The outputs keep their old contents when no
// row fits. (過過分 /went) gives "ed" and "went".
bool attr_to_internal(std::string_view name, std::string_view value, std::string& internalName,
                      std::string& internalValue) {
    std::string copied;
    for (const auto& row : AttributeRows()) {
        if (row.name == name && ValueMatches(row.value, value, copied)) {
            internalName = row.internalName;
            internalValue = Fill(row.internalValue, copied);
            return true;
        }
    }
    return false;
}

// A property with a written-out row accepts nearly any value: "plfrm" with "S" gives (複数形 S)
// through its letter row, while the unknown "Z" falls through to the last row and gives "/Z".
// Callers that expect a letter must reject results that begin with "/".
bool attr_to_japanese(std::string_view internalName, std::string_view internalValue,
                      std::string& name, std::string& value) {
    std::string copied;
    for (const auto& row : AttributeRows()) {
        if (row.internalName == internalName && Unfill(row.internalValue, internalValue, copied)) {
            name = row.name;
            // A written-out form comes back with "/" whichever mark it was entered with, so
            // "=went" returns as "/went".
            value = row.value == "=/*" ? "/" + copied : Fill(row.value, copied);
            return true;
        }
    }
    return false;
}

// Finds the row of the part of speech, refuses kind pairs that row does not take, then picks the
// stored form and code by the value of the pair, or by its absence. The outputs are cleared first,
// so on an error `morphPos` and `code` are empty.
int pos_to_codes(std::string_view pos, AttributeList& attrs, std::string& morphPos,
                 std::string& code, std::string& argument) {
    morphPos.clear();
    code.clear();
    argument.clear();
    // The second pair a part of speech takes: its names, values and the
    // stored form and code of each value (an empty value: the pair absent).
    struct Kind {
        const char* value;
        const char* morph;
        const char* code;
    };
    struct PosRow {
        const char* pos;
        std::vector<const char*> names;
        std::vector<Kind> kinds;
        bool required;
    };
    // A kind with an empty value makes the pair optional. A row without names must have such a
    // kind, because the error path for a missing pair reads `names.front()`.
    static const std::vector<PosRow> table = {
        {"名詞", {}, {{"", "名", "MFT"}}, false},
        {"固有名詞",
         {"種類"},
         {{"姓", "姓固", "MKY"},
          {"名", "名固", "MKY"},
          {"地名", "地固", "MKY"},
          {"企業名", "固固", "MKY"},
          {"その他", "他固", "MKY"}},
         true},
        {"サ変名詞", {}, {{"", "両名", "MSA"}}, false},
        // Verbs take their stored form from their conjugation; a missing kind
        // is the conjugation's fault to report.
        {"動詞",
         {"種類", "活用形"},
         {{"五段", "五*", "DSI"},
          {"一段", "一段", "DSI"},
          {"サ変", "さ*", "DSI"},
          {"カ変", "か*", "DSI"},
          {"", "", "DSI"}},
         false},
        {"形容詞", {}, {{"", "形", "K"}}, false},
        {"形容動詞",
         {"種類"},
         {{"タルト型", "容タ", "K"}, {"た型", "容タ", "K"}, {"", "容", "K"}},
         false},
        {"副詞", {"種類"}, {{"程度", "副", "FTD"}, {"", "副", "F"}}, false},
        {"接尾助数詞", {}, {{"", "別尾", "NSU"}}, false},
        {"数量詞", {}, {{"", "別尾", "NSU"}}, false},
        {"連体詞", {"種類"}, {{"冠詞", "連", "R"}, {"形容詞", "連", "R"}, {"", "連", "R"}}, false},
        {"機能詞",
         {"修飾型", "型"},
         {{"名詞名詞", "機能", "CNN"},
          {"名詞動詞", "機能", "CNV"},
          {"動詞名詞", "機能", "CVN"},
          {"動詞動詞", "機能", "CVV"}},
         true},
    };
    // These four names are the pairs that describe a kind. Other attributes in the list are no
    // concern of this function and pass untouched.
    static const std::array<const char*, 4> kKindNames{"種類", "活用形", "修飾型", "型"};
    const PosRow* row = nullptr;
    for (const auto& candidate : table)
        if (pos == E(candidate.pos)) row = &candidate;
    if (row == nullptr) return 21;
    // A kind pair the part of speech does not take contradicts it.
    for (auto& item : attrs) {
        // For example, 名詞 takes no kind, so (種類 姓) beside it yields 2011 with that pair as the
        // argument.
        const bool isKind = std::any_of(kKindNames.begin(), kKindNames.end(),
                                        [&](const char* n) { return item.name == E(n); });
        if (!isKind) continue;
        const bool taken = std::any_of(row->names.begin(), row->names.end(),
                                       [&](const char* n) { return item.name == E(n); });
        if (!taken) {
            argument = Pair(item.name, item.value);
            return 2011;
        }
    }
    // Names are tried in the order of the row, and the search stops at the first one present. A
    // verb with both 種類 and 活用形 is therefore judged by 種類.
    const std::string* given = nullptr;
    for (const char* name : row->names)
        if (!given) given = attr_list_find(attrs, E(name));
    for (const auto& kind : row->kinds) {
        // A missing pair fits the kind with the empty value: 副詞 alone gets "副" and "F", while (種類
        // 程度) gets "副" and "FTD".
        const bool fits = given ? *given == E(kind.value) : *kind.value == '\0';
        if (fits) {
            morphPos = E(kind.morph);
            code = kind.code;
            return 0;
        }
    }
    // Reached without a pair for 固有名詞 and 機能詞, which have no kind with an empty value. The
    // argument is the name of the missing pair, 種類 or 修飾型.
    if (!given) {
        argument = E(row->names.front());
        return 2012;
    }
    // The pair is allowed here but its value is not, as with (種類 姓) on 副詞.
    for (const char* name : row->names)
        if (const auto* v = attr_list_find(attrs, E(name))) argument = Pair(E(name), *v);
    return 2011;
}

// The stored form is coarser than the Japanese notation, so the way back picks one representative.
// "別尾" reads as 接尾助数詞 though 数量詞 is stored the same way, "容タ" reads as タルト型 though た型 shares it,
// and "連" returns no kind. When nothing fits, `pos` is left as it was and the kind is empty.
bool pos_from_codes(std::string_view morphPos, std::string_view code, std::string& pos,
                    std::string& kindName, std::string& kindValue) {
    kindName.clear();
    kindValue.clear();
    // Returns true so that each rule below can be a single return. A caller that passes `name`
    // must pass `value` as well.
    auto set = [&](const char* p, const char* name = nullptr, const char* value = nullptr) {
        pos = E(p);
        if (name) kindName = E(name), kindValue = E(value);
        return true;
    };
    if (morphPos == E("名") || morphPos == E("尾名")) return set("名詞");
    static const std::array<std::array<const char*, 2>, 5> kProper{
        {{"姓固", "姓"}, {"名固", "名"}, {"地固", "地名"}, {"固固", "企業名"}, {"他固", "その他"}}};
    for (const auto& [stored, kind] : kProper)
        if (morphPos == E(stored)) return set("固有名詞", "種類", kind);
    if (morphPos == E("両名")) return set("サ変名詞");
    // Verbs are recognised by their first character because the rest of the stored form depends on
    // the conjugation. 上 and 下 both count as 一段, beside the plain form "一段".
    if (StartsWith(morphPos, "五")) return set("動詞", "種類", "五段");
    if (StartsWith(morphPos, "上") || StartsWith(morphPos, "下") || morphPos == E("一段"))
        return set("動詞", "種類", "一段");
    if (StartsWith(morphPos, "さ")) return set("動詞", "種類", "サ変");
    if (StartsWith(morphPos, "か")) return set("動詞", "種類", "カ変");
    if (morphPos == E("形")) return set("形容詞");
    if (morphPos == E("容タ")) return set("形容動詞", "種類", "タルト型");
    if (morphPos == E("容")) return set("形容動詞");
    // Both kinds of adverb are stored as "副", so the code has to tell them apart.
    if (morphPos == E("副")) return code == "FTD" ? set("副詞", "種類", "程度") : set("副詞");
    if (morphPos == E("別尾")) return set("接尾助数詞");
    if (morphPos == E("連")) return set("連体詞");
    if (morphPos == E("機能")) {
        static const std::array<std::array<const char*, 2>, 4> kFunction{
            {{"CNN", "名詞名詞"}, {"CNV", "名詞動詞"}, {"CVN", "動詞名詞"}, {"CVV", "動詞動詞"}}};
        // A code outside these four still yields 機能詞, with no kind pair.
        for (const auto& [c, kind] : kFunction)
            if (code == c) return set("機能詞", "修飾型", kind);
        return set("機能詞");
    }
    return false;
}

// The tests go from narrow to broad: "MK" and "MS" must come before "M", or "MKY" and "MSA" would
// be classed as common nouns. In the combined tests either the code or the start of the name is
// enough.
std::uint16_t pos_class_of(std::string_view name, std::string_view code) {
    if (code.starts_with("MK") || StartsWith(name, "固")) return kClassProperNoun;
    if (code.starts_with("MS") || StartsWith(name, "サ")) return kClassSahenNoun;
    if (code.starts_with("M") || StartsWith(name, "名")) return kClassNoun;
    if (code.starts_with("DS") || StartsWith(name, "動")) return kClassVerb;
    // 形容動詞 and 形容詞 share the code "K", so the name must be tested before the code. A "K" with
    // neither name is classed as an adjectival noun further down.
    if (name == E("形容動詞")) return kClassAdjectivalNoun;
    if (name == E("形容詞")) return kClassAdjective;
    if (name == E("接尾助数詞") || name == E("数量詞")) return kClassCounter;
    if (name == E("機能詞")) return kClassFunction;
    if (name == E("連体詞")) return kClassAdnominal;
    if (name == E("副詞")) return kClassAdverb;
    if (code.starts_with("K")) return kClassAdjectivalNoun;
    return 0;
}

std::uint16_t class_of_stored_pos(std::string_view morphPos) {
    if (morphPos == E("名")) return kClassNoun;
    // Covers the five stored proper noun forms, such as "姓固" and "固固", by their common last
    // character. "名固" does not meet the test before, which compares the whole text.
    if (morphPos.size() >= 2 && morphPos.ends_with(E("固"))) return kClassProperNoun;
    // Sa-hen verbs ("ささ", "さざ") are verbs as much as the other conjugations.
    for (const char* head : {"五", "上", "下", "か", "さ"})
        if (StartsWith(morphPos, head)) return kClassVerb;
    if (morphPos == E("両名")) return kClassSahenNoun;
    if (morphPos == E("形")) return kClassAdjective;
    if (morphPos == E("容") || morphPos == E("容タ")) return kClassAdjectivalNoun;
    if (morphPos == E("副")) return kClassAdverb;
    if (morphPos == E("別尾")) return kClassCounter;
    if (morphPos == E("連")) return kClassAdnominal;
    if (morphPos == E("機能")) return kClassFunction;
    // Unlike pos_class_of, this gives no 0 for an unmatched form. "尾名" gets its noun class here,
    // in line with pos_from_codes, which reads it as 名詞.
    return kClassNoun;
}

// The attributes it consults are marked used even when the result is a refusal.
int english_pos_to_code(std::string_view englishPos, AttributeList& attrs, std::string& code) {
    code.clear();
    // An absent attribute and an empty one look the same to the rules below.
    auto value = [&](const char* name) -> std::string {
        const std::string* v = attr_list_find(attrs, E(name));
        return v ? *v : std::string();
    };
    if (englishPos == "noun" || englishPos == "nam") {
        const std::string plural = value("複数形"), article = value("冠詞");
        const bool the = article == "THE" || article == "the";
        const bool none = article == E("無");
        // THE, the and 無 are the articles accepted, and the check applies to "nam" as well,
        // although its code does not depend on the article.
        if (!article.empty() && !the && !none) return 2008;
        // The definite article gives "nd" whatever the plural is, except for "nam". Otherwise the
        // plural decides: P gives "ngt"; U gives "na", or "nam" with 無; any other plural, or none,
        // gives "n", or "na" with 無.
        if (englishPos == "nam")
            code = "nam";
        else if (plural == "P")
            code = the ? "nd" : "ngt";
        else if (plural == "U")
            code = the ? "nd" : none ? "nam" : "na";
        else
            code = the ? "nd" : none ? "na" : "n";
        return 0;
    }
    if (englishPos == "quant") {
        const std::string plural = value("複数形");
        // No plural, or 無変化, gives "nam", and a written-out plural such as "/dozens" gives "nu". A
        // letter plural such as "S" is refused with 2008.
        if (plural.empty() || plural == E("無変化"))
            code = "nam";
        else if (plural.size() > 1 && (plural[0] == '=' || plural[0] == '/'))
            code = "nu";
        else
            return 2008;
        return 0;
    }
    if (englishPos == "verb") return code = "v", 0;
    if (englishPos == "det") return code = "det", 0;
    if (englishPos == "adjective" || englishPos == "adverb") {
        std::string where = value("修飾");
        // 修飾語 is a second spelling of the same attribute and is consulted when 修飾 is absent or
        // empty.
        if (where.empty()) where = value("修飾語");
        const bool adjective = englishPos == "adjective";
        // The first column separates adjectives ("a") from adverbs ("d"), so a position is valid
        // for its own kind: 前置 on an adverb, or 文頭 on an adjective, ends in 2008.
        static const std::array<std::array<const char*, 3>, 7> kRows{{{"a", "", "adj"},
                                                                      {"a", "前置", "adj"},
                                                                      {"a", "前置定冠詞", "adjx"},
                                                                      {"a", "後置", "adjh"},
                                                                      {"d", "", "adv"},
                                                                      {"d", "文頭", "advs"},
                                                                      {"d", "主語後", "advm"}}};
        for (const auto& [kind, position, result] : kRows) {
            if ((*kind == 'a') == adjective && where == E(position)) return code = result, 0;
        }
        if (!adjective && where == E("文末")) return code = "advv", 0;
        return 2008;
    }
    if (englishPos == "function") {
        std::string form = value("修飾型");
        if (form.empty()) form = value("型");
        // An omitted form counts as one of the prepositional ones; 動詞動詞 alone leads to "cjs".
        if (form.empty() || form == E("名詞名詞") || form == E("名詞動詞") || form == E("動詞名詞"))
            return code = "pre", 0;
        if (form == E("動詞動詞")) return code = "cjs", 0;
        return 2008;
    }
    return 2007;
}

namespace {

// The attributes a translation of each kind of engine part of speech takes,
// in the order their codes are written.
std::vector<const char*> NamesFor(std::string_view code) {
    // The test is on the first letter, so "n", "nd", "na", "nam", "ngt" and "nu" share one set,
    // and "adj", "adjx" and "advs" another. "det" falls through to the last set.
    if (code.starts_with("n")) return {"英品詞", "冠詞", "活用語", "発音", "所有格", "複数形"};
    if (code.starts_with("v"))
        return {"英品詞", "活用語", "発音", "過過分", "三単現", "現在分", "副詞辞", "副詞補"};
    if (code.starts_with("a")) return {"英品詞", "修飾", "修飾語", "活用語", "発音", "比較"};
    if (code == "pre" || code == "cjs") return {"英品詞", "修飾型", "型", "発音"};
    return {"英品詞", "発音"};
}

bool IsDecimal(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Packs the attributes as digit, letters, forms. With code "n" and two words, (活用語 2), (発音 V) and
// (複数形 /geese) give "2V", the byte 0x01 and "plfrm=geese". On 2004 `codes` may already hold the
// digit, so it is meaningful after a 0 result.
int translation_codes(std::string_view code, AttributeList& attrs, int wordCount,
                      std::string& codes, std::string& argument) {
    codes.clear();
    argument.clear();
    const std::vector<const char*> names = NamesFor(code);
    // Letters and forms are collected apart because translation_items stops reading letters at the
    // first 0x01. Within each group the order is that of `attrs`.
    std::string letters, forms;
    for (auto& item : attrs) {
        const bool taken = std::any_of(names.begin(), names.end(),
                                       [&](const char* n) { return item.name == E(n); });
        if (!taken) {
            argument = Pair(item.name, item.value);
            return 2004;
        }
        item.used = true;
        // These attributes are accepted but add nothing to the string: they are the English part
        // of speech itself and the attributes english_pos_to_code works from.
        if (item.name == E("英品詞") || item.name == E("冠詞") || item.name == E("修飾") ||
            item.name == E("修飾語") || item.name == E("修飾型") || item.name == E("型"))
            continue;
        if (item.name == E("活用語")) {
            // The order of the tests matters: by the time std::stoi runs, the text is known to be
            // one digit, so it cannot throw. With three words "1" to "3" pass, while "0", "4" and
            // "12" are refused.
            if (!IsDecimal(item.value) || item.value.size() > 1 ||
                std::stoi(item.value) > wordCount || item.value == "0") {
                argument = Pair(item.name, item.value);
                return 2004;
            }
            // An assignment, with the rest appended at the end, so the digit comes first wherever
            // 活用語 stands in the list.
            codes = item.value;
            continue;
        }
        std::string internalName, internalValue;
        if (!attr_to_internal(item.name, item.value, internalName, internalValue)) {
            argument = Pair(item.name, item.value);
            return 2004;
        }
        // 副詞辞 and 副詞補 take free text without a mark, so they are stored as forms by name, even
        // when the text is a single character that would otherwise pass for a letter.
        const bool written =
            item.name == E("副詞辞") || item.name == E("副詞補") ||
            (item.value.size() > 1 && (item.value[0] == '=' || item.value[0] == '/'));
        if (written) {
            forms += '\x01' + internalName + "=" + internalValue;
        } else if (internalValue.size() == 1) {
            letters += internalValue;
        }
        // "naha" (past "KED") has no letter: the lister gives it back beside "KING".
    }
    codes += letters + forms;
    return 0;
}

// Inverse of translation_codes. `code` must be of the same kind as when packing, because a letter
// has no meaning without it: "E" is the plural ES for a noun, the past ED for a verb and the
// comparative ER for an adjective.
std::vector<InflectionItem> translation_items(std::string_view codes, std::string_view code) {
    std::vector<InflectionItem> items;
    std::size_t at = 0;
    // A single digit is read, which is why translation_codes refuses longer numbers.
    if (!codes.empty() && codes[0] >= '1' && codes[0] <= '9') {
        items.push_back({E("活用語"), std::string(1, codes[0])});
        at = 1;
    }
    // Within one of these lists no two properties share a letter, which lets the letter alone
    // identify its property. A letter added to the attribute rows must keep that true for its
    // list.
    static const std::vector<const char*> kNoun{"aan", "pss", "plfrm"};
    static const std::vector<const char*> kVerb{"aan", "3sp", "ing", "ed"};
    static const std::vector<const char*> kAdjective{"aan", "more"};
    static const std::vector<const char*> kOther{"aan"};
    const auto& internalNames = code.starts_with("n")   ? kNoun
                                : code.starts_with("v") ? kVerb
                                : code.starts_with("a") ? kAdjective
                                                        : kOther;
    for (; at < codes.size() && codes[at] != '\x01'; ++at) {
        for (const char* internalName : internalNames) {
            InflectionItem item;
            // A letter is a code of its own, never a written-out form.
            if (attr_to_japanese(internalName, std::string(1, codes[at]), item.name, item.value) &&
                !item.value.starts_with("/")) {
                items.push_back(std::move(item));
                break;
            }
        }
    }
    while (at < codes.size()) {
        // Each round starts on a 0x01 and searches from the byte after it, so an empty form still
        // moves the loop forward.
        const std::size_t next = codes.find('\x01', at + 1);
        const std::string_view form = codes.substr(
            at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
        // The first "=" ends the name, so the form itself may contain further ones. An entry
        // without "=" is skipped.
        const std::size_t equals = form.find('=');
        if (equals != std::string_view::npos) {
            InflectionItem item;
            const std::string_view name = form.substr(0, equals);
            const std::string_view text = form.substr(equals + 1);
            if (name == "hukushiji" || name == "hukushiho") {
                item.name = E(name == "hukushiji" ? "副詞辞" : "副詞補");
                item.value = text;
                items.push_back(std::move(item));
            } else {
                for (const auto& row : AttributeRows()) {
                    if (row.internalName == name && row.value == "=/*") {
                        items.push_back({row.name, "/" + std::string(text)});
                        break;
                    }
                }
            }
        }
        at = next == std::string_view::npos ? codes.size() : next;
    }
    return items;
}

}  // namespace je::flat
