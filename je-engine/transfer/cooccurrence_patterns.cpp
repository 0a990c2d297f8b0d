/*
 * Turns textual co-occurrence rules into transfer rules, and looks up which rule texts belong to a
 * word. The service built at the end finds a word's rule text, rewrites it for a passive word, and
 * hands it to a loop that reads one rule per line. The first word of a line selects a generator,
 * which copies one or more templates, adds a numbered element for the case partners it reads,
 * gathers action text, and closes the open groups. Finished patterns go into a
 * GeneratedPatternStore that is cleared for every line, so they must be loaded and converted
 * before the next line is read. The parsing helpers share one cursor, `at`, which they move
 * forward through the rule.
 */
#include "je-engine/transfer/cooccurrence_patterns.h"

#include <algorithm>

#include "je-engine/lookup/cooccurrence_pattern_text.h"
#include "je-engine/lookup/cooccurrence_rule_text.h"
#include "je-engine/transfer/rule_tables.h"
#include "je-engine/transfer/transfer_passes.h"

namespace je {
namespace {

// EUC-JP texts the rules are read with.
constexpr std::string_view kWo = "\xA4\xF2";                      // を
constexpr std::string_view kSeru = "\xA4\xBB\xA4\xEB";            // せる
constexpr std::string_view kSaseru = "\xA4\xB5\xA4\xBB\xA4\xEB";  // させる
constexpr std::string_view kKuru = "\xA4\xAF\xA4\xEB";            // くる
constexpr std::string_view kSuru = "\xA4\xB9\xA4\xEB";            // する

// Takes the mark before the kind, although KyokiElement stores the kind first, so a brace list
// written in the argument order would swap the two.
KyokiElement E(std::string name, std::string number = "", char mark = ' ', char kind = 'c') {
    return {std::move(name), std::move(number), kind, mark};
}
KyokiElement Open() { return E("("); }
KyokiElement Close() { return E(")"); }

// A pattern's fixed start. The element lists may stop inside open groups, so that partners read
// from the rule can be appended there; CloseList balances them afterwards.
struct Template {
    std::vector<KyokiElement> source;
    std::vector<KyokiElement> target;
    std::vector<KyokiCondition> conditions;
    std::vector<KyokiItem> items;
};

// The root's group is left open for the partners. If the rule names none, CloseList drops the
// bracket and only the root remains.
const std::vector<Template>& PlainVerbTemplates() {
    static const std::vector<Template> table = {
        {{E(" ", "1"), Open()}, {E(" ", "1"), Open()}, {}, {}}};
    return table;
}

// Gives two patterns, because the person made to act may stand with ga or with wo. In both, that
// partner is element 2 and becomes obj, while the outer ga, element 4, becomes subj. Closed, the
// first source reads "0(josi_1(ga_2 !wo_3) ?ga_4)" and its target "1(?subj_4 obj_2)". Numbers 0 to
// 4 are taken, which is why added partners start at 5.
std::vector<Template> CausativeVerbTemplates(bool saseru) {
    const std::string sw = saseru ? "0.sw=\"\xA4\xB5\xA4\xBB*\"" : "0.sw=\"\xA4\xBB*\"";
    const std::string mark = saseru ? ">" : "*";
    const std::vector<KyokiElement> target = {E(" ", "1"), Open(), E("subj", "4", '?'),
                                              E("obj", "2")};
    return {
        {{E(" ", "0"), Open(), E("josi", "1"), Open(), E("ga", "2"), E("wo", "3", '!'), Close(),
          E("ga", "4", '?')},
         target,
         {{"0", sw}},
         {{"0", mark, "1"}}},
        {{E(" ", "0"), Open(), E("josi", "1"), Open(), E("wo", "2"), E("ga", "3", '!'), Close(),
          E("ga", "4", '?')},
         target,
         {{"0", sw}},
         {{"0", mark, "1"}}},
    };
}

// Without a causative there is one template using numbers 0 to 2; with one there are three, using
// 0 to 6. The generator's first free numbers, 3 and 7, depend on this, so a new template element
// means changing them too.
std::vector<Template> NounFunctionTemplates(bool causative) {
    if (!causative)
        return {{{E(" ", "0"), Open(), E("kkaku", "1"), Open(), E("nil", "2"), Close()},
                 {E(" ", "0"), Open(), E("adv", "1"), Open(), E("np", "2"), Close()},
                 {},
                 {}}};
    const KyokiCondition sw{"0", "0.sw<(\xA4\xBB*;\xA4\xB5\xA4\xBB*)"};
    // The source is rooted in element 0 with josi_2 below it, and the noun, nil_3, hangs under
    // kkaku_1. The list ends inside josi's group, so the ga and wo that the templates add land
    // beside kkaku_1.
    const std::vector<KyokiElement> head = {E(" ", "0"),     Open(), E("josi", "2"), Open(),
                                            E("kkaku", "1"), Open(), E("nil", "3"),  Close()};
    // Element 2, which sits below the root in the source, is the root here, and element 0 has no
    // target element of its own. This is why the predicate's actions are written for element 2 in
    // the causative case.
    const std::vector<KyokiElement> targetHead = {E(" ", "2"), Open(),       E("adv", "1"),
                                                  Open(),      E("np", "3"), Close()};
    // Takes the list by value, so the shared head stays unchanged while the three templates extend
    // their own copies.
    auto with = [](std::vector<KyokiElement> list, std::initializer_list<KyokiElement> more) {
        list.insert(list.end(), more);
        return list;
    };
    return {
        {with(head, {E("ga", "4"), E("wo", "5", '!'), Close(), E("ga", "6", '?')}),
         with(targetHead, {E("obj", "4"), E("subj", "6", '?')}),
         {sw},
         {{"0", "*", "2"}}},
        {with(head, {E("wo", "4"), E("ga", "5", '!'), Close(), E("ga", "6", '?')}),
         with(targetHead, {E("obj", "4"), E("subj", "6", '?')}),
         {sw},
         {{"0", "*", "2"}}},
        {with(head, {E("ga", "4", '?'), E("wo", "5", '?'), Close()}),
         with(targetHead, {E("subj", "4", '?'), E("obj", "5", '?')}),
         {sw},
         {{"0", "*", "2"}}},
    };
}

// Both groups are still open after jzks_2. The generator adds the first clause's partners below
// that element and then closes the juzok group itself.
const Template& ConnectiveTemplate() {
    static const Template t{{E(" ", "0"), Open(), E("juzok", "1"), Open(), E("jzks", "2")},
                            {E(" ", "0"), Open(), E("juzok", "1"), Open(), E("jzks", "2")},
                            {},
                            {}};
    return t;
}

void SkipBlanks(std::string_view rule, std::size_t& at) {
    while (at < rule.size() && (rule[at] == ' ' || rule[at] == '\t')) ++at;
}

std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

bool EndsWith(std::string_view text, std::string_view end) { return text.ends_with(end); }

// The letter gives the class of the verb the causative is built on: 5 expects せる, while 1, k and s
// expect させる. A verb with another letter, or with none, is not treated as causative.
bool IsCausative(std::string_view verb, char conjugation) {
    if (conjugation == '5') return EndsWith(verb, kSeru);
    if (conjugation == '1' || conjugation == 'k' || conjugation == 's')
        return EndsWith(verb, kSaseru);
    return false;
}

// A word with its conjugation letter in parentheses right after it.
void ReadWord(std::string_view rule, std::size_t& at, std::string_view stops, std::string& word,
              char& conjugation, char fallback) {
    SkipBlanks(rule, at);
    // A missing stop character means the word runs to the end of the rule. The stops must include
    // "(", or the conjugation letter would be read as part of the word.
    const std::size_t end = std::min(rule.find_first_of(stops, at), rule.size());
    word = std::string(rule.substr(at, end - at));
    at = end;
    conjugation = fallback;
    // Only a single byte between the brackets counts as a conjugation letter: 下げる(1) gives the
    // word 下げる and '1'. With longer brackets such as "(AP)" the fallback is kept and the cursor
    // stays on "(", so ReadLetters can still take them.
    if (at + 2 < rule.size() && rule[at] == '(' && rule[at + 2] == ')') {
        conjugation = rule[at + 1];
        at += 3;
    }
}

// Letters in parentheses at `at`, if any.
std::string ReadLetters(std::string_view rule, std::size_t& at) {
    SkipBlanks(rule, at);
    if (at >= rule.size() || rule[at] != '(') return {};
    const std::size_t close = rule.find(')', at);
    // An unclosed bracket takes the rest of the rule and leaves the cursor at the end, so a
    // caller's loop still moves forward.
    const std::size_t end = close == std::string_view::npos ? rule.size() : close;
    std::string letters(rule.substr(at + 1, end - at - 1));
    at = close == std::string_view::npos ? rule.size() : close + 1;
    return Trimmed(letters);
}

// The words of a "[a,b]" list at `at`, if any.
void ReadFlags(std::string_view rule, std::size_t& at, std::vector<std::string>& flags) {
    SkipBlanks(rule, at);
    if (at >= rule.size() || rule[at] != '[') return;
    const std::size_t close = rule.find(']', at);
    const std::string_view list =
        rule.substr(at + 1, (close == std::string_view::npos ? rule.size() : close) - at - 1);
    // The bound includes list.size() so that the last word, which no comma follows, is handled
    // like the others; comma + 1 then passes the size and ends the loop. Blank entries are
    // dropped, so "[a, ,b]" yields a and b.
    for (std::size_t i = 0; i <= list.size();) {
        const std::size_t comma = std::min(list.find(',', i), list.size());
        if (std::string flag = Trimmed(list.substr(i, comma - i)); !flag.empty())
            flags.push_back(std::move(flag));
        i = comma + 1;
    }
    at = close == std::string_view::npos ? rule.size() : close + 1;
}

// The lookup callback is optional. Without it the information is empty, and the action texts are
// still built.
std::string Info(const KyokiPatternServices& services, std::string_view word,
                 std::string_view pos) {
    return services.twInfo ? services.twInfo(word, pos) : std::string();
}

// The target word of an English verb or adjective with its information.
std::string PredicateTw(const KyokiPatternServices& services, std::string_view english,
                        std::string_view pos, std::string_view letters) {
    // With a placement letter A or B only the first word is looked up: "give up" asks for the
    // information of "give". The whole expression still goes to kyoki_verb_tw.
    const bool joined = letters.find_first_of("AB") != std::string_view::npos;
    const std::size_t blank = english.find(' ');
    const std::string_view verb = joined ? english.substr(0, blank) : english;
    return kyoki_verb_tw(english, pos, letters, Info(services, verb, pos));
}

// Works on a copy, since the participle is formed in place and the caller still needs the base
// form.
std::string Participle(const KyokiPatternServices& services, std::string_view english) {
    std::string participle(english);
    english_past_participle(participle, Info(services, english, "v"), services.irregular);
    return participle;
}

std::string NounAction(const KyokiPatternServices& services, std::string_view element,
                       std::string_view english) {
    return "modf(" + std::string(element) + ";(TW;(" + std::string(english) + "\tn," +
           Info(services, english, "n") + "\x02k\n)));";
}

// Brackets carry an empty number, so they are skipped by name; otherwise a search for an empty
// number would stop at one. The first match wins, and -1 means that the number is not in the list.
int IndexOfNumber(const std::vector<KyokiElement>& list, std::string_view number) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].name != "(" && list[i].name != ")" && list[i].number == number)
            return static_cast<int>(i);
    return -1;
}

