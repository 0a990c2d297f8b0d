/*
 * Implements the COM object through which clients look up, edit, validate, export and import
 * dictionary entries. Lookups deliver to a callback, while edits run to completion in the call. An
 * edit works on a clone of the preferences narrowed to one dictionary, holds that dictionary's
 * lock, checks the entry and then deletes and adds records through the engine. Import takes the
 * same lock for its whole run. Exceptions are turned into HRESULTs at the interface, and most
 * read-only calls just hand on vocabulary lists.
 */
#include "je-server/browsing/dictionary_browsing_manager.h"

#include <filesystem>
#include <map>
#include <mutex>

#include "Tarnic/Utils/ascii_case.h"
#include "engine-server/browsing/com_results.h"
#include "engine-server/browsing/entry_access.h"
#include "engine-server/frame/dictionary_kinds.h"
#include "framework/translation_preferences_ref.h"
#include "je-server/browsing/dictionary_browsing_schema.h"
#include "je-server/browsing/entries_exchange.h"
#include "je-server/browsing/entry_validation.h"
#include "je-server/browsing/je_vocabulary.h"
#include "je-server/browsing/lookup_job.h"
#include "je-server/browsing/lookup_result_entries.h"
#include "je-server/engine/halvorn_engine_wrapper.h"
#include "platform/com/safearray.h"
#include "platform/win32/codepage.h"

namespace je {

namespace {

using Entry = IDictionaryLookupResultEntry;

// How long a duplicate check waits for its lookup.
constexpr std::chrono::seconds kDuplicateCheckWait{60};

// One lock per user dictionary of the process: an update (delete, then add)
// or an import of one dictionary runs whole before another begins. An
// import holds it while each of its entries is updated on the same thread.
class UpdateLock {
  public:
    explicit UpdateLock(std::u16string_view dictionary) : hold_(LockOf(dictionary)) {}

  private:
    // Lowers ASCII letters so that "User" and "USER" share one lock. Locks are never removed from
    // the map, so the returned reference stays valid after the table is unlocked.
    static std::recursive_mutex& LockOf(std::u16string_view dictionary) {
        static std::mutex tableLock;
        static std::map<std::u16string, std::unique_ptr<std::recursive_mutex>> locks;
        std::u16string key(dictionary);
        for (char16_t& c : key)
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        // Guards the map only and is released on return, before the dictionary's own lock is
        // waited for. Waiting on one dictionary therefore does not hold up the others.
        std::lock_guard hold(tableLock);
        auto& lock = locks[key];
        if (!lock) lock = std::make_unique<std::recursive_mutex>();
        return *lock;
    }

