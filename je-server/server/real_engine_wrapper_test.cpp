// The engine wrapper over the engine library and the data this build makes: translation with its
// word alignment, word candidates, user-dictionary entries, translation memories, the one wrapper
// of a process and the settings it leaves alone, and two processes sharing one user folder.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <latch>
#include <set>
#include <thread>

#include "engine-server/frame/engine_test_support.h"
#include "framework/translation_preferences_ref.h"
#include "je-server/engine/engine_text.h"
#include "je-server/engine/halvorn_engine_wrapper.h"
#include "je-server/server/server_test_support.h"
#include "je-server/server/translation_engine.h"
#include "platform/win32/codepage.h"

namespace {

using Entry = HalvornEngineWrapper::DictionaryLookupResult;

// Names the user dictionary the other process of a two-process test works on.
constexpr char kSharedDictionaryVariable[] = "ZT_TEST_SHARED_USER_DICTIONARY";

// Fills one entry in the shape AddDictionaryEntry gets in these tests: a noun with one
// translation, which carries one attribute named 英品詞 with the value noun. The strings come in by
// value and are moved, so a caller can pass the same dictionary path to several calls and still
// compare against it afterwards.
Entry NounEntry(std::u16string dictionary, std::u16string headword, std::u16string english) {
    Entry entry;
    entry.dictionary = std::move(dictionary);
    entry.headword = std::move(headword);
    entry.partOfSpeech = u"名詞";
    entry.translations = {{std::move(english), {{u"英品詞", u"noun"}}}};
    return entry;
}

// Flattens entry by entry, then translation by translation. No entries give an empty list, so
// comparing the result with a one-element vector checks the number of hits and their text at once,
// without indexing into a result that may be empty.
std::vector<std::u16string> Translations(const std::vector<Entry>& entries) {
    std::vector<std::u16string> texts;
    for (const Entry& entry : entries)
        for (const auto& translation : entry.translations) texts.push_back(translation.text);
    return texts;
}

// The engine library the wrapper loaded, for reading what the engine holds.
template <typename F>
F EngineFunction(const char* name) {
    // RTLD_NOLOAD gives a handle only when the library is already in the process, so a test that
    // asks too early gets null instead of a second load. The dlclose below gives back just the
    // reference taken here; the function pointer is usable only while something else, here the
    // wrapper, keeps the library loaded.
    void* library = ::dlopen((JELibraryFolder() / kHalvornDLLName).c_str(), RTLD_NOW | RTLD_NOLOAD);
    F function = library ? reinterpret_cast<F>(::dlsym(library, name)) : nullptr;
    if (library) ::dlclose(library);
    return function;
}

std::string EngineSetting(const char* name) {
    char* value = nullptr;
    auto get = EngineFunction<decltype(&mt_get_env_value)>("mt_get_env_value");
    if (!get || get(1, name, &value) != 0 || !value) return "<none>";
    return value;
}

// As a member, the environment is made with the fixture, before SetUp creates the engine and its
// default style, and it goes after TearDown has shut the wrapper down. The wrapper therefore has
// its folders for as long as it exists.
class RealEngineWrapper : public server_testing::RealEngineUse {
  protected:
    engine_testing::EngineEnvironment environment_;
};

// One row: a sentence, a word in it exactly as its source range must cut it out, and the English
// its target range must cut out.
struct AlignedWord {
    std::u16string sentence, sourceWord, english;
};

TEST_F(RealEngineWrapper, EachEnglishWordIsTiedToTheJapaneseWordItTranslates) {
    const AlignedWord table[] = {{u"猫が寝る。", u"猫", u"cat"},
                                 {u"犬が走る。", u"犬", u"dog"},
                                 {u"東京は日本の首都です。", u"東京", u"Tokyo"},
                                 {u"東京は日本の首都です。", u"日本", u"Japan"},
                                 {u"私は毎日学校に行きます。", u"学校", u"school"}};
    // One access serves the whole table, so the dictionary list taken below is the one that the
    // indexes of all rows refer to.
    EngineAccess access(style_.get());
    const std::vector<std::u16string>& dictionaries = access.Wrapper().DictionaryList();
    for (const AlignedWord& row : table) {
        SCOPED_TRACE(Utf16ToUtf8(row.sentence));
        std::u16string target;
        SharedWordEntries entries;
        access.TranslateSentence(row.sentence, target, entries);
        ASSERT_FALSE(entries.empty()) << Utf16ToUtf8(target);
        bool found = false;
        for (const SharedWordEntry& entry : entries) {
            // These two must stay fatal assertions: the next lines read element 0 of both lists,
            // which would be undefined on an empty one.
            ASSERT_EQ(entry.sourceRanges.size(), 1u);
            ASSERT_EQ(entry.targetRanges.size(), 1u);
            const WordRange source = entry.sourceRanges[0], target_ = entry.targetRanges[0];
            // A range may end exactly at the end of the text: 猫が寝る。 has five units, so start plus
            // length may be 5 but not 6. The check has to stop the test here, since substr below
            // throws when the start lies past the end.
            ASSERT_LE(std::size_t(source.start + source.length), row.sentence.size());
            ASSERT_LE(std::size_t(target_.start + target_.length), target.size());
            const std::u16string english = target.substr(target_.start, target_.length);
            // A word's range holds the word, without the spaces around it.
            EXPECT_FALSE(english.empty());
            EXPECT_NE(english.front(), u' ') << Utf16ToUtf8(target);
            EXPECT_NE(english.back(), u' ') << Utf16ToUtf8(target);
            EXPECT_EQ(entry.GetDictWordLen(), 0);
            // GetDictID is an index into DictionaryList, so it is checked against the size before
            // it is used. The .sdje ending then shows that a system dictionary supplied the word.
            ASSERT_LT(std::size_t(entry.GetDictID()), dictionaries.size());
            EXPECT_TRUE(HasSuffixIgnoringAsciiCase(dictionaries[entry.GetDictID()], u".sdje"));
            // Only the row's own word is compared with its expected English; the other words of
            // the sentence go through the general checks above. The range must match exactly: one
            // covering 猫が would not count as 猫, and the row would then fail on found.
            if (row.sentence.substr(source.start, source.length) == row.sourceWord) {
                found = true;
                EXPECT_EQ(english, row.english) << Utf16ToUtf8(target);
                EXPECT_EQ(entry.GetSourcePOS(), 1);  // a noun
            }
        }
        EXPECT_TRUE(found);
    }
}

// The engine refuses a dictionary setting naming a file that is gone (212, 311): such a
// dictionary is left out, and the style still translates.
TEST_F(RealEngineWrapper, AStyleNamingADictionaryThatIsGoneStillTranslates) {
    // UserFolder opens and closes an access of its own, so it is asked before the test makes one
    // for its altered style.
    const std::filesystem::path folder = UserFolder();
    for (const char* name : {"gone.ZPUJE", "gone.ZPTJE", "gone.ZPMJE"}) {
        SCOPED_TRACE(name);
        ComPtr<IDispatch> style;
        // Each turn starts from a new default style. Reusing one would leave the first missing
        // name in the list while the second is tried, and a failure could no longer be tied to one
        // extension.
        ASSERT_EQ(engine_->GetDefaultPreferences(style.put()), S_OK);
        TranslationPreferencesRef ref(style.get());
        std::vector<std::u16string> list = ref.GetDictionaryList();
        // The missing dictionary goes first, with the default ones still behind it, so the
        // translation has to get past it to reach an entry for 猫.
        list.insert(list.begin(), Utf8ToUtf16((folder / name).string()));
        ref.SetDictionaryList(list);
        EngineAccess access(style.get());
        std::u16string target;
        SharedWordEntries entries;
        access.TranslateSentence(u"猫が寝る。", target, entries);
        EXPECT_NE(target.find(u"cat"), std::u16string::npos) << Utf16ToUtf8(target);
    }
}

TEST_F(RealEngineWrapper, TheSystemDictionariesAnswerALookupOnce) {
    EngineAccess access(style_.get());
    // The key is part of speech plus English text: the same English under two parts of speech is
    // no repeat, while the same pair twice makes insert report false, even if the two came from
    // different dictionaries.
    std::set<std::pair<std::u16string, std::u16string>> seen;
    const std::vector<Entry> found = access.LookupEntries(u"猫", u"ExactMatch");
    ASSERT_FALSE(found.empty());
    for (const Entry& entry : found) {
        EXPECT_EQ(entry.headword, u"猫");
        ASSERT_EQ(entry.translations.size(), 1u);
        EXPECT_TRUE(seen.insert({entry.partOfSpeech, entry.translations[0].text}).second)
            << Utf16ToUtf8(entry.translations[0].text) << " twice";
    }
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(),
                            [](const auto& hit) { return hit.second == u"cat"; }));
}