// Keeps at most one condition per element: a later text replaces the earlier one, and an empty
// text changes nothing. A generator can therefore refine a condition that came with its template.
void SetCondition(KyokiPattern& pattern, const std::string& element, const std::string& text) {
    if (text.empty()) return;
    for (KyokiCondition& condition : pattern.conditions)
        if (condition.element == element) {
            condition.text = text;
            return;
        }
    pattern.conditions.push_back({element, text});
}

// Where a causative pattern takes a new partner: before the element numbered
// 1, or first under the root when the root is that element.
std::size_t CausativeSlot(const std::vector<KyokiElement>& list) {
    // In a causative verb's source element 1 is josi, so new partners go in front of it and keep
    // the rule's order. In its target element 1 is the root at index 0, so they go in at index 2,
    // just inside the bracket, and a later partner comes before an earlier one.
    const int one = IndexOfNumber(list, "1");
    if (one < 0) return list.size();
    if (one == 0) return list.size() > 1 && list[1].name == "(" ? 2 : 1;
    return static_cast<std::size_t>(one);
}

// The elements of one case partner numbered g: its source element under the
// case name, and the target the role gives it.
void ClauseElements(KyokiPattern& pattern, int g, const std::string& caseName,
                    const KyokiClause& clause, const std::string& role, bool causative) {
    const std::string number = std::to_string(g);
    // A case name holding alternatives, such as "inst|loc|de", gets kind 'o' instead of 'c'.
    std::vector<KyokiElement> source = {
        E(caseName, number, ' ', caseName.find('|') != std::string::npos ? 'o' : 'c')};
    std::vector<KyokiElement> target;
    // "*" stands for any noun, so it sets no condition.
    if (clause.nouns != "*")
        SetCondition(pattern, number, kyoki_sw_condition(clause.nouns, number));
    // A role with a blank in it is a phrase and cannot serve as an element name. It becomes the
    // word of an adv element numbered g + 10, with the partner as np below it: for partner 3 with
    // "in front of" the target is "adv_13(np_3)", and the action sets the words on 13.
    if (role.find(' ') != std::string::npos) {
        const std::string adverb = std::to_string(g + 10);
        target = {E("adv", adverb), Open(), E("np", number), Close()};
        pattern.action += "setf(" + adverb + ";(TW;(" + role + "\tpre\x02k\n)));";
    } else if (role == "null") {
        // The partner is matched but not generated.
        pattern.items.push_back({number, "<", "1"});
        // The source element still gets a group of its own, while the target list stays empty, so
        // nothing is inserted on the target side.
        source.insert(source.end(), {Open(), E("*", "29", '!', 'w'), Close()});
    } else {
        target = {E(role, number)};
    }
    // Causative templates have already closed an inner group or have fixed partners at their end,
    // so the place has to be searched for. The other templates end where the partner belongs, and
    // appending is enough.
    if (causative) {
        pattern.source.insert(
            pattern.source.begin() + static_cast<long>(CausativeSlot(pattern.source)),
            source.begin(), source.end());
        pattern.target.insert(
            pattern.target.begin() + static_cast<long>(CausativeSlot(pattern.target)),
            target.begin(), target.end());
    } else {
        // Appending relies on the lists still being open. After CloseList the same call would put
        // the partner outside the root's group.
        pattern.source.insert(pattern.source.end(), source.begin(), source.end());
        pattern.target.insert(pattern.target.end(), target.begin(), target.end());
    }
}

