// The English grammar as built (share/ztpro/je/egrule.dic) over target trees.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "je-engine/generation/grammar/english_generation.h"
#include "tools/je_generation_compiler/generation_source.h"
#include "tools/je_generation_compiler/generation_test_trees.h"

namespace je {
namespace {

// A file that cannot be opened gives an empty string, not an error, so a caller has to notice
// missing content by itself, as GoldenSentences does by counting its cases.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The grammar files and irregular forms are loaded once and shared by the tests of the suite.
// messages_ and out_ belong to the fixture object, which GoogleTest makes anew for each test, so
// they start empty there.
class EnglishGrammar : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        files_ = new GrammarFiles;
        ASSERT_EQ(files_->load_grammar_files(ZT_BINARY_DIR "/share/ztpro/je"), 0);
        ASSERT_TRUE(files_->english.has_value());
        irregular_ = new IrregularForms(
            IrregularForms::Load(ZT_SOURCE_DIR "/data/je/generation/irregular-forms.txt"));
    }
    // Also reached when an ASSERT in SetUpTestSuite has returned early; irregular_ is then still
    // null, and deleting a null pointer does nothing.
    static void TearDownTestSuite() {
        delete files_;
        delete irregular_;
    }
    // Generates one sentence from the text form of a tree, with a new tree area and generator for
    // each call. The words stay in out_, where SourceWords looks them up until the next call;
    // messages_ goes on collecting across calls.
    std::string English(const std::string& tree, int* result = nullptr,
                        const CapitalisationSettings& capitals = {"", "top"}) {
        transfer_test::TreeFixture fixture;
        generation_test::TreeText(fixture, tree).Root();
        GenerationSettings settings;
        settings.verbose = &messages_;
        settings.always = &messages_;
        EnglishFormSettings forms;
        forms.capitals = capitals;
        forms.compoundJoin = "space";
        EnglishGenerator generator(*files_, fixture.Area(), *irregular_, settings, forms);
        const int r = generator.english_generation(fixture.Tree().work, 0, 1, out_);
        if (result) *result = r;
        return out_.english;
    }
    // The source words of the generated word whose target text begins so.
    std::pair<int, int> SourceWords(const std::string& text) const {
        // Takes the first generated word that starts with the text, so the text given must not
        // also begin an earlier word of the sentence.
        for (const GenWord& w : out_.words)
            if (w.tw.starts_with(text)) return {w.swnum, w.swcnt};
        // A word that handed over its source words has {0, 0}, so a word that was not found needs
        // a different answer.
        return {-1, -1};
    }

    static GrammarFiles* files_;
    static IrregularForms* irregular_;
    std::ostringstream messages_;
    GeneratedEnglish out_;
};
GrammarFiles* EnglishGrammar::files_ = nullptr;
IrregularForms* EnglishGrammar::irregular_ = nullptr;

// Each case is a line "tree TAB sentence". The first tab divides them, so the tree text itself
// cannot contain one.
TEST_F(EnglishGrammar, GoldenSentences) {
    std::istringstream lines(
        ReadFile(ZT_SOURCE_DIR "/tools/je_generation_compiler/goldens/english.txt"));
    std::string line;
    int cases = 0;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        int result = 0;
        EXPECT_EQ(English(line.substr(0, tab), &result), line.substr(tab + 1)) << line;
        EXPECT_EQ(result, 1) << line;
        ++cases;
    }
    // Without this lower bound an empty or unreadable goldens file would pass, as the loop would
    // then run no case.
    EXPECT_GT(cases, 20);
    // Both message streams of the settings lead to messages_, so this demands that none of the
    // sentences caused a message.
    EXPECT_EQ(messages_.str(), "");
}

