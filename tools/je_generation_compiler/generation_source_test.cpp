/*
 * Checks the compiler by its results: conditions against their postfix text, bad sources against
 * exact messages, and whole grammars by running them over a small tree and comparing the English
 * words that come out. The Program tests compile, build the tree and run in one call, and keep the
 * fixture, grammar, tree and messages as members so that properties and log text can be read after
 * the run is gone. The Sequence tests run no block steps and hand a list of words straight to the
 * sequence rules.
 */
#include "tools/je_generation_compiler/generation_source.h"

#include <gtest/gtest.h>

#include <sstream>

#include "je-engine/generation/grammar/generation_run.h"
#include "je-engine/generation/grammar/sequence_rules.h"
#include "tools/je_generation_compiler/generation_test_trees.h"

namespace je {
namespace {

// In the compiled form "@" ends an operand, "'" opens the next one, and an operator follows its
// operands. "&" binds tighter than "|": "a | b & !c" becomes a, b, c, then "!", "&", "|". A single
// term stands without any "@".
TEST(GenerationSource, ConditionsCompileToPostfixAndListBack) {
    struct Case {
        const char* source;
        const char* compiled;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"pos=v*", "pos:=\"v*\""},
             {"a & b", "a@'b@&"},
             {"a | b & !c", "a@'b@'c@!@&@|"},
             {"!(a | b)", "a@'b@|@!"},
             {"_subj.number!=p", "_subj.number:>\"p\""},
             {"swnum<3 & swnum>=1", "swnum:<\"3\"@'swnum:!\"1\"@&"},
             {"*.tns:=pst", "*.tns:`\"pst\""},
             {"vposi?=post", "vposi:-\"post\""},
             {"#C(pos=v & x)", "#C(pos:=\"v\"@'x@&)"},
             {"_obj{art=the}.", "_obj{art:=\"the\"}."},
             {"art=(the;a)", "art:=(the;a)"},
             {"art=_obj.art", "art:=_obj.art"},
             {"_?(adv|det)", "_?(adv|det)"},
         }) {
        EXPECT_EQ(compile_generation_condition(c.source), c.compiled) << c.source;
        // The listing is compiled again instead of being compared as text, so it may differ from
        // the source in blanks or parentheses as long as it means the same condition.
        EXPECT_EQ(compile_generation_condition(list_generation_condition(c.compiled)), c.compiled)
            << c.source;
    }
    // In turn: an open parenthesis, an operator without its right side, two terms with no operator
    // between them, an open quote, and "@", which the compiled form needs as its separator.
    for (const char* bad : {"(a", "a &", "a b", "x=\"open", "a@b"})
        EXPECT_THROW(compile_generation_condition(bad), GenerationSourceError) << bad;
}

TEST(GenerationSource, ErrorsNameTheirLine) {
    struct Case {
        const char* source;
        const char* message;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"emit", "g:1: step before the first block"},
             {"block a\n  descend subj", "g:2: descend needs -> BLOCK"},
             {"block a\n  descend subj -> b", "g:2: unknown block b"},
             {"block a\nblock a", "g:2: block defined twice"},
             {"block a\n  jump", "g:2: unknown step jump"},
             {"block a\n  emit if (x", "g:2: missing ')'"},
             {"block a\nsequence\n  rule \"a\" => 3", "g:3: action names word 3 of 1"},
             {"block a\nsequence\n  rule \"a\" B", "g:3: B must come first and E last"},
             {"block a\n  word \"x\\x00\"", "g:2: \\x00 in a text"},
             {"", "g:1: no block"},
         }) {
        try {
            compile_generation_grammar(c.source, "g");
            // Reached only when nothing was thrown; without it a source that compiles by mistake
            // would pass the test.
            ADD_FAILURE() << c.source;
        } catch (const GenerationSourceError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.source;
        }
    }
}

// Runs a grammar over a tree written as text; the English order of the
// target words, blank-separated.
class Program : public ::testing::Test {
  protected:
    // Each call replaces the fixture, grammar and tree, while messages_ keeps growing through a
    // test, so a search in it also sees the text of earlier runs. The run's output is a list of
    // indexes into tree_.words. A target word is stored as text, tab, part of speech and is cut at
    // the tab; a word without a tab is taken whole.
    std::string Run(const std::string& source, const std::string& tree, int expected = 1) {
        fixture_ = std::make_unique<transfer_test::TreeFixture>();
        generation_test::TreeText(*fixture_, tree).Root();
        grammar_ = compile_generation_grammar(source, "test");
        tree_ = generation_tree_from(fixture_->Tree().work, fixture_->Area());
        GenerationSettings settings;
        settings.verbose = &messages_;
        settings.always = &messages_;
        GenerationRun run(grammar_, tree_, fixture_->Area(), settings);
        EXPECT_EQ(run.gen_run_steps(), expected) << source;
        std::string out;
        for (int w : run.Output()) {
            const std::string& tw = tree_.words[std::size_t(w)].tw;
            out += (out.empty() ? "" : " ") + tw.substr(0, tw.find('\t'));
        }
        return out;
    }
    // Reads a property left by the latest Run, so call Run first. Words of the tree come first in
    // the order of its text (for kTree 0 see, 1 cat, 2 dog, 3 now), and words the grammar creates
    // follow. A missing property gives "none".
    std::string Prop(int word, const char* name) {
        std::string v;
        return prop_get(fixture_->Area(), tree_.words[std::size_t(word)].props, name, v) == 0
                   ? v
                   : "none";
    }

