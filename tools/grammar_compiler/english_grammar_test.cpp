// Golden trees of the engine's English grammar over the default dictionary:
// one sentence for each construction the grammar covers. Trees are printed
// without translations and verbs' form letters; own symbols print as their
// numbers (563 sentence end, 15008 that-clause, 15009 noun coordination,
// 15012 auxiliary and subject, 15013 "be" and subject, 15014 verb and first
// object, 15015 "than" phrase, 15018 subordinate clause and comma, 15019
// determiner, 15023 command with "have", 15024 negated "be" and noun phrase,
// 15025 "be" and "there" of a question, 15026 "be" with an adverb and its
// noun phrase after "there").
#include <gtest/gtest.h>

#include <regex>

#include "ej-engine/parse/forest_builder.h"
#include "ej-engine/parse/forest_trees.h"
#include "ej-engine/parse/sentence_parser.h"
#include "platform/win32/codepage.h"
#include "tools/dictionary_compiler/default_dictionary_path.h"
#include "tools/lexical_chart/lexical_chart_driver.h"

namespace ej {
namespace {

struct GoldenTree {
    const char* sentence;
    const char* tree;
};

class EnglishGrammarGolden : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        driver_ = new LexicalChartDriver(DefaultDictionaryPathInBuild());
        grammar_ = new GrammarTables(
            GrammarTables::Load(std::string(ZT_BINARY_DIR) + "/share/ztpro/ej/english.zgr"));
    }
    static void TearDownTestSuite() {
        delete driver_;
        delete grammar_;
    }

    // The best tree of the first sentence, without translations.
    static std::string BestTree(const char* sentence) {
        std::vector<LexicalChartResult> results = driver_->BuildCharts(Utf8ToUtf16(sentence));
        if (results.empty()) return "no sentence";
        EJAnalysisSession& session = *results.front().session;
        ParseChart chart(session.chart.TokenCount());
        ParseForest forest;
        const TokenClassFlags marks = MarkTokenClassFlags(session);
        SentenceParser(session, *grammar_, chart).ParseAllSpans();
        ForestBuilder(session, *grammar_, chart, forest, marks).BuildTrees();
        if (forest.heads.empty()) return "no tree";
        const std::string tree =
            AnsiToUtf8(ForestTrees(*grammar_, chart, true).Best(*forest.heads[0]));
        // Verbs' form letters go too; free features (lowercase) stay.
        return std::regex_replace(std::regex_replace(tree, std::regex("=[^()]*"), ""),
                                  std::regex("\\[[^a-z\\]]*\\]"), "");
    }

    static void Check(const std::vector<GoldenTree>& cases) {
        for (const GoldenTree& c : cases) EXPECT_EQ(BestTree(c.sentence), c.tree) << c.sentence;
    }

    static LexicalChartDriver* driver_;
    static GrammarTables* grammar_;
};

LexicalChartDriver* EnglishGrammarGolden::driver_ = nullptr;
GrammarTables* EnglishGrammarGolden::grammar_ = nullptr;

TEST_F(EnglishGrammarGolden, ProgramMessages) {
    Check({
        {"Open the file.",
         "(S (VP (VT01 open) (NP (15019 (ART the)) (N1 (N file)))) (563 (PRD .)))"},
        {"Folder name", "(S (NP (N1 (N1 (N folder)) (N name))) (CRPERIOD zxjCR))"},
        {"Could not open file %s.",
         "(S (VP (AUXCAN could) (VP (Not not) (VP (VT01 open) (NP (N1 (N1 (N1 (N file)) (N %)) (N "
         "s)))))) (563 (PRD .)))"},
        {"Are you sure you want to quit?",
         "(S (Q0 (15013 (BE are) (NP (PRN you))) (ADJP (ADJP (ADJ sure)) (S0 (NP (PRN you)) (VP "
         "(VP (VI05 want)) (VPI (TO to) (VP (VI01 quit))))))) (563 (QMARK ?)))"},
        {"Replace {0} with %d.",
         "(S (VP (VP (VT01 replace) (NP (N1 (N1 (N1 (N {)) (DECINUM 0)) (N })))) (PP (PREP[with] "
         "with) (NP (N1 (N1 (N %)) (N d))))) (563 (PRD .)))"},
        {"Save all changes.",
         "(S (VP (VT01 save) (NP (15019 (ALL all)) (N1 (N changes)))) (563 (PRD .)))"},
    });
}

