/*
 * Checks the whole lookup text byte by byte, and the readings, field codes and symbol encoding
 * that go into it. Taberu and Gakkou supply a verb and a noun record, and lambdas stand in for the
 * dictionaries of ShowSources, so each test decides what a look-up finds. The texts run through
 * the real ShowItems and vocabulary functions, so a change to a priority, a mark rule or an ending
 * shows up here too.
 */
#include "je-engine/entries/lookup_text.h"

#include <gtest/gtest.h>

#include "je-engine/entries/entry_vocabulary.h"
#include "je-engine/entries/show_items.h"
#include "je-engine/lookup/dictionary_test_support.h"

namespace je {
namespace {

using testing::Euc;

// keyText is the stem, so the tests depend on the ending る being added from the code 下ば. The marks
// u, u2 and u9 give the priorities 960, 920 and 800.
ShowWordRecord Taberu() {
    ShowWordRecord record;
    record.keyText = record.storedKey = Euc("食べ");
    record.posCode = Euc("下ば");
    record.analysisCode = "MKY";
    record.entryNumber = 5;
    record.storedText = Euc("たべ");
    record.dictionaryTexts = {"eat\tv\x02u", "have a meal\tv\x02u2", "dine\tv\x02u9"};
    return record;
}

// The marks u, c and kc give 960, 560 and 200; in the last the leading k decides, not the c.
ShowWordRecord Gakkou() {
    ShowWordRecord record;
    record.keyText = record.storedKey = Euc("学校");
    record.posCode = Euc("名");
    record.entryNumber = 9;
    record.storedText = Euc("がっこう");
    // The literal of "academy" is split after \x02 because c is a hex digit and would be read as
    // part of the escape.
    record.dictionaryTexts = {"school\tn\x02u",
                              "academy\tn\x02"
                              "c",
                              "seminary\tn\x02kc"};
    return record;
}

TEST(LookupText, HeadersAndTargetLinesInOrder) {
    ShowSources sources;
    sources.prioritised = [](const ShowWordRecord& r) { return r.posCode == Euc("下ば"); };
    sources.masked = [](const ShowWordRecord& r) { return r.posCode == Euc("名"); };
    // 学校 has no row here, so its reading comes from the record's stored text.
    sources.reading = [](const std::string& key) -> std::optional<std::string> {
        if (key == Euc("食べ") + "\t" + Euc("下ば")) return Euc("たべ");
        return std::nullopt;
    };
    // The star is part of the stored word, and the mark g alone gives 802 + 160 = 962, which puts
    // this line ahead of the dictionary's 960.
    sources.templateTexts = [](const ShowWordRecord& r, char kind) {
        return r.posCode == Euc("下ば") && kind == 'g'
                   ? std::vector<std::string>{"eat" + Euc("★") + "\tv\x02g"}
                   : std::vector<std::string>{};
    };
    // Also checks that the source receives the dictionary form with its ending, not the stem in
    // keyText.
    sources.cooccurrence = [](const ShowWordRecord& r, const std::string& form) {
        EXPECT_EQ(form, r.posCode == Euc("名") ? Euc("学校") : Euc("食べる"));
        return r.posCode == Euc("名") ? std::vector<std::string>{"college"}
                                      : std::vector<std::string>{};
    };
    // The same entry met twice under the same code shows once.
    const std::string text = dic_show_collect({Taberu(), Taberu(), Gakkou()}, sources);
    // The verb's header has "*" and a space, the noun's a space and "#". The noun's empty analysis
    // code still has its terminator, hence two \x11 in a row after 名. Strings are joined with +
    // where a following letter such as the d of "dine" would extend the escape.
    const std::string expected =
        Euc("食べ") + "\x11" + Euc("下ば") + "\x11MKY\x11*\x11 \x11" + Euc("食べる") + "\x11" +
        Euc("下一段動詞") + "\x11" + Euc("たべる") + "\x11" +
        // eat of the template (962) and of the dictionary (960) as one line
        "eat" + Euc("★") + "\x12(g)(u)\x13have a meal\x12(u2)\x13" + "dine\x12(u9)" + "\x14" +
        Euc("学校") + "\x11" + Euc("名") + "\x11\x11 \x11#\x11" + Euc("学校") + "\x11" +
        Euc("名詞") + "\x11" + Euc("がっこう") + "\x11" + "school\x12(u)\x13" +
        "academy\x12(c)\x13seminary\x12(k)(c)\x13" + "college\x12(k)";
    EXPECT_EQ(testing::Utf8(text), testing::Utf8(expected));
}

// The lines of one headword follow their priorities, whatever the order the
// dictionaries gave them in.
TEST(LookupText, LinesOrderedByPriority) {
    // Each word is named after the priority it should get: u2 is 800 + 20 x 6 = 920, c is 400 +
    // 160 = 560, and t8 stays at 600 because the bonus ends below 8.
    ShowWordRecord record = Gakkou();
    record.dictionaryTexts = {"w200\tn\x02k",
                              "w560\tn\x02"
                              "c",
                              "w800\tn\x02u9",
                              "w920\tn\x02u2",
                              "w960\tn\x02u",
                              "w600\tn\x02t8"};
    ShowSources sources;
    // The co-occurrence word gets 0 and must come last, even after the k line at 200.
    sources.cooccurrence = [](const ShowWordRecord&, const std::string&) {
        return std::vector<std::string>{"w0"};
    };
    const std::string text = dic_show_collect({record}, sources);
    // Cuts off the header, which holds no "w9". A line wrongly placed before the first w9 line
    // would be cut too, and the comparison would fail.
    const std::string lines = text.substr(text.find("w9"));
    EXPECT_EQ(lines,
              "w960\x12(u)\x13w920\x12(u2)\x13w800\x12(u9)\x13w600\x12(t8)\x13"
              "w560\x12(c)\x13w200\x12(k)\x13w0\x12(k)");
}

// Lines of the selected fields rise by their priority; in field-only mode a
// line of other fields keeps its base, unless its field is exclusive.
TEST(LookupText, TechnicalFieldsOrderTheLines) {
    // The plain priorities are 960 for general and mana, 920 for circuit and 900 for statute.
    // "nosuch" is unknown and skipped, so circuit has the code of elec alone.
    ShowWordRecord record = Gakkou();
    record.dictionaryTexts = {"general\tn\x02u", "mana\tn\x01#tfld=relig\x02u",
                              "circuit\tn\x01#tfld=nosuch+elec\x02u2",
                              "statute\tn\x01#tfld=Xlaw\x02u3"};
    ShowSources sources;
    sources.fieldCode = [](std::string_view name) -> std::optional<std::string> {
        if (name == "elec") return "EN01";
        if (name == "relig") return "RE01";
        if (name == "Xlaw") return "BU01";
        return std::nullopt;
    };
    // Only elec is a selected field; it lifts circuit from 920 to 930, still below the two lines
    // at 960.
    sources.fieldPriority = [](const std::string& code) { return code == "EN01" ? 10 : 0; };
    const auto lines = [&](bool fieldOnly) {
        sources.fieldOnly = fieldOnly;
        const std::string text = dic_show_collect({record}, sources);
        // With a single record the last terminator closes the header, so the target lines are all
        // that follows it.
        return text.substr(text.rfind('\x11') + 1);
    };
    // general and mana tie at 960 and keep the order in which they were given.
    EXPECT_EQ(lines(false),
              "general\x12(u)\x13mana\x12(u)\x13"
              "circuit\x12(u2)\x13statute\x12(u3)");
    // mana has a field that is not selected and falls to its base of 800. general has no field,
    // and statute's is exclusive through the X, so both keep their bonus.
    EXPECT_EQ(lines(true),
              "general\x12(u)\x13"
              "circuit\x12(u2)\x13statute\x12(u3)\x13mana\x12(u)");
}

TEST(FieldCodes, KnownNamesOfTheKeyOnly) {
    // Knows names of one letter and names that begin with X, so "zz" stands for an unknown name.
    const auto code = [](std::string_view name) -> std::optional<std::string> {
        if (name.size() == 1 || name.starts_with("X")) return "C" + std::string(name);
        return std::nullopt;
    };
    struct Case {
        const char* text;
        std::vector<std::string> codes;
        bool exclusive;
    };
    // The sixth name is dropped at the limit of five codes. In the third case the unknown zz does
    // not count as first, so Xa makes the line exclusive; that text also has no marks, and its
    // names run to the end.
    const Case cases[] = {
        {"w\tn\x01#tfld=a+zz+b\x02u", {"Ca", "Cb"}, false},
        {"w\tn\x01#tfld=a+b+c+d+e+f\x02u", {"Ca", "Cb", "Cc", "Cd", "Ce"}, false},
        {"w\tn\x01#tfld=zz+Xa+b", {"CXa", "Cb"}, true},
        {"w\tn\x01#tfld=a+a", {"Ca"}, false},
        {"w\tn\x02u#tfld=a", {}, false},  // among the marks: no key
        {"w\tn\x01#tfld=", {}, false},
        {"w", {}, false},
    };
    for (const auto& c : cases) {
        const TargetFieldCodes fields = tw_field_codes_parse(c.text, code);
        EXPECT_EQ(fields.codes, c.codes) << c.text;
        EXPECT_EQ(fields.exclusive, c.exclusive) << c.text;
    }
}

TEST(LookupText, Readings) {
    ShowSources sources;
    // The empty string for 某 is a row without a reading, which differs from having no row: it
    // suppresses the stored ぼう.
    sources.reading = [](const std::string& key) -> std::optional<std::string> {
        if (key == Euc("今日") + "\t" + Euc("名")) return Euc("きょう");
        if (key == Euc("某") + "\t" + Euc("名")) return std::string();
        return std::nullopt;
    };
    struct Case {
        const char* key;
        const char* stored;
        const char* pos;
        const char* form;
        std::optional<std::string> text;
        const char* reading;
    };
    // The fourth column is the conjugation form, which matters only for 来; an unknown one such as
    // "zzz" gives く. The last two rows have no usable stored text, one without any and one with a
    // lone ん.
    const Case cases[] = {
        {"ひらがな", "ひらがな", "名", "", Euc("ひらがな"), "ひらがな"},  // no kanji: itself
        {"今日", "今日", "名", "", Euc("こんにち"), "きょう"},            // the table wins
        {"某", "某", "名", "", Euc("ぼう"), ""},                          // an empty row: none
        {"来", "来", "か来", "yot", Euc("く"), "き"},
        {"来", "来", "か来", "zzz", Euc("く"), "く"},
        {"書き", "書", "名", "", Euc("か"), "かき"},  // the kana beyond the stored key
        // Verbs and adjectives read as their dictionary forms.
        {"食べ", "食べ", "下ば", "", Euc("たべ"), "たべる"},
        {"書", "書", "五か", "", Euc("か"), "かく"},
        {"高", "高", "形", "", Euc("たか"), "たかい"},
        {"たべ", "たべ", "下ば", "", Euc("たべ"), "たべる"},
        {"来", "来", "か来", "mi", Euc("く"), "こ"},  // the form met, not the ending
        {"学校", "学校", "名", "", std::nullopt, ""},
        {"学校", "学校", "名", "", Euc("ん"), ""},
    };
    for (const auto& c : cases) {
        ShowWordRecord record;
        record.keyText = Euc(c.key);
        record.storedKey = Euc(c.stored);
        record.posCode = Euc(c.pos);
        record.conjugationForm = c.form;
        record.storedText = c.text;
        std::string name;
        std::string form = record.keyText;
        // Builds the form with the same two calls as dic_show_collect, so the readings are tested
        // on the forms the lookup text really uses.
        dict_form_ending_append(form, pos_display_name(record.posCode, name), record.posCode);
        EXPECT_EQ(testing::Utf8(word_reading(record, form, sources)), c.reading)
            << c.key << " " << c.pos;
    }
}

TEST(EntryWordEncode, WildcardAndRow13BothWays) {
    struct Case {
        std::string word;
        bool valid;
        std::string encoded;
    };
    // In the second case only the first byte changes, 0xAD to 0xF5, and the ASCII letter after it
    // is passed over as one byte.
    const Case cases[] = {
        {"\xA2\xA8\xCB\xDC", true, "\xA3\xAF\xCB\xDC"},  // ※本
        {"\xAD\xA1"
         "a",
         true,
         "\xF5\xA1"
         "a"},  // row 13 stored as row 85
        {"\xA2\xA8", false, ""},
        {"\xCB\xDC\xA2\xA8\xA2\xA8", false, ""},
    };
    for (const auto& c : cases) {
        // Works on a copy, as the function encodes in place and the original is needed for the way
        // back.
        std::string word = c.word;
        ASSERT_EQ(entry_word_encode(word), c.valid);
        // A refused word has no encoded form to compare.
        if (!c.valid) continue;
        EXPECT_EQ(word, c.encoded);
        EXPECT_EQ(normalize_euc_symbols(word), c.word);
    }
}

}  // namespace
}  // namespace je
