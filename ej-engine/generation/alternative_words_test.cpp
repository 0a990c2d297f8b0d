/*
 * Runs the alternative-word list and the case particle adjustment against a small temporary
 * dictionary. The fixture fills it with readings of "write", and Build constructs a list and
 * collects what the list reports. The tests hand reported pairs back to the list to inflect, learn
 * or switch them, and one carries the inflected text on into a sentence. Literals are UTF-8 and
 * pass through Sjis and Utf8 at the borders, because the list works in Shift-JIS.
 */
#include "ej-engine/generation/alternative_words.h"

#include <gtest/gtest.h>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/dictionary/dictionary_test_support.h"
#include "ej-engine/generation/case_particle.h"
#include "ej-engine/japanese-forms/japanese_code.h"
#include "ej-engine/parse/category_classes.h"
#include "platform/win32/codepage.h"

namespace ej {
namespace {

std::string Sjis(const char* utf8) { return WideToMultiByte(kShiftJISCodePage, Utf8ToUtf16(utf8)); }
std::string Utf8(const std::string& sjis) {
    return Utf16ToUtf8(MultiByteToWide(kShiftJISCodePage, sjis));
}

constexpr int kKuVerb = 34;  // 書く: stem code 書k

// A translation as the dictionary stores it, the stem without its ending: 描k of class 34 comes out
// as 描く, 描いた or 描かない. ParseParticle later reads the specification; where it is empty, を is
// assumed.
struct Translation {
    const char* code;  // UTF-8 with romaji
    int conjugationClass = kKuVerb;
    const char* specification = "";
};
struct Reading {
    const char* category;
    std::vector<Translation> translations;
    const char* attached = "";  // an English word that goes with the headword
};

// Gives the grammar symbol index that SetPOSCode stores, while TagCode gives the POS tag code that
// target word records carry; the two numberings must not be mixed. The name has to be a known
// category, because the lookup result is dereferenced at once.
std::uint32_t Category(const char* name) { return *FindCategory(name); }
std::uint32_t TagCode(const char* name) {
    return static_cast<std::uint32_t>(POSTagCode(static_cast<int>(Category(name))));
}

// One headword of a small dictionary with its readings and translations.
void AddEntry(const Dictionary_EX& dictionary, const std::string& headword,
              const std::vector<Reading>& readings) {
    const Entry_EX entry = dictionary.rep()->AddEntry(headword);
    for (const Reading& reading : readings) {
        // Each reading gets its own fine part of speech even when the category repeats, so the two
        // VT01 readings of "write" stay apart and "down" belongs to one of them.
        const FinePOS_EX f = entry.AddFinePOS();
        f.rep().SetPOSCode(f.key(), static_cast<std::uint16_t>(Category(reading.category)));
        f.rep().SetFeatureStrings(f.key(), {"", reading.attached, ""});
        for (const Translation& t : reading.translations) {
            const Paraphrase_EX p = f.AddParaphrase();
            p.rep().SetParaphraseText(p.key(), SjisToCode(Sjis(t.code), true));
            // The dictionaries store a class as its index among the Japanese class names.
            p.rep().SetJapaneseConjugationClass(p.key(), LookupJConjClassIndex(t.conjugationClass));
            p.rep().SetParaphraseNote(p.key(), t.specification);
        }
    }
}

// "write" as a verb with three translations, a noun reading and a phrasal reading.
struct WriteFixture {
    Dictionary_EX dictionary = MakeTemporary({}, 1);
    DictionarySetup setup;
    TargetWordRecord current;
    std::vector<ReportedAlternative> reported;

