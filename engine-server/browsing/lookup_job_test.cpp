/*
 * Runs lookups through the browsing manager, over the system dictionary made by the build and user
 * dictionaries written by the tests. A lookup delivers its hits from a worker thread, so the tests
 * wait for the callback's end signal before they read the collected hits. The fixture's Lookup
 * helper flattens the hits to plain strings for comparison, while tests of word forms, learning
 * and big dictionaries keep the COM objects and query them directly. Dictionaries are searched in
 * the order the style names them, which is why the last hit is expected from the user dictionary.
 */
#include "engine-server/browsing/lookup_job.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "ej-engine/dictionary/ud_file.h"
#include "engine-server/browsing/browsing_test_support.h"

namespace {

using namespace browsing_testing;

// Lookups over the default system dictionary the build makes, and a user
// dictionary after it.
class LookupTest : public BrowsingTest {
  public:
    // The folder variable is set, overwriting any earlier value, before the manager is made,
    // because the builtin name has to resolve to the build's dictionary. The user dictionary
    // exists before the style that lists it and stands second there.
    void SetUp() override {
        ::setenv(kEngineDataFolderVariable, ZT_BINARY_DIR "/share/ztpro/ej", 1);
        CreateUserDictionary(u"Mine.ZPUEJ");
        manager_ = MakeManager(
            MakeStyle({u"builtin://Zentrovia E to J Dictionary.sdej", u"Mine.ZPUEJ"}).get());
    }

    // One result copied to strings, so a test can compare hits after the callback and its COM
    // objects are gone.
    struct Hit {
        std::u16string headword;  // the first "Match Any Inflection" form
        std::u16string partOfSpeech;
        std::u16string translation;
        std::u16string dictionary;
    };

    // Runs one lookup to its end and returns the hits in delivery order. The checks are EXPECT,
    // not ASSERT, because fatal gtest assertions need a function returning void.
    std::vector<Hit> Lookup(std::u16string text, std::u16string on, std::u16string mode,
                            std::u16string pos = u"AnyPOS") {
        ComPtr<CollectingCallback> callback = make_com<CollectingCallback>();
        EXPECT_EQ(manager_->Lookup(BStr(text).get(), BStr(on).get(), BStr(mode).get(),
                                   BStr(pos).get(), callback.get()),
                  S_OK);
        EXPECT_TRUE(callback->WaitForEnd());
        std::vector<Hit> hits;
        for (const ComPtr<IDispatch>& item : callback->Hits()) {
            ComPtr<IDictionaryLookupResultEntry> entry;
            EXPECT_EQ(item->QueryInterface(IID_IDictionaryLookupResultEntry, entry.put_void()),
                      S_OK);
            Variant forms, translation;
            entry->get_SourceInflection(BStr(u"Match Any Inflection").get(), &forms);
            // Asked of hits of any part of speech: a verb answers this form too, with its
            // dictionary form.
            entry->get_TranslationInflection(BStr(u"Noun Base Form").get(), &translation);
            const NameList formTexts = BstrSafeArrayToStrings(forms);
            // This pos hides the parameter, which the Lookup call above has already used.
            BStr pos, dictionary;
            entry->get_SourcePartOfSpeech(pos.put());
            entry->get_dictionaryName(dictionary.put());
            // A result without source forms gets an empty headword, but one without a translation
            // text makes at(0) throw and fails the test.
            hits.push_back({formTexts.empty() ? u"" : formTexts.front(), std::u16string(pos.View()),
                            BstrSafeArrayToStrings(translation).at(0),
                            std::u16string(dictionary.View())});
        }
        return hits;
    }

    ComPtr<DictionaryBrowsingManager> manager_;
};

// The headword is the candidate and the prefix is the lookup text; swapped, a headword longer than
// the prefix would no longer match.
bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
    return LookupTextMatches(text, prefix, u"StartsWith");
}

bool HasTranslation(const std::vector<LookupTest::Hit>& hits, std::u16string_view translation) {
    return std::any_of(hits.begin(), hits.end(),
                       [&](const LookupTest::Hit& hit) { return hit.translation == translation; });
}

