/*
 * Maps irregular English verb forms to their base through a sorted table, and reduces other words
 * to a stem by running lists of suffix rules over them. The two entry points are independent:
 * stem_word does not consult the verb table, so a caller that wants both must call irregular_base
 * too. stem_word lower-cases the word, then passes the same string through the rule lists in a
 * fixed order, each list working on what the one before it left. A rule fires on its ending, the
 * measure of the remaining stem and a condition on that stem.
 */
#include "je-engine/tm/english_stem.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

namespace je {

namespace {

struct IrregularVerb {
    const char* form;
    const char* base;
};

// Sorted by form, byte order.
constexpr IrregularVerb kIrregularVerbs[] = {
    {"are", "be"},        {"ate", "eat"},       {"became", "become"},
    {"been", "be"},       {"began", "begin"},   {"begun", "begin"},
    {"bought", "buy"},    {"broke", "break"},   {"broken", "break"},
    {"brought", "bring"}, {"built", "build"},   {"came", "come"},
    {"caught", "catch"},  {"chose", "choose"},  {"chosen", "choose"},
    {"did", "do"},        {"done", "do"},       {"drawn", "draw"},
    {"drew", "draw"},     {"eaten", "eat"},     {"fallen", "fall"},
    {"fell", "fall"},     {"felt", "feel"},     {"flew", "fly"},
    {"flown", "fly"},     {"forgot", "forget"}, {"forgotten", "forget"},
    {"fought", "fight"},  {"gave", "give"},     {"given", "give"},
    {"gone", "go"},       {"got", "get"},       {"gotten", "get"},
    {"grew", "grow"},     {"grown", "grow"},    {"had", "have"},
    {"has", "have"},      {"heard", "hear"},    {"held", "hold"},
    {"is", "be"},         {"kept", "keep"},     {"knew", "know"},
    {"known", "know"},    {"laid", "lay"},      {"lain", "lie"},
    {"left", "leave"},    {"lent", "lend"},     {"lost", "lose"},
    {"made", "make"},     {"meant", "mean"},    {"met", "meet"},
    {"paid", "pay"},      {"ran", "run"},       {"rang", "ring"},
    {"ridden", "ride"},   {"risen", "rise"},    {"rode", "ride"},
    {"rose", "rise"},     {"rung", "ring"},     {"said", "say"},
    {"sang", "sing"},     {"sank", "sink"},     {"sat", "sit"},
    {"saw", "see"},       {"seen", "see"},      {"sent", "send"},
    {"shaken", "shake"},  {"shone", "shine"},   {"shook", "shake"},
    {"shown", "show"},    {"slept", "sleep"},   {"sold", "sell"},
    {"spent", "spend"},   {"spoke", "speak"},   {"spoken", "speak"},
    {"stole", "steal"},   {"stolen", "steal"},  {"stood", "stand"},
    {"sung", "sing"},     {"sunk", "sink"},     {"swam", "swim"},
    {"swum", "swim"},     {"taken", "take"},    {"taught", "teach"},
    {"thought", "think"}, {"threw", "throw"},   {"thrown", "throw"},
    {"told", "tell"},     {"took", "take"},     {"understood", "understand"},
    {"was", "be"},        {"went", "go"},       {"were", "be"},
    {"woke", "wake"},     {"woken", "wake"},    {"won", "win"},
    {"wore", "wear"},     {"worn", "wear"},     {"written", "write"},
    {"wrote", "write"},
};
// Checks the row count alone. A new row must also go in at its place in byte order, because
// irregular_base searches by halving and would miss a row out of order.
static_assert(std::size(kIrregularVerbs) == 100);

// An extra test on the stem, which is the word without the rule's old ending. The two MeasureOne
// values split the stems of measure 1 by how they end.
enum class Condition { None, ContainsVowel, MeasureOneCvc, MeasureOneNotCvc };

// Rows are tried from top to bottom, so a longer ending stands before a shorter one it contains,
// as "ational" before "tional". The row numbered 0 must close the list, since the loop has no
// other bound.
struct StemRule {
    int number;  // 0 ends a list
    const char* oldEnding;
    const char* newEnding;
    int minimumMeasure;  // the stem's measure must exceed it; -1 any
    Condition condition;
};

// "ss" is replaced by itself to end the search: "caress" stops at 103 and keeps its last s, which
// 104 would take away.
constexpr StemRule kStep1a[] = {{101, "sses", "ss", -1, Condition::None},
                                {102, "ies", "i", -1, Condition::None},
                                {103, "ss", "ss", -1, Condition::None},
                                {104, "s", "", -1, Condition::None},
                                {0, "", "", 0, Condition::None}};
// "agreed" leaves the stem "agr" of measure 1, so 105 makes it "agree".
constexpr StemRule kStep1b[] = {{105, "eed", "ee", 0, Condition::None},
                                {106, "ed", "", -1, Condition::ContainsVowel},
                                {107, "ing", "", -1, Condition::ContainsVowel},
                                {0, "", "", 0, Condition::None}};
// "hopping" arrives as "hopp" and 117 makes it "hop". "hoping" arrives as "hop", matches no row
// before 122, whose empty ending fits every word, and becomes "hope". 122 stays last so that the
// other rows get their turn first.
constexpr StemRule kStep1b1[] = {
    {108, "at", "ate", -1, Condition::None},      {109, "bl", "ble", -1, Condition::None},
    {110, "iz", "ize", -1, Condition::None},      {111, "bb", "b", -1, Condition::None},
    {112, "dd", "d", -1, Condition::None},        {113, "ff", "f", -1, Condition::None},
    {114, "gg", "g", -1, Condition::None},        {115, "mm", "m", -1, Condition::None},
    {116, "nn", "n", -1, Condition::None},        {117, "pp", "p", -1, Condition::None},
    {118, "rr", "r", -1, Condition::None},        {119, "tt", "t", -1, Condition::None},
    {120, "ww", "w", -1, Condition::None},        {121, "xx", "x", -1, Condition::None},
    {122, "", "e", -1, Condition::MeasureOneCvc}, {0, "", "", 0, Condition::None}};
constexpr StemRule kStep1c[] = {{123, "y", "i", -1, Condition::ContainsVowel},
                                {0, "", "", 0, Condition::None}};
// Long words shrink over several lists: 214 turns "generalization" into "generalize", 303 makes
// that "general" and 401 leaves "gener".
constexpr StemRule kStep2[] = {{203, "ational", "ate", 0, Condition::None},
                               {204, "tional", "tion", 0, Condition::None},
                               {205, "enci", "ence", 0, Condition::None},
                               {206, "anci", "ance", 0, Condition::None},
                               {207, "izer", "ize", 0, Condition::None},
                               {208, "abli", "able", 0, Condition::None},
                               {209, "alli", "al", 0, Condition::None},
                               {210, "entli", "ent", 0, Condition::None},
                               {211, "eli", "e", 0, Condition::None},
                               {213, "ousli", "ous", 0, Condition::None},
                               {214, "ization", "ize", 0, Condition::None},
                               {215, "ation", "ate", 0, Condition::None},
                               {216, "ator", "ate", 0, Condition::None},
                               {217, "alism", "al", 0, Condition::None},
                               {218, "iveness", "ive", 0, Condition::None},
                               {219, "fulnes", "ful", 0, Condition::None},
                               {220, "ousness", "ous", 0, Condition::None},
                               {221, "aliti", "al", 0, Condition::None},
                               {222, "iviti", "ive", 0, Condition::None},
                               {223, "biliti", "ble", 0, Condition::None},
                               {0, "", "", 0, Condition::None}};
constexpr StemRule kStep3[] = {
    {301, "icate", "ic", 0, Condition::None}, {302, "ative", "", 0, Condition::None},
    {303, "alize", "al", 0, Condition::None}, {304, "iciti", "ic", 0, Condition::None},
    {305, "ical", "ic", 0, Condition::None},  {308, "ful", "", 0, Condition::None},
    {309, "ness", "", 0, Condition::None},    {0, "", "", 0, Condition::None}};
// The measure must exceed 1 here, so short stems keep their ending. 423 and 424 give back the s or
// t before "ion": "adoption" has the stem "adop" of measure 2 and becomes "adopt".
constexpr StemRule kStep4[] = {
    {401, "al", "", 1, Condition::None},    {402, "ance", "", 1, Condition::None},
    {403, "ence", "", 1, Condition::None},  {405, "er", "", 1, Condition::None},
    {406, "ic", "", 1, Condition::None},    {407, "able", "", 1, Condition::None},
    {408, "ible", "", 1, Condition::None},  {409, "ant", "", 1, Condition::None},
    {410, "ement", "", 1, Condition::None}, {411, "ment", "", 1, Condition::None},
    {412, "ent", "", 1, Condition::None},   {423, "sion", "s", 1, Condition::None},
    {424, "tion", "t", 1, Condition::None}, {415, "ou", "", 1, Condition::None},
    {416, "ism", "", 1, Condition::None},   {417, "ate", "", 1, Condition::None},
    {418, "iti", "", 1, Condition::None},   {419, "ous", "", 1, Condition::None},
    {420, "ive", "", 1, Condition::None},   {421, "ize", "", 1, Condition::None},
    {0, "", "", 0, Condition::None}};
// 502 drops the e that 501 refused, unless the stem ends like "hop": "cease" becomes "ceas",
// "hope" stays.
constexpr StemRule kStep5a[] = {{501, "e", "", 1, Condition::None},
                                {502, "e", "", -1, Condition::MeasureOneNotCvc},
                                {0, "", "", 0, Condition::None}};
constexpr StemRule kStep5b[] = {{503, "ll", "l", 1, Condition::None},
                                {0, "", "", 0, Condition::None}};

bool is_vowel(char c) { return std::strchr("aeiou", c) != nullptr; }

// Vowel-then-consonant transitions; y after a consonant counts as a vowel.
int measure(const std::string& stem) {
    // The start state keeps leading consonants from counting: "relat" gives 2 (e-l, a-t), "sk"
    // gives 0.
    enum { Start, Vowel, Consonant } state = Start;
    int count = 0;
    for (char c : stem) {
        const bool vowel = is_vowel(c) || (c == 'y' && state == Consonant);
        if (vowel) {
            state = Vowel;
        } else {
            if (state == Vowel) ++count;
            state = Consonant;
        }
    }
    return count;
}

// From the second letter on, y counts as a vowel here even behind another vowel, where measure()
// takes it for a consonant.
bool contains_vowel(const std::string& stem) {
    if (stem.empty()) return false;
    return is_vowel(stem[0]) || stem.find_first_of("aeiouy", 1) != std::string::npos;
}

// True for a consonant, a vowel and a last consonant other than w, x or y: "hop" passes, "ceas"
// fails because e stands before the a. A two-letter stem needs just the vowel and the last
// consonant.
bool ends_cvc(const std::string& stem) {
    const std::size_t n = stem.size();
    if (n < 2) return false;
    if (std::strchr("aeiouwxy", stem[n - 1]) || !std::strchr("aeiouy", stem[n - 2])) return false;
    return n < 3 || !is_vowel(stem[n - 3]);
}

bool holds(Condition condition, const std::string& stem) {
    switch (condition) {
        case Condition::None:
            return true;
        case Condition::ContainsVowel:
            return contains_vowel(stem);
        case Condition::MeasureOneCvc:
            return measure(stem) == 1 && ends_cvc(stem);
        case Condition::MeasureOneNotCvc:
            return measure(stem) == 1 && !ends_cvc(stem);
    }
    return false;
}

// Rewrites the word by the first rule that fits in full and returns its number, or returns 0 with
// the word unchanged. A matching ending whose measure or condition fails does not end the search.
int stem_rules_apply(const StemRule* rules, std::string& word) {
    for (const StemRule* rule = rules; rule->number != 0; ++rule) {
        const std::size_t length = std::strlen(rule->oldEnding);
        if (word.size() < length ||
            word.compare(word.size() - length, length, rule->oldEnding) != 0)
            continue;
        const std::string stem = word.substr(0, word.size() - length);
        // A measure is at least 0, so a minimum of -1 lets every stem through.
        if (measure(stem) > rule->minimumMeasure && holds(rule->condition, stem)) {
            word = stem + rule->newEnding;
            return rule->number;
        }
    }
    return 0;
}

}  // namespace

// Bytes are compared, so the word must come in lower case: "went" becomes "go", while "Went" is
// not found and stays.
int irregular_base(std::string& word) {
    const auto found = std::lower_bound(
        std::begin(kIrregularVerbs), std::end(kIrregularVerbs), word,
        [](const IrregularVerb& row, const std::string& key) { return row.form < key; });
    // The search gives the first form not below the word, so equality still has to be tested:
    // "goes" lands on "gone".
    if (found == std::end(kIrregularVerbs) || word != found->form) return 0;
    word = found->base;
    return 1;
}

// Stops at the first non-letter, with the letters before it already lower-cased. An empty word
// stays empty and returns 1.
int stem_word(std::string& word) {
    for (char& c : word) {
        // Without the cast, a byte above 0x7F could reach isalpha as a negative value, which is
        // undefined behaviour.
        if (!std::isalpha(static_cast<unsigned char>(c))) return 0;
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    stem_rules_apply(kStep1a, word);
    const int step1b = stem_rules_apply(kStep1b, word);
    // The repair list is meant for a word that has just lost "ed" or "ing"; after 105 the word
    // ends in "ee" and skips it.
    if (step1b == 106 || step1b == 107) stem_rules_apply(kStep1b1, word);
    for (const StemRule* step : {kStep1c, kStep2, kStep3, kStep4, kStep5a, kStep5b})
        stem_rules_apply(step, word);
    return 1;
}

}  // namespace je
