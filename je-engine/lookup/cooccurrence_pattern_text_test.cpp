/*
 * Runs the functions that split co-occurrence rules into pieces and those that build conditions,
 * participles and actions from such pieces, largely through tables of input and expected output.
 * Japanese literals pass through Euc before a call and Japanese results through Utf8 before the
 * comparison, while English parts are compared directly because ASCII is the same in both
 * encodings. The tests share no state and can run in any order.
 */
#include "je-engine/lookup/cooccurrence_pattern_text.h"

#include <gtest/gtest.h>

#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;
using testing::Utf8;

TEST(CooccurrencePatternText, HeadsOfExpressionRules) {
    // Of the alternatives joined by "|" the head keeps the first, so "について|に就いて" gives "について". A
    // rule without "=" is all Japanese expression, with English and placement left empty.
    const struct {
        const char* rule;
        const char* japanese;
        const char* english;
        const char* placement;
        // What must remain of the rule from `at` on. The blank after the ";" is not consumed, so
        // the first row's rest begins with one.
        const char* rest;
    } cases[] = {
        {"について|に就いて = about (A); {話す(5)}", "について", "about", "A", " {話す(5)}"},
        {"ために=in order to ;x", "ために", "in order to", "", "x"},
        {"ながら = while", "ながら", "while", "", ""},
        {"に対して", "に対して", "", "", ""},
    };
    for (const auto& c : cases) {
        const std::string rule = Euc(c.rule);
        std::size_t at = 0;
        KyokiHead head;
        kyoki_head_parse(at, rule, head);
        EXPECT_EQ(Utf8(head.japanese), c.japanese) << c.rule;
        EXPECT_EQ(head.english, c.english) << c.rule;
        EXPECT_EQ(head.placement, c.placement) << c.rule;
        // `at` counts bytes of the EUC-JP text, so the cut is made there and converted afterwards.
        // substr throws when `at` is past the end, so a head that uses up the rule must leave it
        // exactly at the size.
        EXPECT_EQ(Utf8(rule.substr(at)), c.rest) << c.rule;
    }
    const struct {
        const char* given;
        const char* code;
    } placements[] = {{"A", "iE"}, {"B", "eI"}, {"I", "iM"}, {"L", "E"}, {"T", "I"}, {"X", ""}};
    for (const auto& p : placements) EXPECT_EQ(kyoki_placement_code(p.given), p.code);
    // Two form names, CLS and THAT, share the code "that"; PAST stands for the names that have
    // none.
    const struct {
        const char* form;
        const char* code;
    } suffixes[] = {{"IMP", "imp"},  {"INF", "inf"},   {"TOINF", "to"}, {"ING", "ing"},
                    {"CLS", "that"}, {"THAT", "that"}, {"PAST", ""}};
    for (const auto& s : suffixes) EXPECT_EQ(kyoki_suffix_code(s.form), s.code);
}

TEST(CooccurrencePatternText, ClausesGiveNounsParticleEnglishAndRole) {
    // "|" between nouns becomes ";" and the "/" inside 手/紙 disappears. In "=(out of )" the English
    // is empty and the role loses its trailing blank. The role is kept as written, "S" and not
    // "subj", since mapping it is left to kyoki_role_code.
    const struct {
        const char* rule;
        const char* nouns;
        const char* particle;
        const char* english;
        const char* role;
        const char* rest;
    } cases[] = {
        {" 手紙|葉書(を)=letter (obj) ; x", "手紙;葉書", "を", "letter", "obj", " ; x"},
        {"手/紙(に)=(out of )", "手紙", "に", "", "out of", ""},
        {"本(を)", "本", "を", "", "", ""},
        {"本(を)=book;次", "本", "を", "book", "", ";次"},
        {"*(が)=(S)", "*", "が", "", "S", ""},
    };
    for (const auto& c : cases) {
        const std::string rule = Euc(c.rule);
        std::size_t at = 0;
        KyokiClause clause;
        EXPECT_EQ(kyoki_clause_parse(rule, at, clause), 1);
        EXPECT_EQ(Utf8(clause.nouns), c.nouns) << c.rule;
        EXPECT_EQ(Utf8(clause.particle), c.particle) << c.rule;
        EXPECT_EQ(clause.english, c.english) << c.rule;
        EXPECT_EQ(clause.role, c.role) << c.rule;
        // In the first row the blank before ";" belongs to the rest, so code reading on from `at`
        // has to expect blanks there.
        EXPECT_EQ(Utf8(rule.substr(at)), c.rest) << c.rule;
    }
}