// A trailing "(" goes; every group still open is closed.
void CloseList(std::vector<KyokiElement>& list) {
    // An opened group without content is removed before counting, so the plain verb template "1("
    // becomes "1" and not "1()". Only one trailing bracket is removed.
    if (!list.empty() && list.back().name == "(") list.pop_back();
    int depth = 0;
    // Adds 1 for "(" and takes 1 away for ")", which leaves the number of groups still open. A
    // list ending as "0(josi_1(ga_2" has depth 2 and gets two closing brackets.
    for (const KyokiElement& e : list) depth += e.name == "(" ? 1 : e.name == ")" ? -1 : 0;
    for (; depth > 0; --depth) list.push_back(Close());
}

KyokiPattern FromTemplate(const Template& t, std::string action) {
    return {t.source, t.target, t.conditions, t.items, std::move(action)};
}

// The clauses of a rule part from `at` to `end` (a "}" or the line's end),
// numbered from g; a bracketed flag list may follow a clause.
struct ClauseContext {
    // A view into a string held by the caller: the verb, or the first word of a Group. That string
    // must live, unchanged, for as long as the context is used.
    std::string_view verb;
    char conjugation = 's';
    bool causative = false;
    // Set for causatives. In a verb's template the object is already element 2, so a を clause
    // narrows that element instead of adding a second object.
    bool joinCausativeObject = false;  // a verb's を partner joins its template's
    // Set for noun function rules, where the source label may be the case name or the role.
    bool functionNames = false;        // case name "|" role
};

// Reads clauses until the end or a "}", which is left for the caller to consume. `g` is shared
// with the caller and comes back as the next free number, so partners, participles and a second
// clause group do not reuse numbers.
void Clauses(std::string_view rule, std::size_t& at, int& g, const ClauseContext& context,
             KyokiPattern& pattern, std::vector<std::string>& flags,
             const KyokiPatternServices& services) {
    while (at < rule.size()) {
        SkipBlanks(rule, at);
        if (at >= rule.size() || rule[at] == '}') break;
        // Separators are skipped singly, so empty clauses such as ";;" use up no number.
        if (rule[at] == ';') {
            ++at;
            continue;
        }
        if (rule[at] == '[') {
            ReadFlags(rule, at, flags);
            continue;
        }
        // If the parser does not move the cursor, the loop would repeat forever on the same byte.
        // The text up to the next ";" or "}" is then skipped, searching from at + 1 so that at
        // least one byte is passed.
        const std::size_t before = at;
        KyokiClause clause;
        kyoki_clause_parse(rule, at, clause);
        if (at == before) {
            // Nothing readable here: on to the next clause.
            const std::size_t next = rule.find_first_of(";}", at + 1);
            at = next == std::string_view::npos ? rule.size() : next;
            continue;
        }
        std::string caseName;
        kyoki_case_label(context.verb, context.conjugation, clause.particle, services, caseName);
        // A role written in the rule has priority and is turned into its code. Only a clause
        // without one gets the role its particle implies.
        std::string role = clause.role;
        if (!role.empty())
            kyoki_role_code(role);
        else
            kyoki_particle_role(clause.particle, role);
        // Widens the label so that either name matches: ga without a role of its own becomes
        // "ga|subj", wo becomes "wo|obj", and another case gets its role behind the bar.
        // ClauseElements sees the bar and picks the kind for alternatives, so this must come
        // before that call.
        if (context.functionNames && !caseName.empty()) {
            if (role == "null" && caseName == "ga")
                caseName = "ga|subj";
            else if (role == "null" && caseName == "wo")
                caseName = "wo|obj";
            else if (!role.empty() && role != "null")
                caseName += "|" + role;
        }
        if (context.joinCausativeObject && clause.particle == kWo) {
            SetCondition(pattern, "2", kyoki_sw_condition(clause.nouns, "2"));
            // The object is found by its number and not by its position, since partners inserted
            // earlier have already shifted the list. Its name changes only when the rule gives a
            // role other than obj.
            const int object = IndexOfNumber(pattern.target, "2");
            if (role != "obj" && !role.empty() && object >= 0)
                pattern.target[static_cast<std::size_t>(object)].name = role;
        } else if (!caseName.empty()) {
            // A partner without a case name would end the element list.
            ClauseElements(pattern, g, caseName, clause, role, context.causative);
        }
        if (!clause.english.empty())
            pattern.action += NounAction(services, std::to_string(g), clause.english);
        ReadFlags(rule, at, flags);
        // Moves on for every clause that was parsed, including one that added no element, so the
        // numbers in a pattern may have gaps.
        ++g;
    }
}

// Only "passive" has an effect here; other flags are read and then ignored.
void FlagActions(const std::vector<std::string>& flags, std::string_view element,
                 std::string& action) {
    if (std::find(flags.begin(), flags.end(), "passive") != flags.end())
        action += "setf(" + std::string(element) + ";(defvoi;\"pass\"));";
}

// One word of a group with its class letter.
struct GroupWord {
    std::string word;
    char conjugation = 0;
};

// One predicate of a rule: alternative words that share a translation. `letters` holds the
// bracketed text after the English, and `braced` tells whether clauses may follow inside the
// group.
struct Group {
    std::vector<GroupWord> words;
    std::string english;
    std::string letters;
    bool braced = false;
};

// kyoki_group_parse: "{" word(c)|word(c)=English(letters) …; clauses [flags] "}".
// `at` is left on the clauses of a braced group.
void kyoki_group_parse(std::size_t& at, std::string_view rule, Group& group) {
    // The caller's group may hold earlier content, so everything is reset first.
    group = Group{};
    SkipBlanks(rule, at);
    if (at < rule.size() && rule[at] == '{') {
        group.braced = true;
        ++at;
    }
    // Goes round again only after a "|". For "{上げる(1)|下げる(1)=move(P); ..." it collects two words,
    // then the English "move" and the letters "P", and stops on the ";". If several words carry an
    // English, the last one is kept.
    while (at < rule.size()) {
        GroupWord word;
        ReadWord(rule, at, "(|=;} \t", word.word, word.conjugation, 0);
        if (!word.word.empty()) group.words.push_back(word);
        SkipBlanks(rule, at);
        if (at < rule.size() && rule[at] == '=') {
            ++at;
            const std::size_t end = std::min(rule.find_first_of("(;}|", at), rule.size());
            group.english = Trimmed(rule.substr(at, end - at));
            at = end;
            group.letters = ReadLetters(rule, at);
            SkipBlanks(rule, at);
        }
        if (at < rule.size() && rule[at] == '|') {
            ++at;
            continue;
        }
        break;
    }
}

