// The service from another process: the test activates its own small local
// server over a private session bus and browses and edits through proxies,
// with its preferences, lookup callbacks and error log in this process.
#include <gtest/gtest.h>

#include <future>

#include "je-server/browsing/je_browsing_remoting.h"
#include "je-server/browsing/je_browsing_test_support.h"
#include "je-server/browsing/testdata/je_browsing_test_server.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/session_bus_test_support.h"
#include "platform/win32/registry.h"

namespace {

using namespace je_testing;

// Two steps are needed so that a macro argument is expanded before u is pasted onto it; a single
// step would paste the u onto the macro's name.
#define ZT_U16_(text) u##text
#define ZT_U16(text) ZT_U16_(text)

// Gives an empty pointer when the object lacks the interface, so callers test the pointer and not
// a result code. The object itself must not be null.
template <class I>
ComPtr<I> As(IUnknown* object) {
    ComPtr<I> found;
    object->QueryInterface(I::iid, found.put_void());
    return found;
}

// A callback that, while a listing lookup delivers, counts and edits the
// dictionary through the service, as a browser in another process may.
class BusyCallback final : public NoDispatchObject<IDictionaryBrowsingLookupResultCallback> {
  public:
    BusyCallback(IDispatch* manager, IDispatch* newEntry) : manager_(manager), entry_(newEntry) {}
    HRESULT LookupResult(IDispatch* item) override {
        // A null item marks the end of the lookup. The promise can be set only once, so a second
        // end would throw.
        if (!item) {
            ended.set_value();
            return S_OK;
        }
        ++items;
        // The count is taken before the edit below, so the first one recorded does not include the
        // new entry. A failed call records nothing, which the test would notice as a missing
        // count.
        ULONG count = 0;
        if (SUCCEEDED(As<IDictionaryBrowsing_DictionaryInfo>(manager_.get())
                          ->get_NumberOfEntries(BStr(kUser).get(), &count)))
            counts.push_back(count);
        // Releasing the entry after the first item limits the edit to one, however many items
        // follow.
        if (entry_) {
            edit = As<IDictionaryBrowsing_UDEditing>(manager_.get())
                       ->UpdateEntry(BStr(kUser).get(), nullptr, entry_.get(), nullptr);
            entry_.reset();
        }
        return S_OK;
    }
    // The test waits for this promise before it reads the other members, which are filled in while
    // the lookup delivers.
    std::promise<void> ended;
    std::vector<ULONG> counts;
    int items = 0;
    // Keeps this value if no item ever arrives, so a missing edit cannot look like success.
    HRESULT edit = E_PENDING;

  private:
    ComPtr<IDispatch> manager_;
    ComPtr<IDispatch> entry_;
};

// Registers the test server, starts it through COM and keeps the browsing interface it returns in
// remote_. The preferences passed to it belong to this process, so the server calls back here for
// them.
class CrossProcessTest : public JEBrowsingTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(com_testing::TestProgramBus().Running());
        const std::u16string key =
            u"CLSID\\" + guid_to_u16string(CLSID_JEBrowsingTestFinder) + u"\\LocalServer32";
        // The path is quoted because LocalServer32 holds a command line, where a space would
        // otherwise end the program's name.
        const std::u16string server = u"\"" ZT_U16(ZT_JE_BROWSING_TEST_SERVER) u"\"";
        RegKey classKey;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, classKey.put(), nullptr),
                  ERROR_SUCCESS);
        // The size is in bytes and includes the terminating NUL, as REG_SZ data requires.
        ASSERT_EQ(RegSetValueExW(classKey.get(), nullptr, 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(server.c_str()),
                                 static_cast<DWORD>((server.size() + 1) * sizeof(WCHAR))),
                  ERROR_SUCCESS);
        RegisterJEDictionaryBrowsingRemoting();
        // In the multithreaded apartment incoming calls do not depend on a message loop, so the
        // test thread can block while callbacks arrive.
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        ComPtr<IDictionaryBrowsingFinder> finder;
        // Asking for a local server only rules out an in-process object, so the calls really cross
        // processes.
        ASSERT_EQ(CoCreateInstance(CLSID_JEBrowsingTestFinder, nullptr, CLSCTX_LOCAL_SERVER,
                                   IID_IDictionaryBrowsingFinder, finder.put_void()),
                  S_OK);
        ASSERT_EQ(finder->GetDictionaryBrowsingInterface(Preferences(), remote_.put()), S_OK);
    }
    void TearDown() override {
        // The proxy has to be released while COM is still initialized on this thread.
        remote_.reset();
        CoUninitialize();
    }

    // Has the server create the entry and fills it field by field through proxies, because the
    // server accepts only entry objects of its own for an update.
    ComPtr<IDispatch> RemoteEntry(const JEEntry& fields) {
        ComPtr<IDispatch> entry;
        EXPECT_EQ(As<IDictionaryBrowsing_UDEditing>(remote_.get())->NewEntry(entry.put()), S_OK);
        ComPtr<IDictionaryLookupResultEntry_UDEntry> ud =
            As<IDictionaryLookupResultEntry_UDEntry>(entry.get());
        ComPtr<IHalvornDictionaryLookupResultEntry> halvorn =
            As<IHalvornDictionaryLookupResultEntry>(entry.get());
        EXPECT_TRUE(ud && halvorn);
        // ASSERT macros cannot be used in a function that returns a value, so the failed
        // expectation is followed by a plain return.
        if (!ud || !halvorn) return entry;
        ud->put_SourcePartOfSpeech(BStr(fields.partOfSpeech).get());
        ud->put_SourceInflection(BStr(u"Base Form").get(), BStr(fields.headword).get());
        for (std::size_t i = 0; i < fields.translations.size(); ++i)
            halvorn->put_TranslationTranslation(static_cast<LONG>(i),
                                                BStr(fields.translations[i]).get());
        for (const auto& [name, value] : fields.attributes)
            halvorn->put_SourceAttribute(BStr(name).get(), BStr(value).get());
        return entry;
    }

    ComPtr<IDispatch> remote_;
};