    std::unique_lock<std::recursive_mutex> hold_;
};

// An engine failure that carries no HRESULT is E_FAIL.
template <class Body>
HRESULT EngineGuarded(Body&& body) noexcept {
    // The two rethrown types keep their meaning for Guarded and must come before the general
    // handler: bad_alloc is itself a std::exception and would otherwise end as E_FAIL.
    return Guarded([&] {
        try {
            return body();
        } catch (const HResultError&) {
            throw;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            return E_FAIL;
        }
    });
}

// Takes the first "Base Form" as the headword; an entry without one gives an empty text.
std::u16string EntryText(Entry* entry) {
    const NameList texts = ReadListAt<Entry>(entry, &Entry::get_SourceInflection, u"Base Form");
    return texts.empty() ? std::u16string() : texts.front();
}

std::u16string EntryPOS(Entry* entry) {
    return ReadText<Entry>(entry, &Entry::get_SourcePartOfSpeech);
}

// Only a path in the engine's user-dictionary folder, with the user
// dictionary's suffix, names a new user dictionary.
bool IsNewUserDictionaryPath(const std::filesystem::path& path,
                             const std::filesystem::path& folder) {
    const std::u16string extension = Utf8ToUtf16(path.extension().string());
    if (!EqualIgnoringAsciiCase(extension, JEDictionarySuffixes().user)) return false;
    if (path.stem().empty() || !path.is_absolute()) return false;
    // A ".." part is refused in the path as written, before any folder is resolved.
    for (const auto& part : path)
        if (part == "..") return false;
    // On an error weakly_canonical returns an empty path. The final test for an empty folder keeps
    // two failed calls from comparing as equal.
    std::error_code ignored;
    const std::filesystem::path inside = std::filesystem::weakly_canonical(folder, ignored);
    const std::filesystem::path parent =
        std::filesystem::weakly_canonical(path.parent_path(), ignored);
    // Compares the direct parent only, so a file in a subfolder of the user folder is refused too.
    return !inside.empty() && parent == inside;
}

}  // namespace

HRESULT CreateDictionaryBrowsingManager(IDispatch* preferences, IDispatch** result) {
    if (!preferences || !result) return E_INVALIDARG;
    return Guarded([&] {
        // The local pointer gives up its reference at the end of the block, so the AddRef below is
        // what the caller receives and must release.
        ComPtr<DictionaryBrowsingManager> manager =
            make_com<DictionaryBrowsingManager>(preferences);
        *result = manager->AsDispatch();
        (*result)->AddRef();
        return S_OK;
    });
}

DictionaryBrowsingManager::DictionaryBrowsingManager(IDispatch* preferences)
    : preferences_(preferences), watchers_(std::make_shared<ManagerWatchers>(preferences)) {}

// The watcher list is held by a shared pointer and could outlive this object through another
// holder, so it is emptied here explicitly.
DictionaryBrowsingManager::~DictionaryBrowsingManager() { watchers_->Clear(); }

HRESULT DictionaryBrowsingManager::get_TranslationPreferencesObject(IDispatch** transPrefs) {
    if (!transPrefs) return E_POINTER;
    return preferences_.copy_to(transPrefs);
}

HRESULT DictionaryBrowsingManager::get_DictionaryBrowsingSchema(IDispatch** schema) {
    if (!schema) return E_POINTER;
    return Guarded([&] {
        // detach passes the object's reference to the caller without releasing it.
        ComPtr<DictionaryBrowsingSchema> object = make_com<DictionaryBrowsingSchema>();
        *schema = static_cast<IDictionaryBrowsingSchema*>(object.detach());
        return S_OK;
    });
}

HRESULT DictionaryBrowsingManager::get_SupportedLookupOns(VARIANT* values) {
    return ReturnList(LookupOns(), values);
}
HRESULT DictionaryBrowsingManager::get_SupportedLookupModes(VARIANT* values) {
    return ReturnList(LookupModes(), values);
}
HRESULT DictionaryBrowsingManager::get_SupportedLookupPOSes(VARIANT* values) {
    return ReturnList(LookupPOSes(), values);
}

// The strings are copied, because the caller's BSTRs need to last only for this call. S_OK says
// that the lookup was started without an exception; the hits, and a null item at the end, go to
// the callback.
HRESULT DictionaryBrowsingManager::Lookup(BSTR text, BSTR lookupOn, BSTR lookupMode, BSTR lookupPOS,
                                          IDispatch* lookupResultCallback) {
    return Guarded([&] {
        StartJELookup({std::u16string(bstr_view(text)), std::u16string(bstr_view(lookupOn)),
                       std::u16string(bstr_view(lookupMode)), std::u16string(bstr_view(lookupPOS))},
                      preferences_.get(), lookupResultCallback);
        return S_OK;
    });
}

HRESULT DictionaryBrowsingManager::get_NumberOfEntries(BSTR dictionaryName, ULONG* count) {
    if (!count) return E_POINTER;
    return EngineGuarded([&] {
        // Uses the preferences as given, without the clone that editing works on. A negative count
        // from the engine is reported as 0 with S_OK, since the result is unsigned.
        EngineAccess access(preferences_.get());
        const int entries = access.GetDictionaryEntryCount(bstr_view(dictionaryName));
        *count = entries < 0 ? 0 : static_cast<ULONG>(entries);
        return S_OK;
    });
}

// The dictionary name is ignored and the size reported is 0 for every dictionary.
HRESULT DictionaryBrowsingManager::get_FileSize(BSTR, ULONG* size) {
    return ReturnValue<ULONG>(0, size);
}

HRESULT DictionaryBrowsingManager::get_Modifiable(BSTR dictionaryName, LONG* modifiable) {
    if (!modifiable) return E_POINTER;
    *modifiable = 0;
    // Preferences without this interface cannot tell user dictionaries apart, so the answer stays
    // 0 and the call still succeeds.
    ComPtr<ITranslationPreferences2> preferences =
        QueryOptional<ITranslationPreferences2>(preferences_.get());
    if (!preferences) return S_OK;
    LONG user = 0;
    const HRESULT hr = preferences->IsUserDictionaryName(dictionaryName, &user);
    if (FAILED(hr)) return hr;
    *modifiable = user ? 1 : 0;
    return S_OK;
}

HRESULT DictionaryBrowsingManager::get_EditorProgID(BSTR* progID) {
    return ReturnText(kJEEntryEditorProgID, progID);
}

HRESULT DictionaryBrowsingManager::AddDictionaryWatcher(IDispatch* changeWatcher) {
    return Guarded([&] {
        watchers_->Add(changeWatcher);
        return S_OK;
    });
}

HRESULT DictionaryBrowsingManager::RemoveDictionaryWatcher(IDispatch* changeWatcher) {
    return Guarded([&] {
        watchers_->Remove(changeWatcher);
        return S_OK;
    });
}

// ---- user-dictionary editing

ComPtr<IDispatch> DictionaryBrowsingManager::PreferencesFor(std::u16string_view dictionary) const {
    // The list is changed on a clone, so the client's own preferences keep their dictionaries. The
    // engine then sees just the one named, or none for an empty name. Throws when the interface is
    // missing or cloning fails.
    ComPtr<ITranslationPreferences2> preferences =
        RequireInterface<ITranslationPreferences2>(preferences_.get());
    ComPtr<IDispatch> clone;
    ThrowIfFailed(preferences->Clone(clone.put()));
    // A clone call that succeeds but returns nothing is treated as a failure, before the pointer
    // is used.
    if (!clone) throw HResultError(E_FAIL);
    TranslationPreferencesRef ref(clone.get());
    ref.SetDictionaryList(dictionary.empty()
                              ? std::vector<std::u16string>{}
                              : std::vector<std::u16string>{std::u16string(dictionary)});
    return clone;
}

HRESULT DictionaryBrowsingManager::CreateNewUserDictionary(BSTR fileName) {
    return EngineGuarded([&] {
        const std::filesystem::path path(Utf16ToUtf8(bstr_view(fileName)));
        // The suffix is tested before the engine is opened, so a wrong file name is turned away
        // cheaply. The full path test has to wait for the user folder, which the engine wrapper
        // supplies.
        if (!EqualIgnoringAsciiCase(Utf8ToUtf16(path.extension().string()),
                                    JEDictionarySuffixes().user))
            return E_INVALIDARG;
        // No dictionary is needed to create one, so the clone's list is empty.
        ComPtr<IDispatch> clone = PreferencesFor(u"");
        EngineAccess access(clone.get());
        HalvornEngineWrapper& wrapper = access.Wrapper();
        if (!IsNewUserDictionaryPath(path, wrapper.UserFolder())) return E_INVALIDARG;
        // An existing dictionary is never replaced by an empty one.
        if (std::filesystem::exists(path) ||
            std::filesystem::exists(wrapper.UserFolder() / (path.stem().string() + ".jud")))
            return E_FAIL;
        wrapper.CreateUserDictionary(bstr_view(fileName));
        return S_OK;
    });
}

HRESULT DictionaryBrowsingManager::NewEntry(IDispatch** udEntry) {
    if (!udEntry) return E_POINTER;
    return Guarded([&] {
        *udEntry = NewUDEntry().detach();
        return S_OK;
    });
}

// Passes or fails as a whole: each outcome other than a passed check is E_FAIL. A refused entry is
// logged with the messages the rules collected, while an exception, from the check or from the
// log, only leads to the same E_FAIL.
HRESULT DictionaryBrowsingManager::ValidateEntry(IDispatch* udEntry,
                                                 IDispatch* udEntryErrorInterface) {
    try {
        ValidationOutputs out;
        if (EntryValidationRules(Helper()).CheckUDEntry(udEntry, out)) return S_OK;
        ValidationErrorHelper(udEntryErrorInterface)
            .LogValidationErrorWithMessages(out.severity, out.errorCode, out.fieldCode,
                                            out.whichInflection, out.miscData, udEntry,
                                            out.messages);
    } catch (...) {
    }
    return E_FAIL;
}

// Returns true when no other entry has the same headword and part of speech. Problems along the
// way are written to out by the Report functions, whose result is passed on, so an exception never
// leaves here.
bool DictionaryBrowsingManager::DuplicateCheck(IDispatch* preferences, IDispatch* original,
                                               IDispatch* entry, ValidationOutputs& out) {
    try {
        ComPtr<Entry> fresh = RequireInterface<Entry>(entry);
        const std::u16string text = EntryText(fresh.get());
        const std::u16string pos = EntryPOS(fresh.get());
        if (original) {
            ComPtr<Entry> old = RequireInterface<Entry>(original);
            // When an edit keeps headword and part of speech, the lookup would find the original
            // itself and report it as a duplicate, so the check ends here.
            if (EntryText(old.get()) == text && EntryPOS(old.get()) == pos) return true;
        }
        ComPtr<DictionaryBrowserLookupResultCallback> callback =
            make_com<DictionaryBrowserLookupResultCallback>();
        // The lookup delivers through the callback, so the entries may be read only after its end
        // has been seen. If that takes more than 60 seconds, the check counts as failed and not as
        // passed.
        StartJELookup({text, u"SourceText", u"ExactMatch", pos}, preferences,
                      static_cast<IDictionaryBrowsingLookupResultCallback*>(callback.get()));
        if (!callback->WaitForEnd(kDuplicateCheckWait))
            return EntryValidationRules::ReportDuplicateCheckFailure(out);
        for (const ComPtr<IDispatch>& found : callback->Entries()) {
            ComPtr<Entry> hit = RequireInterface<Entry>(found.get());
            // Each hit is compared again with both texts, so a looser match from the lookup does
            // not count as a duplicate.
            if (EntryText(hit.get()) == text && EntryPOS(hit.get()) == pos)
                return EntryValidationRules::ReportDuplicateEntry(out);
        }
        return true;
    } catch (...) {
        return EntryValidationRules::ReportDuplicateCheckFailure(out);
    }
}

// The two entries select the action: only a new one adds, only an original deletes, and both
// together replace. With neither there is nothing to do, and that counts as success. Validation
// comes before any change to the dictionary.
HRESULT DictionaryBrowsingManager::UpdateEntry(BSTR udName, IDispatch* origUDEntry,
                                               IDispatch* newUDEntry,
                                               IDispatch* udEntryErrorInterface) {
    if (!origUDEntry && !newUDEntry) return S_OK;
    const std::u16string name(bstr_view(udName));
    ValidationErrorHelper errors(udEntryErrorInterface);
    // Swallows exceptions from the client's log, so a failing log cannot change the outcome of the
    // update.
    auto report = [&](const ValidationOutputs& out, IDispatch* entry) {
        try {
            errors.LogValidationErrorWithMessages(out.severity, out.errorCode, out.fieldCode,
                                                  out.whichInflection, out.miscData, entry,
                                                  out.messages);
        } catch (...) {
        }
    };
    auto reportFailedStore = [&](IDispatch* entry, std::u16string_view summary) {
        try {
            errors.LogValidationErrorWithSummary(3, 153, -1, u"", u"", entry, summary);
        } catch (...) {
        }
    };
    try {
        // Records only of this server's own entry objects: what another
        // process sends is refused.
        DictionaryLookupResult original, fresh;
        // Throws for an entry that is not one of this server's objects. That happens before the
        // lock is taken, and the HRESULT reaches the caller through the handler at the end.
        if (origUDEntry) original = RecordOfEntry(origUDEntry);
        if (newUDEntry) fresh = RecordOfEntry(newUDEntry);
        // Both records are bound to the named dictionary, whatever dictionary they carried before,
        // so the deletion and the addition act on the same one.
        original.dictionary = name;
        fresh.dictionary = name;

        // Held from the duplicate check to the last store. Taken any later, two updates could both
        // find no duplicate and then both add the entry.
        UpdateLock lock(name);
        ComPtr<IDispatch> clone = PreferencesFor(name);
        if (newUDEntry) {
            // The entry text carries headword and part of speech as they
            // stand, so nothing is stored that the rules have not passed.
            ValidationOutputs out;
            // The duplicate lookup runs only for an entry that the rules have passed. Either
            // failure leaves its details in out, which are logged before returning.
            if (!EntryValidationRules(Helper()).CheckUDEntry(newUDEntry, out) ||
                !DuplicateCheck(clone.get(), origUDEntry, newUDEntry, out)) {
                report(out, newUDEntry);
                return E_FAIL;
            }
            fresh = RecordOfEntry(newUDEntry);  // the check may have rewritten the headword
            fresh.dictionary = name;
        }
        // The original goes first, and a failure here stops the update before anything is added,
        // so the dictionary never holds both versions.
        if (origUDEntry) {
            try {
                EngineAccess access(clone.get(), true);
                access.Wrapper().DeleteDictionaryEntry(original);
            } catch (const std::exception&) {
                // A failed deletion is no success; nothing was changed.
                if (newUDEntry) reportFailedStore(newUDEntry, u"");
                return E_FAIL;
            }
        }
        if (newUDEntry) {
            try {
                // The access object used for the deletion was destroyed with its block, so this
                // one is opened on its own.
                EngineAccess access(clone.get(), true);
                access.Wrapper().AddDictionaryEntry(fresh);
            } catch (const std::exception&) {
                reportFailedStore(newUDEntry, u"");
                // The original has already been deleted at this point, so it is added back. The
                // call still returns E_FAIL when that works, because the new entry was not stored;
                // when it does not, a second report names the original.
                if (origUDEntry) {
                    try {
                        EngineAccess access(clone.get(), true);
                        access.Wrapper().AddDictionaryEntry(original);
                    } catch (const std::exception&) {
                        reportFailedStore(origUDEntry,
                                          u"The original entry could not be restored.");
                    }
                }
                return E_FAIL;
            }
        }
        return S_OK;
    } catch (const HResultError& e) {
        // Keeps the specific code, such as E_INVALIDARG for an entry made in another process.
        return e.Hr();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

// ---- editor helper

HRESULT DictionaryBrowsingManager::get_SourceAttrNames(BSTR srcPOS, VARIANT* names) {
    return Guarded([&] { return ReturnList(SourceAttrNames(bstr_view(srcPOS)), names); });
}
HRESULT DictionaryBrowsingManager::get_SourceAttrValues(BSTR srcPOS, BSTR attrName,
                                                        VARIANT* values) {
    return Guarded([&] {
        return ReturnList(SourceAttrValues(bstr_view(srcPOS), bstr_view(attrName)), values);
    });
}
HRESULT DictionaryBrowsingManager::get_SourceAttrDefaultValue(BSTR srcPOS, BSTR attrName,
                                                              BSTR* value) {
    return Guarded([&] {
        return ReturnText(SourceAttrDefaultValue(bstr_view(srcPOS), bstr_view(attrName)), value);
    });
}
HRESULT DictionaryBrowsingManager::get_TranslationPOSNames(BSTR srcPOS, VARIANT* names) {
    return Guarded([&] { return ReturnList(TranslationPOSNamesFor(bstr_view(srcPOS)), names); });
}
HRESULT DictionaryBrowsingManager::get_TranslationAttrNames(BSTR trgPOS, VARIANT* names) {
    return Guarded([&] { return ReturnList(TranslationAttrNames(bstr_view(trgPOS)), names); });
}
HRESULT DictionaryBrowsingManager::get_TranslationAttrValues(BSTR trgPOS, BSTR attrName,
                                                             VARIANT* values) {
    return Guarded([&] {
        return ReturnList(TranslationAttrValues(bstr_view(trgPOS), bstr_view(attrName)), values);
    });
}
HRESULT DictionaryBrowsingManager::get_TranslationAttrDefaultValue(BSTR trgPOS, BSTR attrName,
                                                                   BSTR* value) {
    return Guarded([&] {
        return ReturnText(TranslationAttrDefaultValue(bstr_view(trgPOS), bstr_view(attrName)),
                          value);
    });
}
// The source text is not used: the label depends on part of speech, attribute name and value. The
// translation counterpart does pass its text on.
HRESULT DictionaryBrowsingManager::get_SourceAttributeForUI(BSTR, BSTR srcPOS, BSTR attrName,
                                                            BSTR attrValue, BSTR* label) {
    return Guarded([&] {
        return ReturnText(
            SourceAttributeForUI(bstr_view(srcPOS), bstr_view(attrName), bstr_view(attrValue)),
            label);
    });
}
HRESULT DictionaryBrowsingManager::get_TranslationAttributeForUI(BSTR trgText, BSTR trgPOS,
                                                                 BSTR attrName, BSTR attrValue,
                                                                 BSTR* label) {
    return Guarded([&] {
        return ReturnText(TranslationAttributeForUI(bstr_view(trgText), bstr_view(trgPOS),
                                                    bstr_view(attrName), bstr_view(attrValue)),
                          label);
    });
}
HRESULT DictionaryBrowsingManager::get_ValidSourcePOS(BSTR srcText, VARIANT* names) {
    return EngineGuarded([&] {
        NameList list;
        {
            // The inner block ends the engine access before the list is converted for the caller,
            // so the engine is not held longer than the query takes.
            EngineAccess access(preferences_.get());
            list = access.GetPartOfSpeechChoices(bstr_view(srcText));
        }
        return ReturnList(list, names);
    });
}
HRESULT DictionaryBrowsingManager::get_ValidSourceSubPOS(BSTR srcText, BSTR srcPOS,
                                                         VARIANT* names) {
    return EngineGuarded([&] {
        NameList list;
        {
            EngineAccess access(preferences_.get());
            list = access.GetSubCategoryChoices(bstr_view(srcText), bstr_view(srcPOS));
        }
        return ReturnList(list, names);
    });
}

// ---- export and import

HRESULT DictionaryBrowsingManager::Export(VARIANT arrayOfEntries, IDispatch* progressInterface,
                                          BSTR* exportText) {
    if (!exportText) return E_POINTER;
    HRESULT result = Guarded([&] {
        if (!(arrayOfEntries.vt & VT_ARRAY) || !arrayOfEntries.parray ||
            SafeArrayGetDim(arrayOfEntries.parray) != 1)
            return E_INVALIDARG;
        const VARTYPE element = arrayOfEntries.vt & ~VT_ARRAY & ~VT_BYREF;
        if (element != VT_DISPATCH && element != VT_UNKNOWN && element != VT_VARIANT)
            return E_INVALIDARG;
        std::vector<ComPtr<IUnknown>> entries;
        LONG lower = 0, upper = -1;
        ThrowIfFailed(SafeArrayGetLBound(arrayOfEntries.parray, 1, &lower));
        ThrowIfFailed(SafeArrayGetUBound(arrayOfEntries.parray, 1, &upper));
        // The bounds come from the array, as a SAFEARRAY need not start at 0. An empty one has an
        // upper bound below the lower, so the loop does not run and an empty list is exported.
        for (LONG i = lower; i <= upper; ++i) {
            if (element == VT_VARIANT) {
                Variant item;
                ThrowIfFailed(SafeArrayGetElement(arrayOfEntries.parray, &i, &item));
                // A variant that holds no object becomes an empty entry, so the list keeps one
                // place for each array element.
                if (item.vt == VT_DISPATCH || item.vt == VT_UNKNOWN)
                    entries.emplace_back(item.punkVal);
                else
                    entries.emplace_back();
            } else {
                IUnknown* item = nullptr;
                ThrowIfFailed(SafeArrayGetElement(arrayOfEntries.parray, &i, &item));
                entries.emplace_back();
                // SafeArrayGetElement has already added a reference for the returned pointer, and
                // attach takes that one over; adding another would leak the object.
                entries.back().attach(item);
            }
        }
        MyExporter exporter(make_com<DictionaryBrowsingSchema>().get(), progressInterface,
                            Helper());
        return ReturnText(exporter.WriteDocument(entries), exportText);
    });
    // Completion is signalled only after success. After a failure the client learns of it from the
    // returned result alone.
    if (ComPtr<ISimpleTranslationProgress> progress =
            QueryOptional<ISimpleTranslationProgress>(progressInterface);
        progress && SUCCEEDED(result))
        progress->Done(TRUE);
    return result;
}

// Holds the dictionary's lock for the whole text and passes this object to the importer, whose
// updates come back to it. The lock is recursive so that these nested updates on the same thread
// do not block.
HRESULT DictionaryBrowsingManager::Import(BSTR dictionaryName, BSTR importText,
                                          IDispatch* progressInterface, IDispatch* ErrorInterface) {
    const std::u16string name(bstr_view(dictionaryName));
    ComPtr<ISimpleTranslationProgress> progress =
        QueryOptional<ISimpleTranslationProgress>(progressInterface);
    try {
        UpdateLock lock(name);
        MyImporter importer(static_cast<IDictionaryBrowsing_Lookup*>(this), name, progressInterface,
                            ErrorInterface);
        importer.ParseText(bstr_view(importText));
        if (progress) progress->Done(TRUE);
        return S_OK;
    } catch (const HResultError& e) {
        // E_ABORT stands for a stopped import and not for an error: progress ends with FALSE and
        // the call returns S_OK. Other codes go back to the caller without a call to Done.
        if (e.Hr() != E_ABORT) return e.Hr();
        if (progress) progress->Done(FALSE);
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT DictionaryBrowsingManager::get_FileSuffix(BSTR* suffix) {
    return ReturnText(u".xml", suffix);
}

HRESULT DictionaryBrowsingManager::ExportOneEntry(IDispatch* entryInterface, BSTR* exportText) {
    if (!exportText) return E_POINTER;
    return Guarded([&] {
        // A single entry is written without a progress object, so nothing is signalled here,
        // unlike in Export.
        MyExporter exporter(make_com<DictionaryBrowsingSchema>().get(), nullptr, Helper());
        return ReturnText(exporter.WriteOneEntry(entryInterface), exportText);
    });
}

HRESULT DictionaryBrowsingManager::GetExportHeader(BSTR* exportHeader) {
    return Guarded([&] { return ReturnText(MyExporter::Header(), exportHeader); });
}

HRESULT DictionaryBrowsingManager::GetExportFooter(BSTR* exportFooter) {
    return Guarded(
        [&] { return ReturnText(DictionaryEntriesExporter::WriteFooter(), exportFooter); });
}

}  // namespace je
