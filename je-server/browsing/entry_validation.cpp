/*
 * Decides whether a user-dictionary entry may be stored and, if not, fills a ValidationOutputs
 * with a code, a field and, for most refusals, texts in three languages. CheckUDEntry runs the
 * rules from general to specific: headword, then the attribute or ending its part of speech needs,
 * then the translations, and last whether the editor helper offers that part of speech for the
 * headword. The first rule that fails writes the outputs and returns false, and nothing after it
 * runs. Character classes are judged by the bytes a character has in code page 932. The check may
 * change the entry: a nominal adjective ending in な is rewritten to end in だ.
 */
#include "je-server/browsing/entry_validation.h"

#include <algorithm>

#include "engine-server/browsing/entry_access.h"
#include "platform/com/variant.h"
#include "platform/win32/codepage.h"

namespace je {

namespace {

using UD = IDictionaryLookupResultEntry_UDEntry;
using Halvorn = IHalvornDictionaryLookupResultEntry;

// One refusal text in the three languages. A "%s" stands for the display name of the field, and an
// empty Spanish text means that the English one is shown instead.
struct Message {
    std::u16string_view english;
    std::u16string_view japanese;
    std::u16string_view spanish;
};

constexpr std::u16string_view kInvalid = u"The Japanese field is invalid.";

// Indexed by the message numbers of the rules (0 unused).
const Message kMessages[] = {
    {},
    {u"The Japanese field is too long. (Limit number of Japanese characters is 39.)",
     u"日本語が長すぎます。全角39文字までです。",
     {}},
    {kInvalid,
     u"日本語が不正です。五段活用動詞は、語幹＋語尾「う・く・ぐ・す・つ・ぬ・ぶ・む・る」を取ります"
     u"。",
     {}},
    {kInvalid,
     u"日本語の語尾が不正です。五段活用動詞は、語幹＋語尾「う・く・ぐ・す・つ・ぬ・ぶ・む・る」を取"
     u"ります。",
     {}},
    {kInvalid,
     u"日本語が不正です。一段活用動詞は「い」段または「え」段で終わる語幹＋語尾「る」を取ります。",
     {}},
    {kInvalid,
     u"日本語の語尾が不正です。一段活用動詞は「い」段または「え」段で終わる語幹＋語尾「る」を取りま"
     u"す。",
     {}},
    {kInvalid,
     u"日本語の語幹が不正です。一段活用動詞は「い」段または「え」段で終わる語幹＋語尾「る」を取りま"
     u"す。",
     {}},
    {kInvalid, u"日本語の語幹が不正です。一段活用動詞の語幹の最後にカタカナは許されません。", {}},
    {kInvalid,
     u"日本語の語幹が不正です。一段活用動詞の語幹の最後にアルファベット、数字は許されません。",
     {}},
    {kInvalid, u"日本語が不正です。サ行変格活用動詞は、語幹＋語尾「する」を取ります。", {}},
    {kInvalid, u"日本語の語尾が不正です。サ行変格活用動詞は、語幹＋語尾「する」を取ります。", {}},
    {kInvalid, u"日本語が不正です。カ行変格活用動詞は、語幹＋語尾「くる・来る」を取ります。", {}},
    {kInvalid,
     u"日本語の語尾が不正です。カ行変格活用動詞は、語幹＋語尾「くる・来る」を取ります。",
     {}},
    {kInvalid, u"日本語が不正です。形容詞は、語幹＋語尾「い」を取ります。", {}},
    {kInvalid, u"日本語の語尾が不正です。形容詞は、語幹＋語尾「い」を取ります。", {}},
    {kInvalid, u"日本語が不正です。形容動詞は、語幹＋語尾「だ」を取ります。", {}},
    {kInvalid, u"日本語の語尾が不正です。形容動詞は、語幹＋語尾「だ」を取ります。", {}},
    {u"品詞にふさわしい日本語見出しではありません。",
     u"品詞にふさわしい日本語見出しではありません。",
     u"品詞にふさわしい日本語見出しではありません。"},
    {u"日本語見出しにふさわしい属性が設定されていません。",
     u"日本語見出しにふさわしい属性が設定されていません。",
     u"日本語見出しにふさわしい属性が設定されていません。"},
    {u"The %s field cannot be empty.", u"%sフィールドには、必ず入力が必要です。", {}},
    {u"The %s field is too long. (Limit number of characters is 131.)",
     u"%sが長すぎます。半角131文字までです。",
     {}},
    {u"The entry cannot be saved when the %s contains 1-byte KATAKANA.",
     u"%sに半角カタカナ文字が含まれています。",
     {}},
    {u"Double byte characters cannot be used in %s", u"%sには全角文字は使用できません。",
     u"No se pueden utilizar caracteres de doble byte en %s"},
    {u"The %s field contained invalid characters. ({}()/\\;)",
     u"%sに不正な文字が含まれています。「{}()/\\;」は使用できません。",
     {}},
    {u"The %s field is too long. (Limit number of characters is 39 par word.)",
     u"%sに長すぎる単語が含まれています。各単語は半角39文字までです。",
     {}},
    {u"Duplicate Entry.", u"辞書の中にすでに同じエントリが登録されています。", {}},
    {u"Unknown Error in Duplicate Check.", u"重複エントリチェック中に異常が発生しました。", {}},
};

// Replaces the first "%s" alone and returns a text without one unchanged. With the field 英語,
// "%sには全角文字は使用できません。" becomes "英語には全角文字は使用できません。".
std::u16string Format(std::u16string_view format, std::u16string_view field) {
    std::u16string text(format);
    const std::size_t at = text.find(u"%s");
    if (at != std::u16string::npos) text.replace(at, 2, field);
    return text;
}

// Returns false in every case, so a rule can refuse with "return Refuse(...)" or "condition ||
// Refuse(...)". Message 0 leaves `out.messages` as it is, which is why CheckUDEntry clears the
// list beforehand. `name` is needed for the messages that contain "%s"; without it the placeholder
// would stay in the text.
bool Refuse(ValidationOutputs& out, LONG code, LONG field, int message = 0,
            const TranslationFieldName* name = nullptr) {
    out.severity = 3;
    out.errorCode = code;
    out.fieldCode = field;
    if (message) {
        const Message& m = kMessages[message];
        // The fallback is chosen before formatting, so an English sentence used for Spanish still
        // gets the Spanish field name.
        const std::u16string_view spanish = m.spanish.empty() ? m.english : m.spanish;
        out.messages = {
            {u"English", name ? Format(m.english, name->english) : std::u16string(m.english)},
            {u"Japanese", name ? Format(m.japanese, name->japanese) : std::u16string(m.japanese)},
            {u"Spanish", name ? Format(spanish, name->spanish) : std::u16string(spanish)}};
    }
    return false;
}

// The headword rules share code 199 and the headword field, and differ in the message number
// alone.
bool RefuseHeadword(ValidationOutputs& out, int message) {
    return Refuse(out, 199, kFieldHeadword, message);
}

// One UTF-16 unit in code page 932: its bytes (a unit the code page lacks
// becomes its single-byte replacement).
std::string ShiftJISOf(char16_t c) {
    return WideToMultiByte(kShiftJISCodePage, std::u16string_view(&c, 1));
}

// Also true for a character that code page 932 lacks, because its replacement is one byte. A
// headword with such a character is therefore refused like one with an ASCII letter.
bool IsSingleByte(char16_t c) { return ShiftJISOf(c).size() == 1; }

bool IsHalfWidthKatakana(char16_t c) {
    const std::string bytes = ShiftJISOf(c);
    // In code page 932 the single bytes 0xA1 to 0xDF are the half-width katakana and their
    // punctuation; ｱ is 0xB1. The cast matters where char is signed, since 0xB1 would otherwise
    // compare as a negative number and miss the range.
    return bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) >= 0xA1 &&
           static_cast<unsigned char>(bytes[0]) <= 0xDF;
}

// Packs lead and trail byte into one number so that ranges can be compared directly: い has the
// bytes 0x82 and 0xA2 and gives 0x82A2. Single-byte characters give 0, which lies outside the
// ranges tested below.
unsigned DoubleByteCode(char16_t c) {
    const std::string bytes = ShiftJISOf(c);
    if (bytes.size() != 2) return 0;
    return static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]);
}

