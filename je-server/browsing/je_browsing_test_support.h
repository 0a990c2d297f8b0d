// The browsing tests: the wrapper's private engine environment with the fake
// engine library, a style over a system and a user dictionary, a manager
// over it and entries made by name.
#pragma once

#include "engine-server/browsing/browsing_test_support.h"
#include "je-server/browsing/dictionary_browsing_manager.h"
#include "je-server/browsing/lookup_result_entries.h"
#include "je-server/browsing/testdata/je_test_preferences.h"
#include "je-server/engine/wrapper_test_support.h"
#include "platform/com/safearray.h"

namespace je_testing {

using browsing_testing::Call;
using browsing_testing::CollectingCallback;
using browsing_testing::GetText;
using browsing_testing::PutText;

// The user dictionary: second in the fixture's dictionary list, and the one Update names as its
// target.
inline constexpr char16_t kUser[] = u"/p/mine.ZPUJE";

inline std::vector<std::u16string> Strings(const Variant& value) {
    return BstrSafeArrayToStrings(value);
}

// The editing interface of an entry, through which its fields are put by name.
inline ComPtr<IDispatch> Editable(IDispatch* entry) {
    // The result of QueryInterface is not checked. An entry that does not offer the editing
    // interface leaves this pointer null, and the function then returns null.
    ComPtr<IDictionaryLookupResultEntry_UDEntry> editable;
    entry->QueryInterface(IID_IDictionaryLookupResultEntry_UDEntry, editable.put_void());
    return ComPtr<IDispatch>(editable.get());
}

// A VARIANT array of the entries, as a client passes them to Export.
inline Variant EntryArray(const std::vector<ComPtr<IDispatch>>& entries) {
    // SafeArrayPutElement takes its own reference to each object, so the array stays valid after
    // the vector of entries is gone. Indexes start at 0.
    SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, 0, static_cast<ULONG>(entries.size()));
    for (LONG i = 0; i < static_cast<LONG>(entries.size()); ++i)
        SafeArrayPutElement(array, &i, entries[i].get());
    Variant value;
    // Type and pointer are set directly, so the array is handed to the VARIANT without a copy.
    value.vt = VT_ARRAY | VT_DISPATCH;
    value.parray = array;
    return value;
}

// The fields of one entry as plain values for MakeEntry. The position of a translation in its
// vector becomes its index in the entry, and the attributes are source attributes as name and
// value pairs.
struct JEEntry {
    JEEntry(std::u16string pos, std::u16string text, std::vector<std::u16string> english,
            std::vector<std::pair<std::u16string, std::u16string>> attrs = {})
        : partOfSpeech(std::move(pos)),
          headword(std::move(text)),
          translations(std::move(english)),
          attributes(std::move(attrs)) {}
    std::u16string partOfSpeech;
    std::u16string headword;
    std::vector<std::u16string> translations;
    std::vector<std::pair<std::u16string, std::u16string>> attributes;
};

class JEBrowsingTest : public wrapper_testing::WrapperTest {
  protected:
    // The preferences wrap the style that the base fixture made, and the dictionary list is set
    // through them before the manager is made over them. Because preferences_ is declared before
    // manager_, the manager's reference is dropped first on destruction.
    JEBrowsingTest()
        : preferences_(make_com<JEPreferences>(ComPtr<ITranslationPreferences2>(
              static_cast<ITranslationPreferences2*>(style_.get())))) {
        TranslationPreferencesRef(Style()).SetDictionaryList({u"base.SDJE", kUser});
        manager_ = make_com<je::DictionaryBrowsingManager>(Preferences());
    }
    IDispatch* Preferences() { return preferences_.get(); }
    // What the engine sees: the preferences the service was made with.
    IUnknown* Style() { return static_cast<ITranslationPreferences2*>(preferences_.get()); }
    IDispatch* Manager() { return manager_->AsDispatch(); }

    // Fills a new entry through its named properties, as a client would, not through its record.
    // With the translations "dog" and "hound", the loop puts "dog" at index 0 and "hound" at index
    // 1.
    ComPtr<IDispatch> MakeEntry(const JEEntry& fields) {
        ComPtr<IDispatch> entry;
        EXPECT_EQ(manager_->NewEntry(entry.put()), S_OK);
        PutText(entry.get(), u"SourcePartOfSpeech", {Variant(fields.partOfSpeech)});
        // The headword has no property of its own here: it is put as the inflection named "Base
        // Form".
        PutText(entry.get(), u"SourceInflection",
                {Variant(u"Base Form"), Variant(fields.headword)});
        for (std::size_t i = 0; i < fields.translations.size(); ++i)
            PutText(entry.get(), u"TranslationTranslation",
                    {Variant(static_cast<LONG>(i)), Variant(fields.translations[i])});
        for (const auto& [name, value] : fields.attributes)
            PutText(entry.get(), u"SourceAttribute", {Variant(name), Variant(value)});
        return entry;
    }

    // Runs a lookup to its end mark.
    std::vector<ComPtr<IDispatch>> Lookup(std::u16string text, std::u16string mode,
                                          std::u16string pos = u"AnyPOS",
                                          std::u16string on = u"SourceText") {
        // Results arrive through the callback, so the helper has to wait for the end mark before
        // it reads the hits. The EXPECT checks do not stop the test: after a failed start or wait,
        // the function still returns whatever hits were collected.
        ComPtr<CollectingCallback> callback = make_com<CollectingCallback>();
        EXPECT_EQ(manager_->Lookup(BStr(text).get(), BStr(on).get(), BStr(mode).get(),
                                   BStr(pos).get(), callback.get()),
                  S_OK);
        EXPECT_TRUE(callback->WaitForEnd());
        return callback->Hits();
    }

    // Both old and errors are passed on as given, null included, so a test can exercise those
    // cases directly. The target is always the user dictionary.
    HRESULT Update(IDispatch* old, IDispatch* entry, RecordingErrorLog* errors = nullptr) {
        return manager_->UpdateEntry(BStr(kUser).get(), old, entry, errors);
    }

    ComPtr<JEPreferences> preferences_;
    ComPtr<je::DictionaryBrowsingManager> manager_;
};

}  // namespace je_testing
