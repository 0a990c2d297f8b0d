/*
 * Carries out the browsing object's calls: lookups, dictionary facts, user dictionary edits,
 * export and import, learning weights, change watchers and editor menus. Dictionary names are
 * resolved through the style given at construction. An entry on its way to a file is first
 * converted to a record, then checked, wrapped in a group and handed to the file object.
 * UpdateEntry and ResetAllWeights tell the live managers only after the change has succeeded, and
 * most bodies run inside Guarded so that exceptions leave as HRESULTs.
 */
#include "engine-server/browsing/dictionary_browsing_manager.h"

#include <filesystem>

#include "ej-engine/rewriting/rewriting_chain.h"
#include "engine-server/browsing/com_results.h"
#include "engine-server/browsing/dictionary_browsing_schema.h"
#include "engine-server/browsing/dictionary_entries_exporter.h"
#include "engine-server/browsing/dictionary_entries_importer.h"
#include "engine-server/browsing/entry_access.h"
#include "engine-server/browsing/entry_helpers.h"
#include "engine-server/browsing/lookup_job.h"
#include "engine-server/browsing/style_dictionaries.h"
#include "engine-server/browsing/ud_entry_conversion.h"
#include "engine-server/browsing/ud_standalone_entry.h"
#include "engine-server/frame/dictionary_kinds.h"
#include "engine-server/frame/dictionary_paths.h"
#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/translation_error_helper.h"
#include "engine-server/frame/ud_entry_group.h"
#include "engine-server/frame/user_dictionary_table.h"
#include "framework/translation_preferences_ref.h"
#include "framework/xml_text_writer.h"
#include "platform/com/safearray.h"
#include "platform/win32/errors.h"

namespace {

using UD = IDictionaryLookupResultEntry_UDEntry;
using UDEJ = IDictionaryLookupResultEntry_UDEntry_EJ;

// Compared with what the file's add and replace calls return, to tell a refused entry from other
// failures. The literal does not fit a signed 32-bit value, hence the cast.
constexpr HRESULT kEntryRefused = static_cast<HRESULT>(0x80040201);

// The cast through IUDEntryGroup fixes which interface's IDispatch is handed on, the one the file
// object's calls are given.
ComPtr<IDispatch> NewGroup(const ej::UDEntryInOSS_EX& record) {
    ComPtr<COM_UDEntryGroup_EJ> group = make_com<COM_UDEntryGroup_EJ>(record);
    return ComPtr<IDispatch>(static_cast<IUDEntryGroup*>(group.get()));
}

// The full path of a new user dictionary, only inside the engine's
// user-dictionary folder; E_INVALIDARG for any other.
std::filesystem::path NewUserDictionaryPath(std::u16string_view fileName) {
    if (!HasDictionarySuffix(fileName, kUserDictionarySuffix)) throw HResultError(E_INVALIDARG);
    const std::u16string inside = ResolveDictionaryPath(fileName, EngineDataFolders());
    // Both paths are normalized before they are compared, so spellings that differ only in "." or
    // ".." parts count as equal. This works on the text alone, so the file need not exist yet.
    const std::filesystem::path path = SystemPathOf(fileName).lexically_normal();
    if (inside.empty() || path != SystemPathOf(inside).lexically_normal())
        throw HResultError(E_INVALIDARG);
    return path;
}

// Reports what happened to an entry the import could not store.
void ReportRefusedEntry(IUnknown* errorInterface, IDispatch* entry, HRESULT failure) {
    // A refusal is reported with level 2 and code 152. Other failures get level 3, with the code
    // chosen by the part of speech.
    if (failure == kEntryRefused) {
        ReportUDValidationError(errorInterface, 2, 152, 0, u"", u"", entry);
        return;
    }
    std::u16string partOfSpeech;
    // The part of speech only selects the code. If it cannot be read it stays empty and 153 is
    // reported, so a second failure here does not hide the first.
    try {
        partOfSpeech = ReadText<UD>(RequireInterface<UD>(entry).get(), &UD::get_SourcePartOfSpeech);
    } catch (...) {
    }
    ReportUDValidationError(errorInterface, 3, partOfSpeech == u"Special" ? 154 : 153, 0, u"", u"",
                            entry);
}

ComPtr<IDictionaryBrowsingSchema> NewSchema() {
    ComPtr<DictionaryBrowsingSchema> schema = make_com<DictionaryBrowsingSchema>();
    return ComPtr<IDictionaryBrowsingSchema>(schema.get());
}

ComPtr<ISimpleTranslationProgress> ProgressOf(IDispatch* progress) {
    // The result is empty when the client's object does not offer the simple progress interface,
    // and callers test for that.
    return QueryOptional<ISimpleTranslationProgress>(progress);
}

void TellDone(IDispatch* progress, LONG success) {
    // The client's answer is ignored, since the work is already over at this point.
    if (ComPtr<ISimpleTranslationProgress> simple = ProgressOf(progress)) simple->Done(success);
}

// The exporter of the manager: postpositions after the body, progress to the client.
class MyExporter final : public DictionaryEntriesExporter {
  public:
    MyExporter(IDictionaryBrowsingSchema* schema, IDispatch* progress)
        : DictionaryEntriesExporter(schema), progress_(ProgressOf(progress)) {}