TEST_F(LookupTest, PrefixLookupTestsEveryRoundAgainstTheWholeText) {
    const auto hits = Lookup(u"Take Care", u"SourceText", u"StartsWith");
    ASSERT_FALSE(hits.empty());
    for (const Hit& hit : hits) {
        // The search text had capitals and the comparison has none, so case must not matter. A
        // headword of just "take" would fail here, though it fits the first word.
        EXPECT_TRUE(StartsWithIgnoringCase(hit.headword, u"take care"))
            << Utf16ToUtf8(hit.headword);
        EXPECT_EQ(hit.dictionary, u"builtin://Zentrovia E to J Dictionary.sdej");
    }
    EXPECT_TRUE(HasTranslation(hits, u"\u6C17\u3092\u3064\u3051\u308B"));  // ki wo tsukeru
}

TEST_F(LookupTest, ExactLookupReportsEachTranslationOnceAndFiltersByPartOfSpeech) {
    const auto all = Lookup(u"take", u"SourceText", u"ExactMatch");
    const auto nouns = Lookup(u"take", u"SourceText", u"ExactMatch", u"Noun");
    std::set<std::u16string> seen;
    bool verb = false;
    for (const Hit& hit : all) {
        EXPECT_TRUE(LookupTextMatches(hit.headword, u"TAKE", u"ExactMatch"));
        // The key joins part of speech and translation, since one translation may rightly appear
        // under two parts of speech. insert().second is false on a repeat.
        EXPECT_TRUE(seen.insert(hit.partOfSpeech + u"/" + hit.translation).second)
            << Utf16ToUtf8(hit.translation);
        verb = verb || hit.partOfSpeech == u"Verb";
    }
    EXPECT_TRUE(verb);
    // Without this check an empty list would pass both the size comparison and the loop below.
    ASSERT_FALSE(nouns.empty());
    // Strictly fewer, because the unfiltered list holds at least one verb.
    EXPECT_LT(nouns.size(), all.size());
    for (const Hit& hit : nouns)
        EXPECT_TRUE(hit.partOfSpeech == u"Noun" || hit.partOfSpeech == u"Special");
}

TEST_F(LookupTest, RoughLookupFindsTheTranslationsOfAnInflectedWord) {
    // The headword is "take", so the hit depends on tracing "took" back to its base form.
    const auto rough = Lookup(u"took", u"SourceText", u"RoughMatch", u"Verb");
    EXPECT_TRUE(HasTranslation(rough, u"\u53D6\u308B"));  // toru
    // An overlong word must give no hits, yet the lookup still has to succeed and signal its end,
    // which the helper checks.
    EXPECT_TRUE(Lookup(std::u16string(256, u'a'), u"SourceText", u"ExactMatch").empty());
    EXPECT_TRUE(Lookup(u"take", u"SourceText", u"startswith").empty());  // not the vocabulary
}

