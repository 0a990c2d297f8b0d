/*
 * Holds the fixed vocabulary of Japanese-to-English entries as functions over constant tables,
 * with no state that changes. A source part of speech selects attribute names, and a name together
 * with that part of speech selects the allowed values and the default. The source part of speech
 * also selects the lowercase translation parts of speech, which key the translation attributes in
 * the same way. The ForUI functions turn a stored code into the label to show. Unknown names are
 * not errors: they fall through to a last return, such as an empty string or a list holding one
 * blank.
 */
#include "je-server/browsing/je_vocabulary.h"

#include <algorithm>
#include <utility>

namespace je {

namespace {

// Compares whole strings exactly, so case and inner spaces count: u"noun" does not match u"Noun".
bool OneOf(std::u16string_view value, std::initializer_list<std::u16string_view> names) {
    return std::find(names.begin(), names.end(), value) != names.end();
}

// A list with one blank string, not an empty list, so a caller that fills a choice from it still
// gets one item.
const NameList kEmptyOnly{u""};

}  // namespace

// These spellings are the keys that the functions below compare against, so a renamed part of
// speech has to change throughout. Conjunction, Prefix, Article and Special have no source
// attributes and no Japanese name in EnglishToJapanesePOS.
const NameList& SourcePOSNames() {
    static const NameList names{u"Noun",      u"ProperNoun",      u"Verb",
                                u"SahenNoun", u"Adjective",       u"Nominal Adjective",
                                u"Adverb",    u"Counting Suffix", u"Determiner",
                                u"Function",  u"Conjunction",     u"Prefix",
                                u"Article",   u"Special"};
    return names;
}

// These names are capitalized, while TranslationPOSNamesFor returns lowercase ones and the
// translation attribute functions compare lowercase. The two sets are not interchangeable: u"Noun"
// passed to TranslationAttrNames gives only the blank item.
const NameList& TranslationPOSNames() {
    static const NameList names{u"Noun",     u"Verb",    u"Adjective",
                                u"Adverb",   u"Article", u"Counting Suffix",
                                u"Function", u"Unknown"};
    return names;
}

// The argument is a source part of speech, although the names returned are those of English forms.
// Mixed classes join two lists: SahenNoun gets the two noun forms followed by the five verb forms,
// seven in all, and the adjective classes get three adjective forms followed by three adverb
// forms.
NameList TranslationInflectionNames(std::u16string_view pos) {
    const NameList verb{u"Infinitive", u"Past", u"Past Participle", u"3rd Person",
                        u"Present Participle"};
    const NameList adverb{u"Adverb Base Form", u"Adverb Comparitive", u"Adverb Superlative"};
    const NameList adjective{u"Adjective Base Form", u"Adjective Comparitive",
                             u"Adjective Superlative"};
    if (OneOf(pos, {u"Noun", u"ProperNoun"})) return {u"Singular", u"Plural"};
    if (pos == u"SahenNoun") {
        NameList names{u"Singular", u"Plural"};
        names.insert(names.end(), verb.begin(), verb.end());
        return names;
    }
    if (pos == u"Verb") return verb;
    if (OneOf(pos, {u"Adjective", u"Nominal Adjective"})) {
        NameList names = adjective;
        names.insert(names.end(), adverb.begin(), adverb.end());
        return names;
    }
    if (pos == u"Adverb") return adverb;
    if (pos == u"Determiner") return adjective;
    // Everything not handled above, such as Function, Counting Suffix or an unknown name, has a
    // single form.
    return {u"Base Form"};
}

std::u16string EnglishToJapanesePOS(std::u16string_view english) {
    static const std::pair<std::u16string_view, std::u16string_view> table[] = {
        {u"Noun", u"名詞"},         {u"ProperNoun", u"固有名詞"},
        {u"Verb", u"動詞"},         {u"SahenNoun", u"サ変名詞"},
        {u"Adjective", u"形容詞"},  {u"Nominal Adjective", u"形容動詞"},
        {u"Adverb", u"副詞"},       {u"Counting Suffix", u"接尾助数詞"},
        {u"Determiner", u"連体詞"}, {u"Function", u"機能詞"},
    };
    for (const auto& [from, to] : table)
        if (from == english) return std::u16string(to);
    // No match gives an empty string, so the caller can tell that there is no Japanese name.
    return {};
}

// Several Japanese classes fold into one English name, so a round trip can lose detail: 地名 becomes
// ProperNoun, which EnglishToJapanesePOS turns into 固有名詞. サ変動詞 counts as Verb, while サ変名詞 has its
// own class.
std::u16string JapaneseToEnglishPOS(std::u16string_view japanese) {
    if (japanese == u"名詞") return u"Noun";
    if (OneOf(japanese, {u"固有名詞", u"地名", u"企業名", u"名前", u"姓"})) return u"ProperNoun";
    if (OneOf(japanese,
              {u"動詞", u"五段動詞", u"上一段動詞", u"下一段動詞", u"サ変動詞", u"カ変動詞"}))
        return u"Verb";
    static const std::pair<std::u16string_view, std::u16string_view> rest[] = {
        {u"サ変名詞", u"SahenNoun"},
        {u"形容詞", u"Adjective"},
        {u"形容動詞", u"Nominal Adjective"},
        {u"副詞", u"Adverb"},
        {u"接尾助数詞", u"Counting Suffix"},
        {u"連体詞", u"Determiner"},
        {u"機能詞", u"Function"},
        {u"接頭", u"Prefix"},
        {u"接続詞", u"Conjunction"},
    };
    for (const auto& [from, to] : rest)
        if (from == japanese) return std::u16string(to);
    // Unlike the opposite direction, an unknown or empty name yields a usable part of speech and
    // not an empty string.
    return u"Special";
}

const NameList& LookupOns() {
    static const NameList names{u"SourceText"};
    return names;
}
const NameList& LookupModes() {
    static const NameList names{u"StartsWith", u"ExactMatch", u"RoughMatch", u"AllEntries"};
    return names;
}
// Not the same set as SourcePOSNames: AnyPOS and Suffix appear only here, and Conjunction, Prefix,
// Article and Special are left out.
const NameList& LookupPOSes() {
    static const NameList names{u"AnyPOS",    u"Noun",       u"ProperNoun",        u"Verb",
                                u"SahenNoun", u"Adjective",  u"Nominal Adjective", u"Adverb",
                                u"Suffix",    u"Determiner", u"Counting Suffix",   u"Function"};
    return names;
}

// Every name returned here has a matching row in SourceAttrRows for that part of speech. A name
// added without a row would offer only the blank value and have an empty default.
NameList SourceAttrNames(std::u16string_view pos) {
    if (pos == u"Noun") return {u"登録", u"意味", u"で前", u"に前"};
    if (pos == u"ProperNoun") return {u"登録", u"意味", u"で前", u"に前", u"種類", u"姓別"};
    if (pos == u"Verb") return {u"登録", u"種類", u"受身", u"可能", u"意思性", u"ている"};
    if (pos == u"SahenNoun")
        return {u"登録",   u"意味", u"受身", u"可能",  u"意思性",
                u"ている", u"で前", u"に前", u"名概念"};
    if (OneOf(pos, {u"Adjective", u"Counting Suffix", u"Determiner"})) return {u"登録"};
    if (OneOf(pos, {u"Nominal Adjective", u"Adverb"})) return {u"登録", u"種類"};
    if (pos == u"Function") return {u"登録", u"修飾"};
    return kEmptyOnly;
}

namespace {

// One attribute with its choices. The same name can have several rows when its values depend on
// the part of speech, as 種類 does.
struct SourceAttrRow {
    std::u16string_view name;
    std::u16string_view pos;  // empty: any
    NameList values;
    // Need not be one of the values: 種類 for Verb lists no blank, yet its default is empty, which
    // SourceAttributeForUI shows as 自動推定.
    std::u16string_view defaultValue;
};

const std::vector<SourceAttrRow>& SourceAttrRows() {
    static const std::vector<SourceAttrRow> rows{
        {u"意味",
         u"",
         {u"", u"人", u"組織", u"動物", u"植物", u"物", u"手段", u"場所", u"時間", u"属性", u"部分",
          u"概念", u"行為"},
         u""},
        {u"登録", u"", {u"マージ", u"独立"}, u"マージ"},
        {u"で前", u"", {u"", u"on", u"in", u"by", u"with", u"at", u"副詞"}, u""},
        {u"に前", u"", {u"", u"to", u"in", u"on", u"at", u"副詞"}, u""},
        {u"種類", u"ProperNoun", {u"姓", u"名", u"地名", u"企業名", u"その他"}, u"姓"},
        {u"姓別", u"", {u"男", u"女"}, u"男"},
        {u"種類", u"Verb", {u"五段", u"一段", u"カ変", u"サ変"}, u""},
        {u"受身", u"", {u"可", u"不可"}, u"可"},
        {u"可能", u"", {u"可", u"不可"}, u"不可"},
        {u"意思性", u"", {u"有", u"無"}, u"有"},
        {u"ている", u"", {u"現在形", u"進行形", u"完了形"}, u"進行形"},
        {u"名概念", u"", {u"動作", u"もの", u"両方"}, u"動作"},
        {u"種類", u"Nominal Adjective", {u"", u"タルト型"}, u""},
        {u"種類", u"Adverb", {u"", u"程度"}, u""},
        {u"修飾", u"", {u"名詞名詞", u"名詞動詞", u"動詞名詞", u"動詞動詞"}, u""},
    };
    return rows;
}

// The first matching row wins, so a row for any part of speech placed ahead of a specific one with
// the same name would hide it. For 種類 with Adverb, the ProperNoun, Verb and Nominal Adjective rows
// are passed over before the Adverb row matches. The pointer refers to the static table and stays
// valid.
const SourceAttrRow* FindSourceAttrRow(std::u16string_view pos, std::u16string_view name) {
    for (const SourceAttrRow& row : SourceAttrRows())
        if (row.name == name && (row.pos.empty() || row.pos == pos)) return &row;
    return nullptr;
}

}  // namespace

// Does not check that the part of speech lists the attribute: a row with an empty pos answers for
// any, so 意味 returns its values even for Verb.
NameList SourceAttrValues(std::u16string_view pos, std::u16string_view name) {
    const SourceAttrRow* row = FindSourceAttrRow(pos, name);
    return row ? row->values : kEmptyOnly;
}

std::u16string SourceAttrDefaultValue(std::u16string_view pos, std::u16string_view name) {
    const SourceAttrRow* row = FindSourceAttrRow(pos, name);
    // An unknown attribute and one whose default is blank both give an empty string; a caller
    // cannot tell them apart by the result.
    return row ? std::u16string(row->defaultValue) : std::u16string();
}

// The lowercase results are the keys for TranslationAttrNames and TranslationAttrValues. A class
// that can be translated in two ways gets both, such as noun and verb for SahenNoun.
NameList TranslationPOSNamesFor(std::u16string_view pos) {
    if (OneOf(pos, {u"Noun", u"ProperNoun"})) return {u"noun"};
    if (pos == u"Verb") return {u"verb"};
    if (pos == u"SahenNoun") return {u"noun", u"verb"};
    if (OneOf(pos, {u"Adjective", u"Nominal Adjective"})) return {u"adjective", u"adverb"};
    if (pos == u"Adverb") return {u"adverb"};
    if (pos == u"Counting Suffix") return {u"quant"};
    if (pos == u"Determiner") return {u"adjective", u"det"};
    if (pos == u"Function") return {u"function"};
    return kEmptyOnly;
}

NameList TranslationAttrNames(std::u16string_view pos) {
    if (pos == u"noun") return {u"発音", u"活用語", u"複数形", u"所有格", u"冠詞"};
    if (pos == u"verb")
        return {u"発音", u"活用語", u"三単現", u"現在分", u"過過分", u"副詞辞", u"副詞補"};
    if (OneOf(pos, {u"adjective", u"adverb"})) return {u"発音", u"活用語", u"比較", u"修飾"};
    if (pos == u"quant") return {u"複数形"};
    // Reached by det and function as well as by unknown names, so these translations have no named
    // attributes.
    return kEmptyOnly;
}

// The name decides first; the part of speech matters only for 修飾. 英品詞 is answered here although
// TranslationAttrNames does not list it.
NameList TranslationAttrValues(std::u16string_view pos, std::u16string_view name) {
    if (name == u"英品詞")
        return {u"noun", u"verb", u"adjective", u"adverb", u"quant", u"det", u"function"};
    if (name == u"発音") return {u"", u"V", u"C"};
    if (OneOf(name, {u"活用語", u"副詞辞", u"副詞補"})) return kEmptyOnly;
    // A value made only of slashes stands for forms written out by hand. One slash takes one form,
    // as in "/children", and two take two, as in "/went/gone"; TranslationAttributeForUI splits
    // them the same way.
    if (name == u"複数形") return {u"", u"S", u"ES", u"IES", u"VES", u"U", u"/", u"O", u"P"};
    if (name == u"所有格") return {u"", u"'s", u"'"};
    if (name == u"冠詞") return {u"", u"THE", u"無"};
    if (name == u"三単現") return {u"", u"S", u"ES", u"IES", u"/"};
    if (name == u"現在分") return {u"", u"ING", u"D", u"YING", u"Z", u"KING", u"/"};
    if (name == u"過過分") return {u"", u"ED", u"D", u"IED", u"KED", u"Z", u"//"};
    if (name == u"比較") return {u"", u"ER", u"R", u"M", u"I", u"F", u"N", u"//"};
    if (name == u"修飾" && pos == u"adjective") return {u"前置", u"前置定冠詞", u"後置"};
    if (name == u"修飾" && pos == u"adverb") return {u"", u"文頭", u"主語後", u"文末"};
    return kEmptyOnly;
}

// The adjective 修飾 list has no blank choice, so it needs a real default; every other attribute
// starts empty.
std::u16string TranslationAttrDefaultValue(std::u16string_view pos, std::u16string_view name) {
    return name == u"修飾" && pos == u"adjective" ? u"前置" : u"";
}

std::u16string SourceAttributeForUI(std::u16string_view pos, std::u16string_view name,
                                    std::u16string_view value) {
    // A stored value is its own label, so only a blank needs wording. For 種類 with Adverb, u"程度" is
    // returned unchanged and a blank becomes 程度を表さない.
    if (!value.empty()) return std::u16string(value);
    if (name == u"種類" && pos == u"Nominal Adjective") return u"ダ型";
    if (name == u"種類" && pos == u"Adverb") return u"程度を表さない";
    return u"自動推定";
}

namespace {

constexpr std::u16string_view kRegular = u"規則変化";
constexpr std::u16string_view kAutomatic = u"自動推定";

// The text after the first "/", when there is one.
bool AfterFirstSlash(std::u16string_view value, std::u16string& out) {
    const std::size_t slash = value.find(u'/');
    // Here and in TwoForms, out is written only on success, so callers read it only when the
    // result is true.
    if (slash == std::u16string_view::npos) return false;
    out = value.substr(slash + 1);
    return true;
}

// "/first/second" as "first, second", when there is a second slash.
bool TwoForms(std::u16string_view value, std::u16string& out) {
    const std::size_t first = value.find(u'/');
    if (first == std::u16string_view::npos) return false;
    const std::size_t second = value.find(u'/', first + 1);
    // One slash is not enough: "/went" fails here, and the caller then shows the regular label.
    if (second == std::u16string_view::npos) return false;
    // "/went/gone" has slashes at 0 and 5, which gives "went" and "gone", joined as "went, gone".
    out = std::u16string(value.substr(first + 1, second - first - 1)) + u", " +
          std::u16string(value.substr(second + 1));
    return true;
}

// The decimal number at the start (leading blanks allowed); 0 when none.
long LeadingNumber(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    long n = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        n = n * 10 + (text[i] - u'0');
        // Stopping past a million keeps the sum from overflowing: n is at most 1000000 before a
        // step, so it never exceeds 10000009, which fits a 32-bit long.
        if (n > 1000000) break;
    }
    return negative ? -n : n;
}

// Finds the word of a translation that inflects. The value is a word number counted from 1; blank,
// zero, negative or non-numeric values mean the last word. For "look up to", "2" gives "up" and a
// blank gives "to".
std::u16string InflectingWord(std::u16string_view text, std::u16string_view value) {
    const std::size_t begin = text.find_first_not_of(u' ');
    if (begin == std::u16string_view::npos) return std::u16string(kAutomatic);
    // Trimming both ends keeps word 1 at the first real word and makes the search for the last
    // space find a real last word.
    text = text.substr(begin, text.find_last_not_of(u' ') - begin + 1);
    const long n = value.empty() ? 0 : LeadingNumber(value);
    if (n > 0) {
        std::size_t start = 0;
        for (long word = 1;; ++word) {
            const std::size_t space = text.find(u' ', start);
            // A number past the end stops at the last word: "9" on "look up to" gives "to".
            if (word == n || space == std::u16string_view::npos)
                return std::u16string(text.substr(start, space == std::u16string_view::npos
                                                             ? std::u16string_view::npos
                                                             : space - start));
            start = space + 1;
        }
    }
    const std::size_t last = text.rfind(u' ');
    return std::u16string(last == std::u16string_view::npos ? text : text.substr(last + 1));
}

}  // namespace