  protected:
    std::u16string WriteEntryBody(IDictionaryLookupResultEntry* entry, int depth) override {
        return DictionaryEntriesExporter::WriteEntryBody(entry, depth) +
               WritePostpositions(entry, depth);
    }
    void ReportProgress(int count) override {
        if (progress_) progress_->NoteBytesProcessed(count);
    }

  private:
    static std::u16string WritePostpositions(IDictionaryLookupResultEntry* entry, int depth) {
        ComPtr<UDEJ> user = QueryOptional<UDEJ>(entry);
        // An entry without the English-Japanese interface adds no postposition elements and is
        // still exported with its ordinary body.
        if (!user) return {};
        std::u16string text;
        // The interface counts the two slots from 0 and the elements count from 1. An empty first
        // slot is skipped while the second is still written as Postposition2, so the importer puts
        // the text back into slot 1.
        for (ULONG i = 0; i < 2; ++i) {
            const std::u16string postposition =
                ReadTextAt<UDEJ>(user.get(), &UDEJ::get_Postposition, i);
            if (postposition.empty()) continue;
            const std::u16string name = i == 0 ? u"Postposition1" : u"Postposition2";
            text += exchange_xml::Indent(depth) + exchange_xml::TextElement(name, postposition) +
                    std::u16string(exchange_xml::kLineEnd);
        }
        return text;
    }

    ComPtr<ISimpleTranslationProgress> progress_;
};

}  // namespace

// The importer of the manager: each entry is completed, checked and added to
// the target file; one that fails is reported and the import goes on.
class DictionaryBrowsingManager::MyImporter final : public DictionaryEntriesImporter {
  public:
    // The progress object is kept both as given and as the queried interface, so that
    // ReportProgress can tell no progress object from one of the wrong kind.
    MyImporter(IDictionaryBrowsing* browsing, IUDFile* file, IDispatch* errorInterface,
               IDispatch* progress)
        : DictionaryEntriesImporter(browsing),
          file_(file),
          errorInterface_(errorInterface),
          progress_(progress),
          simpleProgress_(ProgressOf(progress)) {}

    int EntriesAdded() const { return added_; }
    bool AnyFailed() const { return failed_; }

  protected:
    void ProcessEntryChild(IDispatch* entry, const _xmlNode* child) override {
        const std::u16string name = NodeName(child);
        if (name.starts_with(u"Postposition")) {
            ComPtr<UDEJ> user = QueryOptional<UDEJ>(entry);
            // Index 2 stands for any other name with this beginning. Such an element is dropped
            // without an error and does not reach the base importer.
            const ULONG index = name == u"Postposition1" ? 0 : name == u"Postposition2" ? 1 : 2;
            if (user && index < 2)
                ThrowIfFailed(user->put_Postposition(index, BStr(NodeText(child)).get()));
            return;
        }
        if (name.starts_with(u"PreferredPOS")) {
            // The element's text is not read: its presence alone sets the preference to 1.
            ThrowIfFailed(RequireInterface<UD>(entry)->put_PreferredPOS(1));
            return;
        }
        DictionaryEntriesImporter::ProcessEntryChild(entry, child);
    }

