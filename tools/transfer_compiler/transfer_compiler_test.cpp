/*
 * Checks the transfer compiler from source text to the tables the engine loads. Most tests parse a
 * short text, write it to bytes and read those bytes back through TransferTables; the tests of
 * alternatives, conjugation and errors pin down how one written rule expands and which line a
 * refusal names. Others cover the compile order list, damaged bytes and loading from a file.
 * ParseTransferText adds to the TransferSource it is given, so a test that parses twice into one
 * source builds on what came before.
 */
#include <gtest/gtest.h>

#include "ej-engine/transfer/japanese_tree_text.h"
#include "ej-engine/transfer/transfer_tables.h"
#include "ej-engine/transfer/vocabulary_set.h"
#include "platform/win32/temp_dir_for_tests.h"
#include "tools/transfer_compiler/transfer_source.h"

namespace ej::transfer_compiler {
namespace {

// Goes through the written bytes and not straight from the parsed source, so a test sees what the
// writer and the reader agree on. Errors name the text "test.trn".
TransferTables Compiled(const std::string& text) {
    TransferSource source;
    ParseTransferText(source, text, "test.trn");
    return TransferTables::FromBytes(WriteTransferTables(source));
}

// One text that uses many kinds of line at once; the checks below follow its order, except that
// the number rule moves behind the other one.
TEST(TransferCompilerTest, TablesReadBackAsWritten) {
    const TransferTables tables = Compiled(R"(
rule number
  slot
    cat DOLLAR
rule AuxVerbCan=2 polite=da tech=3
  slot
    cat NP
    jtext "*です"
    slot-text 1 "*2"
  slot later anchor=1
    headword go*
    do after copy 1
    copy 1
    do slot 2 "X1"
    same-word 1
code 60 terms 1 extra wrap inside 1 first 0 name Nom_ga refs 1 new
grammar-rule 7 line 99 convert 1 | 60@NP
scale NUMBER_TRILLION shift 0 units 0:兆
)");
    ASSERT_EQ(tables.Rules().size(), 2u);
    EXPECT_EQ(tables.GeneralRuleCount(), 1u);  // number rules go last
    // The second rule of the text, since the number rule written before it was moved to the end.
    const TreeRule& rule = tables.Rules()[0];
    EXPECT_EQ(rule.flags, transfer_layout::rule::kPoliteDa);
    EXPECT_EQ(rule.gates[0], 0x2);
    // The technical field is a set of bits: tech=3 sets bit 3, which is the value 8.
    EXPECT_EQ(rule.technical, 1u << 3);
    ASSERT_EQ(rule.slots.size(), 2u);
    EXPECT_EQ(rule.slots[1].skipMode, transfer_layout::slot::kLater);
    EXPECT_EQ(rule.slots[1].anchorMode, 1);
    // Item 0 is the headword test, so this is "do after copy 1": "do" makes it an action and
    // "after" makes it insert behind. The plain "copy 1" follows it as a separate item.
    const TreeRuleItem& copy = rule.slots[1].items[1];
    EXPECT_TRUE(copy.action && copy.InsertsAfter());
    EXPECT_EQ(copy.kind, 21);
    EXPECT_EQ(copy.operand, 1u);
    EXPECT_EQ(rule.slots[0].items[1].text, TreeTextFromUtf8("*です"));
    // Written without "do", so it is a condition: the operand holds the slot number and the text
    // holds the pattern.
    const TreeRuleItem& slotText = rule.slots[0].items[2];
    EXPECT_FALSE(slotText.action);
    EXPECT_EQ(slotText.kind, 2);
    EXPECT_EQ(slotText.operand, 1u);
    EXPECT_EQ(slotText.text, "*2");
    EXPECT_EQ(rule.vocabulary.size(), 3u);  // NP, the ending, the headword prefix
    const TreeRuleItem& sameWord = rule.slots[1].items.back();
    EXPECT_FALSE(sameWord.action);
    EXPECT_EQ(sameWord.kind, 29);
    EXPECT_EQ(sameWord.operand, 1u);  // the slot it looks back at

    const ConversionCode* code = tables.FindConversionCode(60);
    ASSERT_NE(code, nullptr);
    EXPECT_TRUE(code->extraAllowed && code->wrap);
    EXPECT_EQ(code->inside, 1);
    EXPECT_EQ(code->name, "Nom_ga");
    // The word "new" among the references is stored as 0xFFFF.
    EXPECT_EQ(code->references, (std::vector<std::uint16_t>{1, 0xFFFF}));
    const RuleAnnotation* annotation = tables.Annotation(7);
    ASSERT_NE(annotation, nullptr);
    EXPECT_EQ(annotation->grammarLine, 99);
    // The bar takes a place of its own: the list reads 1, then 0xFFFF for the bar, then 60 with NP
    // as its target.
    ASSERT_EQ(annotation->conversions.size(), 3u);
    EXPECT_EQ(annotation->conversions[1].code, 0xFFFF);
    EXPECT_EQ(annotation->conversions[2].target, RequiredCategory("NP"));
    ASSERT_EQ(tables.NumberScales().size(), 1u);
    // Japanese text is held in the tree's own encoding, so the expected value has to be converted
    // from UTF-8 first.
    EXPECT_EQ(tables.NumberScales()[0].units[0].second, TreeTextFromUtf8("兆"));
}

TEST(TransferCompilerTest, VocabularyCodesComeFromTheTreesWords) {
    const TransferTables tables = Compiled(R"(
rule
  slot
    cat NP
    jtext "*です"
  slot optional
    cat VP
)");
    const TreeRule& rule = tables.Rules()[0];
    // The same set is filled three times. The refusals below hold only if each build drops the
    // codes of the tree before it.
    VocabularySet set;
    BuildVocabularySet(*ParseJapaneseTree("(S0 (NP \"本です\") (N))"), tables, set);
    EXPECT_TRUE(VocabularyAllows(rule, set));  // the optional VP needs nothing
    // The category still fits, but the word no longer ends as the jtext pattern asks.
    BuildVocabularySet(*ParseJapaneseTree("(S0 (NP \"本だ\"))"), tables, set);
    EXPECT_FALSE(VocabularyAllows(rule, set));
    // Here the word fits and the category does not: "cat NP" is not met by a longer name that
    // begins with NP.
    BuildVocabularySet(*ParseJapaneseTree("(S0 (NPPOS1 \"本です\"))"), tables, set);
    EXPECT_FALSE(VocabularyAllows(rule, set));
}

// Alternatives in a condition are written as one rule each, in order, with
// every combination of two such conditions; other texts keep their "|".
TEST(TransferCompilerTest, AlternativesBecomeOneRuleEach) {
    const TransferTables tables = Compiled(R"(
rule
  slot
    cat NP|PP
    related-nocase "share|merge"
    jtext "a|b"
rule
  slot
    cat VP
    ancestors "S|VP S"
)");
    // The first rule gives two categories times two related words, four rules, and the second
    // gives two more.
    ASSERT_EQ(tables.Rules().size(), 6u);
    // The first condition changes slowest: both words are gone through for NP before PP starts.
    const std::pair<const char*, const char*> expected[] = {
        {"NP", "share"}, {"NP", "merge"}, {"PP", "share"}, {"PP", "merge"}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const std::vector<TreeRuleItem>& items = tables.Rules()[i].slots[0].items;
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].text, expected[i].first);
        EXPECT_EQ(items[1].text, expected[i].second);
        EXPECT_EQ(items[2].text, "a|b");
    }
    // The bar splits the whole text and not its words, so "S|VP S" gives "S" and "VP S".
    EXPECT_EQ(tables.Rules()[4].slots[0].items[1].text, "S");
    EXPECT_EQ(tables.Rules()[5].slots[0].items[1].text, "VP S");
}

