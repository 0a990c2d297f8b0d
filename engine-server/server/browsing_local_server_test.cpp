// The dictionary browsing service from another process: this test creates the
// engine as a local server over a private session bus, reaches the browsing
// manager through the engine, and calls one member of every interface the
// service hands out, with its lookup callback and change watcher in this
// process.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine-server/frame/engine_identity.h"
#include "engine-server/frame/engine_test_support.h"
#include "engine-server/frame/error_log_test_support.h"
#include "engine-server/server/engine_registration.h"
#include "framework/alternate_words_info_interface.h"
#include "framework/dictionary_browsing_interfaces.h"
#include "framework/dictionary_browsing_remoting.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/bus_connection.h"
#include "platform/com/bus_names.h"
#include "platform/com/no_dispatch_object.h"
#include "platform/com/remote_object.h"
#include "platform/com/session_bus_test_support.h"
#include "platform/win32/codepage.h"

namespace {

// Waits for what the server's threads call back.
class Arrivals {
  public:
    void Note(ComPtr<IDispatch> item) {
        std::lock_guard lock(mutex_);
        // Null items are stored and counted like others, because the null that ends a lookup is
        // itself something the tests wait for.
        items_.push_back(std::move(item));
        changed_.notify_all();
    }
    // The items once `count` arrived; fewer when they do not come in time.
    std::vector<ComPtr<IDispatch>> WaitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        // The predicate is checked before sleeping, so items that came early count. If one item
        // arrives where two are wanted, the wait ends after 20 seconds and returns that one, and
        // the caller's size check fails instead of the test hanging.
        changed_.wait_for(lock, std::chrono::seconds(20), [&] { return items_.size() >= count; });
        // A copy is returned under the lock, so the caller can walk it while server callbacks go
        // on adding items.
        return items_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<ComPtr<IDispatch>> items_;
};

class Callback final : public NoDispatchObject<IDictionaryBrowsingLookupResultCallback> {
  public:
    HRESULT LookupResult(IDispatch* item) override {
        arrivals.Note(ComPtr<IDispatch>(item));  // a null item ends the lookup
        return S_OK;
    }
    Arrivals arrivals;
};

class Watcher final : public NoDispatchObject<IDictionaryChangeWatcher> {
  public:
    HRESULT DictionaryChangeEvent(BSTR name, IDispatch*, IDispatch* newEntry) override {
        {
            // The name is stored before the arrival is noted, so a test woken by WaitFor(1)
            // already finds it in Names(). The inner block lets this lock go first, so it is never
            // held together with the one inside Arrivals.
            std::lock_guard lock(mutex_);
            names_.emplace_back(bstr_view(name));
        }
        arrivals.Note(ComPtr<IDispatch>(newEntry));
        return S_OK;
    }
    std::vector<std::u16string> Names() {
        std::lock_guard lock(mutex_);
        return names_;
    }
    Arrivals arrivals;