TEST_F(LookupTest, TranslationsReadInTheirJapaneseForms) {
    ComPtr<CollectingCallback> callback = make_com<CollectingCallback>();
    manager_->Lookup(BStr(u"take").get(), BStr(u"SourceText").get(), BStr(u"ExactMatch").get(),
                     BStr(u"Verb").get(), callback.get());
    ASSERT_TRUE(callback->WaitForEnd());
    // Borrowed from the callback's hits, so callback must stay alive as long as toru is used. If
    // several hits match, the last one is kept.
    IDispatch* toru = nullptr;
    for (const ComPtr<IDispatch>& hit : callback->Hits())
        if (BstrSafeArrayToStrings(Call(hit.get(), u"TranslationInflection", DISPATCH_PROPERTYGET,
                                        {Variant(u"Verb Base Form")})) == NameList{u"\u53D6\u308B"})
            toru = hit.get();
    ASSERT_NE(toru, nullptr);
    struct Case {
        std::u16string inflection;
        std::u16string text;
    };
    const Case cases[] = {
        {u"Past", u"\u53D6\u3063\u305F"},
        {u"Verb TE Form", u"\u53D6\u3063\u3066"},
        {u"Noun Base Form", u"\u53D6\u308B"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BstrSafeArrayToStrings(Call(toru, u"TranslationInflection", DISPATCH_PROPERTYGET,
                                              {Variant(c.inflection)})),
                  NameList{c.text});
    EXPECT_EQ(GetText(toru, u"SourcePartOfSpeech"), u"Verb");
    // Without learning the count is the default, and a count out of range is refused.
    ComPtr<IDictionaryLookupResultEntry_LearningData> learning;
    ASSERT_EQ(
        toru->QueryInterface(IID_IDictionaryLookupResultEntry_LearningData, learning.put_void()),
        S_OK);
    // The two start out different, so calls that left their outputs untouched could not pass the
    // equality check.
    float count = 9, defaultCount = 8;
    learning->get_LearningCount(BStr(u"Infinitive").get(), &count);
    learning->get_DefaultLearningCount(BStr(u"Infinitive").get(), &defaultCount);
    EXPECT_EQ(count, defaultCount);
    // The range is checked before learning is looked for: 1.5 is refused, while 0.5 succeeds
    // although nothing can be stored.
    EXPECT_EQ(learning->put_LearningCount(BStr(u"Infinitive").get(), 1.5f), E_INVALIDARG);
    EXPECT_EQ(learning->put_LearningCount(BStr(u"Infinitive").get(), 0.5f), S_OK);
    // For a verb the pattern is reported as its past form.
    EXPECT_EQ(GetText(toru, u"TranslationInflectionPattern"), u"\u53D6\u3063\u305F");
    EXPECT_EQ(BstrSafeArrayToStrings(
                  Call(toru, u"SourceInflection", DISPATCH_PROPERTYGET, {Variant(u"Infinitive")})),
              NameList{u"take"});
    // Plural is not a form name of verbs, so the answer is an empty list and not an error.
    EXPECT_TRUE(BstrSafeArrayToStrings(
                    Call(toru, u"SourceInflection", DISPATCH_PROPERTYGET, {Variant(u"Plural")}))
                    .empty());
}

TEST_F(LookupTest, ScansMatchTranslationsAndUserEntriesFollowTheSystemDictionary) {
    ComPtr<IDispatch> entry;
    ASSERT_EQ(manager_->NewEntry(entry.put()), S_OK);
    PutText(entry.get(), u"SourcePartOfSpeech", {Variant(u"Noun")});
    PutText(entry.get(), u"SourceInflection", {Variant(u"Singular"), Variant(u"take")});
    PutText(entry.get(), u"TranslationInflection",
            {Variant(u"Noun Base Form"), Variant(u"\u53D6\u308B")});
    // The null before the entry means there is no old entry to replace, so this adds one.
    ASSERT_EQ(manager_->UpdateEntry(BStr(u"Mine.ZPUEJ").get(), nullptr, entry.get(), nullptr),
              S_OK);

    const auto exact = Lookup(u"take", u"SourceText", u"ExactMatch");
    ASSERT_FALSE(exact.empty());
    // The last hit shows the order: the user dictionary follows the system one in the style.
    EXPECT_EQ(exact.back().dictionary, u"Mine.ZPUEJ");
    EXPECT_EQ(exact.back().partOfSpeech, u"Noun");

    const auto byTranslation = Lookup(u"\u53D6\u308B", u"TranslationText", u"ExactMatch");
    // At least three hits, so the user entry checked last cannot be the sole match.
    ASSERT_GT(byTranslation.size(), 2u);
    for (const Hit& hit : byTranslation) EXPECT_EQ(hit.translation, u"\u53D6\u308B");
    EXPECT_EQ(byTranslation.back().dictionary, u"Mine.ZPUEJ");
}

TEST_F(LookupTest, LearnedCountsAreStoredAndAnnounced) {
    const std::u16string system = u"builtin://Zentrovia E to J Dictionary.sdej";
    // Replaces the fixture's manager with one whose style turns learning on; with the first one,
    // counts would stay at their defaults.
    manager_ = MakeManager(
        MakeStyle({system}, {{u"UseLearning", u"1"}, {u"LearningDirectory", u"Learned"}}).get());
    ComPtr<RecordingWatcher> watcher = make_com<RecordingWatcher>();
    manager_->AddDictionaryWatcher(watcher.get());
    ComPtr<CollectingCallback> callback = make_com<CollectingCallback>();
    manager_->Lookup(BStr(u"take").get(), BStr(u"SourceText").get(), BStr(u"ExactMatch").get(),
                     BStr(u"Verb").get(), callback.get());
    ASSERT_TRUE(callback->WaitForEnd());
    ASSERT_FALSE(callback->Hits().empty());
    IDispatch* hit = callback->Hits().front().get();
    ComPtr<IDictionaryLookupResultEntry_LearningData> learning;
    ASSERT_EQ(
        hit->QueryInterface(IID_IDictionaryLookupResultEntry_LearningData, learning.put_void()),
        S_OK);
    const BStr name(u"Infinitive");
    float defaultCount = 0, count = 0;
    learning->get_DefaultLearningCount(name.get(), &defaultCount);
    // -1 is the lower end of the range and 0.5 an inner value. Counts are stored as an offset from
    // the default weight and converted back, hence the tolerance.
    for (float wanted : {-1.0f, 0.5f}) {
        ASSERT_EQ(learning->put_LearningCount(name.get(), wanted), S_OK);
        learning->get_LearningCount(name.get(), &count);
        EXPECT_NEAR(count, wanted, 1e-4);
    }
    ASSERT_EQ(learning->ResetLearningCount(name.get()), S_OK);
    learning->get_LearningCount(name.get(), &count);
    EXPECT_NEAR(count, defaultCount, 1e-4);
    // Two stored counts and one reset make three events.
    ASSERT_EQ(watcher->events.size(), 3u);
    EXPECT_EQ(watcher->events[0].dictionary, system);
    // Compared as pointers: watchers receive the very object the client holds.
    EXPECT_EQ(watcher->events[0].oldEntry, hit);

    LONG available = 0;
    EXPECT_EQ(manager_->get_ResetAllWeightsAvailable(BStr(system).get(), &available), S_OK);
    EXPECT_EQ(available, 1);
    // Moves the count off its default again, so that resetting all weights has something to undo.
    learning->put_LearningCount(name.get(), -1.0f);
    EXPECT_EQ(manager_->ResetAllWeights(BStr(system).get()), S_OK);
    learning->get_LearningCount(name.get(), &count);
    EXPECT_NEAR(count, defaultCount, 1e-4);
    // A reset of the whole dictionary concerns no single entry, so the event carries null.
    EXPECT_EQ(watcher->events.back().newEntry, nullptr);
}

// A user dictionary far bigger than an editor's: listing it and a prefix
// lookup report every entry once, and end (each hit is compared with the hits
// before it by its key, not one by one).
TEST_F(BrowsingTest, EveryEntryOfABigUserDictionaryIsListedOnce) {
    constexpr unsigned kEntries = 12000;
    // Writes n in base 26 with the lowest digit first: 0 is "a", 26 is "ab", 27 is "bb". Different
    // numbers give different words.
    const auto word = [](unsigned n) {
        std::u16string text;
        do {
            text += static_cast<char16_t>(u'a' + n % 26);
            n /= 26;
        } while (n > 0);
        return text;
    };
    std::filesystem::create_directories(UserFolder());
    {
        // The enclosing block ends the file object's life before the manager opens the same
        // dictionary.
        ej::UDFile_EX_50 file((UserFolder() / "Big.ZPUEJ").string(), true);
        for (unsigned i = 0; i < kEntries; ++i) {
            ej::UDEntryInOSS_EX entry;
            entry.SourcePOS = ej::UDEntryInOSS_EX::Noun;
            entry.SourceInflection[0] = word(i);
            // The translation is the same throughout, so entries can be told apart by headword
            // alone.
            entry.TranslationBaseForm = u"\u8A33";
            file.AddEntry(entry);
        }
    }
    ComPtr<DictionaryBrowsingManager> manager = MakeManager(MakeStyle({u"Big.ZPUEJ"}).get());
    // A word starts with "a" when its number is a multiple of 26. From 0 to 11986 = 26 * 461 that
    // makes 462 of the 12000.
    for (const auto& [text, mode, expected] :
         {std::tuple{u"", u"AllEntries", kEntries}, std::tuple{u"a", u"StartsWith", 462u}}) {
        ComPtr<CollectingCallback> callback = make_com<CollectingCallback>();
        ASSERT_EQ(manager->Lookup(BStr(text).get(), BStr(u"SourceText").get(), BStr(mode).get(),
                                  BStr(u"AnyPOS").get(), callback.get()),
                  S_OK);
        ASSERT_TRUE(callback->WaitForEnd());
        std::set<std::u16string> words;
        for (const ComPtr<IDispatch>& hit : callback->Hits())
            words.insert(GetText(hit.get(), u"SourceInflection", {Variant(u"Singular")}));
        // The hit count catches missing or extra hits; the set's size shows that no word stands in
        // for another.
        EXPECT_EQ(callback->Hits().size(), expected) << Utf16ToUtf8(mode);
        EXPECT_EQ(words.size(), expected);
    }
}

}  // namespace