// A rule that conjugates from a forms table is written once for each row, in
// the table's order, with the row's class and ending where "conjugate" stood
// and the form of the named column as the rewrite; its other alternatives
// expand within each row.
TEST(TransferCompilerTest, ConjugatedRulesTakeOneRowEach) {
    // This test looks at the parsed source itself, where the expanded rules can be compared item
    // by item.
    TransferSource source;
    ParseTransferText(source, R"(
forms verbs negative present
  row "*k" "かない" "く"
  row jclass VV "*ru" "ない" "る"
)",
                      "forms.trn");
    // The forms table was parsed into the same source just before; a conjugate line can only use a
    // table that is already there.
    ParseTransferText(source, R"(
rule
  slot
    cat V*
    do conjugate verbs present
    do mark 1
  slot adjacent
    cat PRD|QMARK
)",
                      "rules.trn");
    // Two rows times the two categories of the second slot.
    ASSERT_EQ(source.rules.size(), 4u);
    // The number of conditions differs by row, because only the second row names a class and so
    // adds a condition for it.
    const struct {
        std::vector<std::pair<std::uint8_t, std::string>> conditions;
        const char* rewrite;
        const char* end;
    } expected[] = {{{{1, "V*"}, {27, "*k"}}, "\\1く", "PRD"},
                    {{{1, "V*"}, {27, "*k"}}, "\\1く", "QMARK"},
                    {{{1, "V*"}, {11, "VV"}, {27, "*ru"}}, "\\1る", "PRD"},
                    {{{1, "V*"}, {11, "VV"}, {27, "*ru"}}, "\\1る", "QMARK"}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const std::vector<SourceItem>& items = source.rules[i].slots[0].items;
        const std::size_t conditions = expected[i].conditions.size();
        // The two extra items are the rewrite that replaces "conjugate" and the mark action after
        // it.
        ASSERT_EQ(items.size(), conditions + 2) << i;
        for (std::size_t c = 0; c < conditions; ++c) {
            EXPECT_FALSE(items[c].action);
            EXPECT_EQ(items[c].kind, expected[i].conditions[c].first);
            EXPECT_EQ(items[c].text, expected[i].conditions[c].second);
        }
        // Condition and rewrite share the kind number and are told apart by the action flag. The
        // rewrite repeats the row's ending as its text, and its second text takes the form from
        // the "present" column, the second one.
        EXPECT_TRUE(items[conditions].action);
        EXPECT_EQ(items[conditions].kind, 27);
        EXPECT_EQ(items[conditions].text, expected[i].conditions.back().second);
        EXPECT_EQ(items[conditions].secondText, TreeTextFromUtf8(expected[i].rewrite));
        EXPECT_EQ(items[conditions + 1].kind, 53);  // the actions after it keep their place
        // The category in the other slot changes faster than the row: both endings come for the
        // first row, then both for the second.
        EXPECT_EQ(source.rules[i].slots[1].items[0].text, expected[i].end);
    }
}