  private:
    std::mutex mutex_;
    std::vector<std::u16string> names_;
};

// A missing interface is recorded as a test failure and gives a null pointer, but the test goes
// on. Callers therefore check the result before using it. The object itself must not be null.
template <class Interface>
ComPtr<Interface> As(IUnknown* object) {
    ComPtr<Interface> result;
    EXPECT_EQ(object->QueryInterface(Interface::iid, result.put_void()), S_OK)
        << guid_to_string(Interface::iid);
    return result;
}

// The interface's answer to call, or why the object does not have it.
template <class Interface, class Call>
HRESULT With(IUnknown* object, Call call) {
    // A failed query is returned as the HRESULT and the call is skipped, so a missing interface
    // appears in the same place as a failing member. The pointer given to the call is valid during
    // the call; the object must not be null.
    ComPtr<Interface> found;
    HRESULT hr = object->QueryInterface(Interface::iid, found.put_void());
    return FAILED(hr) ? hr : call(found.get());
}

std::string Text(const BStr& text) { return Utf16ToUtf8(bstr_view(text.get())); }

class BrowsingLocalServer : public ::testing::Test {
  protected:
    void SetUp() override {
        // The private bus has to be up before anything is created, as the server and this process
        // find each other through it.
        ASSERT_TRUE(com_testing::TestProgramBus().Running());
        ::setenv(kEngineDataFolderVariable,
                 (std::filesystem::path(ZT_BINARY_DIR) / "share/ztpro/ej").c_str(), 1);
        // The registration names the engine program from the build, and this process registers no
        // class object, so the engine created below lives in a process of its own.
        ASSERT_EQ(RegisterEngineServer(Utf8ToUtf16(ZT_ENGINE_PROGRAM)), S_OK);
        // The browsing interfaces need their remoting in this process before the first of them
        // crosses, in either direction: the manager comes in, the callback and the watcher go out.
        RegisterDictionaryBrowsingRemoting();
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        CLSID clsid = CLSID_NULL;
        ASSERT_EQ(CLSIDFromProgID(u"ZPEJTranslationEngine.TranslationEngine", &clsid), S_OK);
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_ITranslationEngine3,
                                   engine_.put_void()),
                  S_OK);
        ASSERT_EQ(engine_->get_Preferences(style_.put()), S_OK);
        auto style = As<ITranslationPreferences2>(style_.get());
        ASSERT_TRUE(style);
        // The preference holds a bare file name. The file does not exist yet; the tests that need
        // it make it with CreateTheStylesUserDictionary.
        ASSERT_EQ(style->put_Preference(BStr(u"Dictionary_0").get(), BStr(kDictionary).get()),
                  S_OK);
        ASSERT_EQ(style->put_Preference(BStr(u"Dictionary_1").get(), BStr(u"").get()), S_OK);
    }
    void TearDown() override {
        // Both are proxies to the server and have to be released while the apartment is still
        // open. A test may have reset them already, which does no harm.
        style_.reset();
        engine_.reset();
        CoUninitialize();
    }

    // The style's user dictionary, made new through the service in the user's folder.
    void CreateTheStylesUserDictionary(IDictionaryBrowsing_UDEditing* editing) {
        // The file must lie in this folder and bear the same name as kDictionary, or the style's
        // preference would not lead to it.
        const std::filesystem::path folder = environment_.UserDataFolder() / "EJTranslation/USER";
        std::filesystem::create_directories(folder);
        // ASSERT leaves this helper alone, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to
        // stop the test as well.
        ASSERT_EQ(editing->CreateNewUserDictionary(
                      BStr(Utf8ToUtf16((folder / "Words.ZPUEJ").string())).get()),
                  S_OK);
    }
    // Gives null when the engine has no finder interface or the finder fails. The failure is
    // recorded here, and callers still have to check the pointer.
    ComPtr<IDispatch> Manager() {
        auto finder = As<IDictionaryBrowsingFinder>(engine_.get());
        ComPtr<IDispatch> manager;
        if (finder) {
            EXPECT_EQ(finder->GetDictionaryBrowsingInterface(style_.get(), manager.put()), S_OK);
        }
        return manager;
    }

    static constexpr const char16_t* kDictionary = u"Words.ZPUEJ";
    engine_testing::EngineEnvironment environment_;
    ComPtr<ITranslationEngine3> engine_;
    ComPtr<IDispatch> style_;
};