TEST_F(EnglishGrammar, AHeadThatGaveItsPlaceSaysNothingAndHandsOverItsSourceWords) {
    // "backup" was the head of 4-5; "copy" of the same first word took over.
    EXPECT_EQ(English("save:v(subj=user:n{(art the)} obj=copy:n{(art a)(swnum 4)(swcnt 1)}"
                      " obj=backup:n{(newhd y)(swnum 4)(swcnt 2)})"),
              "The user saves a copy.");
    // "copy" came in with one source word, (4, 1), and takes over the full range (4, 2) of
    // "backup", which is left with (0, 0).
    EXPECT_EQ(SourceWords("copy"), std::make_pair(4, 2));
    EXPECT_EQ(SourceWords("backup"), std::make_pair(0, 0));
    EXPECT_EQ(SourceWords("user"), std::make_pair(1, 1));
    // Without another word of its source words nothing moves.
    EXPECT_EQ(English("save:v(subj=user:n{(art the)} obj=file:n{(art the)}"
                      " obj=backup:n{(newhd y)(swnum 4)(swcnt 2)})"),
              "The user saves the file.");
    // No other word here starts at source word 4, so "backup" keeps its range, though it still
    // adds nothing to the sentence.
    EXPECT_EQ(SourceWords("backup"), std::make_pair(4, 2));
    EXPECT_EQ(
        English("save:v(subj=user:n{(art the)} obj=file:n{(art the)} adv=now:adv{(delsn y)})"),
        "The user saves the file.");
}

TEST_F(EnglishGrammar, TitlesAndCapitalsFollowTheirSettings) {
    const std::string title = "save:v{(skind title)}(obj=file:n{(art a)} pp=disk:n{(prep to)})";
    // The first setting rules titles: "all" puts every letter in capitals, "top" only the first
    // one, and the empty text gives capitals to the main words but not to "a" and "to".
    EXPECT_EQ(English(title, nullptr, {"all", "top"}), "SAVE A FILE TO DISK");
    EXPECT_EQ(English(title, nullptr, {"top", "top"}), "Save a file to disk");
    EXPECT_EQ(English(title, nullptr, {"", ""}), "Save a File to Disk");
    const std::string sentence = "save:v(subj=user:n{(art the)} obj=file:n{(art the)})";
    // The title setting "all" has no effect on an ordinary sentence, and an empty second setting
    // leaves even its first letter small.
    EXPECT_EQ(English(sentence, nullptr, {"all", ""}), "the user saves the file.");
}

TEST_F(EnglishGrammar, TheTechnicalFieldChoosesTheTargetWord) {
    auto english = [&](const char* field) {
        transfer_test::TreeFixture fixture;
        generation_test::TreeText(fixture, "check:v(subj=you:np{(psn 2)} obj=x:n{(art the)})")
            .Root();
        // Replaces the object's word x by three candidates, one a line, each with its own tfld
        // value. The expected sentences show which candidate was taken.
        fixture.State().Work(2).tw =
            "sheet\tn\x01#tfld=BU\x02t1\nform\tn\x01#tfld=IT\x02t1\n"
            "chart\tn\x01#tfld=MD\x02t1";
        GenerationSettings settings;
        // A null field leaves TECH_FIELD out of the settings altogether, which is a different case
        // from a field that no candidate carries.
        if (field) settings.custom["TECH_FIELD"] = field;
        EnglishFormSettings forms;
        forms.capitals.sentenceCap = "top";
        EnglishGenerator generator(*files_, fixture.Area(), *irregular_, settings, forms);
        GeneratedEnglish out;
        generator.english_generation(fixture.Tree().work, 0, 1, out);
        return out.english;
    };
    EXPECT_EQ(english("IT"), "You check the form.");
    // The order within the setting decides: MD is named first, so "chart" wins although "form",
    // which matches IT, stands earlier among the candidates.
    EXPECT_EQ(english("MD/IT"), "You check the chart.");
    // When no candidate has the field, or no field is set, the first candidate is used.
    EXPECT_EQ(english("Unknown"), "You check the sheet.");
    EXPECT_EQ(english(nullptr), "You check the sheet.");
}

