/*
 * Checks the user dictionary from its stored file up to the interfaces that callers ask it for.
 * The helpers build entry groups, the fixture adds them to a file in a temporary directory, and a
 * dictionary made over that file answers lookups, walks and learning. The tests reach the same
 * entries by several routes (the file object, the dictionary, its rep or a second open of the
 * file) and compare what they show. The file object is shared, so a change made through it after
 * the dictionary exists must show in later lookups. Statistics have to be switched on before the
 * learning interface is asked for.
 */
#include "ej-engine/dictionary/ud_dictionary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/dictionary/dictionary_test_support.h"
#include "ej-engine/dictionary/semantic_categories.h"
#include "ej-engine/japanese-forms/dictionary_code.h"
#include "platform/com/hresult_error.h"
#include "platform/win32/errors.h"
#include "platform/win32/file_fault_for_tests.h"
#include "platform/win32/temp_dir_for_tests.h"

namespace ej {

namespace {

using win32::testing::FailEachStepInTurn;
using win32::testing::ScopedFileFault;
using win32::testing::TempDir;
using Group = UDEntryInOSS_EX;

// Fills the form slots in list order, so a form's place in the list is the FormIndex that lookups
// report: "taking off", given fifth, is form 4. A short or empty list leaves the later slots
// empty.
Group Verb(int subtype, std::initializer_list<const char16_t*> forms) {
    Group g;
    g.SourcePOS = Group::Verb;
    g.VerbSubType = subtype;
    int i = 0;
    for (const char16_t* form : forms) g.SourceInflection[i++] = form;
    g.TranslationBaseForm = u"\u8D70\u308B";  // 走る: one way to conjugate, no pattern
    // The group is asked how many postpositions it needs only once its part of speech and subtype
    // are set, and just that many are filled, up to two.
    if (g.GetRequiredPostpositionCount() > 0) g.Postposition[0] = u"\u3092";
    if (g.GetRequiredPostpositionCount() > 1) g.Postposition[1] = u"\u306B";
    return g;
}

// The singular goes to slot 0 and the plural to slot 1, which stays empty when no plural is given.
// Two nouns with the same singular are told apart by plural and translation, as with the two
// "bass" groups below.
Group Noun(const std::u16string& singular, const std::u16string& plural = {},
           const std::u16string& translation = u"\u8A33") {
    Group g;
    g.SourcePOS = Group::Noun;
    g.SourceInflection[0] = singular;
    g.SourceInflection[1] = plural;
    g.TranslationBaseForm = translation;
    return g;
}

// Fills slot 0 alone, so an adverb adds a single form.
Group Adverb(const std::u16string& word) {
    Group g;
    g.SourcePOS = Group::Adverb;
    g.SourceInflection[0] = word;
    g.TranslationBaseForm = u"\u901F\u304F";
    return g;
}

// Pairs each text with its form slot, since texts alone cannot tell apart the two forms of a noun
// whose plural equals its singular. The cast to a reference throws std::bad_cast if an entry
// belongs to another kind of dictionary.
std::vector<std::pair<std::string, int>> HeadwordsAndForms(ForwardIterator<Entry_EX> it) {
    std::vector<std::pair<std::string, int>> found;
    for (; !it.AtEnd(); it.Next()) {
        const Entry_EX entry = it.Current();
        found.emplace_back(entry.GetText(),
                           dynamic_cast<EntryRep_EX_50UserDict&>(*entry.rep()).FormIndex());
    }
    return found;
}

// GoogleTest makes a new fixture for each test, so every test starts with its own directory and an
// empty file.
class UDDictionaryTest : public ::testing::Test {
  protected:
    UDDictionaryTest() : file_(UDFileObject::Open((dir_ / "user.ZPUEJ").string(), true)) {}

    // The groups are in the file before the dictionary is made. A second call within one test adds
    // to the same file, so groups left from earlier are still there.
    Dictionary_EX Open(std::initializer_list<Group> groups, bool modifiable = true) {
        for (const Group& g : groups) file_->AddEntry(g);
        return CreateUserDictionary(file_, modifiable);
    }
    // An unknown name gives null, and dynamic_cast hands null on, as it does for an object of the
    // wrong type. Callers therefore check the pointer before using it.
    template <class I>
    I* Interface(const Dictionary_EX& d, const char* name) {
        return dynamic_cast<I*>(d.rep()->GetInterface(name));
    }