TEST_F(RealEngineWrapper, AWordsFirstCandidateIsTheWordItsTranslationUses) {
    EngineAccess access(style_.get());
    // Counted from the start of the untrimmed sentence.
    const std::vector<WordCandidate> candidates = access.GetWordCandidates(u"  猫が寝る。", 4, 0);
    ASSERT_FALSE(candidates.empty());
    EXPECT_EQ(candidates[0].srcText, u"寝る");
    EXPECT_EQ(candidates[0].trgText, u"sleeps");
    EXPECT_EQ(candidates[0].srcPOS, 4);  // a verb
    EXPECT_EQ(candidates[0].enabled, 1);
    EXPECT_TRUE(access.GetWordCandidates(u"猫が寝る。", 1, 0).empty());  // inside no word start
    EXPECT_TRUE(access.GetWordCandidates(u"猫が寝る。", 0, 3).empty());  // no fourth translation
}

TEST_F(RealEngineWrapper, AWordOffersItsOtherTargetWordsAfterTheOneItsTranslationUses) {
    EngineAccess access(style_.get());
    // ファイル takes positions 0 to 3 and を position 4, so 5 is the start of 開く; the last check of the
    // test asks about the noun at position 0.
    const std::vector<WordCandidate> candidates =
        access.GetWordCandidates(u"ファイルを開く。", 5, 0);
    ASSERT_GE(candidates.size(), 3u);
    EXPECT_EQ(candidates[0].trgText, u"Open");
    std::set<std::u16string> seen;
    for (const WordCandidate& candidate : candidates) {
        EXPECT_EQ(candidate.srcText, u"開く");
        EXPECT_EQ(candidate.srcPOS, 4);  // a verb
        EXPECT_TRUE(seen.insert(candidate.trgText).second) << Utf16ToUtf8(candidate.trgText);
    }
    EXPECT_EQ(seen.count(u"to unfold"), 1u);
    // The noun has one target word only: the one its translation uses.
    EXPECT_EQ(access.GetWordCandidates(u"ファイルを開く。", 0, 0).size(), 1u);
}

