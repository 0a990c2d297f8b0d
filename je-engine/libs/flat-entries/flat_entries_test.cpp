/*
 * Runs the line checker, the attribute conversions, the stored-entry form and the logical-line
 * reader on short inputs and compares fields, message numbers and engine errors. Most cases go
 * through Check, which turns UTF-8 into EUC and collects the record, the messages and the error of
 * one line. The stored-form tests start from a record that the checker has filled, so they depend
 * on the parser being right first.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "je-engine/base/engine_error.h"
#include "je-engine/libs/flat-entries/attribute_tables.h"
#include "je-engine/libs/flat-entries/flat_entry_check.h"
#include "je-engine/libs/flat-entries/flat_record_form.h"
#include "je-engine/libs/flat-entries/logical_lines.h"
#include "je-engine/rules/euc_text.h"

namespace je::flat {
namespace {

// Literals here are UTF-8 while the checker works on EUC bytes, so Japanese input and expectations
// both pass through this; plain ASCII results are compared directly.
std::string U(const char* utf8) { return EucText(utf8); }

struct Checked {
    bool sound;
    FlatRecord record;
    MessageList messages;
    int error;
};

Checked Check(const char* utf8) {
    Checked c;
    // flat_entry_check sets the engine error only when a line fails, so without the reset a sound
    // line would show the code of an earlier case.
    engine_error_reset();
    c.sound = flat_entry_check(U(utf8), c.record, c.messages);
    c.error = engine_error_get();
    return c;
}

std::vector<int> Numbers(const MessageList& messages) {
    std::vector<int> n;
    for (std::size_t i = 0; i < messages.Count(); ++i) n.push_back(messages.Get(i).number);
    return n;
}

TEST(FlatEntryCheck, SoundLinesFillTheRecord) {
    auto cat = Check("猫;名詞;;cat((英品詞 noun)(複数形 S));");
    ASSERT_TRUE(cat.sound) << cat.messages.Count();
    EXPECT_EQ(cat.record.stem, U("猫"));
    EXPECT_EQ(cat.record.morphPos, U("名"));
    EXPECT_EQ(cat.record.posCode, "MFT");
    EXPECT_EQ(cat.record.posClass, kClassNoun);
    EXPECT_EQ(cat.record.kind, 1);  // no case frame, no "登録": merged
    EXPECT_EQ(cat.record.groups[0][0].text, "cat");
    EXPECT_EQ(cat.record.groups[0][0].englishPos, "n");
    EXPECT_EQ(cat.record.groups[0][0].properties, "S");

    // The part of speech defaults to 名詞; the last ";" may be left out.
    auto dog = Check("*犬;;(登録 独立);dog((英品詞 noun))");
    ASSERT_TRUE(dog.sound);
    EXPECT_TRUE(dog.record.replace);
    EXPECT_EQ(dog.record.headword, U("犬"));
    // The written 登録 独立 gives kind 0 although the line has no case frame.
    EXPECT_EQ(dog.record.kind, 0);

    auto verb =
        Check("食べる;動詞;(種類 一段);eat((英品詞 verb)(過過分 /ate/eaten));kaku{[を]=obj}");
    ASSERT_TRUE(verb.sound) << verb.messages.Count();
    EXPECT_EQ(verb.record.stem, U("食べ"));
    EXPECT_EQ(verb.record.posClass, kClassVerb);
    EXPECT_EQ(verb.record.kind, 0);
    ASSERT_EQ(verb.record.cases.size(), 1u);
    EXPECT_EQ(verb.record.cases[0].label, "obj");
    // The value loses its leading slash and gets a 0x01 byte and the name in front. The literal is
    // split after \x01 because e and d are hex digits and would be read as part of the escape.
    EXPECT_EQ(verb.record.groups[0][0].properties,
              "\x01"
              "ed=ate/eaten");

    // Escaped separators stay in the text; "/" separates translations.
    auto two = Check("道;名詞;;a\\/b((英品詞 noun))/road((英品詞 noun));");
    ASSERT_TRUE(two.sound);
    EXPECT_EQ(two.record.groups[0][0].text, "a/b");
    EXPECT_EQ(two.record.groups[0][1].text, "road");

    auto place = Check("東京;固有名詞;(種類 地名);Tokyo((英品詞 noun));");
    ASSERT_TRUE(place.sound);
    ASSERT_FALSE(place.record.properties.empty());
    // The line gives no meaning: the kind 地名 is first turned into 意味 場所, and that pair converts to
    // sem and ts.
    EXPECT_EQ(place.record.properties[0], (std::pair<std::string, std::string>{"sem", "ts"}));

    // The sound class shows beside a lone digit only; "u" counts as a consonant.
    auto sounds = Check(
        "傘;名詞;;umbrella((英品詞 noun)(活用語 1))/apple((英品詞 noun)(活用語 1))/ant((英品詞 "
        "noun)(複数形 S));");
    ASSERT_TRUE(sounds.sound);
    EXPECT_EQ(sounds.record.groups[0][0].properties, "1C");
    EXPECT_EQ(sounds.record.groups[0][1].properties, "1V");
    // The word starts with a vowel, but its code S is not a digit, so no sound class is added.
    EXPECT_EQ(sounds.record.groups[0][2].properties, "S");

    auto quiet = Check("静かである;形容動詞;;quiet((英品詞 adjective));");
    ASSERT_TRUE(quiet.sound);
    // The ending である is cut from the headword itself, not just from the stem.
    EXPECT_EQ(quiet.record.headword, U("静か"));
}

TEST(FlatEntryCheck, FaultsGiveTheirMessages) {
    struct Case {
        const char* text;
        int first;
        int error;
    };
    const Case cases[] = {
        {"kaku{[を]=obj}", 2023, 400},
        {"ab;名詞;;cat;", 8, 414},
        {"猫;名詞;;;", 1, 400},
        {"猫", 9, 400},
        {"猫;名詞;;cat((英品詞 noun);", 38, 400},
        {"猫;名詞;;cat);", 39, 400},
        {"歩く;動詞;;walk((英品詞 verb));", 2013, 400},
        {"歩く;動詞;(種類 四段);walk((英品詞 verb));", 2010, 400},
        {"美しい;形容詞;;beautiful;", 2006, 400},
        {"猫;名詞;;café;", 2003, 400},
        {"猫;名詞;;cat((英品詞 noun)(比較 ER));", 2004, 400},
        {"猫;名詞;;cat((英品詞 verb));", 2016, 400},
        {"猫;名詞;;cat;kaku[を]", 45, 400},
        {"猫;名詞;(登録 マージ);cat;kaku{[が]=subj}", 2022, 400},
        {"猫;品詞;;cat;", 21, 400},
        // A sixth case item is refused rather than dropped.
        {"読む;動詞;(種類 五段);read((英品詞 "
         "verb));kaku{[が]=subj/[を]=obj/[に]=to/[で]=at/[と]=with/[から]=from}",
         2020, 400},
    };
    for (const auto& c : cases) {
        auto checked = Check(c.text);
        EXPECT_FALSE(checked.sound) << c.text;
        ASSERT_FALSE(checked.messages.Empty()) << c.text;
        // A line may gather more messages than one; the first is compared because the engine error
        // is chosen from it, as in the second case, where message 8 gives 414.
        EXPECT_EQ(checked.messages.Get(0).number, c.first) << c.text;
        EXPECT_EQ(checked.error, c.error) << c.text;
    }
    // A two-byte character is shown in brackets.
    auto cafe = Check("猫;名詞;;caf猫;");
    // Both bytes of the character are shown, as a single byte of it would not be readable text.
    EXPECT_EQ(cafe.messages.Get(0).argument, "[" + U("猫") + "]");
}

TEST(FlatEntryCheck, HeadwordLengthAndMessageLimit) {
    std::string head39, head40;
    for (int i = 0; i < 39; ++i) head39 += U("猫");
    head40 = head39 + U("猫");
    FlatRecord record;
    MessageList messages;
    // With 名詞 the English part of speech is taken as noun without a message, so a translation that
    // names none is still sound.
    EXPECT_TRUE(flat_entry_check(head39 + ";" + U("名詞") + ";;cat;", record, messages));
    EXPECT_FALSE(flat_entry_check(head40 + ";" + U("名詞") + ";;cat;", record, messages));
    EXPECT_EQ(Numbers(messages).front(), 7);
    // A 121st translation is refused: the record holds 120.
    std::string many = U("猫;名詞;;");
    // The 121 words and their slashes take 495 bytes, well inside the limit of the translations
    // field, so it is the record that runs full.
    for (int i = 0; i < 121; ++i) many += "w" + std::to_string(i) + "/";
    EXPECT_FALSE(flat_entry_check(many + ";", record, messages));
    EXPECT_EQ(Numbers(messages).back(), 2001);
    // Twenty refused attributes leave nineteen messages.
    std::string line = U("猫;名詞;");
    // The twenty groups take 130 bytes, under the limit of the attributes field, and each is
    // refused by itself because reading goes on after a refused pair.
    for (int i = 0; i < 20; ++i) line += "(x" + std::to_string(i) + " y)";
    line += ";cat((" + U("英品詞") + " noun));";
    EXPECT_FALSE(flat_entry_check(line, record, messages));
    EXPECT_EQ(messages.Count(), MessageList::kMaxMessages);
}

TEST(AttributeTables, ConvertBothWays) {
    struct Case {
        const char* name;
        const char* value;
        const char* internalName;
        const char* internalValue;
    };
    const Case cases[] = {
        {"複数形", "U", "plfrm", "X"},
        {"比較", "F", "more", "O"},
        {"過過分", "KED", "ed", "naha"},
        {"意味", "組織", "sem", "oh ts"},
        {"で前", "with", "DE", "(div ◇with∝pre∵)"},
        {"に前", "副詞at", "NI", "(div ◇at∝adv∵)"},
    };
    // The way back starts from the result of the way there, so a row passes only when both
    // directions agree on name and value.
    for (const auto& c : cases) {
        std::string name, value;
        ASSERT_TRUE(attr_to_internal(U(c.name), U(c.value), name, value)) << c.name;
        EXPECT_EQ(name, c.internalName);
        EXPECT_EQ(value, U(c.internalValue));
        std::string backName, backValue;
        ASSERT_TRUE(attr_to_japanese(name, value, backName, backValue));
        EXPECT_EQ(backName, U(c.name));
        EXPECT_EQ(backValue, U(c.value));
    }
    EXPECT_TRUE(attr_check(U("日活用"), "shinai"));
    EXPECT_FALSE(attr_check(U("複数形"), "ES", "v"));

    AttributeList attrs;
    std::string code;
    EXPECT_EQ(english_pos_to_code("quant", attrs, code), 0);
    EXPECT_EQ(code, "nam");
    // The attributes take part in choosing the code: the same adjective gives adjx with 前置定冠詞 and
    // fault 2008 with 文頭.
    attrs = {{U("修飾"), U("前置定冠詞")}};
    EXPECT_EQ(english_pos_to_code("adjective", attrs, code), 0);
    EXPECT_EQ(code, "adjx");
    attrs = {{U("修飾"), U("文頭")}};
    EXPECT_EQ(english_pos_to_code("adjective", attrs, code), 2008);
    EXPECT_EQ(english_pos_to_code("pronoun", attrs, code), 2007);

    EXPECT_EQ(class_of_stored_pos(U("五か")), kClassVerb);
    EXPECT_EQ(class_of_stored_pos(U("地固")), kClassProperNoun);
    EXPECT_EQ(class_of_stored_pos(U("容タ")), kClassAdjectivalNoun);
}

TEST(FlatRecordForm, StoredWordReadsBack) {
    auto verb = Check(
        "読む;動詞;(種類 五段)(登録 独立)(意志性 有);read((英品詞 verb)(過過分 "
        "/read/read))/peruse((英品詞 verb));kaku{[を]=obj/[に]=to}");
    ASSERT_TRUE(verb.sound);
    CodeTableContents codes;
    TranslationDictionaryWord word;
    ASSERT_EQ(flat_to_entry(verb.record, codes, word), 0);
    EXPECT_EQ(word.key, U("読"));
    EXPECT_EQ(word.sourcePos, U("五ま"));
    EXPECT_EQ(word.label, "DSI");
    EXPECT_EQ(word.level, 15);
    EXPECT_EQ(word.formFlags, std::vector<std::string>{"I"});
    // One line per translation: text, tab, part-of-speech code, comma, properties. The second
    // translation has no properties, so its line ends right after the comma.
    EXPECT_EQ(word.targetWords,
              "read\tv,\x01"
              "ed=read/read\nperuse\tv,\n");
    ASSERT_TRUE(word.ruleFields.contains(1));
    // The first two bytes of the field are skipped before comparing. The label written as "to" is
    // already "tto" here, since the checker renames it.
    EXPECT_EQ(word.ruleFields[1].substr(2), "[" + U("を") + "]=obj/[" + U("に") + "]=tto");

    FlatRecord back;
    entry_to_flat(word, codes, back);
    EXPECT_EQ(back.kind, 0);
    EXPECT_EQ(back.posClass, kClassVerb);
    // This is not the type number used by the checker's Conjugate, where 五段 is 0.
    EXPECT_EQ(back.conjugationKind, 1);
    EXPECT_EQ(back.groups[0][1].text, "peruse");
    EXPECT_EQ(back.groups[0][0].properties,
              "\x01"
              "ed=read/read");
    EXPECT_EQ(back.cases.size(), 2u);
    EXPECT_EQ(back.properties, verb.record.properties);

    // The merged kind keeps no case frame and no flag.
    FlatRecord merged = verb.record;
    // The word still holds the result of the first conversion, so the empty flags and the missing
    // rule also show that old content is dropped.
    merged.kind = 1;
    ASSERT_EQ(flat_to_entry(merged, codes, word), 0);
    EXPECT_TRUE(word.formFlags.empty());
    EXPECT_FALSE(word.ruleFields.contains(1));
    merged.kind = 2;
    EXPECT_EQ(flat_to_entry(merged, codes, word), kResultBadKind);
}

TEST(FlatRecordForm, LimitsOfTheStoredEntry) {
    auto noun = Check("猫;名詞;;cat((英品詞 noun));");
    ASSERT_TRUE(noun.sound);
    FlatRecord record = noun.record;
    CodeTableContents codes;
    TranslationDictionaryWord word;
    // Extra properties that reach 200 bytes are refused.
    for (int i = 0; i < 10; ++i) record.properties.emplace_back("sem", std::string(18, 'x'));
    EXPECT_EQ(flat_to_entry(record, codes, word), kResultPropertyRefused);
    // Starting again from the sound record keeps the property refusal from hiding the one tested
    // next. The thirty translation lines then come to about 700 bytes.
    record = noun.record;
    for (int i = 1; i < 30; ++i) record.groups[0][i] = {std::string(20, 'a'), "n", "", 1};
    engine_error_reset();
    EXPECT_EQ(flat_to_entry(record, codes, word), kResultTextTooLong);
    EXPECT_EQ(engine_error_get(), kErrorTooManyTranslations);

    // A stored line without part of speech reads as a noun; 31 lines keep 30.
    word = {};
    word.sourcePos = U("名");
    for (int i = 0; i < 31; ++i) word.targetWords += "w" + std::to_string(i) + "\n";
    word.targetWords += "big cat\tn,(x y)\n";
    entry_to_flat(word, codes, record);
    EXPECT_EQ(record.TranslationCount(), 30u);
    EXPECT_EQ(record.groups[0][0].englishPos, "n");
}

TEST(LogicalLines, CommentsContinuationsAndLength) {
    std::istringstream in("/* comment\n\nfirst;a;\n\tcontinued  \n  more\nsecond\r\n\n" +
                          std::string(1600, 'x') + "\nlast");
    LogicalLineReader reader(in);
    std::string line;
    bool tooLong = false;
    ASSERT_TRUE(reader.Next(line, tooLong));
    // Blanks at both ends of a continuation line are removed, so the pieces join with nothing
    // between them. The comment line and the empty line before the entry give no line of their
    // own.
    EXPECT_EQ(line, "first;a;continuedmore");
    ASSERT_TRUE(reader.Next(line, tooLong));
    EXPECT_EQ(line, "second");
    ASSERT_TRUE(reader.Next(line, tooLong));
    EXPECT_TRUE(tooLong);
    // The rest of the 1600 bytes is dropped and not handed out as another line: the next call
    // gives "last" and sets the flag back to false.
    EXPECT_EQ(line.size(), 1499u);
    ASSERT_TRUE(reader.Next(line, tooLong));
    EXPECT_FALSE(tooLong);
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(reader.Next(line, tooLong));
}

}  // namespace
}  // namespace je::flat