TEST_F(EnglishGrammarGolden, SentenceKinds) {
    Check({
        {"The program saved the file.",
         "(S (S0 (NP (15019 (ART the)) (N1 (N program))) (VP (VT01 saved) (NP (15019 (ART the)) "
         "(N1 (N file))))) (563 (PRD .)))"},
        {"Did the program save the file?",
         "(S (Q0 (15012 (AUX did) (NP (15019 (ART the)) (N1 (N program)))) (VP (VT01 save) (NP "
         "(15019 (ART the)) (N1 (N file))))) (563 (QMARK ?)))"},
        {"Where is the file?",
         "(S (Q0 (WHQADV where) (15013 (BE is) (NP (15019 (ART the)) (N1 (N file))))) (563 "
         "(QMARK ?)))"},
        {"What do you want?",
         "(S (Q0 (WHAT what) (Q0 (15012 (AUX do) (NP (PRN you))) (VP (VI05 want)))) (563 (QMARK "
         "?)))"},
        {"Who opened the file?",
         "(S (Q0 (WHQ who) (VP (VT01 opened) (NP (15019 (ART the)) (N1 (N file))))) (563 (QMARK "
         "?)))"},
        {"Save Image...",
         "(S (VP (VT01 save) (NP (N1 (N image)))) (563 (THREEDOTS zxjDOTDOT) (PRD .)))"},
        {"Display Mode: Outline",
         "(S (15028 (NP (N1 (N1 (N display)) (N mode))) (COLON :)) (S (NP (N1 (N outline))) "
         "(CRPERIOD zxjCR)))"},
        {"Delete the currently selected action.",
         "(S (VP (VT01 delete) (NP (15019 (ART the)) (N1 (15029 (ADVP (ADV currently)) (VT01 "
         "selected)) (N1 (N action))))) (563 (PRD .)))"},
        {"Print the page on the printer.",
         "(S (VP (VP (VT01 print) (NP (15019 (ART the)) (N1 (N page)))) (PP (PREP[on] on) (NP "
         "(15019 (ART the)) (N1 (N printer))))) (563 (PRD .)))"},
    });
}

TEST_F(EnglishGrammarGolden, NounPhrases) {
    Check({
        {"Delete the three selected files.",
         "(S (VP (VT01 delete) (NP (15019 (ART the)) (N1 (NUMBER three) (N1 (VT01 selected) (N1 (N "
         "files)))))) (563 (PRD .)))"},
        {"Enter the folder name.",
         "(S (VP (VT01 enter) (NP (15019 (ART the)) (N1 (N1 (N folder)) (N name)))) (563 (PRD "
         ".)))"},
        {"The user's file was deleted.",
         "(S (S0 (NP (15019 (15019 (ART the)) (NPPOS1 (N1 (N user)) (POS2 's))) (N1 (N file))) "
         "(VP (BE was) (VP (VT01 deleted)))) (563 (PRD .)))"},
        {"The file that you opened is empty.",
         "(S (S0 (NP (NP (15019 (ART the)) (N1 (N file))) (RCOMP (CONJ that) (S0 (NP (PRN you)) "
         "(VP (VI01 opened))))) (VP (BE is) (ADJP (ADJ empty)))) (563 (PRD .)))"},
        {"The window which shows the image is closed.",
         "(S (S0 (NP (NP (15019 (ART the)) (N1 (N window))) (RCOMP (WHQ which) (VP (VT01 shows) "
         "(NP (15019 (ART the)) (N1 (N image)))))) (VP (BE is) (VP (VT01 closed)))) (563 (PRD "
         ".)))"},
        {"Copy the files and folders.",
         "(S (VP (VT01 copy) (NP (NP (15019 (ART the)) (N1 (N files))) (15009 (CC and) (NP (N1 (N "
         "folders)))))) (563 (PRD .)))"},
        {"Click the button to start the download.",
         "(S (VP (VP (VT01 click) (NP (15019 (ART the)) (N1 (N button)))) (VPI (TO to) (VP (VT01 "
         "start) (NP (15019 (ART the)) (N1 (N download)))))) (563 (PRD .)))"},
    });
}

