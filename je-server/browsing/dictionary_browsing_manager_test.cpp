/*
 * Drives a DictionaryBrowsingManager both by direct interface calls and by name through IDispatch,
 * and checks what the engine then holds or was asked to do. Most tests first store entries through
 * Update and read them back through Lookup. Lookup results come through callbacks, so a test waits
 * for the null end mark before it looks at what was collected. Settings made with set_ decide what
 * the engine finds or which engine function fails, and have to be in place before the call they
 * should affect.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "je-server/browsing/je_browsing_test_support.h"

namespace {

using namespace je_testing;
using browsing_testing::RecordingProgress;

// Reads a property without arguments. A property that needs one, or is not text, comes back as the
// marker "<not text>" and not as a failure.
std::u16string Text(IDispatch* entry, std::u16string name) { return GetText(entry, name); }

// The inflection is an array of strings of which the first is taken, so the entry must have a base
// form: front() on an empty list is undefined.
std::u16string Headword(IDispatch* entry) {
    return Strings(Call(entry, u"SourceInflection", DISPATCH_PROPERTYGET, {Variant(u"Base Form")}))
        .front();
}

// Notes, for each entry delivered, how many objects of the service are alive:
// the entries still pending in the same delivery among them.
class BatchCallback final : public NoDispatchObject<IDictionaryBrowsingLookupResultCallback> {
  public:
    // The promise can be fulfilled only once; a second end mark would throw from set_value.
    // Fulfilling it also makes the counts written here visible to the test thread that waits on
    // the future.
    HRESULT LookupResult(IDispatch* item) override {
        if (!item) {
            ended.set_value();
            return S_OK;
        }
        // Taken while the delivered entry is still alive. Each entry holds a module lock, so the
        // count falls by one as the entries of one delivery are released in turn.
        alive.push_back(EngineModuleLock().GetLockCount());
        return S_OK;
    }
    // The lengths of the runs of falling counts: the deliveries.
    std::vector<std::size_t> Deliveries() const {
        std::vector<std::size_t> sizes;
        for (std::size_t i = 0; i < alive.size(); ++i) {
            // A count that does not fall means a new batch was created. Counts 9, 8, 7, 9, 8 give
            // runs of 3 and 2; equal neighbours, as with batches of one entry, also start a new
            // run.
            if (i == 0 || alive[i] >= alive[i - 1]) sizes.push_back(0);
            ++sizes.back();
        }
        return sizes;
    }
    std::vector<long> alive;
    std::promise<void> ended;
};

class ManagerTest : public JEBrowsingTest {
  protected:
    // Three valid entries stored in the user dictionary.
    void StoreSamples() {
        // A failing ASSERT leaves only this helper, not the test that called it. The last field of
        // the entry holds source attributes, here 意味 with the value 動物.
        ASSERT_EQ(
            Update(nullptr, MakeEntry({u"Noun", u"猫", {u"cat"}, {{u"意味", u"動物"}}}).get()),
            S_OK);
        ComPtr<IDispatch> verb = MakeEntry({u"Verb", u"見る", {u"see"}, {{u"種類", u"一段"}}});
        // MakeEntry sets source attributes only, so the attribute of translation 0 is put
        // separately, before the entry is stored.
        PutText(verb.get(), u"TranslationAttribute",
                {Variant(LONG(0)), Variant(u"過過分"), Variant(u"/saw/seen")});
        ASSERT_EQ(Update(nullptr, verb.get()), S_OK);
        // Two equal translations within one entry are accepted; the duplicate check looks at
        // headword and part of speech.
        ASSERT_EQ(Update(nullptr, MakeEntry({u"SahenNoun", u"勉強", {u"study", u"study"}}).get()),
                  S_OK);
    }
    // Entries may come in any order, so the words are sorted by code unit. That is why the
    // expected lists read 勉強 (52C9), 猫 (732B), 見る (898B).
    std::vector<std::u16string> Headwords(const std::vector<ComPtr<IDispatch>>& entries) {
        std::vector<std::u16string> words;
        for (const auto& entry : entries) words.push_back(Headword(entry.get()));
        std::sort(words.begin(), words.end());
        return words;
    }
};

TEST_F(ManagerTest, InterfacesAndSmallParts) {
    for (const IID& iid :
         {IID_IDictionaryBrowsing, IID_IDictionaryBrowsing_Lookup,
          IID_IDictionaryBrowsing_DictionaryInfo, IID_IDictionaryBrowsing_EntryDetailsView,
          IID_IDictionaryBrowsing_DictionaryWatcher, IID_IDictionaryBrowsing_UDEditing,
          IID_IDictionaryBrowsing_JEUDEditorHelper, IID_IDictionaryBrowsing_ExportImport,
          IID_IDictionaryBrowsing_ExportEntry}) {
        ComPtr<IUnknown> part;
        EXPECT_EQ(Manager()->QueryInterface(iid, part.put_void()), S_OK);
    }
    // An interface missing from the class's base list must be refused, so that clients can find
    // out what this engine does not offer.
    ComPtr<IUnknown> learning;
    EXPECT_EQ(Manager()->QueryInterface(IID_IDictionaryBrowsing_Learning, learning.put_void()),
              E_NOINTERFACE);

    // Starts at a value that is neither expected answer, so an output left unwritten is noticed.
    // The size below starts at 7 for the same reason.
    LONG modifiable = -1;
    EXPECT_EQ(manager_->get_Modifiable(BStr(kUser).get(), &modifiable), S_OK);
    EXPECT_EQ(modifiable, 1);
    EXPECT_EQ(manager_->get_Modifiable(BStr(u"base.SDJE").get(), &modifiable), S_OK);
    EXPECT_EQ(modifiable, 0);
    ULONG size = 7;
    EXPECT_EQ(manager_->get_FileSize(BStr(kUser).get(), &size), S_OK);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(Text(Manager(), u"EditorProgID"), u"ZPDictEntryEditor_JE.Application");
    EXPECT_EQ(Text(Manager(), u"FileSuffix"), u".xml");
    EXPECT_EQ(Strings(Call(Manager(), u"SupportedLookupModes", DISPATCH_PROPERTYGET)),
              (NameList{u"StartsWith", u"ExactMatch", u"RoughMatch", u"AllEntries"}));
    EXPECT_EQ(Strings(Call(Manager(), u"SupportedLookupPOSes", DISPATCH_PROPERTYGET)).size(), 12u);
    EXPECT_EQ(Strings(Call(Manager(), u"SourceAttrNames", DISPATCH_PROPERTYGET,
                           {Variant(u"ProperNoun")})),
              (NameList{u"登録", u"意味", u"で前", u"に前", u"種類", u"姓別"}));
    // The spaces around the text do not count as words: value 1 is labelled with "take", the first
    // real word.
    EXPECT_EQ(
        GetText(Manager(), u"TranslationAttributeForUI",
                {Variant(u" take off "), Variant(u"verb"), Variant(u"活用語"), Variant(u"1")}),
        u"take");
    EXPECT_EQ(Strings(Call(Manager(), u"ValidSourcePOS", DISPATCH_PROPERTYGET, {Variant(u"見る")})),
              (NameList{u"Noun", u"ProperNoun", u"Verb", u"SahenNoun", u"Determiner",
                        u"Counting Suffix"}));

    ComPtr<IDispatch> first, second;
    ASSERT_EQ(manager_->get_DictionaryBrowsingSchema(first.put()), S_OK);
    ASSERT_EQ(manager_->get_DictionaryBrowsingSchema(second.put()), S_OK);
    // Both objects are still held here, so different addresses prove two objects and cannot come
    // from reuse of a freed one.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(Text(first.get(), u"SourceLanguage"), u"Japanese");
    EXPECT_EQ(Strings(Call(first.get(), u"TranslationInflectionNames", DISPATCH_PROPERTYGET,
                           {Variant(u"noun")})),
              NameList{u"Base Form"});

    // A watcher added twice is held once; an unknown one is ignored.
    ComPtr<CollectingCallback> watcher = make_com<CollectingCallback>();
    EXPECT_EQ(manager_->AddDictionaryWatcher(watcher.get()), S_OK);
    EXPECT_EQ(manager_->AddDictionaryWatcher(watcher.get()), S_OK);
    // AddRef returns the new count: one for the test, one for the manager and one for this call. A
    // watcher stored twice would give 4.
    EXPECT_EQ(watcher->AddRef(), 3u);
    watcher->Release();
    // The manager's own dispatch pointer serves as an object that was never added as a watcher.
    EXPECT_EQ(manager_->RemoveDictionaryWatcher(manager_->AsDispatch()), S_OK);
    EXPECT_EQ(manager_->RemoveDictionaryWatcher(watcher.get()), S_OK);
    EXPECT_EQ(watcher->AddRef(), 2u);
    watcher->Release();

    IDispatch* made = nullptr;
    EXPECT_EQ(je::CreateDictionaryBrowsingManager(nullptr, &made), E_INVALIDARG);
    EXPECT_EQ(je::CreateDictionaryBrowsingManager(Preferences(), nullptr), E_INVALIDARG);
    ASSERT_EQ(je::CreateDictionaryBrowsingManager(Preferences(), &made), S_OK);
    ComPtr<IDispatch> held;
    // Takes over the one reference the factory returned; adding another would leak the manager.
    held.attach(made);
    EXPECT_EQ(Text(held.get(), u"EditorProgID"), u"ZPDictEntryEditor_JE.Application");
}

TEST_F(ManagerTest, AddReplaceDeleteAndDuplicates) {
    StoreSamples();
    ULONG count = 0;
    EXPECT_EQ(manager_->get_NumberOfEntries(BStr(kUser).get(), &count), S_OK);
    EXPECT_EQ(count, 3u);

    std::vector<ComPtr<IDispatch>> found = Lookup(u"猫", u"ExactMatch");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(Text(found[0].get(), u"dictionaryName"), kUser);
    EXPECT_EQ(Text(found[0].get(), u"SourceAttribute"), u"<not text>");  // needs a name
    EXPECT_EQ(GetText(found[0].get(), u"SourceAttribute", {Variant(u"意味")}), u"動物");

    // The same headword and part of speech again is a duplicate; another
    // part of speech is not.
    ComPtr<RecordingErrorLog> log = make_com<RecordingErrorLog>();
    EXPECT_EQ(Update(nullptr, MakeEntry({u"Noun", u"猫", {u"kitty"}}).get(), log.get()), E_FAIL);
    ASSERT_EQ(log->reports.size(), 1u);
    EXPECT_EQ(log->reports[0].code, 199);

    // Replacing an entry by a changed copy keeps one entry with the change.
    Variant clone = Call(Editable(found[0].get()).get(), u"Clone", DISPATCH_METHOD);
    PutText(clone.pdispVal, u"TranslationTranslation", {Variant(LONG(0)), Variant(u"puss")});
    // The copy has the headword and part of speech of the stored entry, yet is no duplicate,
    // because the entry it replaces is passed along.
    EXPECT_EQ(Update(found[0].get(), clone.pdispVal), S_OK);
    found = Lookup(u"猫", u"ExactMatch", u"Noun");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(GetText(found[0].get(), u"TranslationTranslation", {Variant(LONG(0))}), u"puss");

    // A deletion of an entry the dictionary does not hold fails.
    ComPtr<IDispatch> missing = je::CreateUDEntry(je::RecordOfEntry(found[0].get()));
    // The copy in missing was taken from the record before this deletion, so the second deletion
    // asks for exactly the content that has just gone.
    EXPECT_EQ(Update(found[0].get(), nullptr), S_OK);
    EXPECT_TRUE(Lookup(u"猫", u"ExactMatch", u"Noun").empty());
    EXPECT_EQ(Update(missing.get(), nullptr), E_FAIL);
    EXPECT_EQ(Update(nullptr, nullptr), S_OK);
    // Different translations do not help: 勉強 is already stored as a SahenNoun. The same headword
    // as a Noun is accepted next.
    EXPECT_EQ(Update(nullptr, MakeEntry({u"SahenNoun", u"勉強", {u"learn", u"learn"}}).get()),
              E_FAIL);
    EXPECT_EQ(Update(nullptr, MakeEntry({u"Noun", u"勉強", {u"learning"}}).get()), S_OK);
}

TEST_F(ManagerTest, UpdateChecksTheEntryAndTakesOnlyItsOwnEntries) {
    // Never validated, the entry is checked all the same and not stored.
    ComPtr<RecordingErrorLog> log = make_com<RecordingErrorLog>();
    EXPECT_EQ(Update(nullptr, MakeEntry({u"Noun", u"猫;x", {u"cat"}}).get(), log.get()), E_FAIL);
    // ASSERT, not EXPECT, because the next line indexes the list.
    ASSERT_EQ(log->reports.size(), 1u);
    EXPECT_EQ(log->reports[0].code, 126);
    EXPECT_TRUE(Lookup(u"", u"AllEntries").empty());

    // A valid COM object, but not an entry. It must be refused in either position, as the new
    // entry and as the original.
    ComPtr<CollectingCallback> stranger = make_com<CollectingCallback>();
    EXPECT_EQ(Update(nullptr, stranger.get()), E_INVALIDARG);
    EXPECT_EQ(Update(stranger.get(), nullptr), E_INVALIDARG);
}

TEST_F(ManagerTest, FailedAddAndFailedRestoreAreBothReported) {
    StoreSamples();
    std::vector<ComPtr<IDispatch>> found = Lookup(u"猫", u"ExactMatch");
    ASSERT_EQ(found.size(), 1u);
    Variant clone = Call(Editable(found[0].get()).get(), u"Clone", DISPATCH_METHOD);
    PutText(clone.pdispVal, u"TranslationTranslation", {Variant(LONG(0)), Variant(u"puss")});
    // Set only now, because storing the samples needs working adds. A replacement deletes the
    // original, adds the new entry and, if that fails, adds the original back; both adds go
    // through this function, so both fail.
    set_("fail", "mt_dic2_add");
    ComPtr<RecordingErrorLog> log = make_com<RecordingErrorLog>();
    EXPECT_EQ(Update(found[0].get(), clone.pdispVal, log.get()), E_FAIL);
    ASSERT_GE(log->reports.size(), 1u);
    // The cause comes first, the failed restore second, so a client that shows only the first
    // report still names the reason.
    EXPECT_EQ(log->reports[0].code, 153);
    // The restore failed too, and says so.
    ASSERT_EQ(log->reports.size(), 2u);
    EXPECT_EQ(log->reports[1].message, u"The original entry could not be restored.");
}

TEST_F(ManagerTest, LookupModesAndFilters) {
    StoreSamples();
    // The engine's text is Shift-JIS, so the headword is given as bytes; a plain literal in this
    // source would have another encoding.
    set_("system", "\x8c\xa9\x82\xe9");  // 見る
    // AllEntries lists the user entries even when asked for translation text, and leaves out the
    // system dictionary's 見る set above. ExactMatch on translation text, further down, finds
    // nothing.
    EXPECT_EQ(Headwords(Lookup(u"", u"AllEntries", u"AnyPOS", u"TranslationText")),
              (NameList{u"勉強", u"猫", u"見る"}));
    // Every headword starts with the empty string, so this equals a full listing.
    EXPECT_EQ(Headwords(Lookup(u"", u"StartsWith")), (NameList{u"勉強", u"猫", u"見る"}));
    EXPECT_EQ(Headwords(Lookup(u"見", u"StartsWith")), NameList{u"見る"});
    EXPECT_TRUE(Lookup(u"見る", u"ExactMatch", u"AnyPOS", u"TranslationText").empty());
    EXPECT_TRUE(Lookup(u"見る", u"EndsWith").empty());
    EXPECT_TRUE(Lookup(u"", u"AllEntries", u"Suffix").empty());
    EXPECT_TRUE(Lookup(u"", u"AllEntries", u"noun").empty());
    EXPECT_EQ(Headwords(Lookup(u"", u"AllEntries", u"Verb")), NameList{u"見る"});

    // The exact lookup finds the user entry and the system dictionary's
    // three translations, each a read-only entry of its own.
    std::vector<ComPtr<IDispatch>> found = Lookup(u"見る", u"ExactMatch");
    ASSERT_EQ(found.size(), 4u);
    int readOnly = 0;
    for (const auto& entry : found) {
        ComPtr<IHalvornDictionaryLookupResultEntry> editable;
        // The result code is not needed: the pointer stays null when the entry does not offer the
        // editable interface, and that is what marks it as read-only.
        entry->QueryInterface(IID_IHalvornDictionaryLookupResultEntry, editable.put_void());
        if (!editable) ++readOnly;
    }
    // One user entry and three system translations make up the four found.
    EXPECT_EQ(readOnly, 3);
}

TEST_F(ManagerTest, EngineResultsArriveInOrderAndAStopLeavesOnlyTheEndMark) {
    {
        // Entries go straight to the engine, bypassing Update and its checks. The block ends this
        // access before the lookup needs the engine.
        EngineAccess access(Style());
        for (int i = 0; i < 120; ++i) {
            DictionaryLookupResult record;
            record.dictionary = kUser;
            // Starting at 1000 keeps the numbers at four digits, so text order and number order
            // agree from 1000 to 1119. The digits are ASCII, so copying char by char into UTF-16
            // is correct.
            const std::string number = std::to_string(1000 + i);
            record.headword = u"猫" + std::u16string(number.begin(), number.end());
            // The engine record takes the Japanese name of the part of speech, where entries made
            // through the service say "Noun".
            record.partOfSpeech = u"名詞";
            record.translations = {{u"cat", {}}};
            access.Wrapper().AddDictionaryEntry(record);
        }
    }
    set_("rough", "\x94\x4c");  // 猫
    std::vector<ComPtr<IDispatch>> found = Lookup(u"猫", u"RoughMatch");
    ASSERT_EQ(found.size(), 120u);
    EXPECT_EQ(Headword(found.front().get()), u"猫1000");
    EXPECT_EQ(Headword(found.back().get()), u"猫1119");

    ComPtr<CollectingCallback> callback = make_com<CollectingCallback>();
    // S_FALSE on the first entry asks the lookup to stop. The two calls counted below are that
    // entry and the end mark.
    callback->answer = S_FALSE;
    ASSERT_EQ(manager_->Lookup(BStr(u"猫").get(), BStr(u"SourceText").get(),
                               BStr(u"RoughMatch").get(), BStr(u"AnyPOS").get(), callback.get()),
              S_OK);
    ASSERT_TRUE(callback->WaitForEnd());
    EXPECT_EQ(callback->Calls(), 2);

    // Deliveries of 50, 50 and 20; the lookup outlives its manager.
    ComPtr<BatchCallback> batches = make_com<BatchCallback>();
    std::future<void> ended = batches->ended.get_future();
    ASSERT_EQ(manager_->Lookup(BStr(u"猫").get(), BStr(u"SourceText").get(),
                               BStr(u"RoughMatch").get(), BStr(u"AnyPOS").get(), batches.get()),
              S_OK);
    // Dropped while the lookup may still be running; the remaining entries and the end mark have
    // to arrive all the same.
    manager_.reset();
    ASSERT_EQ(ended.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(batches->Deliveries(), (std::vector<std::size_t>{50, 50, 20}));
}

// A callback that asks the service for a count from another thread while a
// listing lookup is delivering, as a client in another process does.
class CountingCallback final : public NoDispatchObject<IDictionaryBrowsingLookupResultCallback> {
  public:
    explicit CountingCallback(je::DictionaryBrowsingManager* manager) : manager_(manager) {}
    HRESULT LookupResult(IDispatch* item) override {
        if (!item) {
            ended.set_value();
            return S_OK;
        }
        // launch::async forces a real second thread; a deferred task would never be ready for
        // wait_for. Capturing this is fine because the future's destructor waits for the task
        // before the callback returns.
        auto count = std::async(std::launch::async, [this] {
            ULONG entries = 0;
            manager_->get_NumberOfEntries(BStr(kUser).get(), &entries);
            return entries;
        });
        // If the engine were kept locked during delivery, the count could not finish in time and
        // its answer would be missing from the list.
        if (count.wait_for(std::chrono::seconds(20)) == std::future_status::ready)
            answers.push_back(count.get());
        return S_OK;
    }
    std::vector<ULONG> answers;
    std::promise<void> ended;

  private:
    // Not owned: the test must keep the manager until the end mark has come.
    je::DictionaryBrowsingManager* manager_;
};

TEST_F(ManagerTest, CallbackMayUseTheEngineDuringAListing) {
    StoreSamples();
    ComPtr<CountingCallback> callback = make_com<CountingCallback>(manager_.get());
    std::future<void> ended = callback->ended.get_future();
    ASSERT_EQ(manager_->Lookup(BStr(u"").get(), BStr(u"SourceText").get(),
                               BStr(u"AllEntries").get(), BStr(u"AnyPOS").get(), callback.get()),
              S_OK);
    // Longer than the three waits of 20 seconds that the callback may make, one for each sample.
    ASSERT_EQ(ended.wait_for(std::chrono::seconds(120)), std::future_status::ready);
    // Three answers, one per delivered entry, each counting all three stored entries.
    EXPECT_EQ(callback->answers, (std::vector<ULONG>{3, 3, 3}));
}

TEST_F(ManagerTest, FailedLookupStillSendsTheEndMark) {
    set_("fail", "mt_dic_show_ex");
    ComPtr<CollectingCallback> callback = make_com<CollectingCallback>();
    // The engine failure does not show in the return value; the single call counted below is the
    // end mark, without which a client would wait forever.
    ASSERT_EQ(manager_->Lookup(BStr(u"猫").get(), BStr(u"SourceText").get(),
                               BStr(u"ExactMatch").get(), BStr(u"AnyPOS").get(), callback.get()),
              S_OK);
    EXPECT_TRUE(callback->WaitForEnd());
    EXPECT_EQ(callback->Calls(), 1);
}

TEST_F(ManagerTest, NewUserDictionaryOnlyInTheUserFolderAndNeverOverAnExistingOne) {
    std::filesystem::path folder;
    {
        EngineAccess access(Style());
        // The path is copied out so that it can be used after the engine access has ended.
        folder = access.Wrapper().UserFolder();
    }
    std::filesystem::create_directories(folder);
    auto create = [&](const std::filesystem::path& path) {
        return manager_->CreateNewUserDictionary(BStr(Utf8ToUtf16(path.string())).get());
    };
    // The extension is accepted in lower case too, so the refusals below that use capitals are due
    // to the folder alone.
    EXPECT_EQ(create(folder / "fresh.zpuje"), S_OK);
    EXPECT_EQ(count_("mt_dic_create_new_transdic"), 1);
    EXPECT_EQ(create(folder / "fresh.txt"), E_INVALIDARG);
    EXPECT_EQ(create("/tmp/elsewhere.ZPUJE"), E_INVALIDARG);
    // The text of this path begins with the user folder but leads out of it, so comparing prefixes
    // without resolving ".." would let it through.
    EXPECT_EQ(create(folder / ".." / "up.ZPUJE"), E_INVALIDARG);
    EXPECT_EQ(create("relative.ZPUJE"), E_INVALIDARG);
    { std::ofstream existing(folder / "old.jud"); }
    // The existing file has another extension: old.jud alone is enough to block old.ZPUJE. The
    // result is E_FAIL, since the argument itself is valid.
    EXPECT_EQ(create(folder / "old.ZPUJE"), E_FAIL);
    // Still the one call from fresh.zpuje, so each refusal came before the engine was asked to
    // create anything.
    EXPECT_EQ(count_("mt_dic_create_new_transdic"), 1);
}

}  // namespace