// Each text has one mistake, and the error has to start with the file name and the line where it
// is reported.
TEST(TransferCompilerTest, MalformedSourcesNameFileAndLine) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"rule\n  slot\n    cat NP\n    frobnicate X\n", "test.trn:4:"},
        {"rule\n  slot\n    do cat NOSUCHCATEGORY\n", "test.trn:3:"},
        {"rule AuxVerbCan=9\n", "test.trn:1:"},
        {"  cat NP\n", "test.trn:1:"},
        {"rule\n  slot optional\n    do jtext \"x\"\n", "test.trn:3:"},
        {"rule\n  slot\n    do copy 1\n", "test.trn:3:"},
        {"rule\n  slot\n    jtext \"unclosed\n", "test.trn:3:"},
        {"rule\n  slot\n    semantic \"human -nosuchclass\"\n", "test.trn:3:"},
        {"rule\n  slot\n    semantic-obj2 \" \"\n", "test.trn:3:"},
        {"code 1 terms 2 refs 3\n", "test.trn:1:"},
        {"code 7 terms 2 refs 2 1\ncode 7 terms 3 refs 3 2 1\n", "test.trn:2:"},
        {"scale NUMBER1000 units 0:AB\n", "test.trn:1:"},
        {"\n\nrule\n", "test.trn:3:"},
        {"# templates\ngrammar-rule 5 line 9 items NP +NOSUCH/1 VP\n", "test.trn:2:"},
        {"grammar-rule 5 line 9 items NP +S1/x\n", "test.trn:1:"},
        {"grammar-rule 5 line 9 items NP NOSUCH'\n", "test.trn:1:"},
        {"grammar-rule 5 line 9 NP VP\n", "test.trn:1:"},
        {"rule\n  slot\n    headword \"a||b\"\n", "test.trn:1:"},
        {"  row \"*k\" \"き\"\n", "test.trn:1:"},
        {"forms f a b\n  row \"*k\" \"き\"\n", "test.trn:2:"},
        {"forms f a\n  row jclass NOSUCH \"*k\" \"き\"\n", "test.trn:2:"},
        {"forms f a\nforms f b\n", "test.trn:2:"},
        {"rule\n  slot\n    do conjugate f a\n", "test.trn:3:"},
        {"forms f a\nrule\n  slot\n    do conjugate f b\n", "test.trn:4:"},
        {"forms f a\nrule\n  slot\n    do conjugate f a\n", "test.trn:4:"},  // no rows
        {"forms f a a\n", "test.trn:1:"},
        {"rule\n  slot\n    same-word 1\n", "test.trn:3:"},
        {"rule\n  slot\n  slot\n    same-word 2\n", "test.trn:4:"},
        {"forms f a\n  row \"*k\" \"き\"\nrule\n  slot\n    do after conjugate f a\n",
         "test.trn:5:"},
    };
    for (const Case& c : cases) {
        // A new source for each case, so that a forms table or code from one text cannot change
        // the outcome of the next.
        TransferSource source;
        try {
            ParseTransferText(source, c.text, "test.trn");
            // Reached only when the parser took the text. The try block is used because the
            // message has to be examined, not just the type of the error.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const TransferSourceError& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.where)) << e.what();
        }
    }
}