TEST_F(EnglishGrammarGolden, VerbPhrases) {
    Check({
        {"The files have been saved.",
         "(S (S0 (NP (15019 (ART the)) (N1 (N files))) (VP (HAVE have) (VP (BE been) (VP (VT01 "
         "saved))))) (563 (PRD .)))"},
        {"The files are being copied.",
         "(S (S0 (NP (15019 (ART the)) (N1 (N files))) (VP (BE are) (VP (BE being) (VP (VT01 "
         "copied))))) (563 (PRD .)))"},
        {"You must not close the window.",
         "(S (S0 (NP (PRN you)) (VP (AUX must) (VP (Not not) (VP (VT01 close) (NP (15019 (ART "
         "the)) (N1 (N window))))))) (563 (PRD .)))"},
        {"The file was opened by another program.",
         "(S (S0 (NP (15019 (ART the)) (N1 (N file))) (VP (BE was) (VP (VP (VT01 opened)) (PP "
         "(PREP[by] by) (NP (15019 (ART2 another)) (N1 (N program))))))) (563 (PRD .)))"},
        {"He gave the user a new password.",
         "(S (S0 (NP (PRN he)) (VP (15014 (VT01 gave) (NP (15019 (ART the)) (N1 (N user)))) (NP "
         "(15019 (ART a)) (N1 (ADJP (ADJ new)) (N1 (N password)))))) (563 (PRD .)))"},
        {"We decided that the file is corrupt.",
         "(S (S0 (NP (PRN we)) (VP (VP (VT01 decided)) (15008 (CONJ that) (S0 (NP (15019 (ART "
         "the)) (N1 (N file))) (VP (BE is) (ADJP (ADJ corrupt))))))) (563 (PRD .)))"},
        {"The program tries to open the file.",
         "(S (S0 (NP (15019 (ART the)) (N1 (N program))) (VP (VP (VT01 tries)) (VPI (TO to) (VP "
         "(VT01 open) (NP (15019 (ART the)) (N1 (N file))))))) (563 (PRD .)))"},
        {"He stopped checking the disk.",
         "(S (S0 (NP (PRN he)) (VP (VT01 stopped) (GERUND (VP (VT01 checking) (NP (15019 (ART "
         "the)) (N1 (N disk))))))) (563 (PRD .)))"},
        {"Look up the word in the dictionary.",
         "(S (VP (VP (VT03 look up) (NP (15019 (ART the)) (N1 (N word)))) (PP (PREP[in] in) (NP "
         "(15019 (ART the)) (N1 (N dictionary))))) (563 (PRD .)))"},
        {"Set up the printer.",
         "(S (VP (VT03 set up) (NP (15019 (ART the)) (N1 (N printer)))) (563 (PRD .)))"},
    });
}

// After a modal, "do" or "to" a verb takes its base form: a third-person or
// past form there is no verb of the modal ("can" is a noun instead).
TEST_F(EnglishGrammarGolden, VerbFormsAfterModalsAndTo) {
    Check({
        {"The file can opens.",
         "(S (S0 (NP (15019 (ART the)) (N1 (N1 (N file)) (N can))) (VP (VI01 opens))) (563 (PRD "
         ".)))"},
        {"It does not exist.",
         "(S (S0 (NP (PRN it)) (VP (AUX does) (VP (Not not) (VP (VI01 exist))))) (563 (PRD .)))"},
        {"Click the button to save the changes.",
         "(S (VP (VP (VT01 click) (NP (15019 (ART the)) (N1 (N button)))) (VPI (TO to) (VP (VT01 "
         "save) (NP (15019 (ART the)) (N1 (N changes)))))) (563 (PRD .)))"},
    });
}