    // Must stay declared before file_: members are destroyed in reverse order, so the fixture lets
    // go of the file before the directory object is destroyed.
    TempDir dir_;
    std::shared_ptr<UDFileObject> file_;
};

TEST_F(UDDictionaryTest, DictionaryOperations) {
    const Dictionary_EX d = Open({}, false);
    EXPECT_EQ(d.GetNumber(), 10000);
    EXPECT_TRUE(d.GetCategorySet().IsEmpty());
    // The flag belongs to the dictionary and not to the file object: two dictionaries over the
    // same file_ report different values.
    EXPECT_FALSE(d.rep()->IsModifiable());
    EXPECT_TRUE(CreateUserDictionary(file_, true).rep()->IsModifiable());
    using NotSupported = NotSupportedOnDictionary<Dictionary_EX>;
    // Entries are added and deleted through the file object; the dictionary's own editing calls
    // throw.
    EXPECT_THROW(d.rep()->AddEntry("x"), NotSupported);
    EXPECT_THROW(d.rep()->RemoveEntry(Entry_EX()), NotSupported);
    EXPECT_THROW(d.rep()->FindEntry(Entry_EX()), NotSupported);
    EXPECT_THROW(d.rep()->SetCategorySet({}), NotSupported);
    EXPECT_EQ(d.rep()->GetInterface("CannotBeginSentInterface_"), nullptr);
    EXPECT_EQ(d.GetCannotBeginSentInterface(), nullptr);
    EXPECT_NE(d.GetLowerCaseWordsInterface(), nullptr);
    // Statistics have not been switched on for this dictionary, so there is no learning interface,
    // even when it is asked for with true.
    EXPECT_EQ(d.GetLearningInterface(true), nullptr);
    EXPECT_EQ(d.rep()->GetInterface("DictionaryLearningInterface"), nullptr);

    // SetStatisticsEnabled accepts any Dictionary_EX and learns only by a cast that the rep is of
    // another kind, hence std::bad_cast.
    Dictionary_EX other = MakeTemporary();
    EXPECT_THROW(DictionaryRep_EX_50UserDict::SetStatisticsEnabled(other, true), std::bad_cast);

    // Made without a file object, the dictionary refuses what needs one.
    const Dictionary_EX none = CreateUserDictionary(nullptr, true);
    EXPECT_THROW(none.LookupString("x"), HResultError);
}

TEST_F(UDDictionaryTest, LookupMatchesFormsByTheirKeys) {
    // The subtype decides what the key is. With subtype 2 the verb alone is the headword, so "take
    // off" is found under "take" and not as a phrase. With subtype 7 the whole phrase is kept, so
    // "give in" is found and "give" is not.
    const Dictionary_EX d = Open({
        Verb(2, {u"take off", u"takes off", u"took off", u"taken off", u"taking off"}),
        Verb(7, {u"give in", u"gives in", u"gave in", u"given in", u"giving in"}),
        Noun(u"cat", u"cats"),
        Adverb(u"fast"),
    });
    using Found = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(HeadwordsAndForms(d.LookupString("take")), (Found{{"take", 0}}));
    // Keys ignore letter case, while the text comes back as it was stored: "TAKING" finds
    // "taking", form 4.
    EXPECT_EQ(HeadwordsAndForms(d.LookupString("Take")), (Found{{"take", 0}}));
    EXPECT_EQ(HeadwordsAndForms(d.LookupString("TAKING")), (Found{{"taking", 4}}));
    EXPECT_TRUE(HeadwordsAndForms(d.LookupString("take off")).empty());
    EXPECT_EQ(HeadwordsAndForms(d.LookupString("give in")), (Found{{"give in", 0}}));
    EXPECT_EQ(HeadwordsAndForms(d.LookupString("cats")), (Found{{"cats", 1}}));
    EXPECT_TRUE(HeadwordsAndForms(d.LookupString("give")).empty());

    // Keys longer than the word are announced.
    CountingCallback longer;
    // Four forms begin with "gi" ("give in", "gives in", "given in", "giving in"), yet the count
    // goes up by one: the call says that longer keys exist, not how many.
    d.LookupString("gi", &longer);
    EXPECT_EQ(longer.calls, 1);
    d.LookupString("cat", &longer);
    EXPECT_EQ(longer.calls, 2);  // "CATS" follows
    d.LookupString("fast", &longer);
    EXPECT_EQ(longer.calls, 2);
}

// The walk of the rewriting dictionaries takes the entries all at once: the
// same entries, in the same order, and the same calls of the callback.
TEST_F(UDDictionaryTest, AppendEntriesFindsWhatLookupFinds) {
    const Dictionary_EX d = Open({
        Verb(2, {u"take off", u"takes off", u"took off", u"taken off", u"taking off"}),
        Noun(u"cat", u"cats"),
        Noun(u"bass", u"bass"),
        Noun(u"bass", u"basses", u"\u9C78"),
        Adverb(u"fast"),
    });
    // Covers changed case, a phrase whose key is only its verb, a bare prefix, equal headwords in
    // two groups, a word that runs on past a key, an absent word and the empty string.
    for (const char* word : {"take", "TAKES", "take off", "cat", "Cats", "ca", "bass", "basses",
                             "fast", "fastest", "dog", ""}) {
        // New counters for each word make the two routes agree word by word and not merely in
        // total.
        CountingCallback byLookup, byAppend;
        const auto looked = HeadwordsAndForms(d.LookupString(word, &byLookup));
        std::vector<Entry_EX> appended;
        d.rep()->AppendEntries(word, std::strlen(word), &byAppend, appended);
        std::vector<std::pair<std::string, int>> found;
        for (const Entry_EX& e : appended)
            found.emplace_back(e.GetText(),
                               dynamic_cast<EntryRep_EX_50UserDict&>(*e.rep()).FormIndex());
        EXPECT_EQ(found, looked) << word;
        EXPECT_EQ(byAppend.calls, byLookup.calls) << word;
    }
    // Both forms of the first bass, then the second's singular.
    std::vector<Entry_EX> basses;
    d.rep()->AppendEntries("bass", 4, nullptr, basses);
    // The first group matches with forms 0 and 1, the second only with its singular, since its
    // plural is "basses": three entries. The assertion stops the test before the indexing below
    // could run past the end.
    ASSERT_EQ(basses.size(), 3u);
    EXPECT_TRUE(basses[0].rep()->IsSameEntry(basses[1].rep()));
    EXPECT_FALSE(basses[0].rep()->IsSameEntry(basses[2].rep()));
}

TEST_F(UDDictionaryTest, RepeatedLookupFindsTheSameEntries) {
    const Dictionary_EX d = Open({Adverb(u"fast"), Noun(u"dog", u"dogs")});
    // Asked several times so that an answer remembered from an earlier round is compared too.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(Texts(d.LookupString("fast")), std::vector<std::string>{"fast"}) << round;
    }
    // The miss has to come before the entry is added: a remembered empty answer would then show up
    // in the next lookup.
    EXPECT_TRUE(Texts(d.LookupString("slow")).empty());
    // The remembered lookup does not hide what the file gained since.
    file_->AddEntry(Adverb(u"slow"));
    EXPECT_EQ(Texts(d.LookupString("slow")), std::vector<std::string>{"slow"});
    EXPECT_EQ(Texts(d.LookupString("slow")), std::vector<std::string>{"slow"});
}

// Lookups turn away words that begin no key before searching; keys that come
// or go later, from this open or another, must still be answered rightly.
TEST_F(UDDictionaryTest, LookupsFollowTheKeysAsTheyComeAndGo) {
    // The first noun is half-width katakana, stored as UTF-16 and looked up below by its two
    // Shift-JIS bytes, B1 B2.
    const Dictionary_EX d = Open({Noun(u"\uFF71\uFF72"), Noun(u"Zebra", u"Zebras")});
    CountingCallback longer;
    // Half-width katakana are converted before the filter sees them.
    EXPECT_EQ(Texts(d.LookupString("\xB1\xB2")), std::vector<std::string>{"\xB1\xB2"});
    EXPECT_EQ(Texts(d.LookupString("zEBRA", &longer)), std::vector<std::string>{"Zebra"});
    // "ZEBRAS" runs on past "ZEBRA", which gives the one call. The two words below share a start
    // with a key without being the start of one, so they find nothing and the count stays at 1.
    EXPECT_EQ(longer.calls, 1);
    EXPECT_TRUE(Texts(d.LookupString("zebu", &longer)).empty());
    EXPECT_TRUE(Texts(d.LookupString("\xB1\xB1", &longer)).empty());
    EXPECT_EQ(longer.calls, 1);

    // Many more keys than the dictionary held when it was first looked in.
    std::vector<std::u16string> words;
    // Makes 26 x 12 = 312 words, from "qaaxy" to "qzlxy". Each is added with a plural, so the file
    // gains 624 forms.
    for (char16_t a = u'a'; a <= u'z'; ++a) {
        for (char16_t b = u'a'; b <= u'l'; ++b) words.push_back({u'q', a, b, u'x', u'y'});
    }
    for (const auto& word : words) file_->AddEntry(Noun(word, word + u"s"));
    for (const auto& word : words) {
        // Narrowing character by character works here because the words are plain ASCII letters.
        const std::string narrow(word.begin(), word.end());
        EXPECT_EQ(Texts(d.LookupString(narrow + "S")), std::vector<std::string>{narrow + "s"});
        // Three letters such as "qab" begin the two forms of one word only, so each of these
        // lookups adds exactly one call: 1 + 312 = 313 in the end.
        d.LookupString(narrow.substr(0, 3), &longer);
    }
    EXPECT_EQ(longer.calls, 1 + static_cast<int>(words.size()));
    // The group to delete is built anew with the same contents; the object that was added is not
    // needed.
    file_->DeleteEntry(Noun(u"Zebra", u"Zebras"));
    EXPECT_TRUE(Texts(d.LookupString("zebra")).empty());

    // Another open's entry shows once this open edits the file.
    UDFileObject::Open((dir_ / "user.ZPUEJ").string(), false)->AddEntry(Noun(u"yak"));
    file_->AddEntry(Noun(u"gnu"));
    EXPECT_EQ(Texts(d.LookupString("yak")), std::vector<std::string>{"yak"});
}

TEST_F(UDDictionaryTest, LookupIteratorsCopyIndependently) {
    const Dictionary_EX d = Open({Noun(u"bass", u"bass"), Noun(u"bass", u"basses", u"\u9C78")});
    ForwardIterator<Entry_EX> first = d.LookupString("bass");
    // Copied before the first iterator is walked. If the two shared a position, the copy could
    // come up short; both must show all three matching forms.
    ForwardIterator<Entry_EX> copy = first;
    const std::vector<std::string> all = Texts(first);
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(Texts(copy), all);
}

TEST_F(UDDictionaryTest, LookupsAndLearningFromSeveralThreads) {
    const Dictionary_EX d = Open({Adverb(u"fast"), Adverb(u"faster"), Noun(u"dog", u"dogs")});
    DictionaryRep_EX_50UserDict::SetStatisticsEnabled(d, true);
    DictionaryLearningInterface_* learning = d.GetLearningInterface(true);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i) {
                // The threads start at different words, so hits and misses overlap: "fast" and
                // "dogs" have one entry each, while "fas" only begins longer keys and finds none.
                const char* word = (i + t) % 3 == 0 ? "fast" : (i + t) % 3 == 1 ? "dogs" : "fas";
                for (const Entry_EX& e : Entries(d.LookupString(word))) {
                    // One thread alone learns, which writes to the file while the others go on
                    // looking up.
                    if (t == 0) {
                        learning->Learn(e.rep()->GetFinePOSes().Current(),
                                        e.rep()->GetParaphrases(0).Current(), 0.5f);
                    }
                }
            }
        });
    }
    // The threads use locals by reference, so they have to end before the checks and before those
    // locals go.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(Texts(d.LookupString("fast")), std::vector<std::string>{"fast"});
    // Learning changes a stored entry in place of adding one, so the count is still that of the
    // three groups.
    EXPECT_EQ(file_->GetEntryCount(), 3u);
}

