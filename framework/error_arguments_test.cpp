/*
 * Checks the argument texts, and the whole messages built on them, against a fake details object.
 * The first tests call the text functions directly; the later ones go through
 * TranslationErrorMessage and so also cover language choice, message lookup and filling in.
 * FakeDetails answers from plain public fields, so a test can change one between calls and see the
 * next text follow. The expected messages of the language table are UTF-8 and are converted to the
 * code page of their language before comparing.
 */
#include "framework/error_arguments.h"

#include <gtest/gtest.h>

#include "framework/engine_error_messages.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/comobject.h"
#include "platform/com/hresult_error.h"
#include "platform/com/no_dispatch_object.h"
#include "platform/win32/codepage.h"

namespace {

// The validation details an engine hands with an entry error.
class FakeDetails final : public NoDispatchObject<IUDValidationErrorDetails2> {
  public:
    LONG field = 0;
    std::u16string inflection, misc, ownMessage;
    // A failing code here is returned by the field, inflection, detail and own-message reads;
    // get_WhichEntry is unaffected.
    HRESULT failReads = S_OK;
    // Holds the name passed to the latest get_UILanguageMessage call, even when that call then
    // fails.
    std::u16string askedLanguage;

    HRESULT get_FieldCode(LONG* out) override {
        *out = field;
        return failReads;
    }
    HRESULT put_FieldCode(LONG) override { return E_NOTIMPL; }
    HRESULT get_WhichInflection(BSTR* out) override { return Give(inflection, out); }
    HRESULT put_WhichInflection(BSTR) override { return E_NOTIMPL; }
    HRESULT get_MiscData(BSTR* out) override { return Give(misc, out); }
    HRESULT put_MiscData(BSTR) override { return E_NOTIMPL; }
    HRESULT get_WhichEntry(IDispatch** out) override {
        *out = nullptr;
        return S_OK;
    }
    HRESULT put_WhichEntry(IDispatch*) override { return E_NOTIMPL; }
    HRESULT get_UILanguageMessage(BSTR language, BSTR* out) override {
        askedLanguage = bstr_view(language);
        return Give(ownMessage, out);
    }
    HRESULT put_UILanguageMessage(BSTR, BSTR) override { return E_NOTIMPL; }

  private:
    HRESULT Give(const std::u16string& text, BSTR* out) {
        // On failure the out pointer is left untouched, so the caller has just the HRESULT to go
        // by.
        if (FAILED(failReads)) return failReads;
        return BStr(text).copy_to(out);
    }
};

Variant DispatchOf(const ComPtr<FakeDetails>& details) {
    return Variant(static_cast<IDispatch*>(details.get()));
}

// Fixes the severity at 3 and leaves arguments two to four empty, so a case varies just the
// language, code, first argument and summary.
std::string Message(int language, LONG code, const VARIANT& arg1, const WCHAR* summary = nullptr) {
    Variant empty;
    return TranslationErrorMessage(language, 3, code, arg1, empty, empty, empty, summary);
}

}  // namespace

TEST(ErrorArguments, VariantTexts) {
    EXPECT_EQ(VariantToText(Variant(std::int32_t{255})), "0xff");
    EXPECT_EQ(VariantToText(Variant::Error(E_INVALIDARG)), "0x80070057");
    EXPECT_EQ(VariantToText(Variant(u"abc")), "abc");
    EXPECT_EQ(VariantToText(Variant()), "");
    Variant nullString;
    // COM treats a null BSTR as an empty string, so this must give empty text like any other empty
    // string.
    nullString.vt = VT_BSTR;
    nullString.bstrVal = nullptr;
    EXPECT_EQ(VariantToText(nullString), "");
    EXPECT_EQ(VariantToText(Variant(2.5)), "2.5");
    EXPECT_EQ(VariantToText(Variant(u"\x8F9E\x66F8")), WideToAnsi(u"\x8F9E\x66F8"));

    EXPECT_EQ(ErrorArgToStringOrHResult(Variant::Error(E_INVALIDARG)), "E_INVALIDARG");
    // No name is listed for 0x1234, so HResultToName falls back to hex.
    EXPECT_EQ(ErrorArgToStringOrHResult(Variant(std::int32_t{0x1234})), "0x1234");
    EXPECT_EQ(ErrorArgToStringOrHResult(Variant(u"Words")), "Words");
}

TEST(ErrorArguments, FieldsAndInflections) {
    EXPECT_EQ(DescribeEntryField(5, TextLanguageOf(2)), "Siempre usar. ");
    // UI language 7 is neither 0 nor 1 and so counts as Spanish, just as 2 does.
    EXPECT_EQ(DescribeEntryField(5, TextLanguageOf(7)), "Siempre usar. ");
    EXPECT_EQ(DescribeEntryField(10, TextLanguage::Japanese),
              TableTextToNarrow("訳語", TextLanguage::Japanese));
    EXPECT_EQ(DescribeEntryField(99, TextLanguage::English), "");

    EXPECT_EQ(DescribeInflection(u"", TextLanguage::English), "");
    EXPECT_EQ(DescribeInflection(u"plural", TextLanguage::English), "Inflection = 'plural'. ");
    EXPECT_EQ(DescribeInflection(u"plural", TextLanguage::Spanish), "Flexi\xf3n = 'plural'. ");
    std::u16string longest(255, u'i');
    // The fixed part is 17 characters, 14 in "Inflection = '" and 3 in "'. ", so the result is 272
    // long and must come out uncut. The next check adds one character to the name and gets
    // nothing.
    EXPECT_EQ(DescribeInflection(longest, TextLanguage::English).size(), 255u + 17u);
    EXPECT_EQ(DescribeInflection(longest + u"i", TextLanguage::English), "");
}