TEST_F(BrowsingLocalServer, EveryInterfaceOfTheServiceAnswersWithItsCallbacks) {
    ComPtr<IDispatch> manager = Manager();
    ASSERT_TRUE(manager);
    ComPtr<com::IRemoteProxy> remote;
    // Answering to IRemoteProxy shows that the manager is a proxy. Without this check the test
    // could pass on an object inside this process and prove nothing about remoting.
    EXPECT_EQ(manager->QueryInterface(com::IID_IRemoteProxy, remote.put_void()), S_OK);

    auto editing = As<IDictionaryBrowsing_UDEditing>(manager.get());
    ASSERT_TRUE(editing);
    ASSERT_NO_FATAL_FAILURE(CreateTheStylesUserDictionary(editing.get()));

    auto watching = As<IDictionaryBrowsing_DictionaryWatcher>(manager.get());
    ASSERT_TRUE(watching);
    auto watcher = make_com<Watcher>();
    // The watcher is added before the first entry is written, so the change event for that entry
    // cannot come too early to be heard.
    ASSERT_EQ(watching->AddDictionaryWatcher(watcher.get()), S_OK);

    // An entry made, filled and checked by the service, then added.
    ComPtr<IDispatch> entry;
    ASSERT_EQ(editing->NewEntry(entry.put()), S_OK);
    auto fields = As<IDictionaryLookupResultEntry_UDEntry_EJ>(entry.get());
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->put_SourcePartOfSpeech(BStr(u"Noun").get()), S_OK);
    EXPECT_EQ(fields->put_TranslationPartOfSpeech(BStr(u"Noun").get()), S_OK);
    EXPECT_EQ(fields->put_SourceInflection(BStr(u"Singular").get(), BStr(u"apple").get()), S_OK);
    EXPECT_EQ(fields->put_SourceInflection(BStr(u"Plural").get(), BStr(u"apples").get()), S_OK);
    EXPECT_EQ(
        fields->put_TranslationInflection(BStr(u"Noun Base Form").get(), BStr(u"ringo").get()),
        S_OK);
    auto errors = make_com<RecordingErrorLog>();
    // S_OK is the answer for a good entry; a refused one gives S_FALSE, which is also a success
    // code, so the exact value is compared.
    EXPECT_EQ(editing->ValidateEntry(entry.get(), errors.get()), S_OK);
    ASSERT_EQ(editing->UpdateEntry(BStr(kDictionary).get(), nullptr, entry.get(), errors.get()),
              S_OK);
    EXPECT_TRUE(errors->reports.empty());
    // The event comes in on another thread and may arrive after UpdateEntry has returned, hence
    // the wait. The names are counted too, to see that the callback's text argument came across.
    EXPECT_EQ(watcher->arrivals.WaitFor(1).size(), 1u);
    EXPECT_EQ(watcher->Names().size(), 1u);

    // The lookup calls back with the hit, then with the end item.
    auto lookup = As<IDictionaryBrowsing_Lookup>(manager.get());
    ASSERT_TRUE(lookup);
    auto callback = make_com<Callback>();
    ASSERT_EQ(lookup->Lookup(BStr(u"apple").get(), BStr(u"SourceText").get(),
                             BStr(u"ExactMatch").get(), BStr(u"AnyPOS").get(), callback.get()),
              S_OK);
    // Lookup may return before its results have come. One matching entry gives two arrivals, the
    // hit and then the null; with no match the null alone would arrive and the size check would
    // fail after the timeout.
    std::vector<ComPtr<IDispatch>> hits = callback->arrivals.WaitFor(2);
    ASSERT_EQ(hits.size(), 2u);
    ASSERT_TRUE(hits[0]);
    EXPECT_FALSE(hits[1]);
    // A plain pointer that the cases below use; it stays valid because hits keeps its reference
    // until the test ends.
    IDispatch* hit = hits[0].get();

    // A client that calls by name gets the same.
    auto byName = make_com<Callback>();
    // GetIDsOfNames takes pointers to writable characters, so the name is kept in a string of its
    // own and not passed as a literal.
    std::u16string name = u"Lookup";
    LPOLESTR names[] = {name.data()};
    DISPID lookupId = DISPID_UNKNOWN;
    ASSERT_EQ(manager->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &lookupId), S_OK);
    // Invoke expects positional arguments in reverse, so args[4], the word, is the first parameter
    // of Lookup and args[0], the callback, is the fifth.
    Variant args[] = {Variant(static_cast<IDispatch*>(byName.get())), Variant(u"AnyPOS"),
                      Variant(u"ExactMatch"), Variant(u"SourceText"),
                      Variant(u"apple")};  // last first
    DISPPARAMS params{args, nullptr, 5, 0};
    Variant ignored;
    ASSERT_EQ(manager->Invoke(lookupId, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                              &ignored, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(byName->arrivals.WaitFor(2).size(), 2u);

    // One member of each interface the service and its objects expose.
    // Each case calls one member and shows what it answered (empty: nothing).
    using Check = std::function<HRESULT(std::string&)>;
    // Fills in what the member answered and passes its HRESULT on unchanged, so a case can end in
    // one statement.
    auto text = [](HRESULT hr, const BStr& value, std::string& shown) {
        shown = Text(value);
        return hr;
    };
    // The cases run in the order of this table and share the objects made above by reference. Some
    // depend on earlier steps: the entry count and the cases on hit need the apple entry to have
    // been added.
    const std::pair<const char*, Check> members[] = {
        {"IDictionaryBrowsing",
         [&](std::string& shown) {
             ComPtr<IDispatch> schema;
             HRESULT hr = With<IDictionaryBrowsing>(manager.get(), [&](auto* part) {
                 return part->get_DictionaryBrowsingSchema(schema.put());
             });
             // The schema is a second object, reached through the first. Stopping here keeps With
             // from querying a null pointer when the manager did not supply it.
             if (FAILED(hr)) return hr;
             BStr language;
             hr = With<IDictionaryBrowsingSchema>(schema.get(), [&](auto* part) {
                 return part->get_SourceLanguage(language.put());
             });
             return text(hr, language, shown);
         }},
        {"IDictionaryBrowsing_Lookup",
         [&](std::string& shown) {
             Variant ons;
             HRESULT hr = lookup->get_SupportedLookupOns(&ons);
             // VT_ARRAY is a flag combined with the element type, so it is tested as a bit. An
             // array of BSTR has the value VT_ARRAY | VT_BSTR and would not equal VT_ARRAY.
             shown = (ons.vt & VT_ARRAY) ? "list" : "";
             return hr;
         }},
        {"IDictionaryBrowsing_EntryDetailsView",
         [&](std::string& shown) {
             BStr progId;
             HRESULT hr = With<IDictionaryBrowsing_EntryDetailsView>(
                 manager.get(), [&](auto* part) { return part->get_EditorProgID(progId.put()); });
             return text(hr, progId, shown);
         }},
        {"IDictionaryBrowsing_DictionaryInfo",
         [&](std::string& shown) {
             ULONG count = 0;
             HRESULT hr = With<IDictionaryBrowsing_DictionaryInfo>(manager.get(), [&](auto* part) {
                 return part->get_NumberOfEntries(BStr(kDictionary).get(), &count);
             });
             // The dictionary was made new in this test and has had one entry added, so 1 is the
             // one right answer. A count of 0 or 2 leaves the text empty and fails the case.
             shown = count == 1 ? "1" : "";
             return hr;
         }},
        {"IDictionaryBrowsing_ExportImport",
         [&](std::string& shown) {
             BStr suffix;
             HRESULT hr = With<IDictionaryBrowsing_ExportImport>(
                 manager.get(), [&](auto* part) { return part->get_FileSuffix(suffix.put()); });
             return text(hr, suffix, shown);
         }},
        {"IDictionaryBrowsing_ExportEntry",
         [&](std::string& shown) {
             BStr exported;
             HRESULT hr = With<IDictionaryBrowsing_ExportEntry>(manager.get(), [&](auto* part) {
                 // Here the hit travels back to the service as an argument, so an object that came
                 // in through a callback must be recognised when it returns.
                 return part->ExportOneEntry(hit, exported.put());
             });
             return text(hr, exported, shown);
         }},
        {"IDictionaryBrowsing_Learning",
         [&](std::string& shown) {
             // The start value of -1 shows whether the member wrote its result: 0 and 1 both count
             // as an answer, while a call that returns S_OK and leaves the variable alone does
             // not.
             LONG available = -1;
             HRESULT hr = With<IDictionaryBrowsing_Learning>(manager.get(), [&](auto* part) {
                 return part->get_ResetAllWeightsAvailable(BStr(kDictionary).get(), &available);
             });
             shown = available >= 0 ? "answered" : "";
             return hr;
         }},
        {"IDictionaryBrowsing_InflectionHelper",
         [&](std::string& shown) {
             BStr plural;
             HRESULT hr =
                 With<IDictionaryBrowsing_InflectionHelper>(manager.get(), [&](auto* part) {
                     return part->CreateInflection(BStr(u"apple").get(), BStr(u"Plural").get(),
                                                   plural.put());
                 });
             return text(hr, plural, shown);
         }},
        {"IDictionaryBrowsing_EJUDEditorHelper",
         [&](std::string& shown) {
             Variant menu;
             HRESULT hr =
                 With<IDictionaryBrowsing_EJUDEditorHelper>(manager.get(), [&](auto* part) {
                     return part->GetKanaPostpositionMenuForPOS(BStr(u"Noun").get(),
                                                                BStr(u"").get(), BStr(u"").get(),
                                                                BStr(u"").get(), &menu);
                 });
             // The menu is a VARIANT that starts as VT_EMPTY, so another type means that the
             // service filled it.
             shown = menu.vt != VT_EMPTY ? "menu" : "";
             return hr;
         }},
        {"IDictionaryLookupResultEntry",
         [&](std::string& shown) {
             BStr name;
             HRESULT hr = With<IDictionaryLookupResultEntry>(
                 hit, [&](auto* part) { return part->get_dictionaryName(name.put()); });
             return text(hr, name, shown);
         }},
        {"IDictionaryLookupResultEntry_LearningData",
         [&](std::string& shown) {
             float count = -1;
             HRESULT hr = With<IDictionaryLookupResultEntry_LearningData>(hit, [&](auto* part) {
                 return part->get_LearningCount(BStr(u"Singular").get(), &count);
             });
             shown = std::to_string(count);
             return hr;
         }},
        {"IDictionaryLookupResultEntry_UDEntry",
         [&](std::string& shown) {
             BStr pos;
             HRESULT hr = With<IDictionaryLookupResultEntry_UDEntry>(
                 hit, [&](auto* part) { return part->get_SourcePartOfSpeech(pos.put()); });
             return text(hr, pos, shown);
         }},
        {"IDictionaryLookupResultEntry_UDEntry_EJ",
         [&](std::string& shown) {
             BStr singular;
             HRESULT hr = With<IDictionaryLookupResultEntry_UDEntry_EJ>(hit, [&](auto* part) {
                 // This reads back through the callback's object what was put into the entry
                 // before it was added, so the field has passed through the dictionary in between.
                 return part->get_SourceInflection(BStr(u"Singular").get(), singular.put());
             });
             return text(hr, singular, shown);
         }},
        // What a refused entry's report carries: which field is wrong, and why.
        {"IUDValidationErrorDetails",
         [&](std::string& shown) {
             // This entry is validated but never added, so the dictionary keeps its single entry.
             ComPtr<IDispatch> refused;
             HRESULT hr = editing->NewEntry(refused.put());
             if (FAILED(hr)) return hr;
             auto entry = As<IDictionaryLookupResultEntry_UDEntry_EJ>(refused.get());
             if (!entry) return E_NOINTERFACE;
             entry->put_SourcePartOfSpeech(BStr(u"Noun").get());
             entry->put_TranslationPartOfSpeech(BStr(u"Noun").get());
             entry->put_SourceInflection(BStr(u"Singular").get(), BStr(u"pear").get());
             // The control character inside the translation is what makes the entry invalid. The
             // escape ends at the s, which is not a hex digit; a letter from a to f after it would
             // be read as part of the number.
             entry->put_TranslationInflection(BStr(u"Noun Base Form").get(),
                                              BStr(u"na\x01shi").get());
             auto reports = make_com<RecordingErrorLog>();
             if (editing->ValidateEntry(refused.get(), reports.get()) != S_FALSE) return E_FAIL;
             for (const Report& report : reports->reports) {
                 // Reports without an object in their first argument are passed over; the first
                 // that has one decides the case, and if there is none the case ends in E_FAIL.
                 if (report.arg1.vt != VT_DISPATCH) continue;
                 LONG field = 0;
                 hr = With<IUDValidationErrorDetails>(report.arg1.pdispVal, [&](auto* details) {
                     return details->get_FieldCode(&field);
                 });
                 shown = field == 10 ? "translation" : "";
                 return hr;
             }
             return E_FAIL;
         }},
        // The engine's own object of alternatives crosses as well.
        {"IAlternateWordsInfo2",
         [&](std::string& shown) {
             ComPtr<IDispatch> alternatives;
             HRESULT hr = With<IAlternateWord3>(engine_.get(), [&](auto* part) {
                 // In this sentence the word apple begins at index 4 and the character after it is
                 // at index 9, so the two numbers enclose exactly that word.
                 return part->GenerateAlternateWords(BStr(u"The apple falls.").get(), 4, 9, 0,
                                                     BStr(u"ringo").get(), 0, 0,
                                                     alternatives.put());
             });
             if (FAILED(hr)) return hr;
             UINT count = 99;
             hr = With<IAlternateWordsInfo2>(alternatives.get(),
                                             [&](auto* part) { return part->get_count(&count); });
             // The start value 99 marks a count that was never written. A count of 0 is a valid
             // answer and gives the text "0".
             shown = count != 99 ? std::to_string(count) : "";
             return hr;
         }},
    };
    // EXPECT lets the loop go on after a failure, so one run names every interface that does not
    // answer.
    for (const auto& [name, call] : members) {
        std::string shown;
        EXPECT_EQ(call(shown), S_OK) << name;
        EXPECT_FALSE(shown.empty()) << name;
    }

    EXPECT_EQ(watching->RemoveDictionaryWatcher(watcher.get()), S_OK);
}

}  // namespace

