/*
 * Drives in-memory user-dictionary entries by member name through dispatch calls, the way a script
 * would, and checks what they answer. Each test builds its own entries with NewEntry, puts values,
 * then reads them back, clones them, compares them or converts them to a stored record. Learning
 * counts sit on a second dual interface, so those calls go through Learning(entry) and not through
 * the entry's own dispatch pointer. The last test also goes the other way and fills an entry from
 * a record.
 */
#include "engine-server/browsing/ud_standalone_entry.h"

#include <gtest/gtest.h>

#include "engine-server/browsing/browsing_test_support.h"
#include "engine-server/browsing/entry_access.h"
#include "engine-server/browsing/ud_entry_conversion.h"

namespace {

using namespace browsing_testing;
using UDEJ = IDictionaryLookupResultEntry_UDEntry_EJ;

ComPtr<IDispatch> NewEntry() { return CreateUDStandaloneEntry(); }

// The learning counts are members of their own dual interface.
ComPtr<IDispatch> Learning(IDispatch* entry) {
    // Asking for the learning interface first matters: names are resolved against the interface
    // behind the pointer, so LearningCount is called on this one.
    return ComPtr<IDispatch>(
        RequireInterface<IDictionaryLookupResultEntry_LearningData>(entry).get());
}

TEST(UDStandaloneEntryTest, ANewEntryAnswersItsInitialValuesByName) {
    ComPtr<IDispatch> entry = NewEntry();
    struct Case {
        std::u16string name;
        std::vector<Variant> args;
        std::u16string value;
    };
    // Two fields start out empty, the source part of speech and the translation sub part of
    // speech; the other descriptive fields start as "Unknown". Postposition is read at 1, the last
    // valid index of the two kept.
    const Case cases[] = {
        {u"SourcePartOfSpeech", {}, u""},
        {u"SourceSubPartOfSpeech", {}, u"Unknown"},
        {u"SourceInflectionPattern", {}, u"Unknown"},
        {u"SourceGender", {}, u"Unknown"},
        {u"SourceDialect", {}, u"Unknown"},
        {u"TranslationPartOfSpeech", {}, u"Unknown"},
        {u"TranslationSubPartOfSpeech", {}, u""},
        {u"TranslationInflectionPattern", {}, u"Unknown"},
        {u"TranslationGender", {}, u"Unknown"},
        {u"SourceInflection", {Variant(u"Singular")}, u""},
        {u"Postposition", {Variant(std::uint32_t{1})}, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetText(entry.get(), c.name, c.args), c.value) << Utf16ToUtf8(c.name);
    // The flag is a LONG and is read from lVal; the count below is a float and is read from
    // fltVal. Reading the wrong member of the variant would compare unrelated bits.
    EXPECT_EQ(Call(entry.get(), u"PreferredPOS", DISPATCH_PROPERTYGET).lVal, 0);
    EXPECT_FLOAT_EQ(Call(Learning(entry.get()).get(), u"LearningCount", DISPATCH_PROPERTYGET,
                         {Variant(u"Singular")})
                        .fltVal,
                    0.0f);
}

TEST(UDStandaloneEntryTest, SettersCheckOnlyWhatTheEntryCannotKeep) {
    ComPtr<IDispatch> entry = NewEntry();
    struct Case {
        std::u16string name;
        std::vector<Variant> args;
        HRESULT expected;
    };
    // Arguments stand in call order, with any index or name first and the new value last. Gender
    // names match by exact case, so "Unknown" passes and "unknown" does not. Postposition has
    // slots 0 and 1, which makes 2 the first index refused. A sub part of speech is free text.
    const Case cases[] = {
        {u"SourceGender", {Variant(u"Unknown")}, S_OK},
        {u"SourceGender", {Variant(u"unknown")}, E_INVALIDARG},
        {u"TranslationDialect", {Variant(u"Kansai")}, E_INVALIDARG},
        {u"Postposition", {Variant(std::uint32_t{2}), Variant(u"ni")}, E_INVALIDARG},
        {u"MiscelaneousAttribute", {Variant(u"a"), Variant(u"b")}, E_NOTIMPL},
        {u"SemanticSlot", {Variant(u"1"), Variant(u"not an array")}, E_INVALIDARG},
        {u"SourceSubPartOfSpeech", {Variant(u"anything at all")}, S_OK},
    };
    for (const Case& c : cases) {
        // Reset for each case, so a result left by the case before cannot pass for this one.
        HRESULT hr = S_OK;
        Call(entry.get(), c.name, DISPATCH_PROPERTYPUT, c.args, &hr);
        EXPECT_EQ(hr, c.expected) << Utf16ToUtf8(c.name);
    }
    // 1.5 is refused, while -1.0 further down is accepted and read back unchanged.
    HRESULT hr = S_OK;
    Call(Learning(entry.get()).get(), u"LearningCount", DISPATCH_PROPERTYPUT,
         {Variant(u"Plural"), Variant(1.5)}, &hr);
    EXPECT_EQ(hr, E_INVALIDARG);
    // Reading past the last postposition must fail as well; the exact code is left open here.
    Call(entry.get(), u"Postposition", DISPATCH_PROPERTYGET, {Variant(std::uint32_t{2})}, &hr);
    EXPECT_NE(hr, S_OK);
    // The flag is normalized: 5 goes in and 1 comes out, so callers cannot use it to keep a
    // number.
    PutText(entry.get(), u"PreferredPOS", {Variant(std::int32_t{5})});
    EXPECT_EQ(Call(entry.get(), u"PreferredPOS", DISPATCH_PROPERTYGET).lVal, 1);
    PutText(Learning(entry.get()).get(), u"LearningCount", {Variant(u"Plural"), Variant(-1.0)});
    EXPECT_FLOAT_EQ(Call(Learning(entry.get()).get(), u"LearningCount", DISPATCH_PROPERTYGET,
                         {Variant(u"Plural")})
                        .fltVal,
                    -1);
    // A reset brings the count back to 0, the default, from the -1 just stored.
    Call(Learning(entry.get()).get(), u"ResetLearningCount", DISPATCH_METHOD, {Variant(u"Plural")});
    EXPECT_FLOAT_EQ(Call(Learning(entry.get()).get(), u"LearningCount", DISPATCH_PROPERTYGET,
                         {Variant(u"Plural")})
                        .fltVal,
                    0);
}

// Clone picks forms by part of speech. For a noun, Singular and Plural belong and Past does not,
// so "boxed" stays behind. The inflection pattern and the learning count are not carried either,
// and the clone answers their initial values.
TEST(UDStandaloneEntryTest, ACloneCarriesTheFieldsOfItsPartOfSpeechOnly) {
    ComPtr<IDispatch> entry = NewEntry();
    PutText(entry.get(), u"SourcePartOfSpeech", {Variant(u"Noun")});
    PutText(entry.get(), u"SourceInflectionPattern", {Variant(u"kept?")});
    PutText(entry.get(), u"SourceInflection", {Variant(u"Singular"), Variant(u"box")});
    PutText(entry.get(), u"SourceInflection", {Variant(u"Plural"), Variant(u"boxes")});
    PutText(entry.get(), u"SourceInflection", {Variant(u"Past"), Variant(u"boxed")});
    PutText(Learning(entry.get()).get(), u"LearningCount", {Variant(u"Plural"), Variant(0.5)});
    Variant clone = Call(entry.get(), u"Clone", DISPATCH_METHOD);
    // An assertion that stops the test, because the lines below use pdispVal, which is meaningful
    // only for this variant type.
    ASSERT_EQ(clone.vt, VT_DISPATCH);
    EXPECT_EQ(GetText(clone.pdispVal, u"SourceInflection", {Variant(u"Plural")}), u"boxes");
    EXPECT_EQ(GetText(clone.pdispVal, u"SourceInflection", {Variant(u"Past")}), u"");
    EXPECT_EQ(GetText(clone.pdispVal, u"SourceInflectionPattern"), u"Unknown");
    EXPECT_FLOAT_EQ(Call(Learning(clone.pdispVal).get(), u"LearningCount", DISPATCH_PROPERTYGET,
                         {Variant(u"Plural")})
                        .fltVal,
                    0.0f);
}

// Equivalence is shown by asking in both directions: when neither entry is less than the other,
// they count as the same hit.
TEST(UDStandaloneEntryTest, EntriesOrderFieldByFieldAndAnEmptySlotReadsAsAutomatic) {
    ComPtr<IDispatch> a = NewEntry();
    ComPtr<IDispatch> b = NewEntry();
    for (IDispatch* entry : {a.get(), b.get()}) {
        PutText(entry, u"SourcePartOfSpeech", {Variant(u"Noun")});
        PutText(entry, u"SourceInflection", {Variant(u"Singular"), Variant(u"box")});
    }
    // Only b names the atom; a has no slot 1 at all, and the two must still compare as equal.
    PutText(b.get(), u"SemanticSlot", {Variant(u"1"), StringsToVariantArray({u"automatic"})});
    EXPECT_FALSE(UDEntryLess(a.get(), b.get()));
    EXPECT_FALSE(UDEntryLess(b.get(), a.get()));
    PutText(b.get(), u"SourceInflection", {Variant(u"Plural"), Variant(u"boxes")});
    EXPECT_TRUE(UDEntryLess(a.get(), b.get()));  // "" before "boxes"
    EXPECT_FALSE(UDEntryLess(b.get(), a.get()));
    // With the flag set, a holds 1 against 0 in b and would sort last if the flag were compared
    // first. The plural form has already decided, so a stays in front.
    PutText(a.get(), u"PreferredPOS", {Variant(std::int32_t{1})});
    EXPECT_TRUE(UDEntryLess(a.get(), b.get()));  // forms decide before the flag
}

TEST(UDStandaloneEntryTest, ConversionToTheStoredRecord) {
    ComPtr<IDispatch> verb = NewEntry();
    PutText(verb.get(), u"SourcePartOfSpeech", {Variant(u"Verb")});
    PutText(verb.get(), u"SourceSubPartOfSpeech", {Variant(u"Transitive/Particle")});
    PutText(verb.get(), u"SourceInflection", {Variant(u"3rd Person"), Variant(u"gives up")});
    PutText(verb.get(), u"TranslationInflection", {Variant(u"Verb Base Form"), Variant(u"yameru")});
    PutText(verb.get(), u"TranslationInflectionPattern", {Variant(u"Automatic")});
    // Counts are stored as integers scaled by 2048: 0.5 becomes 1024 and -1.0 becomes -2048.
    // Infinitive lands at index 0 and Past at index 1.
    PutText(Learning(verb.get()).get(), u"LearningCount", {Variant(u"Infinitive"), Variant(0.5)});
    PutText(Learning(verb.get()).get(), u"LearningCount", {Variant(u"Past"), Variant(-1.0)});
    PutText(verb.get(), u"SemanticSlot",
            {Variant(u"2"), StringsToVariantArray({u"a", u"b", u"c"})});
    const ej::UDEntryInOSS_EX record = ConvertUDEntry(verb.get(), nullptr);
    EXPECT_EQ(record.SourcePOS, ej::UDEntryInOSS_EX::Verb);
    EXPECT_EQ(record.VerbSubType, 3);
    EXPECT_EQ(record.SourceInflection[3], u"gives up");
    EXPECT_EQ(record.TranslationBaseForm, u"yameru");
    // "Automatic" is stored as an empty pattern, and filling an entry from the record turns the
    // empty pattern back into "Automatic".
    EXPECT_EQ(record.TranslationInflectionPattern, u"");
    EXPECT_EQ(record.LearningCount[0], 1024);
    EXPECT_EQ(record.LearningCount[1], -2048);
    // The mask looks at bits 0, 1 and 3 and requires all three; other bits may have any value.
    EXPECT_EQ(record.LearningFlags[0] & 0x0B, 0x0Bu);
    // Slot names count from 1 and the array from 0. Slot "1" was never put and is stored as
    // "automatic"; slot "2" goes to index 1, its three atoms joined by spaces.
    EXPECT_EQ(record.SemanticSlot[0], u"automatic");
    EXPECT_EQ(record.SemanticSlot[1], u"a b c");

    ComPtr<IDispatch> noun = NewEntry();
    PutText(noun.get(), u"SourcePartOfSpeech", {Variant(u"Noun")});
    PutText(noun.get(), u"SourceInflection", {Variant(u"Singular"), Variant(u"ox")});
    // Infinitive is not a noun form, so its text must neither replace "ox" at index 0 nor show up
    // at indexes 1 to 4.
    PutText(noun.get(), u"SourceInflection", {Variant(u"Infinitive"), Variant(u"ignored")});
    const ej::UDEntryInOSS_EX nounRecord = ConvertUDEntry(noun.get(), nullptr);
    EXPECT_EQ(nounRecord.SourceInflection[0], u"ox");
    for (int i = 1; i < 5; ++i) EXPECT_TRUE(nounRecord.SourceInflection[i].empty());

    // A stored record comes back through the setters.
    ComPtr<IDispatch> filled = NewEntry();
    FillUDEntryFromRecord(RequireInterface<UDEJ>(filled.get()).get(), record);
    EXPECT_EQ(GetText(filled.get(), u"SourceSubPartOfSpeech"), u"Transitive/Particle");
    EXPECT_EQ(GetText(filled.get(), u"TranslationInflectionPattern"), u"Automatic");
    // The verb entry never had this field put and would answer "Unknown" itself; the value appears
    // on the way through the record.
    EXPECT_EQ(GetText(filled.get(), u"TranslationPartOfSpeech"), u"Verb");
    ej::UDEntryInOSS_EX bad;
    // Kinds run from 1 to 7, so 8 is the first one above the range.
    bad.SourcePOS = 8;
    EXPECT_THROW(FillUDEntryFromRecord(RequireInterface<UDEJ>(filled.get()).get(), bad),
                 HResultError);
}

}  // namespace