    void ReportProgress(std::size_t position) override {
        // Without a progress object nothing is reported. One that lacks the simple interface stops
        // the import with E_NOINTERFACE.
        if (!progress_) return;
        if (!simpleProgress_) throw HResultError(E_NOINTERFACE);
        // A failure answered by the client is thrown to end the parse. Import treats E_ABORT as a
        // cancel by the user and other codes as errors.
        ThrowIfFailed(simpleProgress_->NoteBytesProcessed(static_cast<LONG>(position)));
    }

    // Stores one finished entry. Exceptions end here rather than in the parser, so a bad entry
    // costs only itself and the next one is still read.
    void EntryCompleted(IDispatch* entry) override {
        try {
            ej::UDEntryInOSS_EX record = ConvertUDEntry(entry, errorInterface_.get());
            // These two steps change the record, so they come before the checks. Validating first
            // would judge a pattern about to be removed and miss postpositions about to be filled
            // in.
            ClearNeedlessPattern(record, entry);
            CompletePostpositions(record, entry);
            // Reported and skipped, as an entry that breaks the file's rules.
            if (ReportCharactersTheDictionaryCannotKeep(record, errorInterface_.get(), entry))
                return;
            ComPtr<COM_UDEntryGroup_EJ> group = make_com<COM_UDEntryGroup_EJ>(record);
            // Anything but S_OK skips the entry, including success codes such as S_FALSE.
            if (group->Validate(errorInterface_.get(), entry) != S_OK) return;
            // A failure is thrown so that the handler below reports it together with the entry it
            // belongs to.
            ThrowIfFailed(file_->AddEntry(static_cast<IUDEntryGroup*>(group.get()), nullptr));
            // Counted only once the file has taken the entry, so the number in Import's message is
            // that of entries really added.
            ++added_;
        } catch (const HResultError& e) {
            failed_ = true;
            ReportRefusedEntry(errorInterface_.get(), entry, e.Hr());
        } catch (...) {
            failed_ = true;
        }
    }

  private:
    static EditorMenuKey KeyOf(const ej::UDEntryInOSS_EX& record) {
        // The part of speech and its three subtypes together select the menus, the expected number
        // of postpositions and the choices of Japanese part of speech.
        return {record.SourcePOS, record.VerbSubType, record.PrepositionType, record.AdjSubtype};
    }

    // A translation whose inflection the generator knows without asking
    // needs no pattern.
    static void ClearNeedlessPattern(ej::UDEntryInOSS_EX& record, IDispatch* entry) {
        // Only these four classes can lose their pattern. For the others the record is left as it
        // was converted.
        static constexpr int kPatternClasses[] = {
            ej::UDEntryInOSS_EX::Adjective, ej::UDEntryInOSS_EX::Verb,
            ej::UDEntryInOSS_EX::Preposition, ej::UDEntryInOSS_EX::PrepositionalPhrase};
        if (std::find(std::begin(kPatternClasses), std::end(kPatternClasses), record.SourcePOS) ==
            std::end(kPatternClasses))
            return;
        // Only the NoQuery answer clears the pattern. With any other answer the choice carries
        // information, so the imported pattern has to stay.
        if (JapanesePOSChoicesFor(KeyOf(record), record.TranslationBaseForm).choice !=
            eJPOSChoices_NoQuery)
            return;
        record.TranslationInflectionPattern.clear();
        // The record has just changed, so an earlier validation result no longer applies. The
        // client's entry is cleared as well, which keeps it in step with the record that is
        // stored.
        record.ForgetValidation();
        WriteText<UD>(RequireInterface<UD>(entry).get(), &UD::put_TranslationInflectionPattern,
                      u"");
    }