// A subject agrees with its verb in number; an objective pronoun is no
// subject. Without a clause, the words make what else they can.
TEST_F(EnglishGrammarGolden, SubjectAgreesWithItsVerb) {
    Check({
        {"The files opens.",
         "(S (NP (15019 (ART the)) (N1 (N1 (N files)) (N opens))) (563 (PRD .)))"},
        {"He open the file.",
         "(S (NP (NP (PRN he)) (VP (VT01 open) (NP (15019 (ART the)) (N1 (N file))))) (563 (PRD "
         ".)))"},
        {"Them open the file.",
         "(S (NP (NP (PRN them)) (VP (VT01 open) (NP (15019 (ART the)) (N1 (N file))))) (563 "
         "(PRD .)))"},
        {"They open the file.",
         "(S (S0 (NP (PRN they)) (VP (VT01 open) (NP (15019 (ART the)) (N1 (N file))))) (563 (PRD "
         ".)))"},
        {"I am ready.", "(S (S0 (NP (PRN I)) (VP (BE am) (ADJP (ADJ ready)))) (563 (PRD .)))"},
        {"Does the file exist?",
         "(S (Q0 (15012 (AUX does) (NP (15019 (ART the)) (N1 (N file)))) (VP (VI01 exist))) (563 "
         "(QMARK ?)))"},
        // The relative clause goes with the noun its verb agrees with.
        {"The archive of the files that are selected.",
         "(S (NP (NP (15019 (ART the)) (N1 (N archive))) (PP (PREP[of] of) (NP (NP (15019 (ART "
         "the)) (N1 (N files))) (RCOMP (CONJ that) (VP (BE are) (VP (VT01 selected))))))) (563 "
         "(PRD "
         ".)))"},
        {"The archive of the files that is selected.",
         "(S (NP (NP (NP (15019 (ART the)) (N1 (N archive))) (PP (PREP[of] of) (NP (15019 (ART "
         "the)) (N1 (N files))))) (RCOMP (CONJ that) (VP (BE is) (VP (VT01 selected))))) (563 (PRD "
         ".)))"},
        {"Resize window on image size change",
         "(S (VP (VP (VT01 resize) (NP (N1 (N window)))) (PP (PREP[on] on) (NP (N1 (N1 (N1 (N "
         "image)) (N size)) (N change))))) (CRPERIOD zxjCR))"},
    });
}

// After a verb a bare clause takes the plain verb whatever its subject's
// number ("make the user wait"), the causative's clause; alone such words
// still make no clause ("He open the file." above).
TEST_F(EnglishGrammarGolden, BareClauseAfterAVerbIsNotAgreementChecked) {
    Check({
        {"Make the user wait.",
         "(S (VP (VP (VI05 make)) (S0b (NP (15019 (ART the)) (N1 (N user))) (VP (VT01 wait)))) "
         "(563 (PRD .)))"},
        {"The program made the user save the file.",
         "(S (S0 (NP (15019 (ART the)) (N1 (N program))) (VP (VP (VI01 made)) (S0b (NP (15019 "
         "(ART the)) (N1 (N user))) (VP (VT01 save) (NP (15019 (ART the)) (N1 (N file))))))) (563 "
         "(PRD .)))"},
    });
}

// "have" with a bare clause is a command's causative; after a subject "have"
// keeps its object.
TEST_F(EnglishGrammarGolden, HaveWithABareClauseOnlyInACommand) {
    Check({
        {"Have the user wait.",
         "(S (15023 (HAVE have) (S0b (NP (15019 (ART the)) (N1 (N user))) (VP (VT01 wait)))) (563 "
         "(PRD .)))"},
        {"Make them wait.",
         "(S (VP (VP (VI05 make)) (S0b (NP (PRN them)) (VP (VT01 wait)))) (563 (PRD .)))"},
        {"Objects have the same fill.",
         "(S (S0 (NP (N1 (N objects))) (VP (HAVE have) (NP (15019 (ART the)) (N1 (ADJP (ADJ "
         "same)) (N1 (N fill)))))) (563 (PRD .)))"},
    });
}