// Which words have alternatives depends on the dictionaries, so the test looks for the first
// position with at least two candidates instead of naming one. Positions without a word start give
// an empty list and are passed over by the same size check.
TEST_F(RealEngineWrapper, AChosenCandidateChangesTheNextTranslation) {
    const std::u16string sentences[] = {u"猫が寝る。", u"東京は日本の首都です。",
                                        u"私は毎日学校に行きます。"};
    EngineAccess access(style_.get());
    for (const std::u16string& sentence : sentences)
        for (int position = 0; position < int(sentence.size()); ++position) {
            const std::vector<WordCandidate> candidates =
                access.GetWordCandidates(sentence, position, 0);
            if (candidates.size() < 2) continue;
            // The 0 is the same translation index the candidates were asked for, and the 1 picks
            // the second candidate, the first being the word already in use. Translating the same
            // sentence again must now contain candidates[1].
            access.LearnWordChoice(sentence, position, 0, 1);
            std::u16string target;
            SharedWordEntries entries;
            access.TranslateSentence(sentence, target, entries);
            EXPECT_NE(target.find(candidates[1].trgText), std::u16string::npos)
                << Utf16ToUtf8(target);
            // One learned word is enough. The return also keeps a successful run from reaching the
            // skip below, which would mark it as skipped.
            return;
        }
    GTEST_SKIP() << "the engine core offers no other word for any word of these sentences";
}

