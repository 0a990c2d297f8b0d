/*
 * Picks the class letters a noun or verb needs when English text favours another regular form than
 * the one the ending rule gives. The add_ functions pour glosses, exception lists and word lists
 * into one FormEvidence, a weighted count per word form. noun_letters and verb_letters then ask
 * Better, which spells each candidate with FormOf and compares its count with that of the rule's
 * form. evidence_classes gathers the letters by word and class_entries writes them out as entry
 * text. The counts are read at the moment of asking, so all sources have to be added before any
 * letters are derived.
 */
#include "tools/target_word_letters/target_word_letters.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "je-engine/libs/pos-choices/choices.h"

namespace je {

namespace {

// A single sighting may be a slip; a listed form or two sightings are not.
constexpr int kEnoughEvidence = 2;

// The letter y counts as a consonant here, and so does any character other than these five.
bool Vowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// The word must be longer than the tail, so a word that is itself the tail does not match and
// cutting the tail off leaves at least one letter.
bool Ends(std::string_view word, std::string_view tail) {
    return word.size() > tail.size() && word.ends_with(tail);
}

// Needs n no greater than the word's length: a larger n would wrap the subtraction round and
// return the whole word. The callers test a tail of at least n letters with Ends first.
std::string Cut(std::string_view word, std::size_t n) {
    return std::string(word.substr(0, word.size() - n));
}

// The form an inflection code of the choices gives, empty where it does not
// apply to the word.
std::string FormOf(choices::Kind kind, std::string_view code, std::string_view word) {
    // The word must not be empty because of back(); Better is reached only with words that passed
    // Plain.
    const std::string w(word);
    const char last = word.back();
    const bool consonant = !Vowel(last);
    if (kind == choices::kPlural || kind == choices::kThird) {
        // After a hiss only "-es" is a form: "-s" spells another word ("pass").
        if (code == "S" && !(Ends(word, "s") || Ends(word, "x") || Ends(word, "z") ||
                             Ends(word, "sh") || Ends(word, "tch")))
            return w + "s";
        // Elsewhere "-es" is another word's "-s" ("kites", "hopes").
        if (code == "ES" &&
            (Ends(word, "o") || Ends(word, "s") || Ends(word, "x") || Ends(word, "z") ||
             Ends(word, "ch") || Ends(word, "sh") || (kind == choices::kThird && Ends(word, "th"))))
            return w + "es";
        // A vowel before the y is not refused: "day" gives "daies", and it is left to the counts
        // to turn that down.
        if (code == "IES") return Ends(word, "y") ? Cut(word, 1) + "ies" : "";
        // "knife" loses two letters and becomes "knives"; "chief" loses one in the next line and
        // becomes "chieves", which then has to stand against "chiefs" in the counts.
        if (code == "VES" && Ends(word, "fe")) return Cut(word, 2) + "ves";
        if (code == "VES" && Ends(word, "f")) return Cut(word, 1) + "ves";
        return {};
    }
    const std::string tail = kind == choices::kPast ? "ed" : "ing";
    if (code == (kind == choices::kPast ? "ED" : "ING")) {
        // Only "-ee", "-oe" and "-ye" keep their e before "-ing" ("agreeing").
        if (last == 'e' && !(Ends(word, "ee") || Ends(word, "oe") || Ends(word, "ye"))) return {};
        return w + tail;
    }
    // One code serves both kinds: "hope" gives "hoped" for the past and "hoping" for the
    // participle.
    if (code == "D" && Ends(word, "e"))
        return kind == choices::kPast ? w + "d" : Cut(word, 1) + tail;
    // This code and the YING and KING codes below do not look at the kind. The lists in
    // verb_letters offer each of them only under the kind it fits.
    if (code == "IED" && Ends(word, "y")) return Cut(word, 1) + "ied";
    if (code == "YING" && Ends(word, "ie")) return Cut(word, 2) + "ying";
    // A final c doubles as "ck".
    if (code == "Z" && consonant) return w + (last == 'c' ? 'k' : last) + tail;
    // For a final c this spells the same participle as "Z" does: "panic" gives "panicking" either
    // way.
    if (code == "KING" && last == 'c') return w + "king";
    return {};
}

// An ending code as the choices name it, with the letter that stands for it in a stored entry.
struct Coded {
    const char* code;
    char letter;
};

// The letter of the form the text uses most when it beats the rule's form.
char Better(choices::Kind kind, std::string_view word, std::initializer_list<Coded> codes,
            const FormEvidence& evidence) {
    // The rule's own form may come out empty, when its code does not apply to the word; it then
    // counts as never seen.
    const std::string rule = FormOf(kind, choices::ending_code(kind, word, false), word);
    const int ruleCount = rule.empty() ? 0 : evidence.Count(rule);
    char best = '\0';
    // A candidate has to exceed this number, so it needs two sightings and also more than the
    // rule's form. With "roofs" at 2 and "rooves" at 1 the bar is 1 and "roofs" passes; a form
    // seen once never does.
    int bestCount = std::max(ruleCount, kEnoughEvidence - 1);
    // "hoped" and "hoping" are forms of "hope", not of "hop"; a rare "fixe"
    // does not make "fixed" its own.
    const bool eWord = evidence.Count(std::string(word) + 'e') >= 2 * kEnoughEvidence;
    for (const Coded& c : codes) {
        const std::string form = FormOf(kind, c.code, word);
        if (form.empty() || form == rule) continue;
        // Four sightings of "hope" are enough to keep "hoped" and "hoping" from "hop", while the
        // doubled forms stay candidates. A single "fixe" leaves "fixed" with "fix".
        if (eWord && (std::string_view(c.code) == "ED" || std::string_view(c.code) == "ING"))
            continue;
        const int count = evidence.Count(form);
        // The comparison is strict, so a tie keeps the rule's form or the code listed earlier.
        if (count > bestCount) best = c.letter, bestCount = count;
    }
    // A zero character means that nothing beat the rule; the callers test for it.
    return best;
}

// Two-letter words are left to the irregular forms: their "-d" and "-es"
// forms are other words ("bed").
bool Plain(std::string_view word) {
    // The a to z test matches the alphabet AddText stores, so a word that passes can be looked up
    // as it stands.
    return word.size() >= 3 &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// A file that cannot be opened gives no lines and no error. The view passed on points into a
// buffer the next line overwrites, so a callback must copy what it keeps.
void AddLines(const std::filesystem::path& file, auto&& each) {
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) each(std::string_view(line));
}

}  // namespace

void FormEvidence::AddText(std::string_view text, int weight) {
    std::string word;
    // The empty test keeps neighbouring separators from counting an empty word.
    auto flush = [&] {
        if (!word.empty()) counts_[word] += weight;
        word.clear();
    };
    for (char c : text) {
        // Lower case lies 32 above upper case in ASCII. Any other byte ends the word, so "don't"
        // counts as "don" and "t".
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
        if (c >= 'a' && c <= 'z')
            word += c;
        else
            flush();
    }
    // A word that runs up to the end of the text has no separator after it and would otherwise be
    // lost.
    flush();
}

// The form is stored as given, without lower-casing, unlike the words of AddText.
void FormEvidence::AddForm(std::string_view form, int weight) {
    if (!form.empty()) counts_[std::string(form)] += weight;
}

// Looks up with find, so asking about an unseen form gives 0 and adds nothing to the table.
int FormEvidence::Count(std::string_view form) const {
    const auto found = counts_.find(std::string(form));
    return found == counts_.end() ? 0 : found->second;
}

void add_edict_glosses(FormEvidence& evidence, const std::filesystem::path& edict) {
    AddLines(edict, [&](std::string_view line) {
        const std::size_t slash = line.find('/');
        // Without this test substr would throw on a line that has no slash.
        if (slash != std::string_view::npos) evidence.AddText(line.substr(slash));
    });
}

void add_wordnet_texts(FormEvidence& evidence, const std::filesystem::path& folder) {
    for (const char* pos : {"noun", "verb", "adj", "adv"}) {
        AddLines(folder / (std::string("data.") + pos), [&](std::string_view line) {
            const std::size_t bar = line.find(" | ");
            // The licence lines at the head of a WordNet file start with a space and are passed
            // over.
            if (!line.starts_with(' ') && bar != std::string_view::npos)
                evidence.AddText(line.substr(bar));
        });
        AddLines(folder / (std::string(pos) + ".exc"), [&](std::string_view line) {
            // The inflected form is the first field, "children" in "children child". Weight 1 lies
            // below kEnoughEvidence, so one listing alone cannot overrule the rule.
            evidence.AddForm(line.substr(0, line.find(' ')), 1);
        });
    }
}

void add_word_lists(FormEvidence& evidence, const std::filesystem::path& folder, int weight) {
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields an empty loop and not an
    // exception. Subfolders are not entered.
    for (const auto& file : std::filesystem::directory_iterator(folder, error)) {
        if (!file.is_regular_file()) continue;
        AddLines(file.path(), [&](std::string_view line) {
            for (std::size_t at = 0; at < line.size();) {
                std::size_t end = line.find_first_of(" \t", at);
                if (end == std::string_view::npos) end = line.size();
                const std::string_view item = line.substr(at, end - at);
                const std::string_view form = item.substr(0, item.find('.'));
                // Two separators in a row give an empty item, which Plain refuses along with forms
                // holding capitals, digits or marks.
                if (Plain(form)) evidence.AddForm(form, weight);
                at = end + 1;
            }
        });
    }
}

std::vector<std::string> wordnet_lemmas(const std::filesystem::path& folder, const char* pos) {
    std::vector<std::string> lemmas;
    AddLines(folder / (std::string("index.") + pos), [&](std::string_view line) {
        const std::string_view lemma = line.substr(0, line.find(' '));
        // Plain drops lemmas with underscores, hyphens or digits; emplace_back copies the lemma
        // out of the line buffer.
        if (!line.starts_with(' ') && Plain(lemma)) lemmas.emplace_back(lemma);
    });
    return lemmas;
}

std::string noun_letters(std::string_view noun, const FormEvidence& evidence) {
    if (!Plain(noun)) return {};
    const char letter = Better(choices::kPlural, noun,
                               {{"S", 'S'}, {"ES", 'E'}, {"IES", 'I'}, {"VES", 'F'}}, evidence);
    return letter ? std::string(1, letter) : std::string();
}

std::string verb_letters(std::string_view verb, const FormEvidence& evidence) {
    if (!Plain(verb)) return {};
    struct KindLetters {
        choices::Kind kind;
        std::initializer_list<Coded> codes;
    };
    // In the order of a stored code string: third person, present participle, past.
    const KindLetters kinds[] = {
        {choices::kThird, {{"S", 'S'}, {"ES", 'H'}, {"IES", 'G'}}},
        {choices::kIng, {{"ING", 'I'}, {"D", 'W'}, {"YING", 'Y'}, {"Z", 'P'}, {"KING", 'B'}}},
        {choices::kPast, {{"ED", 'E'}, {"D", 'D'}, {"IED", 'Q'}, {"Z", 'O'}}}};
    // The first string only records that some kind beat the rule, the second collects the letters
    // of all kinds.
    std::string better, letters;
    for (const KindLetters& k : kinds) {
        char letter = Better(k.kind, verb, k.codes, evidence);
        better += letter ? "!" : "";
        // A kind the rule gets right is written with the rule's letter, so an
        // entry never leaves a kind to a reader's default.
        const std::string rule = choices::ending_code(k.kind, verb, false);
        for (const Coded& c : k.codes)
            if (!letter && rule == c.code) letter = c.letter;
        if (letter) letters += letter;
    }
    // Letters that merely repeat the rule are thrown away, so a verb the rule gets right gets no
    // entry.
    return better.empty() ? std::string() : letters;
}

ClassTable evidence_classes(const std::vector<std::string>& nouns,
                            const std::vector<std::string>& verbs, const FormEvidence& evidence) {
    // A row is created only once a word has letters. A word in both lists shares one row, with its
    // noun and verb letters kept apart.
    ClassTable classes;
    for (const std::string& noun : nouns)
        if (std::string letters = noun_letters(noun, evidence); !letters.empty())
            classes[noun].noun = std::move(letters);
    for (const std::string& verb : verbs)
        if (std::string letters = verb_letters(verb, evidence); !letters.empty())
            classes[verb].verb = std::move(letters);
    return classes;
}

std::vector<TargetWordEntry> class_entries(const ClassTable& classes) {
    std::vector<TargetWordEntry> entries;
    // The map hands out the words sorted and without repeats, and the entries keep that order.
    for (const auto& [word, c] : classes) {
        std::string info;
        if (!c.noun.empty()) info += "(n," + c.noun + ")\n";
        if (!c.verb.empty()) info += "(v," + c.verb + ")\n";
        if (!c.adjective.empty()) info += "(adj," + c.adjective + ")\n";
        // A row whose three fields are all empty yields no entry.
        if (!info.empty()) entries.push_back({word, std::move(info)});
    }
    return entries;
}

std::vector<TargetWordEntry> derive_target_word_letters(const std::vector<std::string>& nouns,
                                                        const std::vector<std::string>& verbs,
                                                        const FormEvidence& evidence) {
    return class_entries(evidence_classes(nouns, verbs, evidence));
}

}  // namespace je