// "there" with "be" and a noun phrase "be" agrees with is an existential
// clause; without agreement it stays "there" before a verb phrase.
TEST_F(EnglishGrammarGolden, ExistentialThere) {
    Check({
        {"There is a problem.",
         "(S (S0 (THERE there) (15013 (BE is) (NP (15019 (ART a)) (N1 (N problem))))) (563 (PRD "
         ".)))"},
        {"There are no files.",
         "(S (S0 (THERE there) (15013 (BE are) (NP (15019 (NEG-DET no)) (N1 (N files))))) (563 "
         "(PRD .)))"},
        {"There is not enough space.",
         "(S (S0 (THERE there) (15024 (BENEG (BE is) (Not not)) (NP (N1 (ADJP (ADJ enough)) (N1 "
         "(N space)))))) (563 (PRD .)))"},
        {"There is files.",
         "(S (S0 (THERE there) (VP (BE is) (NP (N1 (N files))))) (563 (PRD .)))"},
        // An adverb may come between "be" and its noun phrase.
        {"There is already a file.",
         "(S (S0 (THERE there) (15026 (BE (BE is) (ADV already)) (NP (15019 (ART a)) (N1 (N "
         "file))))) (563 (PRD .)))"},
        // "be" before "there" asks whether something exists.
        {"Are there any files?",
         "(S (Q0 (15025 (BE are) (THERE there)) (NP (15019 (ART2 any)) (N1 (N files)))) (563 "
         "(QMARK ?)))"},
    });
}

// Only a gerund follows a verb or a preposition as its complement: a past
// participle before a noun modifies the noun.
TEST_F(EnglishGrammarGolden, VerbAndPrepositionComplementsAreGerunds) {
    Check({
        {"Keep the cells from being printed.",
         "(S (VP (VP (VT01 keep) (NP (15019 (ART the)) (N1 (N cells)))) (PP (PREP[from] from) "
         "(GERUND (VP (BE being) (VP (VT01 printed)))))) (563 (PRD .)))"},
        // A transitive -ing form before a noun takes it as its object.
        {"Creating new connector",
         "(S (VP (VT01 creating) (NP (N1 (ADJP (ADJ new)) (N1 (N connector))))) (CRPERIOD zxjCR))"},
        // A gerund as the subject.
        {"Saving the file failed.",
         "(S (S0 (NP (GERUND (VP (VT01 saving) (NP (15019 (ART the)) (N1 (N file)))))) (VP (VI01 "
         "failed))) (563 (PRD .)))"},
        // A noun phrase before a line-ending colon is a label.
        {"Mask radius:",
         "(S (NP (N1 (N1 (N mask)) (N radius))) (15027 (COLON :) (CRPERIOD zxjCR)))"},
        {"Search for open files",
         "(S (NP (NP (N1 (N search))) (PP (PREP[for] for) (NP (N1 (ADJP (ADJ open)) (N1 (N "
         "files)))))) (CRPERIOD zxjCR))"},
        {"Exclude selected sections",
         "(S (VP (VT01 exclude) (NP (N1 (VT01 selected) (N1 (N sections))))) (CRPERIOD zxjCR))"},
        {"Display deleted records as well",
         "(S (VP (VP (VT01 display) (NP (N1 (VT01 deleted) (N1 (N records))))) (ADVP (ADV as "
         "well))) (CRPERIOD zxjCR))"},
    });
}

// A verb's plain form does not modify a noun: "create" is the command, and
// "start" and "print" before a noun are nouns.
TEST_F(EnglishGrammarGolden, PlainVerbFormModifiesNoNoun) {
    Check({
        {"Create new layer",
         "(S (VP (VT01 create) (NP (N1 (ADJP (ADJ new)) (N1 (N layer))))) (CRPERIOD zxjCR))"},
        {"The start position.",
         "(S (NP (15019 (ART the)) (N1 (N1 (N start)) (N position))) (563 (PRD .)))"},
        {"High print quality",
         "(S (NP (N1 (ADJP (ADJ high)) (N1 (N1 (N print)) (N quality)))) (CRPERIOD zxjCR))"},
    });
}