TEST_F(RealEngineWrapper, UserDictionaryEntriesAreAddedCountedListedAndDeleted) {
    const std::u16string mine = NewUserDictionary("mine.ZPUJE");
    const std::u16string other = NewUserDictionary("other.ZPUJE");
    ListFirst({mine, other});
    // Made after the dictionaries were created and put into the style: a change of the style
    // reaches the engine when an access is opened with it, so an access from before ListFirst
    // would not know them.
    EngineAccess access(style_.get());
    HalvornEngineWrapper& wrapper = access.Wrapper();
    const Entry zentrovia = NounEntry(mine, u"ゼントロビア", u"Zentrovia");
    const Entry mirodel = NounEntry(mine, u"ミロデル", u"Mirodel");
    // Nothing may be found before the add, otherwise the hit further down would not prove that the
    // add worked.
    EXPECT_TRUE(wrapper.LookupUserDictionary(zentrovia.headword, true, mine).empty());

    ASSERT_TRUE(wrapper.AddDictionaryEntry(zentrovia));
    // A lookup in another dictionary between two adds leaves the next add in its own one.
    EXPECT_TRUE(wrapper.LookupUserDictionary(mirodel.headword, true, other).empty());
    ASSERT_TRUE(wrapper.AddDictionaryEntry(mirodel));
    EXPECT_TRUE(wrapper.LookupUserDictionary(mirodel.headword, true, other).empty());
    const std::vector<Entry> found = wrapper.LookupUserDictionary(zentrovia.headword, true, mine);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].dictionary, mine);
    EXPECT_EQ(found[0].partOfSpeech, u"名詞");
    EXPECT_EQ(Translations(found), std::vector<std::u16string>{u"Zentrovia"});
    ASSERT_EQ(found[0].translations[0].attributes.size(), 1u);
    EXPECT_EQ(found[0].translations[0].attributes[0].value, u"noun");
    // Two and zero together show where the adds went: had the lookup in the other dictionary moved
    // the second add there, the counts would be one and one.
    EXPECT_EQ(access.GetDictionaryEntryCount(mine), 2);
    EXPECT_EQ(access.GetDictionaryEntryCount(other), 0);

    // The word is used at once, and a lookup through all dictionaries finds it in its own.
    std::u16string target;
    SharedWordEntries entries;
    access.TranslateSentence(u"ゼントロビアが寝る。", target, entries);
    EXPECT_NE(target.find(u"Zentrovia"), std::u16string::npos) << Utf16ToUtf8(target);
    // LookupEntries asks through the whole dictionary list, so only hits that name this dictionary
    // are counted. A result of 2 would mean that the entry was reported twice.
    int inMine = 0;
    for (const Entry& entry : access.LookupEntries(zentrovia.headword, u"ExactMatch"))
        if (entry.dictionary == mine) ++inMine;
    EXPECT_EQ(inMine, 1);

    // Enumeration gives the entries, never the count entry.
    ASSERT_TRUE(wrapper.BeginEntryEnumeration(mine));
    std::set<std::u16string> listed;
    // The read happens in the loop condition, and an entry with an empty headword marks the end.
    // The set drops order and repeats, so the comparison below depends on neither.
    for (Entry entry; !(entry = wrapper.ReadNextEnumeratedEntry(mine)).headword.empty();)
        listed.insert(entry.headword);
    wrapper.EndEntryEnumeration(mine);
    EXPECT_EQ(listed, (std::set<std::u16string>{zentrovia.headword, mirodel.headword}));
    EXPECT_EQ(access.GetDictionaryEntryCount(mine), 2);
    // Beginning on a dictionary without entries returns false, and no EndEntryEnumeration follows
    // it.
    EXPECT_FALSE(wrapper.BeginEntryEnumeration(other));

    // The deletion gets the same entry value that was added. The checks after it make sure that
    // the neighbouring entry survives and that the count goes from 2 to 1.
    ASSERT_TRUE(wrapper.DeleteDictionaryEntry(zentrovia));
    EXPECT_TRUE(wrapper.LookupUserDictionary(zentrovia.headword, true, mine).empty());
    EXPECT_EQ(Translations(wrapper.LookupUserDictionary(mirodel.headword, true, mine)),
              std::vector<std::u16string>{u"Mirodel"});
    EXPECT_EQ(access.GetDictionaryEntryCount(mine), 1);
}