    // Fills each postposition the entry needs but lacks with the first item
    // of its menu, and says so as a warning.
    void CompletePostpositions(ej::UDEntryInOSS_EX& record, IDispatch* entry) const {
        const EditorMenuKey key = KeyOf(record);
        const NameList menu = KanaPostpositionMenu(key);
        // Without a menu there is no default to take, and front() below needs at least one item.
        if (menu.empty()) return;
        const int expected = ExpectedPostpositionCount(key);
        // With two expected, the first filled and the second empty, only slot 1 receives the first
        // menu item, and the warning carries "1". Texts already present are never replaced.
        for (int i = 0; i < expected; ++i) {
            if (!record.Postposition[i].empty()) continue;
            record.Postposition[i] = menu.front();
            record.ForgetValidation();
            ReportUDValidationError(errorInterface_.get(), 2, 151, 0, u"", i == 0 ? u"0" : u"1",
                                    entry);
        }
    }

    ComPtr<IUDFile> file_;
    ComPtr<IDispatch> errorInterface_;
    ComPtr<IDispatch> progress_;
    ComPtr<ISimpleTranslationProgress> simpleProgress_;
    int added_ = 0;
    bool failed_ = false;
};

DictionaryBrowsingManager::DictionaryBrowsingManager(IDispatch* style)
    : style_(style), watchers_(std::make_shared<ManagerWatchers>(style)) {
    // Runs for every manager constructed, so it has to bear repeated calls.
    ej::InstallEngineRewriting();
    // LiveManagers receives the shared watcher list, not the manager, so the list can outlive this
    // object if someone still holds it.
    LiveManagers::Add(watchers_);
}

DictionaryBrowsingManager::~DictionaryBrowsingManager() {
    // Taken off the live list before it is emptied, so a broadcast that starts afterwards no
    // longer finds this manager's watchers.
    LiveManagers::Remove(watchers_);
    watchers_->Clear();
}

// ---- IDictionaryBrowsing

HRESULT DictionaryBrowsingManager::get_TranslationPreferencesObject(IDispatch** transPrefs) {
    if (!transPrefs) return E_POINTER;
    return style_.copy_to(transPrefs);
}

// Each successful call makes a new schema object, which the caller then owns.
HRESULT DictionaryBrowsingManager::get_DictionaryBrowsingSchema(IDispatch** schema) {
    if (!schema) return E_POINTER;
    return Guarded([&] {
        *schema = NewSchema().detach();
        return S_OK;
    });
}

// ---- IDictionaryBrowsing_Lookup

HRESULT DictionaryBrowsingManager::get_SupportedLookupOns(VARIANT* values) {
    // The null check on the out value is left to ReturnList, as in the two methods below.
    return ReturnList(LookupVocabulary::Ons(), values);
}

HRESULT DictionaryBrowsingManager::get_SupportedLookupModes(VARIANT* values) {
    return ReturnList(LookupVocabulary::Modes(), values);
}

HRESULT DictionaryBrowsingManager::get_SupportedLookupPOSes(VARIANT* values) {
    return ReturnList(LookupVocabulary::PartsOfSpeech(), values);
}

HRESULT DictionaryBrowsingManager::Lookup(BSTR text, BSTR lookupOn, BSTR lookupMode, BSTR lookupPOS,
                                          IDispatch* lookupResultCallback) {
    // The four texts are copied into the request, because the lookup runs on its own thread and
    // the caller may free its strings after the return. S_OK means only that the lookup was
    // started: hits come through the callback.
    return Guarded([&] {
        StartLookup(
            LookupRequest{std::u16string(bstr_view(text)), std::u16string(bstr_view(lookupOn)),
                          std::u16string(bstr_view(lookupMode)),
                          std::u16string(bstr_view(lookupPOS))},
            style_.get(), lookupResultCallback);
        return S_OK;
    });
}

// ---- IDictionaryBrowsing_EntryDetailsView

HRESULT DictionaryBrowsingManager::get_EditorProgID(BSTR* progID) {
    return ReturnText(kEntryEditorProgID, progID);
}

// ---- IDictionaryBrowsing_DictionaryInfo

template <class Answer>
HRESULT DictionaryBrowsingManager::DictionaryInfo(BSTR dictionaryName, Answer answer) {
    // Shared by the three getters below: finds the dictionary by name and passes its information
    // interface to the answer. A name that cannot be resolved leaves as the HRESULT of the
    // exception.
    return Guarded([&] {
        ej::Dictionary_EX dictionary =
            StyleDictionaries(style_.get(), nullptr).Find(bstr_view(dictionaryName));
        auto* info = dynamic_cast<ej::MiscelaneousDictionaryInfoInterface_*>(
            dictionary.rep()->GetInterface("MiscelaneousDictionaryInfoInterface"));
        // The cast gives null both when the dictionary offers no such interface and when it has
        // another type, so both cases answer E_NOTIMPL.
        if (!info) return E_NOTIMPL;
        return answer(*info);
    });
}