TEST_F(EnglishGrammarGolden, SubordinateClausesAndComparatives) {
    Check({
        {"If the file exists, it is replaced.",
         "(S (S0 (15018 (SUB (IF if) (S0 (NP (15019 (ART the)) (N1 (N file))) (VP (VI01 exists)))) "
         "(CMA ,)) (S0 (NP (PRN it)) (VP (BE is) (VP (VT01 replaced))))) (563 (PRD .)))"},
        {"When the disk is full, delete old files.",
         "(S (VP (15018 (SUB (WHQADV when) (S0 (NP (15019 (ART the)) (N1 (N disk))) (VP (BE is) "
         "(ADJP (ADJ full))))) (CMA ,)) (VP (VT01 delete) (NP (N1 (ADJP (ADJ old)) (N1 (N "
         "files)))))) (563 (PRD .)))"},
        {"The program stopped because the disk is full.",
         "(S (S0 (NP (15019 (ART the)) (N1 (N program))) (VP (VP (VI01 stopped)) (SUB (SCONJ "
         "because) (S0 (NP (15019 (ART the)) (N1 (N disk))) (VP (BE is) (ADJP (ADJ full))))))) "
         "(563 (PRD .)))"},
        {"While the file is copied, the window is closed.",
         "(S (S0 (15018 (SUB (SCONJ while) (S0 (NP (15019 (ART the)) (N1 (N file))) (VP (BE is) "
         "(VP (VT01 copied))))) (CMA ,)) (S0 (NP (15019 (ART the)) (N1 (N window))) (VP (BE is) "
         "(VP (VT01 closed))))) (563 (PRD .)))"},
        {"Although the file is large, it opens quickly.",
         "(S (S0 (S0 (15018 (SUB (SCONJ although) (S0 (NP (15019 (ART the)) (N1 (N file))) (VP (BE "
         "is) (ADJP (ADJ large))))) (CMA ,)) (S0 (NP (PRN it)) (VP (VI01 opens)))) (ADVP (ADV "
         "quickly))) (563 (PRD .)))"},
        {"This file is larger than the other file.",
         "(S (S0 (NP (15019 (THIS this)) (N1 (N file))) (VP (BE is) (ADJP (ADJP (ADJ larger)) "
         "(15015 (THAN than) (NP (15019 (ART the)) (N1 (ADJP (ADJ other)) (N1 (N file)))))))) "
         "(563 (PRD .)))"},
        {"The new version is more reliable than the old one.",
         "(S (S0 (NP (15019 (ART the)) (N1 (ADJP (ADJ new)) (N1 (N version)))) (VP (BE is) (ADJP "
         "(MORE more) (ADJP (ADJP (ADJ reliable)) (15015 (THAN than) (NP (15019 (ART the)) (N1 "
         "(ADJP (ADJ old)) (N1 (N one))))))))) (563 (PRD .)))"},
    });
}

// A prepositional phrase after an object attaches to the verb it completes;
// after a noun phrase alone, to the noun.
TEST_F(EnglishGrammarGolden, PrepositionalPhraseAttachment) {
    Check({
        {"Send the file to the server.",
         "(S (VP (VP (VT01 send) (NP (15019 (ART the)) (N1 (N file)))) (PP (TO to) (NP (15019 "
         "(ART the)) (N1 (N server))))) (563 (PRD .)))"},
        {"Copy the file from the folder.",
         "(S (VP (VP (VT01 copy) (NP (15019 (ART the)) (N1 (N file)))) (PP (PREP[from] from) (NP "
         "(15019 (ART the)) (N1 (N folder))))) (563 (PRD .)))"},
        {"the book on the table",
         "(S (NP (NP (15019 (ART the)) (N1 (N book))) (PP (PREP[on] on) (NP (15019 (ART the)) "
         "(N1 (N table))))) (CRPERIOD zxjCR))"},
    });
}