TEST_F(RealEngineWrapper, ATranslationMemoryIsMadeFilledSearchedAndRemoved) {
    std::u16string memory;
    {
        // This access lives only long enough to learn the memory folder and create the file. It
        // ends before ListFirst changes the style, and the access opened after that takes the
        // memory in.
        EngineAccess access(style_.get());
        memory = Utf8ToUtf16((access.Wrapper().TMFolder() / "memo.ZPMJE").string());
        access.Wrapper().CreateTranslationMemory(memory);
    }
    ListFirst({memory});
    EngineAccess access(style_.get());
    HalvornEngineWrapper& wrapper = access.Wrapper();
    // The name is given without folder or extension. The result is an index into the dictionary
    // list, 0 here because ListFirst put the memory in front.
    const int index = wrapper.FindDictionaryByFileName("memo", u".ZPMJE");
    ASSERT_EQ(index, 0);
    wrapper.AddTranslationMemoryPair(u"猫が寝る。", u"The cat is asleep.");

    // The 50 is the lowest similarity accepted and the 5 the most pairs returned. An identical
    // sentence scores 100; 犬 for 猫, one character of five, must land from 50 to 99, and a maximum
    // of 0 returns nothing even for that near match.
    SimilarMemoryPairs same = wrapper.FindSimilarMemoryPairs(u"猫が寝る。", 50, 5);
    ASSERT_EQ(same.similarities.size(), 1u);
    EXPECT_EQ(same.similarities[0], 100);
    EXPECT_EQ(same.dictionaryIndexes[0], index);
    EXPECT_EQ(same.sources[0], u"猫が寝る。");
    EXPECT_EQ(same.targets[0], u"The cat is asleep.");
    SimilarMemoryPairs near = wrapper.FindSimilarMemoryPairs(u"犬が寝る。", 50, 5);
    ASSERT_EQ(near.similarities.size(), 1u);
    EXPECT_GE(near.similarities[0], 50);
    EXPECT_LT(near.similarities[0], 100);
    EXPECT_TRUE(wrapper.FindSimilarMemoryPairs(u"犬が寝る。", 50, 0).sources.empty());
    EXPECT_FALSE(wrapper.MakeTargetBySimilarity(u"犬が寝る。", u"猫が寝る。", u"The cat is asleep.")
                     .empty());

    // The stored sentence comes back whole, marked as taken from the memory.
    std::u16string target;
    SharedWordEntries entries;
    access.TranslateSentence(u"猫が寝る。", target, entries);
    EXPECT_EQ(target, u"The cat is asleep.");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].GetSourcePOS(), 65001);
    EXPECT_EQ(entries[0].GetDictID(), index);

    const std::filesystem::path exported = environment_.Root() / "export.txt";
    const std::u16string exportFile = Utf8ToUtf16(exported.string());
    // The export returns the number of pairs it wrote, which is how the test counts the memory: 1
    // after the add, 0 after the deletion and 2 after the import.
    EXPECT_EQ(wrapper.ExportTranslationMemory(memory, exportFile, 0), 1);
    EXPECT_NE(engine_testing::ReadFile(exported).find("E: The cat is asleep."), std::string::npos);
    wrapper.DeleteTranslationMemoryPair(u"猫が寝る。", u"The cat is asleep.");
    EXPECT_EQ(wrapper.ExportTranslationMemory(memory, exportFile, 0), 0);

    const std::filesystem::path pairs = environment_.Root() / "pairs.txt";
    // The import file is in code page 932, with a J: line and an E: line for each pair and an
    // empty line between pairs. It has no space after the colon, whereas the export writes one, as
    // the text searched for below shows.
    engine_testing::WriteFile(pairs, WideToMultiByte(932,
                                                     u"J:犬が走る。\r\nE:The dog is running.\r\n"
                                                     u"\r\nJ:鳥が飛ぶ。\r\nE:The bird flies.\r\n"));
    auto progress = make_com<server_testing::WaitingProgress>();
    wrapper.ImportIntoTranslationMemory(memory, Utf8ToUtf16(pairs.string()),
                                        Utf8ToUtf16((environment_.Root() / "log.txt").string()),
                                        progress.get());
    LONG success = 0;
    // The import reports its end through the progress object, so the count may be read only after
    // Done. The wait gives up after 60 seconds and fails the test instead of hanging.
    ASSERT_TRUE(progress->WaitDone(&success));
    EXPECT_EQ(success, 1);
    EXPECT_EQ(wrapper.ExportTranslationMemory(memory, exportFile, 0), 2);
    EXPECT_NE(engine_testing::ReadFile(exported).find("E: The bird flies."), std::string::npos);

    wrapper.DeleteTranslationMemoryFiles(memory);
    // The stem is compared, not the full name, so a file left beside the memory under another
    // extension is found too.
    for (const auto& file : std::filesystem::directory_iterator(wrapper.TMFolder()))
        EXPECT_NE(file.path().stem(), "memo") << file.path();
}

