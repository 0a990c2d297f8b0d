/*
 * Serves the engine's COM interfaces for translation, preferences, error callback and dictionary
 * files. A translation takes the preferences, made on first use, and the error callback, and runs
 * as a BackgroundTranslation job; the synchronous calls wait for the job and return the sink's
 * text, while StartTranslation hands the job back at once. File requests turn a kind code and a
 * name into a call on files_ and mostly answer S_OK with the outcome in errCode. The preferences
 * and the callback are shared between threads under lock_.
 */
#include "engine-server/server/translation_engine.h"

#include <unistd.h>

#include <array>
#include <cerrno>

#include "Tarnic/Utils/ascii_case.h"
#include "ej-engine/dictionary/tbe_file.h"
#include "ej-engine/dictionary/ud_file.h"
#include "ej-engine/rewriting/rewriting_chain.h"
#include "engine-server/browsing/dictionary_browsing_manager.h"
#include "engine-server/frame/analysis_lock.h"
#include "engine-server/frame/default_preferences.h"
#include "engine-server/frame/dictionary_kinds.h"
#include "engine-server/frame/engine_exceptions.h"
#include "engine-server/frame/standard_dictionary_lists.h"
#include "engine-server/frame/translation_error_helper.h"
#include "engine-server/frame/translation_preferences.h"
#include "engine-server/server/background_translation.h"
#include "engine-server/server/ej_background_run.h"
#include "engine-server/server/memory_translation_objects.h"
#include "engine-server/server/translation_engine_specification.h"
#include "framework/engine_error_codes.h"
#include "platform/com/apartment.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/remote_object.h"
#include "platform/com/safearray.h"
#include "platform/win32/codepage.h"
#include "platform/win32/files.h"
#include "platform/win32/paths.h"
#include "platform/win32/system_error.h"
#include "platform/win32/system_messages.h"

namespace {

// The names FeatureSupported answers with 1. A new name needs the array's count raised with it.
constexpr std::array<std::u16string_view, 6> kSupportedFeatures = {
    u"TMAs",
    u"UDs",
    u"AddWordToUDCommand",
    u"AddSentencesToTMA",
    u"DisableSpecificWordFromAlternateWord",
    u"InflectOtherWordFromAlternateWord",
};

// What LimitNewFileName reports for the kinds it serves; technical dictionaries and unknown kinds
// get -1.
constexpr int kNewFileNameLimit = 32;

// A new archive gets its empty index at once, so that every reader can open it. The file is
// removed when that fails.
DWORD InitialiseNewArchive(const std::u16string& widePath) {
    DWORD error = 0;
    try {
        ej::TBE_File archive;
        archive.Open(win32::SystemPath(widePath), true);
        // Closed inside the try, so that a failure while closing also removes the file and is
        // reported.
        archive.Close();
        return 0;
    } catch (const LockAttemptFailed&) {
        return 0;  // another open is making it an archive
    } catch (const FileException& e) {
        // An exception with error number 0 still needs a nonzero code, as 0 tells CreateDictionary
        // that the archive is ready.
        error = e.ErrorNumber() != 0 ? Win32ErrorFromErrno(e.ErrorNumber()) : ERROR_WRITE_FAULT;
    } catch (...) {
        error = ERROR_WRITE_FAULT;
    }
    // Only failures get here; both returns above leave the file in place. The outcome of the
    // removal is ignored, so the client sees the first error.
    DeleteFileW(widePath.c_str());
    return error;
}

// The lookup is dereferenced untested, so only the known kind constants may be passed. A code that
// comes from a client goes through FindDataFileKind and a null test instead.
const DataFileKind& Kind(LONG code) { return *FindDataFileKind(code); }

// A caller in the multithreaded apartment, whose call came from no other process (so no one
// can cancel it while it runs) and who is not inside a translation already, may run its
// translation itself: the objects it hands over are usable on its thread as on the worker's.
bool MayTranslateOnCallingThread() {
    if (BackgroundTranslationJob::RunningOnThisThread() || CoTestCancel() != E_NOINTERFACE)
        return false;
    const com::ApartmentPtr apartment = com::CurrentApartment();
    // A thread without an apartment is refused like a single-threaded one, and its translation
    // goes to the worker.
    return apartment && !apartment->SingleThreaded();
}

}  // namespace

