/*
 * Parses one EUC line of the form headword;part of speech;attributes;translations;kaku{case frame}
 * into a FlatRecord and gathers numbered messages about its faults. flat_entry_check drives the
 * work: SplitFields cuts the line, ReadGroups and ReadTranslations read the pairs and the English
 * side, and SourceAttributes, Conjugate and ReadCaseFrame complete the Japanese side. The order
 * matters, because Conjugate needs the headword and morphPos to be set already. A helper that
 * returns false ends the parsing, while other faults just add a message so that more of them can
 * be found. Any message at all makes the line fail.
 */
#include "je-engine/libs/flat-entries/flat_entry_check.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "je-engine/base/char_codes.h"
#include "je-engine/base/engine_error.h"
#include "je-engine/base/wildcard.h"
#include "je-engine/entries/word_forms.h"
#include "je-engine/rules/euc_text.h"

namespace je::flat {
namespace {

// Sizes are in bytes of EUC text, so a two-byte character counts twice. kKeptGroups is the
// exception: it counts attribute pairs.
constexpr std::size_t kAttributesLimit = 500;
constexpr std::size_t kTranslationsLimit = 1000;
constexpr std::size_t kEnglishLimit = 131;
constexpr std::size_t kNameLimit = 18;
constexpr std::size_t kValueLimit = 82;
constexpr std::size_t kKeptGroups = 39;
constexpr std::size_t kMarkerLimit = 14;
constexpr int kErrorData = 400;
constexpr int kErrorHeadwordCharacters = 414;

constexpr auto E = &EucLiteral;

constexpr auto Pair = &attribute_pair;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Skips blanks and ideographic spaces.
std::size_t SkipSpace(std::string_view text, std::size_t at) {
    while (at < text.size()) {
        if (IsBlank(text[at])) {
            ++at;
        } else if (text.substr(at, 2) == "\xA1\xA1") {
            // An ideographic space is the byte pair A1 A1 in EUC and is passed over whole.
            at += 2;
        } else {
            break;
        }
    }
    return at;
}

struct Fields {
    std::string headword, pos, attributes, translations, caseFrame;
    // Kept apart from the text because "kaku{}" is a case frame with empty content, and its mere
    // presence decides the record's kind.
    bool hasCaseFrame = false;
};

// The field split; false when the line cannot be read further.
bool SplitFields(std::string_view text, FlatRecord& record, MessageList& messages, Fields& out) {
    std::size_t at = 0;
    // Headword.
    for (;; ++at) {
        // The end of the text before any ";" is message 9, which also covers an empty line.
        if (at == text.size()) {
            messages.Add(9);
            return false;
        }
        const char c = text[at];
        if (c == ';') break;
        // Markers count in the first two bytes only, so "*-" may stand together before the word.
        // Both are skipped, and "*" alone changes the record. Further on, either character is an
        // ASCII byte in the headword and gives message 8.
        if (at < 2 && (c == '*' || c == '-')) {
            if (c == '*') record.replace = true;
            continue;
        }
        if (!is_high(c)) {
            messages.Add(8);
            return false;
        }
        out.headword += c;
    }
    ++at;
    if (out.headword.empty()) {
        messages.Add(6);
        return false;
    }
    // Reading goes on after this message and the next one, so later faults are reported too; the
    // line fails at the end because a message exists.
    if (out.headword.size() > kHeadwordLimit) messages.Add(7);
    // The markers are not part of the word: what is left is two-byte characters.
    if (out.headword.size() % 2 != 0) messages.Add(8);

    // Part of speech; a line may end after one of one or two characters.
    at = SkipSpace(text, at);
    for (;; ++at) {
        if (at == text.size()) {
            // Four bytes are two characters, as in "猫;名詞". Such a line returns true with the later
            // fields empty, and flat_entry_check then adds message 1 for the missing English. An
            // empty or longer part of speech here is message 21.
            if (out.pos.empty() || out.pos.size() > 4) {
                messages.Add(21);
                return false;
            }
            return true;
        }
        if (text[at] == ';') break;
        if (!is_high(text[at])) {
            messages.Add(21);
            return false;
        }
        out.pos += text[at];
    }
    ++at;
    if (out.pos.empty()) out.pos = E("名詞");

    // Attributes: parenthesised groups up to ";".
    at = SkipSpace(text, at);
    {
        int depth = 0;
        // Set when the attributes cannot be used as a whole. The scan still runs to the closing
        // ";", so the translations behind it are checked as well.
        bool dropped = false;
        std::size_t start = at;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            // A ";" inside parentheses belongs to the attributes. An unclosed "(" therefore
            // swallows the separators and the scan reaches the end of the text, which is how
            // message 42 comes about.
            if (c == ';' && depth == 0) break;
            if (c == '(') {
                // Groups may not be nested here, unlike in the translations field.
                if (depth > 0) {
                    messages.Add(40);
                    dropped = true;
                }
                ++depth;
            } else if (c == ')') {
                if (depth == 0) {
                    messages.Add(40);
                    dropped = true;
                } else {
                    --depth;
                }
            }
        }
        if (at == text.size() && depth > 0) {
            messages.Add(42);
            return false;
        }
        // The parentheses are balanced but no ";" followed, so there is no translations field to
        // read.
        if (at == text.size()) {
            messages.Add(5);
            return false;
        }
        if (at - start > kAttributesLimit) {
            messages.Add(41);
            dropped = true;
        }
        if (!dropped) out.attributes = text.substr(start, at - start);
        ++at;
    }