    std::unique_ptr<transfer_test::TreeFixture> fixture_;
    Grammar grammar_;
    GenerationTree tree_;
    std::ostringstream messages_;
};

constexpr const char* kTree = "see:v(subj=cat:n obj=dog:n adv=now:adv)";

// The output follows the order of the steps and not the order of the tree, so descending to obj
// before "emit" puts "dog" ahead of "see". Children that no step reaches are left out.
TEST_F(Program, DescentsPickChildrenByArcAndCondition) {
    EXPECT_EQ(
        Run("block s\n  descend obj -> w\n  emit\n  descend subj -> w\nblock w\n  emit", kTree),
        "dog see cat");
    // A child is taken once; a second descent by its arc finds nothing.
    EXPECT_EQ(
        Run("block s\n  descend obj -> w\n  descend obj -> w\n  emit\nblock w\n  emit", kTree),
        "dog see");
    // Arc and condition must both hold: obj exists but is a noun, so its descent fails, and only
    // the adv arc with pos=adv gives a word. Block s has no "emit", hence no "see".
    EXPECT_EQ(Run("block s\n  descend *{pos=adv} -> w\n  descend obj{pos=adv} -> w\n"
                  "  descend adv{pos=adv} -> w\nblock w\n  emit",
                  kTree),
              "now");
    // Dropped children are used up.
    EXPECT_EQ(Run("block s\n  drop obj\n  descend obj -> w\n  emit\nblock w\n  emit", kTree),
              "see");
}

// The tree has no iobj, so "after-iobj" is skipped, while obj is found and "after-obj" follows
// "dog". In the else row _iobj fails, _subj gives "cat", and _adv is not tried, so "now" is
// missing.
TEST_F(Program, ThenAndElseSteps) {
    const char* source =
        "block s\n"
        "  found descend iobj -> w\n"
        "  then word \"after-iobj\"\n"
        "  found descend obj -> w\n"
        "  then word \"after-obj\"\n"
        "  else path _iobj\n"
        "  else path _subj\n"
        "  else path _adv\n"
        "  emit\n"
        "block w\n  emit";
    // The first else-step that finds its node ends the row.
    EXPECT_EQ(Run(source, kTree), "dog after-obj cat see");
}

TEST_F(Program, AlternativesAreChosenByConditionAndByBacktracking) {
    const char* source =
        "block s\n"
        "  descend subj -> np\n"
        "  descend obj -> np\n"
        "block np\n"
        "alt if sw=dog\n"
        "  word \"the\"\n"
        "  match v\n"
        "alt\n"
        "  word \"a\"\n"
        "  emit";
    // The dog's first alternative fails on the part of speech; its words
    // are taken back and the second runs.
    EXPECT_EQ(Run(source, kTree), "a cat a dog");
    // A block without a matching alternative leaves its child unused.
    EXPECT_EQ(Run("block s\n  descend obj -> none\n  descend obj -> w\nblock none\nalt if pos=v\n"
                  "  emit\nblock w\n  emit",
                  kTree),
              "dog");
    // Falling back to another alternative, or leaving a child unused, is normal work and writes
    // nothing, even with the verbose stream connected.
    EXPECT_EQ(messages_.str(), "");
}

// The root is a verb, so "match n" fails with no alternative to fall back to. The run then returns
// 0, gives no words and reports the failure.
TEST_F(Program, AFailedMatchWithoutAlternativesFailsTheRun) {
    EXPECT_EQ(Run("block s keep\n  match n\n", kTree, 0), "");
    EXPECT_NE(messages_.str().find("Wrong with backtrack ( pdepth )"), std::string::npos);
}