namespace {

// The other program of the next test: it adds an entry through an engine of
// its own, in the environment and on the bus of the test that starts it.
constexpr const char* kOtherClientVariable = "ZT_BROWSING_OTHER_CLIENT";

TEST(BrowsingOtherClient, Run) {
    // In an ordinary run the variable is not set and the test skips itself. The watcher test below
    // starts this same program with the variable holding the word to add.
    const char* word = std::getenv(kOtherClientVariable);
    if (!word) GTEST_SKIP();
    RegisterDictionaryBrowsingRemoting();
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    {
        CLSID clsid = CLSID_NULL;
        // The engine is not registered here: the class is looked up in the registration made by
        // the SetUp of the test that started this program.
        ASSERT_EQ(CLSIDFromProgID(u"ZPEJTranslationEngine.TranslationEngine", &clsid), S_OK);
        ComPtr<ITranslationEngine3> engine;
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_ITranslationEngine3,
                                   engine.put_void()),
                  S_OK);
        ComPtr<IDispatch> style;
        ASSERT_EQ(engine->get_Preferences(style.put()), S_OK);
        auto preferences = As<ITranslationPreferences2>(style.get());
        ASSERT_TRUE(preferences);
        // The same dictionary name as in the other program; its file must already have been
        // created there.
        ASSERT_EQ(
            preferences->put_Preference(BStr(u"Dictionary_0").get(), BStr(u"Words.ZPUEJ").get()),
            S_OK);
        ComPtr<IDispatch> manager;
        ASSERT_EQ(As<IDictionaryBrowsingFinder>(engine.get())
                      ->GetDictionaryBrowsingInterface(style.get(), manager.put()),
                  S_OK);
        auto editing = As<IDictionaryBrowsing_UDEditing>(manager.get());
        ASSERT_TRUE(editing);
        ComPtr<IDispatch> entry;
        ASSERT_EQ(editing->NewEntry(entry.put()), S_OK);
        auto fields = As<IDictionaryLookupResultEntry_UDEntry_EJ>(entry.get());
        ASSERT_TRUE(fields);
        const std::u16string english = Utf8ToUtf16(word);
        fields->put_SourcePartOfSpeech(BStr(u"Noun").get());
        fields->put_TranslationPartOfSpeech(BStr(u"Noun").get());
        fields->put_SourceInflection(BStr(u"Singular").get(), BStr(english).get());
        // The plural is the word with an s added, pear giving pears, so the word passed in has to
        // be one with a regular plural.
        fields->put_SourceInflection(BStr(u"Plural").get(), BStr(english + u"s").get());
        fields->put_TranslationInflection(BStr(u"Noun Base Form").get(), BStr(u"nashi").get());
        ASSERT_EQ(editing->UpdateEntry(BStr(u"Words.ZPUEJ").get(), nullptr, entry.get(), nullptr),
                  S_OK);
    }
    // The block above has closed by now, so its pointers have been released before the apartment
    // goes.
    CoUninitialize();
}

