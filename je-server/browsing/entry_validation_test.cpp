/*
 * Checks the entry rules from outside: entries go through the manager's ValidateEntry, and the
 * refusal is read back from the error log and the details object attached to it. Two tables cover
 * the headword and part-of-speech rules and the translation rules, pinning codes, fields and exact
 * message texts. Separate tests cover the optional adverb form, the rewriting of a headword, and
 * the details object used directly. Several expected results depend on what the engine proposes
 * for a headword, and not just on the rules themselves.
 */
#include <gtest/gtest.h>

#include "je-server/browsing/je_browsing_test_support.h"
#include "je-server/browsing/validation_error_details.h"

namespace {

using namespace je_testing;

// A long headword of full-width characters.
std::u16string Repeat(char16_t c, std::size_t n) { return std::u16string(n, c); }

// Turns the chain of log, report and details object into one plain Outcome, so that the tables can
// compare refusals field by field.
class EntryValidationTest : public JEBrowsingTest {
  protected:
    // The code, the field and the English and Japanese texts of a refusal
    // logged by ValidateEntry; code 0 when the entry passed.
    struct Outcome {
        LONG code = 0;
        LONG field = 0;
        std::u16string english, japanese, spanish;
        std::size_t reports = 0;
    };
    // Beyond filling the Outcome, it checks what must hold for each refusal: the call returns
    // E_FAIL, the severity is 3, the details object is there, and it points back to the entry that
    // was validated.
    Outcome Validate(IDispatch* entry) {
        ComPtr<RecordingErrorLog> log = make_com<RecordingErrorLog>();
        const HRESULT hr = manager_->ValidateEntry(entry, log.get());
        Outcome out;
        out.reports = log->reports.size();
        // A passing entry keeps the defaults: code 0, field 0 and empty texts, which is what the
        // tables expect for it.
        if (hr == S_OK) return out;
        EXPECT_EQ(hr, E_FAIL);
        if (log->reports.empty()) return out;
        const Report& report = log->reports.front();
        EXPECT_EQ(report.severity, 3);
        out.code = report.code;
        // The first argument of the report carries the details object. It is asked for the
        // interface that has the texts by language as well as the field code.
        ComPtr<IUDValidationErrorDetails2> details =
            ComPtr<IDispatch>(report.arg1.pdispVal).As<IUDValidationErrorDetails2>();
        EXPECT_TRUE(details);
        if (!details) return out;
        details->get_FieldCode(&out.field);
        auto message = [&](std::u16string_view language) {
            BStr text;
            details->get_UILanguageMessage(BStr(language).get(), text.put());
            return std::u16string(text.View());
        };
        out.english = message(u"English");
        out.japanese = message(u"Japanese");
        out.spanish = message(u"Spanish");
        ComPtr<IDispatch> which;
        details->get_WhichEntry(which.put());
        // Compares pointers, so the details must name this very object and not a copy with the
        // same contents.
        EXPECT_EQ(which.get(), entry);
        return out;
    }
};

TEST_F(EntryValidationTest, HeadwordAndPartOfSpeechRules) {
    // One row for each rule, or for each side of a limit. The rows with code 0 are the neighbours
    // that must pass: 39 characters where 40 are refused, and 見る with 種類 set to 一段 where it is
    // refused without.
    struct Case {
        JEEntry entry;
        LONG code, field;
        std::u16string japanese;  // empty: no message
    };
    const std::u16string invalid = u"The Japanese field is invalid.";
    const Case cases[] = {
        {{u"Noun", u"", {u"cat"}}, 162, 21, u""},
        {{u"Noun", u"a", {u"cat"}}, 126, 21, u""},
        {{u"Noun", u"猫ｱ", {u"cat"}}, 126, 21, u""},
        {{u"Noun", Repeat(u'猫', 40), {u"cat"}},
         199,
         21,
         u"日本語が長すぎます。全角39文字までです。"},
        {{u"Pronoun", u"彼", {u"he"}}, 154, 1, u""},
        {{u"Verb", u"見", {u"see"}, {{u"種類", u"一段"}}},
         199,
         21,
         u"日本語が不正です。一段活用動詞は「い」段または「え」段で終わる語幹＋語尾「る」を取ります"
         u"。"},
        {{u"Verb", u"見た", {u"see"}, {{u"種類", u"一段"}}},
         199,
         21,
         u"日本語の語尾が不正です。一段活用動詞は「い」段または「え」段で終わる語幹＋語尾「る」を取"
         u"ります。"},
        {{u"Verb", u"ぴる", {u"x"}, {{u"種類", u"一段"}}},
         199,
         21,
         u"日本語の語幹が不正です。一段活用動詞は「い」段または「え」段で終わる語幹＋語尾「る」を取"
         u"ります。"},
        {{u"Verb", u"ミる", {u"x"}, {{u"種類", u"一段"}}},
         199,
         21,
         u"日本語の語幹が不正です。一段活用動詞の語幹の最後にカタカナは許されません。"},
        {{u"Verb", u"くる", {u"come"}, {{u"種類", u"カ変"}}},
         199,
         21,
         u"日本語が不正です。カ行変格活用動詞は、語幹＋語尾「くる・来る」を取ります。"},
        {{u"Verb", u"書かない", {u"write"}, {{u"種類", u"五段"}}},
         199,
         21,
         u"日本語の語尾が不正です。五段活用動詞は、語幹＋語尾「う・く・ぐ・す・つ・ぬ・ぶ・む・る」"
         u"を取ります。"},
        {{u"Verb", u"勉強", {u"study"}, {{u"種類", u"サ変"}}},
         199,
         21,
         u"日本語が不正です。サ行変格活用動詞は、語幹＋語尾「する」を取ります。"},
        // The engine proposes only 一段 for these headwords.
        {{u"Verb", u"やってくる", {u"come"}, {{u"種類", u"カ変"}}},
         199,
         21,
         u"日本語見出しにふさわしい属性が設定されていません。"},
        {{u"Verb", u"見る", {u"see"}},
         199,
         21,
         u"日本語見出しにふさわしい属性が設定されていません。"},
        {{u"ProperNoun", u"東京", {u"Tokyo"}},
         199,
         21,
         u"日本語見出しにふさわしい属性が設定されていません。"},
        {{u"Adjective", u"高", {u"high"}},
         199,
         21,
         u"日本語が不正です。形容詞は、語幹＋語尾「い」を取ります。"},
        {{u"Adjective", u"高く", {u"high"}},
         199,
         21,
         u"日本語の語尾が不正です。形容詞は、語幹＋語尾「い」を取ります。"},
        {{u"Nominal Adjective", u"静かに", {u"quiet"}},
         199,
         21,
         u"日本語の語尾が不正です。形容動詞は、語幹＋語尾「だ」を取ります。"},
        // Passing every rule of its own, a function word is still no part of
        // speech the engine offers.
        {{u"Function", u"について", {u"about"}, {{u"修飾", u"名詞名詞"}}},
         199,
         21,
         u"品詞にふさわしい日本語見出しではありません。"},
        // Adjectives pass their rules but the engine proposes no 形容詞 here.
        {{u"Adjective", u"高い", {u"high"}},
         199,
         21,
         u"品詞にふさわしい日本語見出しではありません。"},
        {{u"Noun", Repeat(u'猫', 39), {u"cat"}}, 0, 0, u""},
        {{u"Verb", u"見る", {u"see"}, {{u"種類", u"一段"}}}, 0, 0, u""},
        {{u"Verb", u"見せる", {u"show"}, {{u"種類", u"一段"}}}, 0, 0, u""},
        {{u"ProperNoun", u"東京", {u"Tokyo"}, {{u"種類", u"地名"}}}, 0, 0, u""},
    };
    for (const Case& c : cases) {
        // Names the row by part of speech and headword, so that a failure inside the loop can be
        // traced to its entry.
        SCOPED_TRACE(Utf16ToUtf8(c.entry.partOfSpeech + u" " + c.entry.headword));
        Outcome out = Validate(MakeEntry(c.entry).get());
        EXPECT_EQ(out.code, c.code);
        EXPECT_EQ(out.field, c.field);
        EXPECT_EQ(out.japanese, c.japanese);
        // The English texts differ less than the Japanese ones, so they are checked by group. The
        // length message is recognised by how its Japanese text begins.
        if (!c.japanese.empty() && c.code == 199 && c.japanese.find(u"日本語が長") == 0) {
            EXPECT_EQ(
                out.english,
                u"The Japanese field is too long. (Limit number of Japanese characters is 39.)");
        }
        // 活用 occurs in the messages about verb endings and stems, which all share one English
        // sentence. They have no Spanish text, so the Spanish answer must be that same sentence.
        // The adjective messages lack the word, and their English is not compared here.
        if (!c.japanese.empty() && c.japanese.find(u"活用") != std::u16string::npos) {
            EXPECT_EQ(out.english, invalid);
            EXPECT_EQ(out.spanish, invalid);
        }
    }
}

// The field name is put into the sentence separately for each language. Most rows expect the
// English sentence under Spanish too; the double-byte rule is the one with a Spanish sentence of
// its own.
TEST_F(EntryValidationTest, TranslationRulesNameTheFieldInEachLanguage) {
    struct Case {
        JEEntry entry;
        std::u16string english, japanese, spanish;  // empty: passes
    };
    std::u16string words131;  // a space after every 19 letters
    // Six groups of 19 letters and a space make 120 characters, and the 11 letters added after the
    // loop make 131, the longest text that passes. No word comes near the limit of 39, so adding
    // one more letter breaks the total length alone.
    for (int i = 0; i < 6; ++i) words131 += std::u16string(19, u'a') + u" ";
    words131 += std::u16string(11, u'a');
    // The SahenNoun with one translation shows that the second is required and that the message
    // names the verb field. The two rows with 40 letters, one without a space and one after "a ",
    // reach the word limit by the two different paths of the check.
    const Case cases[] = {
        {{u"SahenNoun", u"勉強", {u"study"}},
         u"The English (verb) field cannot be empty.",
         u"動詞の英語フィールドには、必ず入力が必要です。",
         u"The English (verb) field cannot be empty."},
        {{u"Noun", u"猫", {u""}},
         u"The English field cannot be empty.",
         u"英語フィールドには、必ず入力が必要です。",
         u"The English field cannot be empty."},
        {{u"Noun", u"猫", {words131 + u"a"}},
         u"The English field is too long. (Limit number of characters is 131.)",
         u"英語が長すぎます。半角131文字までです。",
         u"The English field is too long. (Limit number of characters is 131.)"},
        {{u"Noun", u"猫", {u"ｶｯﾄ"}},
         u"The entry cannot be saved when the English contains 1-byte KATAKANA.",
         u"英語に半角カタカナ文字が含まれています。",
         u"The entry cannot be saved when the English contains 1-byte KATAKANA."},
        {{u"Noun", u"猫", {u"キャット"}},
         u"Double byte characters cannot be used in English",
         u"英語には全角文字は使用できません。",
         u"No se pueden utilizar caracteres de doble byte en English"},
        {{u"Noun", u"猫", {u"cat;dog"}},
         u"The English field contained invalid characters. ({}()/\\;)",
         u"英語に不正な文字が含まれています。「{}()/\\;」は使用できません。",
         u"The English field contained invalid characters. ({}()/\\;)"},
        {{u"Noun", u"猫", {std::u16string(40, u'a')}},
         u"The English field is too long. (Limit number of characters is 39 par word.)",
         u"英語に長すぎる単語が含まれています。各単語は半角39文字までです。",
         u"The English field is too long. (Limit number of characters is 39 par word.)"},
        {{u"Noun", u"猫", {u"a " + std::u16string(40, u'a')}},
         u"The English field is too long. (Limit number of characters is 39 par word.)",
         u"英語に長すぎる単語が含まれています。各単語は半角39文字までです。",
         u"The English field is too long. (Limit number of characters is 39 par word.)"},
        {{u"Noun", u"猫", {words131}}, u"", u"", u""},
        {{u"Noun", u"猫", {std::u16string(39, u'a')}}, u"", u"", u""},
        {{u"SahenNoun", u"勉強", {u"study", u"study"}}, u"", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.english));
        Outcome out = Validate(MakeEntry(c.entry).get());
        EXPECT_EQ(out.code, c.english.empty() ? 0 : 199);
        // Translation refusals share field 10 whichever translation is at fault; which one it was
        // can be told from the text alone.
        EXPECT_EQ(out.field, c.english.empty() ? 0 : 10);
        EXPECT_EQ(out.english, c.english);
        EXPECT_EQ(out.japanese, c.japanese);
        EXPECT_EQ(out.spanish, c.spanish);
    }
}