TEST(CooccurrencePatternText, RolesFromNamesAndParticles) {
    const struct {
        const char* given;
        const char* code;
    } roles[] = {{"S", "subj"}, {"O", "obj"},        {"IO", "iobj"},    {"C", "desc"},
                 {"to", "tto"}, {"out of", "outof"}, {"about", "about"}};
    for (const auto& r : roles) {
        // A fresh string for each row, because the code replaces the name in place. "about" must
        // come back untouched.
        std::string role = r.given;
        kyoki_role_code(role);
        EXPECT_EQ(role, r.code);
    }
    // Several particles share a role: に and へ both give "tto", より and から both give "from".
    const struct {
        const char* particle;
        const char* role;
    } particles[] = {{"が", "subj"},   {"を", "obj"},  {"に", "tto"},
                     {"と", "with"},   {"へ", "tto"},  {"より", "from"},
                     {"から", "from"}, {"にて", "at"}, {"で", "by"}};
    for (const auto& p : particles) {
        std::string role;
        EXPECT_EQ(kyoki_particle_role(Euc(p.particle), role), 1);
        EXPECT_EQ(role, p.role) << p.particle;
    }
    // Starts non-empty to show that an unknown particle clears the role and does not leave the
    // caller's old value.
    std::string role = "x";
    EXPECT_EQ(kyoki_particle_role(Euc("まで"), role), 0);
    EXPECT_EQ(role, "");
}

TEST(CooccurrencePatternText, NounConditions) {
    // One noun is compared with =, several are listed with <( ).
    EXPECT_EQ(Utf8(kyoki_sw_condition(Euc("手紙"), "2")), "2.sw=\"手紙\"");
    EXPECT_EQ(Utf8(kyoki_sw_condition(Euc("手紙;本"), "3")), "3.sw<(手紙;本)");
    // The stems come from dropping the last character: 美しい gives 美し with MST, 静かさ gives 静か with
    // MFT. Each kind gets its own alternative after the plain nouns.
    EXPECT_EQ(Utf8(kyoki_sw_condition(Euc("美しい;静かさ"), "2")),
              "2.sw<(美しい;静かさ)|2.sw=\"美し\"&2.pos=\"MST\"|2.sw=\"静か\"&2.pos=\"MFT\"");
    // Two stems of the same kind share one list and one part-of-speech test.
    EXPECT_EQ(Utf8(kyoki_sw_condition(Euc("高い;長い"), "4")),
              "4.sw<(高い;長い)|4.sw<(高;長)&4.pos=\"MST\"");
    // A quote cannot be written inside the condition.
    EXPECT_EQ(Utf8(kyoki_sw_condition(Euc("a\"b;本"), "2")), "2.sw=\"本\"");
    // With its sole noun left out the whole condition is empty, not a test against an empty list.
    EXPECT_EQ(kyoki_sw_condition("a\"b", "2"), "");
}