TEST_F(RealEngineWrapper, TwoThreadsStartingAtOnceShareOneWrapper) {
    // Both threads have to find no wrapper at all; with one left over they would merely share it,
    // and making it at the same moment would go untested.
    HalvornEngineWrapper::Shutdown();
    ASSERT_FALSE(HalvornEngineWrapper::Exists());
    std::latch start(2);
    HalvornEngineWrapper* made[2] = {};
    std::u16string english[2];
    auto use = [&](int i) {
        // The latch lets neither thread go on until both have arrived, so that their first
        // accesses overlap as closely as possible. Each thread writes only its own slot of the
        // arrays, which are read after both joins, so no lock is needed.
        start.arrive_and_wait();
        EngineAccess access(style_.get());
        made[i] = &access.Wrapper();
        SharedWordEntries entries;
        access.TranslateSentence(u"猫が寝る。", english[i], entries);
    };
    std::thread first(use, 0), second(use, 1);
    first.join();
    second.join();
    EXPECT_TRUE(HalvornEngineWrapper::Exists());
    ASSERT_NE(made[0], nullptr);
    EXPECT_EQ(made[0], made[1]);
    EXPECT_NE(english[0].find(u"cat"), std::u16string::npos);
    EXPECT_EQ(english[0], english[1]);
}

TEST_F(RealEngineWrapper, TheEngineKeepsItsCustomWhileTheStyleAsksForWhatItHolds) {
    const std::filesystem::path custom =
        environment_.UserDataFolder() / "JETranslation/CTL/ZTPro.ctl";
    { EngineAccess access(style_.get()); }
    // The stamp is taken after a first access, which has brought the engine in line with the
    // style. A second access with the unchanged style must leave the file as it is.
    const CustomFileStamp before = CustomFileStamp::Of(custom);
    ASSERT_TRUE(before.exists);
    { EngineAccess again(style_.get()); }
    EXPECT_EQ(CustomFileStamp::Of(custom), before);

    // Another value of a setting reaches the engine, which keeps it in its custom.
    auto possible =
        EngineFunction<decltype(&mt_get_possible_env_value)>("mt_get_possible_env_value");
    std::string name, changed;
    for (const char* setting : {"GENE_ARTCL", "TRAN_ABBR", "KATA_ROMAN", "GENE_IMP", "IMP_SUBJ",
                                "TRAN_NIHA", "TRAN_SARETA", "DOCU_KIND"}) {
        // The choices are asked from the engine, so the test doesn't depend on fixed values. A
        // setting the engine doesn't know is passed over, and the first one offering a value other
        // than the held one is used.
        jemt_class_list choices{};
        if (possible(1, setting, &choices) != 0) continue;
        const std::string held = EngineSetting(setting);
        // The list ends with a null pointer, and a null list counts as empty. The loop stops at
        // the first differing value: with a held and a, b, c offered, changed becomes b.
        for (char** choice = choices.list; choice && *choice && changed.empty(); ++choice)
            if (held != *choice) changed = *choice;
        if (!changed.empty()) {
            name = setting;
            break;
        }
    }
    ASSERT_FALSE(changed.empty());
    TranslationPreferencesRef(style_.get()).SetPreference(Utf8ToUtf16(name), Utf8ToUtf16(changed));
    { EngineAccess changedStyle(style_.get()); }
    EXPECT_EQ(EngineSetting(name.c_str()), changed) << name;
    EXPECT_NE(CustomFileStamp::Of(custom), before);
}