// Two programs, say the dictionary browser and the editor: what one adds, the
// other's watcher hears, and its lookups find.
TEST_F(BrowsingLocalServer, AWatcherHearsWhatAnotherProgramAdds) {
    ComPtr<IDispatch> manager = Manager();
    ASSERT_TRUE(manager);
    auto editing = As<IDictionaryBrowsing_UDEditing>(manager.get());
    ASSERT_TRUE(editing);
    ASSERT_NO_FATAL_FAILURE(CreateTheStylesUserDictionary(editing.get()));
    auto watching = As<IDictionaryBrowsing_DictionaryWatcher>(manager.get());
    ASSERT_TRUE(watching);
    auto watcher = make_com<Watcher>();
    // Watching begins before the other program starts, so its one entry cannot be added unheard.
    ASSERT_EQ(watching->AddDictionaryWatcher(watcher.get()), S_OK);

    ::setenv(kOtherClientVariable, "pear", 1);
    // The link /proc/self/exe leads to this test program, and the filter picks out the one test
    // that plays the other client, so the filter has to follow any renaming of that test. The
    // child inherits the variable set above; it is removed afterwards so that the test still skips
    // in this process.
    const engine_testing::ProgramRun other =
        engine_testing::RunProgram({std::filesystem::read_symlink("/proc/self/exe").string(),
                                    "--gtest_filter=BrowsingOtherClient.Run"});
    ::unsetenv(kOtherClientVariable);
    // The exit code is nonzero when an assertion failed over there, and the program's output is
    // shown to tell which.
    EXPECT_EQ(other.exitCode, 0) << other.output;
    // The other program has ended by now, but the event may still be on its way to this process.
    const std::vector<ComPtr<IDispatch>> heard = watcher->arrivals.WaitFor(1);
    ASSERT_EQ(heard.size(), 1u);
    ASSERT_TRUE(heard[0]);
    BStr singular;
    auto added = As<IDictionaryLookupResultEntry_UDEntry>(heard[0].get());
    ASSERT_TRUE(added);
    EXPECT_EQ(added->get_SourceInflection(BStr(u"Singular").get(), singular.put()), S_OK);
    EXPECT_EQ(Text(singular), "pear");

    auto lookup = As<IDictionaryBrowsing_Lookup>(manager.get());
    ASSERT_TRUE(lookup);
    auto callback = make_com<Callback>();
    ASSERT_EQ(lookup->Lookup(BStr(u"pear").get(), BStr(u"SourceText").get(),
                             BStr(u"ExactMatch").get(), BStr(u"AnyPOS").get(), callback.get()),
              S_OK);
    // The lookup goes through the manager obtained before the entry existed, so it must find what
    // another client has added since.
    EXPECT_EQ(callback->arrivals.WaitFor(2).size(), 2u);  // the hit and the end
    EXPECT_EQ(watching->RemoveDictionaryWatcher(watcher.get()), S_OK);
}