// The stem a predicate's surface shows before its inflection.
std::string PredicateStem(const GroupWord& word) {
    std::size_t cut = 0;
    switch (word.conjugation) {
        case '1':
        case '5':
        case 'k':
        case 'y':
            cut = 2;
            break;
        case 's':
            cut = 4;
            break;
        default:
            break;
    }
    // A bare する or くる keeps its whole form.
    if (cut >= word.word.size()) return word.word;
    return word.word.substr(0, word.word.size() - cut);
}

// Writes what the predicate contributes once its partners are known: the condition on its stem,
// its translation, its form, its voice, and for causatives a closing scpp action. It must run
// after the clauses, because `flags` is filled there and `next` has to be a number that no partner
// uses.
void kyoki_predicate_actions(const Group& group, const std::vector<std::string>& flags,
                             const std::string& element, bool causative, int& next,
                             KyokiPattern& pattern, const KyokiPatternServices& services) {
    // "*" accepts any predicate and leaves no stem, so a group of only "*" sets no condition. One
    // stem gives 0.sw="下げ" and several give 0.sw<(上げ;下げ).
    std::vector<std::string> stems;
    for (const GroupWord& word : group.words)
        if (word.word != "*") stems.push_back(PredicateStem(word));
    if (stems.size() == 1) {
        SetCondition(pattern, element, element + ".sw=\"" + stems[0] + "\"");
    } else if (stems.size() > 1) {
        std::string list;
        for (const std::string& stem : stems) list += (list.empty() ? "" : ";") + stem;
        SetCondition(pattern, element, element + ".sw<(" + list + ")");
    }
    // Placement and participle letters, else a form name.
    const bool participle = group.letters.find('P') != std::string::npos &&
                            group.letters.find_first_not_of("ABP") == std::string::npos;
    // Any letter outside A, B and P makes the whole text a form name, even if P occurs in it, so
    // the two cases exclude each other. Without letters neither holds.
    const bool formName =
        !group.letters.empty() && group.letters.find_first_not_of("ABP") != std::string::npos;
    if (!group.english.empty()) {
        // The predicate itself becomes "be", and the participle goes to a new desc element as an
        // adjective. For "raise" with the letter P, element 0 gets "be" and the new element gets
        // "raised".
        if (participle) {
            const std::string desc = std::to_string(next++);
            pattern.action += "modf(" + element + ";(TW;(be\tv\x02k\n)));";
            pattern.action += "modf(" + desc + ";(TW;(" + Participle(services, group.english) +
                              "\tadj\x02k\n)));";
            const int at = IndexOfNumber(pattern.target, element);
            pattern.target.insert(pattern.target.begin() +
                                      (at < 0 ? static_cast<long>(pattern.target.size()) : at + 1),
                                  E("desc", desc));
        } else {
            const char conjugation = group.words.empty() ? 0 : group.words.front().conjugation;
            const std::string_view pos = conjugation == 'y' || conjugation == 'd' ? "adj" : "v";
            pattern.action += "modf(" + element + ";(TW;(" +
                              PredicateTw(services, group.english, pos, group.letters) + ")));";
        }
    }
    if (formName) {
        const std::string code = kyoki_suffix_code(group.letters);
        if (!code.empty())
            pattern.action += "setf(" + element + ";(defsuf;\"" + code + "\")" +
                              (group.letters == "CLS" ? "(el;\"th\")" : "") + ");";
    }
    FlagActions(flags, element, pattern.action);
    if (causative) pattern.action += "scpp(" + element + ";0);";
}

// A braced group's clauses and flags up to its "}".
void GroupClauses(std::string_view rule, std::size_t& at, const Group& group, int& g,
                  const ClauseContext& context, KyokiPattern& pattern,
                  std::vector<std::string>& flags, const KyokiPatternServices& services) {
    // An unbraced group has no clauses of its own, so the cursor stays where the group ended and
    // the caller goes on from there.
    if (!group.braced) return;
    Clauses(rule, at, g, context, pattern, flags, services);
    if (at < rule.size() && rule[at] == '}') ++at;
}

void SkipPast(std::string_view rule, std::size_t& at, char c) {
    const std::size_t found = rule.find(c, at);
    at = found == std::string_view::npos ? rule.size() : found + 1;
}

// The head of an expression rule and its first action text.
std::string HeadAction(std::string_view rule, std::size_t& at, std::string_view pos,
                       std::string_view placementFeature) {
    KyokiHead head;
    kyoki_head_parse(at, rule, head);
    // The expression is element 1 in both the noun function and the connective templates, so one
    // fixed number serves for either.
    std::string action = "modf(1;(TW;(" + head.english + "\t" + std::string(pos) + "\x02k\n)));";
    // The feature name differs by caller, adposi or jzposi. Without a placement code no setf is
    // written.
    if (const std::string code = kyoki_placement_code(head.placement); !code.empty())
        action += "setf(1;(" + std::string(placementFeature) + ";\"" + code + "\"));";
    return action;
}

// Adds a last pattern with nothing but element 1 and the head's translation, so it asks for no
// particular noun or predicate. Callers add it after the specific patterns, and it is counted only
// if the store still has room.
int Rescue(GeneratedPatternStore& store, const std::string& action,
           const KyokiPatternServices& services) {
    if (!services.rescue) return 0;
    KyokiPattern pattern{{E(" ", "1")}, {E(" ", "1")}, {}, {}, action};
    return store.Add(std::move(pattern)) ? 1 : 0;
}

// Writes a list in the notation that the table builder reads. Root 1 with ga as 2 and a wo as 3
// marked '!' becomes "1(ga_2 !wo_3)": elements are parted by blanks, no blank follows "(", and an
// element named " " shows only its number.
std::string ElementText(const std::vector<KyokiElement>& list) {
    std::string text;
    for (const KyokiElement& e : list) {
        // An element without a name ends the list, so whatever stands behind it would be lost.
        // This is why Clauses does not add a partner whose case is unknown.
        if (e.name.empty()) break;
        if (e.name == "(" || e.name == ")") {
            text += e.name;
            continue;
        }
        if (!text.empty() && text.back() != '(') text += ' ';
        if (e.mark == '!' || e.mark == '?') text += e.mark;
        text += e.name == " " ? e.number : e.name + "_" + e.number;
    }
    return text;
}

}  // namespace

void GeneratedPatternStore::Clear() {
    patterns_.clear();
    // The counters mirror what patterns_ holds and must be reset together with it, or Add would
    // refuse patterns although the store is empty.
    elements_ = conditions_ = items_ = actionText_ = 0;
}

// Stores a pattern whole or not at all. The limits are tested before a counter changes, so a
// refused pattern leaves the store as it was and a smaller one may still fit. One byte more than
// the action's length is counted for its end.
bool GeneratedPatternStore::Add(KyokiPattern pattern) {
    // Each list keeps its end element.
    const std::size_t elements = pattern.source.size() + pattern.target.size() + 2;
    if (patterns_.size() >= kKyokiStorePatterns || elements_ + elements > kKyokiStoreElements ||
        conditions_ + pattern.conditions.size() > kKyokiStoreConditions ||
        items_ + pattern.items.size() > kKyokiStoreItems ||
        actionText_ + pattern.action.size() + 1 > kKyokiStoreActionText)
        return false;
    elements_ += elements;
    conditions_ += pattern.conditions.size();
    items_ += pattern.items.size();
    actionText_ += pattern.action.size() + 1;
    patterns_.push_back(std::move(pattern));
    return true;
}