HRESULT DictionaryBrowsingManager::get_NumberOfEntries(BSTR dictionaryName, ULONG* count) {
    if (!count) return E_POINTER;
    return DictionaryInfo(dictionaryName, [&](ej::MiscelaneousDictionaryInfoInterface_& info) {
        *count = static_cast<ULONG>(info.GetNumberOfEntries());
        return S_OK;
    });
}

HRESULT DictionaryBrowsingManager::get_FileSize(BSTR dictionaryName, ULONG* size) {
    if (!size) return E_POINTER;
    return DictionaryInfo(dictionaryName, [&](ej::MiscelaneousDictionaryInfoInterface_& info) {
        *size = static_cast<ULONG>(info.GetFileSize());
        return S_OK;
    });
}

HRESULT DictionaryBrowsingManager::get_Modifiable(BSTR dictionaryName, LONG* modifiable) {
    if (!modifiable) return E_POINTER;
    return DictionaryInfo(dictionaryName, [&](ej::MiscelaneousDictionaryInfoInterface_& info) {
        *modifiable = info.IsModifiable() ? 1 : 0;
        return S_OK;
    });
}

// ---- IDictionaryBrowsing_UDEditing

HRESULT DictionaryBrowsingManager::CreateNewUserDictionary(BSTR fileName) {
    return Guarded([&] {
        const std::filesystem::path path = NewUserDictionaryPath(bstr_view(fileName));
        // An existing dictionary is never deleted to make a new one.
        std::error_code error;
        // symlink_status looks at the link itself, so a symbolic link whose target is gone still
        // counts as an existing file and is left alone.
        if (std::filesystem::exists(std::filesystem::symlink_status(path, error)))
            return HRESULT_FROM_WIN32(ERROR_FILE_EXISTS);
        // Opening in this mode is what creates the file. The returned object is not kept, so a
        // caller who wants to edit goes through a style that names the dictionary.
        OpenUserDictionaryFile(WidePathOf(path), kCreateNewUserDictionary);
        return S_OK;
    });
}

// The entry is not in any dictionary yet. The caller fills it and passes it to UpdateEntry as the
// new entry, with a null original.
HRESULT DictionaryBrowsingManager::NewEntry(IDispatch** udEntry) {
    if (!udEntry) return E_POINTER;
    return Guarded([&] {
        *udEntry = CreateUDStandaloneEntry().detach();
        return S_OK;
    });
}

HRESULT DictionaryBrowsingManager::ValidateEntry(IDispatch* udEntry,
                                                 IDispatch* udEntryErrorInterface) {
    return ValidateUDEntry(udEntry, udEntryErrorInterface);
}