TEST_F(Program, WordsValuesAndProperties) {
    const std::string out =
        Run("block s\n"
            "  word \"not\" with (neg y)\n"
            "  value _subj.sw\n"
            "  value _iobj.sw\n"
            "  subst _obj.TW \"dogs!\"\n"
            "  path _adv with (when now)\n"
            "  emit\n"
            "  descend adv -> w\n"
            "block w\n  emit",
            kTree);
    EXPECT_EQ(out, "not cat dog now see");  // the adverb was used by its path
    // Three words are created: "not", the subject's value and the substituted object. The missing
    // iobj creates none, and "now" is the tree's own word 3. With 4 + 3 = 7 words, 7 - 3 = 4 is
    // the index of "not".
    const int created = int(tree_.words.size()) - 3;
    EXPECT_EQ(Prop(created, "neg"), "y");
    // The source gives this word only "neg"; hdndno is added without being asked for.
    EXPECT_EQ(Prop(created, "hdndno"), "0");
    EXPECT_EQ(Prop(3, "when"), "now");
}

// The lines run for each emitted word by itself. For "see" the noun test fails and only "verb" is
// set; for "dog" it holds, so the "then" line adds "after" as well.
TEST_F(Program, PerWordBlockMarksEmittedWords) {
    Run("block s\n  emit\n  descend obj -> w\nblock w\n  emit\n"
        "each-word\n  if (-).pos=n with (noun y)\n  then with (after y)\n  if (-).pos=v with (verb "
        "y)",
        kTree);
    EXPECT_EQ(Prop(0, "verb"), "y");
    EXPECT_EQ(Prop(0, "noun"), "none");
    EXPECT_EQ(Prop(2, "noun"), "y");
    EXPECT_EQ(Prop(2, "after"), "y");
}

TEST_F(Program, ReorderingAndItsRestore) {
    const char* source =
        "block s\n  order y\n  descend * -> w\n  descend * -> w\n  descend * -> w\n  emit\n"
        "block w\n  emit";
    // "*" is an arc name, not a pattern, for descents: nothing matches.
    EXPECT_EQ(Run(source, kTree), "see");
    // The words come out in step order although the two "order" steps stand between them; "dog" is
    // missing because no step goes to obj.
    const char* byPosition =
        "block s\n  order y\n  path _adv\n  order w\n  descend subj -> w\n  emit\nblock w\n  emit";
    EXPECT_EQ(Run(byPosition, kTree), "now cat see");
}

// Two limits of 190 are tested. Created words count together with the tree's 4, so 186 of the 191
// fit. Repeated "emit" steps create no words and fill only the output list, which stops at 190. In
// both cases the surplus is dropped with a message and the run still returns 1.
TEST_F(Program, TheOutputListHolds190Words) {
    std::string source = "block s\n";
    for (int i = 0; i < 191; ++i) source += "  word \"w" + std::to_string(i) + "\"\n";
    const std::string out = Run(source, kTree, 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), ' ') + 1,
              186);  // 190 words in all, less the tree's 4
    EXPECT_NE(messages_.str().find("Snodeftr over"), std::string::npos);
    std::string emits = "block s\n";
    for (int i = 0; i < 191; ++i) emits += "  emit\n";
    const std::string same = Run(emits, kTree, 1);
    EXPECT_EQ(std::count(same.begin(), same.end(), ' ') + 1, 190);
    EXPECT_NE(messages_.str().find("Twlink over"), std::string::npos);
}

TEST_F(Program, AlternativeRunsAreMergedInBracketsBehindTheParent) {
    // The main run, then alternative runs of the named blocks at the node
    // of the named word.
    struct Case {
        std::vector<std::pair<int, const char*>> alternatives;  // block number, word
        const char* english;
        std::vector<int> results;
    } const cases[] = {
        {{{1, "dog"}}, "see [ hound ] dog", {1}},
        {{{1, "dog"}, {2, "dog"}}, "see [ hound / canine ] dog", {1, 1}},
        // The root has no parent: its alternative goes at the end.
        {{{1, "see"}}, "see dog [ hound ]", {1}},
        // An alternative whose condition or part of speech fails adds nothing.
        {{{3, "dog"}, {4, "dog"}}, "see dog", {0, 0}},
    };
    // No step of s or w leads to a1 to a4, so the main run gives just "see dog" and these blocks
    // run only when started by hand below.
    const char* source =
        "block s\n  emit\n  descend obj -> w\nblock w\n  emit\n"
        "block a1\n  word \"hound\"\nblock a2\n  word \"canine\"\n"
        "block a3\nalt if pos=v\n  word \"beast\"\nblock a4 keep\n  match v\n  word \"beast\"\n";
    for (const Case& c : cases) {
        EXPECT_EQ(Run(source, kTree), "see dog");
        GenerationSettings settings;
        settings.always = &messages_;
        // A new run over the tree that Run has just built and used. The main steps must run again
        // first, since the alternatives are merged into this run's own output.
        GenerationRun run(grammar_, tree_, fixture_->Area(), settings);
        run.gen_run_steps();
        std::vector<int> results;
        for (const auto& [block, word] : c.alternatives) {
            int step = -1;
            // Finds the first step of a block by counting the steps marked kBlockFirst from 0.
            // Blocks s and w are 0 and 1, so block number 1 looks for count 2, which is a1, and
            // number 4 finds a4. Adding a block before a1 would shift this.
            for (std::size_t i = 0, n = 0; i < grammar_.steps.size() && step < 0; ++i)
                if ((grammar_.steps[i].kind & kBlockFirst) && int(n++) == block + 1) step = int(i);
            // Finds the node by the start of its target word, as the part of speech follows the
            // text. Nodes without a word have a negative index and must be skipped before the
            // lookup. The last match wins, so the words of the tree need different beginnings.
            int node = -1;
            for (std::size_t n = 0; n < tree_.nodes.size(); ++n)
                if (tree_.nodes[n].word >= 0 &&
                    tree_.words[std::size_t(tree_.nodes[n].word)].tw.starts_with(word))
                    node = int(n);
            results.push_back(run.gen_run_alternative(step, node));
        }
        std::string out;
        for (int w : run.Output()) {
            const std::string& tw = tree_.words[std::size_t(w)].tw;
            out += (out.empty() ? "" : " ") + tw.substr(0, tw.find('\t'));
        }
        EXPECT_EQ(out, c.english);
        EXPECT_EQ(results, c.results) << c.english;
    }
    // The failing alternatives a3 and a4 return 0 without the backtrack message that a failed main
    // run writes.
    EXPECT_EQ(messages_.str().find("Wrong with backtrack"), std::string::npos);
}