// Returns a copy, so the caller may change or move it without touching the store. A number outside
// the range gives an empty pattern.
KyokiPattern GeneratedPatternStore::kyoki_pattern_load(int number) const {
    if (number < 0 || number >= Count()) return {};
    KyokiPattern pattern = patterns_[static_cast<std::size_t>(number)];
    std::erase_if(pattern.conditions,
                  [](const KyokiCondition& condition) { return condition.text.empty(); });
    return pattern;
}

// Asks the service first, since the verb may give the particle a case of its own, and falls back
// to the fixed table when it has no answer. Returns 1 with a name, or 0 with caseName empty, which
// callers take as "no partner element".
int kyoki_case_label(std::string_view verb, char conjugation, std::string_view particle,
                     const KyokiPatternServices& services, std::string& caseName) {
    caseName.clear();
    std::string posPattern;
    switch (conjugation) {
        case '1':
            posPattern = "\xBE\xE5*|\xB2\xBC*";  // 上* | 下*
            break;
        case '5':
            posPattern = "\xB8\xDE*";  // 五*
            break;
        case 'k':
            // The verb itself is looked up under its own part of speech, while a compound of it
            // uses the pattern for its class.
            posPattern = verb == kKuru ? "\xC6\xB0\xA4\xAB" : "\xA4\xAB*";  // 動か, か*
            break;
        case 's':
            posPattern = verb == kSuru ? "\xC6\xB0\xA4\xB5" : "\xCE\xBE\xCC\xBE";  // 動さ, 両名
            break;
        default:
            break;
    }
    if (!posPattern.empty() && services.caseOfParticle) {
        caseName = services.caseOfParticle(verb, posPattern, particle);
        if (!caseName.empty()) return 1;
    }
    static const struct {
        std::string_view particle, name;
    } kCases[] = {
        {"\xA4\xAC", "ga"},           {"\xA4\xF2", "wo"},           {"\xA4\xCB", "ni"},
        {"\xA4\xC8", "acc"},          {"\xA4\xD8", "he"},           {"\xA4\xE8\xA4\xEA", "yori"},
        {"\xA4\xAB\xA4\xE9", "kara"}, {"\xA4\xCB\xA4\xC6", "nite"}, {"\xA4\xC7", "inst|loc|de"},
    };
    for (const auto& known : kCases)
        if (particle == known.particle) {
            caseName = std::string(known.name);
            return 1;
        }
    return 0;
}

// Makes one pattern for a plain verb and two for a causative one, and returns how many were
// stored. The cursor ends behind the rule whatever was readable.
int kyoki_verb_patterns(std::string_view rule, std::size_t& at, GeneratedPatternStore& store,
                        const KyokiPatternServices& services) {
    store.Clear();
    std::string verb;
    char conjugation = 's';
    // Without a letter the verb counts as a する verb.
    ReadWord(rule, at, "(=| \t", verb, conjugation, 's');
    SkipPast(rule, at, '=');
    const std::size_t end = std::min(rule.find_first_of(";(", at), rule.size());
    const std::string english = Trimmed(rule.substr(at, end - at));
    at = end;
    const std::string attributes = ReadLetters(rule, at);
    SkipBlanks(rule, at);
    if (at < rule.size() && rule[at] == ';') ++at;
    const std::size_t clauses = at;

    const bool causative = IsCausative(verb, conjugation);
    const bool participle = attributes.find('P') != std::string::npos;
    const std::string action = kyoki_verb_action(
        attributes, causative, participle ? Participle(services, english) : std::string(),
        PredicateTw(services, english, "v", attributes));
    // Classes 1 and k take させ. A causative of class 5 or s is matched by せ, because its さ is not
    // part of the causative word.
    const std::vector<Template> templates =
        !causative ? PlainVerbTemplates()
                   : CausativeVerbTemplates(conjugation != '5' && conjugation != 's');
    const ClauseContext context{verb, conjugation, causative, causative, false};
    int count = 0;
    for (const Template& t : templates) {
        // Reading the clauses uses them up, so each template starts again at the same place.
        at = clauses;
        KyokiPattern pattern = FromTemplate(t, action);
        // The first number the template leaves free: 1 is used in the plain one, 0 to 4 in the
        // causative ones. A participle takes that number for its desc element, and the partners
        // follow: in a plain verb rule desc is 2 and the first partner is 3.
        int g = causative ? 5 : 2;
        if (participle) pattern.target.push_back(E("desc", std::to_string(g++)));
        std::vector<std::string> flags;
        Clauses(rule, at, g, context, pattern, flags, services);
        FlagActions(flags, "1", pattern.action);
        CloseList(pattern.source);
        CloseList(pattern.target);
        if (store.Add(std::move(pattern))) ++count;
    }
    at = rule.size();
    return count;
}

// Handles an expression between a noun and a predicate. The rule has the head, then the noun part,
// a ";" and then the predicate with its clauses. Both parts are read again for each template, and
// a rescue pattern may follow.
int kyoki_noun_function_patterns(std::string_view rule, std::size_t& at,
                                 GeneratedPatternStore& store,
                                 const KyokiPatternServices& services) {
    store.Clear();
    const std::string action = HeadAction(rule, at, "pre", "adposi");
    // kyoki_first_part_parse: the word the expression follows, with its class.
    const std::size_t firstPart = at;
    // Looks ahead with a separate cursor, because the word's class decides which templates are
    // used before the first part is really read.
    std::size_t probe = at;
    SkipBlanks(rule, probe);
    const bool firstBraced = probe < rule.size() && rule[probe] == '{';
    if (firstBraced) ++probe;
    std::string word;
    char conjugation = 0;
    ReadWord(rule, probe, "(=;} \t", word, conjugation, 0);
    const bool causative = IsCausative(word, conjugation);

    int count = 0;
    for (const Template& t : NounFunctionTemplates(causative)) {
        at = firstPart;
        KyokiPattern pattern = FromTemplate(t, action);
        const std::string noun = causative ? "3" : "2";
        int g = causative ? 7 : 3;
        // The nouns and their English, up to the part's end.
        SkipBlanks(rule, at);
        if (at < rule.size() && rule[at] == '{') ++at;
        const std::size_t end = std::min(rule.find_first_of(";}", at), rule.size());
        const std::string_view part = rule.substr(at, end - at);
        const std::size_t equals = part.find('=');
        std::string nouns;
        // Going byte by byte works because both bytes of an EUC-JP kanji or kana have the high bit
        // set, so a blank or "|" found here is always a real one. "本|雑誌" becomes "本;雑誌", the list
        // form used in conditions.
        for (char c : part.substr(0, equals)) {
            if (c == ' ' || c == '\t') continue;
            nouns += c == '|' ? ';' : c;
        }
        // Cuts the list at the first bracket, so that a class letter does not end up in the noun
        // condition.
        if (const std::size_t open = nouns.find('('); open != std::string::npos) nouns.resize(open);
        if (nouns != "*") SetCondition(pattern, noun, kyoki_sw_condition(nouns, noun));
        if (equals != std::string_view::npos) {
            const std::size_t close = std::min(part.find_first_of("(", equals), part.size());
            const std::string english = Trimmed(part.substr(equals + 1, close - equals - 1));
            if (!english.empty()) pattern.action += NounAction(services, noun, english);
        }
        at = end;
        if (firstBraced && at < rule.size() && rule[at] == '}') ++at;
        SkipPast(rule, at, ';');
        Group group;
        kyoki_group_parse(at, rule, group);
        std::vector<std::string> flags;
        // A group without words gives an empty verb with class s, so case names can still be
        // looked up from the particle.
        const ClauseContext context{group.words.empty() ? std::string_view() : group.words[0].word,
                                    group.words.empty() ? 's' : group.words[0].conjugation,
                                    causative, causative, true};
        // The clauses come first: they fill `flags` and move `g` on, and the predicate's actions
        // need both.
        GroupClauses(rule, at, group, g, context, pattern, flags, services);
        kyoki_predicate_actions(group, flags, causative ? "2" : "0", causative, g, pattern,
                                services);
        CloseList(pattern.source);
        CloseList(pattern.target);
        if (store.Add(std::move(pattern))) ++count;
    }
    at = firstPart;
    count += Rescue(store, action, services);
    at = rule.size();
    return count;
}