    // Translations: up to the first ";" neither escaped nor inside parentheses.
    at = SkipSpace(text, at);
    {
        int depth = 0;
        const std::size_t start = at;
        for (; at < text.size(); ++at) {
            const char c = text[at];
            // The byte after a backslash is passed over unseen, so "\;" does not end the field and
            // "\(" does not change the depth. The backslashes stay in the field; ReadEnglish
            // removes them later.
            if (c == '\\' && at + 1 < text.size()) {
                ++at;
                continue;
            }
            if (is_high(c) && at + 1 < text.size()) {
                ++at;
                continue;
            }
            if (c == ';' && depth == 0) break;
            if (c == '(') ++depth;
            if (c == ')') {
                if (depth == 0) {
                    messages.Add(39);
                    return false;
                }
                --depth;
            }
        }
        // In "cat((英品詞 noun);" one parenthesis stays open, the ";" is taken as part of the group
        // and the text ends at depth 1.
        if (depth > 0) {
            messages.Add(38);
            return false;
        }
        out.translations = text.substr(start, at - start);
        if (out.translations.size() > kTranslationsLimit) {
            messages.Add(2);
            return false;
        }
        if (out.translations.empty()) {
            messages.Add(1);
            return false;
        }
        // The closing ";" is stepped over if present; a line that ends with its translations is
        // complete without it.
        if (at < text.size()) ++at;
    }

