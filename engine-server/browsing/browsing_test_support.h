// Client objects and a private engine environment for the browsing tests: a
// style over one user dictionary, change watchers, lookup callbacks and calls
// by name through IDispatch.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine-server/browsing/dictionary_browsing_manager.h"
#include "engine-server/browsing/entry_vocabulary.h"
#include "engine-server/frame/engine_test_support.h"
#include "engine-server/frame/error_log_test_support.h"
#include "engine-server/frame/translation_preferences.h"
#include "framework/dictionary_browsing_interfaces.h"
#include "platform/com/bstr.h"
#include "platform/com/comobject.h"
#include "platform/com/no_dispatch_object.h"
#include "platform/com/safearray.h"
#include "platform/win32/codepage.h"

namespace browsing_testing {

// The entry pointers hold no reference. They serve for comparing with entries the test keeps alive
// itself.
struct ChangeEvent {
    std::u16string dictionary;
    IDispatch* oldEntry;
    IDispatch* newEntry;
};

class RecordingWatcher final : public NoDispatchObject<IDictionaryChangeWatcher> {
  public:
    std::vector<ChangeEvent> events;
    std::function<void()> duringEvent;  // runs inside each event, as a client may

    HRESULT DictionaryChangeEvent(BSTR name, IDispatch* oldEntry, IDispatch* newEntry) override {
        // The event is stored before duringEvent runs, so that function already finds its own
        // event at the back of the list.
        events.push_back({std::u16string(bstr_view(name)), oldEntry, newEntry});
        if (duringEvent) duringEvent();
        return S_OK;
    }
};

// Records the progress calls of an export or import; a failure answer stops it.
class RecordingProgress final : public NoDispatchObject<ISimpleTranslationProgress> {
  public:
    std::vector<LONG> processed;
    std::vector<LONG> done;
    HRESULT answer = S_OK;

    HRESULT get_NotificationFrequency(float* seconds) override {
        *seconds = 0;
        return S_OK;
    }
    HRESULT NoteBytesProcessed(LONG count) override {
        // The count is kept even when the answer is a failure, so the call that stopped the work
        // is the last one in the list.
        processed.push_back(count);
        return answer;
    }
    HRESULT Done(LONG success) override {
        done.push_back(success);
        return S_OK;
    }
};

// Collects the hits of one lookup; the end item wakes Wait.
class CollectingCallback final : public NoDispatchObject<IDictionaryBrowsingLookupResultCallback> {
  public:
    HRESULT answer = S_OK;

    HRESULT LookupResult(IDispatch* item) override {
        // The lookup's thread writes here while the test's thread reads, so the lists and counters
        // are touched only under the lock.
        std::lock_guard guard(lock_);
        ++calls_;
        if (item) {
            hits_.emplace_back(item);
            // The configured answer goes back for hits only. The end item gets S_OK whatever the
            // test has set.
            return answer;
        }
        ++ends_;
        done_.notify_all();
        return S_OK;
    }
    // Waits for the end item (the lookup runs on its own thread).
    bool WaitForEnd(int ends = 1) {
        std::unique_lock guard(lock_);
        // The end count is never reset: a second lookup on the same callback needs WaitForEnd(2),
        // as 1 would be met by the first. After 60 seconds without enough ends the result is
        // false.
        return done_.wait_for(guard, std::chrono::seconds(60), [&] { return ends_ >= ends; });
    }
    std::vector<ComPtr<IDispatch>> Hits() {
        std::lock_guard guard(lock_);
        // Returns a copy with its own references, so the test can go through the hits while a
        // lookup still adds more.
        return hits_;
    }
    int Calls() {
        std::lock_guard guard(lock_);
        return calls_;
    }

  private:
    std::mutex lock_;
    std::condition_variable done_;
    std::vector<ComPtr<IDispatch>> hits_;
    int calls_ = 0;
    int ends_ = 0;
};

// One late-bound call; arguments in call order.
inline Variant Call(IDispatch* object, std::u16string name, WORD kind,
                    std::vector<Variant> args = {}, HRESULT* result = nullptr) {
    // GetIDsOfNames takes a pointer to mutable text, which is why the name is passed by value.
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    Variant value;
    if (SUCCEEDED(hr)) {
        // IDispatch expects the last argument first: an index and a text given in that order are
        // sent as text, index.
        std::reverse(args.begin(), args.end());
        DISPID put = DISPID_PROPERTYPUT;
        // A property put has to name its new value DISPID_PROPERTYPUT. Named arguments stand first
        // in the array, and the reversal above has put the value, given last, in that place.
        const bool isPut = kind == DISPATCH_PROPERTYPUT;
        DISPPARAMS params{args.data(), isPut ? &put : nullptr, static_cast<UINT>(args.size()),
                          isPut ? 1u : 0u};
        hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &params, &value, nullptr,
                            nullptr);
    }
    // A name the object does not know leaves the value empty and gives the failure of
    // GetIDsOfNames here, as Invoke was skipped.
    if (result) *result = hr;
    return value;
}

