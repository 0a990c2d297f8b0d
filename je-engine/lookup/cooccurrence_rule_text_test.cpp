/*
 * Tests the rule-text functions, first the two that need no dictionary and then, through a
 * fixture, those that read rules. The fixture builds a small dictionary with the editor, writes it
 * to a temporary file and opens it by way of CooccurrenceAccess, so the look-ups run against real
 * file content. Expected rule numbers follow from the order in which SetUp inserts the rules.
 */
#include "je-engine/lookup/cooccurrence_rule_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "je-engine/lookup/cooccurrence_editor.h"
#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;

TEST(CooccurrenceRuleText, FullwidthSpacesBecomeBlanks) {
    // Three full-width spaces in two places: one becomes two blanks and the adjacent pair four.
    // The second call finds none left and returns 0.
    std::string text = Euc("a　b　　c");
    EXPECT_EQ(fullwidth_spaces_to_blanks(text), 1);
    EXPECT_EQ(text, "a  b    c");
    EXPECT_EQ(fullwidth_spaces_to_blanks(text), 0);
    // The full-width space's bytes across two characters are not one.
    std::string across = "\xB1\xA1\xA1\xB2";
    EXPECT_EQ(fullwidth_spaces_to_blanks(across), 0);
}

TEST(CooccurrenceRuleText, ClassesAndKeysByPartOfSpeech) {
    const struct {
        const char* pos;
        const char* klass;
        const char* key;
    } cases[] = {
        {"五か", "5k", "書く"}, {"五わ", "5w", "書く"}, {"上一", "1", "書く"},
        {"下一", "1", "書く"},  {"か変", "k", "書く"},  {"動か", "kk", "くる"},
        {"両名", "s", "書く"},  {"さ変", "s", "書く"},  {"動さ", "ss", "書く"},
        {"名詞", "", "書く"},
    };
    // The word is 書く in every row, whether or not it fits the part of speech, since the class
    // depends on `pos` alone and the key differs from the word just for 動か.
    for (const auto& c : cases) {
        std::string klass;
        std::string key;
        kyoki_pos_class(Euc("書く"), Euc(c.pos), klass, key);
        EXPECT_EQ(klass, c.klass) << c.pos;
        EXPECT_EQ(key, Euc(c.key)) << c.pos;
    }
}

class CooccurrenceTargets : public ::testing::Test {
  protected:
    void SetUp() override {
        CooccurrenceEditor editor(
            CooccurrenceDictionary::FromBytes(CooccurrenceEditor::kyoki_file_create()));
        // The first and third rules differ in their target by a trailing blank, the second ends
        // its target at "(", and the last has no "=" and so names none.
        for (const char* rule : {"書く= write ; 手紙(を)=letter", "書く=compose(obj)",
                                 "書く=write;本(を)=book", "no target here"})
            editor.kyoki_rule_insert(KyokiRule{Euc("書く"), "v", 0, 0, "verb", Euc(rule)});
        editor.kyoki_rule_insert(KyokiRule{Euc("くる"), "v", 0, 0, "verb", "=come"});
        // Inserted as rules 1, 2 and 3 of ために: a braced part after the English, an unbraced one,
        // and no ";" at all. Changing the order changes the numbers the tests below ask for.
        for (const char* rule :
             {"ために=for; {する(s)}; 行く(5)", "ために=for;  行く(5); 来る(k)", "ために=for"})
            editor.kyoki_rule_insert(
                KyokiRule{Euc("ために"), "c", 0, 0, "bun_setsuzoku", Euc(rule)});
        const std::string bytes = editor.Dictionary().Bytes();
        // The stream is a temporary, closed and flushed at the end of this statement, so the file
        // is complete before it is opened below.
        std::ofstream(folder_ / "k.jkd", std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A fatal failure here keeps the test bodies from running without a dictionary.
        ASSERT_EQ(
            access_.kyoki_dic_open_file("k",
                                        [&](const std::string&) -> std::optional<std::string> {
                                            return folder_ / "k.jkd";
                                        }),
            0);
    }
    testing::TemporaryFolder folder_;
    // Has to stand before access_, which takes it in its initialiser: members are initialised in
    // the order of declaration.
    std::ostringstream errors_;
    CooccurrenceAccess access_{2, errors_};
};

TEST_F(CooccurrenceTargets, EachRuleNamesItsTarget) {
    std::string out;
    // Four rules but three targets, as the line without "=" is skipped. The repeated verb stays in
    // the list, because removing duplicates is the next function's work.
    EXPECT_EQ(kyoki_rule_targets(access_, Euc("書く"), Euc("五か"), out), 3);
    EXPECT_EQ(out, "write \ncompose\nwrite");
    std::vector<std::string> values;
    EXPECT_EQ(kyoki_target_list(access_, Euc("書く"), Euc("五か"), values), 3);
    EXPECT_EQ(values, (std::vector<std::string>{"write ", "compose", "write"}));
    // 来る is filed under くる.
    EXPECT_EQ(kyoki_target_list(access_, Euc("来る"), Euc("動か"), values), 1);
    EXPECT_EQ(values, std::vector<std::string>{"come"});
    EXPECT_EQ(kyoki_target_list(access_, Euc("読む"), Euc("五ま"), values), 0);
    // The vector still held "come" from the call before, so this shows that a failed look-up
    // clears it.
    EXPECT_TRUE(values.empty());
    CooccurrenceAccess closed(2, errors_);
    EXPECT_EQ(kyoki_target_list(closed, Euc("書く"), Euc("五か"), values), 0);
}

TEST_F(CooccurrenceTargets, TheShapeOfTheRuleACooccurrenceWordStandsFor) {
    std::string text;
    // Bit 28 marks a co-occurrence word; the low byte is the rule's number.
    EXPECT_EQ(kyoki_rule_shape(access_, Euc("ために"), 0x10000301, text), 2);
    EXPECT_EQ(testing::Utf8(text), "bun_setsuzoku:ために=for; {する(s)}; 行く(5)");
    EXPECT_EQ(kyoki_rule_shape(access_, Euc("ために"), 0x10000002, text), 1);
    EXPECT_EQ(kyoki_rule_shape(access_, Euc("ために"), 0x10000003, text), 1);
    // Rule 4 of ために does not exist, and ながら below has no rules at all; both give 0.
    EXPECT_EQ(kyoki_rule_shape(access_, Euc("ために"), 0x10000004, text), 0);
    EXPECT_EQ(kyoki_rule_shape(access_, Euc("ながら"), 0x10000001, text), 0);
}

// A co-occurrence word of the lattice translates as its rule's English side.
TEST_F(CooccurrenceTargets, TheTargetLineOfACooccurrenceWord) {
    // "for" ends at the ";", and the rule's type bun_setsuzoku makes it a conjunction.
    EXPECT_EQ(kyoki_word_target_line(access_, Euc("ために"), 0x10000301), "for\tconj\x02k");
    EXPECT_EQ(kyoki_word_target_line(access_, Euc("ために"), 0x10000004), "");
    EXPECT_EQ(kyoki_word_target_line(access_, Euc("書く"), 0x10000001), "");  // a verb rule
    // Nothing has been opened on this access, so the look-up fails and the line is empty.
    CooccurrenceAccess closed(2, errors_);
    EXPECT_EQ(kyoki_word_target_line(closed, Euc("ために"), 0x10000001), "");
}

}  // namespace
}  // namespace je