std::u16string TranslationAttributeForUI(std::u16string_view text, std::u16string_view pos,
                                         std::u16string_view name, std::u16string_view value) {
    std::u16string out;
    // Any value other than blank and V is labelled as a consonant, not just C.
    if (name == u"発音") return value.empty() ? u"自動推定" : value == u"V" ? u"母音" : u"子音";
    if (name == u"活用語") return InflectingWord(text, value);
    if (name == u"複数形") {
        if (OneOf(value, {u"", u"S", u"ES", u"IES", u"VES"})) return std::u16string(kRegular);
        if (value == u"U") return u"単複同形";
        if (value == u"O") return u"常に単数形";
        if (value == u"P") return u"常に複数形";
        // A written-out plural such as "/children" shows as "children". A code that is neither
        // listed above nor holds a slash gives an empty label.
        return AfterFirstSlash(value, out) ? out : std::u16string();
    }
    if (name == u"所有格")
        return OneOf(value, {u"'s", u"'"}) ? std::u16string(value) : std::u16string(kAutomatic);
    if (name == u"冠詞")
        return value == u"THE" ? u"常に the" : value == u"無" ? u"冠詞なし" : u"自動推定";
    // The regular codes hold no slash.
    if (name == u"三単現" || name == u"現在分")
        return AfterFirstSlash(value, out) ? out : std::u16string(kRegular);
    // This attribute carries two forms, so both slashes are required; codes such as ED hold none
    // and show as regular.
    if (name == u"過過分") return TwoForms(value, out) ? out : std::u16string(kRegular);
    if (name == u"副詞辞" || name == u"副詞補")
        return value.empty() ? u"なし" : std::u16string(value);
    if (name == u"比較") {
        // M and N need their own wording and are tested first, since without slashes they would
        // otherwise show as regular. "/better/best" becomes "better, best", while ER, like a
        // blank, ends at the regular label.
        if (value == u"M") return u"more / most";
        if (value == u"N") return u"変化しない";
        return TwoForms(value, out) ? out : std::u16string(kRegular);
    }
    // Only the adverb's blank 修飾 has this label; for an adjective a blank falls through to 自動推定
    // below.
    if (name == u"修飾" && pos == u"adverb") return value.empty() ? u"前置" : std::u16string(value);
    // An attribute without its own rule shows its stored value unchanged.
    return value.empty() ? std::u16string(kAutomatic) : std::u16string(value);
}

}  // namespace je