bool IsFullWidthKatakana(char16_t c) {
    const unsigned code = DoubleByteCode(c);
    // The katakana run from ァ (0x8340) to ヶ (0x8396). 0x7F cannot be a trail byte, so 0x837F is a
    // gap in the row. The long-vowel mark ー is at 0x815B and does not count as katakana here.
    return code >= 0x8340 && code <= 0x8396 && code != 0x837F;
}

bool IsHiragana(char16_t c) {
    const unsigned code = DoubleByteCode(c);
    // From ぁ (0x829F) to ん (0x82F1).
    return code >= 0x829F && code <= 0x82F1;
}

bool IsAsciiLetterOrDigit(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

// Reads from the entry at each call and keeps no copy, so a call made after the headword was
// rewritten sees the new text.
std::u16string Headword(IDispatch* entry) {
    ComPtr<UD> user = RequireInterface<UD>(entry);
    return ReadTextAt<UD>(user.get(), &UD::get_SourceInflection,
                          static_cast<BSTR>(BStr(u"Base Form").get()));
}

std::u16string PartOfSpeech(IDispatch* entry) {
    return ReadText<UD>(RequireInterface<UD>(entry).get(), &UD::get_SourcePartOfSpeech);
}

// Goes through a different interface from the headword and part of speech; an entry without it, or
// a failing read, throws instead of counting as a refusal.
std::u16string SourceAttribute(IDispatch* entry, std::u16string_view name) {
    ComPtr<Halvorn> halvorn = RequireInterface<Halvorn>(entry);
    BStr key(name);
    BStr value;
    ThrowIfFailed(halvorn->get_SourceAttribute(key.get(), value.put()));
    return std::u16string(value.View());
}

// The index starts at 0. A SahenNoun has the noun at 0 and the verb at 1; both kinds of adjective
// have the optional adverb form at 1.
std::u16string Translation(IDispatch* entry, LONG index) {
    ComPtr<Halvorn> halvorn = RequireInterface<Halvorn>(entry);
    BStr value;
    ThrowIfFailed(halvorn->get_TranslationTranslation(index, value.put()));
    return std::u16string(value.View());
}

bool Holds(const NameList& names, std::u16string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool EndsWith(std::u16string_view text, std::u16string_view end) {
    // The length test must come first: with a shorter text the subtraction would wrap around and
    // substr would throw.
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The display names put into the translation messages. They tell the user which of two
// translations was refused, as both report the same field code.
constexpr TranslationFieldName kEnglish{u"English", u"英語", u"English"};
constexpr TranslationFieldName kEnglishNoun{u"English (noun)", u"名詞の英語", u"English (noun)"};
constexpr TranslationFieldName kEnglishVerb{u"English (verb)", u"動詞の英語", u"English (verb)"};
constexpr TranslationFieldName kAdverbForm{u"adv.", u"連用形の訳語", u"adv."};

bool CheckAdjectiveForm(const std::u16string& headword, ValidationOutputs& out) {
    // A lone い has no stem, so it gets the same refusal as any other one-character headword: 高
    // gives message 13, while 高く is long enough but ends wrongly and gives 14.
    if (headword.size() <= 1) return RefuseHeadword(out, 13);
    return headword.back() == u'い' || RefuseHeadword(out, 14);
}

// Takes the headword by value because it may change the last character before storing it.
bool CheckNominalAdjectiveForm(IDispatch* entry, std::u16string headword, ValidationOutputs& out) {
    if (headword.size() <= 1) return RefuseHeadword(out, 15);
    // The form used before a noun is accepted and turned into the dictionary form: 静かな becomes
    // 静かだ. The change is written to the caller's entry and stays there even if a later rule
    // refuses it.
    if (headword.back() == u'な') {
        headword.back() = u'だ';
        WriteTextAt<UD>(RequireInterface<UD>(entry).get(), &UD::put_SourceInflection, u"Base Form",
                        headword);
        return true;
    }
    return headword.back() == u'だ' || RefuseHeadword(out, 16);
}

}  // namespace

// The order of the tests decides which message a text with several faults gets. Empty and overlong
// text is dealt with first, then the kind of characters, then the forbidden ones, and the word
// lengths come last.
bool CheckTranslationField(std::u16string_view text, const TranslationFieldName& field,
                           ValidationOutputs& out) {
    auto refuse = [&](int message) { return Refuse(out, 199, kFieldTranslation, message, &field); };
    if (text.empty()) return refuse(19);
    // 131 characters still pass; 132 are refused.
    if (text.size() >= 132) return refuse(20);
    // Has to precede the next test: half-width katakana are single-byte, so that test would let
    // them through.
    if (std::any_of(text.begin(), text.end(), IsHalfWidthKatakana)) return refuse(21);
    if (!std::all_of(text.begin(), text.end(), IsSingleByte)) return refuse(22);
    if (text.find_first_of(u"{}()/\\;") != std::u16string_view::npos) return refuse(23);
    // The characters have passed the single-byte test by now, so lengths in bytes are the
    // half-width lengths the message speaks of.
    const std::string bytes = WideToMultiByte(kShiftJISCodePage, text);
    if (bytes.find(' ') == std::string::npos) {
        if (bytes.size() >= 40) return refuse(24);
    } else {
        std::size_t start = 0;
        // Measures each stretch between spaces. For "a" followed by a space and forty letters, the
        // first word runs from 0 to 1 and passes; the second runs from 2 to 42, is 40 long and is
        // refused. Doubled or trailing spaces give words of length 0, which pass. The exit stands
        // after the length test so that the last word is measured too.
        for (;;) {
            const std::size_t space = bytes.find(' ', start);
            const std::size_t end = space == std::string::npos ? bytes.size() : space;
            if (end - start > 39) return refuse(24);
            if (space == std::string::npos) break;
            start = space + 1;
        }
    }
    return true;
}

// For the caller that has searched the dictionary: no search happens here, the outputs are just
// filled in. Being static, it needs no editor helper.
bool EntryValidationRules::ReportDuplicateEntry(ValidationOutputs& out) {
    return RefuseHeadword(out, 25);
}

bool EntryValidationRules::ReportDuplicateCheckFailure(ValidationOutputs& out) {
    return RefuseHeadword(out, 26);
}

// Asks the helper which values the attribute may have for this headword and part of speech, and
// requires the entry's value to be among them. An attribute that was not set is refused in the
// same way: 見る without 種類 gets message 18.
bool EntryValidationRules::CheckSourceAttribute(IDispatch* entry, std::u16string_view attribute,
                                                ValidationOutputs& out) const {
    const std::u16string headword = Headword(entry);
    const std::u16string value = SourceAttribute(entry, attribute);
    const std::u16string pos = PartOfSpeech(entry);
    // A missing helper is a failure of the setup and not of the entry, so it throws.
    if (!helper_) throw HResultError(E_NOINTERFACE);
    BStr text(headword);
    BStr partOfSpeech(pos);
    Variant list;
    ThrowIfFailed(helper_->get_ValidSourceSubPOS(text.get(), partOfSpeech.get(), &list));
    const NameList answers = BstrSafeArrayToStrings(list);
    return Holds(answers, value) || RefuseHeadword(out, 18);
}

// Tests the ending that the verb's own 種類 calls for, so that the user gets a specific message, and
// then leaves it to the helper whether that class suits the headword at all. A missing or unknown
// 種類 matches no branch and is caught by that last check.
bool EntryValidationRules::CheckVerbForm(IDispatch* entry, ValidationOutputs& out) const {
    const std::u16string headword = Headword(entry);
    const std::u16string kind = SourceAttribute(entry, u"種類");
    const std::size_t length = headword.size();
    if (kind == u"五段") {
        if (length <= 1) return RefuseHeadword(out, 2);
        // The nine kana are the possible endings of this class; 書かない ends in い and gets message 3.
        if (std::u16string_view(u"うくぐすつぬぶむる").find(headword.back()) ==
            std::u16string_view::npos)
            return RefuseHeadword(out, 3);
    } else if (kind == u"一段") {
        if (length <= 1) return RefuseHeadword(out, 4);
        if (headword.back() != u'る') return RefuseHeadword(out, 5);
        // The character before る; the length test above guarantees that it exists.
        const char16_t stem = headword[length - 2];
        // Hiragana must be one of the listed kana, so ぴる is refused with message 6. Katakana, as
        // in ミる, gets its own message. A kanji such as 見 falls through all the branches, since its
        // reading cannot be told from the character.
        if (IsHiragana(stem)) {
            if (std::u16string_view(u"いきしちにひみりぎじぢびえけせてねへめれげぜでべ")
                    .find(stem) == std::u16string_view::npos)
                return RefuseHeadword(out, 6);
        } else if (IsFullWidthKatakana(stem)) {
            return RefuseHeadword(out, 7);
        } else if (IsAsciiLetterOrDigit(stem) || IsHalfWidthKatakana(stem)) {
            return RefuseHeadword(out, 8);
        }
    } else if (kind == u"サ変") {
        // Something must stand before する, so する alone and 勉強 are both refused here, and a longer
        // word is judged by its ending.
        if (length <= 2) return RefuseHeadword(out, 9);
        if (!EndsWith(headword, u"する")) return RefuseHeadword(out, 10);
    } else if (kind == u"カ変") {
        // With two characters or fewer, the kanji form 来る is the one headword that passes; くる
        // alone gets message 11. Longer words may end in either spelling, as やってくる does.
        if (length <= 2) {
            if (headword != u"来る") return RefuseHeadword(out, 11);
        } else if (!EndsWith(headword, u"くる") && !EndsWith(headword, u"来る")) {
            return RefuseHeadword(out, 12);
        }
    }
    return CheckSourceAttribute(entry, u"種類", out);
}

bool EntryValidationRules::CheckUDEntry(IDispatch* entry, ValidationOutputs& out) const {
    // Clears what an earlier refusal may have left in a reused object. The three numbers are not
    // reset, so they mean something just when the answer is false.
    out.whichInflection.clear();
    out.miscData.clear();
    out.messages.clear();
    const std::u16string headword = Headword(entry);
    // This refusal and the next one carry a code but no text.
    if (headword.empty()) return Refuse(out, 162, kFieldHeadword);
    // One single-byte character anywhere is enough: both "a" and 猫ｱ are refused. The form rules
    // below can thus count on full-width headwords.
    if (std::any_of(headword.begin(), headword.end(), IsSingleByte))
        return Refuse(out, 126, kFieldHeadword);
    // 39 characters pass, 40 do not.
    if (headword.size() >= 40) return RefuseHeadword(out, 1);

    const std::u16string pos = PartOfSpeech(entry);
    bool passed = false;
    if (pos == u"Noun" || pos == u"SahenNoun") {
        passed = CheckSourceAttribute(entry, u"意味", out);
        // A SahenNoun needs both translations. The else branch belongs to this test, so it takes
        // the plain noun whose 意味 was accepted.
        if (passed && pos == u"SahenNoun")
            passed = CheckTranslationField(Translation(entry, 0), kEnglishNoun, out) &&
                     CheckTranslationField(Translation(entry, 1), kEnglishVerb, out);
        else if (passed)
            passed = CheckTranslationField(Translation(entry, 0), kEnglish, out);
    } else if (pos == u"ProperNoun" || pos == u"Function") {
        passed = CheckSourceAttribute(entry, pos == u"Function" ? u"修飾" : u"種類", out) &&
                 CheckTranslationField(Translation(entry, 0), kEnglish, out);
    } else if (pos == u"Verb") {
        passed = CheckVerbForm(entry, out) &&
                 CheckTranslationField(Translation(entry, 0), kEnglish, out);
    } else if (pos == u"Adjective" || pos == u"Nominal Adjective") {
        passed = (pos == u"Adjective" ? CheckAdjectiveForm(headword, out)
                                      : CheckNominalAdjectiveForm(entry, headword, out)) &&
                 CheckTranslationField(Translation(entry, 0), kEnglish, out);
        // The adverb form may be left empty, but if given it must meet the same text rules as the
        // main translation.
        if (passed) {
            const std::u16string adverb = Translation(entry, 1);
            if (!adverb.empty()) passed = CheckTranslationField(adverb, kAdverbForm, out);
        }
    } else if (pos == u"Adverb" || pos == u"Determiner" || pos == u"Counting Suffix") {
        passed = CheckTranslationField(Translation(entry, 0), kEnglish, out);
    } else {
        // A part of speech with no branch of its own is refused with the part-of-speech field,
        // before the helper is asked about it.
        return Refuse(out, 154, kFieldSourcePOS);
    }
    if (!passed) return false;

    // The headword is read again here because the nominal adjective rule may have rewritten it:
    // the helper must be asked about 静かだ, not 静かな. Coming last, this test lets an entry with a
    // wrong ending get the message about its ending first.
    const NameList valid = ReadListAt<IDictionaryBrowsing_JEUDEditorHelper>(
        helper_, &IDictionaryBrowsing_JEUDEditorHelper::get_ValidSourcePOS, Headword(entry));
    return Holds(valid, pos) || RefuseHeadword(out, 17);
}

}  // namespace je