TEST_F(UDDictionaryTest, InCompositeDictionary) {
    const Dictionary_EX user = Open({Adverb(u"swiftly")});
    Dictionary_EX composite;
    // "swift" is also the start of the user's "swiftly", so each lookup must return just the entry
    // that matches as a whole, from whichever member has it.
    composite.InitComposite({MakeTemporary({"swift"}), user});
    EXPECT_EQ(Texts(composite.LookupString("swiftly")), std::vector<std::string>{"swiftly"});
    EXPECT_EQ(Texts(composite.LookupString("swift")), std::vector<std::string>{"swift"});
}

TEST_F(UDDictionaryTest, LookupPrefix) {
    const Dictionary_EX d = Open({Noun(u"cab", u"cabs"), Noun(u"cat", u"cats"), Adverb(u"dog")});
    // Four keys begin with "CA", and each of them gives both forms of its group: 4 x 2 = 8 texts,
    // with repeats. "dog" lies outside the range.
    EXPECT_EQ(
        Texts(d.rep()->LookupPrefix("ca")),
        (std::vector<std::string>{"cab", "cabs", "cab", "cabs", "cat", "cats", "cat", "cats"}));
    // Every position of the index shows its whole group.
    EXPECT_TRUE(Texts(d.rep()->LookupPrefix("a")).empty());
    // "a" sorts before the first key and "z" after the last, so both ends of the index are tried
    // with a prefix that matches nothing.
    EXPECT_TRUE(Texts(d.rep()->LookupPrefix("z")).empty());
}