    // The case frame, when one follows.
    at = SkipSpace(text, at);
    if (at == text.size()) return true;
    const std::string_view rest = text.substr(at);
    if (!rest.starts_with("kaku")) {
        messages.Add(43);
        return false;
    }
    if (!rest.starts_with("kaku{")) {
        messages.Add(45);
        return false;
    }
    const std::size_t close = rest.find('}');
    if (close == std::string_view::npos) {
        // Five bytes mean the line stops right after "kaku{", which is message 44. With more text
        // and no "}" it is 45. Both return true, so the rest of the entry is still checked, but
        // hasCaseFrame stays false.
        messages.Add(rest.size() == 5 ? 44 : 45);
        return true;
    }
    // The five bytes of "kaku{" are left out: for "kaku{[を]=obj}" the frame is "[を]=obj".
    out.caseFrame = rest.substr(5, close - 5);
    out.hasCaseFrame = true;
    std::string_view after = rest.substr(close + 1);
    // One comma and any blanks may follow the "}"; anything else is message 46.
    if (after.starts_with(",")) after.remove_prefix(1);
    while (!after.empty() && IsBlank(after.front())) after.remove_prefix(1);
    if (!after.empty()) messages.Add(46);
    return true;
}

// One "(name value)" group at `at` (its "(" already passed) up to ")": name
// and value with the value rules of the name. false when it cannot be read.
bool ReadGroup(std::string_view text, std::size_t& at, std::string& name, std::string& value) {
    name.clear();
    value.clear();
    at = SkipSpace(text, at);
    while (at < text.size() && !IsBlank(text[at]) && text[at] != ')' &&
           text.substr(at, 2) != "\xA1\xA1") {
        // Both bytes are taken together to keep the ideographic-space test aligned. Otherwise a
        // second byte A1 followed by a first byte A1 could be taken for a space in the middle of
        // the name.
        if (is_high(text[at]) && at + 1 < text.size()) name += text[at++];
        name += text[at++];
    }
    at = SkipSpace(text, at);
    // Values of these names keep inner blanks and the backslashes of escapes. For other names
    // unescaped blanks vanish, so "a b" becomes "ab", and an escaped byte is kept without its
    // backslash.
    static const std::vector<std::string> kKeepBlanks = {
        E("副詞補"), E("副詞辞"), E("過過分"), E("現在分"), E("三単現"), E("比較"), E("複数形")};
    const bool keepBlanks =
        std::find(kKeepBlanks.begin(), kKeepBlanks.end(), name) != kKeepBlanks.end();
    bool quoted = at < text.size() && text[at] == '"';
    if (quoted) ++at;
    // Length of the value just after the last escaped byte. Trimming stops there: in a value of
    // "a", an escaped blank and a plain blank, the plain one goes and the escaped one stays.
    std::size_t escapedEnd = 0;
    for (;; ++at) {
        if (at >= text.size()) return false;
        const char c = text[at];
        if (c == '\\' && at + 1 < text.size()) {
            if (keepBlanks) value += c;
            value += text[++at];
            escapedEnd = value.size();
            continue;
        }
        if (is_high(c) && at + 1 < text.size()) {
            value += c;
            value += text[++at];
            continue;
        }
        // This holds inside quotes too, so a ")" in a value has to be escaped.
        if (c == ')') break;
        if (IsBlank(c) && !keepBlanks) continue;
        value += c;
    }
    ++at;
    if (keepBlanks)
        while (value.size() > escapedEnd && IsBlank(value.back())) value.pop_back();
    // The closing quote is removed last, after trailing blanks are gone, and only when the value
    // also began with one.
    if (quoted && !value.empty() && value.back() == '"') value.pop_back();
    // By now `at` is behind the ")", even when false is returned for a missing name or a size over
    // the limit. An empty value is accepted here and left to attr_check.
    return !name.empty() && name.size() <= kNameLimit && value.size() <= kValueLimit;
}

// Attribute groups one after another ("(a b)(c d)"), each checked; faults
// go to the messages with `refused` and `repeated` as their numbers.
void ReadGroups(std::string_view text, AttributeList& list, MessageList& messages, int refused,
                int repeated, std::size_t limit) {
    std::size_t at = 0;
    while (true) {
        at = SkipSpace(text, at);
        if (at >= text.size()) return;
        if (text[at] != '(') {
            // Text outside parentheses cannot be split into pairs, so the whole remainder goes
            // into one message and reading stops.
            messages.Add(refused, text.substr(at));
            return;
        }
        const std::size_t start = at++;
        std::string name, value;
        if (!ReadGroup(text, at, name, value)) {
            messages.Add(refused, text.substr(start, at - start));
            return;
        }
        // A pair that was read but is not acceptable costs only itself; the groups after it are
        // still read.
        if (!attr_check(name, value)) {
            messages.Add(refused, Pair(name, value));
            continue;
        }
        // The first value wins. For translations the list may already hold pairs of an earlier
        // call, so a repeat is also found across neighbouring groups.
        if (std::any_of(list.begin(), list.end(), [&](const auto& i) { return i.name == name; })) {
            messages.Add(repeated, Pair(name, value));
            continue;
        }
        // Pairs beyond the limit are checked like the others but not kept.
        if (list.size() < limit) list.push_back({name, value, false});
    }
}

// Gives the English part of speech when a translation names none. The names up to 連体詞 are answered
// silently. For those beginning with 形容 and for names not listed the choice is reported with 2006,
// so parsing continues with it but the line fails.
std::string EnglishOfJapanese(std::string_view pos, MessageList& messages) {
    if (pos == E("接尾助数詞") || pos == E("数量詞")) return "quant";
    if (pos == E("機能詞")) return "function";
    if (pos == E("動詞")) return "verb";
    if (pos == E("名詞") || pos == E("固有名詞")) return "noun";
    if (pos == E("副詞")) return "adverb";
    if (pos == E("連体詞")) return "adjective";
    if (pos.starts_with(E("形容"))) {
        messages.Add(2006, "adjective");
        return "adjective";
    }
    messages.Add(2006, "noun");
    return "noun";
}

// Compares the flat names such as "noun", not the stored codes. A Japanese name that is not listed
// puts no limit on the English one. 名詞 with "verb" is refused; a name beginning with サ変 allows it.
bool PosPairAllowed(std::string_view pos, std::string_view english) {
    auto any = [&](std::initializer_list<const char*> allowed) {
        return std::any_of(allowed.begin(), allowed.end(),
                           [&](const char* a) { return english == a; });
    };
    if (pos == E("接尾助数詞") || pos == E("数量詞")) return any({"quant"});
    if (pos == E("機能詞")) return any({"function"});
    if (pos == E("動詞")) return any({"adjective", "verb"});
    if (pos == E("名詞")) return any({"noun", "adjective", "nam"});
    if (pos == E("固有名詞")) return any({"noun", "nam"});
    if (pos == E("副詞")) return any({"adverb"});
    if (pos == E("連体詞")) return any({"adjective", "det"});
    if (pos.starts_with(E("形容"))) return any({"adjective", "verb", "adverb"});
    // The names above are compared whole, so 名詞 does not catch a longer name; here the beginning
    // is enough.
    if (pos.starts_with(E("サ変"))) return any({"noun", "verb", "adjective", "nam"});
    return true;
}

// Reads the English text of one translation at `at`: escapes taken as they
// are, blanks normalised. 0, or a message number that fails the line.
int ReadEnglish(std::string_view text, std::size_t& at, std::string& english,
                MessageList& messages) {
    english.clear();
    bool any = false;
    for (; at < text.size(); ++at) {
        char c = text[at];
        if (c == '\\' && at + 1 < text.size()) {
            // An escaped byte skips the separator and blank tests, so "a\/b" becomes "a/b", but it
            // still has to pass the range test below.
            c = text[++at];
        } else if (c == '(' || c == '/') {
            // `at` stays on the "(" or "/", where ReadTranslations goes on.
            break;
        } else if (IsBlank(c)) {
            // Leading blanks are dropped and a run becomes one, so "  big   cat" is read as "big
            // cat".
            if (!english.empty() && english.back() != ' ') english += ' ';
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        // Printable ASCII alone is accepted. For a high byte the next one is shown as well, so
        // that the message holds a whole two-byte character.
        if (byte < 0x20 || byte >= 0x7F) {
            char shown[8];
            if (byte >= 0x80 && at + 1 < text.size())
                std::snprintf(shown, sizeof shown, "[%c%c]", c, text[at + 1]);
            else
                std::snprintf(shown, sizeof shown, "[%c]", c);
            messages.Add(2003, shown);
            return 2003;
        }
        english += c;
        any = true;
    }
    while (!english.empty() && english.back() == ' ') english.pop_back();
    // A text of nothing but an escaped blank sets `any` but is trimmed to nothing, hence the
    // second test.
    if (!any || english.empty()) {
        messages.Add(47);
        return 47;
    }
    // Too long a text is reported, yet 0 is returned, so the attributes and the translations that
    // follow are still read.
    if (english.size() > kEnglishLimit) messages.Add(2001, english);
    std::size_t word = 0;
    for (char c : english) {
        // Counts the bytes since the last blank; the report is made once, for the first word that
        // is too long.
        word = c == ' ' ? 0 : word + 1;
        if (word > kEnglishLimit) {
            messages.Add(2002, english);
            break;
        }
    }
    return 0;
}

// The translations field; false when a fault ends the line.
bool ReadTranslations(std::string_view text, std::string_view pos, FlatRecord& record,
                      MessageList& messages) {
    std::size_t at = 0;
    while (true) {
        while (at < text.size() && (IsBlank(text[at]) || text[at] == '/')) ++at;
        // Separators are skipped as a run, so "a//b" and a slash at the end give no empty
        // translation and no message.
        if (at >= text.size()) return true;
        std::string english;
        if (ReadEnglish(text, at, english, messages) != 0) return false;
        // Attribute groups: "((a b)(c d))" as the lister writes them, or "(a b)(c d)".
        AttributeList attrs;
        while (at < text.size() && text[at] == '(') {
            // SplitFields let only balanced parentheses through and `at` is on a "(", so the count
            // rises to 1 before it can fall and the scan ends on the matching ")".
            std::size_t depth = 0, end = at;
            for (; end < text.size(); ++end) {
                if (text[end] == '\\') {
                    ++end;
                    continue;
                }
                if (text[end] == '(') ++depth;
                if (text[end] == ')' && --depth == 0) break;
            }
            const std::string_view group = text.substr(at, end - at + 1);
            // For "((a b)(c d))" the inner text starts with "(" and is passed on without its
            // wrapper. For "(a b)" it does not, so the group itself is passed, as ReadGroups
            // expects the parentheses.
            const std::string_view inner = group.substr(1, group.size() - 2);
            const std::size_t first = SkipSpace(inner, 0);
            ReadGroups(first < inner.size() && inner[first] == '(' ? inner : group, attrs, messages,
                       2004, 2005, kMaxAttributes);
            at = end + 1;
        }
        FlatTranslation* slot = record.NextFree();
        if (slot == nullptr) {
            // More than the record holds: refused rather than cut.
            messages.Add(2001, english);
            return false;
        }
        // Setting bit 0x20 turns an ASCII capital into its small letter, so "Apple" and "apple"
        // both give V. The text is not empty, since ReadEnglish returned 0.
        const char first = static_cast<char>(english[0] | 0x20);
        const char sound = first == 'a' || first == 'e' || first == 'i' || first == 'o' ? 'V' : 'C';
        const std::string* given = attr_list_find(attrs, E("英品詞"));
        const std::string englishPos = given ? *given : EnglishOfJapanese(pos, messages);
        std::string code, codes, argument;
        if (const int fault = english_pos_to_code(englishPos, attrs, code)) {
            // The result of english_pos_to_code is itself the message number, such as 2007 or
            // 2008.
            messages.Add(fault, englishPos);
            return false;
        }
        if (!PosPairAllowed(pos, englishPos)) {
            messages.Add(2016, englishPos);
            // A forbidden pairing skips this translation alone, while the faults before and after
            // it end the line.
            continue;
        }
        // ReadEnglish has reduced plain runs of blanks to one, so blanks plus one is the word
        // count: "big cat" has 2.
        const int words = static_cast<int>(std::count(english.begin(), english.end(), ' ')) + 1;
        if (translation_codes(code, attrs, words, codes, argument) != 0) {
            messages.Add(2004, argument);
            return false;
        }
        // A single digit such as "1" becomes "1V" or "1C"; a letter or a longer code stays as it
        // is.
        if (codes.size() == 1 && codes[0] >= '0' && codes[0] <= '9') codes += sound;
        // The slot is filled after the last test, so a refused translation leaves nothing in the
        // record.
        slot->text = english;
        slot->englishPos = code;
        slot->properties = codes;
        slot->wordCount = words;
    }
}

// A bare "to" is not in the list. ReadCaseFrame changes it to "tto" before asking.
bool IsCaseLabel(std::string_view label) {
    static const std::vector<std::string_view> kLabels = {
        "about",   "at",      "in",     "into",    "on",   "upon",  "with", "from", "tto",
        "toward",  "through", "along",  "for",     "of",   "outof", "by",   "as",   "over",
        "against", "round",   "around", "between", "onto", "subj",  "obj",  "obj2"};
    return std::find(kLabels.begin(), kLabels.end(), label) != kLabels.end();
}

// Supplies the label when a case item has no "=". The whole marker must match, so a list such as
// "が,を" gets an empty label and needs a written one.
std::string LabelOfMarker(std::string_view marker) {
    static const std::vector<std::pair<const char*, const char*>> kDerived = {
        {"が", "subj"}, {"を", "obj"},    {"に", "tto"},  {"へ", "toward"},
        {"で", "at"},   {"から", "from"}, {"と", "with"}, {"について", "about"}};
    for (const auto& [m, label] : kDerived)
        if (marker == E(m)) return label;
    return {};
}

// Accepts two-byte characters and commas, at most 14 bytes together, commas included. Other single
// bytes and half a character are refused.
bool CaseMarkerSound(std::string_view marker) {
    if (marker.empty() || marker.size() > kMarkerLimit) return false;
    for (std::size_t i = 0; i < marker.size();) {
        if (marker[i] == ',') {
            ++i;
            continue;
        }
        if (!is_high(marker[i]) || i + 1 >= marker.size()) return false;
        i += 2;
    }
    return true;
}

void ReadCaseFrame(std::string frame, FlatRecord& record, MessageList& messages) {
    // The frame is first copied without blanks and with both Japanese commas turned into ",", so
    // the item loop has a single form to handle. Two-byte characters are moved whole to keep the
    // comparisons aligned.
    std::string clean;
    for (std::size_t i = 0; i < frame.size();) {
        const std::string_view two = std::string_view(frame).substr(i, 2);
        if (IsBlank(frame[i])) {
            ++i;
        } else if (two == "\xA1\xA1") {
            i += 2;
        } else if (two == E("、") || two == E("，")) {
            clean += ',';
            i += 2;
        } else if (is_high(frame[i]) && i + 1 < frame.size()) {
            clean += two;
            i += 2;
        } else {
            clean += frame[i++];
        }
    }
    std::vector<FlatCase> cases;
    bool faulty = false;
    std::string_view rest = clean;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view item = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        const std::size_t close = item.find(']');
        // A broken form and an item beyond kMaxCases stop the loop. A bad marker or label below
        // skips to the next item, so several of those can be reported.
        if (!item.starts_with("[") || close == std::string_view::npos ||
            cases.size() == kMaxCases) {
            messages.Add(2020, item);
            faulty = true;
            break;
        }
        FlatCase one;
        // In "[を]=obj" the "]" is at byte 3, so the marker is the two bytes of を and "=obj" is
        // left over.
        one.marker = item.substr(1, close - 1);
        one.internal = one.marker;
        std::string_view after = item.substr(close + 1);
        if (!CaseMarkerSound(one.marker)) {
            messages.Add(2018, one.marker);
            faulty = true;
            continue;
        }
        if (after.starts_with("=")) {
            one.label = after.substr(1);
            if (one.label == "to") one.label = "tto";
            if (!IsCaseLabel(one.label)) {
                messages.Add(2019, one.label);
                faulty = true;
                continue;
            }
        } else if (!after.empty() || (one.label = LabelOfMarker(one.marker)).empty()) {
            messages.Add(2020, item);
            faulty = true;
            continue;
        }
        cases.push_back(std::move(one));
    }
    // All or nothing: after one faulty item the record gets none of the cases.
    if (!faulty) record.cases = std::move(cases);
}

// The stem and stored part of speech from the headword's conjugation; false
// after a message.
bool Conjugate(std::string_view pos, AttributeList& attrs, FlatRecord& record,
               MessageList& messages) {
    // Stays -1 for words that do not conjugate; their stem is the headword unchanged.
    int type = -1;
    if (WildcardMatches(pos, E("動*"))) {
        const std::string* kind = attr_list_find(attrs, E("種類"));
        // 種類 is looked up first, and 活用形 serves when it is absent. A verb with neither cannot be
        // given a stem.
        if (!kind) kind = attr_list_find(attrs, E("活用形"));
        if (!kind) {
            messages.Add(2013);
            return false;
        }
        // The position in this array is the type number handed to conjugation_label, so the order
        // must not change; 4 and 5 are used below for 形 and 容.
        static const std::array<const char*, 4> kKinds{"五段", "一段", "サ変", "カ変"};
        for (int i = 0; i < 4; ++i)
            if (*kind == E(kKinds[i])) type = i;
        if (type < 0) {
            messages.Add(2021, *kind);
            return false;
        }
    } else if (record.morphPos.starts_with(E("形"))) {
        type = 4;
    } else if (record.morphPos.starts_with(E("容"))) {
        std::string& word = record.headword;
        for (const char* copula : {"である", "です", "たり", "なり", "だ"}) {
            const std::string& tail = E(copula);
            // At least two bytes, one character, must remain after the cut. 静かである has 10 bytes and
            // である has 6, so 静か is left. The break keeps a second ending from being removed.
            if (word.size() > tail.size() + 1 && word.ends_with(tail)) {
                word.resize(word.size() - tail.size());
                break;
            }
        }
        type = 5;
    }
    if (type < 0) {
        record.stem = record.headword;
        return true;
    }
    std::string label;
    if (conjugation_label(type, record.headword, record.stem, label) != 0) {
        messages.Add(2021, record.headword);
        return false;
    }
    // The label replaces morphPos, except that 容タ is kept as it is.
    if (type != 5 || record.morphPos != E("容タ")) record.morphPos = label;
    return true;
}

void SourceAttributes(AttributeList& attrs, FlatRecord& record) {
    // Properties are added in the order of this list, not in the order of the line. Names that are
    // absent or convert to nothing are passed over, and nothing is added once the record is full.
    for (const char* name : {"意味", "で前", "に前", "性別", "意志性", "意思性", "名概念", "動作性",
                             "ている", "形容"}) {
        const std::string* value = attr_list_find(attrs, E(name));
        std::string internalName, internalValue;
        if (value && attr_to_internal(E(name), *value, internalName, internalValue) &&
            !internalValue.empty() && record.properties.size() < kMaxProperties)
            record.properties.emplace_back(internalName, internalValue);
    }
    const std::string* passive = attr_list_find(attrs, E("受身"));
    const std::string* potential = attr_list_find(attrs, E("可能"));
    if (passive || potential) {
        const bool p = passive && *passive == E("可");
        const bool k = potential && *potential == E("可");
        // One property covers both attributes: r when both are 可, u for 受身 alone, k for 可能 alone,
        // n when neither is. If the line has neither attribute, no property is added.
        if (record.properties.size() < kMaxProperties)
            record.properties.emplace_back("uk", p && k ? "r" : p ? "u" : k ? "k" : "n");
    }
}

}  // namespace

