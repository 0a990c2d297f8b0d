/*
 * Builds the form of one English word from its base form. english_word_form fills the
 * placeholders, Prepare gathers the word's data and isolates its head word, and Inflect picks one
 * routine by the prefix of the part of speech. That routine rewrites the head in place, so the
 * text before and after it survives and is joined on again before capitals, hyphens and the length
 * limit are applied. The noun, verb and comparison routines prefer an explicit form, then a class
 * letter, then the irregular table, then a spelling rule. english_paradigm sends a base form
 * through the same Prepare and Inflect with scratch property cells, but leaves out placeholders,
 * capitals and hyphens.
 */
#include "je-engine/generation/english_word_form.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

#include "je-engine/rules/english_numbers.h"
#include "je-engine/rules/euc_text.h"
#include "je-engine/rules/target_word_line.h"

namespace {

// Compares with ASCII ranges, so the result does not depend on the locale and the bytes of a
// Japanese character do not count as letters.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// The letter y is not in the set; the -y rules below rely on that when they test the letter before
// it.
bool IsVowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'A' || c == 'E' ||
           c == 'I' || c == 'O' || c == 'U';
}
// Text shorter than n gives an empty string, because the unsigned subtraction would otherwise wrap
// round.
std::string DropLast(const std::string& text, std::size_t n) {
    return text.size() >= n ? text.substr(0, text.size() - n) : std::string();
}
// Empty text is returned as it is, since back() needs at least one character.
std::string DoubleLast(const std::string& text) { return text.empty() ? text : text + text.back(); }
// A guessed ending is written in parentheses: "(es)".
std::string Ending(const std::string& ending, bool guessed) {
    return guessed ? "(" + ending + ")" : ending;
}

struct Reference {
    const char* property;
    const char* subject;
    const char* object;
    const char* possessive;
    const char* reflexive;
};
// Placeholders takes the first row whose property matches the cell's "ref", so the order of the
// rows decides if several match.
constexpr Reference kReferences[] = {
    {"1s", "I", "me", "my", "myself"},
    {"2s", "you", "you", "your", "yourself"},
    {"3sm", "he", "him", "his", "himself"},
    {"3sf", "she", "her", "her", "herself"},
    {"1p", "we", "us", "our", "ourselves"},
    {"2p", "you", "you", "your", "yourselves"},
    {"3p", "they", "them", "their", "themselves"},
    {"3s", "it", "it", "its", "itself"},
    {"3x", "one", "one", "one's", "oneself"},
};
// Without a reference the words are masculine throughout.
constexpr Reference kNoReference = {"", "he", "him", "his", "himself"};

// Replaces one occurrence, the first. The result tells the caller whether the placeholder was
// there, which lets Placeholders fall back to another spelling of it.
bool ReplaceFirst(std::string& text, std::string_view placeholder, std::string_view word) {
    const std::size_t at = text.find(placeholder);
    if (at == std::string::npos) return false;
    text.replace(at, placeholder.size(), word);
    return true;
}

}  // namespace

// "E", 0x01, "went", 0x01, "gone" gives the letters "E", slot 0 "went" and slot 1 "gone". Two 0x01
// in a row leave the slot between them empty, so later forms keep their positions.
ClassAndForms split_class_and_forms(const std::string& text) {
    ClassAndForms result;
    // With no separator this is npos: the whole text becomes the letters and the loop does not
    // run.
    std::size_t at = text.find_first_of("\x01\x02\n");
    result.letters = text.substr(0, at);
    std::size_t slot = 0;
    // The slot test keeps the writes inside the ten-element array; a further form is ignored.
    while (at != std::string::npos && at < text.size() && text[at] == '\x01' && slot < 10) {
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        if (next == '#' || next == '*' || next == '+') break;
        // The search starts after the current 0x01. With 0x01 at offset 1 and the next one at 6,
        // the form has 6 - 1 - 1 = 4 bytes; without a next separator it runs to the end of the
        // text.
        const std::size_t end = text.find_first_of("\x01\x02\n", at + 1);
        std::string form = text.substr(at + 1, end == std::string::npos ? end : end - at - 1);
        if (form.size() > IrregularForms::kFieldLimit) form.resize(IrregularForms::kFieldLimit);
        result.forms[slot++] = std::move(form);
        at = end;
    }
    return result;
}

// Working state of one word, filled by Prepare and changed by the inflection routines. The final
// form is before + head + after, so a routine that changes the head leaves the rest of a phrase
// alone.
struct EnglishWordForms::Word {
    std::int16_t cell = -1;
    std::string number;
    ClassAndForms entry;
    // HeadWordSplit trims this copy, while entry.letters keeps the text as it was read; Numeral
    // needs both.
    std::string letters;  // the class letters left after the head number
    char marker = '\0';   // the digit marker for the irregular rows
    std::string pos;
    std::string before, head, after;
    // Makes the regular endings appear in parentheses and holds back some endings altogether.
    bool guessed = false;
    // Not owned: the WordPlace given to Prepare must outlive this object.
    const WordPlace* place = nullptr;