TEST_F(UDDictionaryTest, EntryIteratorWalksEveryFormBothWays) {
    // Slots 0, 1 and 3 stay empty. The walk has to pass over them in both directions, and its
    // first entry is slot 2 of the first group.
    Group sparse = Verb(1, {});
    sparse.SourceInflection[2] = u"drove";
    sparse.SourceInflection[4] = u"driving";
    const Dictionary_EX d = Open({sparse, Noun(u"eel", u"eels")});
    std::vector<std::string> forward;
    auto it = d.rep()->BeginEntries();
    EXPECT_TRUE(it.AtBegin());
    for (; !it.AtEnd(); it.Next()) forward.push_back(it.Current().GetText());
    // Within a group the order is that of the slots and not of the alphabet: "drove" (2) comes
    // before "driving" (4).
    EXPECT_EQ(forward, (std::vector<std::string>{"drove", "driving", "eel", "eels"}));
    EXPECT_TRUE(it.SameAs(d.rep()->EndEntries()));

    std::vector<std::string> backward;
    // The end position lies past the last form, so the loop steps back first and reads afterwards.
    for (auto back = d.rep()->EndEntries(); !back.AtBegin();) {
        back.Prev();
        backward.push_back(back.Current().GetText());
    }
    EXPECT_EQ(backward, (std::vector<std::string>{"eels", "eel", "driving", "drove"}));
    // Stepping off either end throws; the iterator does not silently stay where it is.
    EXPECT_THROW(d.rep()->BeginEntries().Prev(), HResultError);
    EXPECT_THROW(d.rep()->EndEntries().Next(), HResultError);

    const Dictionary_EX empty =
        CreateUserDictionary(UDFileObject::Open((dir_ / "empty.ZPUEJ").string(), true), true);
    EXPECT_TRUE(empty.rep()->BeginEntries().SameAs(empty.rep()->EndEntries()));
}