void MessageList::Add(int number, std::string_view argument) {
    // Once the list is full further messages are dropped, so the first ones, which decide the
    // engine error, are kept.
    if (messages_.size() == kMaxMessages) return;
    Message message{number, {}};
    // The arguments share one budget, counted with one extra byte each. An argument that does not
    // fit is left out, but its message is still added.
    if (!argument.empty() && poolUsed_ + argument.size() + 1 <= kArgumentPool) {
        message.argument = argument;
        poolUsed_ += argument.size() + 1;
    }
    messages_.push_back(std::move(message));
}

void MessageList::Clear() {
    messages_.clear();
    // Reset together with the list, otherwise the arguments of earlier lines would use up the
    // budget of the next one.
    poolUsed_ = 0;
}

const std::string& msg_text(int number) {
    // Built and converted to EUC once, at the first call; the returned references stay valid
    // because the table is static and does not change afterwards.
    static const std::map<int, std::string> table = [] {
        static const std::pair<int, const char*> kRows[] = {
            {1, "英語がありません。"},
            {2, "英語が長すぎます。"},
            {3, "英語の単語が長すぎます。"},
            {4, "英語の文字種が正しくありません。"},
            {5, "英語の後にセミコロン(;)がありません。"},
            {6, "日本語がありません。"},
            {7, "日本語の単語が長すぎます。最大３９文字です。"},
            {8, "日本語の文字種に誤りがあります。"},
            {9, "日本語の後にセミコロン(;)がありません。"},
            {10, "日本語に第二水準の文字があります。"},
            {11, "英語の品詞が正しくありません。"},
            {12, "英語の品詞の後にセミコロン(;)がありません。"},
            {13, "日本語の品詞は省略できません。"},
            {14, "最後に余分なデータがあります。"},
            {15, "日本語の活用語尾に誤りがあります。"},
            {16, "数情報に誤りがあります。"},
            {17, "数情報に誤りがあります。"},
            {18, "数情報に誤りがあります。"},
            {19, "日本語の品詞に誤りがあります。"},
            {20, "日本語の品詞に誤りがあります。"},
            {21, "日本語の品詞に誤りがあります。"},
            {24, "格助詞の情報に誤りがあります。"},
            {25, "数え方に半角文字は使えません。"},
            {26, "数え方は一文字です。"},
            {27, "数え方または格助詞に誤りがあります。"},
            {28, "補助情報に誤りがあります。"},
            {29, "複数形の情報に誤りがあります。"},
            {30, "所有格の情報に誤りがあります。"},
            {31, "発音の情報に誤りがあります。"},
            {32, "形態変化位置の情報に誤りがあります。"},
            {33, "三単現変化の情報に誤りがあります。"},
            {34, "現在分詞変化の情報に誤りがあります。"},
            {35, "過去・過去分詞変化の情報に誤りがあります。"},
            {36, "比較級・最上級変化の情報に誤りがあります。"},
            {37, "データに誤りがあります。"},
            {38, "()の対応が取れていません。"},
            {39,
             "()の対応が取れていません。訳語に'(',')'を入れるときは、'\\(','\\)'"
             "の様に記述します。"},
            {40, "属性情報に誤りがあります。一部は無視されます。"},
            {41, "属性情報が長すぎます。一部は無視されます。"},
            {42, "属性情報の()の対応がとれていません。一部は無視されます。"},
            {43, "誤った項目の指定があります。（属性情報の後）"},
            {44, "標準格情報の内容がありません。"},
            {45, "標準格情報の{}がありません。格パターンは無視されます。"},
            {46, "標準格情報の後に余分な情報があります。"},
            {47, "訳語に誤りがあります。;を訳語に入れるときは、\\;の様に記述します。"},
            {48, "日活用の情報に誤りがあります。"},
            {49, "データが長すぎます。"},
            {50, "辞書に登録されていません。"},
            {51, "訳語情報の後に余分な情報があります。"},
            {2001, "訳語が長すぎます。"},
            {2002, "訳語の中の単語が長すぎます。"},
            {2003, "訳語に許されないコ−ドが入っています。"},
            {2004, "訳語属性に誤りがあります。"},
            {2005, "訳語属性が重複しています。"},
            {2006, "訳語の品詞が指定されていません。次の品詞に設定します。"},
            {2007, "訳語の品詞に誤りがあります。"},
            {2008, "訳語の品詞と属性との組み合せに誤りがあります。"},
            {2010, "属性に誤りがあります。"},
            {2011, "品詞と属性が矛盾しています。"},
            {2012, "この品詞には次の属性が必要です。"},
            {2014, "品詞に誤りがあります。"},
            {2015, "属性が重複しています。"},
            {2016, "見出し語の品詞と訳語の品詞の組み合せが誤りです。"},
            {2017, "副詞辞が誤っている可能性があります。"},
            {2018, "標準格情報の表層格に誤りがあります。"},
            {2019, "標準格情報の英語格に誤りがあります。"},
            {2020, "標準格情報に誤りがあります。"},
            {2021,
             "見出し語の活用語尾が品詞情報などと合いません。見出し語は終止形でなければなりません"
             "。"},
            {2022, "登録属性がマージであるのに標準格情報があります"},
            {2023, "継続行には、行の先頭に１つ以上の半角ブランクまたはタブが必要です。"},
            {2024, "不規則変化の見出しが長すぎます。"},
        };
        std::map<int, std::string> out;
        for (const auto& [number, text] : kRows) out.emplace(number, EucText(text));
        out.emplace(-1, EucText("その他のエラー。"));
        return out;
    }();
    const auto found = table.find(number);
    // A number without a row gets the general text stored under -1.
    return found == table.end() ? table.at(-1) : found->second;
}

