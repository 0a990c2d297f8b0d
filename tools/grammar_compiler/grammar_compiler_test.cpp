/*
 * Checks the compiler from grammar text to working parser by compiling small grammars held in
 * strings and reading the result back through the loader the parser uses. Text goes through
 * ParseGrammarText into a GrammarSource, WriteGrammarTables turns that into bytes, and
 * GrammarTables checks and opens them. Some tests then compare single records with the source
 * text, while others run the compiled feature programs, templates and slot operations on
 * hand-built daughters. The refusal tests feed in malformed text or overwrite fields of good bytes
 * and expect an exception. No state is shared between tests, since each compiles its own tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "ej-engine/dictionary/semantic_categories.h"
#include "ej-engine/parse/case_slot_scorer.h"
#include "ej-engine/parse/feature_bundle.h"
#include "ej-engine/parse/grammar_tables.h"
#include "ej-engine/parse/parse_test_grammar.h"
#include "ej-engine/parse/rule_application.h"
#include "platform/win32/byte_order.h"
#include "platform/win32/temp_dir_for_tests.h"
#include "tools/grammar_compiler/grammar_table_writer.h"

namespace ej::grammar_compiler {
namespace {

namespace gl = grammar_layout;

// The assertions look these categories up by number: ART is 8, N 22, NP 26, PREP 31, and NBAR
// takes the 15001 given here. A ';' puts on one line what could also stand on an indented line
// below. Changing the order or content of the rules changes the pair lists and opcodes expected in
// the next test.
constexpr const char* kGrammar = R"(# two sets, three rules
set XNP1 words 3
  feature num 2 at 0 values S=2 P=1 C=3 _=0 default C
  feature gender 4 at 6 values M=8 F=4 N=2 _=0
set XART words 1
  feature num 3 at 1 values S=4 P=2 C=6 D=1 _=0 default C
parts N XNP1
parts NP XNP1
parts ART XART
parts PREP FREE
symbol NBAR 15001
rule NP -> ART N'
  right 1 num=S gender!=F
  mother 1 num=S
  copy right 1 -> 1
  score -0.5 weight 2.5 start 1
rule NBAR -> N ; restricted
rule NP -> N PREP
  right 1 =into
rule NP -> N NP
  agree 1.num 1.num -> 1.num
  boundary
)";

// Runs the whole path in memory, so a test that compiles a grammar also passes it through the
// loader's checks. An error in the text or the tables leaves as an exception and fails the calling
// test. Messages about the text would carry the name test.gram.
GrammarTables Compile(const std::string& text) {
    GrammarSource source;
    ParseGrammarText(source, text, "test.gram");
    return GrammarTables::FromBytes(WriteGrammarTables(source));
}

TEST(GrammarCompiler, TablesReadBackThroughTheParsersLoader) {
    const GrammarTables tables = Compile(kGrammar);
    ASSERT_EQ(tables.RuleCount(), 5u);  // record 0 and four rules
    // Rules of one left category together, unary before binary.
    const RuleRun unaryN = tables.UnaryRules(22 * 2);
    // Lookup keys are twice the category number, which leaves the low bit free for the N' mark:
    // plain N is 44 and N' is 45.
    ASSERT_EQ(unaryN.count, 1);
    EXPECT_EQ(tables.Rule(unaryN.first).mother, 15001);
    EXPECT_EQ(tables.Rule(unaryN.first).flags & gl::rule::kRestricted, gl::rule::kRestricted);
    const RuleRun binaryN = tables.BinaryBlock(22 * 2);
    ASSERT_EQ(binaryN.count, 2);
    EXPECT_EQ(binaryN.first, unaryN.first + 1);
    // By right key: N NP (under the clause-boundary check) before N PREP.
    EXPECT_EQ(tables.Rule(binaryN.first).flags & gl::rule::kClauseBoundaryCheck,
              gl::rule::kClauseBoundaryCheck);
    EXPECT_EQ(tables.Rule(binaryN.first + 1).flags & gl::rule::kClauseBoundaryCheck, 0);
    const RulePair* pairs = tables.PairList(22 * 2);
    ASSERT_NE(pairs, nullptr);
    // Pair keys use the same doubled form as lookup keys. No count comes with the list, so a
    // reader has to stop at kEndKey.
    EXPECT_EQ(pairs[0].key, 26 * 2);  // by right key: NP, then PREP
    EXPECT_EQ(pairs[1].key, 31 * 2);
    EXPECT_EQ(pairs[2].key, gl::rule_pair::kEndKey);

    const RulePair* artPairs = tables.PairList(8 * 2);
    ASSERT_NE(artPairs, nullptr);
    EXPECT_EQ(artPairs[0].key, 22 * 2 + 1);  // N with key bit 1
    const GrammarRule& np = tables.Rule(tables.BinaryBlock(8 * 2).first);
    EXPECT_EQ(np.minimumStart, 1);
    EXPECT_FLOAT_EQ(np.weight, 2.5f);
    // Scores are stored as whole numbers in units of 1/2048: -0.5 * 2048 = -1024.
    EXPECT_EQ(tables.RuleStatistic(np, gl::rule_statistics::kScore), -1024);
    // Part numbers start at 1 in the grammar text and in PartSet, while the arrays of checks start
    // at 0, so "right 1" lands in rightChecks[0].
    const FeatureConstraint right = tables.Constraint(np.rightChecks[0]);
    EXPECT_EQ(right.setCode, 6);
    // One constraint holds both conditions of the line: num=S goes into the required words and
    // gender!=F into the forbidden ones. The three words come from "words 3" of XNP1.
    ASSERT_EQ(right.required.size(), 3u);
    // Bit 0 is the highest bit of the first word. The two-bit value 2 is binary 10, so it sets bit
    // 0, which is 0x8000.
    EXPECT_EQ(right.required[0], 0x8000);   // S = 2 at bits 0-1
    // The four-bit value 4 is binary 0100. Starting at bit 6 it sets bit 7, which is 0x0100.
    EXPECT_EQ(right.forbidden[0], 0x0100);  // F = 4 at bits 6-9
    ASSERT_EQ(tables.Program(np).size(), 1u);
    EXPECT_EQ(tables.Program(np)[0], gl::op::Opcode(3, 0, 1, 1));

    const GrammarRule& agree = tables.Rule(binaryN.first);
    const GrammarRule& prep = tables.Rule(binaryN.first + 1);
    const FeatureConstraint into = tables.Constraint(prep.rightChecks[0]);
    EXPECT_EQ(into.setCode, gl::feature_set::kFreeFeatureSet);
    // A free feature is held as a code in the first word instead of as bits; the name "into" has
    // the code 106.
    EXPECT_EQ(into.required[0], 106);
    const std::vector<std::uint16_t> program(tables.Program(agree).begin(),
                                             tables.Program(agree).end());
    // The agreement takes three words, and writing its result into the mother takes three more,
    // the last being 26, the number of NP. The boundary line adds nothing to the program, as it is
    // kept in the rule's flags.
    EXPECT_EQ(program, (std::vector<std::uint16_t>{gl::op::Opcode(1, 1, 1, 1), 0, 0,
                                                   gl::op::Opcode(4, 1, 1, 0), 0, 26}));

    const FeatureTables& features = tables.Features();
    EXPECT_EQ(features.PartSet(22, 1), 6);
    EXPECT_EQ(features.sets[6].name, "XNP1");
    // A bundle string has one letter for each feature of the part, in the order the set declares
    // them: S for num, then M for gender.
    EXPECT_EQ(FeatureStringOf(features, BuildBundle(features, 22, {"SM", "", ""}).View(), 1), "SM");
}

// The entry "all=12/1" gives entity its own weight and flag for the ancestor all, in place of the
// weight 10 that all declares for itself. The classes build on each other in order, because a
// parent has to be declared before its child.
constexpr const char* kScoredGrammar =
    R"(# a thesaurus, a default slot, mode scores and slot operations
class any 0
class all 10 : any
class entity 20 open : all=12/1
class tool 50 : entity
default slot all "xdummy"
parts PREP FREE
rule VP -> VT01 NP
  slot match 1 0
  slot copy left 2 -> 3
  slot frame SUBJ human OBJ1 "with" tool
  score -2 dialog -0.5 paren_at_end 1
rule PP -> PREP NP
  slot match-scratch 0 0
  slot scratch -> 0
  slot keep
)";

TEST(GrammarCompiler, ScoreSectionsReadBack) {
    const GrammarTables tables = Compile(kScoredGrammar);
    const Thesaurus& thesaurus = tables.SemanticThesaurus();
    const int tool = FindSemanticFeature("tool");
    const int entity = FindSemanticFeature("entity");
    // The class itself and its parents' ancestors as the parents list them,
    // sorted by code.
    std::vector<std::pair<int, float>> ancestors;
    // The flag 1 that entity sets on its link to all is handed down to tool along with the weight;
    // tool's other ancestors have flag 0.
    for (const ThesaurusAncestor& a : thesaurus.AncestorsOf(tool)) {
        ancestors.emplace_back(a.code, a.weight);
        EXPECT_EQ(a.flag, a.code == kFeatureAll ? 1 : 0);
    }
    // The weight of all is 12 and not 10 because tool takes over entity's list, where all was
    // given as 12. The root any comes down the same way with its weight 0.
    std::vector<std::pair<int, float>> expected = {
        {tool, 50.0f}, {entity, 20.0f}, {kFeatureAll, 12.0f}, {FindSemanticFeature("any"), 0.0f}};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ancestors, expected);
    EXPECT_FLOAT_EQ(thesaurus.LevelWeight(tool), 50.0f);
    EXPECT_TRUE(thesaurus.IsOpen(entity));
    EXPECT_FALSE(thesaurus.IsOpen(tool));
    // A class the dictionary knows but the grammar text doesn't declare has an empty list, without
    // even itself in it.
    EXPECT_TRUE(thesaurus.AncestorsOf(FindSemanticFeature("fruit")).empty());

    EXPECT_EQ(tables.DefaultSlot().codes[0], kFeatureAll);
    EXPECT_EQ(tables.DefaultSlot().Text(0), "xdummy");

    const GrammarRule& vp =
        tables.Rule(tables.BinaryBlock(testing::CategoryNamed("VT01") * 2).first);
    EXPECT_EQ(vp.flags & gl::rule::kModeScore, gl::rule::kModeScore);
    // The rule doesn't hold its mode scores itself: this statistic is the id under which ModeScore
    // finds them. Statistics can be negative, so the id is cast to the unsigned type the lookup is
    // given here.
    const auto id =
        static_cast<std::uint16_t>(tables.RuleStatistic(vp, gl::rule_statistics::kModeId));
    EXPECT_EQ(tables.ModeScore(id, "dialog"), std::optional<std::int16_t>(-1024));
    EXPECT_EQ(tables.ModeScore(id, "paren_at_end"), std::optional<std::int16_t>(2048));
    // One rule here has mode scores, so the next id has none, and the lookup answers with no value
    // instead of a zero score.
    EXPECT_EQ(tables.ModeScore(id + 1, "dialog"), std::nullopt);

    // Slot operations follow the feature operations; a case frame points at
    // its text in the operation table.
    const auto program = tables.Program(vp);
    ASSERT_EQ(program.size(), 4u);
    EXPECT_EQ(program[0], gl::op::Opcode(gl::op::kSlotTest, gl::op::kMatchMode, 1, 0));
    // The operands of a copy are stored target first: "left 2 -> 3" becomes 3, 2.
    EXPECT_EQ(program[1], gl::op::Opcode(gl::op::kSlotCopyLeft, gl::op::kFirstSlotMode, 3, 2));
    EXPECT_EQ(program[2], gl::op::Opcode(gl::op::kSlotNodeWide, gl::op::kCaseFrameMode, 0, 0));
    // A case frame takes two words, the opcode and then the place of its text. That is why three
    // slot lines make a program of four words.
    EXPECT_EQ(tables.OperationText(program[3]), "SUBJ human OBJ1 \"with\" tool");
}

TEST(GrammarCompiler, OlderTablesWithoutScoreSectionsStillLoad) {
    GrammarSource source;
    ParseGrammarText(source, kScoredGrammar, "test.gram");
    std::vector<unsigned char> bytes = WriteGrammarTables(source);
    // Tables written before the score sections: the directory ends after
    // the rule statistics.
    byte_order::StoreLittle32(&bytes[12], static_cast<std::uint32_t>(gl::Section::kRuleStatistics));
    // The directory has lost its last entries, but the bytes of the score sections are still in
    // the buffer. The loader has to go by the count in the header, not by the data that follows.
    const GrammarTables tables = GrammarTables::FromBytes(bytes);
    EXPECT_EQ(tables.RuleCount(), 3u);
    EXPECT_TRUE(tables.SemanticThesaurus().AncestorsOf(kFeatureAll).empty());
    // With the sections absent the lookups return neutral values: no ancestors, a zero code in the
    // default slot and no mode score. Callers need no separate path for such tables.
    EXPECT_EQ(tables.DefaultSlot().codes[0], 0);
    EXPECT_EQ(tables.ModeScore(1, "dialog"), std::nullopt);
}

// Text errors are reported by the parse itself, before any tables are written. Checks that need
// the finished list of rules come later, in WriteGrammarTables.
TEST(GrammarCompiler, MalformedSourceNamesFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Several cases sit just past a limit. A set of 3 words has 48 bits, 0 to 47, so a two-bit
    // feature at 47 would need bit 48. Slots run from 0 to 3, so slot 4 is refused. A score of -20
    // would be stored as -40960, below the -32768 that 16 bits can hold.
    const Case cases[] = {
        {"rule NP -> ART NOSUCH\n", "test.gram:1: unknown category NOSUCH"},
        {"set XNP1 words 3\n  feature num 2 at 0 values S=2\nparts N XNP1\nrule NP -> N\n"
         "  left 1 case=S\n",
         "test.gram:5: set XNP1 has no feature case"},
        {"rule NP -> N\n  right 1 =of\n", "test.gram:2: a unary rule has no right daughter"},
        {"parts N XNP1\nrule NP -> N PREP\n  right 1 =nosuchname\n",
         "test.gram:3: free feature nosuchname is not built in"},
        {"set XNP1 words 3\n  feature num 2 at 47 values S=2\n",
         "test.gram:2: number out of range"},
        {"class any 0\nclass toool 5 : any\n", "test.gram:2: unknown semantic class toool"},
        {"class tool 50 : artifact\n", "test.gram:1: parent artifact is not declared before"},
        {"class any 0\nclass any 1\n", "test.gram:2: class any defined twice"},
        {"class any 0\nclass all x : any\n", "test.gram:2: not a number: x"},
        {"default slot all\ndefault slot any\n", "test.gram:2: default slot given twice"},
        {"default slot SUBJ nosuchclass\n", "test.gram:1: unknown semantic class nosuchclass"},
        {"rule VP -> VI01\n  slot match 1 0\n", "test.gram:2: a slot test needs two daughters"},
        {"rule VP -> VT01 NP\n  slot match 1 4\n", "test.gram:2: number out of range"},
        {"rule VP -> VT01 NP\n  slot swap 1 0\n", "test.gram:2: malformed slot operation: swap"},
        {"rule VP -> VT01 NP\n  dialog -20\n", "test.gram:2: score out of range"},
        {"rule NP -> N ;\n", "test.gram:1: empty statement after ';'"},
        {"symbol ONE 15100\nsymbol TWO 15100\n",
         "test.gram:2: category number 15100 already taken by ONE"},
        {"symbol ONE 15100\nsymbol ONE 15101\n", "test.gram:2: symbol name ONE already taken"},
        {"set XNP1 words 3 ; parts N XNP1\n", "test.gram:1: indented line outside a set or rule"},
        {"count 1 2\ncount 1 3\n", "test.gram:2: rule 1 counted twice"},
        {"count-weight -1\n", "test.gram:1: count weight out of 0-4"},
        {"set XVP words 5\n  feature agr 5 at 0 values S=20\nparts VP XVP\ntemplate VP 1 agr=S\n"
         "template VP 1 agr=S\n",
         "test.gram:5: template of VP part 1 given twice"},
        {"template NP 1 num=S\n", "test.gram:1: part 1 of this category has no feature set"},
        {"set XART words 1\n  feature num 3 at 1 values S=4\nparts JOIN_INNER XART\n",
         "test.gram:3: no part sets beyond category 2131"},
        {"set XNP1 words 3\n  feature num 2 at 0 values S=2\nsymbol DETP 15019\n"
         "parts DETP XNP1\nparts N XNP1\nrule DETP -> N N ; agree 1.num 1.num -> 1.num\n",
         "test.gram:6: an agreement is written only into a category of the part-set table"},
    };
    // ADD_FAILURE records an accepted text and lets the loop go on, so one run shows all the cases
    // that fail. An exception of another type isn't caught here and ends the test.
    for (const Case& c : cases) {
        GrammarSource source;
        try {
            ParseGrammarText(source, c.text, "test.gram");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const GrammarSourceError& e) {
            // The expected text may stand anywhere in the message, so wording around it can
            // change, but the file name, line number and cause must stay together as written in
            // the table.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// In binary, agr has S = 10100, P = 01100, C = 11100 and 0 = 00001, so its first two bits are 10,
// 01, 11 and 00. They match the two-bit values of num for S, P, C and _, which lets the two
// features be compared although their widths differ.
constexpr const char* kAgreementGrammar = R"(# subject and verb
set XVP words 5
  feature agr 5 at 0 values S=20 P=12 C=28 0=1 _=0
set XNP1 words 3
  feature num 2 at 0 values S=2 P=1 C=3 _=0
parts VI01 XVP
parts VP XVP
parts NP XNP1
template VP 1 agr=C
rule VP -> VI01 ; copy left 1 -> 1 ; mother 1 agr=_
rule VP -> BE ADJP
rule S0 -> NP VP ; agree 1.num 1.agr
)";

// The first two bits of a verb's five-bit agreement are its subject's number;
// a verb phrase whose rule gives it no template takes its category's.
TEST(GrammarCompiler, SubjectAgreesWithTheVerbsFirstTwoAgreementBits) {
    const GrammarTables tables = Compile(kAgreementGrammar);
    const FeatureTables& features = tables.Features();
    const GrammarRule& clause =
        tables.Rule(tables.BinaryBlock(testing::CategoryNamed("NP") * 2).first);
    ASSERT_EQ(clause.mother, testing::CategoryNamed("S0"));
    const std::uint16_t np = testing::CategoryNamed("NP");
    const std::uint16_t vp = testing::CategoryNamed("VP");
    struct Case {
        const char* subject;
        const char* verb;
        bool agrees;
    };
    // Two values agree when they share a bit. C with S gives 11 & 10 = 10 and passes; S with P
    // gives 10 & 01 = 00 and fails. An empty value shares no bit with anything, so "_" fails even
    // against C, and a program that fails returns no bundle.
    for (const Case& c :
         {Case{"S", "S", true}, Case{"S", "P", false}, Case{"P", "P", true}, Case{"P", "C", true},
          Case{"C", "S", true}, Case{"S", "0", false}, Case{"_", "C", false}}) {
        const FeatureBundle subject = BuildBundle(features, np, {c.subject, "", ""});
        const FeatureBundle verb = BuildBundle(features, vp, {c.verb, "", ""});
        EXPECT_EQ(RunFeatureProgram(tables, clause, subject.View(), verb.View()).has_value(),
                  c.agrees)
            << c.subject << " " << c.verb;
    }
    const GrammarRule& be = tables.Rule(tables.BinaryBlock(testing::CategoryNamed("BE") * 2).first);
    // The rule VP -> BE ADJP has no copy or agreement, so its program reads neither daughter and
    // empty views are enough.
    const auto computed = RunFeatureProgram(tables, be, BundleView(), BundleView());
    ASSERT_TRUE(computed.has_value());
    const auto bundle = ApplyTemplates(tables, *computed, be);
    ASSERT_TRUE(bundle.has_value());
    // The C comes from "template VP 1 agr=C", since this rule has no mother line of its own.
    EXPECT_EQ(FeatureStringOf(features, bundle->View(), 1), "C");
    const GrammarRule& verb =
        tables.Rule(tables.UnaryRules(testing::CategoryNamed("VI01") * 2).first);
    // The letter S is chosen because it differs from the category template's C, so the result
    // shows which of the two reached the mother.
    const FeatureBundle third =
        BuildBundle(features, testing::CategoryNamed("VI01"), {"S", "", ""});
    const auto copied =
        ApplyTemplates(tables, *RunFeatureProgram(tables, verb, third.View(), BundleView()), verb);
    // The line "mother 1 agr=_" counts as a template of the rule's own, though it is empty. It
    // keeps the category's C away, and the copied S stays as it was.
    EXPECT_EQ(FeatureStringOf(features, copied->View(), 1), "S");
}

// The determiner's num is 100 for S, 010 for P and 110 for C; its first two bits line up with the
// two-bit detnum of the noun. The agreement of NP -> DETP N1 has no "->" target, so it is a pure
// test. Writing a result into DETP would be refused, as 15019 lies outside the part-set table.
constexpr const char* kDeterminerGrammar = R"(# determiner and noun
set XART words 1
  feature definite 1 at 0 values D=1 _=0 default _
  feature num 3 at 1 values S=4 P=2 C=6 _=0 default C
set XNP1 words 3
  feature num 2 at 0 values S=2 P=1 C=3 _=0
  feature detnum 2 at 2 values S=2 P=1 C=3 _=0
parts ART XART
parts N1 XNP1
parts NP XNP1
symbol DETP 15019
parts DETP XART
template DETP 1 num=C
rule DETP -> ART ; copy left 1 -> 1 ; mother 1 num=_
rule DETP -> WHOSE
rule NP -> DETP N1 ; copy right 1 -> 1 ; agree 1.num 1.detnum
)";

// A category of the grammar's own has part sets for naming its features: the
// determiner phrase keeps its determiner's number, or either number from its
// category's template, and agrees with its noun through the first two bits of
// its three-bit number.
TEST(GrammarCompiler, OwnCategoryPartSetsNameTheFeaturesOfAgreements) {
    const GrammarTables tables = Compile(kDeterminerGrammar);
    const FeatureTables& features = tables.Features();
    const std::uint16_t art = testing::CategoryNamed("ART");
    const GrammarRule& determiner = tables.Rule(tables.UnaryRules(art * 2).first);
    const GrammarRule& whose =
        tables.Rule(tables.UnaryRules(testing::CategoryNamed("WHOSE") * 2).first);
    const GrammarRule& phrase = tables.Rule(tables.BinaryBlock(15019 * 2).first);
    ASSERT_EQ(phrase.mother, testing::CategoryNamed("NP"));
    // Builds a determiner phrase as the parse would: the program copies the word's features, then
    // the templates are applied. The letters give definite first and num second, so "DP" is a
    // definite plural.
    auto determinerPhrase = [&](const char* letters) {
        const FeatureBundle word = BuildBundle(features, art, {letters, "", ""});
        return *ApplyTemplates(tables, *RunFeatureProgram(tables, determiner, word.View(), {}),
                               determiner);
    };
    EXPECT_EQ(FeatureStringOf(features, determinerPhrase("DP").View(), 1), "DP");
    const auto either = ApplyTemplates(tables, *RunFeatureProgram(tables, whose, {}, {}), whose);
    ASSERT_TRUE(either.has_value());
    // WHOSE copies nothing and its rule has no mother line, so num is C from DETP's template,
    // while definite, which the template doesn't name, stays "_".
    EXPECT_EQ(FeatureStringOf(features, either->View(), 1), "_C");
    struct Case {
        const char* determiner;
        const char* noun;
        bool agrees;
    };
    // The noun's first letter is num and its second detnum, and the second decides. "_S" with "SC"
    // passes because 10 & 11 = 10; "_S" with "PP" fails because 10 & 01 = 00.
    for (const Case& c : {Case{"_S", "SS", true}, Case{"_S", "PP", false}, Case{"DP", "SS", false},
                          Case{"DP", "PP", true}, Case{"DC", "PP", true}, Case{"_S", "SC", true}}) {
        const FeatureBundle noun =
            BuildBundle(features, testing::CategoryNamed("N1"), {c.noun, "", ""});
        EXPECT_EQ(
            RunFeatureProgram(tables, phrase, determinerPhrase(c.determiner).View(), noun.View())
                .has_value(),
            c.agrees)
            << c.determiner << " " << c.noun;
    }
    // The template's C has both number bits, so the phrase made from WHOSE also takes a plural
    // noun: 11 & 01 = 01.
    EXPECT_TRUE(RunFeatureProgram(
                    tables, phrase, either->View(),
                    BuildBundle(features, testing::CategoryNamed("N1"), {"PP", "", ""}).View())
                    .has_value());
}

// The parse makes a mother once for all the right daughters of a rule whose
// program reads none: an agreement and a copy from the right read it.
TEST(GrammarCompiler, ProgramsSayWhichDaughtersTheyRead) {
    const GrammarTables tables = Compile(std::string(kDeterminerGrammar) +
                                         "rule NP -> ART N1 ; copy right 1 -> 1\n"
                                         "rule NP -> N1 ART ; copy left 1 -> 1\n");
    // The return type is written out because a plain lambda would deduce a value and return a copy
    // of the rule. The reference stays valid as long as tables does.
    auto firstRule = [&](const char* category, bool binary) -> const GrammarRule& {
        const std::uint16_t key = testing::CategoryNamed(category) * 2;
        return tables.Rule(binary ? tables.BinaryBlock(key).first : tables.UnaryRules(key).first);
    };
    struct Case {
        const char* left;
        bool binary;
        bool readsLeft;
        bool readsRight;
    };
    // DETP appears by its number, as CategoryNamed is given no tables in which to find a name
    // declared by this grammar. Its rule reads both sides: the agreement needs the left daughter,
    // the copy and the agreement the right one.
    for (const Case& c : {Case{"15019", true, true, true}, Case{"ART", true, false, true},
                          Case{"N1", true, true, false}, Case{"ART", false, true, false},
                          Case{"WHOSE", false, false, false}}) {
        const ProgramReads reads = ReadsOfProgram(tables, firstRule(c.left, c.binary));
        EXPECT_EQ(reads.left, c.readsLeft) << c.left;
        EXPECT_EQ(reads.right, c.readsRight) << c.left;
    }
}

// Counted uses move a rule's score by the log of its smoothed share of its
// mother's uses against an even share; a mother with one rule keeps its score.
TEST(GrammarCompiler, RuleCountsMoveScoresWithinTheirMother) {
    // The same rules are compiled twice. Count lines refer to rules by their number in the tables,
    // which follows the sorted order and not the order of this text, so a first compile without
    // counts has to supply the numbers.
    const std::string rules =
        "rule NP -> N\n  score -0.5\nrule NP -> ART N\nrule NP -> N NP\nrule VP -> VI01\n";
    const GrammarTables uncounted = Compile(rules);
    std::map<std::string, std::uint16_t> numbers;
    // Starts at 1 because record 0 is not a rule. A unary rule has 0 as its right category, which
    // is why number() puts 0 for a null name.
    for (std::uint16_t n = 1; n < uncounted.RuleCount(); ++n) {
        const GrammarRule& r = uncounted.Rule(n);
        numbers[std::to_string(r.left) + " " + std::to_string(r.right)] = n;
    }
    const auto number = [&](const char* left, const char* right) {
        return numbers.at(std::to_string(testing::CategoryNamed(left)) + " " +
                          std::to_string(right ? testing::CategoryNamed(right) : 0));
    };
    const std::uint16_t lone = number("N", nullptr), article = number("ART", "N");
    // Using numbers from the first compile is valid as long as counts don't change the order of
    // the rules. The rule N NP is left without a count on purpose, to show that this weighs the
    // same as a count of 0.
    const GrammarTables counted =
        Compile(rules + "count-weight 0.5\ncount " + std::to_string(article) + " 6\ncount " +
                std::to_string(lone) + " 0\n");
    const auto score = [&](std::uint16_t n) {
        return counted.RuleStatistic(counted.Rule(n), gl::rule_statistics::kScore);
    };
    // NP: 6 uses among 3 rules, shares (6 + 1) / 9 and 1 / 9.
    EXPECT_NEAR(score(article), 0.5 * std::log(7.0 / 9 * 3) * 2048, 1);
    // An even share among three rules is 1/3, so a share of 1/9 is a third of it: 0.5 * ln(1/3) *
    // 2048 is about -1125, added to the rule's own -1024. The tolerance of 1 allows for rounding
    // to a whole number.
    EXPECT_NEAR(score(lone), -1024 + 0.5 * std::log(1.0 / 9 * 3) * 2048, 1);
    EXPECT_NEAR(score(number("N", "NP")), 0.5 * std::log(1.0 / 9 * 3) * 2048, 1);
    // With one rule the smoothed share is 1 and so is the even share; the log of their ratio is 0.
    EXPECT_EQ(score(number("VI01", nullptr)), 0);

    GrammarSource beyond;
    // The four rules have the numbers 1 to 4, so 5 is out of range. The parse accepts the line,
    // and the error comes from the writer.
    ParseGrammarText(beyond, rules + "count 5 1\n", "test.gram");
    EXPECT_THROW(WriteGrammarTables(beyond), GrammarSourceError);
}

TEST(GrammarCompiler, DamagedTablesAreRefused) {
    GrammarSource source;
    ParseGrammarText(source, kGrammar, "test.gram");
    const std::vector<unsigned char> bytes = WriteGrammarTables(source);
    // The cuts run from no bytes at all to a single missing byte, so the loader has to notice even
    // the smallest loss at the end.
    for (std::size_t cut : {std::size_t{0}, std::size_t{20}, bytes.size() / 2, bytes.size() - 1}) {
        EXPECT_THROW(GrammarTables::FromBytes(std::span(bytes).first(cut)), CorruptGrammarTables)
            << cut;
    }
    std::vector<unsigned char> damaged = bytes;
    // Point the first rule's right constraint far past the constraint table.
    const std::size_t directory = gl::kHeaderSize;
    // A directory entry holds the section id and, four bytes further, its offset. The first entry
    // is the rule table, and adding one kSize below steps over record 0.
    const std::uint32_t rules = byte_order::LoadLittle32(&damaged[directory + 4]);
    byte_order::StoreLittle16(&damaged[rules + gl::rule::kSize + gl::rule::kRightChecks], 0xFFF0);
    // The damaged copy has its full length, so a check of sizes alone would let it pass; the
    // loader has to check the references inside the rules too.
    EXPECT_THROW(GrammarTables::FromBytes(damaged), CorruptGrammarTables);
}

// The tables are mapped from their file: it reads as its bytes do, and a file that cannot
// be mapped or holds no tables is refused with the tables' own error.
TEST(GrammarCompiler, TablesLoadFromTheirFile) {
    GrammarSource source;
    ParseGrammarText(source, kGrammar, "test.gram");
    const std::vector<unsigned char> bytes = WriteGrammarTables(source);
    win32::testing::TempDir folder;
    win32::testing::WriteText(folder / "english.zgr", std::string(bytes.begin(), bytes.end()));
    // Both tables are temporaries that end with this statement, so no mapping of the file is left
    // when folder goes out of scope.
    EXPECT_EQ(GrammarTables::Load(folder / "english.zgr").RuleCount(),
              GrammarTables::FromBytes(bytes).RuleCount());
    win32::testing::WriteText(folder / "empty.zgr", "");
    win32::testing::WriteText(folder / "cut.zgr", std::string(bytes.begin(), bytes.end() - 1));
    // The name "." stands for the folder itself, which exists but can't be mapped as a file. All
    // four cases must give the same exception type, so a caller has one error to handle.
    for (const char* name : {"missing.zgr", "empty.zgr", "cut.zgr", "."})
        EXPECT_THROW(GrammarTables::Load(folder / name), CorruptGrammarTables) << name;
}

// Only the slot tests read the daughters' free features: the scorer looks them
// up for the rules that have one.
TEST(GrammarCompiler, ScorerKnowsTheRulesThatTestSlots) {
    const GrammarTables tables =
        Compile(std::string(kScoredGrammar) + "rule VP -> VP PP\n  slot copy left 2 -> 3\n");
    const CaseSlotScorer scorer(tables);
    // The added rule VP -> VP PP has a slot copy and no test, so it shows that having slot
    // operations is not enough. PREP counts through its match-scratch line.
    for (const auto& [left, tests] :
         {std::pair{"VT01", true}, std::pair{"PREP", true}, std::pair{"VP", false}}) {
        EXPECT_EQ(scorer.TestsSlots(tables.BinaryBlock(testing::CategoryNamed(left) * 2).first),
                  tests)
            << left;
    }
}

TEST(GrammarCompiler, CompiledSlotOperationsRunInTheScorer) {
    const GrammarTables tables = Compile(R"(class any 0
class all 10 : any
class asf_stative 20 : all
class place 20 : all
rule VP -> VT01 NP
  slot identical 0 0
  slot place-test
  slot frame SUBJ place OBJ1 "with" all
  slot place-test
rule VP -> VP PP
  slot keep
  slot fill 0 0
)");
    CaseSlotScorer scorer(tables);
    ParseNode left, right;
    // Slot 0 of the left daughter gets a class while the right daughter's slots stay as
    // constructed, so "slot identical 0 0" compares unequal slots.
    left.caseSlots[0].codes[0] = static_cast<std::int16_t>(FindSemanticFeature("asf_stative"));

    ParseNode framed;
    scorer.Reset();
    // Operations run in the order of the source. The two place-test lines are the same, and they
    // score differently because the frame between them fills the mother's slots.
    scorer.ApplyCaseSlotOps(
        framed, left, &right,
        tables.Rule(tables.BinaryBlock(testing::CategoryNamed("VT01") * 2).first), 0, 0);
    // Unequal slots -40; no place before the frame -0.01, one after it +0.001.
    EXPECT_FLOAT_EQ(scorer.SelectionalSum(), -40.0f - 0.01f + 0.001f);
    EXPECT_EQ(framed.caseSlots[0].codes[0], FindSemanticFeature("place"));
    EXPECT_EQ(framed.caseSlots[1].Text(0), "with");
    EXPECT_EQ(framed.caseSlots[1].codes[0], kFeatureAll);

    ParseNode kept;
    // The scorer adds up over calls. Without this reset the -40.009 of the first rule would still
    // be in the sum checked below.
    scorer.Reset();
    scorer.ApplyCaseSlotOps(kept, left, &right,
                            tables.Rule(tables.BinaryBlock(testing::CategoryNamed("VP") * 2).first),
                            106, 106);
    // The kept slots hold a stative class: -1.5; the same preposition heads
    // both daughters: +5 on the fill.
    EXPECT_EQ(kept.caseSlots[0].codes[0], left.caseSlots[0].codes[0]);
    EXPECT_FLOAT_EQ(scorer.SelectionalSum(), -1.5f);
    // The fill is counted in a sum of its own, so its +5 leaves the selectional sum at -1.5.
    EXPECT_FLOAT_EQ(scorer.DistanceSum(), 5.0f);
}

// Offset of a section of compiled tables.
std::uint32_t SectionOffset(const std::vector<unsigned char>& bytes, gl::Section id) {
    // The number of directory entries is at byte 12 of the header. The walk takes it as it stands,
    // so the bytes passed in must be intact tables.
    const std::uint32_t count = byte_order::LoadLittle32(&bytes[12]);
    for (std::uint32_t i = 0; i < count; ++i) {
        const unsigned char* entry = &bytes[gl::kHeaderSize + i * gl::kDirectoryEntrySize];
        if (byte_order::LoadLittle32(entry) == static_cast<std::uint32_t>(id))
            return byte_order::LoadLittle32(entry + 4);
    }
    throw std::logic_error("no such section");
}

TEST(GrammarCompiler, DamagedThesaurusIsRefused) {
    GrammarSource source;
    ParseGrammarText(source, kScoredGrammar, "test.gram");
    const std::vector<unsigned char> bytes = WriteGrammarTables(source);
    // Shows first that the unchanged bytes load, so each refusal below is due to the one field
    // that was overwritten in a fresh copy.
    ASSERT_NO_THROW(GrammarTables::FromBytes(bytes));
    const int tool = FindSemanticFeature("tool");
    const std::uint32_t classes = SectionOffset(bytes, gl::Section::kThesaurusClasses);
    // Class records are indexed by class code, so the code times the record size leads straight to
    // tool's record.
    const std::uint32_t record = classes + tool * gl::thesaurus_class::kSize;
    const std::uint32_t ancestors = SectionOffset(bytes, gl::Section::kThesaurusAncestors);

    std::vector<unsigned char> pastTheEnd = bytes;
    // The start is an index into the ancestor table, not a byte offset; 0xFFF0 lies far beyond the
    // few ancestors of this grammar.
    byte_order::StoreLittle16(&pastTheEnd[record + gl::thesaurus_class::kStart], 0xFFF0);
    EXPECT_THROW(GrammarTables::FromBytes(pastTheEnd), CorruptGrammarTables);
    std::vector<unsigned char> badLevel = bytes;
    byte_order::StoreLittle16(&badLevel[record + gl::thesaurus_class::kLevel], 0xFFF0);
    EXPECT_THROW(GrammarTables::FromBytes(badLevel), CorruptGrammarTables);
    // Ancestor lists are searched by code: an unsorted one is refused.
    std::vector<unsigned char> unsorted = bytes;
    // tool is a good class to damage because its list has four entries: a large code written into
    // the first one is followed by smaller ones and breaks the order.
    const std::uint16_t start =
        byte_order::LoadLittle16(&bytes[record + gl::thesaurus_class::kStart]);
    byte_order::StoreLittle16(&unsorted[ancestors + start * gl::thesaurus_ancestor::kSize], 0x0200);
    EXPECT_THROW(GrammarTables::FromBytes(unsorted), CorruptGrammarTables);
}

}  // namespace
}  // namespace ej::grammar_compiler