// Joins two clauses in one pattern: the one before the connective hangs under jzks_2, the main one
// directly under the root. With one が partner in each, the source becomes "0(juzok_1(jzks_2(ga_3))
// ga_4)".
int kyoki_connective_patterns(std::string_view rule, std::size_t& at, GeneratedPatternStore& store,
                              const KyokiPatternServices& services) {
    store.Clear();
    const std::string action = HeadAction(rule, at, "cjs", "jzposi");
    const std::size_t groups = at;
    KyokiPattern pattern = FromTemplate(ConnectiveTemplate(), action);
    int g = 3;
    // The clause the connective follows, under its predicate (element 2).
    Group first;
    kyoki_group_parse(at, rule, first);
    std::vector<std::string> flags;
    // The first clause's partners are collected separately, because it is only known afterwards
    // whether element 2 needs a group at all. An empty list adds no brackets.
    KyokiPattern inner;
    const ClauseContext firstContext{first.words.empty() ? std::string_view() : first.words[0].word,
                                     first.words.empty() ? 's' : first.words[0].conjugation, false,
                                     false, false};
    GroupClauses(rule, at, first, g, firstContext, inner, flags, services);
    if (!inner.source.empty()) {
        // Source and target are tested separately: a partner with a null role exists only in the
        // source, so one side may need a group while the other does not.
        pattern.source.push_back(Open());
        pattern.source.insert(pattern.source.end(), inner.source.begin(), inner.source.end());
        pattern.source.push_back(Close());
    }
    if (!inner.target.empty()) {
        pattern.target.push_back(Open());
        pattern.target.insert(pattern.target.end(), inner.target.begin(), inner.target.end());
        pattern.target.push_back(Close());
    }
    // Conditions, items and actions refer to elements by number, so they can be moved over
    // unchanged. No renumbering is needed because `g` runs on across both clauses.
    pattern.conditions.insert(pattern.conditions.end(), inner.conditions.begin(),
                              inner.conditions.end());
    pattern.items.insert(pattern.items.end(), inner.items.begin(), inner.items.end());
    pattern.action += inner.action;
    kyoki_predicate_actions(first, flags, "2", false, g, pattern, services);
    // Back to the connective's level: the main clause's partners hang on the root.
    pattern.source.push_back(Close());
    pattern.target.push_back(Close());
    SkipPast(rule, at, ';');
    Group second;
    kyoki_group_parse(at, rule, second);
    // Without this a "passive" given for the first clause would also be applied to the main
    // predicate.
    flags.clear();
    const ClauseContext secondContext{
        second.words.empty() ? std::string_view() : second.words[0].word,
        second.words.empty() ? 's' : second.words[0].conjugation, false, false, false};
    GroupClauses(rule, at, second, g, secondContext, pattern, flags, services);
    kyoki_predicate_actions(second, flags, "0", false, g, pattern, services);
    CloseList(pattern.source);
    CloseList(pattern.target);
    int count = store.Add(std::move(pattern)) ? 1 : 0;
    at = groups;
    count += Rescue(store, action, services);
    at = rule.size();
    return count;
}

// Reads one line, leaving `at` on the next, and returns the number of patterns stored. Leading
// bytes up to the blank are skipped, blank lines included; the comparison is unsigned so that
// EUC-JP bytes do not look negative and vanish too. An unknown rule type gives 0 and an empty
// store.
int kyoki_rule_generate(std::string_view text, std::size_t& at, GeneratedPatternStore& store,
                        const KyokiPatternServices& services) {
    store.Clear();
    while (at < text.size() && static_cast<unsigned char>(text[at]) <= ' ') ++at;
    const std::size_t lineEnd = std::min(text.find('\n', at), text.size());
    std::string line(text.substr(at, lineEnd - at));
    // The caller's cursor moves on before the rule is parsed, so a line that cannot be read does
    // not stop the rules behind it.
    at = lineEnd < text.size() ? lineEnd + 1 : text.size();
    // The parsers recognise only the ASCII blank and tab, so full-width spaces have to be replaced
    // first.
    fullwidth_spaces_to_blanks(line);
    std::size_t i = 0;
    while (i < line.size() && (std::isalnum(static_cast<unsigned char>(line[i])) != 0 ||
                               line[i] == '_' || line[i] == '-'))
        ++i;
    const std::string type = line.substr(0, i);
    SkipBlanks(line, i);
    if (i < line.size() && line[i] == ':') ++i;
    SkipBlanks(line, i);
    if (type == "verb") return kyoki_verb_patterns(line, i, store, services);
    if (type == "meishi_kinou_yogen") return kyoki_noun_function_patterns(line, i, store, services);
    if (type == "bun_setsuzoku") return kyoki_connective_patterns(line, i, store, services);
    return 0;
}

// Returns 0 on success and -1 if the pattern exceeds a limit or the tables cannot be built. `rule`
// is assigned only after these checks, so a failure leaves the caller's object untouched.
int kyoki_transfer_rule(const KyokiPattern& pattern, TransferRule& rule) {
    PatternRuleTables tables;
    if (ptn_tables_alloc(tables) != 0) return -1;
    for (const KyokiCondition& condition : pattern.conditions) {
        // Stops one row short of the table's size, so a pattern with too many conditions is
        // refused as a whole and not matched with some of them left out.
        if (tables.conditions.rows.size() >= kConditionTableRows - 1 ||
            condition.text.size() > kConditionValueLimit)
            return -1;
        tables.conditions.rows.push_back({condition.element, condition.text});
    }
    const std::string source = ElementText(pattern.source);
    const std::string target = ElementText(pattern.target);
    if (source.size() > kPatternTextLimit || target.size() > kPatternTextLimit) return -1;
    if (build_pattern_tables(tables, source, target) != 0) return -1;
    // Labels given as alternatives match any of them.
    for (PatternElement& row : tables.source.rows)
        if (row.arcMode == 'c' && row.label.find('|') != std::string::npos) row.arcMode = 'o';
    link_unchanged_rows(tables);
    map_deleted_vars(tables, "", source, target);
    rule = TransferRule{};
    transfer_rule_from_tables(tables, pattern.action, rule);
    return 0;
}