// Two processes, each with its wrapper, on one user folder: this one, and the test program
// started again for one of the DISABLED_ tests below.
TEST_F(RealEngineWrapper, AnEntryOneProcessAddsTheOtherFinds) {
    const std::u16string shared = NewUserDictionary("shared.ZPUJE");
    ListFirst({shared});
    EngineAccess access(style_.get());
    HalvornEngineWrapper& wrapper = access.Wrapper();
    // This first lookup matters beyond being empty: the wrapper has now read the dictionary before
    // the other process changes it, so the lookup after that must notice the change.
    EXPECT_TRUE(wrapper.LookupUserDictionary(u"ゼントロビア", true, shared).empty());
    ::setenv(kSharedDictionaryVariable, Utf16ToUtf8(shared).c_str(), 1);
    // Starts this same program again with the environment variable inherited, running one test.
    // The tests are disabled so that a normal run leaves them out, hence the extra flag. The names
    // passed in have to be kept in step with the tests at the end.
    auto other = [](const char* test) {
        return engine_testing::RunProgram(
                   {"/proc/self/exe", "--gtest_also_run_disabled_tests",
                    std::string("--gtest_filter=RealEngineOtherProcess.") + test})
            .exitCode;
    };
    EXPECT_EQ(other("DISABLED_AddsZentrovia"), 0);
    EXPECT_EQ(Translations(wrapper.LookupUserDictionary(u"ゼントロビア", true, shared)),
              std::vector<std::u16string>{u"Zentrovia"});
    // Now the other direction: this process adds while its wrapper stays open, and the new process
    // has to find the entry.
    ASSERT_TRUE(wrapper.AddDictionaryEntry(NounEntry(shared, u"ミロデル", u"Mirodel")));
    EXPECT_EQ(other("DISABLED_FindsMirodel"), 0);
    ::unsetenv(kSharedDictionaryVariable);
}

// The other process: the folders of the test that started it.
class RealEngineOtherProcess : public server_testing::RealEngineUse {
  protected:
    // The variable is looked at before the base SetUp, so a run without the starting test skips
    // before any engine is made. ListFirst comes last because it changes the style that the base
    // SetUp creates.
    void SetUp() override {
        if (!std::getenv(kSharedDictionaryVariable))
            GTEST_SKIP() << "run by AnEntryOneProcessAddsTheOtherFinds";
        RealEngineUse::SetUp();
        shared_ = Utf8ToUtf16(std::getenv(kSharedDictionaryVariable));
        ListFirst({shared_});
    }
    std::u16string shared_;
};

TEST_F(RealEngineOtherProcess, DISABLED_AddsZentrovia) {
    EngineAccess access(style_.get());
    EXPECT_TRUE(
        access.Wrapper().AddDictionaryEntry(NounEntry(shared_, u"ゼントロビア", u"Zentrovia")));
}

// Succeeds only after the starting process has added its entry, so it can't be run first or by
// itself.
TEST_F(RealEngineOtherProcess, DISABLED_FindsMirodel) {
    EngineAccess access(style_.get());
    EXPECT_EQ(Translations(access.Wrapper().LookupUserDictionary(u"ミロデル", true, shared_)),
              std::vector<std::u16string>{u"Mirodel"});
}

}  // namespace