// The block has no way out, so only the limit on the call stack ends it. The run still returns 1,
// with no words and a message.
TEST_F(Program, BlocksThatCallThemselvesStop) {
    EXPECT_EQ(Run("block s keep\n  call -> s\n", kTree, 1), "");
    EXPECT_NE(messages_.str().find("PushStack over!"), std::string::npos);
}

}  // namespace
}  // namespace je

namespace je {
namespace {

// The sequence rules of a compiled grammar over a sequence of words.
class Sequence : public ::testing::Test {
  protected:
    // The rules get a minimal block in front because a source without a block is refused. Only
    // "files" is a noun, which lets a rule test pos=n. The pass changes the list of word indexes
    // in place, and the text is read through the pass afterwards. The run object is passed along
    // but its steps are never run.
    std::string Apply(const std::string& rules, const std::vector<std::string>& words) {
        grammar_ = compile_generation_grammar("block s\n  emit\nsequence\n" + rules, "test");
        tree_ = GenerationTree();
        std::vector<int> sequence;
        for (const std::string& w : words) {
            GenWord word;
            word.tw = word.sw = w;
            word.pos = w == "files" ? "n" : "x";
            tree_.words.push_back(word);
            sequence.push_back(int(tree_.words.size()) - 1);
        }
        GenerationRun run(grammar_, tree_, area_, {});
        SequenceRules pass(grammar_, tree_, run);
        EXPECT_EQ(pass.gene_seq_rules(sequence), 1);
        std::string out;
        for (int w : sequence) out += (out.empty() ? "" : " ") + pass.seq_word_text(w);
        return out;
    }
    void SetUp() override { prop_area_reset(area_); }

    PropArea area_;
    Grammar grammar_;
    GenerationTree tree_;
};

// B and E match the ends and are not counted, so action 1 after B "a" "b" means "b". With a "c"
// behind, E cannot match and the words stay. B ties the third rule to the first "a", and E ties
// the fourth to the last.
TEST_F(Sequence, MarksTieRulesToTheEnds) {
    EXPECT_EQ(Apply("  rule B \"a\" \"b\" E => 1", {"a", "b"}), "b");
    EXPECT_EQ(Apply("  rule B \"a\" \"b\" E => 1", {"a", "b", "c"}), "a b c");
    EXPECT_EQ(Apply("  rule B \"a\" => 0 \"A\"", {"a", "a"}), "A a");
    EXPECT_EQ(Apply("  rule \"a\" E => new \"!\", 0", {"a", "a"}), "a ! a");
}

TEST_F(Sequence, RulesRemoveReplaceAndInsert) {
    // Without actions the matched words go, every match of the rule.
    EXPECT_EQ(Apply("  rule \"x\" \"y\"", {"x", "y", "z", "x", "y"}), "z");
    // Actions list what replaces the match, in order, and matched words they do not name are
    // removed. Here "of of" shrinks to "of", then "to of" to "to", giving "of to".
    EXPECT_EQ(Apply("  rule \"of|to\" \"of\" => 0", {"of", "of", "to", "of"}), "of to");
    EXPECT_EQ(Apply("  rule \"*\"{pos=n} => 0, new \"too\"", {"a", "files"}), "a files too");
    EXPECT_EQ(Apply("  rule \"a\" \"b\" => 1, 0", {"a", "b"}), "b a");
}

}  // namespace
}  // namespace je