TEST_F(UDDictionaryTest, EntriesOfAGroup) {
    Group ox = Noun(u"Ox", u"Oxen");
    ox.SemanticSlot[0] = u"automatic";
    // "take" and "takes" occur in two groups. In the second one, of subtype 3, "2nd" is the
    // particle and is not part of the headword.
    const Dictionary_EX d = Open({
        Verb(1, {u"take", u"takes", u"took", u"taken", u"taking"}),
        Verb(3, {u"take 2nd", u"takes 2nd"}),
        ox,
    });
    const std::vector<Entry_EX> forms = Entries(d.LookupString("took"));
    ASSERT_EQ(forms.size(), 1u);
    const Entry_EX took = forms[0];
    const Entry_EX take = Entries(d.LookupString("take")).at(0);
    // Entries count as the same when they are forms of one group, and the principal entry is the
    // form in slot 0, so "took" leads to "take".
    EXPECT_TRUE(took.rep()->IsSameEntry(take.rep()));
    EXPECT_EQ(took.rep()->GetPrincipalFinePOS(0).GetEntry().GetText(), "take");
    // The rep offers no pointer to its text; callers take the length and copy the text out.
    EXPECT_EQ(took.rep()->GetTextPointer(), nullptr);
    EXPECT_EQ(took.rep()->GetTextLength(), 4);
    char buffer[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    // Copies exactly the three bytes asked for and adds no terminating zero, which the untouched
    // x's prove.
    took.rep()->CopyText(buffer, 3);
    EXPECT_EQ(std::string(buffer, 6), std::string("too") + "xxx");
    EXPECT_EQ(Texts(MakeVectorIterator(std::vector<Entry_EX>{})).size(), 0u);

    std::vector<std::string> cfs;
    // Gives one item for each form of the group in slot order. The noun below is asked from its
    // plural and still lists the singular first.
    for (auto it = take.rep()->GetCFs(0); !it.AtEnd(); it.Next()) {
        cfs.push_back(it.Current().GetEntry().GetText());
    }
    EXPECT_EQ(cfs, (std::vector<std::string>{"take", "takes", "took", "taken", "taking"}));

    // A transitive verb with particle: headword without it, the particle as
    // the feature word (its first byte a letter).
    const Entry_EX particle = Entries(d.LookupString("takes")).back();
    EXPECT_EQ(particle.GetText(), "takes");
    FeatureStrings features;
    particle.rep()->GetFeatureStrings(features, 0);
    EXPECT_EQ(features[1], "qnd");
    EXPECT_FALSE(particle.rep()->IsSameEntry(take.rep()));
    // A paraphrase cannot be set through the entry, although this dictionary was opened as
    // modifiable.
    EXPECT_THROW(particle.rep()->SetParaphraseText(0, "x"),
                 NotSupportedOnReadOnlyDictionary<Dictionary_EX>);

    // A noun: both forms listed, the singular first; capitalised nouns get
    // the proper-noun case frame.
    const Entry_EX oxen = Entries(d.LookupString("oxen")).at(0);
    std::vector<std::string> nounForms;
    for (auto it = oxen.rep()->GetCFs(0); !it.AtEnd(); it.Next()) {
        nounForms.push_back(it.Current().GetEntry().GetText());
    }
    EXPECT_EQ(nounForms, (std::vector<std::string>{"Ox", "Oxen"}));
    EXPECT_EQ(oxen.rep()->GetPOSCode(0), 22);
    // With the slot set to "automatic" the headword decides: "Ox" gets the proper-noun frame,
    // while the lower-case "bus" of a later test gets the common-noun one.
    CaseSlots slots;
    oxen.rep()->GetCaseSlots(slots, 0);
    EXPECT_EQ(slots, DefaultProperNounCaseFrame().slots);
    EXPECT_EQ(oxen.rep()->GetParaphraseText(0), ToShiftJISOrAnsi(u"\u8A33"));
}

// A user's verb or adjective is stored as the system dictionary's builder stores the same word,
// so that the generation conjugates it as it does the system's words; other words as written.
TEST_F(UDDictionaryTest, ConjugatingTranslationsAreStoredAsTheSystemDictionaryStoresThem) {
    struct Case {
        int kind;
        const char16_t* translation;
        // An inflected form that shows how the translation conjugates; when empty, the class has
        // to follow from the translation alone.
        const char16_t* pattern;
        const char16_t* systemWord;  // the word as the system dictionary's source writes it
        const char* className;
    };
    // The pattern can decide between classes: 書く with 書いた becomes VCk, the same verb with 書った
    // becomes VCik. Verbs such as 走る need none.
    const Case cases[] = {
        {Group::Verb, u"食べる", u"食べた", u"食べる", "VV"},
        {Group::Verb, u"着る", u"", u"着る", "VV"},
        {Group::Verb, u"書く", u"書いた", u"書く", "VCk"},
        {Group::Verb, u"書く", u"書った", u"書く", "VCik"},
        {Group::Verb, u"走る", u"", u"走る", "VCr"},
        {Group::Verb, u"保存する", u"保存した", u"保存する", "Vsu"},
        {Group::Verb, u"問う", u"問うた", u"問う", "VCww"},
        {Group::Verb, u"つくる", u"つくった", u"つくる", "VCr"},
        {Group::Adjective, u"高い", u"", u"高い", "ADJ"},
        {Group::Adjective, u"静かな", u"", u"静か", "NAna"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToShiftJISOrAnsi(c.translation) + " " + ToShiftJISOrAnsi(c.pattern));
        Group g = c.kind == Group::Verb
                      ? Verb(1, {u"zorble", u"zorbles", u"zorbled", u"zorbled", u"zorbling"})
                      : Group{};
        // An adjective fills slot 0 only, so the lookup of "zorbled" below finds nothing to add
        // for it.
        if (c.kind == Group::Adjective) {
            g.SourcePOS = Group::Adjective;
            g.AdjSubtype = 1;
            g.SourceInflection[0] = u"zorble";
        }
        g.TranslationBaseForm = c.translation;
        g.TranslationInflectionPattern = c.pattern;
        ASSERT_NO_THROW(file_->AddEntry(g));
        const Dictionary_EX d = CreateUserDictionary(file_, false);
        // The past forms have categories of their own.
        std::vector<Entry_EX> forms = Entries(d.LookupString("zorble"));
        ASSERT_EQ(forms.size(), 1u);
        // A verb has "zorbled" in slots 2 and 3, so three entries are checked for a verb and one
        // for an adjective.
        for (const Entry_EX& past : Entries(d.LookupString("zorbled"))) forms.push_back(past);
        for (const Entry_EX& form : forms) {
            EXPECT_EQ(form.rep()->GetParaphraseText(0),
                      DictionaryFormToCode(c.systemWord, c.className));
            EXPECT_EQ(form.rep()->GetJapaneseConjugationClass(0), FindJapaneseSymbol(c.className));
            // The stored code and the shown text may differ: 静かな is stored as the code of 静か with
            // class NAna, and inflecting it gives back 静かな.
            EXPECT_EQ(form.rep()->GetInflectedParaphraseText(0), ToShiftJISOrAnsi(c.translation));
        }
        // The cases share the headword "zorble" and one file. Without this the next case would
        // find two entries and fail its size check.
        file_->DeleteEntry(g);
    }
    // Nouns and adverbs stay as the user wrote them, without a class.
    const Dictionary_EX d = Open({Noun(u"zorble", {}, u"たべもの"), Adverb(u"zorbly")});
    const std::pair<const char*, const char16_t*> asWritten[] = {{"zorble", u"たべもの"},
                                                                 {"zorbly", u"\u901F\u304F"}};
    for (const auto& [word, translation] : asWritten) {
        const Entry_EX entry = Entries(d.LookupString(word)).at(0);
        EXPECT_EQ(entry.rep()->GetParaphraseText(0), ToShiftJISOrAnsi(translation));
        // Zero means that the translation has no conjugation class.
        EXPECT_EQ(entry.rep()->GetJapaneseConjugationClass(0), 0);
    }
}

TEST_F(UDDictionaryTest, SemanticSlotsAndLongHeadwords) {
    Group labelled = Noun(u"car");
    labelled.SemanticSlot[0] = u"vehicle";
    Group automatic = Noun(u"bus");
    automatic.SemanticSlot[0] = u"automatic";
    // Comes to 100 x 10 + 3 = 1003 characters, all ASCII and so as many bytes, just over the 1000
    // checked below.
    std::u16string longWord;
    for (int i = 0; i < 100; ++i) longWord += u"abcdefghi ";
    longWord += u"end";
    const Dictionary_EX d = Open({labelled, automatic, Adverb(longWord)});

    CaseSlots slots;
    Entries(d.LookupString("bus")).at(0).rep()->GetCaseSlots(slots, 0);
    EXPECT_EQ(slots, DefaultNounCaseFrame().slots);
    Entries(d.LookupString("car")).at(0).rep()->GetCaseSlots(slots, 0);
    // A label chosen by the user takes the place of the default frame: the first code of the label
    // stands in the first slot.
    EXPECT_EQ(slots[0].codes[0], LookupSemanticLabel("vehicle").at(0));

    // Past the model's lookup limit, the rep still finds it; its text is whole.
    const std::string narrow = ToShiftJISOrAnsi(longWord);
    ASSERT_GT(narrow.size(), 1000u);
    const std::vector<Entry_EX> found =
        Entries(d.rep()->Lookup(narrow.data(), narrow.size(), nullptr));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].GetText(), narrow);
}