// An adjective with a complement after it (a prepositional phrase, an
// infinitive) stands after its noun or as a predicate, never before a noun:
// "number" is a noun here, not the comparative of "numb" with an "of"
// phrase, and "Unable to open" keeps its infinitive.
TEST_F(EnglishGrammarGolden, AdjectiveWithAComplementComesAfterItsNoun) {
    Check({
        {"The number of failures in the trial range.",
         "(S (NP (NP (15019 (ART the)) (N1 (N number))) (PP (PREP[of] of) (NP (NP (N1 (N "
         "failures))) (PP (PREP[in] in) (NP (15019 (ART the)) (N1 (N1 (N trial)) (N range))))))) "
         "(563 (PRD .)))"},
        {"Unable to open help file",
         "(S (ADJP (ADJP (ADJ unable)) (VPI (TO to) (VP (VT01 open) (NP (N1 (N1 (N help)) (N "
         "file)))))) (CRPERIOD zxjCR))"},
    });
}

// A verb whose past or participle is spelled as its base ("set", "put",
// "run") is a past or a passive participle after a subject or "be", but
// modifies no noun and makes no singular subject's clause without its
// object: such lines are commands and titles.
TEST_F(EnglishGrammarGolden, PastsSpelledAsTheirBase) {
    Check({
        {"Symbol set", "(S (NP (N1 (N1 (N symbol)) (N set))) (CRPERIOD zxjCR))"},
        {"Set export area",
         "(S (VP (VT01 set) (NP (N1 (N1 (N export)) (N area)))) (CRPERIOD zxjCR))"},
        {"The value was set.",
         "(S (S0 (NP (15019 (ART the)) (N1 (N value))) (VP (BE was) (VP (VT01 set)))) (563 (PRD "
         ".)))"},
        {"He put the file in the folder.",
         "(S (S0 (NP (PRN he)) (VP (VP (VT01 put) (NP (15019 (ART the)) (N1 (N file)))) (PP "
         "(PREP[in] in) (NP (15019 (ART the)) (N1 (N folder)))))) (563 (PRD .)))"},
        {"The operation could not be run.",
         "(S (S0 (NP (15019 (ART the)) (N1 (N operation))) (VP (AUXCAN could) (VP (Not not) (VP "
         "(BE be) (VP (VT01 run)))))) (563 (PRD .)))"},
    });
}

// A determiner agrees with its noun in number: "these file" is no noun
// phrase, and a number before the noun lets "every" count ("every 5
// minutes").
TEST_F(EnglishGrammarGolden, DeterminerAgreesWithItsNoun) {
    Check({
        {"Delete these files.",
         "(S (VP (VT01 delete) (NP (15019 (THIS these)) (N1 (N files)))) (563 (PRD .)))"},
        {"Delete these file.",
         "(S (VP (15014 (VT01 delete) (NP (THIS these))) (NP (N1 (N file)))) (563 (PRD .)))"},
        {"Check the disk every 5 minutes.",
         "(S (VP (15014 (VT01 check) (NP (15019 (ART the)) (N1 (N disk)))) (NP (15019 (EVERY "
         "every)) (N1 (DECINUM 5) (N1 (N minutes))))) (563 (PRD .)))"},
    });
}

// A determiner agrees with its noun in countability: "a" and "many" take
// count nouns, "much" mass nouns, and a number counts only what can be
// counted ("10 dollars", not "10 dollars worth"); a noun that is both takes
// either.
TEST_F(EnglishGrammarGolden, DeterminerAgreesWithItsNounsCountability) {
    Check({
        {"Much memory is used.",
         "(S (S0 (NP (15019 (Much much)) (N1 (N memory))) (VP (BE is) (VP (VT01 used)))) (563 (PRD "
         ".)))"},
        {"An error occurred.",
         "(S (S0 (NP (15019 (ART an)) (N1 (N error))) (VP (VI01 occurred))) (563 (PRD .)))"},
        {"10 dollars worth of gasoline.",
         "(S (NP (NP (N1 (N1 (DECINUM 10) (N1 (N dollars))) (N worth))) (PP (PREP[of] of) (NP (N1 "
         "(N gasoline))))) (563 (PRD .)))"},
    });
}

