/*
 * Pins down the error vocabulary from the caller's side: which codes have a row, what sampled rows
 * say in three languages, and how texts, formats and HRESULT names come out. The tests call the
 * free functions directly and share no state, so they can run in any order. Table texts are
 * compared as UTF-8, the form in which the rows hold them; only the code-page test looks at
 * converted bytes.
 */
#include "framework/error_texts.h"

#include <gtest/gtest.h>

#include "platform/win32/errors.h"

TEST(ErrorTexts, EveryCodeOfTheVocabularyHasARowExcept199) {
    auto hasRow = [](LONG code) { return FindEngineErrorText(code) != nullptr; };
    // The expected value is worked out per code, so the gaps are checked as strictly as the rows:
    // at 8 the right side is false, and a row for 8 would fail the test just as a missing row for
    // 9 would.
    for (LONG code = 1; code <= 36; ++code)
        EXPECT_EQ(hasRow(code), code != 8 && code != 14 && code != 24 && code != 25) << code;
    for (LONG code = 101; code <= 129; ++code) EXPECT_TRUE(hasRow(code)) << code;
    for (LONG code = 151; code <= 154; ++code) EXPECT_TRUE(hasRow(code)) << code;
    // Mostly the neighbours of the ranges above: 37 follows 36, 100 and 130 enclose 101 to 129,
    // 150 and 155 enclose 151 to 154, and 9998 and 10000 enclose 9999. Zero and -1 show that a
    // code below the first row gives null too.
    for (LONG code : {0, 8, 37, 100, 130, 150, 155, 198, 199, 200, 9998, 10000, -1})
        EXPECT_FALSE(hasRow(code)) << code;
    EXPECT_TRUE(hasRow(9999));
}

TEST(ErrorTexts, RowsKeepTheirTextsAndArgumentKinds) {
    struct Case {
        LONG code;
        ErrorArgKind kind;
        const char* english;
        const char* japanese;
        const char* spanish;
    };
    // The samples cover every ErrorArgKind at least once. The kind has to agree with the places in
    // the text: 129 is EndingOf and has two "%s", while 101 is FieldUnshown and has none.
    const Case cases[] = {
        {1, ErrorArgKind::Arg, "Cannot find the dictionary '%s'", "辞書 '%s' が見つかりません。",
         "No se puede encontrar el diccionario '%s'"},
        {7, ErrorArgKind::None, "Translation canceled (by user).", "翻訳は中断されました。",
         "Traducción cancelada (por usuario)."},
        // No Spanish text of its own: the English one.
        {9, ErrorArgKind::Arg,
         "Unable to get a read lock on dictionary '%s'. Perhaps it is being updated?",
         "辞書 '%s' を読み込みロックすることはできません。使用中であるかをご確認ください。",
         "Unable to get a read lock on dictionary '%s'. Perhaps it is being updated?"},
        {13, ErrorArgKind::HResult, "Unknown error message (HRESULT = %s).",
         "原因不明のエラーです (HRESULT = %s).", "Mensaje desconocido de error (HRESULT = %s)."},
        {35, ErrorArgKind::None,
         "Initialization of internal translation engine is failed. Try re-installing it.",
         "内部エンジンの初期設定に失敗しました。インストールし直してください。",
         "Initialization of internal translation engine is failed. Try re-installing it."},
        {101, ErrorArgKind::FieldUnshown, "This adjective type requires a preposition",
         "このタイプの形容詞には、前置詞が必要です。",
         "Este tipo de adjetivo requiere una preposición"},
        {105, ErrorArgKind::Field, "Invalid characters in field. %s",
         "フィールド中に不正な文字列が見つかりました。 %s", "Caracteres inválidos en el área. %s"},
        {125, ErrorArgKind::None, "Gender must be specified for this POS.",
         "この品詞は性別を指定する必要があります。", "Se debe especificar el género de esta CG."},
        {129, ErrorArgKind::EndingOf, "The end of %s must be '%s'",
         "%sの語尾が '%s' になっていません。", "El final de %s debe ser '%s'"},
        {154, ErrorArgKind::None, "This part of speech is not allowed in user dictionaries.",
         "この品詞はユーザ辞書では使うことができません。",
         "This part of speech is not allowed in user dictionaries."},
        {9999, ErrorArgKind::None, "Unknown translation engine error.",
         "不明な翻訳エンジンエラーが発生しました。", "Error de máquina de traducción desconocido."},
    };
    for (const Case& c : cases) {
        const EngineErrorText* row = FindEngineErrorText(c.code);
        // Ends the test at a missing row, because the checks below dereference it.
        ASSERT_NE(row, nullptr) << c.code;
        EXPECT_EQ(row->kind, c.kind) << c.code;
        EXPECT_STREQ(EngineErrorTextIn(*row, TextLanguage::English), c.english);
        EXPECT_STREQ(EngineErrorTextIn(*row, TextLanguage::Japanese), c.japanese);
        EXPECT_STREQ(EngineErrorTextIn(*row, TextLanguage::Spanish), c.spanish);
    }
}

