/*
 * Tests FormatErrorReport with ready-made argument texts, without variants or COM objects.
 * GivenArguments returns what a test stored in it, counts the field descriptions and can be told
 * to fail them. The tests cover the three languages, the fallback for codes without a row,
 * self-describing errors, reads made for unshown fields and the length limits.
 */
#include "framework/error_report_format.h"

#include <gtest/gtest.h>

#include "platform/com/hresult_error.h"
#include "platform/win32/errors.h"

namespace {

// Arguments whose texts are given; counts the field descriptions made.
class GivenArguments : public ErrorReportArguments {
  public:
    std::string args[4];
    std::string hresultName;
    std::string field, label, misc;
    std::optional<std::string> own;
    bool failReads = false;
    // Mutable because the method that counts is const in the interface.
    mutable int descriptionsMade = 0;

    std::string ArgText(int index) const override { return args[index]; }
    std::string ArgTextOrHResult() const override { return hresultName; }
    std::string FieldDescription(TextLanguage) const override {
        // Counted before the throw, so a failed attempt is included.
        ++descriptionsMade;
        if (failReads) throw HResultError(E_FAIL);
        return field;
    }
    std::string FieldLabel(TextLanguage) const override { return label; }
    std::string MiscData() const override { return misc; }
    std::optional<std::string> OwnMessage() const override { return own; }
};

// A string that is present but empty: passed by address it prints as [], while a null pointer
// prints as [(null)].
const std::string kNullSummary;

std::string English(LONG code, const ErrorReportArguments& args,
                    const std::string* summary = nullptr) {
    return FormatErrorReport(TextLanguage::English, code, args, summary);
}

}  // namespace

TEST(ErrorReportFormat, CodesAcrossTheThreeLanguages) {
    // One set of arguments serves all the cases. The texts differ from each other, so a row that
    // asked for the wrong one would show it: 129 must use the label "Source" and not the
    // description "Translation".
    GivenArguments args;
    args.args[0] = "Words.ZPUEJ";
    args.hresultName = "E_INVALIDARG";
    args.field = "Translation";
    args.label = "Source";
    args.misc = "ing";
    struct Case {
        LONG code;
        const char* english;
        const char* japanese;  // UTF-8, compared after conversion
        const char* spanish;
    };
    const Case cases[] = {
        {1, "Cannot find the dictionary 'Words.ZPUEJ'", "辞書 'Words.ZPUEJ' が見つかりません。",
         "No se puede encontrar el diccionario 'Words.ZPUEJ'"},
        {7, "Translation canceled (by user).", "翻訳は中断されました。",
         "Traducción cancelada (por usuario)."},
        {13, "Unknown error message (HRESULT = E_INVALIDARG).",
         "原因不明のエラーです (HRESULT = E_INVALIDARG).",
         "Mensaje desconocido de error (HRESULT = E_INVALIDARG)."},
        {35, "Initialization of internal translation engine is failed. Try re-installing it.",
         "内部エンジンの初期設定に失敗しました。インストールし直してください。",
         "Initialization of internal translation engine is failed. Try re-installing it."},
        {101, "This adjective type requires a preposition",
         "このタイプの形容詞には、前置詞が必要です。",
         "Este tipo de adjetivo requiere una preposición"},
        {105, "Invalid characters in field. Translation",
         "フィールド中に不正な文字列が見つかりました。 Translation",
         "Caracteres inválidos en el área. Translation"},
        {129, "The end of Source must be 'ing'", "Sourceの語尾が 'ing' になっていません。",
         "El final de Source debe ser 'ing'"},
        {9999, "Unknown translation engine error.", "不明な翻訳エンジンエラーが発生しました。",
         "Error de máquina de traducción desconocido."},
        {8, "Unknown error message (#8,Words.ZPUEJ,,,)- [(null)]",
         "原因不明のエラーです (#8,Words.ZPUEJ,,,)- [(null)]",
         "Mensaje de error desconocido (#8,Words.ZPUEJ,,,)- [(null)]"},
        {199, "Unknown error message (#199,Words.ZPUEJ,,,)- [(null)]",
         "原因不明のエラーです (#199,Words.ZPUEJ,,,)- [(null)]",
         "Mensaje de error desconocido (#199,Words.ZPUEJ,,,)- [(null)]"},
    };
    for (const Case& c : cases) {
        // English is compared directly, since TableTextToNarrow copies it unchanged; the other two
        // need the conversion.
        EXPECT_EQ(FormatErrorReport(TextLanguage::English, c.code, args, nullptr), c.english)
            << c.code;
        EXPECT_EQ(FormatErrorReport(TextLanguage::Japanese, c.code, args, nullptr),
                  TableTextToNarrow(c.japanese, TextLanguage::Japanese))
            << c.code;
        EXPECT_EQ(FormatErrorReport(TextLanguage::Spanish, c.code, args, nullptr),
                  TableTextToNarrow(c.spanish, TextLanguage::Spanish))
            << c.code;
    }
}

TEST(ErrorReportFormat, UnknownCodesShowEveryArgumentAndTheSummary) {
    GivenArguments args;
    args.args[0] = "a";
    args.args[1] = "b";
    args.args[2] = "0x57";
    args.args[3] = "d";
    // This %s arrives through an argument and must survive, as inserted text is not scanned for
    // placeholders.
    const std::string summary = "Engine said %s";
    EXPECT_EQ(English(37, args, &summary),
              "Unknown error message (#37,a,b,0x57,d)- [Engine said %s]");
    // Codes are signed, and one without a row is printed with its minus sign.
    EXPECT_EQ(English(-5, args, &kNullSummary), "Unknown error message (#-5,a,b,0x57,d)- []");
    std::string longSummary(5000, 's');
    // The summary alone is longer than the long buffer, so the result is exactly that size less
    // one.
    EXPECT_EQ(English(200, args, &longSummary).size(), kLongMessageBufferSize - 1);
}

TEST(ErrorReportFormat, SelfDescribingErrorsUseTheirOwnMessage) {
    GivenArguments args;
    // The own message is not a format: both the lone % and the %s must come out unchanged.
    args.own = "100% wrong %s";
    EXPECT_EQ(English(199, args), "100% wrong %s");
    args.own = std::string(5000, 'm');
    EXPECT_EQ(English(199, args).size(), kLongMessageBufferSize - 1);
}

TEST(ErrorReportFormat, FieldDescriptionsAreMadeEvenWhenUnshownAndTheirFailuresPass) {
    GivenArguments args;
    // The returned text is ignored here; what counts is that making it asked for one field
    // description.
    English(104, args);
    EXPECT_EQ(args.descriptionsMade, 1);
    English(125, args);  // no argument at all
    EXPECT_EQ(args.descriptionsMade, 1);
    args.failReads = true;
    EXPECT_THROW(English(104, args), HResultError);
    EXPECT_THROW(English(110, args), HResultError);
}

TEST(ErrorReportFormat, LongArgumentsAreCut) {
    GivenArguments args;
    args.args[0] = std::string(3000, 'x');
    // The limit applies to the finished message, fixed text included, and not to the argument
    // alone.
    EXPECT_EQ(English(1, args).size(), kMessageBufferSize - 1);
}