TEST_F(EnglishGrammar, TheTransferStagesCallGenerationOnTheirTargetBank) {
    transfer_test::TreeFixture fixture;
    generation_test::TreeText(fixture, "open:v(subj=user:n{(art the)} obj=file:n{(art a)})").Root();
    // Feature records in another order than the nodes: each node keeps its word.
    TreeTables bank = fixture.Tree().work;
    // Records 1 and 2 change places and so do the indices that lead to them, so each node still
    // reaches its own record. Code that took the node number for the record number would exchange
    // "user" and "file".
    std::swap(bank.nodeftr[1], bank.nodeftr[2]);
    std::swap(bank.tnode[1].feature, bank.tnode[2].feature);
    EnglishFormSettings forms;
    forms.capitals.sentenceCap = "top";
    EnglishGenerator generator(*files_, fixture.Area(), *irregular_, {}, forms);
    TransferStages stages;
    stages.targetBank = &bank;
    // The saved status is filed under the node number, 1, while the flag lies in the record that
    // node 1 points to. The hook has to turn the 9 back into 7 through that index.
    stages.savedStatus[1] = 7;
    bank.nodeftr[bank.tnode[1].feature].flag = 9;
    GeneratedEnglish out;
    EXPECT_EQ(generator.StageHook(stages, out)(), 1);
    EXPECT_EQ(out.english, "The user opens a file.");
    EXPECT_EQ(bank.nodeftr[bank.tnode[1].feature].flag, 7);
    // Without a target bank the hook reports -1.
    stages.targetBank = nullptr;
    EXPECT_EQ(generator.StageHook(stages, out)(), -1);
}

TEST_F(EnglishGrammar, SentenceAfterSentenceInOneAreaComesOutTheSame) {
    // The words' cells are given back after each sentence; kept, they
    // filled the property area within a thousand sentences.
    transfer_test::TreeFixture fixture;
    generation_test::TreeText(fixture,
                              "save:v{(tns past)}(subj=user:n{(art the)} obj=file:n{(art a)})")
        .Root();
    EnglishFormSettings forms;
    forms.capitals.sentenceCap = "top";
    EnglishGenerator generator(*files_, fixture.Area(), *irregular_, {}, forms);
    GeneratedEnglish out;
    for (int i = 0; i < 2000; ++i) {
        // The same tree goes in each time, so the test also requires that generation leaves the
        // tree fit for the next run.
        generator.english_generation(fixture.Tree().work, 0, 1, out);
        if (out.english != "The user saved a file.") {
            ADD_FAILURE() << "sentence " << i << ": " << out.english;
            // One failure is enough; going on could report the same fault up to 2000 times.
            break;
        }
    }
}

TEST_F(EnglishGrammar, TreesWithoutRootOrGrammarGiveNoEnglish) {
    transfer_test::TreeFixture fixture;
    fixture.Node("file", "n");  // no node is marked top
    EnglishGenerator generator(*files_, fixture.Area(), *irregular_, {}, {});
    GeneratedEnglish out;
    EXPECT_EQ(generator.english_generation(fixture.Tree().work, 0, 1, out), 0);
    EXPECT_EQ(out.english, "");
    const GrammarFiles none;
    EnglishGenerator without(none, fixture.Area(), *irregular_, {}, {});
    // Without an English grammar the result is 1 even for this tree without a root, which gave 0
    // above.
    EXPECT_EQ(without.english_generation(fixture.Tree().work, 0, 1, out), 1);
}

TEST_F(EnglishGrammar, BuiltGrammarsListBackInSourceForm) {
    for (const char* name : {"egrule.dic", "jgrule.dic"}) {
        const std::string bytes = ReadFile(std::string(ZT_BINARY_DIR "/share/ztpro/je/") + name);
        const Grammar loaded = read_grammar(bytes);
        const std::string listing = list_generation_grammar(loaded);
        // Compares bytes, not meaning: the listing must bring back steps, rules and texts in the
        // very same layout, so a change to the compiler or to the listing alone shows up here.
        EXPECT_EQ(write_grammar(compile_generation_grammar(listing, "listing")), bytes) << name;
    }
}

}  // namespace
}  // namespace je