// The steps build on one another: the entry stored first is found by the exact lookup, then
// delivered by the listing, and finally counted along with the one the callback adds.
TEST_F(CrossProcessTest, BrowseAndEditThroughProxies) {
    ComPtr<IDictionaryBrowsing_UDEditing> editing =
        As<IDictionaryBrowsing_UDEditing>(remote_.get());
    ASSERT_TRUE(editing);
    ComPtr<RecordingErrorLog> log = make_com<RecordingErrorLog>();
    ComPtr<IDispatch> cat = RemoteEntry({u"Noun", u"猫", {u"cat"}, {{u"意味", u"動物"}}});
    EXPECT_EQ(editing->ValidateEntry(cat.get(), log.get()), S_OK);
    EXPECT_EQ(editing->UpdateEntry(BStr(kUser).get(), nullptr, cat.get(), log.get()), S_OK);
    // The refusal's details reach this process's error log.
    ComPtr<IDispatch> bad = RemoteEntry({u"Noun", u"猫", {u"キャット"}});
    EXPECT_EQ(editing->ValidateEntry(bad.get(), log.get()), E_FAIL);
    // A single report also shows that the accepted validation and update before it logged nothing.
    ASSERT_EQ(log->reports.size(), 1u);
    ComPtr<IUDValidationErrorDetails2> details =
        ComPtr<IDispatch>(log->reports[0].arg1.pdispVal).As<IUDValidationErrorDetails2>();
    ASSERT_TRUE(details);
    BStr message;
    details->get_UILanguageMessage(BStr(u"Japanese").get(), message.put());
    EXPECT_EQ(message.View(), u"英語には全角文字は使用できません。");

    // What this process made is no entry of the server's.
    ComPtr<IDispatch> local = MakeEntry({u"Noun", u"犬", {u"dog"}});
    EXPECT_EQ(editing->UpdateEntry(BStr(kUser).get(), nullptr, local.get(), nullptr), E_INVALIDARG);

    ComPtr<CollectingCallback> callback = make_com<CollectingCallback>();
    ComPtr<IDictionaryBrowsing_Lookup> lookup = As<IDictionaryBrowsing_Lookup>(remote_.get());
    ASSERT_EQ(lookup->Lookup(BStr(u"猫").get(), BStr(u"SourceText").get(),
                             BStr(u"ExactMatch").get(), BStr(u"AnyPOS").get(), callback.get()),
              S_OK);
    ASSERT_TRUE(callback->WaitForEnd());
    std::vector<ComPtr<IDispatch>> hits = callback->Hits();
    // Only the accepted entry is found; neither the refused translation nor the local entry was
    // stored.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(GetText(hits[0].get(), u"SourceAttribute", {Variant(u"意味")}), u"動物");

    // The record accessor does not cross, and no index makes the server grow.
    ComPtr<IUnknown> owner;
    EXPECT_EQ(hits[0]->QueryInterface(IID_IDictionaryLookupResultOwner, owner.put_void()),
              E_NOINTERFACE);
    ComPtr<IHalvornDictionaryLookupResultEntry> halvorn =
        As<IHalvornDictionaryLookupResultEntry>(hits[0].get());
    ASSERT_TRUE(halvorn);
    BStr text;
    // Reading past the last translation succeeds with an empty text, while writing at the same
    // index is refused.
    EXPECT_EQ(halvorn->get_TranslationTranslation(0x7FFFFFFF, text.put()), S_OK);
    EXPECT_EQ(text.View(), u"");
    EXPECT_EQ(halvorn->put_TranslationTranslation(0x7FFFFFFF, BStr(u"x").get()), E_INVALIDARG);
    // The refused write left the first translation as it was.
    EXPECT_EQ(halvorn->get_TranslationTranslation(0, text.put()), S_OK);
    EXPECT_EQ(text.View(), u"cat");

    // A listing's callback counts and edits while the lookup delivers.
    ComPtr<BusyCallback> busy = make_com<BusyCallback>(
        remote_.get(), RemoteEntry({u"Verb", u"見る", {u"see"}, {{u"種類", u"一段"}}}).get());
    // The future is taken before the lookup starts, since the end may be signalled from another
    // thread at any time after that.
    std::future<void> ended = busy->ended.get_future();
    ASSERT_EQ(lookup->Lookup(BStr(u"").get(), BStr(u"SourceText").get(), BStr(u"AllEntries").get(),
                             BStr(u"AnyPOS").get(), busy.get()),
              S_OK);
    // The time limit turns a deadlock between the delivery and the nested calls into a test
    // failure instead of a hang.
    ASSERT_EQ(ended.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    // The listing delivers just the one entry that existed when it began, although a second is
    // added during delivery.
    EXPECT_EQ(busy->items, 1);
    EXPECT_EQ(busy->edit, S_OK);
    EXPECT_EQ(busy->counts, std::vector<ULONG>{1});
    ULONG count = 0;
    EXPECT_EQ(As<IDictionaryBrowsing_DictionaryInfo>(remote_.get())
                  ->get_NumberOfEntries(BStr(kUser).get(), &count),
              S_OK);
    // The noun stored at the start and the verb added by the callback.
    EXPECT_EQ(count, 2u);
}

}  // namespace
