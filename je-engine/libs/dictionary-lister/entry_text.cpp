/*
 * Turns a stored record back into the flat text that registration reads, and turns a search key
 * into the wider key that is matched with stored stems. flat_entry_text joins the headword, part
 * of speech, properties, translations and case frame; the helpers that write items return an empty
 * string when the record has nothing to say, so their results are appended without a test. The
 * order of the properties is fixed here, not by the record. No state is kept between calls.
 */
#include "je-engine/libs/dictionary-lister/entry_text.h"

#include <array>

#include "je-engine/libs/flat-entries/attribute_tables.h"
#include "je-engine/rules/euc_text.h"

namespace je::listdic {
namespace {

// Japanese literals pass through E before they are compared or written, because the records hold
// EUC-JP.
constexpr auto E = &EucLiteral;

constexpr auto Pair = &flat::attribute_pair;

// The five characters are marks of the flat text itself: a translation a/b has to be written a\/b,
// or it would read back as two translations. Going byte by byte cannot split a Japanese character,
// since both bytes of an EUC-JP pair have the high bit set.
std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '(' || c == ')' || c == '/' || c == ';' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The row か gives く, and both あ and わ give う. A row not in the table, or an empty one, gives no
// ending, and the headword is then the bare stem.
std::string GodanEnding(std::string_view row) {
    static const std::array<std::array<const char*, 2>, 14> kRows{{{"あ", "う"},
                                                                   {"か", "く"},
                                                                   {"が", "ぐ"},
                                                                   {"さ", "す"},
                                                                   {"ざ", "ず"},
                                                                   {"た", "つ"},
                                                                   {"だ", "づ"},
                                                                   {"な", "ぬ"},
                                                                   {"は", "ふ"},
                                                                   {"ば", "ぶ"},
                                                                   {"ま", "む"},
                                                                   {"や", "ゆ"},
                                                                   {"ら", "る"},
                                                                   {"わ", "う"}}};
    for (const auto& [r, ending] : kRows)
        if (row == E(r)) return E(ending);
    return {};
}

// The value of a source property, when the record holds it.
const std::string* Property(const flat::FlatRecord& record, std::string_view name) {
    // The first property of that name wins. The pointer goes into the record, so it holds only
    // while the record's properties stay unchanged.
    for (const auto& [n, v] : record.properties)
        if (n == name) return &v;
    return nullptr;
}

std::string PropertyPairs(const flat::FlatRecord& record, std::string_view name) {
    const std::string* value = Property(record, name);
    if (!value) return {};
    // One stored letter answers two questions, and both answers are written out: r gives 可 twice,
    // u gives it for 受身 only, k for 可能 only, and another value gives 不可 twice.
    if (name == "uk") {
        const bool passive = *value == "r" || *value == "u";
        const bool potential = *value == "r" || *value == "k";
        return Pair(E("受身"), passive ? E("可") : E("不可")) +
               Pair(E("可能"), potential ? E("可") : E("不可"));
    }
    std::string japaneseName, japaneseValue;
    // A value without a Japanese form is left out of the listing, not written raw.
    if (!flat::attr_to_japanese(name, *value, japaneseName, japaneseValue)) return {};
    return Pair(japaneseName, japaneseValue);
}

// The class alone does not settle the label, as the engine code can move it: in the class
// kClassSahenNoun a code starting with n is a noun, one starting with adj an adjective, and the
// rest are verbs. An unlisted class gives an empty label, and TranslationText then writes no 英品詞
// item.
std::string EnglishLabel(std::uint16_t category, std::string_view code) {
    const bool adj = code.starts_with("adj");
    switch (category) {
        case flat::kClassVerb:
            return adj ? "adjective" : "verb";
        case flat::kClassNoun:
            return adj ? "adjective" : "noun";
        case flat::kClassProperNoun:
            return "noun";
        case flat::kClassSahenNoun:
            return code.starts_with("n") ? "noun" : adj ? "adjective" : "verb";
        case flat::kClassAdjective:
        case flat::kClassAdjectivalNoun:
            return code.starts_with("v") ? "verb" : adj ? "adjective" : "adverb";
        case flat::kClassAdverb:
            return "adverb";
        case flat::kClassCounter:
            return "quant";
        case flat::kClassAdnominal:
            return adj ? "adjective" : "det";
        case flat::kClassFunction:
            return "function";
        default:
            return {};
    }
}

// The article a noun's engine part of speech stands for, read back so that
// it gives the same code again.
std::string ArticlePair(std::uint16_t category, std::string_view code, std::string_view codes) {
    // Letters up to the written-out forms.
    const bool uncountable =
        codes.substr(0, codes.find('\x01')).find('X') != std::string_view::npos;
    // Two codes stand for 無: na without an X among the letters, and nam with one, except for
    // counters. The other mixtures write no article. The search for X ends at \x01 because an X
    // further on belongs to a written-out form and is not a code letter.
    if (code == "nd") return Pair(E("冠詞"), "THE");
    if (code == "na" && !uncountable) return Pair(E("冠詞"), E("無"));
    if (code == "nam" && category != flat::kClassCounter && uncountable)
        return Pair(E("冠詞"), E("無"));
    return {};
}

// Where a modifier stands, which its engine part of speech says.
std::string ModifierPair(std::string_view code) {
    static const std::array<std::array<const char*, 2>, 6> kModifiers{{{"adjx", "前置定冠詞"},
                                                                       {"adjo", "前置定冠詞"},
                                                                       {"adjh", "後置"},
                                                                       {"advs", "文頭"},
                                                                       {"advm", "主語後"},
                                                                       {"advv", "文末"}}};
    for (const auto& [c, where] : kModifiers)
        if (code == c) return Pair(E("修飾"), E(where));
    return {};
}

// The kind of a function word, which its engine part of speech says.
std::string FunctionPair(std::uint16_t category, std::string_view code, std::string_view posCode) {
    if (code == "cjs") return Pair(E("修飾型"), E("動詞動詞"));
    // The kind comes from the source part of speech here, as pre alone does not tell it. 動詞動詞 is
    // written only for cjs, so a pre whose source code gives that kind gets no item.
    if (code == "pre" && category == flat::kClassFunction) {
        std::string pos, kindName, kindValue;
        if (flat::pos_from_codes(E("機能"), posCode, pos, kindName, kindValue) &&
            !kindValue.empty() && kindValue != E("動詞動詞"))
            return Pair(E("修飾型"), kindValue);
    }
    return {};
}

// Builds one continuation line: line feed, tab, escaped text, then the items within one outer pair
// of parentheses. The item order is label, function kind, stored items, article, past form,
// position.
std::string TranslationText(const flat::FlatRecord& record, const flat::FlatTranslation& t) {
    std::string text = "\n\t" + Escaped(t.text) + "(";
    const std::string label = EnglishLabel(record.posClass, t.englishPos);
    if (!label.empty()) text += Pair(E("英品詞"), label);
    text += FunctionPair(record.posClass, t.englishPos, record.posCode);
    // A noun's article follows the plural it goes with ("U", "P"), or ends
    // the items.
    std::string article = ArticlePair(record.posClass, t.englishPos, t.properties);
    const bool digit = !t.properties.empty() && t.properties[0] >= '1' && t.properties[0] <= '9';
    bool king = false, past = false;
    std::size_t index = 0;
    for (const auto& item : flat::translation_items(t.properties, t.englishPos)) {
        ++index;
        // The sound a one-digit code string was given by its first letter
        // goes without saying.
        if (digit && index == 2 && item.name == E("発音")) {
            // Setting bit 0x20 makes Apple and apple count alike. For apple a V agrees with the
            // first letter and is dropped; for pear a V disagrees, so it must be written or it
            // would be lost.
            const char first = static_cast<char>(t.text[0] | 0x20);
            const bool vowel = first == 'a' || first == 'e' || first == 'i' || first == 'o';
            if ((item.value == "V") == vowel) continue;
        }
        // Both flags are gathered over all items, because the KED after the loop depends on a past
        // item being absent as well as on KING being present.
        if (item.name == E("現在分") && item.value == "KING") king = true;
        if (item.name == E("過過分")) past = true;
        text += Pair(item.name, item.value);
        // Once placed, the article is cleared, or the line after the loop would write it a second
        // time. With 複数形 ES nothing is placed here and the article comes last.
        if (item.name == E("複数形") && (item.value == "U" || item.value == "P")) {
            text += article;
            article.clear();
        }
    }
    text += article;
    if (king && !past) text += Pair(E("過過分"), "KED");
    // A modifier's position ends its items.
    text += ModifierPair(t.englishPos);
    return text + ")";
}

}  // namespace

// The ending is found from morphPos alone. A Japanese character takes two bytes, so after 五 the
// row sits at bytes 2 and 3: with か there, the stem 書 becomes 書く. A part of speech that no branch
// knows leaves the stem as it is.
std::string headword_of(const flat::FlatRecord& record) {
    const std::string_view pos = record.morphPos;
    std::string ending;
    switch (record.posClass) {
        case flat::kClassVerb:
            if (pos.starts_with(E("五")))
                ending = GodanEnding(pos.substr(2, 2));
            else if (pos.starts_with(E("上")) || pos.starts_with(E("下")))
                ending = E("る");
            else if (pos.starts_with(E("さ")))
                ending = pos == E("さざ") ? E("ずる") : E("する");
            else if (pos.starts_with(E("か")))
                ending = pos == E("か来") ? E("る") : E("くる");
            break;
        case flat::kClassAdjective:
            ending = E("い");
            break;
        case flat::kClassAdjectivalNoun:
            ending = pos == E("容タ") ? "" : E("だ");
            break;
        default:
            break;
    }
    return record.stem + ending;
}

// An empty field still writes its semicolon, since the fields are told apart by position: 道
// without properties starts as 道;名詞;; and its translations follow.
std::string flat_entry_text(const flat::FlatRecord& record) {
    std::string pos, kindName, kindValue;
    flat::pos_from_codes(record.morphPos, record.posCode, pos, kindName, kindValue);
    std::string properties;
    if (record.kind == 0) properties += Pair(E("登録"), E("独立"));
    const std::string kind = kindName.empty() ? "" : Pair(kindName, kindValue);
    auto add = [&](std::initializer_list<const char*> names) {
        for (const char* name : names) properties += PropertyPairs(record, name);
    };
    // Each list sets both the order and the choice of what is shown; a property outside the list
    // of its class is not written. The assignment binds tighter than the comma, so the kind is
    // appended before add runs.
    switch (record.posClass) {
        case flat::kClassVerb:
            properties += kind, add({"uk", "ishi", "vasp"});
            break;
        case flat::kClassNoun:
            add({"sem", "DE", "NI", "noadj"});
            break;
        case flat::kClassProperNoun:
            properties += kind, add({"sem", "gender", "DE", "NI"});
            break;
        case flat::kClassSahenNoun:
            add({"msa", "sem", "DE", "NI", "uk", "ishi", "vasp"});
            break;
        case flat::kClassAdjectivalNoun:
        case flat::kClassAdverb:
        case flat::kClassFunction:
            properties += kind;
            break;
        default:
            break;
    }
    std::string translations;
    // The groups are written one after another with no mark between them, and empty translations
    // are skipped.
    for (const auto& group : record.groups)
        for (const auto& t : group)
            if (!t.Empty()) translations += TranslationText(record, t);
    std::string text =
        headword_of(record) + ";" + pos + ";" + properties + ";" + translations + ";";
    // Each pair ends in a slash, and the closing brace overwrites the last one: [を]=obj/[に]=to/
    // becomes [を]=obj/[に]=to}. Without the test for an empty frame that write would hit the
    // opening brace.
    if (!record.cases.empty()) {
        text += "\n\tkaku{";
        for (const auto& c : record.cases) {
            const std::string value = c.label == "tto"     ? "to"
                                      : c.label == "outof" ? "out of"
                                                           : c.label;
            text += "[" + c.marker + "]=" + value + "/";
        }
        text.back() = '}';
    }
    return text + "\n";
}

// The walk key may let through too much, as DumpEntries compares the headwords afterwards, but it
// must not be too narrow: a stem it misses is never looked at again.
bool normalize_walk_key(std::string_view key, std::string& walk) {
    walk = key;
    if (key == "*") return true;
    bool trailingStar = false;
    if (walk.ends_with("*")) {
        walk.pop_back();
        trailingStar = true;
    }
    std::size_t lastStar = std::string::npos;
    for (std::size_t i = 0; i < walk.size(); ++i) {
        const auto byte = static_cast<unsigned char>(walk[i]);
        // A byte with the high bit takes the next byte with it, so the second half of a character
        // is never tested as a star or a single-byte character.
        if (byte & 0x80) {
            if (i + 1 >= walk.size()) return false;
            ++i;
        } else if (walk[i] == '*') {
            lastStar = i;
        } else {
            return false;
        }
    }
    // A star followed by at most two characters swallows them, since they may be an ending that
    // the stem lacks: 東*く has 3 bytes from the star on and becomes 東*.
    if (lastStar != std::string::npos && walk.size() - lastStar <= 6) {
        walk.resize(lastStar + 1);
        return true;
    }
    // 0xA4 is the lead byte of the hiragana row in EUC-JP. Looking 2 and 4 bytes back from the end
    // lands on lead bytes, because a star that near the end has already been dealt with above.
    const auto hiragana = [&](std::size_t at) {
        return at + 1 < walk.size() && static_cast<unsigned char>(walk[at]) == 0xA4;
    };
    // At most two hiragana are cut and at least one character stays: 書く (4 bytes) loses 2 and
    // gives 書*, 食べる (6 bytes) loses 4 and gives 食*. A single kana is left whole.
    if (walk.size() > 2 && hiragana(walk.size() - 2)) {
        const std::size_t cut = walk.size() > 4 && hiragana(walk.size() - 4) ? 4 : 2;
        walk.resize(walk.size() - cut);
        walk += '*';
        return true;
    }
    // Reached when no hiragana was cut, so the star taken off at the start has to be put back: 書*
    // stays 書*.
    if (trailingStar) walk += '*';
    return true;
}

}  // namespace je::listdic