// A folder's files compile in the order its list gives, not in name order,
// and a file that the list and the folder do not both hold stops the build.
TEST(TransferCompilerTest, OrderListNamesEveryFileOnce) {
    win32::testing::TempDir folder;
    std::filesystem::create_directory(folder / "verbs");
    win32::testing::WriteText(folder / "verbs/forms.trn", "forms f a\n  row \"*k\" \"き\"\n");
    win32::testing::WriteText(folder / "a.trn", "rule\n  slot\n    do conjugate f a\n");
    const std::filesystem::path list = folder / kCompileOrderFile;
    // Has a comment, a blank line and a name with spaces round it, none of which may disturb the
    // order.
    win32::testing::WriteText(list, "# forms first\nverbs/forms.trn\n\n  a.trn \n");
    const std::vector<std::filesystem::path> files = ReadCompileOrder(list);
    // By name "a.trn" would come first, so this order can only come from the list.
    EXPECT_EQ(files, (std::vector{folder / "verbs/forms.trn", folder / "a.trn"}));
    // The rule in a.trn conjugates from table f, which verbs/forms.trn defines, so parsing works
    // only in the listed order. The table's single row gives one rule.
    EXPECT_EQ(ParseTransferSources(files).rules.size(), 1u);

    const struct {
        const char* list;
        const char* message;
    } cases[] = {
        {"verbs/forms.trn\n", "a.trn is in no line of"},
        {"verbs/forms.trn\na.trn\nb.trn\n", ":3: b.trn is missing"},
        {"verbs/forms.trn\na.trn\n./a.trn\n", ":3: ./a.trn is listed twice"},
        {"verbs/forms.trn\na.trn\n../a.trn\n", ":3: ../a.trn is not inside the folder"},
        {"verbs/forms.trn\na.trn\n/etc/passwd\n", ":3: /etc/passwd is not inside the folder"},
    };
    for (const auto& c : cases) {
        // Only the list is rewritten; the two source files stay as they were for every case.
        win32::testing::WriteText(list, c.list);
        try {
            ReadCompileOrder(list);
            ADD_FAILURE() << "accepted: " << c.list;
        } catch (const TransferSourceError& e) {
            // Searches inside the message because it begins with the path of the temporary folder.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(ReadCompileOrder(folder / "none.txt"), TransferSourceError);
}

TEST(TransferCompilerTest, GrammarItemsAndTemplatesReadBackAsWritten) {
    // A name with "+" is a template that belongs to the next item, and the number after "/" is its
    // child count. "+5SKIP/1" goes to TAG, "+S1'/2" to VP, and "+Tns", with no item after it, to
    // the end item.
    const TransferTables tables = Compiled(
        "grammar-rule 3 line 40 items +5SKIP/1 TAG NP' <t2> +S1'/2 VP <e> +Tns convert 1\n"
        "grammar-rule 4 line 41 convert 1\n");
    const RuleAnnotation* annotation = tables.Annotation(3);
    ASSERT_NE(annotation, nullptr);
    EXPECT_EQ(annotation->conversions.size(), 1u);
    ASSERT_EQ(annotation->items.size(), 6u);  // five items and the end item
    const auto category = [](const char* name) { return RequiredCategory(name); };
    // A plain category and one with an apostrophe have different kinds, 21 for TAG and VP and 22
    // for NP'. The last 0 is the end item, which has no category either.
    const std::uint8_t kinds[] = {21, 22, 26, 21, 24, 0};
    const std::uint32_t categories[] = {category("TAG"), category("NP"),  category("<t2>"),
                                        category("VP"),  category("<e>"), 0};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(annotation->items[i].kind, kinds[i]) << i;
        EXPECT_EQ(annotation->items[i].category, categories[i]) << i;
    }
    ASSERT_EQ(annotation->items[0].templates.size(), 1u);
    EXPECT_EQ(annotation->items[0].templates[0].category, category("5SKIP"));
    EXPECT_EQ(annotation->items[0].templates[0].childCount, 1);
    EXPECT_EQ(annotation->items[0].templates[0].kind, 21);
    ASSERT_EQ(annotation->items[3].templates.size(), 1u);
    // The apostrophe of "S1'" changes a template's kind in the same way as an item's.
    EXPECT_EQ(annotation->items[3].templates[0].kind, 22);
    EXPECT_EQ(annotation->items[3].templates[0].childCount, 2);
    ASSERT_EQ(annotation->items[5].templates.size(), 1u);  // after the last item
    EXPECT_EQ(annotation->items[5].templates[0].category, category("Tns"));
    ASSERT_NE(tables.Annotation(4), nullptr);
    // A rule written without items gets an empty list, without even the end item.
    EXPECT_TRUE(tables.Annotation(4)->items.empty());
}

TEST(TransferCompilerTest, TablesWithoutGrammarItemsStillLoad) {
    TransferSource source;
    ParseTransferText(source, "grammar-rule 4 line 41 convert 1\n", "test.trn");
    std::vector<unsigned char> bytes = WriteTransferTables(source);
    // Renumber the item and template sections as if an older compiler had
    // not written them.
    namespace tl = transfer_layout;
    // The section count is read from byte 12 of the header; the directory entries follow the
    // header, each beginning with its section id.
    const std::uint32_t count = tl::LoadU32(&bytes[12]);
    for (std::uint32_t s = 0; s < count; ++s) {
        unsigned char* id = &bytes[tl::kHeaderSize + s * tl::kDirectoryEntrySize];
        const auto section = static_cast<tl::Section>(tl::LoadU32(id));
        if (section == tl::Section::kGrammarItems || section == tl::Section::kTemplates) {
            // Adding s keeps the new ids distinct from each other. The load must then pass over
            // ids it does not know and take the two sections as empty.
            tl::StoreU32(id, 1000 + s);
        }
    }
    const TransferTables tables = TransferTables::FromBytes(bytes);
    ASSERT_NE(tables.Annotation(4), nullptr);
    EXPECT_TRUE(tables.Annotation(4)->items.empty());
}

TEST(TransferCompilerTest, DamagedTablesAreRefused) {
    TransferSource source;
    ParseTransferText(source, "rule\n  slot\n    cat NP\n    do jtext \"a\"\n", "test.trn");
    const std::vector<unsigned char> bytes = WriteTransferTables(source);
    // Tries every seventh length from 0 up, all shorter than the whole, so that cuts fall in many
    // places of the layout.
    for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
        EXPECT_THROW(TransferTables::FromBytes(std::span(bytes.data(), cut)),
                     CorruptTransferTables);
    }
    std::vector<unsigned char> badKind = bytes;
    // The one item's flags: its kind byte becomes one no rule uses.
    const unsigned char jtextAction[] = {0x01, 0x0D, 0x00, 0x00};
    const auto items =
        std::search(badKind.begin(), badKind.end(), std::begin(jtextAction), std::end(jtextAction));
    // Stops the test if the bytes are not found, since the next line would write past the end.
    ASSERT_NE(items, badKind.end());
    *(items + 1) = 99;
    EXPECT_THROW(TransferTables::FromBytes(badKind), CorruptTransferTables);

    // A same-word test that looks forward, at its own slot or a later one.
    ParseTransferText(source, "rule\n  slot\n  slot\n    same-word 1\n", "test.trn");
    // The source still holds the rule parsed earlier, so these bytes carry two rules.
    std::vector<unsigned char> forward = WriteTransferTables(source);
    // The operand 1 in four bytes, lowest first, then the flags: 0 for a condition and 0x1D, which
    // is 29, the kind of same-word.
    const unsigned char sameWord[] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x1D, 0x00, 0x00};
    const auto item =
        std::search(forward.begin(), forward.end(), std::begin(sameWord), std::end(sameWord));
    ASSERT_NE(item, forward.end());
    // Proves that the untouched bytes load, so the refusal below comes from the changed operand
    // alone. With 2 the item, which stands in slot 2, would look back at its own slot.
    EXPECT_NO_THROW(TransferTables::FromBytes(forward));
    *item = 2;
    EXPECT_THROW(TransferTables::FromBytes(forward), CorruptTransferTables);
}