// The two entries select the action: only a new one adds, only an original deletes, both replace.
// With neither, the file is not touched and watchers still get a notice for the name.
HRESULT DictionaryBrowsingManager::UpdateEntry(BSTR udName, IDispatch* origUDEntry,
                                               IDispatch* newUDEntry,
                                               IDispatch* udEntryErrorInterface) {
    return Guarded([&] {
        const std::u16string name(bstr_view(udName));
        IUDFile* file = nullptr;
        ComPtr<IUDFile> held;
        // The dictionary is looked up only when there is something to write, so a call without
        // entries does not check the name. In the branches below, file is set whenever one of the
        // groups exists.
        if (origUDEntry || newUDEntry) {
            held = StyleDictionaries(style_.get(), nullptr).FindUserDictionary(name).file;
            file = held.get();
        }
        ComPtr<IDispatch> oldGroup;
        // The original is converted without an error interface, so the client receives validation
        // messages about the new entry only.
        if (origUDEntry) oldGroup = NewGroup(ConvertUDEntry(origUDEntry, nullptr));
        ComPtr<IDispatch> newGroup;
        if (newUDEntry) {
            const ej::UDEntryInOSS_EX record = ConvertUDEntry(newUDEntry, udEntryErrorInterface);
            // Refused as the file refuses an entry that breaks its rules.
            if (ReportCharactersTheDictionaryCannotKeep(record, udEntryErrorInterface, newUDEntry))
                return E_INVALIDARG;
            newGroup = NewGroup(record);
        }
        // A replacement is one write: a writer stopped at any point leaves the
        // old entry or the new one, never neither.
        HRESULT hr = S_OK;
        if (oldGroup && newGroup)
            hr = file->ReplaceEntry(oldGroup.get(), newGroup.get(), nullptr);
        else if (newGroup)
            hr = file->AddEntry(newGroup.get(), nullptr);
        else if (oldGroup)
            hr = file->DeleteEntry(oldGroup.get(), nullptr);
        // Returning here keeps watchers from hearing of a change that was not made.
        if (FAILED(hr)) {
            // The report concerns the new entry, so a refused deletion gives only its code.
            if (hr == kEntryRefused && newGroup)
                ReportUDValidationError(udEntryErrorInterface, 2, 152, 0, u"", u"", newUDEntry);
            return hr;
        }
        // Sent after the write, so a watcher that looks the entry up during the event finds the
        // new state. The client's own objects are passed on, null for a side that is missing.
        LiveManagers::NotifyAllManagers(name, origUDEntry, newUDEntry);
        return S_OK;
    });
}

// ---- IDictionaryBrowsing_ExportImport and _ExportEntry

HRESULT DictionaryBrowsingManager::Export(VARIANT arrayOfEntries, IDispatch* progressInterface,
                                          BSTR* exportText) {
    if (!exportText) return E_POINTER;
    HRESULT hr = Guarded([&] {
        // Only a one-dimensional array is accepted. The type is tested before parray is used,
        // since that member has no meaning in other variants.
        if (!(arrayOfEntries.vt & VT_ARRAY) || !arrayOfEntries.parray ||
            SafeArrayGetDim(arrayOfEntries.parray) != 1)
            return E_INVALIDARG;
        std::vector<ComPtr<IUnknown>> entries;
        Variant copy(arrayOfEntries);
        // Both bounds are inclusive and the lower one need not be 0: bounds 1 and 3 give three
        // entries. An empty array has its upper bound below the lower, so the loop does not run
        // and the document has no entries.
        LONG low = 0, high = -1;
        ThrowIfFailed(SafeArrayGetLBound(copy.parray, 1, &low));
        ThrowIfFailed(SafeArrayGetUBound(copy.parray, 1, &high));
        const VARTYPE type = static_cast<VARTYPE>(copy.vt & ~VT_ARRAY);
        for (LONG i = low; i <= high; ++i) {
            if (type == VT_VARIANT) {
                Variant element;
                ThrowIfFailed(SafeArrayGetElement(copy.parray, &i, &element));
                // A variant that holds no object is put in the list as null instead of failing
                // here. An IDispatch can be read through punkVal because it is also an IUnknown
                // and the two share the same storage.
                entries.emplace_back(element.vt == VT_DISPATCH || element.vt == VT_UNKNOWN
                                         ? element.punkVal
                                         : nullptr);
            } else if (type == VT_DISPATCH || type == VT_UNKNOWN) {
                IUnknown* element = nullptr;
                ThrowIfFailed(SafeArrayGetElement(copy.parray, &i, &element));
                ComPtr<IUnknown> held;
                // SafeArrayGetElement has already added a reference to the element. attach takes
                // that one over; assigning the pointer would add a second and leak the object.
                held.attach(element);
                entries.push_back(std::move(held));
            } else {
                return E_INVALIDARG;
            }
        }
        MyExporter exporter(NewSchema().get(), progressInterface);
        *exportText = BStr(exporter.WriteDocument(entries)).detach();
        return S_OK;
    });
    // Done is sent for a complete export only. A failed one is known from the returned code.
    if (SUCCEEDED(hr)) TellDone(progressInterface, 1);
    return hr;
}