std::string msg_list_text(const MessageList& messages) {
    std::string text;
    for (std::size_t i = 0; i < messages.Count(); ++i) {
        const auto& message = messages.Get(i);
        // Texts and arguments are each followed by a blank, so the result ends with one unless the
        // list is empty.
        text += msg_text(message.number) + " ";
        if (!message.argument.empty()) text += message.argument + " ";
    }
    return text;
}

bool flat_entry_check(std::string_view text, FlatRecord& record, MessageList& messages) {
    messages.Clear();
    // Both outputs are cleared first, so the caller may reuse them from line to line. After a
    // failure the record can be partly filled, and only the return value tells whether to use it.
    record = FlatRecord{};
    // The parsing sits in a lambda so that its early returns all reach the common ending, where
    // the engine error is set.
    const bool sound = [&] {
        // A case frame at the very start is a continuation that was not joined to its entry, so it
        // gets a message of its own instead of one about the headword.
        if (text.starts_with("kaku")) {
            messages.Add(2023);
            return false;
        }
        Fields fields;
        if (!SplitFields(text, record, messages, fields)) return false;
        if (euc_text_check(fields.headword) != 0) {
            messages.Add(8);
            return false;
        }
        record.headword = fields.headword;
        // The part of speech is tested as the value of an attribute named 品詞, so the attribute
        // tables decide which names exist.
        if (!attr_check(E("品詞"), fields.pos)) {
            messages.Add(21, fields.pos);
            return false;
        }
        AttributeList attrs;
        ReadGroups(fields.attributes, attrs, messages, 2010, 2015, kKeptGroups);
        // A proper noun's kind gives its meaning when none is written.
        if (fields.pos == E("固有名詞") && !attr_list_find(attrs, E("意味"))) {
            if (const std::string* found = attr_list_find(attrs, E("種類"))) {
                // A copy: adding the meaning may move the list.
                const std::string kind = *found;
                // For example 地名 gives 意味 場所, which SourceAttributes then turns into the
                // properties sem and ts.
                for (const auto& [k, meaning] :
                     std::initializer_list<std::pair<const char*, const char*>>{
                         {"名", "人"}, {"姓", "人"}, {"地名", "場所"}, {"企業名", "組織"}})
                    if (kind == E(k)) attr_list_put(attrs, E("意味"), E(meaning));
                // The used marks start from false again after these early lookups.
                for (auto& item : attrs) item.used = false;
            }
        }
        if (fields.translations.empty() && !fields.pos.empty()) {
            messages.Add(1);
            return false;
        }
        if (!ReadTranslations(fields.translations, fields.pos, record, messages)) return false;
        SourceAttributes(attrs, record);
        std::string argument;
        // A non-zero result is at once the fault and its message number, with the detail in
        // `argument`.
        if (const int fault =
                pos_to_codes(fields.pos, attrs, record.morphPos, record.posCode, argument)) {
            messages.Add(fault, argument);
            return false;
        }
        record.posClass = pos_class_of(fields.pos, record.posCode);
        if (record.posClass == 0) {
            messages.Add(2014, fields.pos);
            return false;
        }
        if (!Conjugate(fields.pos, attrs, record, messages)) return false;
        if (fields.hasCaseFrame) ReadCaseFrame(fields.caseFrame, record, messages);
        // 独立 gives kind 0. Another value gives kind 1, where a case frame is a fault and its cases
        // are removed. Without 登録 the frame decides: 0 when there is one, otherwise 1.
        const std::string* kind = attr_list_find(attrs, E("登録"));
        if (kind && *kind == E("独立")) {
            record.kind = 0;
        } else if (kind) {
            record.kind = 1;
            if (fields.hasCaseFrame) {
                messages.Add(2022);
                record.cases.clear();
            }
        } else {
            record.kind = fields.hasCaseFrame ? 0 : 1;
        }
        return true;
    }();
    // Finishing the parse is not enough: one message, even about a part of speech that was filled
    // in, fails the line.
    if (sound && messages.Empty() && record.TranslationCount() > 0) return true;
    // A translations field of just "/" gets here with no translation and no message, so the
    // missing English is named and Get(0) below has something to read.
    if (messages.Empty()) messages.Add(1);
    // The first message alone decides: 8 in front gives 414, and an 8 that comes after another
    // message gives 400.
    engine_error_set(messages.Get(0).number == 8 ? kErrorHeadwordCharacters : kErrorData);
    return false;
}

}  // namespace je::flat