    WriteFixture() {
        AddEntry(dictionary, "write",
                 {{"VT01",
                   {{"書k"},
                    {"記入suる", 0},
                    {"描k", kKuVerb, "(OBJ +ni:PostP)"},
                    {"置k", kKuVerb, "(OBJ +kara:PostP)"},
                    {"記入suる", 0}}},
                  {"N", {{"書き物", 0}}},
                  {"VT01", {{"書留mer", 35}}, "down"}});
        setup.dictionaries = {dictionary};
        setup.alphanumericWidthOption = 2;
        current.targetPOS = kKuVerb;
        current.dictionaryWordLength = 3;  // 書k
        current.sourcePOS = TagCode("VT01");
    }
    // The callback runs inside the constructor and the list has no member to keep it in, so
    // reported is complete on return and later calls on the list do not change it. Change current
    // before calling this.
    AlternativeWordList Build(const char* currentWord, const char* source = "write") {
        reported.clear();
        return AlternativeWordList(
            source, Sjis(currentWord), current, setup,
            [&](ReportedAlternative a) { reported.push_back(std::move(a)); });
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const ReportedAlternative& a : reported) texts.push_back(Utf8(a.text));
        return texts;
    }
};

// The reference points into reported, so it lasts only until the next Build clears that vector;
// copy the pair to keep it longer.
const AlternativeHandlePair& PairOf(const std::vector<ReportedAlternative>& reported,
                                    const char* text) {
    for (const ReportedAlternative& a : reported) {
        if (Utf8(a.text) == text) return a.pair;
    }
    throw std::logic_error("not reported");
}

TEST(AlternativeWords, TheCurrentWordComesFirstThenTheOthersInTextOrder) {
    // After the current word the expected order is that of the Shift-JIS bytes. In Unicode order 描
    // (U+63CF) would come before 置 (U+7F6E).
    WriteFixture fixture;
    const AlternativeWordList list = fixture.Build("書いた");
    // The noun reading and the phrasal "write down" are not offered; the two
    // same-text translations become one record that carries both.
    EXPECT_EQ(fixture.Texts(), (std::vector<std::string>{"書く", "記入する", "置く", "描く"}));
    EXPECT_EQ(Utf8(list.CurrentBaseForm()), "書く");
    for (const AlternativeRecord& record : list.Alternatives()) {
        if (Utf8(record.text) == "記入する") {
            EXPECT_EQ(record.merged.size(), 1u);
        }
    }
    EXPECT_EQ(fixture.reported[0].dictionaryNumber, 1);
    EXPECT_FALSE(fixture.reported[0].userDictionary);
    EXPECT_EQ(fixture.reported[0].sourceForm.kind, 4u);

    // A word of class SUPPRESS gets nothing.
    fixture.current.targetPOS = 2;
    fixture.Build("書いた");
    EXPECT_TRUE(fixture.reported.empty());
}

TEST(AlternativeWords, AChosenWordTakesTheSentencesFormAndItsOwnParticle) {
    WriteFixture fixture;
    const AlternativeWordList list = fixture.Build("書いた");
    std::vector<AlternativeHandlePair> pairs;
    for (const ReportedAlternative& a : fixture.reported) pairs.push_back(a.pair);

    // 手紙 を 書いた 。 — the alternative-words object puts the inflected
    // choice in place of the word, then asks for the particle.
    struct Step {
        const char* choice;
        const char* inflected;
        const char* sentence;
        std::uint32_t periodStart;
    };
    // The steps build on each other: を becomes に, に becomes から, and から goes back to を because 書く
    // has no specification. The period moves from 6 to 7 and back, since から is one unit longer
    // than the others.
    const Step steps[] = {
        {"描く", "描いた", "手紙に描いた。", 6},
        {"置く", "置いた", "手紙から置いた。", 7},
        {"書く", "書いた", "手紙を書いた。", 6},
    };
    std::u16string sentence = Utf8ToUtf16("手紙を書いた。");
    std::vector<TargetWordEntry> words = {
        {0, 0, TagCode("N")}, {3, kKuVerb, TagCode("VT01")}, {6, 0, 0}};
    std::string currentWord = Sjis("書いた");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.choice);
        const AlternativeHandlePair& chosen = PairOf(fixture.reported, step.choice);
        // The form is taken from the original 書いた in every step, not from the previous choice, so
        // it matches the unchanged record in current.
        const InflectedAlternative inflected =
            list.InflectChoice(Sjis("書いた"), fixture.current, &chosen);
        ASSERT_TRUE(inflected.text);
        EXPECT_EQ(Utf8(*inflected.text), step.inflected);
        const std::u16string oldWord = MultiByteToWide(kShiftJISCodePage, currentWord);
        const std::u16string newWord = MultiByteToWide(kShiftJISCodePage, *inflected.text);
        sentence.replace(words[1].start, oldWord.size(), newWord);
        // AdjustCaseParticle expects offsets that already allow for the new word. A shorter word
        // would also work, as the unsigned difference wraps; here all the words have three units
        // and the change is 0.
        words[2].start += static_cast<std::uint32_t>(newWord.size() - oldWord.size());
        currentWord = *inflected.text;
        AdjustCaseParticle(sentence, words, pairs, chosen, 1);
        EXPECT_EQ(Utf16ToUtf8(sentence), step.sentence);
        EXPECT_EQ(words[2].start, step.periodStart);
    }
    // A source word outside the governing list leaves the sentence alone.
    words[1].sourcePOS = TagCode("N");
    AdjustCaseParticle(sentence, words, pairs, PairOf(fixture.reported, "描く"), 1);
    EXPECT_EQ(Utf16ToUtf8(sentence), "手紙を書いた。");
}