TEST(ErrorArguments, ValidationDetailsFromDispatchAndUnknown) {
    auto details = make_com<FakeDetails>();
    details->field = 10;
    details->misc = u"x";
    EXPECT_EQ(DescribeErrorFieldArg(DispatchOf(details), TextLanguage::English), "Translationx");
    details->field = 1;
    details->inflection = u"past";
    // The same object handed over as IUnknown takes the second branch of ValidationDetailsOf. With
    // an inflection set, label, inflection and detail all appear.
    EXPECT_EQ(DescribeErrorFieldArg(
                  Variant(static_cast<IUnknown*>(static_cast<IDispatch*>(details.get()))),
                  TextLanguage::English),
              "Gross POS. Inflection = 'past'. x");
    EXPECT_EQ(DescribeErrorFieldCodeArg(DispatchOf(details), TextLanguage::English), "Gross POS. ");
    EXPECT_EQ(DescribeErrorMiscDataArg(DispatchOf(details)), "x");
    EXPECT_EQ(DescribeErrorFieldArg(Variant(std::int32_t{10}), TextLanguage::English), "");
    Variant nullDispatch;
    nullDispatch.vt = VT_DISPATCH;
    nullDispatch.pdispVal = nullptr;
    EXPECT_EQ(DescribeErrorFieldArg(nullDispatch, TextLanguage::English), "");

    details->failReads = E_ACCESSDENIED;
    // The field code is read first, so its failure ends the call before the other properties are
    // touched.
    EXPECT_THROW(DescribeErrorFieldArg(DispatchOf(details), TextLanguage::English), HResultError);
}

TEST(EngineErrorMessages, ReportsInTheThreeLanguages) {
    struct Case {
        int language;
        LONG code;
        Variant arg1;
        const char* expected;  // UTF-8
    };
    const Case cases[] = {
        {0, 1, Variant(u"Words.ZPUEJ"), "Cannot find the dictionary 'Words.ZPUEJ'"},
        {1, 1, Variant(u"Words.ZPUEJ"), "辞書 'Words.ZPUEJ' が見つかりません。"},
        {2, 1, Variant(u"Words.ZPUEJ"), "No se puede encontrar el diccionario 'Words.ZPUEJ'"},
        {0, 13, Variant::Error(E_INVALIDARG), "Unknown error message (HRESULT = E_INVALIDARG)."},
        {0, 13, Variant(std::int32_t{0x1234}), "Unknown error message (HRESULT = 0x1234)."},
        {1, 7, Variant(), "翻訳は中断されました。"},
        {2, 7, Variant(), "Traducción cancelada (por usuario)."},
        {5, 7, Variant(), "Traducción cancelada (por usuario)."},
        {2, 35, Variant(),
         "Initialization of internal translation engine is failed. Try re-installing it."},
        {0, 8, Variant(), "Unknown error message (#8,,,,)- [(null)]"},
        {1, 8, Variant(), "原因不明のエラーです (#8,,,,)- [(null)]"},
        {2, 8, Variant(), "Mensaje de error desconocido (#8,,,,)- [(null)]"},
        {0, 199, Variant(u"own"), "Unknown error message (#199,own,,,)- [(null)]"},
    };
    for (const Case& c : cases) {
        // The expected text is converted with the language the message uses, so UI number 5 is
        // compared as Spanish.
        TextLanguage language = TextLanguageOf(c.language);
        EXPECT_EQ(Message(c.language, c.code, c.arg1), TableTextToNarrow(c.expected, language))
            << c.language << "/" << c.code;
    }
}

TEST(EngineErrorMessages, ValidationErrorsAndSummaries) {
    auto details = make_com<FakeDetails>();
    details->field = 10;
    EXPECT_EQ(Message(0, 105, DispatchOf(details)), "Invalid characters in field. Translation");
    details->field = 13;
    details->misc = u"ing";
    // Field 13 is labelled "Original" in Spanish; label and detail fill the two placeholders in
    // that order.
    EXPECT_EQ(Message(2, 129, DispatchOf(details)), "El final de Original debe ser 'ing'");
    details->ownMessage = u"Entry is wrong";
    EXPECT_EQ(Message(0, 199, DispatchOf(details)), "Entry is wrong");
    EXPECT_EQ(details->askedLanguage, u"Japanese");

    details->failReads = E_FAIL;
    // Code 101 shows no argument in its text, yet the failing read still surfaces.
    EXPECT_THROW(Message(0, 101, DispatchOf(details)), HResultError);
    // A failing read of the own message throws as well and does not fall back to the unknown-code
    // form.
    EXPECT_THROW(Message(0, 199, DispatchOf(details)), HResultError);

    Variant a(u"a"), b(std::int32_t{16}), c(u"c"), d;
    // Code 500 has no row, so the arguments are listed: 16 as 0x10, the empty fourth one as
    // nothing.
    EXPECT_EQ(TranslationErrorMessage(0, 1, 500, a, b, c, d, u"summary"),
              "Unknown error message (#500,a,0x10,c,)- [summary]");
    // The severity does not change the text.
    for (LONG severity : {1, 2, 3, 4})
        EXPECT_EQ(TranslationErrorMessage(0, severity, 2, a, d, d, d, nullptr),
                  "Cannot open the dictionary 'a'");
}
