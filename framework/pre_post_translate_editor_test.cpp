/*
 * Checks the replacement rules from the reading of a line to the edited text. Most tests walk a
 * table of cases and print the input of a failing one through Printable. Rules come either from a
 * real file that RuleFile writes or straight from the Rule helper. Each case that applies a rule
 * gets a fresh editor, so no rule carries over to the next.
 */
#include "framework/pre_post_translate_editor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

std::string Printable(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        if (c >= 0x20 && c < 0x7F)
            out += static_cast<char>(c);
        else
            out += "\\u" + std::to_string(static_cast<unsigned>(c));
    }
    return out;
}

// A rule file in the test's temporary folder, removed again at the end.
class RuleFile {
  public:
    // Must be created inside a running test, because the file name is taken from the current test;
    // two objects alive in one test would share a path. The file is closed when the constructor
    // ends, so it is complete before an editor opens it.
    RuleFile(std::u16string_view text, bool byteOrderMark) {
        path_ = ::testing::TempDir() + "rules_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".PREEJ";
        // Binary mode keeps the line ends as given; text mode on Windows would put an extra byte
        // before every line feed and shift the two-byte units.
        std::ofstream file(path_, std::ios::binary);
        if (byteOrderMark) file.put('\xFF').put('\xFE');
        // The low byte goes first, in agreement with the FF FE mark: U+30FB is written as FB 30.
        for (char16_t c : text)
            file.put(static_cast<char>(c & 0xFF)).put(static_cast<char>(c >> 8));
    }
    ~RuleFile() { std::remove(path_.c_str()); }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// Enables the rule, since a default entry is off. Case matters and whole words are not asked for
// unless the test changes the entry afterwards.
PPED_Entry Rule(std::u16string source, std::int32_t operation, std::u16string replacement = {},
                std::u16string target = {}) {
    PPED_Entry e;
    e.enabled = true;
    e.sourceText = std::move(source);
    e.operation = operation;
    e.replacementText = std::move(replacement);
    e.targetText = std::move(target);
    return e;
}

// The line with many backslashes covers the escapes in texts: a doubled backslash gives one, \_ a
// blank, \n, \r and \t the control characters, \q a plain q, and a lone backslash at the end of
// the field disappears.
TEST(ReplacementRules, ReadsRuleLines) {
    const struct {
        std::u16string line;
        bool ok;
        PPED_Entry expected;
    } cases[] = {
        {u"7\t1\tkitty\t0\t1\tcat\t0\t1\t3\tdog",
         true,
         {7, true, u"kitty", false, true, u"cat", false, true, 3, u"dog"}},
        // Empty flags and texts take their defaults.
        {u"1\t1\tkitty\t\t\t\t\t\t0\tcat",
         true,
         {1, true, u"kitty", true, false, u"", true, false, 0, u"cat"}},
        // Nine TABs and an empty tenth field: an empty replacement.
        {u"2\t0\ta\t1\t0\t\t1\t0\t1\t",
         true,
         {2, false, u"a", true, false, u"", true, false, 1, u""}},
        {u"3\t10\t\\\\\\_\\n\\r\\t\\q\\\t1\t0\t\t1\t0\t0\tx",
         true,
         {3, true, u"\\ \n\r\tq", true, false, u"", true, false, 0, u"x"}},
        // Eight TABs: the replacement field is missing.
        {u"4\t1\ta\t1\t0\t\t1\t0\t0", false, {}},
        {u"\t1\ta\t1\t0\t\t1\t0\t0\tx", false, {}},    // id required
        {u"5\t\ta\t1\t0\t\t1\t0\t0\tx", false, {}},    // enabled required
        {u"6\t1\ta\t1\t0\t\t1\t0\t\tx", false, {}},    // operation required
        {u"7\t2\ta\t1\t0\t\t1\t0\t0\tx", false, {}},   // a flag is 0 or 1
        {u"8\t1\ta\t1\t0\t\t1\t0\t0x\tx", false, {}},  // decimal digits only
        {u"x9\t1\ta\t1\t0\t\t1\t0\t0\tx", false, {}},
        {u"", false, {}},
    };
    for (const auto& c : cases) {
        PPED_Entry entry;
        // A value that differs from the default shows that a refused line really resets the entry.
        entry.id = 42;
        EXPECT_EQ(ReadUSEFParam(c.line, &entry), c.ok) << Printable(c.line);
        // For a refused line the expected entry is a temporary with the defaults, which the
        // reference keeps alive to the end of the loop body.
        const PPED_Entry& x = c.ok ? c.expected : PPED_Entry{};
        EXPECT_EQ(entry.id, x.id) << Printable(c.line);
        EXPECT_EQ(entry.enabled, x.enabled) << Printable(c.line);
        EXPECT_EQ(entry.sourceText, x.sourceText) << Printable(c.line);
        EXPECT_EQ(entry.sourceMatchCase, x.sourceMatchCase) << Printable(c.line);
        EXPECT_EQ(entry.sourceWholeWord, x.sourceWholeWord) << Printable(c.line);
        EXPECT_EQ(entry.targetText, x.targetText) << Printable(c.line);
        EXPECT_EQ(entry.targetMatchCase, x.targetMatchCase) << Printable(c.line);
        EXPECT_EQ(entry.targetWholeWord, x.targetWholeWord) << Printable(c.line);
        EXPECT_EQ(entry.operation, x.operation) << Printable(c.line);
        EXPECT_EQ(entry.replacementText, x.replacementText) << Printable(c.line);
    }
}

// Three of the lines are rules. The comment, the empty line and the line with id 2 are skipped
// without ending the load, and both CR LF and a bare LF end a line.
TEST(ReplacementRules, ReadsFilesWithOrWithoutByteOrderMark) {
    const std::u16string text =
        u"# comment\r\n1\t1\tkitty\t\t\t\t\t\t0\tcat\r\n\n2\tx\tbroken\n"
        u"3\t1\tvery\\_\t0\t0\t\t0\t0\t1\t\n4\t1\tdog\t1\t0\t\t1\t0\t0\tfox";
    for (bool mark : {true, false}) {
        // The file of the first round is removed at the end of the loop body, so the second round
        // writes the same path anew.
        RuleFile file(text, mark);
        PrePostTranslateEditor editor;
        // The last line has no line feed and is read all the same.
        EXPECT_EQ(editor.PPED_LoadEntries(file.Path()), 3) << mark;
        std::u16string edited;
        // The rules build on each other in file order: "a very kitty dog" becomes "a very cat
        // dog", then "a cat dog" once "very" and its blank are deleted, then "a cat fox".
        EXPECT_TRUE(editor.ApplyEntriesToSource(u"a very kitty dog", &edited));
        EXPECT_EQ(edited, u"a cat fox");
    }
    PrePostTranslateEditor editor;
    // A missing file gives -1, which differs from the 0 of a file without rules.
    EXPECT_EQ(editor.PPED_LoadEntries(::testing::TempDir() + "no_such_rules.PREEJ"), -1);
    EXPECT_TRUE(editor.Empty());
}

// The cases with a start cover two borders: 3 in "a cat" lies inside the only match, which begins
// at 2, and 9 in "ab" lies beyond the text. Both give npos.
TEST(ReplacementRules, FindsRuleText) {
    const struct {
        std::u16string text, pattern;
        bool matchCase, wholeWord;
        std::size_t start, found;
    } cases[] = {
        {u"aab", u"ab", true, false, 0, 1},  // every start position is tried
        {u"concat cat", u"cat", true, true, 0, 7},
        {u"concat cat", u"cat", true, false, 0, 3},
        {u"Cat", u"cat", true, false, 0, std::u16string::npos},
        {u"Cat", u"cAT", false, false, 0, 0},
        {u"cats", u"cat", true, true, 0, std::u16string::npos},
        {u"a cat", u"cat", true, false, 3, std::u16string::npos},
        {u"ab", u"abc", true, false, 0, std::u16string::npos},
        {u"ab", u"", true, false, 0, std::u16string::npos},
        {u"ab", u"b", true, false, 9, std::u16string::npos},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindRuleText(c.text, c.pattern, c.matchCase, c.wholeWord, c.start), c.found)
            << Printable(c.text) << " / " << Printable(c.pattern);
}

// Replacements go in exactly as the rule gives them, so "Cat" matched without regard to case
// becomes "cats" with a small letter.
TEST(ReplacementRules, PreEditsSources) {
    // These are the default marks of the constructor, as no case calls SetTextPair; the two must
    // stay the same.
    const std::u16string open = u"\u30FB\u3010", close = u"\u30FB\u3011";
    PPED_Entry caseless = Rule(u"cat", PPED_Entry::kReplace, u"cats");
    caseless.sourceMatchCase = false;
    PPED_Entry disabled = Rule(u"cat", PPED_Entry::kDelete);
    disabled.enabled = false;
    const struct {
        PPED_Entry rule;
        std::u16string in;
        // skip
        std::u16string out;  // empty: no change
    } cases[] = {
        {caseless, u"cat, Cat", u"cats, cats"},
        {Rule(u"b c", PPED_Entry::kDelete), u"a b c b c", u"a  "},
        {Rule(u"dog", PPED_Entry::kMark), u"a dog", u"a " + open + u"dog" + close},
        // Already marked: nothing is inserted, yet the rule counts as applied.
        {Rule(u"dog", PPED_Entry::kMark), u"a " + open + u"dog" + close,
         u"a " + open + u"dog" + close},
        {Rule(u"dog", PPED_Entry::kMark), u"dog" + close, open + u"dog" + close},
        {Rule(u"dog", PPED_Entry::kReplaceAndMark, u"cat"), u"dog", open + u"cat" + close},
        // The target text is what the rule acts on, found from the source match on.
        {Rule(u"big", PPED_Entry::kReplace, u"red", u"dog"), u"a dog, a big dog",
         u"a dog, a big red"},
        {Rule(u"big", PPED_Entry::kReplace, u"red", u"cat"), u"a big dog", u""},
        {Rule(u"dog", 7, u"cat"), u"a dog", u""},
        {disabled, u"a cat", u""},
        {Rule(u"", PPED_Entry::kDelete), u"a cat", u""},
    };
    for (const auto& c : cases) {
        PrePostTranslateEditor editor;
        editor.PPED_InsertEntry(-1, c.rule);
        // The preset text shows that the result is left alone when no rule applies. As an empty
        // expected text stands for no change, a rule that deletes the whole input cannot be listed
        // in this table.
        std::u16string edited = u"untouched";
        const bool applied = editor.ApplyEntriesToSource(c.in, &edited);
        EXPECT_EQ(applied, !c.out.empty()) << Printable(c.in);
        EXPECT_EQ(edited, applied ? c.out : u"untouched") << Printable(c.in);
    }
}

// The rule's target text is what is searched in the translation, and its source text merely limits
// how often that happens. An empty source text sets no limit, an empty target text switches the
// rule off, and marking does nothing here.
TEST(ReplacementRules, PostEditsTranslationsUnderTheSource) {
    const struct {
        PPED_Entry rule;
        std::u16string source, translation;
        std::u16string out;  // empty: no change
    } cases[] = {
        {Rule(u"", PPED_Entry::kReplace, u"B", u"b"), u"", u"abab", u"aBaB"},
        {Rule(u"", PPED_Entry::kDelete, u"", u"b"), u"", u"abab", u"aa"},
        // Fires once for each occurrence of the source text, in order.
        {Rule(u"x", PPED_Entry::kReplace, u"B", u"b"), u"x y", u"abab", u"aBab"},
        {Rule(u"x", PPED_Entry::kReplace, u"B", u"b"), u"x x", u"abab", u"aBaB"},
        {Rule(u"x", PPED_Entry::kReplace, u"B", u"b"), u"y", u"abab", u""},
        {Rule(u"x", PPED_Entry::kReplace, u"B", u""), u"x", u"abab", u""},
        {Rule(u"", PPED_Entry::kMark, u"B", u"b"), u"", u"abab", u""},
    };
    for (const auto& c : cases) {
        PrePostTranslateEditor editor;
        // Index 0 lies outside an empty list, so this appends.
        editor.PPED_InsertEntry(0, c.rule);
        std::u16string edited = u"untouched";
        const bool applied = editor.ApplyEntriesToTranslation(c.source, c.translation, &edited);
        EXPECT_EQ(applied, !c.out.empty()) << Printable(c.source);
        EXPECT_EQ(edited, applied ? c.out : u"untouched") << Printable(c.source);
    }
}

// The id records the index used, so the final order shows where each entry went: -1 gives {-1}, 0
// gives {0, -1}, 5 is appended for {0, -1, 5}, and 1 goes before position 1 for {0, 1, -1, 5}.
TEST(ReplacementRules, InsertsBeforeAnIndexOrAppends) {
    PrePostTranslateEditor editor;
    for (int index : {-1, 0, 5, 1}) {
        PPED_Entry e;
        e.id = index;
        EXPECT_TRUE(editor.PPED_InsertEntry(index, e));
    }
    std::vector<int> ids;
    for (const PPED_Entry& e : editor.Entries()) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<int>{0, 1, -1, 5}));
}

}  // namespace