std::vector<TransferRule> kyoki_rules_to_transfer(std::string_view text,
                                                  const KyokiPatternServices& services) {
    std::vector<TransferRule> rules;
    GeneratedPatternStore store;
    // Each call passes at least one byte of text, so the loop ends even if no line holds a valid
    // rule. A pattern that cannot be converted is left out, and the remaining ones are still used.
    for (std::size_t at = 0; at < text.size();) {
        kyoki_rule_generate(text, at, store, services);
        for (int n = 0; n < store.Count(); ++n) {
            TransferRule rule;
            if (kyoki_transfer_rule(store.kyoki_pattern_load(n), rule) == 0)
                rules.push_back(std::move(rule));
        }
    }
    return rules;
}

namespace {

// True when the two-byte kana is one of the set's.
bool OneOfKana(std::string_view set, std::string_view kana) {
    // Steps by whole characters, so the second byte of one kana and the first of the next cannot
    // form a false match.
    for (std::size_t i = 0; i + 2 <= set.size(); i += 2)
        if (set.substr(i, 2) == kana) return true;
    return false;
}

}  // namespace

// Returns candidates and not a verified form: the caller tries them in order against the
// dictionary. The surface itself is left out, as the caller has already looked it up. An unknown
// class gives an empty list.
std::vector<std::string> kyoki_dictionary_forms(std::string_view surface, std::string_view klass) {
    constexpr std::string_view kRu = "\xA4\xEB";  // る
    // A five-step verb's ending takes the row's vowels, or the sound change
    // before て and た; the dictionary form ends in the row's u.
    static const struct {
        std::string_view klass, u, endings;
    } kRows[] = {
        {"5k", "\xA4\xAF", "\xA4\xAB\xA4\xAD\xA4\xAF\xA4\xB1\xA4\xB3\xA4\xA4"},  // く かきくけこい
        {"5g", "\xA4\xB0", "\xA4\xAC\xA4\xAE\xA4\xB0\xA4\xB2\xA4\xB4\xA4\xA4"},  // ぐ がぎぐげごい
        {"5s", "\xA4\xB9", "\xA4\xB5\xA4\xB7\xA4\xB9\xA4\xBB\xA4\xBD"},  // す さしすせそ
        {"5t", "\xA4\xC4", "\xA4\xBF\xA4\xC1\xA4\xC4\xA4\xC6\xA4\xC8\xA4\xC3"},  // つ たちつてとっ
        {"5n", "\xA4\xCC", "\xA4\xCA\xA4\xCB\xA4\xCC\xA4\xCD\xA4\xCE\xA4\xF3"},  // ぬ なにぬねのん
        {"5b", "\xA4\xD6", "\xA4\xD0\xA4\xD3\xA4\xD6\xA4\xD9\xA4\xDC\xA4\xF3"},  // ぶ ばびぶべぼん
        {"5m", "\xA4\xE0", "\xA4\xDE\xA4\xDF\xA4\xE0\xA4\xE1\xA4\xE2\xA4\xF3"},  // む まみむめもん
        {"5r", "\xA4\xEB", "\xA4\xE9\xA4\xEA\xA4\xEB\xA4\xEC\xA4\xED\xA4\xC3"},  // る らりるれろっ
        {"5w", "\xA4\xA6", "\xA4\xEF\xA4\xA4\xA4\xA6\xA4\xA8\xA4\xAA\xA4\xC3"},  // う わいうえおっ
    };
    std::vector<std::string> forms;
    auto add = [&](std::string form) {
        if (form != surface) forms.push_back(std::move(form));
    };
    // The word may carry its endings (下げない, 開いて): every place the
    // stem could end, the longest first.
    if (klass == "1") {
        // A one-step stem ends in an i or e kana (下げ, 起き), or is the
        // kanji the word starts with where no such kana follows (見ない).
        constexpr std::string_view kIe =
            "\xA4\xA4\xA4\xAD\xA4\xAE\xA4\xB7\xA4\xB8\xA4\xC1\xA4\xC2\xA4\xCB\xA4\xD2"
            "\xA4\xD3\xA4\xD4\xA4\xDF\xA4\xEA\xA4\xA8\xA4\xB1\xA4\xB2\xA4\xBB\xA4\xBC"
            "\xA4\xC6\xA4\xC7\xA4\xCD\xA4\xD8\xA4\xD9\xA4\xDA\xA4\xE1\xA4\xEC";
        auto ie = [&](std::size_t at) {
            // Answers false past the end, so the kanji test below also works for a word that is
            // only kanji.
            return at + 2 <= surface.size() && OneOfKana(kIe, surface.substr(at, 2));
        };
        // Masking the low bit keeps the offsets on two-byte boundaries, and the minimum of 4
        // leaves a character before the kana. 下げない ends in い and so first gives 下げないる; な does not
        // qualify, and げ then gives 下げる.
        for (std::size_t stem = surface.size() & ~std::size_t{1}; stem >= 4; stem -= 2)
            if (ie(stem - 2)) add(std::string(surface.substr(0, stem)) + std::string(kRu));
        std::size_t kanji = 0;
        // Kanji start at lead byte 0xB0 in EUC-JP, while kana have lower ones. In 見ない the run is
        // 見, な is no i or e kana, and the result is 見る.
        while (kanji + 2 <= surface.size() && static_cast<unsigned char>(surface[kanji]) >= 0xB0)
            kanji += 2;
        if (kanji > 0 && !ie(kanji)) add(std::string(surface.substr(0, kanji)) + std::string(kRu));
        return forms;
    }
    // Every place the word ends in one of the kana, the longest first, while
    // that end leaves at least `least` bytes: the text before it with the ending.
    const auto replaceEnds = [&](std::string_view kana, std::string_view ending,
                                 std::size_t least) {
        // For 開いて in class 5k, て is not an ending of the row, but い before it is, so 開 with く
        // gives 開く. `least` must be 2 or more, since the loop reads the two bytes before `end`.
        for (std::size_t end = surface.size() & ~std::size_t{1}; end >= least; end -= 2)
            if (OneOfKana(kana, surface.substr(end - 2, 2)))
                add(std::string(surface.substr(0, end - 2)) + std::string(ending));
    };
    // サ and カ verbs: the stem before し, さ or せ takes する (愛しない: 愛する);
    // こ, き or く takes くる, and the kanji 来 its る (来ない: 来る).
    if (klass == "s" || klass == "ss") {
        // The minimum of 2 allows an empty stem, so a bare し gives する.
        replaceEnds("\xA4\xB7\xA4\xB5\xA4\xBB", "\xA4\xB9\xA4\xEB", 2);  // しさせ, する
        return forms;
    }
    if (klass == "k" || klass == "kk") {
        replaceEnds("\xA4\xB3\xA4\xAD\xA4\xAF", "\xA4\xAF\xA4\xEB", 2);  // こきく, くる
        constexpr std::string_view kKuruKanji = "\xCD\xE8";              // 来
        // An odd offset would mean that the two bytes belong to neighbouring characters. At least
        // one byte must follow the kanji, so 来 alone gives no form here.
        if (const std::size_t at = surface.find(kKuruKanji);
            at != std::string_view::npos && at % 2 == 0 && surface.size() > at + 2)
            add(std::string(surface.substr(0, at + 2)) + std::string(kRu));
        return forms;
    }
    const auto row = std::find_if(std::begin(kRows), std::end(kRows),
                                  [&](const auto& r) { return r.klass == klass; });
    if (row == std::end(kRows)) return forms;
    // A minimum of 4 keeps one character in front of the ending, because a five-step verb needs a
    // stem.
    replaceEnds(row->endings, row->u, 4);
    return forms;
}