TEST_F(UDDictionaryTest, LearnedWeights) {
    Group used = Adverb(u"often");
    used.LearningCount[0] = 3;
    Group many = Adverb(u"always");
    many.LearningCount[0] = 250;
    Group hundred = Adverb(u"never");
    hundred.LearningCount[0] = 100;
    const Dictionary_EX d = Open({used, many, hundred});
    DictionaryRep_EX_50UserDict::SetStatisticsEnabled(d, true);
    DictionaryLearningInterface_* learning = d.GetLearningInterface(true);
    ASSERT_NE(learning, nullptr);

    // Both lambdas hold learning by reference, so they follow the pointer when it is fetched again
    // further down.
    const auto weight = [&](const char* word) {
        const Entry_EX e = Entries(d.LookupString(word)).at(0);
        const FinePOS_EX f = e.rep()->GetFinePOSes().Current();
        // Starts at a value that no check expects, so a call that leaves it untouched is noticed.
        float w = 2.0f;
        EXPECT_TRUE(learning->GetWeight(f, e.rep()->GetParaphrases(0).Current(), w));
        return w;
    };
    const auto learn = [&](const char* word, float w) {
        const Entry_EX e = Entries(d.LookupString(word)).at(0);
        learning->Learn(e.rep()->GetFinePOSes().Current(), e.rep()->GetParaphrases(0).Current(), w);
    };
    EXPECT_NEAR(weight("often"), 1 - std::pow(0.9975, 3), 1e-6);
    EXPECT_EQ(weight("always"), weight("never"));

    learn("often", 1.0f);
    EXPECT_EQ(weight("often"), 1.0f);
    const UDEntryGroup stored = file_->GetIteratorAt(u"often").Current();
    // Once learned, the field holds the weight in steps of 1/2048: 1.0 is stored as 2048 and -0.5
    // as -1024. The 0.3 below gives 614.4, cut to 614, so it reads back slightly smaller.
    EXPECT_EQ(stored->LearningCount[0], 2048);
    EXPECT_EQ(stored->LearningFlags[0] & 0xb, 0xbu);
    learn("often", -0.5f);
    EXPECT_EQ(weight("often"), -0.5f);
    learn("often", 0.3f);
    EXPECT_EQ(weight("often"), 614.0f / 2048);

    const Entry_EX often = Entries(d.LookupString("often")).at(0);
    learning->ResetWeight(often.rep()->GetFinePOSes().Current(),
                          often.rep()->GetParaphrases(0).Current());
    EXPECT_EQ(weight("often"), 0.0f);
    // Resetting one weight leaves the flag bits under this mask set, so the zero counts as
    // learned. ResetAll, further down, clears the flags as well.
    EXPECT_EQ(file_->GetIteratorAt(u"often").Current()->LearningFlags[0] & 0xb, 0xbu);

    // Switching statistics off and on loses nothing.
    learn("always", 0.25f);
    DictionaryRep_EX_50UserDict::SetStatisticsEnabled(d, false);
    EXPECT_EQ(d.GetLearningInterface(false), nullptr);
    DictionaryRep_EX_50UserDict::SetStatisticsEnabled(d, true);
    // The interface is null while statistics are off, so the pointer is fetched again and not
    // carried over from before.
    learning = d.GetLearningInterface(true);
    EXPECT_EQ(weight("always"), 0.25f);

    learning->ResetAll();
    for (auto it = file_->GetIterator(); !it.AtEnd(); it.Next()) {
        EXPECT_EQ(it.Current()->LearningFlags[0], 0u);
        EXPECT_EQ(it.Current()->LearningCount[0], 0);
    }
    EXPECT_EQ(file_->GetEntryCount(), 3u);
}