TEST_F(BrowsingLocalServer, ATranslationWhoseCallerGaveUpStops) {
    auto style = As<ITranslationPreferences2>(style_.get());
    ASSERT_TRUE(style);
    // Replaces the user dictionary set in SetUp, which this test never creates, with the built-in
    // one.
    ASSERT_EQ(style->put_Preference(BStr(u"Dictionary_0").get(),
                                    BStr(u"builtin://Zentrovia E to J Dictionary.sdej").get()),
              S_OK);
    // The sentence has 50 characters with its closing space, so the loop stops at 50,000
    // sentences, far more than can be translated within the 300 milliseconds allowed below.
    std::u16string text;
    while (text.size() < 2'500'000) text += u"The dog runs to the old house and opens the door. ";
    BStr translated;
    {
        // The short limit holds within this block. The call gives up with RPC_E_TIMEOUT while the
        // server may still be at work on the text.
        com::RemoteCallTimeout shortCalls(std::chrono::milliseconds(300));
        EXPECT_EQ(engine_->Translate(BStr(text).get(), translated.put()), RPC_E_TIMEOUT);
    }
    // The server still serves the next request; and once its client lets go it
    // ends, as the abandoned translation stopped (uncancelled, it would run on
    // for a minute).
    com::RemoteCallTimeout bounded(std::chrono::seconds(20));
    EXPECT_EQ(engine_->Translate(BStr(u"The cat sleeps.").get(), translated.put()), S_OK);
    // The local style and the two members all refer to the server's objects, and a server with a
    // client left would not end, so each has to be released before the wait below.
    style.reset();
    style_.reset();
    engine_.reset();
    const std::string server = com::ClassBusName(CLSID_TranslationEngine);
    bool running = true;
    // At most 200 rounds of 100 milliseconds, about 20 seconds. The loop ends as soon as the
    // server's name on the bus has no owner, which is how the end of the process shows here.
    for (int i = 0; i < 200 && running; ++i) {
        running = com::BusConnection::Instance().NameHasOwner(server);
        if (running) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_FALSE(running);
}

}  // namespace