// 高い passes the ending rule and "high" passes the text rules, so the parentheses in the second
// translation are the first thing to fail. This also fixes the order: the engine does not offer an
// adjective for 高い, but that refusal would come later. With "high" alone, the headword table above
// gets exactly that later refusal.
TEST_F(EntryValidationTest, AdjectiveSecondTranslationIsCheckedOnlyWhenGiven) {
    Outcome out = Validate(MakeEntry({u"Adjective", u"高い", {u"high", u"hi(gh)ly"}}).get());
    EXPECT_EQ(out.english, u"The adv. field contained invalid characters. ({}()/\\;)");
    EXPECT_EQ(out.japanese,
              u"連用形の訳語に不正な文字が含まれています。「{}()/\\;」は使用できません。");
}

// The outcome of the validation is ignored on purpose, since the rewriting must show in the
// caller's own entry whether or not a later rule refuses it.
TEST_F(EntryValidationTest, NominalAdjectiveEndingInNaIsRewrittenBeforeTheLaterRules) {
    ComPtr<IDispatch> entry = MakeEntry({u"Nominal Adjective", u"静かな", {u"quiet"}});
    Validate(entry.get());
    EXPECT_EQ(GetText(entry.get(), u"SourceInflection", {Variant(u"Base Form")}), u"静かだ");
}