TEST(AlternativeWords, ParticleOfASpecification) {
    // The last group counts unless it is the DEL03 one, in which case the group before it does.
    // Nothing is returned when no group is left, the + or = sign is absent, the case name is not
    // an accepted one (Dat), or the parenthesis is not closed.
    const struct {
        const char* specification;
        const char* particle;
    } cases[] = {
        {"", ""},
        {"(OBJ +ni:PostP)", "ni"},
        {"(SUBJ =ga:Nom) (OBJ +wo:Acc)", "wo"},
        {"(OBJ +ni:PostP) (DEL03 : = PREP)", "ni"},
        {"(DEL03 PREP)", ""},
        {"(OBJ ni:PostP)", ""},
        {"(OBJ +ni:Dat)", ""},
        {"(OBJ +de:PostP", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseParticle(c.specification), c.particle) << c.specification;
    EXPECT_TRUE(IsGoverningPOS(TagCode("VT01")));
    EXPECT_FALSE(IsGoverningPOS(TagCode("N")));
}

TEST(AlternativeWords, LearningRaisesTheWeightAndDisablingMarksEveryMergedTranslation) {
    WriteFixture fixture;
    AlternativeWordList list = fixture.Build("書いた");
    DictionaryLearningInterface_* learning = fixture.dictionary.GetLearningInterface(false);
    auto weightOf = [&](const AlternativeHandlePair& pair) -> std::optional<float> {
        float weight = 0;
        if (!learning->GetWeight(pair.finePOS, pair.paraphrase, weight)) return std::nullopt;
        return weight;
    };
    const AlternativeHandlePair drawn = PairOf(fixture.reported, "描く");
    list.LearnChoice(drawn);
    EXPECT_FLOAT_EQ(*weightOf(drawn), 0.0025f);
    learning->Learn(drawn.finePOS, drawn.paraphrase, -1.0f);
    list.LearnChoice(drawn);
    // Both expected weights fit w + 0.0025 * (1 - w): from 0 that gives 0.0025, and from -1 it
    // gives -1 + 0.005 = -0.995.
    EXPECT_FLOAT_EQ(*weightOf(drawn), -0.995f);

    const AlternativeRecord* entered = nullptr;
    for (const AlternativeRecord& record : list.Alternatives()) {
        if (Utf8(record.text) == "記入する") entered = &record;
    }
    ASSERT_NE(entered, nullptr);
    ASSERT_EQ(entered->merged.size(), 1u);
    list.Enable(entered->handle, false);
    EXPECT_EQ(weightOf(entered->handle), -1.0f);
    EXPECT_EQ(weightOf(entered->merged[0]), -1.0f);
    // The next list reads the choice back.
    fixture.Build("書いた");
    // 描く still has the weight -0.995 here and must count as enabled; the -1.0 that Enable wrote is
    // what switches 記入する off.
    for (const ReportedAlternative& a : fixture.reported)
        EXPECT_EQ(a.enabled, Utf8(a.text) == "記入する" ? 0u : 1u) << Utf8(a.text);
    list.Enable(entered->handle, true);
    // Checks that no weight is stored any more; a stored 0.0 would fail, because the optional
    // would hold a value.
    EXPECT_FALSE(weightOf(entered->handle));
    EXPECT_FALSE(weightOf(entered->merged[0]));
}

TEST(AlternativeWords, AnotherOccurrenceMatchesByItsSourceAndDictionaryForm) {
    WriteFixture fixture;
    AlternativeWordList list = fixture.Build("書いた", "Write");
    EXPECT_TRUE(list.WordPairMatches("write", Sjis("書いた"), fixture.current, false, false));
    EXPECT_FALSE(list.WordPairMatches("write", Sjis("書いた"), fixture.current, false, true));
    EXPECT_FALSE(list.WordPairMatches("read", Sjis("書いた"), fixture.current, false, false));
    // Another form of the same word is remembered for inflecting a choice there.
    EXPECT_TRUE(list.WordPairMatches("Write", Sjis("書かない"), fixture.current, false, true));
    // 書いた has been through Build and a successful match but counts once; 書かない is the second form.
    EXPECT_EQ(list.WordForms().currentWordForms.size(), 2u);
    const AlternativeHandlePair drawn = PairOf(fixture.reported, "描く");
    EXPECT_EQ(Utf8(*list.InflectChoice(Sjis("書かない"), fixture.current, &drawn).text),
              "描かない");
    // Another dictionary word only with matchAnyTranslation.
    EXPECT_FALSE(list.WordPairMatches("Write", Sjis("描いた"), fixture.current, false, false));
    // The record made for 書いた also fits 描いた, because 描k has the same class and the same three-byte
    // length.
    EXPECT_TRUE(list.WordPairMatches("Write", Sjis("描いた"), fixture.current, true, false));
    TargetWordRecord noun = fixture.current;
    noun.targetPOS = 0;
    EXPECT_FALSE(list.ClassKindAgrees(noun, false));
    EXPECT_TRUE(list.ClassKindAgrees(noun, true));
}

}  // namespace
}  // namespace ej