// A count noun's singular without a determiner is a title's or a
// fragment's: where the words offer another reading (a plural, a command),
// that one wins ("table changes" are the changes of a table, "break" is the
// command).
TEST_F(EnglishGrammarGolden, BareSingularCountNounLosesToABetterReading) {
    Check({
        {"Table Changes", "(S (NP (N1 (N1 (N table)) (N changes))) (CRPERIOD zxjCR))"},
        {"Break selected paths into subpaths",
         "(S (VP (VP (VT01 break) (NP (N1 (VT01 selected) (N1 (N paths))))) (PP (PREP[into] into) "
         "(NP (N1 (N subpaths))))) (CRPERIOD zxjCR))"},
    });
}

// A verb takes the complements its reading gives it: "ask" an object and a
// to-infinitive, "stop" a gerund ("He stopped checking the disk.", above),
// "make" an object and a bare infinitive ("Make the user wait.", above) but
// "use" none; a that-clause after a verb that takes none is a relative clause
// of the noun before it.
TEST_F(EnglishGrammarGolden, VerbsTakeTheirOwnComplements) {
    Check({
        {"Ask the user to enter a password.",
         "(S (VP (VP (VT01 ask) (NP (15019 (ART the)) (N1 (N user)))) (VPI (TO to) (VP (VT01 "
         "enter) (NP (15019 (ART a)) (N1 (N password)))))) (563 (PRD .)))"},
        {"Use the mouse select an area.",
         "(S (VP (VT01 use) (NP (NP (15019 (ART the)) (N1 (N mouse))) (VP (VT01 select) (NP "
         "(15019 (ART an)) (N1 (N area)))))) (563 (PRD .)))"},
        {"Select the files that you can delete.",
         "(S (VP (VT01 select) (NP (NP (15019 (ART the)) (N1 (N files))) (RCOMP (CONJ that) (S0 "
         "(NP (PRN you)) (VP (AUXCAN can) (VP (VT01 delete))))))) (563 (PRD .)))"},
    });
}

// "not" and a prepositional phrase stand as a title or a label as "not" and
// an adjective do (15030 "not" and its phrase, 15027 a colon ending a line).
TEST_F(EnglishGrammarGolden, NotAndAPrepositionalPhraseAsATitle) {
    Check({
        {"Not at end of line:",
         "(S (15030 (Not not) (PP (PREP[at] at) (NP (NP (N1 (N end))) (PP (PREP[of] of) (NP (N1 "
         "(N line))))))) (15027 (COLON :) (CRPERIOD zxjCR)))"},
        {"Not With Report Footer",
         "(S (15030 (Not not) (PP (PREP[with] with) (NP (N1 (N1 (N report)) (N footer))))) "
         "(CRPERIOD zxjCR))"},
    });
}

// A question word or "whether" and a to-infinitive stand as a title or a
// label; "whether" and a clause stay a subordinate clause.
TEST_F(EnglishGrammarGolden, AQuestionWordAndAnInfinitiveAsATitle) {
    Check({
        {"When to transmit:",
         "(S (15008 (WHQADV when) (VPI (TO to) (VP (VT01 transmit)))) (15027 (COLON :) (CRPERIOD "
         "zxjCR)))"},
        {"Whether to use the system font",
         "(S (15008 (CONJ whether) (VPI (TO to) (VP (VT01 use) (NP (15019 (ART the)) (N1 (N1 (N "
         "system)) (N font)))))) (CRPERIOD zxjCR))"},
        {"Whether the CPU is active",
         "(S (SUB (CONJ whether) (S0 (NP (15019 (ART the)) (N1 (N cpu))) (VP (BE is) (ADJP (ADJ "
         "active))))) (CRPERIOD zxjCR))"},
    });
}

// Text the grammar cannot cover still gets the fragment fallback.
TEST_F(EnglishGrammarGolden, UncoveredTextFallsBackToFragments) {
    EXPECT_EQ(BestTree("the the the").rfind("(JOIN ", 0), 0u);
}

}  // namespace
}  // namespace ej