    bool HasLetter(char c) const { return letters.find(c) != std::string::npos; }
    // Returns the letter that stands earliest in the word's own letters, whatever the order within
    // the set: letters "BE" with the set "DEQOB" give 'B'. The result is '\0' when none occurs.
    char FirstOf(const char* set) const {
        const std::size_t at = letters.find_first_of(set);
        return at == std::string::npos ? '\0' : letters[at];
    }
    // The index is not checked, so callers must stay within 0 to 9.
    const std::string& Slot(int i) const { return entry.forms[static_cast<std::size_t>(i)]; }
    bool Plural() const { return number.starts_with("p"); }
};

// prop_match reports a match with 0, which is turned into true here.
bool EnglishWordForms::Has(std::int16_t cell, const char* name, const char* value) const {
    return prop_match(area_, cell, name, value) == 0;
}

namespace {

// Splits a multi-word text into the part before the head word, the head word
// and the part after it; the class text loses a leading "," and head number.
void HeadWordSplit(const std::string& text, std::string& letters, const std::string& firstForm,
                   const std::string& pos, const std::string& neighbourPos, std::string& before,
                   std::string& head, std::string& after) {
    // The comma has to go first, because the test for a head number looks at the first letter.
    if (letters.starts_with(",")) letters.erase(0, 1);
    int headNumber = 0;  // 0: whole text, -1: last word
    // A single word keeps its digit: it is the marker of its irregular row.
    const bool severalWords = text.find_first_of(" -") != std::string::npos;
    // "attorney general" with the letters "1S" gives head number 1 and leaves "S". The head
    // becomes "attorney" and the rest " general", so the noun rule yields "attorneys general".
    if (severalWords && !letters.empty() && letters[0] >= '1' && letters[0] <= '9') {
        headNumber = letters[0] - '0';
        letters.erase(0, 1);
    } else if (severalWords &&
               (letters == "C1" || letters == "V1" || letters == "1" ||
                (!firstForm.empty() && firstForm.find(' ') == std::string::npos)) &&
               pos.starts_with("n")) {
        // A noun phrase without a leading number inflects its last word if its class says so or if
        // its explicit first form is a single word, which could not stand for the whole phrase.
        headNumber = -1;
        // Removes the trailing 1 of "C1" or "V1"; otherwise Prepare would take it for the marker
        // of an irregular row.
        if (!letters.empty() && letters.back() == '1') letters.pop_back();
    }
    // Set before the early returns, so that each of them leaves the whole text as the head and
    // nothing around it.
    before.clear();
    after.clear();
    head = text;
    if (headNumber == 0) return;
    // A neighbour whose part of speech starts with u, except uc and ut, keeps hyphenated words
    // whole, so the head number then counts blank-separated words.
    const bool hyphenSeparates = !(neighbourPos.size() >= 2 && neighbourPos[0] == 'u' &&
                                   neighbourPos[1] != 'c' && neighbourPos[1] != 't');
    const auto separator = [&](char c) { return c == ' ' || (c == '-' && hyphenSeparates); };
    // Start and end offsets of each word, the end being one past its last byte.
    std::vector<std::pair<std::size_t, std::size_t>> words;
    for (std::size_t at = 0; at < text.size();) {
        // Skips runs of separators, so two blanks in a row do not create an empty word that would
        // shift the head number.
        if (separator(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !separator(text[end])) ++end;
        words.emplace_back(at, end);
        at = end;
    }
    // A single word has nothing to split off and stays the whole head.
    if (words.size() < 2) return;
    std::size_t index =
        headNumber < 0 ? words.size() - 1 : static_cast<std::size_t>(headNumber - 1);
    // A head number beyond the last word leaves the whole text as the head, although its digit is
    // already gone from the letters.
    if (index >= words.size()) return;
    // The separators stay in the outer parts, so joining the three parts restores the original
    // spacing and hyphens.
    before = text.substr(0, words[index].first);
    head = text.substr(words[index].first, words[index].second - words[index].first);
    after = text.substr(words[index].second);
}

// The regular plural (also the third-person singular present of verbs).
std::string RegularPlural(const std::string& word, bool guessed, bool keepUnchanged) {
    const auto ends = [&](const char* tail) { return word.ends_with(tail); };
    // Hissing endings come first and apply to guessed words too: "box" gives "boxes", or "box(es)"
    // when guessed.
    if (ends("s") || ends("x") || ends("z") || ends("sh") || ends("ch"))
        return word + Ending("es", guessed);
    if (ends("o")) {
        // Shortened words and loanwords take s (photos, memos, pianos).
        static constexpr std::string_view kTakeS[] = {
            "photo", "piano", "memo", "logo",   "demo",  "typo", "macro", "combo", "disco",
            "info",  "promo", "euro", "turbo",  "ego",   "silo", "tempo", "solo",  "zero",
            "kilo",  "limo",  "auto", "casino", "lasso", "repo", "gizmo", "metro", "kimono"};
        const bool vowel = word.size() >= 2 && IsVowel(word[word.size() - 2]);
        // A listed word counts if it is the whole text or follows a non-letter: "ego" matches in
        // "alter ego" but not where another letter stands directly before it.
        const bool takesS = std::any_of(std::begin(kTakeS), std::end(kTakeS), [&](auto s) {
            return word.ends_with(s) &&
                   (word.size() == s.size() ||
                    !std::isalpha(static_cast<unsigned char>(word[word.size() - s.size() - 1])));
        });
        // "radio" takes s because a vowel precedes the o, "piano" because it is listed, while
        // "hero" becomes "heroes".
        return word + Ending(vowel || takesS ? "s" : "es", guessed);
    }
    if (ends("y")) {
        // "key" gives "keys"; "city" falls through to the next line and gives "cities".
        if (word.size() >= 2 && IsVowel(word[word.size() - 2])) return word + Ending("s", guessed);
        return DropLast(word, 1) + Ending("ies", guessed);
    }
    // Stands before the f rules, so a guessed word keeps its stem intact and just gains "(s)".
    if (guessed) return word + "(s)";
    if (ends("fe")) return DropLast(word, 2) + "ves";
    if (ends("f")) return DropLast(word, 1) + "ves";
    // Comes after the ending tests above, so an unguessed word on -s, -o or -y still changes even
    // when the caller asks for it to be kept.
    if (keepUnchanged) return word;
    return word + "s";
}

}  // namespace

// Noun calls this for words with a digit marker. That matters for the broad endings below, which
// would otherwise turn "station" into "statia".
std::string EnglishWordForms::IrregularNounPlural(const Word& word) const {
    const std::string& key = word.head;
    // The second row is used when it really differs from the singular; otherwise the plain "&" row
    // decides.
    if (word.marker == '2') {
        const std::string form = irregular_.First(key + "&2");
        if (!form.empty() && form != key) return form;
    }
    const std::string form = irregular_.First(key + "&");
    if (!form.empty()) return form;  // the same word for a noun not counted
    static constexpr std::pair<const char*, const char*> kEndings[] = {
        {"man", "men"}, {"child", "children"}, {"um", "a"},   {"us", "i"},
        {"is", "es"},   {"a", "ae"},           {"on", "a"},   {"ex", "ices"},
        {"yx", "yces"}, {"ouse", "ice"},       {"au", "aux"},
    };
    // No ending in the table is the tail of another, so at most one can match: "criterion" gives
    // "criteria", "mouse" gives "mice", "index" gives "indices".
    for (const auto& [tail, plural] : kEndings) {
        const std::string_view t(tail);
        if (key.ends_with(t)) return key.substr(0, key.size() - t.size()) + plural;
    }
    return key + "s";
}

// Whether a noun, or a compound's last word, has a plural that is the word
// itself (image data, audio software, series): the table's row says so.
bool EnglishWordForms::SamePlural(std::string_view text) const {
    // Without a blank or hyphen, find_last_of returns npos, and adding 1 wraps to 0, which takes
    // the whole text.
    const std::string last(text.substr(text.find_last_of(" -") + 1));
    return !last.empty() && irregular_.First(last + "&") == last;
}

// Works in a fixed order: the plural, then the possessive, whose apostrophe depends on how the
// plural ends, then the removal of a leading article.
void EnglishWordForms::Noun(Word& word) const {
    std::string& w = word.head;
    // "number s" on the cell overrides a plural number, and a guessed word marked "swfrm alp"
    // stays singular.
    const bool plural = word.Plural() && !Has(word.cell, "number", "s") &&
                        (!word.guessed || !Has(word.cell, "swfrm", "alp"));
    if (plural) {
        if (!word.Slot(0).empty()) {
            w = word.Slot(0);
        } else if (word.pos.starts_with("nam")) {
            // names keep their form
        } else if (const char letter = word.pos == "nm" ? '\0' : word.FirstOf("SEIFXPONZ")) {
            // A class letter settles the plural even when it means no change, so the irregular
            // table and the spelling rules are not consulted after it. For "nm" the letters are
            // ignored.
            switch (letter) {
                case 'S':
                    w += "s";
                    break;
                case 'E':
                    w += "es";
                    break;
                case 'I':
                    w = DropLast(w, 1) + "ies";
                    break;
                case 'F':
                    w = w.ends_with("fe") ? DropLast(w, 2) + "ves" : DropLast(w, 1) + "ves";
                    break;
                default:
                    break;  // X, P, O, N, Z: unchanged
            }
        } else if (word.pos != "nv" && word.marker != '\0') {
            w = IrregularNounPlural(word);
        } else if (SamePlural(w)) {
            // the same word in the plural
        } else {
            // Such a noun is kept without an added s, but RegularPlural still applies its earlier
            // endings and the guessed "(s)" before it looks at this flag.
            const bool kana = word.pos == "nud" &&
                              (Has(word.cell, "swfrm", "kanji") || Has(word.cell, "swfrm", "hira"));
            w = RegularPlural(w, word.guessed, kana);
        }
    }
    if (Has(word.cell, "case", "pos") || Has(word.cell, "case", "posn")) {
        if (plural) {
            // "boys" takes a bare apostrophe and "children" takes 's; a "nud" noun takes 's
            // whatever its ending.
            w += word.pos == "nud" ? "'s" : (w.ends_with("s") ? "'" : "'s");
        } else if (word.HasLetter('A')) {
            // For a singular, A forces the bare apostrophe and Q forces 's. P without Q decides by
            // the ending, so "James" gives "James'"; with none of the three letters the result is
            // 's.
            w += "'";
        } else if (word.HasLetter('Q') || !word.HasLetter('P')) {
            w += "'s";
        } else {
            w += w.ends_with("s") ? "'" : "'s";
        }
    }
    std::string ktpos;
    prop_get(area_, word.cell, "ktpos", ktpos);
    // Function-local statics, so the conversion is done once and later calls reuse the strings.
    static const std::string kUntranslated = EucText("不訳"), kEnglish = EucText("英未"),
                             kSymbol = EucText("記未");
    if (Has(word.cell, "det", "null") && ktpos != kUntranslated && ktpos != kEnglish &&
        ktpos != kSymbol && !Has(word.cell, "twconst", "non_det") && word.pos != "nmnt") {
        // The article sits in the part before the head if the phrase was split, and in the head
        // itself if it was not. The comparison is with lower case, which works because capitals
        // are applied after inflection.
        if (word.before.starts_with("the "))
            word.before.erase(0, 4);
        else if (word.before.starts_with("a "))
            word.before.erase(0, 2);
        else if (word.before.empty() && w.starts_with("the "))
            w.erase(0, 4);
        else if (word.before.empty() && w.starts_with("a "))
            w.erase(0, 2);
    }
}

// Handles the pronouns formed by rule first and returns from each case, so that just the remaining
// ones reach the irregular table.
void EnglishWordForms::Pronoun(Word& word) const {
    std::string& w = word.head;
    const bool possessive = Has(word.cell, "case", "pos") || Has(word.cell, "case", "posn");
    // "someone" gives "someone's", and plural "one" gives "ones" or, as a possessive, "ones'".
    if (w.ends_with("one") || w.ends_with("body")) {
        if (word.Plural() && w.ends_with("one")) {
            w += possessive ? "s'" : "s";
        } else if (possessive) {
            w += "'s";
        }
        return;
    }
    // Plural "it" is replaced by the forms of "they" here, so the table lookup for "it" below
    // serves the singular.
    if (w == "it" && word.Plural()) {
        if (Has(word.cell, "case", "posn"))
            w = "theirs";
        else if (Has(word.cell, "case", "pos"))
            w = "their";
        else if (Has(word.cell, "case", "obj"))
            w = "them";
        else
            w = "they";
        return;
    }
    if (word.Plural() && (w == "this" || w == "that")) {
        w = w == "this" ? "these" : "those";
        return;
    }
    // The base form already is the subject form. Leaving here also means that "sub" wins if
    // another case is set as well.
    if (Has(word.cell, "case", "sub")) return;
    // The "$" row holds the possessive first and the object form second; the "%" row gives the
    // form for "posn". If no row is found this stays empty and the word is unchanged.
    std::string form;
    if (Has(word.cell, "case", "pos"))
        form = irregular_.First(w + "$");
    else if (Has(word.cell, "case", "obj"))
        form = irregular_.Second(w + "$");
    else if (Has(word.cell, "case", "posn"))
        form = irregular_.First(w + "%");
    if (!form.empty()) w = form;
}

// The possessive replaces whatever the head was, whereas the object form changes nothing but
// "who".
void EnglishWordForms::WhoPronoun(Word& word) const {
    if (Has(word.cell, "case", "pos") || Has(word.cell, "case", "posn"))
        word.head = "whose";
    else if (Has(word.cell, "case", "obj") && word.head == "who")
        word.head = "whom";
}

// Shared by the past and the participle. A class letter gives the same form for both; the two
// differ only when a table row is used.
std::string EnglishWordForms::PastRules(const Word& word, bool participle) const {
    const std::string& w = word.head;
    // Examples by letter: D "bake" to "baked", Q "try" to "tried", O "stop" to "stopped", B
    // "panic" to "panicked".
    switch (word.FirstOf("DEQOB")) {
        case 'D':
            return w + "d";
        case 'E':
            return w + "ed";
        case 'Q':
            return DropLast(w, 1) + "ied";
        case 'O':
            return DoubleLast(w) + "ed";
        case 'B':
            return w + "ked";
        default:
            break;
    }
    // In these rows the first field is the past and the second the participle.
    const auto rowForm = [&](const std::string& key) {
        return participle ? irregular_.Second(key) : irregular_.First(key);
    };
    // Marker 1 means the row under the plain word; another digit is appended to the key. If that
    // row is missing, the plain row is tried next.
    if (word.marker != '\0') {
        const std::string form = rowForm(word.marker == '1' ? w : w + word.marker);
        if (!form.empty()) return form;
    }
    if (const std::string form = rowForm(w); !form.empty()) return form;
    if (w.ends_with("e")) return w + Ending("d", word.guessed);
    // "carry" gives "carried", but "play" has a vowel before the y and gets "ed" from the last
    // line.
    if (w.size() >= 2 && w.back() == 'y' && !IsVowel(w[w.size() - 2]))
        return DropLast(w, 1) + Ending("ied", word.guessed);
    return w + Ending("ed", word.guessed);
}

// The tests run from -ing through participle, past and infinitive to the third person, and the
// first match returns. A style of "ing" or "ed" therefore wins over a tense set on the same cell.
void EnglishWordForms::Verb(Word& word) const {
    std::string& w = word.head;
    // Used for "be" alone; the other verbs come out the same with or without it.
    const bool negative = Has(word.cell, "neg", "not");
    if (w == "be") {
        if (Has(word.cell, "style", "ed")) {
            w = "been";
        } else if (Has(word.cell, "style", "ing")) {
            w = "being";
        } else if (Has(word.cell, "style", "to")) {
            w = negative ? "not to be" : "to be";
        } else if (Has(word.cell, "tns", "null")) {
            w = negative ? "be not" : "be";
        } else {
            // The "3s" property selects the table row by its present form. Without a value of y, n
            // or f the person is unknown and "be" stays.
            const char* row = Has(word.cell, "3s", "y")   ? "is"
                              : Has(word.cell, "3s", "n") ? "are"
                              : Has(word.cell, "3s", "f") ? "am"
                                                          : nullptr;
            if (row == nullptr) return;
            std::string key = row;
            // The negative has its own rows, the contracted one ending in "!2". A contracted
            // negative past with "3s y" reads the second field of "is!2".
            if (negative) key += Has(word.cell, "cntrct", "y") ? "!2" : "!";
            const std::string form =
                Has(word.cell, "tns", "pst") ? irregular_.Second(key) : irregular_.First(key);
            if (!form.empty()) w = form;
        }
        return;
    }
    if (Has(word.cell, "style", "ing")) {
        if (!word.Slot(3).empty()) {
            w = word.Slot(3);
        } else if (word.guessed) {
            // Just the ending goes into the parentheses: "make" gives "mak(ing)", while "see"
            // keeps both vowels and gives "see(ing)".
            w = w.ends_with("ee") || !w.ends_with("e") ? w + "(ing)" : DropLast(w, 1) + "(ing)";
        } else {
            // Examples by letter: W "make" to "making", Y "lie" to "lying", P "stop" to
            // "stopping", B "panic" to "panicking".
            switch (word.FirstOf("WIYPB")) {
                case 'W':
                    w = DropLast(w, 1) + "ing";
                    break;
                case 'I':
                    w += "ing";
                    break;
                case 'Y':
                    w = DropLast(w, 2) + "ying";
                    break;
                case 'P':
                    w = DoubleLast(w) + "ing";
                    break;
                case 'B':
                    w += "king";
                    break;
                default:
                    // lie, tie, die: lying
                    w = w.ends_with("ie")                        ? DropLast(w, 2) + "ying"
                        : w.ends_with("ee") || !w.ends_with("e") ? w + "ing"
                                                                 : DropLast(w, 1) + "ing";
            }
        }
        return;
    }
    if (Has(word.cell, "style", "ed")) {
        // Slot 1 holds the participle and slot 0 the past, so the two branches must not share a
        // slot.
        w = word.Slot(1).empty() ? PastRules(word, true) : word.Slot(1);
        return;
    }
    if (Has(word.cell, "tns", "pst")) {
        w = word.Slot(0).empty() ? PastRules(word, false) : word.Slot(0);
        return;
    }
    if (Has(word.cell, "style", "to")) {
        w = "to " + w;
        return;
    }
    // The third person is marked either by "3s y" or by present tense together with "psn tri";
    // otherwise the base form is already right.
    if (!Has(word.cell, "3s", "y") &&
        !(Has(word.cell, "tns", "prs") && Has(word.cell, "psn", "tri")))
        return;
    if (!word.Slot(2).empty()) {
        w = word.Slot(2);
        return;
    }
    // These letters are read separately from the ones for -ed and -ing, and one letter can mean
    // different things: F changes a final f to "ves" here. Z turns "quiz" into "quizzes".
    switch (word.FirstOf("HGFAZS")) {
        case 'H':
            w += "es";
            return;
        case 'G':
            w = DropLast(w, 1) + "ies";
            return;
        case 'F':
            w = DropLast(w, 1) + "ves";
            return;
        case 'A':
            // The third-person row is the word followed by 9; without such a row the base form
            // stays.
            if (const std::string form = irregular_.First(w + "9"); !form.empty()) w = form;
            return;
        case 'Z':
            w = DoubleLast(w) + "es";
            return;
        case 'S':
            w += "s";
            return;
        default:
            break;
    }
    // A guessed verb gets its bracketed ending only when marked "swfrm alp"; otherwise it stays in
    // the base form.
    if (word.guessed && !Has(word.cell, "swfrm", "alp")) return;
    w = RegularPlural(w, word.guessed, false);
}

void EnglishWordForms::Auxiliary(Word& word) const {
    std::string& w = word.head;
    const bool negative = Has(word.cell, "neg", "not");
    const bool contracted = Has(word.cell, "cntrct", "y");
    // Stays empty when no rule or row applies, and the auxiliary is then left as it is.
    std::string form;
    if (Has(word.cell, "tns", "pst")) {
        // The ">" row holds the past first and its negative second, with ">2" for the contracted
        // negative.
        form =
            negative ? irregular_.Second(w + (contracted ? ">2" : ">")) : irregular_.First(w + ">");
    } else if (negative) {
        const std::string key = w + (contracted ? "!2" : "!");
        // The second field of a "!" row is the third-person singular here, whereas Verb reads the
        // second field of the rows for "be" as the past.
        form = Has(word.cell, "3s", "y") ? irregular_.Second(key) : irregular_.First(key);
    } else if (w == "do" && Has(word.cell, "3s", "y")) {
        form = "does";
    }
    if (!form.empty()) w = form;
}

void EnglishWordForms::Determiner(Word& word) const {
    std::string& w = word.head;
    // Prepare sets the pointer before Inflect can run, so it is not tested for null here.
    const WordPlace& place = *word.place;
    if (w == "a") {
        const std::string& next = place.nextText;
        // A comparative is exempt because it may begin with another word: an adjective of class V
        // can come out as "more ...", which takes "a".
        const bool vowelClass =
            place.nextClass.find('V') != std::string::npos && !Has(place.nextCell, "frm", "er");
        // The spelling decides when the class has no C: "apple" gives "an". Words on u are left
        // with "a", so one that needs "an" must carry V, as must a word like "hour". A lone letter
        // before a blank or line feed does not count as a vowel start.
        const bool vowelStart = place.nextClass.find('C') == std::string::npos &&
                                next.size() >= 2 && IsVowel(next[0]) && next[0] != 'u' &&
                                next[0] != 'U' && next[1] != ' ' && next[1] != '\n';
        if (vowelClass || vowelStart) w = "an";
        return;
    }
    if (word.Plural() && (w == "this" || w == "that")) {
        w = w == "this" ? "these" : "those";
        return;
    }
    const bool er = Has(word.cell, "frm", "er");
    const bool est = Has(word.cell, "frm", "est");
    if (!er && !est) return;
    // These quantity words are settled before the table is asked.
    if (w == "many" || w == "much")
        w = er ? "more" : "most";
    else if (w == "few")
        w = er ? "fewer" : "fewest";
    else if (w == "little")
        w = er ? "less" : "least";
    else if (const std::string form = er ? irregular_.First(w) : irregular_.Second(w);
             !form.empty())
        w = form;
}

// Replaces or extends the head word, so in a phrase "more" or "most" goes directly before the head
// and not before the whole text.
void EnglishWordForms::Comparison(Word& word) const {
    std::string& w = word.head;
    const bool er = Has(word.cell, "frm", "er");
    const bool est = Has(word.cell, "frm", "est");
    if (!er && !est) {
        if (Has(word.cell, "frm", "least")) w = "least " + w;
        return;
    }
    // Slot 0 is the comparative and slot 1 the superlative, the same slots that hold the past and
    // the participle for a verb.
    if (!word.Slot(er ? 0 : 1).empty()) {
        w = word.Slot(er ? 0 : 1);
        return;
    }
    // Examples by letter: I "happy" to "happier", O "big" to "bigger", R "large" to "larger".
    switch (word.FirstOf("EIORXM")) {
        case 'E':
            w += er ? "er" : "est";
            return;
        case 'I':
            w = DropLast(w, 1) + (er ? "ier" : "iest");
            return;
        case 'O':
            w = DoubleLast(w) + (er ? "er" : "est");
            return;
        case 'R':
            w += er ? "r" : "st";
            return;
        case 'X':
            // Class X has no graded form of its own: a comparative of a single word becomes "more
            // nearly ...", and a superlative or a phrase is left unchanged.
            if (er && word.before.empty() && word.after.empty() && w.find(' ') == std::string::npos)
                w = "more nearly " + w;
            return;
        case 'M':
            w = (er ? "more " : "most ") + w;
            return;
        default:
            break;
    }
    if (word.marker != '\0') {
        const std::string key = word.marker == '1' ? w : w + word.marker;
        const std::string form = er ? irregular_.First(key) : irregular_.Second(key);
        if (!form.empty()) {
            w = form;
            return;
        }
    }
    // The fallback when neither a letter nor a row gave a form; an "advp" is left as it is.
    if (word.pos != "advp") w = (er ? "more " : "most ") + w;
}

// Counters get the class letters as first read, including a head number that was split off; other
// numerals get the trimmed letters.
void EnglishWordForms::Numeral(Word& word) const {
    if (word.pos.starts_with("digc") || word.pos.starts_with("digw")) {
        counter_plural(
            word.number, word.entry.letters, word.Slot(0),
            [this](const std::string& key) { return irregular_.First(key); }, word.head);
    } else {
        numeral_form(area_, word.cell, word.pos, word.letters, word.head);
    }
}

// Prefixes are tested in order, and "np" must come before "n" or pronouns would be inflected as
// nouns. A part of speech that matches none leaves the head unchanged.
void EnglishWordForms::Inflect(Word& word) const {
    const std::string& pos = word.pos;
    if (pos.starts_with("np"))
        Pronoun(word);
    else if (pos.starts_with("n"))
        Noun(word);
    else if (pos.starts_with("wn"))
        WhoPronoun(word);
    else if (pos.starts_with("adj") || pos.starts_with("adv"))
        Comparison(word);
    else if (pos.starts_with("v"))
        Verb(word);
    else if (pos.starts_with("det"))
        Determiner(word);
    else if (pos.starts_with("aux"))
        Auxiliary(word);
    else if (pos.starts_with("dig"))
        Numeral(word);
}

namespace {

// Runs before the text is split into words, so the head number counts the words that replaced the
// placeholders. Each placeholder is replaced at most once.
void Placeholders(PropArea& area, std::int16_t cell, std::string& text) {
    const Reference* reference = &kNoReference;
    for (const Reference& r : kReferences)
        if (prop_match(area, cell, "ref", r.property) == 0) {
            reference = &r;
            break;
        }
    // A placeholder with blanks on both sides is taken as a subject, any other as an object: with
    // "3sf", "as <one> likes" gives "as she likes" and "help <one>" gives "help her".
    if (!ReplaceFirst(text, " <one> ", std::string(" ") + reference->subject + " "))
        ReplaceFirst(text, "<one>", reference->object);
    // A leading "<one's>" is filled in only with "gnt null". Otherwise it stays, and
    // english_word_form removes it at the end.
    if (!text.starts_with("<one's>") || prop_match(area, cell, "gnt", "null") == 0)
        ReplaceFirst(text, "<one's>", reference->possessive);
    ReplaceFirst(text, "<oneself>", reference->reflexive);
    ReplaceFirst(text, "<*person>", "him");
    ReplaceFirst(text, "<*person's>", "his");
    ReplaceFirst(text, "<something>", "it");
}

// A cell made for one form of a paradigm, given up after it.
struct ScratchCell {
    explicit ScratchCell(PropArea& owner) : area(owner) {}
    // Copying is disabled because two objects holding the same cell would both give it up.
    ScratchCell(const ScratchCell&) = delete;
    ScratchCell& operator=(const ScratchCell&) = delete;
    // Runs on every way out of the loop body, including the early return, and also when the cell
    // is still -1 because no property was written.
    ~ScratchCell() { prop_delete_current(area, &cell); }
    PropArea& area;
    std::int16_t cell = -1;
};

// Blanks between letters become hyphens; a blank anywhere else keeps the
// form as it is.
void JoinCompound(std::string& form) {
    // Works on a copy so that one unsuitable blank leaves the whole form untouched: "well known"
    // gives "well-known", but "no. one choice" keeps both blanks because of the full stop.
    std::string joined = form;
    const std::size_t limit = std::min(joined.size(), kEnglishFormLimit);
    for (std::size_t i = 0; i < limit; ++i) {
        if (joined[i] != ' ') continue;
        // The bounds are tested first, since the neighbours at i - 1 and i + 1 are read in the
        // same condition.
        if (i == 0 || i + 1 >= joined.size() || !IsLetter(joined[i - 1]) ||
            !IsLetter(joined[i + 1]))
            return;
        joined[i] = '-';
    }
    form = std::move(joined);
}

}  // namespace

EnglishWordForms::Word EnglishWordForms::Prepare(std::int16_t cell, const std::string& number,
                                                 const std::string& classAndForms,
                                                 const std::string& text, const std::string& pos,
                                                 const WordPlace& place) const {
    Word word;
    word.cell = cell;
    word.number = number;
    word.entry = split_class_and_forms(classAndForms);
    word.letters = word.entry.letters;
    word.pos = pos;
    // Keeps just the address, so the caller's WordPlace must live as long as the returned word.
    word.place = &place;
    std::string subcats, ktpos;
    prop_get(area_, cell, "subcats", subcats);
    prop_get(area_, cell, "ktpos", ktpos);
    static const std::string kEnglish = EucText("英未");
    // Either the subcategory is undefined, or a "nud" word carries the one particular "ktpos"
    // value.
    word.guessed = subcats == "*undef*" || (ktpos == kEnglish && pos == "nud");
    // Passes the copied letters to be trimmed; the entry itself stays as it was parsed.
    HeadWordSplit(text, word.letters, word.Slot(0), pos, place.neighbourPos, word.before, word.head,
                  word.after);
    // Has to follow the split, which removes a head number; before it, that digit would be
    // mistaken for the marker of an irregular row.
    if (const std::size_t digit = word.letters.find_first_of("0123456789");
        digit != std::string::npos)
        word.marker = word.letters[digit];
    return word;
}

std::string EnglishWordForms::english_word_form(std::int16_t cell, const std::string& number,
                                                const std::string& classAndForms,
                                                const std::string& base, const std::string& pos,
                                                const WordPlace& place) const {
    std::string text = base.substr(0, kEnglishFormLimit);
    Placeholders(area_, cell, text);
    Word word = Prepare(cell, number, classAndForms, text, pos, place);
    Inflect(word);
    std::string form = word.before + word.head + word.after;
    // Removes the seven characters of the placeholder and the one after them, which is the blank
    // in "<one's> own".
    if (form.starts_with("<one's>")) form.erase(0, std::min<std::size_t>(8, form.size()));
    // Receives the untouched base as well as the finished form.
    english_capitalise(area_, cell, settings_.capitals, place.sentence, pos, base, form);
    // Blanks stay in a name, in a cell marked "mbc hyp", or when the setting is "space".
    if (!Has(cell, "mbc", "hyp") && !pos.starts_with("nam") && settings_.compoundJoin != "space")
        JoinCompound(form);
    // The base was cut at the start, but endings and added words such as "more" can push the form
    // past the limit again.
    if (form.size() > kEnglishFormLimit) form.resize(kEnglishFormLimit);
    return form;
}

int EnglishWordForms::english_paradigm(const std::string& base, const std::string& pos,
                                       const std::string& classAndForms,
                                       std::vector<std::string>& forms) const {
    forms.clear();
    // The past also says third person singular: "be" has no past without a
    // person, and no other verb's past depends on it.
    std::vector<const char*> properties;
    // Nouns take their plural from this text and need no property, which is why their property
    // string is empty and their cell stays -1.
    std::string number;
    if (pos.starts_with("n") && !pos.starts_with("np")) {
        properties = {""};
        number = "p";
    } else if (pos.starts_with("v")) {
        properties = {"(3s y)", "(tns pst)(3s y)", "(style ed)", "(style ing)"};
    } else if (pos.starts_with("adj") || pos.starts_with("adv")) {
        // Class X has no comparison to list, so the word is refused before any cell is made.
        if (split_class_and_forms(classAndForms).letters.find('X') != std::string::npos) return 0;
        properties = {"(frm er)", "(frm est)"};
    } else {
        return 0;
    }
    const WordPlace place;
    for (const char* property : properties) {
        // Each form gets a fresh cell. With a shared one, an earlier "style ed" could remain set
        // and decide the form in place of the next property.
        ScratchCell scratch{area_};
        // If the property cannot be written, the forms built so far are kept and counted, so the
        // result can be smaller than the full paradigm.
        if (*property != '\0' && prop_update(area_, &scratch.cell, "", property, kPropReplace) != 0)
            return static_cast<int>(forms.size());
        Word word = Prepare(scratch.cell, number, classAndForms, base.substr(0, kEnglishFormLimit),
                            pos, place);
        Inflect(word);
        std::string form = word.before + word.head + word.after;
        if (form.size() > kEnglishFormLimit) form.resize(kEnglishFormLimit);
        forms.push_back(std::move(form));
    }
    return static_cast<int>(forms.size());
}

int candidate_field_append(std::string& candidate, const std::string& line, char open, char close) {
    std::string field;
    // The field marked '*' is read only when there is none marked '+'.
    if (tw_tagged_field(line, '+', field) == 0 && tw_tagged_field(line, '*', field) == 0) return 0;
    // The text is built apart and moved in at the end, so a rejected field leaves the candidate as
    // it was. The blank is added even when the candidate is empty.
    std::string text = candidate + " ";
    if (open != '\0') text += open;
    text += field;
    if (close != '\0') text += close;
    if (text.size() > kEnglishFormLimit) return 0;
    candidate = std::move(text);
    return 1;
}

// Expects lower case: a capital vowel counts as a consonant here.
bool doubles_last_consonant(std::string_view verb) {
    const auto vowel = [](char c) {
        return std::string_view("aeiou").find(c) != std::string_view::npos;
    };
    const std::size_t n = verb.size();
    // The u of qui is no vowel of its own (equip, quit, acquit).
    const bool qu = n >= 4 && verb[n - 2] == 'i' && verb[n - 3] == 'u' && verb[n - 4] == 'q';
    // Demands consonant, vowel, consonant at the end. "rain" fails on its two vowels, "fix" and
    // "show" on their last letter, while "quit" passes through the exception for qui.
    if (n < 3 || vowel(verb[n - 1]) ||
        std::string_view("wxy").find(verb[n - 1]) != std::string_view::npos ||
        !vowel(verb[n - 2]) || (vowel(verb[n - 3]) && !qu))
        return false;
    // Verbs stressed on their last syllable, often a verb of one behind a
    // prefix (overlap, output, unzip, format).
    for (const std::string_view end :
         {"cur", "fer", "mit", "pel", "trol", "gin", "bed", "pet", "forget", "lap", "put", "quip",
          "mat", "gram", "nap", "zip", "plug", "map", "set"})
        if (verb.ends_with(end) && !verb.ends_with("ffer")) return true;
    // Counts runs of vowels as syllables: "plan" and "quit" have one and double, "open" has two
    // and does not.
    int groups = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (vowel(verb[i]) && (i == 0 || !vowel(verb[i - 1]))) ++groups;
    return groups == 1;
}