TEST(ErrorTexts, LanguageNumbersPickColumns) {
    EXPECT_EQ(TextLanguageOf(0), TextLanguage::English);
    EXPECT_EQ(TextLanguageOf(1), TextLanguage::Japanese);
    EXPECT_EQ(TextLanguageOf(2), TextLanguage::Spanish);
    // Numbers outside the known ones are not rejected, negative ones included; they take the
    // Spanish column.
    EXPECT_EQ(TextLanguageOf(5), TextLanguage::Spanish);
    EXPECT_EQ(TextLanguageOf(-1), TextLanguage::Spanish);
}

TEST(ErrorTexts, TableTextsBecomeTheLanguageCodePage) {
    // Each of the two characters takes three bytes in UTF-8 and two in Shift-JIS, so six bytes
    // become four.
    EXPECT_EQ(TableTextToNarrow("翻訳", TextLanguage::Japanese), "\x96\x7c\x96\xf3");
    // The two UTF-8 bytes of the accented letter become the single byte F3. The escape ends before
    // the "n" because that is no hex digit; a following letter from a to f would be read as part
    // of it.
    EXPECT_EQ(TableTextToNarrow("Traducción", TextLanguage::Spanish), "Traducci\xf3n");
    EXPECT_EQ(TableTextToNarrow("Flags", TextLanguage::English), "Flags");
}

TEST(ErrorTexts, FieldLabels) {
    // The full stop and the space after it belong to the label, as the Spanish label below shows
    // too; labels 10 and 13 have neither.
    EXPECT_STREQ(EntryFieldLabel(1, TextLanguage::English), "Gross POS. ");
    EXPECT_STREQ(EntryFieldLabel(5, TextLanguage::Spanish), "Siempre usar. ");
    EXPECT_STREQ(EntryFieldLabel(10, TextLanguage::Japanese), "訳語");
    EXPECT_STREQ(EntryFieldLabel(13, TextLanguage::English), "Source");
    // 0 and 14 lie just outside the valid numbers. The result must be an empty string and not
    // null, which EXPECT_STREQ would not take as equal to "".
    EXPECT_STREQ(EntryFieldLabel(0, TextLanguage::English), "");
    EXPECT_STREQ(EntryFieldLabel(14, TextLanguage::Spanish), "");
}

TEST(ErrorTexts, FormatSubstitutesInOrderAndCuts) {
    EXPECT_EQ(FormatErrorText("The end of %s must be '%s'", {"Source", "ing"}, 1024),
              "The end of Source must be 'ing'");
    // "%d" takes a ready-made text just like "%s", and an empty argument leaves nothing between
    // the comma and the parenthesis.
    EXPECT_EQ(FormatErrorText("(#%d,%s)- [%s]", {"8", "", "(null)"}, 1024), "(#8,)- [(null)]");
    // Arguments are inserted as they are, never read as formats.
    EXPECT_EQ(FormatErrorText("'%s'", {"100%s %d"}, 1024), "'100%s %d'");
    std::string longArg(2000, 'x');
    // The full text has 2002 bytes, two brackets around 2000 letters. A buffer of 1024 leaves room
    // for 1023, so the closing bracket is lost; 4096 holds it whole.
    EXPECT_EQ(FormatErrorText("[%s]", {longArg}, 1024).size(), 1023u);
    EXPECT_EQ(FormatErrorText("[%s]", {longArg}, 4096).size(), 2002u);
}

TEST(ErrorTexts, HResultNames) {
    EXPECT_EQ(HResultToName(E_OUTOFMEMORY), "E_OUTOFMEMORY");
    EXPECT_EQ(HResultToName(E_INVALIDARG), "E_INVALIDARG");
    EXPECT_EQ(HResultToName(hresult(0x80010105)),
              "RPC_E_SERVERFAULT - The server threw an exception");
    EXPECT_EQ(HResultToName(hresult(0x800401C4)), "CONVERT10_E_STG_FMT");
    // A failure code without a name falls back to its hex digits. Zero does the same and is not
    // given as S_OK, and small values are not padded to eight digits.
    EXPECT_EQ(HResultToName(hresult(0x80004006)), "0x80004006");
    EXPECT_EQ(HResultToName(0), "0x0");
    EXPECT_EQ(HResultToName(0x1234), "0x1234");
}
