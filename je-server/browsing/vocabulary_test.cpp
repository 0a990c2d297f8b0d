/*
 * Pins down the vocabulary functions: part-of-speech names in both directions, inflection names,
 * the value lists behind the entry editor, and the labels shown for stored attribute values. Many
 * of the expectations concern fallbacks, for unknown names, empty values or numbers out of range,
 * so a change to a default shows up here as well as a change to a table. The tests share no state.
 */
#include <gtest/gtest.h>

#include "je-server/browsing/je_vocabulary.h"

namespace je {
namespace {

TEST(JEVocabulary, PartOfSpeechConversions) {
    // Several Japanese names can share one English name: both 助詞 and the empty string give
    // "Special".
    const std::pair<std::u16string, std::u16string> toEnglish[] = {
        {u"名詞", u"Noun"},         {u"地名", u"ProperNoun"}, {u"上一段動詞", u"Verb"},
        {u"接頭", u"Prefix"},       {u"助詞", u"Special"},    {u"", u"Special"},
        {u"接続詞", u"Conjunction"}};
    for (const auto& [japanese, english] : toEnglish)
        EXPECT_EQ(JapaneseToEnglishPOS(japanese), english);
    EXPECT_EQ(EnglishToJapanesePOS(u"Nominal Adjective"), u"形容動詞");
    // The way back is not a mirror of the table above: 接頭 gives "Prefix", but "Prefix" gives an
    // empty string. Case counts too, so "noun" is not found although "Noun" is a known name.
    EXPECT_EQ(EnglishToJapanesePOS(u"Prefix"), u"");
    EXPECT_EQ(EnglishToJapanesePOS(u"noun"), u"");
}

TEST(JEVocabulary, InflectionNames) {
    EXPECT_EQ(TranslationInflectionNames(u"noun"), NameList{u"Base Form"});
    // An unknown part of speech gets the one-name list, not an empty one.
    EXPECT_EQ(TranslationInflectionNames(u"Unknown"), NameList{u"Base Form"});
    EXPECT_EQ(TranslationInflectionNames(u"SahenNoun").size(), 7u);
    EXPECT_EQ(TranslationInflectionNames(u"Adjective")[1], u"Adjective Comparitive");
    EXPECT_EQ(TranslationInflectionNames(u"Determiner").size(), 3u);
    EXPECT_EQ(SourcePOSNames().size(), 14u);
    EXPECT_EQ(TranslationPOSNames().size(), 8u);
}

TEST(JEVocabulary, EditorHelperTables) {
    // Where there are no values the list holds one empty string, so it is never empty in these
    // cases and front() can be called on it.
    EXPECT_EQ(SourceAttrValues(u"Noun", u"種類"), NameList{u""});
    EXPECT_EQ(SourceAttrValues(u"ProperNoun", u"種類").front(), u"姓");
    EXPECT_EQ(SourceAttrDefaultValue(u"Verb", u"種類"), u"");
    EXPECT_EQ(SourceAttrDefaultValue(u"ProperNoun", u"種類"), u"姓");
    EXPECT_EQ(SourceAttrDefaultValue(u"Noun", u"可能"), u"不可");
    EXPECT_EQ(SourceAttrNames(u"SahenNoun").size(), 9u);
    EXPECT_EQ(SourceAttrNames(u"Pronoun"), NameList{u""});
    EXPECT_EQ(TranslationPOSNamesFor(u"Determiner"), (NameList{u"adjective", u"det"}));
    EXPECT_EQ(TranslationAttrNames(u"det"), NameList{u""});
    EXPECT_EQ(TranslationAttrValues(u"adverb", u"修飾").size(), 4u);
    EXPECT_EQ(TranslationAttrValues(u"noun", u"修飾"), NameList{u""});
    // This default is the stored value, not the label. The label test below expects the reverse
    // for an empty value: 前置 for an adverb and 自動推定 for an adjective.
    EXPECT_EQ(TranslationAttrDefaultValue(u"adjective", u"修飾"), u"前置");
    EXPECT_EQ(TranslationAttrDefaultValue(u"adverb", u"修飾"), u"");
}

TEST(JEVocabulary, AttributeLabels) {
    struct Case {
        std::u16string text, pos, name, value, label;
    };
    // For 活用語 the value is a word's position in the text, counted from 1: in " take off ", 1 is
    // "take" and 2 is "off". With 0, 5 or no value the last word is taken, and a blank text gives
    // 自動推定. A value starting with "/" lists irregular forms. 過過分 needs two of them, so "/swam"
    // alone is labelled 規則変化.
    const Case cases[] = {
        {u" take off ", u"verb", u"活用語", u"1", u"take"},
        {u" take off ", u"verb", u"活用語", u"2", u"off"},
        {u" take off ", u"verb", u"活用語", u"0", u"off"},
        {u" take off ", u"verb", u"活用語", u"5", u"off"},
        {u" take off ", u"verb", u"活用語", u"", u"off"},
        {u"   ", u"verb", u"活用語", u"1", u"自動推定"},
        {u"", u"verb", u"過過分", u"/swam/swum", u"swam, swum"},
        {u"", u"verb", u"過過分", u"/swam", u"規則変化"},
        {u"", u"adjective", u"比較", u"/better/best", u"better, best"},
        {u"", u"adjective", u"比較", u"M", u"more / most"},
        {u"", u"noun", u"複数形", u"/mice", u"mice"},
        {u"", u"noun", u"複数形", u"X", u""},
        {u"", u"noun", u"複数形", u"U", u"単複同形"},
        {u"", u"verb", u"三単現", u"X", u"規則変化"},
        {u"", u"verb", u"三単現", u"/does", u"does"},
        {u"", u"adverb", u"修飾", u"", u"前置"},
        {u"", u"adjective", u"修飾", u"", u"自動推定"},
        {u"", u"noun", u"発音", u"V", u"母音"},
        {u"", u"noun", u"発音", u"C", u"子音"},
        {u"", u"noun", u"冠詞", u"THE", u"常に the"},
        {u"", u"noun", u"所有格", u"", u"自動推定"},
        {u"", u"verb", u"副詞辞", u"", u"なし"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslationAttributeForUI(c.text, c.pos, c.name, c.value), c.label)
            << std::string(c.name.begin(), c.name.end()).size() << " value size " << c.value.size();
    EXPECT_EQ(SourceAttributeForUI(u"Nominal Adjective", u"種類", u""), u"ダ型");
    EXPECT_EQ(SourceAttributeForUI(u"Adverb", u"種類", u""), u"程度を表さない");
    // An empty 意味 gets the automatic label, while a value that is set is shown as it is.
    EXPECT_EQ(SourceAttributeForUI(u"Noun", u"意味", u""), u"自動推定");
    EXPECT_EQ(SourceAttributeForUI(u"Noun", u"意味", u"人"), u"人");
}

}  // namespace
}  // namespace je