HRESULT DictionaryBrowsingManager::Import(BSTR dictionaryName, BSTR importText,
                                          IDispatch* progressInterface, IDispatch* ErrorInterface) {
    // Declared outside the guarded body because the importer needs the file afterwards. An unknown
    // dictionary returns before anything is parsed, without a call to Done.
    ComPtr<IUDFile> file;
    HRESULT hr = Guarded([&] {
        file = StyleDictionaries(style_.get(), nullptr)
                   .FindUserDictionary(bstr_view(dictionaryName))
                   .file;
        return S_OK;
    });
    if (FAILED(hr)) return hr;
    // The manager implements several browsing interfaces, so the cast states which one is used to
    // reach their common base.
    MyImporter importer(static_cast<IDictionaryBrowsing_Lookup*>(this), file.get(), ErrorInterface,
                        progressInterface);
    hr = Guarded([&] {
        importer.ParseText(bstr_view(importText));
        return S_OK;
    });
    // A cancel is not an error for the caller: Done receives 0 and the result is S_OK. Entries
    // stored before the cancel stay in the dictionary.
    if (hr == E_ABORT) {
        TellDone(progressInterface, 0);
        return S_OK;
    }
    if (FAILED(hr)) {
        // The entries added so far stay: the client hears how many.
        const std::string count = std::to_string(importer.EntriesAdded());
        const std::u16string message = u"The import stopped after " +
                                       std::u16string(count.begin(), count.end()) +
                                       u" entries were added.";
        Variant added(std::int32_t{importer.EntriesAdded()});
        // Logging is a courtesy here. If the client's error object is missing or fails, the
        // exception is dropped and the import's own failure is still what the caller gets.
        try {
            ITranslationErrorHelper(ErrorInterface)
                .LogError(3, static_cast<LONG>(EngineErrorCode::UnknownEngineError), &added,
                          nullptr, nullptr, nullptr, message.c_str());
        } catch (...) {
        }
        return hr;
    }
    // Reached even when single entries were skipped, so S_OK means that the text was read to its
    // end, not that every entry was stored.
    TellDone(progressInterface, 1);
    return S_OK;
}

HRESULT DictionaryBrowsingManager::get_FileSuffix(BSTR* suffix) {
    return ReturnText(u".xml", suffix);
}

HRESULT DictionaryBrowsingManager::ExportOneEntry(IDispatch* entryInterface, BSTR* exportText) {
    if (!exportText) return E_POINTER;
    return Guarded([&] {
        // A single entry needs no progress reports, hence the null; the exporter then reports to
        // no one.
        MyExporter exporter(NewSchema().get(), nullptr);
        *exportText = BStr(exporter.WriteOneEntry(entryInterface)).detach();
        return S_OK;
    });
}

HRESULT DictionaryBrowsingManager::GetExportHeader(BSTR* exportHeader) {
    return ReturnText(DictionaryEntriesExporter::WriteHeader(), exportHeader);
}

HRESULT DictionaryBrowsingManager::GetExportFooter(BSTR* exportFooter) {
    return ReturnText(DictionaryEntriesExporter::WriteFooter(), exportFooter);
}

// ---- IDictionaryBrowsing_Learning

HRESULT DictionaryBrowsingManager::get_ResetAllWeightsAvailable(BSTR dictName, LONG* available) {
    if (!available) return E_POINTER;
    *available = 0;
    // With a valid out pointer this getter does not fail. A dictionary that cannot be opened
    // simply counts as having no weights to reset.
    try {
        const TranslationPreferencesRef preferences(style_.get());
        const std::u16string_view name = bstr_view(dictName);
        // A name outside the style's system, technical and user dictionaries answers 0 without a
        // search for the dictionary.
        if (!preferences.IsSystemDictionaryName(name) &&
            !preferences.IsTechnicalDictionaryName(name) && !preferences.IsUserDictionaryName(name))
            return S_OK;
        ej::Dictionary_EX dictionary = StyleDictionaries(style_.get(), nullptr).Find(name);
        *available = dictionary.GetLearningInterface(true) ? 1 : 0;
    } catch (...) {
        *available = 0;
    }
    return S_OK;
}