TEST(CooccurrencePatternText, PastParticiplesByTheVerbsInformation) {
    // Stands in for the table of irregular verbs. The return type is written out because the
    // branches return different types, a string and nullopt, from which none could be deduced.
    const auto irregular = [](std::string_view verb) -> std::optional<std::string> {
        if (verb == "write") return std::string("written");
        if (verb == "take") return std::string("taken");
        return std::nullopt;
    };
    struct Case {
        const char* phrase;
        const char* information;
        const char* participle;
    };
    // In "11" the first digit picks the word and the second marks it irregular, so take becomes
    // taken; in "1Q" the digit picks carry and Q makes it carried. The "2D" row is no real
    // English: it proves that the digit moves the ending to the second word, care.
    const Case cases[] = {
        {"open", "", "opened"},
        {"write", "1", "written"},
        {"put", "1", "put"},  // irregular, not in the table: as it is
        {"use", "D", "used"},
        {"carry", "Q", "carried"},
        {"stop", "O", "stopped"},
        {"panic", "B", "panicked"},
        {"look after", "", "looked after"},
        {"take care of", "11", "taken care of"},
        {"carry out", "1Q", "carried out"},
        {"take care of", "2D", "take cared of"},
        {"set up", "3", "set up"},  // no third word: as it is
    };
    for (const Case& c : cases) {
        std::string phrase = c.phrase;
        english_past_participle(phrase, c.information, irregular);
        EXPECT_EQ(phrase, c.participle) << c.phrase << " " << c.information;
    }
}

TEST(CooccurrencePatternText, VerbTargetWordsAndActions) {
    // The information stands after the comma, which stays when the information is empty. A hex
    // escape runs on over following hex digits, so text starting with a to f or a digit must not
    // directly follow \x01 or \x02 in these literals; here k, + and * end it.
    EXPECT_EQ(kyoki_verb_tw("write", "v", "", "1"), "write\tv,1\x02k\n");
    EXPECT_EQ(kyoki_verb_tw("look after", "v", "A", "2"), "look\tv,2\x01+after\x02k\n");
    EXPECT_EQ(kyoki_verb_tw("look after", "v", "B", ""), "look\tv,\x01*after\x02k\n");
    EXPECT_EQ(kyoki_verb_tw("write", "v", "A", ""), "write\tv,\x02k\n");  // no particle
    // "be" replaces element 1 and the participle is set in another element, 2 here and 5 for the
    // causative call below. The target word passed is empty, as the expected text has no place for
    // it.
    EXPECT_EQ(kyoki_verb_action("P", false, "written", ""),
              "modf(1;(TW;(be\tv\x02k\n)));setf(2;(TW;(written\tadj\x02k\n)));");
    EXPECT_EQ(kyoki_verb_action("P", true, "written", ""),
              "modf(1;(TW;(be\tv\x02k\n)));setf(5;(TW;(written\tadj\x02k\n)));");
    EXPECT_EQ(kyoki_verb_action("", false, "", "write\tv,\x02k\n"),
              "modf(1;(TW;(write\tv,\x02k\n)));");
    // Without "P" a causative verb adds scpp(1;0) after the modf.
    EXPECT_EQ(kyoki_verb_action("", true, "", "w"), "modf(1;(TW;(w)));scpp(1;0);");
}

TEST(CooccurrencePatternText, ModfOfOneElementBecomesSetf) {
    struct Case {
        const char* action;
        const char* element;
        const char* changed;  // null: unchanged
    };
    // The element number has to match up to its ";", or "1" would also hit modf(12;. In the third
    // row the search therefore passes over modf(12;y) and changes modf(1;z). The fourth row shows
    // that a second modf of the same element stays.
    const Case cases[] = {
        {"modf(1;(TW;(a)));", "1", "setf(1;(TW;(a)));"},
        {"modf(12;(TW;(a)));", "1", nullptr},  // element 12 is not element 1
        {"setf(2;x);modf(12;y);modf(1;z);", "1", "setf(2;x);modf(12;y);setf(1;z);"},
        {"modf(2;x);modf(2;y);", "2", "setf(2;x);modf(2;y);"},
        {"", "1", nullptr},
    };
    for (const Case& c : cases) {
        std::string action = c.action;
        EXPECT_EQ(action_modf_to_setf(action, c.element), c.changed ? 1 : 0) << c.action;
        // For a null `changed` the text must equal the input, so a return of 0 also promises an
        // untouched action.
        EXPECT_EQ(action, c.changed ? c.changed : c.action);
    }
}

}  // namespace
}  // namespace je