// Tries ever looser keys and stops at the first with rules: the word as it stands, its dictionary
// forms, the noun with する, and last the verbs a misread noun could come from. Returns the count of
// the successful lookup, with `text` filled by it, or 0.
int kyoki_node_rules(CooccurrenceAccess& dictionary, PropArea& area, const NodeFeatures& word,
                     std::string& text) {
    text.clear();
    std::string pos;
    if (word.props == -1 || prop_get(area, word.props, "ktpos", pos) != 0) pos.clear();
    // Without the property the word's own part of speech gives the class.
    if (pos.empty()) pos = word.pos;
    std::string klass, key;
    if (word.sw.empty()) return 0;
    kyoki_pos_class(word.sw, pos, klass, key);
    if (const int count = dictionary.kyoki_rules_text(key, text); count != 0) return count;
    // A conjugated verb's rules are filed under its dictionary form.
    for (const std::string& form : kyoki_dictionary_forms(key, klass))
        if (const int count = dictionary.kyoki_rules_text(form, text); count != 0) return count;
    if (!word.pos.ends_with("\xCC\xBE")) return 0;
    // A verbal noun's (名) rules are filed under the noun with する, which
    // follows it as a word of its own.
    if (const int count = dictionary.kyoki_rules_text(key + "\xA4\xB9\xA4\xEB", text); count != 0)
        return count;
    // A "noun" with a tense or a polite ending is a verb's stem the analysis
    // took for a noun (取ります): the rules of the verbs it can be the stem of.
    std::string value;
    // A word without properties, or with neither a tense nor a polite ending, is taken as a real
    // noun, and no verbs are guessed for it.
    if (word.props == -1 || (prop_get(area, word.props, "tns", value) != 0 &&
                             prop_get(area, word.props, "pol", value) != 0))
        return 0;
    // The order matters because the first hit wins: 取り gives 取る through class 5r before the
    // one-step class would try 取りる.
    for (const std::string_view stemClass :
         {"5k", "5g", "5s", "5t", "5n", "5b", "5m", "5r", "5w", "1"})
        for (const std::string& form : kyoki_dictionary_forms(key, stemClass))
            if (const int count = dictionary.kyoki_rules_text(form, text); count != 0) return count;
    return 0;
}

// In a passive sentence the object appears as the subject, so を clauses are rewritten to が:
// "(を)=book(O)" becomes "(が)=book(S)". The rest of the text is copied as it is.
std::string kyoki_passive_rule_text(std::string_view text) {
    constexpr std::string_view kWoClause = "(\xA4\xF2)=";  // (を)=
    constexpr std::string_view kGa = "\xA4\xAC";           // が
    std::string passive;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t found = text.find(kWoClause, at);
        if (found == std::string_view::npos) {
            passive += text.substr(at);
            break;
        }
        // Copies up to and including the opening bracket; the particle, the closing bracket and
        // the "=" are then written anew.
        passive += text.substr(at, found + 1 - at);
        passive += kGa;
        passive += ")=";
        at = found + kWoClause.size();
        // The partner's role, when the rule names it, goes with it.
        const std::size_t end = std::min(text.find_first_of(";}\n", at), text.size());
        // The role changes only when "(O)" stands directly at the end of the clause.
        std::string clause(text.substr(at, end - at));
        if (clause.ends_with("(O)")) clause.replace(clause.size() - 3, 3, "(S)");
        passive += clause;
        at = end;
    }
    return passive;
}

// The returned function refers to `dictionary` and `area`, so both must outlive it; the services
// are copied into it. A word without rules gives an empty list.
std::function<std::vector<TransferRule>(const NodeFeatures& word)> kyoki_rule_service(
    CooccurrenceAccess& dictionary, PropArea& area, KyokiPatternServices services) {
    return [&dictionary, &area, services](const NodeFeatures& word) {
        std::string text;
        // A co-occurrence word of the lattice stands for the one rule it
        // numbers; any other word for all the rules of its headword.
        const int found = word_is_lattice_cooccurrence(word)
                              ? kyoki_rule_shape(dictionary, word.sw, word.dicnum, text)
                              : kyoki_node_rules(dictionary, area, word, text);
        if (found == 0) return std::vector<TransferRule>{};
        std::string voice;
        // The voice is looked at only if the word has properties. The text is rewritten before
        // parsing, so the generators need no passive case of their own.
        if (word.props != -1 && prop_get(area, word.props, "voi", voice) == 0 && voice == "pass")
            return kyoki_rules_to_transfer(kyoki_passive_rule_text(text), services);
        return kyoki_rules_to_transfer(text, services);
    };
}

// For each name in the comma-separated list, removes the first element so named together with the
// group behind it. The element stays if its group holds an element whose number is not in `bound`,
// since removing it would lose that one as well.
void pattern_elements_remove(std::vector<KyokiElement>& list, std::string_view names,
                             const std::vector<std::string>& bound) {
    for (std::size_t at = 0; at <= names.size();) {
        const std::size_t comma = std::min(names.find(',', at), names.size());
        const std::string_view name = names.substr(at, comma - at);
        at = comma + 1;
        const auto found = std::find_if(list.begin(), list.end(),
                                        [&](const KyokiElement& e) { return e.name == name; });
        if (name.empty() || found == list.end()) continue;
        auto end = found + 1;
        bool keep = false;
        if (end != list.end() && end->name == "(") {
            int depth = 0;
            for (; end != list.end(); ++end) {
                if (end->name == "(") ++depth;
                if (end->name == ")" && --depth == 0) break;
                if (end->name != "(" && end->name != ")" &&
                    std::find(bound.begin(), bound.end(), end->number) == bound.end())
                    keep = true;
            }
            // The search stops on the closing bracket; one step further makes the range include
            // it, so the list stays balanced.
            if (end != list.end()) ++end;
        }
        if (!keep) list.erase(found, end);
    }
}

// Looks only at direct members of the element's group: in "1(ga_2(no_3))" element 1 has ga but not
// no. Gives 0 if the number is missing or no group follows it.
int pattern_group_has(const std::vector<KyokiElement>& list, std::string_view number,
                      std::string_view name) {
    const int at = IndexOfNumber(list, number);
    if (at < 0 || static_cast<std::size_t>(at) + 1 >= list.size() ||
        list[static_cast<std::size_t>(at) + 1].name != "(")
        return 0;
    int depth = 0;
    for (std::size_t i = static_cast<std::size_t>(at) + 1; i < list.size(); ++i) {
        if (list[i].name == "(") {
            ++depth;
            continue;
        }
        if (list[i].name == ")") {
            if (--depth == 0) break;
            continue;
        }
        if (depth == 1 && list[i].name == name) return 1;
    }
    return 0;
}

// A zero marks a free record. If none is free, the result equals markers.size(), which is no valid
// index, so callers must compare before using it.
std::size_t first_free_sequence_record(const std::vector<unsigned char>& markers) {
    const auto free = std::find(markers.begin(), markers.end(), 0);
    return static_cast<std::size_t>(free - markers.begin());
}

}  // namespace je