TranslationEngine::TranslationEngine() {
    // Done before this engine can start any translation.
    ej::InstallEngineRewriting();
    const StandardDictionaryLists& lists = GetStandardDictionaryLists();
    builtInDictionaries_ = lists.builtInDictionaries;
    defaultDictionaries_ = lists.defaultDictionaries;
    // The two technical lists run in parallel: MakeMangledDictionaryName finds a name at index i
    // and takes the file at the same i, so their order must stay in step.
    technicalDictionaryFiles_ = lists.technicalDictionaryFiles;
    technicalDictionaryNames_ = lists.technicalDictionaryNames;
}

// ---- ITranslationEngine3

HRESULT TranslationEngine::get_TranslationEngineSpecification(IDispatch** spec) {
    if (!spec) return E_POINTER;
    try {
        ComPtr<IDispatch> engine(static_cast<ITranslationEngine3*>(this));
        // The specification is given the engine as its ITranslationEngine3. The detach below
        // passes the new object's reference to the client, who releases it.
        auto object = make_com<TranslationEngineSpecification>(engine.get());
        *spec = static_cast<ITranslationEngineSpecification*>(object.detach());
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT TranslationEngine::ShallowClone(IDispatch**) { return E_NOTIMPL; }

// Gives the current preferences, or builds the default set on first use and keeps it. The member
// is looked at twice, before and after the build, because lock_ is free in between.
HRESULT TranslationEngine::EnsurePreferences(ComPtr<IDispatch>& prefs) {
    {
        std::lock_guard lock(lock_);
        prefs = preferences_;
    }
    if (prefs) return S_OK;
    // Called without lock_, since a failed build asks ErrorCallback for the callback, and that
    // takes lock_ itself.
    HRESULT hr = GetDefaultPreferences(prefs.put());
    if (FAILED(hr)) return hr;
    std::lock_guard lock(lock_);
    // Of two first callers, the one that comes second keeps the first one's object.
    if (preferences_)
        prefs = preferences_;
    else
        preferences_ = prefs;
    return S_OK;
}

HRESULT TranslationEngine::get_Preferences(IDispatch** prefs) {
    if (!prefs) return E_POINTER;
    ComPtr<IDispatch> current;
    HRESULT hr = EnsurePreferences(current);
    if (FAILED(hr)) return hr;
    *prefs = current.detach();
    return S_OK;
}

HRESULT TranslationEngine::put_Preferences(IDispatch* prefs) {
    // Declared before the lock and so destroyed after it: the old preferences are released with
    // lock_ free, and a release that calls back into the engine cannot block on it. A null prefs
    // is accepted and makes the next EnsurePreferences build the defaults anew.
    ComPtr<IDispatch> replaced(prefs);
    std::lock_guard lock(lock_);
    preferences_.swap(replaced);
    return S_OK;
}

HRESULT TranslationEngine::get_ErrorInterface(IDispatch** ErrorInterface) {
    // With no callback set the client gets S_OK and a null pointer.
    if (!ErrorInterface) return E_POINTER;
    *ErrorInterface = ErrorCallback().detach();
    return S_OK;
}

HRESULT TranslationEngine::put_ErrorInterface(IDispatch* ErrorInterface) {
    // Holds the old callback until lock_ is free again, as in put_Preferences. Null removes the
    // callback.
    ComPtr<IDispatch> replaced(ErrorInterface);
    std::lock_guard lock(lock_);
    errorInterface_.swap(replaced);
    return S_OK;
}

ComPtr<IDispatch> TranslationEngine::ErrorCallback() const {
    std::lock_guard lock(lock_);
    // The counted copy keeps the callback alive for its user even if put_ErrorInterface replaces
    // it meanwhile.
    return errorInterface_;
}

HRESULT TranslationEngine::GetDefaultPreferences(IDispatch** prefs) {
    if (!prefs) return E_INVALIDARG;
    try {
        // Each call builds a new object and does not store it, so a client can change what it gets
        // without touching the engine's own preferences.
        auto object = make_com<TranslationPreferences>();
        ComPtr<IDispatch> dispatch(static_cast<ITranslationPreferences2*>(object.get()));
        BuildDefaultPreferences(dispatch.get(), defaultDictionaries_);
        *prefs = dispatch.detach();
        return S_OK;
    } catch (...) {
        ITranslationErrorHelper helper(ErrorCallback().get());
        return ReportEngineFailure(helper);
    }
}

HRESULT TranslationEngine::Translate(BSTR sourceText, BSTR* translatedText) {
    return TranslateSynchronously(sourceText, nullptr, translatedText);
}

// Runs one translation to its end over an in-memory source and sink. The job starts on one of
// three threads, the progress object's Done ends the wait, and only then are the job's result and
// the sink's text read.
HRESULT TranslationEngine::TranslateSynchronously(BSTR sourceText, IDispatch* startContext,
                                                  BSTR* translatedText) {
    if (!translatedText) return E_POINTER;
    *translatedText = nullptr;
    try {
        ComPtr<IDispatch> prefs;
        HRESULT hr = EnsurePreferences(prefs);
        if (FAILED(hr)) return hr;
        auto source = make_com<MemoryTranslationSource>(std::u16string(bstr_view(sourceText)));
        auto sink = make_com<MemoryTranslationSink>();
        // Declared before the job, whose release waits for the worker that signals it.
        CompletionSignal done;
        auto progress = make_com<TranslationEngineProgress>(&done);
        auto job = make_com<BackgroundTranslation>(MakeEJBackgroundRun);
        const ComPtr<IDispatch> errors = ErrorCallback();
        // The order of the tests matters. A nested call is refused here and caught by the next
        // test; what is left for worker_ are calls such as those from a single-threaded apartment
        // or from another process.
        if (MayTranslateOnCallingThread()) {
            // No hand-off to the worker and back.
            hr = job->RunHere(prefs.get(), source.get(), sink.get(), progress.get(), errors.get(),
                              startContext);
        } else if (BackgroundTranslationJob::RunningOnThisThread()) {
            // Asked for from inside a translation (a callback of the one that runs): a thread
            // of its own, as this thread, the worker's or the caller's, is busy.
            hr = job->Start(prefs.get(), source.get(), sink.get(), progress.get(), errors.get(),
                            startContext);
        } else {
            hr = job->StartOn(worker_, prefs.get(), source.get(), sink.get(), progress.get(),
                              errors.get(), startContext);
        }
        // A job that did not start may never set the signal, so the wait must not be entered.
        if (FAILED(hr)) return hr;
        // A caller in another process that gave up waiting ends the translation.
        bool canceled = false;
        // Waiting in slices of 100 ms lets the loop look for a cancel about ten times a second.
        while (!done.WaitFor(std::chrono::milliseconds(100))) {
            // The flag keeps Terminate to a single call. The loop still runs on until Done,
            // because the job may be using the sink and the signal until then.
            if (!canceled && CoTestCancel() == RPC_E_CALL_CANCELED) {
                canceled = true;
                job->Terminate();
            }
        }
        // The cancel wins over the job's own result, even if the translation finished before
        // Terminate took effect.
        if (canceled) return RPC_E_CALL_CANCELED;
        // The failure has been reported to the error callback; the call says so too.
        hr = job->Result();
        // The sink may hold part of a translation by now; it is dropped, and translatedText stays
        // null.
        if (FAILED(hr)) return hr;
        return ReturnText(sink->Text(), translatedText);
    } catch (const HResultError& e) {
        // ReportedFailure is replaced by E_FAIL for the client; other codes pass unchanged.
        return e.Hr() == ReportedFailure ? E_FAIL : e.Hr();
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT TranslationEngine::TranslateOneSentence(BSTR sourceText, BSTR* translatedText) {
    // The text is not checked or cut: several sentences are all translated.
    return Translate(sourceText, translatedText);
}

// Starts a job over the client's own source, sink and progress objects and returns without
// waiting. The client follows the job through the returned object.
HRESULT TranslationEngine::StartTranslation(IDispatch* translationSource,
                                            IDispatch* translationSink,
                                            IDispatch* translationProgress, IDispatch* startContext,
                                            IDispatch** backgroundTranslation) {
    if (!backgroundTranslation) return E_POINTER;
    *backgroundTranslation = nullptr;
    try {
        ComPtr<IDispatch> prefs;
        HRESULT hr = EnsurePreferences(prefs);
        if (FAILED(hr)) return hr;
        auto job = make_com<BackgroundTranslation>(MakeEJBackgroundRun);
        // Start, not StartOn, so a long background translation does not occupy the worker that
        // synchronous calls use.
        hr = job->Start(prefs.get(), translationSource, translationSink, translationProgress,
                        ErrorCallback().get(), startContext);
        // The output was cleared above, so a failed start leaves the client a null job.
        if (FAILED(hr)) return hr;
        *backgroundTranslation = static_cast<IBackgroundTranslation2*>(job.detach());
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

// ---- IDictionaryBrowsingFinder

HRESULT TranslationEngine::GetDictionaryBrowsingInterface(IDispatch* translationPreferneces,
                                                          IDispatch** result) {
    // Tested before the output is cleared, so with null preferences the result pointer is not
    // written.
    if (!translationPreferneces || !result) return E_INVALIDARG;
    *result = nullptr;
    try {
        ComPtr<DictionaryBrowsingManager> manager =
            make_com<DictionaryBrowsingManager>(translationPreferneces);
        *result = ComPtr<IDispatch>(manager->AsDispatch()).detach();
        return S_OK;
    } catch (const UserCanceledException&) {
        // A cancel by the user gets a code of its own, so a client can tell it from a failure.
        return E_ABORT;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const HResultError& e) {
        return e.Hr();
    } catch (...) {
        return E_FAIL;
    }
}

// ---- IFeaturesSupported

HRESULT TranslationEngine::FeatureSupported(BSTR featureName, LONG* supported) {
    if (!supported) return E_POINTER;
    // The answer may have to wait for whoever holds the analysis lock.
    std::lock_guard lock(AnalysisLock());
    *supported = 0;
    // Whole names are compared, with ASCII case ignored: "uds" gives 1 and "UD" gives 0.
    for (std::u16string_view feature : kSupportedFeatures)
        if (EqualIgnoringAsciiCase(bstr_view(featureName), feature)) *supported = 1;
    return S_OK;
}

// ---- ITMAEditing

HRESULT TranslationEngine::GetErrorMessage(int, BSTR* errMsg) { return ReturnText(u"", errMsg); }

// Once the pointers are valid the call returns S_OK, whatever happens. A client has to test
// errCode, which is 0 for a filled list and 1 for any failure.
HRESULT TranslationEngine::GetDictionariesList(VARIANT* varDicts, int* errCode) {
    if (!varDicts || !errCode) return E_POINTER;
    try {
        VerifyRequiredCodePage(ErrorCallback().get());
        HRESULT hr =
            StringsToVariantOfVariants(files_.ListDataFiles(Kind(kTMADictionaryKind)), varDicts);
        *errCode = SUCCEEDED(hr) ? 0 : 1;
    } catch (...) {
        *errCode = 1;
    }
    return S_OK;
}

// Makes an empty file and then turns it into an archive. The outcome is a Win32 error code in
// errCode, 0 for success.
HRESULT TranslationEngine::CreateDictionary(BSTR dictName, int* errCode) {
    if (!dictName) return E_FAIL;
    if (!errCode) return E_POINTER;
    try {
        const DataFileKind& kind = Kind(kTMADictionaryKind);
        DWORD error = files_.CreateEmptyFile(kind, bstr_view(dictName));
        // The archive step must wait for a successful creation: InitialiseNewArchive deletes the
        // path when it fails, which must not hit a file this call did not make.
        if (error == 0)
            error = InitialiseNewArchive(files_.DataFilePath(kind, bstr_view(dictName)));
        *errCode = static_cast<int>(error);
    } catch (...) {
        *errCode = ERROR_NOT_ENOUGH_MEMORY;
    }
    return S_OK;
}

HRESULT TranslationEngine::RemoveDictionary(BSTR dictName, int* errCode) {
    // The name is tested before errCode, so E_FAIL comes back with errCode untouched.
    if (!dictName) return E_FAIL;
    if (!errCode) return E_POINTER;
    try {
        *errCode = static_cast<int>(
            files_.DeleteExistingFile(Kind(kTMADictionaryKind), bstr_view(dictName)));
    } catch (...) {
        *errCode = ERROR_NOT_ENOUGH_MEMORY;
    }
    return S_OK;
}

// The calls answering E_NOTIMPL write none of their outputs, so a client has to look at the
// HRESULT before errCode.
HRESULT TranslationEngine::Import(BSTR, BSTR, BSTR, IDispatch*, int*) { return E_NOTIMPL; }
HRESULT TranslationEngine::Export(BSTR, BSTR, int, int*, int*) { return E_NOTIMPL; }
HRESULT TranslationEngine::AddEntry(BSTR, BSTR, BSTR, int*) { return E_NOTIMPL; }
HRESULT TranslationEngine::DelEntry(BSTR, BSTR, BSTR, int*) { return E_NOTIMPL; }
HRESULT TranslationEngine::FindSimilarSentences(BSTR, int, int, VARIANT*, VARIANT*, VARIANT*,
                                                VARIANT*, int*) {
    return E_NOTIMPL;
}
HRESULT TranslationEngine::MakeTargetBySim(BSTR, BSTR, BSTR, BSTR*, int*) { return E_NOTIMPL; }

HRESULT TranslationEngine::GetFullPath(BSTR fname, BSTR* fullpath, int* errCode) {
    if (!fname) return E_FAIL;
    if (!fullpath || !errCode) return E_POINTER;
    try {
        // An empty path means the name cannot be used. The client then gets an empty string and
        // ERROR_INVALID_NAME, though the call itself succeeds.
        std::u16string path = files_.DataFilePath(Kind(kTMADictionaryKind), bstr_view(fname));
        *errCode = path.empty() ? ERROR_INVALID_NAME : 0;
        return ReturnText(path, fullpath);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

// ---- IZTDictionaryInformation

HRESULT TranslationEngine::GetErrorMessage(int errCode, BSTR UILanguage, BSTR* errMsg) {
    if (!errMsg) return E_POINTER;
    // The flag marks the engine's own codes, and the bits left without it choose the text: 0 for a
    // failed listing, 1 for a failed creation. A code without the flag is looked up as a system
    // error below.
    if (errCode & kListDictionariesFailed) {
        // The match is exact, letter case included, so "english" gets the Japanese text like any
        // other language.
        const bool english = bstr_view(UILanguage) == u"English";
        switch (errCode & ~kListDictionariesFailed) {
            case 0:
                return ReturnText(english ? u"GetAvailableDictionaries() Error"
                                          : u"GetAvailableDictionaries() に失敗",
                                  errMsg);
            case 1:
                return ReturnText(english ? u"CreateNewUserDictionary() Error"
                                          : u"CreateNewUserDictionary() に失敗",
                                  errMsg);
            // A flagged code with another remainder is not a system error either, so it gets an
            // empty text.
            default:
                return ReturnText(u"", errMsg);
        }
    }
    return ReturnText(SystemErrorMessage(static_cast<DWORD>(errCode)), errMsg);
}

HRESULT TranslationEngine::GetAvailableDictionaries(LONG typeDict, VARIANT* varMangledNameDicts,
                                                    int* errCode) {
    if (!varMangledNameDicts || !errCode) return E_POINTER;
    try {
        VerifyRequiredCodePage(ErrorCallback().get());
        std::vector<std::u16string> names;
        // The kind comes from the client and may be unknown. That is no error here: the list is
        // empty and errCode is 0.
        if (const DataFileKind* kind = FindDataFileKind(typeDict))
            names = files_.ListDataFiles(*kind);
        HRESULT hr = StringsToVariantOfVariants(names, varMangledNameDicts);
        *errCode = SUCCEEDED(hr) ? 0 : kListDictionariesFailed;
    } catch (...) {
        *errCode = kListDictionariesFailed;
    }
    return S_OK;
}

HRESULT TranslationEngine::CreateDictionary(LONG typeDict, BSTR dictName, int* errCode) {
    // Each kind goes to its own method, which does the argument checks. A kind without a case,
    // such as technical dictionaries, gives E_FAIL and leaves errCode unwritten.
    switch (typeDict) {
        case kUserDictionaryKind:
            return CreateUserDictionaryFile(dictName, errCode);
        case kTMADictionaryKind:
            return CreateDictionary(dictName, errCode);
        case kSEFDictionaryKind:
            return CreateSEFFile(dictName, errCode);
        case kPreEditDictionaryKind:
            return CreatePreEditFile(dictName, errCode);
        case kPostEditDictionaryKind:
            return CreatePostEditFile(dictName, errCode);
        case kLearningDataKind:
            return CreateLearningData(dictName, errCode);
        default:
            return E_FAIL;
    }
}

HRESULT TranslationEngine::DeleteDictionary(LONG typeDict, BSTR dictName, int* errCode) {
    // Has the same cases as CreateDictionary. A kind added to only one of the two could be created
    // but not deleted, or the reverse.
    switch (typeDict) {
        case kUserDictionaryKind:
            return DeleteUserDictionaryFile(dictName, errCode);
        case kTMADictionaryKind:
            return RemoveDictionary(dictName, errCode);
        case kSEFDictionaryKind:
            return DeleteSEFFile(dictName, errCode);
        case kPreEditDictionaryKind:
            return DeletePreEditFile(dictName, errCode);
        case kPostEditDictionaryKind:
            return DeletePostEditFile(dictName, errCode);
        case kLearningDataKind:
            return DeleteLearningData(dictName, errCode);
        default:
            return E_FAIL;
    }
}

// Renaming fails for every kind, and errCode is not written.
HRESULT TranslationEngine::RenameDictionary(LONG, BSTR, BSTR, int*) { return E_FAIL; }

HRESULT TranslationEngine::GetDictionaryFilePath(LONG typeDict, BSTR dictName, BSTR* bstrFullPath) {
    if (!bstrFullPath) return E_POINTER;
    try {
        const DataFileKind* kind = FindDataFileKind(typeDict);
        // Unknown kinds and technical dictionaries have no path to give. The client sees this from
        // the empty text, not from the HRESULT.
        if (!kind || typeDict == kTechnicalDictionaryKind) return ReturnText(u"", bstrFullPath);
        return ReturnText(files_.DataFilePath(*kind, bstr_view(dictName)), bstrFullPath);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT TranslationEngine::GetDictionaryMangledName(LONG typeDict, BSTR dictName,
                                                    BSTR* bstrMangledName) {
    if (!bstrMangledName) return E_POINTER;
    try {
        // The kind counts only through its suffix, and no check is made that such a dictionary
        // exists.
        return ReturnText(
            MakeMangledDictionaryName(bstr_view(dictName), GetDictionarySuffix(typeDict)),
            bstrMangledName);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT TranslationEngine::LimitNewFileName(LONG typeDict, int* nLimit) {
    if (!nLimit) return E_POINTER;
    const bool served = FindDataFileKind(typeDict) && typeDict != kTechnicalDictionaryKind;
    *nLimit = served ? kNewFileNameLimit : -1;
    return S_OK;
}

// Answers 0 for every name. A bad one shows only when the file is created, for instance as
// ERROR_INVALID_NAME from CreateUserDictionaryFile.
HRESULT TranslationEngine::IsValidNewFileName(LONG, BSTR, int* errCode) {
    if (!errCode) return E_POINTER;
    *errCode = 0;
    return S_OK;
}

// ---- ISupportErrorInfo

HRESULT TranslationEngine::InterfaceSupportsErrorInfo(REFIID riid) {
    // S_FALSE is a success code too, so a caller has to compare with S_OK; SUCCEEDED would hold
    // for every interface.
    return IsEqualIID(riid, IID_ITranslationEngine3) ? S_OK : S_FALSE;
}

// ---- Data files

HRESULT TranslationEngine::CreateUserDictionaryFile(BSTR dictName, int* errCode) {
    if (!dictName) return E_FAIL;
    if (!errCode) return E_POINTER;
    // Checked before the path is built, so that a bad name gets its own code and an empty path
    // further down can be put down to the missing folder.
    if (!DataFileBaseName(bstr_view(dictName))) {
        *errCode = ERROR_INVALID_NAME;
        return S_OK;
    }
    // Outside the try, so that the handlers can reach it. It stays empty until the path is known,
    // which makes removeUnfinished do nothing for earlier failures such as a failed code page
    // check.
    std::string path;
    // Whatever was made of a file that failed is no dictionary.
    const auto removeUnfinished = [&path] {
        if (!path.empty()) ::unlink(path.c_str());
    };
    try {
        VerifyRequiredCodePage(ErrorCallback().get());
        std::u16string widePath =
            files_.DataFilePath(Kind(kUserDictionaryKind), bstr_view(dictName));
        // Without a folder for user dictionaries nothing is made; this fails as every other
        // failure of the creation does.
        if (widePath.empty()) {
            *errCode = kCreateUserDictionaryFailed;
            return S_OK;
        }
        path = win32::SystemPath(widePath);
        // An existing dictionary is never replaced from here.
        ej::UDFile_EX_50 dictionary(path, true);
        // Closed explicitly inside the try: an error while closing still removes the file, and
        // errCode becomes 0 only after the close.
        dictionary.Close();
        *errCode = 0;
    } catch (const ej::MultiStreamFile::FileAlreadyExistsException&) {
        *errCode = ERROR_FILE_EXISTS;
    } catch (const FileException& error) {
        // The handler before this one removes nothing, because the file at path is then an
        // existing dictionary. Without that handler, the exception would land in a later one and
        // the dictionary would be deleted.
        removeUnfinished();
        // The interface has no code for a name the file system cannot hold; the
        // system's own code says more than the generic one.
        *errCode = error.ErrorNumber() == ENAMETOOLONG ? ERROR_FILENAME_EXCED_RANGE
                                                       : kCreateUserDictionaryFailed;
    } catch (...) {
        removeUnfinished();
        *errCode = kCreateUserDictionaryFailed;
    }
    return S_OK;
}

// The shared body of the calls that only make an empty file or delete one; create chooses which.
// The kind must be one that Kind knows, as the wrappers below ensure by passing constants. The
// outcome is a Win32 code in errCode.
HRESULT TranslationEngine::ConditionFileOperation(LONG kind, bool create, BSTR dictName,
                                                  int* errCode) {
    if (!dictName) return E_FAIL;
    if (!errCode) return E_POINTER;
    try {
        std::u16string_view name = bstr_view(dictName);
        DWORD error = create ? files_.CreateEmptyFile(Kind(kind), name)
                             : files_.DeleteExistingFile(Kind(kind), name);
        *errCode = static_cast<int>(error);
    } catch (...) {
        *errCode = ERROR_NOT_ENOUGH_MEMORY;
    }
    return S_OK;
}

HRESULT TranslationEngine::DeleteUserDictionaryFile(BSTR dictName, int* errCode) {
    // Only the deletion is shared: a new user dictionary is written through UDFile_EX_50 in
    // CreateUserDictionaryFile and not left as an empty file.
    return ConditionFileOperation(kUserDictionaryKind, false, dictName, errCode);
}
HRESULT TranslationEngine::CreateSEFFile(BSTR dictName, int* errCode) {
    return ConditionFileOperation(kSEFDictionaryKind, true, dictName, errCode);
}
HRESULT TranslationEngine::DeleteSEFFile(BSTR dictName, int* errCode) {
    return ConditionFileOperation(kSEFDictionaryKind, false, dictName, errCode);
}
HRESULT TranslationEngine::CreatePreEditFile(BSTR dictName, int* errCode) {
    return ConditionFileOperation(kPreEditDictionaryKind, true, dictName, errCode);
}
HRESULT TranslationEngine::DeletePreEditFile(BSTR dictName, int* errCode) {
    return ConditionFileOperation(kPreEditDictionaryKind, false, dictName, errCode);
}
HRESULT TranslationEngine::CreatePostEditFile(BSTR dictName, int* errCode) {
    return ConditionFileOperation(kPostEditDictionaryKind, true, dictName, errCode);
}
HRESULT TranslationEngine::DeletePostEditFile(BSTR dictName, int* errCode) {
    return ConditionFileOperation(kPostEditDictionaryKind, false, dictName, errCode);
}

HRESULT TranslationEngine::CreateLearningData(BSTR dictName, int* errCode) {
    // Learning data does not go through ConditionFileOperation, as files_ has separate calls for
    // it that take no kind. The checks and the code for an exception are the same.
    if (!dictName) return E_FAIL;
    if (!errCode) return E_POINTER;
    try {
        *errCode = static_cast<int>(files_.CreateLearningData(bstr_view(dictName)));
    } catch (...) {
        *errCode = ERROR_NOT_ENOUGH_MEMORY;
    }
    return S_OK;
}

HRESULT TranslationEngine::DeleteLearningData(BSTR dictName, int* errCode) {
    if (!dictName) return E_FAIL;
    if (!errCode) return E_POINTER;
    try {
        *errCode = static_cast<int>(files_.DeleteLearningData(bstr_view(dictName)));
    } catch (...) {
        *errCode = ERROR_NOT_ENOUGH_MEMORY;
    }
    return S_OK;
}

// Builds the URL under which a dictionary is listed. A name with a path separator is cut to its
// file name part, a technical dictionary's display name becomes that of its file, and other names
// stay as they are; then the suffix is added. For instance "/d/med" with the suffix ".x" becomes
// "med.x" before MakeFileURL.
std::u16string TranslationEngine::MakeMangledDictionaryName(std::u16string_view name,
                                                            std::u16string_view suffix) const {
    // The URL prefix is left out of the separator test only, so that slashes in the prefix do not
    // make a bare name look like a path.
    std::u16string_view path =
        name.starts_with(kFileURLPrefix) ? name.substr(kFileURLPrefix.size()) : name;
    std::u16string mangled;
    if (path.find_first_of(u"/\\") != std::u16string_view::npos) {
        mangled = win32::SplitPath(name).fname;
    } else {
        mangled = name;
        if (EqualIgnoringAsciiCase(suffix, kTechnicalDictionarySuffix)) {
            for (std::size_t i = 0; i < technicalDictionaryNames_.size(); ++i) {
                // The first match wins, letter case ignored; a name that is not in the list is
                // kept as given.
                if (EqualIgnoringAsciiCase(name, technicalDictionaryNames_[i])) {
                    mangled = win32::SplitPath(technicalDictionaryFiles_[i]).fname;
                    break;
                }
            }
        }
    }
    mangled += suffix;
    // System dictionaries get the built-in prefix in place of a file URL.
    if (EqualIgnoringAsciiCase(suffix, kSystemDictionarySuffix))
        return std::u16string(kBuiltinURLPrefix) + mangled;
    return MakeFileURL(mangled);
}

// ---- Automation

// The companion interfaces other than these answer no names.
const DispatchTable<TranslationEngine>& TranslationEngine::DispatchTableOf(REFIID iid) {
    // The iid chooses the table among these interfaces, so an interface whose methods clients call
    // by name has to be listed here.
    return DescribedDispatchTableOf<TranslationEngine, ITranslationEngine3, IFeaturesSupported,
                                    ITMAEditing, IZTDictionaryInformation>(iid);
}