inline std::u16string GetText(IDispatch* object, std::u16string name,
                              std::vector<Variant> args = {}) {
    Variant value = Call(object, std::move(name), DISPATCH_PROPERTYGET, std::move(args));
    // A failed call and a result of another type both give this marker, so a test can tell them
    // from a property that is really empty.
    return value.vt == VT_BSTR ? std::u16string(bstr_view(value.bstrVal)) : u"<not text>";
}

inline void PutText(IDispatch* object, std::u16string name, std::vector<Variant> args) {
    HRESULT hr = S_OK;
    Call(object, std::move(name), DISPATCH_PROPERTYPUT, std::move(args), &hr);
    EXPECT_EQ(hr, S_OK);
}

// A user entry made through the manager and filled by name.
struct EntryFields {
    std::u16string partOfSpeech;
    std::u16string subPartOfSpeech;
    std::vector<std::pair<std::u16string, std::u16string>> sourceForms;
    std::u16string translationForm;  // the side's base form name
    std::u16string translation;
    // The position in the list is the index given to the Postposition property, starting at 0.
    std::vector<std::u16string> postpositions;
};

inline ComPtr<IDispatch> MakeEntry(DictionaryBrowsingManager* manager, const EntryFields& fields) {
    ComPtr<IDispatch> entry;
    EXPECT_EQ(manager->NewEntry(entry.put()), S_OK);
    // Both sides get the same part of speech; only the source side can also get a subtype.
    PutText(entry.get(), u"SourcePartOfSpeech", {Variant(fields.partOfSpeech)});
    PutText(entry.get(), u"TranslationPartOfSpeech", {Variant(fields.partOfSpeech)});
    if (!fields.subPartOfSpeech.empty())
        PutText(entry.get(), u"SourceSubPartOfSpeech", {Variant(fields.subPartOfSpeech)});
    for (const auto& [name, text] : fields.sourceForms)
        PutText(entry.get(), u"SourceInflection", {Variant(name), Variant(text)});
    PutText(entry.get(), u"TranslationInflection",
            {Variant(fields.translationForm), Variant(fields.translation)});
    for (std::size_t i = 0; i < fields.postpositions.size(); ++i)
        PutText(entry.get(), u"Postposition",
                {Variant(static_cast<std::uint32_t>(i)), Variant(fields.postpositions[i])});
    return entry;
}

inline EntryFields Noun(std::u16string singular, std::u16string plural, std::u16string japanese) {
    return {u"Noun",           u"",      {{u"Singular", singular}, {u"Plural", plural}},
            u"Noun Base Form", japanese, {}};
}

// A private engine environment with a style over the user dictionaries named.
class BrowsingTest : public ::testing::Test {
  protected:
    ComPtr<IDispatch> MakeStyle(
        const std::vector<std::u16string>& dictionaries,
        const std::vector<std::pair<std::u16string, std::u16string>>& preferences = {}) {
        ComPtr<TranslationPreferences> style = make_com<TranslationPreferences>();
        // Written before the dictionary names, so a Dictionary_N given here is overwritten where
        // the loop below writes the same index.
        for (const auto& [name, value] : preferences)
            EXPECT_EQ(style->put_Preference(BStr(name).get(), BStr(value).get()), S_OK);
        // Runs one step past the last name and writes an empty value there: two names fill
        // Dictionary_0 and Dictionary_1, and Dictionary_2 becomes empty. With no names,
        // Dictionary_0 is empty.
        for (std::size_t i = 0; i <= dictionaries.size(); ++i) {
            const std::string index = std::to_string(i);
            BStr name(u"Dictionary_" + std::u16string(index.begin(), index.end()));
            BStr value(i < dictionaries.size() ? dictionaries[i] : u"");
            EXPECT_EQ(style->put_Preference(name.get(), value.get()), S_OK);
        }
        return ComPtr<IDispatch>(static_cast<ITranslationPreferences2*>(style.get()));
    }
    ComPtr<DictionaryBrowsingManager> MakeManager(IDispatch* style) {
        return make_com<DictionaryBrowsingManager>(style);
    }
    std::filesystem::path UserFolder() const {
        return environment_.UserDataFolder() / "EJTranslation/USER";
    }
    // Creates the user dictionary through the service itself.
    void CreateUserDictionary(const std::u16string& name) {
        // No style is needed, because creating a dictionary works from the path alone.
        ComPtr<DictionaryBrowsingManager> manager = MakeManager(nullptr);
        std::filesystem::create_directories(UserFolder());
        // The name is narrowed one character at a time, so it has to be ASCII.
        const std::string path = (UserFolder() / std::string(name.begin(), name.end())).string();
        // A failed assertion leaves only this function; the calling test goes on unless it checks
        // for the failure itself.
        ASSERT_EQ(
            manager->CreateNewUserDictionary(BStr(std::u16string(path.begin(), path.end())).get()),
            S_OK);
    }

    // The test framework builds a new fixture for each test, so user folders and dictionaries are
    // not shared between tests through this member.
    engine_testing::EngineEnvironment environment_;
};

}  // namespace browsing_testing