TEST_F(EntryValidationTest, RefusalWithoutErrorInterfaceIsSilentAndDetailsFallBackToEnglish) {
    // With no error interface there is nowhere to report to, and the refusal must still show in
    // the return value.
    EXPECT_EQ(manager_->ValidateEntry(MakeEntry({u"Noun", u"", {u"x"}}).get(), nullptr), E_FAIL);

    ComPtr<je::MySimpleUDValidationErrorDetails> details =
        make_com<je::MySimpleUDValidationErrorDetails>();
    BStr text;
    // With no text stored at all, there is no English to fall back on and the answer is empty.
    // Once English is set, the same question for French gives "E".
    details->get_UILanguageMessage(BStr(u"French").get(), text.put());
    EXPECT_EQ(text.View(), u"");
    details->put_UILanguageMessage(BStr(u"English").get(), BStr(u"E").get());
    details->put_UILanguageMessage(BStr(u"Japanese").get(), BStr(u"J1").get());
    // A second text for the same language replaces the first, so "J2" is what comes back, and no
    // fallback is used for a language that has its own text.
    details->put_UILanguageMessage(BStr(u"Japanese").get(), BStr(u"J2").get());
    details->get_UILanguageMessage(BStr(u"French").get(), text.put());
    EXPECT_EQ(text.View(), u"E");
    details->get_UILanguageMessage(BStr(u"Japanese").get(), text.put());
    EXPECT_EQ(text.View(), u"J2");

    // The entry that is already stored stays alive through a put of itself.
    ComPtr<IDispatch> entry = MakeEntry({u"Noun", u"猫", {u"cat"}});
    // After the reset below, the reference held by the details object is the one that keeps the
    // entry alive. Storing the same pointer again must therefore take the new reference before it
    // drops the old one; in the other order the entry would be destroyed halfway, and the read
    // through `raw` would touch freed memory.
    details->put_WhichEntry(entry.get());
    IDispatch* raw = entry.get();
    entry.reset();
    details->put_WhichEntry(raw);
    EXPECT_EQ(GetText(raw, u"SourceInflection", {Variant(u"Base Form")}), u"猫");
}

}  // namespace