// The tables are mapped from their file: a file reads as its bytes do, and a file that
// cannot be mapped or holds no tables is refused with the tables' own error.
TEST(TransferCompilerTest, TablesLoadFromTheirFile) {
    TransferSource source;
    ParseTransferText(source, "rule\n  slot\n    cat NP\n    do jtext \"a\"\n", "test.trn");
    const std::vector<unsigned char> bytes = WriteTransferTables(source);
    win32::testing::TempDir folder;
    // Built from a pair of iterators, the string keeps the zero bytes among the table's bytes.
    win32::testing::WriteText(folder / "tables.ztr", std::string(bytes.begin(), bytes.end()));
    const TransferTables loaded = TransferTables::Load(folder / "tables.ztr");
    ASSERT_EQ(loaded.Rules().size(), 1u);
    // No line of the source names a start category; it follows from the "cat NP" of the first
    // slot.
    EXPECT_EQ(loaded.Rules()[0].startCategory, "NP");
    EXPECT_EQ(loaded.Rules()[0].slots[0].items[1].text, "a");

    win32::testing::WriteText(folder / "empty.ztr", "");
    // One byte short is already enough to be refused.
    win32::testing::WriteText(folder / "cut.ztr", std::string(bytes.begin(), bytes.end() - 1));
    // The last name is the folder itself, which exists but cannot be mapped as a file.
    for (const char* name : {"missing.ztr", "empty.ztr", "cut.ztr", "."}) {
        EXPECT_THROW(TransferTables::Load(folder / name), CorruptTransferTables) << name;
    }
}

}  // namespace
}  // namespace ej::transfer_compiler