// Learning that cannot be written is refused with the file's error: the
// weight stored before stays, in the dictionary and in the file, and the
// next learning is stored. (A failed release of the old blocks once the new
// entry is in place only wastes them: that learning is stored.)
TEST_F(UDDictionaryTest, LearningOnAReadOnlyFileIsRefused) {
    const std::string path = (dir_ / "read-only.ZPUEJ").string();
    // The temporary file object is released at the end of this statement, so the entry is stored
    // before the file is opened again below.
    UDFileObject::Open(path, true)->AddEntry(Adverb(u"often"));
    // The fault lives only inside this lambda. It makes the first open fail with EACCES, and the
    // file object that results is one that cannot be modified.
    const auto file = [&] {
        ScopedFileFault readOnly(win32::FileOperation::open, 1, EACCES);
        return UDFileObject::Open(path, false);
    }();
    ASSERT_FALSE(file->IsModifiable());
    const Dictionary_EX d = CreateUserDictionary(file, true);
    DictionaryRep_EX_50UserDict::SetStatisticsEnabled(d, true);
    const Entry_EX e = Entries(d.LookupString("often")).at(0);
    // Caught by hand because the error code is checked too, which EXPECT_THROW would not do.
    try {
        d.GetLearningInterface(true)->Learn(e.rep()->GetFinePOSes().Current(),
                                            e.rep()->GetParaphrases(0).Current(), 1.0f);
        FAIL() << "no exception";
    } catch (const HResultError& error) {
        EXPECT_EQ(error.Hr(), E_ACCESSDENIED);
    }
    auto* info =
        Interface<MiscelaneousDictionaryInfoInterface_>(d, "MiscelaneousDictionaryInfoInterface");
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->IsModifiable());  // the file's, not the dictionary's flag
    EXPECT_EQ(info->GetNumberOfEntries(), 1);
}