HRESULT DictionaryBrowsingManager::ResetAllWeights(BSTR dictName) {
    return Guarded([&] {
        ej::Dictionary_EX dictionary =
            StyleDictionaries(style_.get(), nullptr).Find(bstr_view(dictName));
        // A dictionary without learning data gives S_OK with nothing reset and no notice sent.
        if (ej::DictionaryLearningInterface_* learning = dictionary.GetLearningInterface(true)) {
            learning->ResetAll();
            // The two null entries say that no single entry changed, only the dictionary as a
            // whole.
            LiveManagers::NotifyAllManagers(std::u16string(bstr_view(dictName)), nullptr, nullptr);
        }
        return S_OK;
    });
}

// ---- IDictionaryBrowsing_InflectionHelper

HRESULT DictionaryBrowsingManager::CreateInflection(BSTR originalWord, BSTR inflection,
                                                    BSTR* inflected) {
    if (!inflected) return E_POINTER;
    return Guarded([&] {
        return ReturnText(InflectEnglishWord(bstr_view(originalWord), bstr_view(inflection)),
                          inflected);
    });
}

HRESULT DictionaryBrowsingManager::POSGuess(BSTR originalWord, BSTR* guessedPOS,
                                            BSTR* guessedBaseForm) {
    if (!guessedPOS || !guessedBaseForm) return E_POINTER;
    return Guarded([&] {
        const PartOfSpeechGuess guess = GuessPartOfSpeech(bstr_view(originalWord));
        // Both strings are made before either is handed over. If making the second throws, the
        // first is freed by its owner and the caller's pointers stay untouched.
        BStr partOfSpeech(guess.partOfSpeech);
        BStr baseForm(guess.baseForm);
        *guessedPOS = partOfSpeech.detach();
        *guessedBaseForm = baseForm.detach();
        return S_OK;
    });
}

// ---- IDictionaryBrowsing_DictionaryWatcher

HRESULT DictionaryBrowsingManager::AddDictionaryWatcher(IDispatch* changeWatcher) {
    return Guarded([&] {
        watchers_->Add(changeWatcher);
        return S_OK;
    });
}

HRESULT DictionaryBrowsingManager::RemoveDictionaryWatcher(IDispatch* changeWatcher) {
    watchers_->Remove(changeWatcher);
    // The caller gets S_OK without learning whether the watcher was registered.
    return S_OK;
}

// ---- IDictionaryBrowsing_EJUDEditorHelper

HRESULT DictionaryBrowsingManager::GetKanaPostpositionMenuForPOS(BSTR pos, BSTR verbSubType,
                                                                 BSTR prepositionType,
                                                                 BSTR adjSubtype,
                                                                 VARIANT* menuItemName) {
    if (!menuItemName) return E_POINTER;
    return Guarded([&] {
        const EditorMenuKey key =
            DecodeEditorMenuKey(bstr_view(pos), bstr_view(verbSubType), bstr_view(prepositionType),
                                bstr_view(adjSubtype), false);
        return ReturnList(KanaPostpositionMenu(key), menuItemName);
    });
}

HRESULT DictionaryBrowsingManager::GetJPOSMenu(BSTR pos, BSTR verbSubType, BSTR prepositionType,
                                               BSTR adjSubtype, BSTR japanese,
                                               JPOSChoices* jposChoice, VARIANT* choiceBuf) {
    if (!jposChoice || !choiceBuf) return E_POINTER;
    return Guarded([&] {
        const EditorMenuKey key =
            DecodeEditorMenuKey(bstr_view(pos), bstr_view(verbSubType), bstr_view(prepositionType),
                                bstr_view(adjSubtype), true);
        const JapanesePOSChoices choices = JapanesePOSChoicesFor(key, bstr_view(japanese));
        // Emptied first, so for a choice other than OK the client receives an empty variant and
        // has only the choice to read.
        VariantInit(choiceBuf);
        if (choices.choice == eJPOSChoices_OK) {
            HRESULT hr = ReturnList(choices.texts, choiceBuf);
            // The choice is written only after this point, so a list that could not be made leaves
            // the caller's choice value unchanged.
            if (FAILED(hr)) return hr;
        }
        *jposChoice = static_cast<JPOSChoices>(choices.choice);
        return S_OK;
    });
}
