/*
 * Reads the text of co-occurrence rules, maps its letters, particles and roles to codes, and
 * builds the condition and action texts. The two parsers move a shared position through the rule,
 * the head first and then clause by clause, and fill a struct that they reset on entry. The other
 * functions work on single fields and keep no state. Separators are ASCII while Japanese text is
 * EUC with the high bit set in its bytes, so a search by byte cannot stop inside a character.
 */
#include "je-engine/lookup/cooccurrence_pattern_text.h"

#include <algorithm>
#include <vector>

namespace je {

namespace {

// A text of blanks only, or none at all, gives an empty string.
std::string TrimmedRight(std::string_view text) {
    const std::size_t end = text.find_last_not_of(" \t");
    return std::string(end == std::string_view::npos ? std::string_view()
                                                     : text.substr(0, end + 1));
}

// "a" for one noun, "<(a;b)" for several.
std::string SwTest(std::string_view element, const std::vector<std::string>& nouns) {
    // A single noun is quoted, several stand unquoted in parentheses: element "1" with "a" and "b"
    // gives 1.sw<(a;b). The list must not be empty.
    if (nouns.size() == 1) return std::string(element) + ".sw=\"" + nouns[0] + "\"";
    std::string joined;
    for (const std::string& noun : nouns) joined += (joined.empty() ? "" : ";") + noun;
    return std::string(element) + ".sw<(" + joined + ")";
}

}  // namespace

// For "書く|記す=write up (A); x" the head gets 書く, "write up" and "A", and the position ends just
// after the ";". The position must not lie past the end of the rule on entry, or substr throws.
void kyoki_head_parse(std::size_t& at, std::string_view rule, KyokiHead& head) {
    head = KyokiHead{};
    const auto skipBlanks = [&] {
        while (at < rule.size() && (rule[at] == ' ' || rule[at] == '\t')) ++at;
    };
    skipBlanks();
    const std::size_t wordEnd = std::min(rule.find_first_of("=| \t", at), rule.size());
    head.japanese = std::string(rule.substr(at, wordEnd - at));
    // Alternatives up to "=" are not part of the head.
    at = std::min(rule.find('=', wordEnd), rule.size());
    // With no "=" the head has only its Japanese word and the position is at the end of the rule.
    if (at == rule.size()) return;
    ++at;
    skipBlanks();
    const std::size_t englishEnd = std::min(rule.find_first_of(";(", at), rule.size());
    head.english = TrimmedRight(rule.substr(at, englishEnd - at));
    at = englishEnd;
    if (at < rule.size() && rule[at] == '(') {
        // An unclosed parenthesis takes the rest of the rule as the placement.
        const std::size_t close = std::min(rule.find(')', at), rule.size());
        head.placement = TrimmedRight(rule.substr(at + 1, close - at - 1));
        // If nothing but blanks was inside, find_first_not_of gives npos and the erase empties the
        // text.
        head.placement.erase(0, head.placement.find_first_not_of(" \t"));
        at = std::min(close + 1, rule.size());
        skipBlanks();
    }
    // Only a separator standing right here is passed; other text stays for the next parser.
    if (at < rule.size() && rule[at] == ';') ++at;
}

// The match is exact, including case, and an unknown letter gives an empty code.
std::string kyoki_placement_code(std::string_view letter) {
    static const struct {
        std::string_view letter, code;
    } kCodes[] = {{"A", "iE"}, {"B", "eI"}, {"I", "iM"}, {"L", "E"}, {"T", "I"}};
    for (const auto& known : kCodes)
        if (letter == known.letter) return std::string(known.code);
    return {};
}

std::string kyoki_suffix_code(std::string_view form) {
    static const struct {
        std::string_view form, code;
    } kCodes[] = {{"IMP", "imp"}, {"INF", "inf"},  {"TOINF", "to"},
                  {"ING", "ing"}, {"CLS", "that"}, {"THAT", "that"}};
    for (const auto& known : kCodes)
        if (form == known.form) return std::string(known.code);
    return {};
}

// For "人|犬(が)=dog(S);" the clause gets "人;犬", "が", "dog" and "S". The position stays on the
// closing ";", so the caller must step over it: a further call from there returns an empty clause
// without moving. The result is 1 in every case, so it cannot tell the caller when to stop.
int kyoki_clause_parse(std::string_view rule, std::size_t& at, KyokiClause& clause) {
    clause = KyokiClause{};
    while (at < rule.size() && (rule[at] == ' ' || rule[at] == '\t')) ++at;
    for (; at < rule.size() && rule[at] != '(' && rule[at] != ';' && rule[at] != '='; ++at) {
        // The alternatives become the ";" list that kyoki_sw_condition splits, and a "/" is
        // dropped.
        if (rule[at] == '|')
            clause.nouns += ';';
        else if (rule[at] != '/')
            clause.nouns += rule[at];
    }
    clause.nouns = TrimmedRight(clause.nouns);
    if (at >= rule.size() || rule[at] != '(') return 1;
    const std::size_t close = rule.find(')', at);
    clause.particle =
        std::string(rule.substr(at + 1, close == std::string_view::npos ? close : close - at - 1));
    at = close == std::string_view::npos ? rule.size() : close + 1;
    // The "=" has to follow the parenthesis directly; after a blank the clause ends here with no
    // English part.
    if (at >= rule.size() || rule[at] != '=') return 1;
    // The increment steps over the "=" before the search. An English part ended by ";" leaves no
    // role to read.
    const std::size_t end = rule.find_first_of("(;", ++at);
    clause.english = TrimmedRight(rule.substr(at, end == std::string_view::npos ? end : end - at));
    at = end == std::string_view::npos ? rule.size() : end;
    if (at >= rule.size() || rule[at] != '(') return 1;
    const std::size_t roleEnd = rule.find(')', at);
    clause.role = TrimmedRight(
        rule.substr(at + 1, roleEnd == std::string_view::npos ? roleEnd : roleEnd - at - 1));
    at = roleEnd == std::string_view::npos ? rule.size() : roleEnd + 1;
    return 1;
}

void kyoki_role_code(std::string& role) {
    static const struct {
        std::string_view given, code;
    } kRoles[] = {{"S", "subj"}, {"O", "obj"},  {"IO", "iobj"},
                  {"C", "desc"}, {"to", "tto"}, {"out of", "outof"}};
    // The loop runs on after a match, which is harmless only while no code equals a later given
    // name. "to" becomes "tto", and no row maps that further. An unknown role stays as it was.
    for (const auto& mapped : kRoles)
        if (role == mapped.given) role = std::string(mapped.code);
}

int kyoki_particle_role(std::string_view particle, std::string& role) {
    static const struct {
        std::string_view particle, role;
    } kParticles[] = {
        {"\xA4\xAC", "subj"},          // が
        {"\xA4\xF2", "obj"},           // を
        {"\xA4\xCB", "tto"},           // に
        {"\xA4\xC8", "with"},          // と
        {"\xA4\xD8", "tto"},           // へ
        {"\xA4\xE8\xA4\xEA", "from"},  // より
        {"\xA4\xAB\xA4\xE9", "from"},  // から
        {"\xA4\xCB\xA4\xC6", "at"},    // にて
        {"\xA4\xC7", "by"},            // で
    };
    // Cleared first, so a particle not in the table returns 0 with an empty role and not the
    // caller's old one.
    role.clear();
    for (const auto& known : kParticles) {
        // Whole particles are compared, so に does not catch にて although it stands earlier in the
        // table.
        if (particle != known.particle) continue;
        role = std::string(known.role);
        return 1;
    }
    return 0;
}

// For "高い" and element "1" the result is 1.sw="高い"|1.sw="高"&1.pos="MST": the noun itself, or its
// stem with that part of speech. An ending さ gives "MFT" instead.
std::string kyoki_sw_condition(std::string_view nouns, std::string_view element) {
    // Adjective-like endings (い, き, ぎ, し, ち, に, び, み, り) and さ.
    // The second bytes of the hiragana endings.
    static constexpr std::string_view kMstEndings = "\xA4\xAD\xAE\xB7\xC1\xCB\xD3\xDF\xEA";
    constexpr std::string_view kSa = "\xA4\xB5";
    std::vector<std::string> words;
    std::vector<std::string> mst;
    std::vector<std::string> mft;
    // The bound includes the size, so an empty list makes one pass with an empty noun and is
    // skipped below. After the last noun the position becomes size + 1 and ends the loop.
    for (std::size_t at = 0; at <= nouns.size();) {
        const std::size_t end = std::min(nouns.find(';', at), nouns.size());
        const std::string noun(nouns.substr(at, end - at));
        at = end + 1;
        // A quote would end the condition's text early.
        if (noun.empty() || noun.find('"') != std::string::npos) continue;
        words.push_back(noun);
        const std::string_view last =
            std::string_view(noun).substr(noun.size() >= 2 ? noun.size() - 2 : 0);
        const std::string stem = noun.substr(0, noun.size() - last.size());
        // A noun that is nothing but the ending has no stem to test, so it counts only as a whole
        // word.
        if (last.size() == 2 && last[0] == '\xA4' && !stem.empty()) {
            if (kMstEndings.find(last[1]) != std::string_view::npos)
                mst.push_back(stem);
            else if (last == kSa)
                mft.push_back(stem);
        }
    }
    // No usable noun gives an empty condition, and SwTest never sees an empty list.
    if (words.empty()) return {};
    std::string condition = SwTest(element, words);
    if (!mst.empty())
        condition += "|" + SwTest(element, mst) + "&" + std::string(element) + ".pos=\"MST\"";
    if (!mft.empty())
        condition += "|" + SwTest(element, mft) + "&" + std::string(element) + ".pos=\"MFT\"";
    return condition;
}

// Changes one word of the phrase in place: "carry out" with "1Q" takes word 1 and its Q, giving
// "carried out". A null irregular is allowed.
void english_past_participle(
    std::string& phrase, std::string_view information,
    const std::function<std::optional<std::string>(std::string_view verb)>& irregular) {
    std::size_t wordNumber = 1;
    std::string_view letters = information;
    // A single word's leading "1" is its irregular mark, not a word number.
    if (phrase.find(' ') != std::string::npos && !letters.empty() && letters.front() >= '1' &&
        letters.front() <= '9') {
        // Only one digit is taken, so "11" on a phrase means word 1, irregular, while a lone "1"
        // on a single word means irregular.
        wordNumber = static_cast<std::size_t>(letters.front() - '0');
        letters.remove_prefix(1);
    }
    // The verb's bounds among the phrase's words.
    std::size_t start = 0;
    for (std::size_t n = 1; n < wordNumber; ++n) {
        const std::size_t blank = phrase.find(' ', start);
        if (blank == std::string::npos) return;  // no such word
        // Skips a run of blanks, so double blanks do not count as an extra word.
        start = phrase.find_first_not_of(' ', blank);
        if (start == std::string::npos) return;
    }
    const std::size_t end = std::min(phrase.find(' ', start), phrase.size());
    std::string verb = phrase.substr(start, end - start);
    // An empty phrase, or one starting with a blank when word 1 is wanted, ends here. The back()
    // calls below rely on this.
    if (verb.empty()) return;
    const std::size_t letter = letters.find_first_of("1DQOB");
    // The first of these letters decides and others are passed over. With none of them, E leads to
    // the default: "walk" becomes "walked".
    switch (letter == std::string_view::npos ? 'E' : letters[letter]) {
        case '1':
            // Without a lookup, or when it knows no form, the verb stays unchanged.
            if (irregular)
                if (const std::optional<std::string> form = irregular(verb)) verb = *form;
            break;
        case 'D':
            verb += 'd';
            break;
        // The last letter is replaced, not kept: "carry" becomes "carri" and then "carried".
        case 'Q':
            verb.back() = 'i';
            verb += "ed";
            break;
        // Doubles the last letter, as in "stop" and "stopped".
        case 'O':
            verb += verb.back();
            verb += "ed";
            break;
        case 'B':
            verb += "ked";
            break;
        default:
            verb += "ed";
    }
    phrase.replace(start, end - start, verb);
}

// "put off" with attribute A and information "1" gives put, tab, v,1 then byte 1, +off, byte 2, k
// and a newline. The joined form writes "v" whatever pos says; without a blank or an A or B, pos
// is used and the English stays whole.
std::string kyoki_verb_tw(std::string_view english, std::string_view pos,
                          std::string_view attributes, std::string_view information) {
    const bool joined = attributes.find_first_of("AB") != std::string_view::npos;
    const std::size_t blank = english.find(' ');
    if (joined && blank != std::string_view::npos) {
        // A wins when both letters are present. Only the first blank splits, so "put up with"
        // joins "put" and "up with".
        const char join = attributes.find('A') != std::string_view::npos ? '+' : '*';
        return std::string(english.substr(0, blank)) + "\tv," + std::string(information) + '\x01' +
               join + std::string(english.substr(blank + 1)) + "\x02k\n";
    }
    return std::string(english) + '\t' + std::string(pos) + ',' + std::string(information) +
           "\x02k\n";
}

std::string kyoki_verb_action(std::string_view attributes, bool causative,
                              std::string_view participle, std::string_view targetWord) {
    // With P the target word is ignored and the participle is set as an adjective beside "be"; a
    // causative changes only the setf element from 2 to 5. Otherwise the participle is ignored and
    // the causative adds a scpp step.
    if (attributes.find('P') != std::string_view::npos)
        return std::string("modf(1;(TW;(be\tv\x02k\n)));setf(") + (causative ? "5" : "2") +
               ";(TW;(" + std::string(participle) + "\tadj\x02k\n)));";
    // The target word goes in as given, so it must already carry its tab, part of speech and
    // ending, as kyoki_verb_tw writes them.
    std::string action = "modf(1;(TW;(" + std::string(targetWord) + ")));";
    if (causative) action += "scpp(1;0);";
    return action;
}

int action_modf_to_setf(std::string& action, std::string_view element) {
    // The ";" on both sides keeps the match exact: element "1" does not hit modf(12;.
    const std::string wanted = ";modf(" + std::string(element) + ";";
    std::size_t at = std::string::npos;
    // The first action has no ";" before it, so the start is compared without that character.
    if (action.starts_with(std::string_view(wanted).substr(1)))
        at = 0;
    else if (const std::size_t found = action.find(wanted); found != std::string::npos)
        at = found + 1;
    if (at == std::string::npos) return 0;
    // Both names have four letters. Only the first match changes, and with no match the action
    // stays as it was and 0 is returned.
    action.replace(at, 4, "setf");
    return 1;
}

}  // namespace je