TEST_F(UDDictionaryTest, LearningThatCannotBeWrittenIsRefused) {
    Group often = Adverb(u"often");
    often.TranslationBaseForm = std::u16string(80, u'\u901F');  // several blocks
    const Dictionary_EX d = Open({often});
    DictionaryRep_EX_50UserDict::SetStatisticsEnabled(d, true);
    DictionaryLearningInterface_* learning = d.GetLearningInterface(true);
    ASSERT_NE(learning, nullptr);
    // Takes the file as a parameter so that the same reading serves the open file and a second
    // open of it.
    const auto stored = [](UDFileObject& file) {
        return file.GetIteratorAt(u"often").Current()->LearningCount[0];
    };
    int learned = 0;
    FailEachStepInTurn(ENOSPC, [&](ScopedFileFault& fault) {
        const auto before = stored(*file_);
        // Each run learns another weight, 1/2, 1/3, 1/4 and so on, stored as 1024, 682, 512, so
        // that an old value is not taken for the new one.
        const float weight = 1.0f / static_cast<float>(2 + learned++);
        const Entry_EX e = Entries(d.LookupString("often")).at(0);
        bool refused = false;
        try {
            learning->Learn(e.rep()->GetFinePOSes().Current(), e.rep()->GetParaphrases(0).Current(),
                            weight);
        } catch (const FileException& error) {
            refused = true;
            EXPECT_EQ(error.ErrorNumber(), ENOSPC);
        }
        // The checks below read and open the file themselves, so the fault must be off before
        // them.
        fault.Disarm();
        // A refusal has to come from the injected fault. The reverse is allowed: the fault may
        // fire and the learning still be stored.
        EXPECT_TRUE(fault.Fired() || !refused);
        const auto expected = refused ? before : static_cast<std::int16_t>(weight * 2048);
        EXPECT_EQ(stored(*file_), expected);
        EXPECT_EQ(stored(*UDFileObject::Open((dir_ / "user.ZPUEJ").string(), false)), expected);
        EXPECT_EQ(file_->GetEntryCount(), 1u);
    });
}

TEST_F(UDDictionaryTest, InOrderInterface) {
    std::vector<Group> groups;
    for (char16_t c = u'a'; c <= u'j'; ++c) groups.push_back(Adverb(std::u16string(3, c)));
    for (const Group& g : groups) file_->AddEntry(g);
    // Three groups with one leader headword in different letter case.
    file_->AddEntry(Noun(u"Bass", u"Basses"));
    file_->AddEntry(Noun(u"bass", u"bass"));
    file_->AddEntry(Adverb(u"BASS"));
    const Dictionary_EX d = CreateUserDictionary(file_, true);
    auto* inOrder =
        Interface<InOrderDictionaryIteratorInterface_>(d, "InOrderDictionaryIteratorInterface");
    ASSERT_NE(inOrder, nullptr);
    // Counts groups and not forms: ten adverbs and three kinds of "bass" make 13, where the forms
    // would make 15.
    EXPECT_EQ(inOrder->GetCount(), 13);
    EXPECT_EQ(inOrder->PositionOf(inOrder->At(7)), 7);
    // 13 is one past the last group and gives the end position; 14 is out of range and throws.
    EXPECT_TRUE(inOrder->At(13).AtEnd());
    EXPECT_TRUE(inOrder->At(13).SameAs(inOrder->End()));
    EXPECT_THROW(inOrder->At(14), HResultError);
    EXPECT_TRUE(inOrder->Begin().AtBegin());
    // Iterators of the walk over forms are of another type, so they have no position in this
    // order.
    EXPECT_THROW(inOrder->PositionOf(d.rep()->BeginEntries()), std::bad_cast);

    // All three groups share one key, so finding the headword is not enough: the result must be
    // the very group of the entry.
    for (const char* word : {"bass", "BASS", "Bass"}) {
        const Entry_EX e = Entries(d.LookupString(word)).at(0);
        const auto found = inOrder->Find(e);
        ASSERT_FALSE(found.AtEnd()) << word;
        EXPECT_TRUE(found.Current().rep()->IsSameEntry(e.rep())) << word;
    }
    // An entry with the same text from another dictionary is not found and gives the end position.
    Dictionary_EX other = MakeTemporary({"bass"});
    EXPECT_TRUE(inOrder->Find(Entries(other.LookupString("bass")).at(0)).AtEnd());

    auto* browsing = Interface<UDBrowsingAndEditingInterface_>(d, "UDBrowsingAndEditingInterface");
    ASSERT_NE(browsing, nullptr);
    EXPECT_EQ(browsing->GetUDFile(), file_);
    const Entry_EX eee = Entries(d.LookupString("eee")).at(0);
    // Leads from a paraphrase of a found entry back to the stored group behind it.
    EXPECT_EQ(browsing->GetEntryGroup(eee.rep()->GetParaphrases(0).Current())->SourceInflection[0],
              u"eee");

    const Dictionary_EX empty =
        CreateUserDictionary(UDFileObject::Open((dir_ / "empty.ZPUEJ").string(), true), true);
    auto* emptyOrder =
        Interface<InOrderDictionaryIteratorInterface_>(empty, "InOrderDictionaryIteratorInterface");
    EXPECT_EQ(emptyOrder->GetCount(), 0);
    EXPECT_TRUE(emptyOrder->Begin().AtEnd());
}

}  // namespace

}  // namespace ej
