// The engine object's translation-memory editing and dictionary information:
// thin adapters over the engine wrapper's operations, and the condition files,
// which are plain files in the user's data folders.
#include <array>

#include "Tarnic/Utils/ascii_case.h"
#include "engine-server/frame/dictionary_kinds.h"
#include "engine-server/frame/engine_data_files.h"
#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/engine_exceptions.h"
#include "engine-server/frame/translation_error_helper.h"
#include "engine-server/server/translation_engine_specification.h"
#include "framework/translation_preferences_ref.h"
#include "je-server/engine/halvorn_engine_wrapper.h"
#include "je-server/server/translation_engine.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/safearray.h"
#include "platform/win32/codepage.h"
#include "platform/win32/errors.h"
#include "platform/win32/paths.h"
#include "platform/win32/system_messages.h"

namespace je {

namespace {

// What EngineOperation puts in errCode when the work throws ReportedFailure: the call still
// returns S_OK, and the client learns only that there is nothing further to report.
constexpr int kAlreadyReportedCode = 1;
constexpr int kInvalidCharacters = 0x20000000;
// Contains the bit of kInvalidCharacters, so GetErrorMessage recognises both codes with one mask
// test: 0x20000001 & 0x20000000 is 0x20000000. A further validation code needs that bit too, or it
// is looked up as a system error.
constexpr int kUnderscoreAtEnd = 0x20000001;

const std::u16string_view kMemorySuffix = JEDictionarySuffixes().tma;
const std::u16string_view kUserSuffix = JEDictionarySuffixes().user;
const std::u16string_view kTechnicalSuffix = JEDictionarySuffixes().technical;
const std::u16string_view kSystemSuffix = JEDictionarySuffixes().system;

// The condition files' kinds: plain files in the user's data folders.
const std::array<DataFileKind, 3> kConditionFileKinds = {{
    {8, u"JETranslation\\SEF", JEDictionarySuffixes().sef},
    {16, u"JETranslation\\PRE", JEDictionarySuffixes().preEdit},
    {32, u"JETranslation\\POST", JEDictionarySuffixes().postEdit},
}};

// Doubles as the test for whether a type is a condition file: 8, 16 and 32 give a kind, while
// types such as 2 or 128 give null. The pointer refers to the constant table above, so nobody
// frees it.
const DataFileKind* ConditionFileKind(LONG type) {
    for (const DataFileKind& kind : kConditionFileKinds)
        if (kind.code == type) return &kind;
    return nullptr;
}

// Types 2 and 128 share one suffix because learning data is a user dictionary file, told apart
// only by the "_" at the end of its name. A type without a suffix gives an empty view, not an
// error.
std::u16string_view SuffixOf(LONG type) {
    switch (type) {
        case 1:
            return kSystemSuffix;
        case 2:
        case 128:
            return kUserSuffix;
        case 4:
            return kMemorySuffix;
        case 64:
            return kTechnicalSuffix;
        default:
            if (const DataFileKind* kind = ConditionFileKind(type)) return kind->suffix;
            return u"";
    }
}

// Built on the first call and then shared by all engine objects in the process. As a
// function-local static, its construction is guarded by the language even when two threads arrive
// together.
const EngineDataFolders& JEFolders() {
    static const EngineDataFolders folders(kJEEngineFolderNames);
    return folders;
}

// A client's name is a base name: folders, ".." and empty names are refused, not reduced.
bool IsPlainFileName(std::u16string_view name) {
    // The name is later joined to a data folder, so anything that could change the folder is
    // refused: separators, the ":" of a drive or stream, and a NUL, at which Windows would cut the
    // path short. Dots inside are fine: "a.b" passes, ".." and "x\y" do not.
    return !name.empty() && name != u"." && name != u".." &&
           name.find_first_of(u"/\\:") == std::u16string_view::npos &&
           name.find(u'\0') == std::u16string_view::npos;
}

// The file name of a path without folder and suffix.
std::u16string FileNamePart(std::u16string_view name) { return win32::SplitPath(name).fname; }

std::u16string Text(BSTR text) { return std::u16string(bstr_view(text)); }

// On success the array belongs to the variant in out. VariantInit does not release an earlier
// value, so out must hold nothing that needs clearing. On failure out is left as it was. An empty
// vector gives an array of no elements, not a failure.
HRESULT MakeInt32SafeArrayVariant(const std::vector<int>& values, VARIANT* out) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(values.size()));
    if (!array) return E_OUTOFMEMORY;
    void* data = nullptr;
    HRESULT hr = SafeArrayAccessData(array, &data);
    if (FAILED(hr)) {
        // The array has not been handed to out yet, so it must be freed here.
        SafeArrayDestroy(array);
        return hr;
    }
    std::copy(values.begin(), values.end(), static_cast<std::int32_t*>(data));
    SafeArrayUnaccessData(array);
    VariantInit(out);
    out->vt = VT_ARRAY | VT_I4;
    out->parray = array;
    return S_OK;
}

// Turns a failed HRESULT into an exception, so that code inside EngineOperation can stop at once
// and still have that HRESULT returned to the client. Use it only beneath a handler, since no
// exception may leave a COM method.
void CheckResult(HRESULT hr) {
    if (FAILED(hr)) throw HResultError(hr);
}

}  // namespace

// The character pass runs over the whole name before the ends are looked at, so "_A-" gives
// 0x20000000 and "_AB" gives 0x20000001. Lower-case letters are refused too. An empty name returns
// 0; the test for emptiness also keeps front() and back() from being called on it.
int ValidateNewFileName(std::u16string_view name) {
    for (char16_t c : name)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'))
            return kInvalidCharacters;
    if (!name.empty() && (name.front() == u'_' || name.back() == u'_')) return kUnderscoreAtEnd;
    return 0;
}

// The dictionary list is set on a clone because the engine takes its settings from a style, and
// one operation's list must not show up in the client's own preferences. Callers pass an empty
// list when the operation names its dictionary itself, or a single name when the style has to
// select it. Failures are thrown, so call it within a handler.
ComPtr<IDispatch> TranslationEngine::CloneStyleWithDictionaries(
    const std::vector<std::u16string>& names) {
    ComPtr<IDispatch> prefs = EnsurePreferences();
    auto style = prefs.As<ITranslationPreferences2>();
    if (!style) throw HResultError(E_NOINTERFACE);
    ComPtr<IDispatch> clone;
    CheckResult(style->Clone(clone.put()));
    TranslationPreferencesRef(clone.get()).SetDictionaryList(names);
    return clone;
}

// Sorts each outcome into one of two channels. An engine error with code 7 becomes errCode 7 with
// S_OK; a failure already reported becomes errCode 1 with S_OK; other failures come back as the
// HRESULT, with errCode left unwritten. A client therefore has to check the HRESULT before it
// reads errCode. The work runs before this returns, so lambdas may capture the caller's arguments
// by reference.
template <typename Work>
HRESULT TranslationEngine::EngineOperation(int* errCode, Work&& work) {
    if (!errCode) return E_POINTER;
    try {
        // Inside the try, so that a failure thrown by this check is sorted like one from the work
        // itself, and the work does not start.
        VerifyRequiredCodePage(ErrorCallback().get());
        work();
        *errCode = 0;
        return S_OK;
    } catch (const HalvornEngineWrapper::HalvornError& e) {
        *errCode = e.code;
        return S_OK;
    } catch (const HResultError& e) {
        // Only the reported failure is turned into a code. Any other HRESULT goes back unchanged,
        // for example the E_NOINTERFACE thrown by CloneStyleWithDictionaries.
        if (e.Hr() != ReportedFailure) return e.Hr();
        *errCode = kAlreadyReportedCode;
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

// Only the suffix is upper-cased; the name keeps its case and the comparison is exact, so the
// built-in list must hold names spelled as the engine lists them, with the suffix in capitals.
// What remains is returned as file URLs of name and suffix, not as bare names.
std::vector<std::u16string> TranslationEngine::FilterOutBuiltInDictionaries(
    const std::vector<std::u16string>& names, std::u16string_view suffix) const {
    std::u16string upper(suffix);
    for (char16_t& c : upper)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    std::vector<std::u16string> kept;
    for (const std::u16string& name : names) {
        const std::u16string file = name + upper;
        if (std::find(builtInDictionaries_.begin(), builtInDictionaries_.end(), file) !=
            builtInDictionaries_.end())
            continue;
        kept.push_back(MakeFileURL(file));
    }
    return kept;
}

// ---- ITMAEditing

HRESULT TranslationEngine::GetErrorMessage(int errCode, BSTR* errMsg) {
    if (!errMsg) return E_POINTER;
    try {
        EngineAccess access(EnsurePreferences().get());
        return ReturnText(access.Wrapper().GetEngineErrorMessage(errCode), errMsg);
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT TranslationEngine::GetDictionariesList(VARIANT* varDicts, int* errCode) {
    if (!varDicts) return E_POINTER;
    return EngineOperation(errCode, [&] {
        EngineAccess access(EnsurePreferences().get());
        CheckResult(StringsToVariantOfVariants(
            FilterOutBuiltInDictionaries(access.GetTranslationMemoryList(), kMemorySuffix),
            varDicts));
    });
}

// The name goes to the engine as given, whereas CreateTranslationMemoryFile first strips folder
// and suffix from it.
HRESULT TranslationEngine::CreateDictionary(BSTR dictName, int* errCode) {
    return EngineOperation(errCode, [&] {
        EngineAccess access(CloneStyleWithDictionaries({}).get());
        access.Wrapper().CreateTranslationMemory(Text(dictName));
    });
}

HRESULT TranslationEngine::RemoveDictionary(BSTR dictName, int* errCode) {
    return EngineOperation(errCode, [&] {
        EngineAccess access(CloneStyleWithDictionaries({}).get());
        access.Wrapper().DeleteTranslationMemoryFiles(Text(dictName));
    });
}

HRESULT TranslationEngine::Import(BSTR dictName, BSTR importFile, BSTR errLogFile,
                                  IDispatch* dispProgress, int* errCode) {
    return EngineOperation(errCode, [&] {
        ComPtr<ISimpleTranslationProgress> progress;
        // Progress is optional: without an object the pointer stays null and the import gets null.
        if (dispProgress)
            progress = ComPtr<IUnknown>(dispProgress).As<ISimpleTranslationProgress>();
        EngineAccess access(CloneStyleWithDictionaries({}).get());
        access.Wrapper().ImportIntoTranslationMemory(Text(dictName), Text(importFile),
                                                     Text(errLogFile), progress.get());
    });
}

HRESULT TranslationEngine::Export(BSTR dictName, BSTR exportFile, int dumpFormat, int* dumpItems,
                                  int* errCode) {
    // Checked before the work starts, as the lambda writes through it. The count is written only
    // when the export returns normally.
    if (!dumpItems) return E_POINTER;
    return EngineOperation(errCode, [&] {
        EngineAccess access(CloneStyleWithDictionaries({}).get());
        *dumpItems =
            access.Wrapper().ExportTranslationMemory(Text(dictName), Text(exportFile), dumpFormat);
    });
}

// The engine call takes just the two texts, so the memory to change is chosen by the cloned style,
// whose list holds this one dictionary. The list wants the memory suffix on the name, unlike
// CreateTranslationMemory, which takes the name without it.
HRESULT TranslationEngine::AddEntry(BSTR dictName, BSTR srcText, BSTR trgText, int* errCode) {
    return EngineOperation(errCode, [&] {
        EngineAccess access(
            CloneStyleWithDictionaries({Text(dictName) + std::u16string(kMemorySuffix)}).get());
        access.Wrapper().AddTranslationMemoryPair(Text(srcText), Text(trgText));
    });
}

// Selects its memory in the same way as AddEntry, through the one-entry list of the clone.
HRESULT TranslationEngine::DelEntry(BSTR dictName, BSTR srcText, BSTR trgText, int* errCode) {
    return EngineOperation(errCode, [&] {
        EngineAccess access(
            CloneStyleWithDictionaries({Text(dictName) + std::u16string(kMemorySuffix)}).get());
        access.Wrapper().DeleteTranslationMemoryPair(Text(srcText), Text(trgText));
    });
}

// Searches with the client's own preferences, not a clone with an emptied list. varDictNames
// receives integers, the dictionary indexes of the matches, and not names. The four arrays are
// parallel: element i of each describes the same match.
HRESULT TranslationEngine::FindSimilarSentences(BSTR srcText, int nMinSim, int nMax,
                                                VARIANT* varDictNames, VARIANT* varSims,
                                                VARIANT* varSimSrcs, VARIANT* varSimTgts,
                                                int* errCode) {
    if (!varDictNames || !varSims || !varSimSrcs || !varSimTgts) return E_POINTER;
    return EngineOperation(errCode, [&] {
        SimilarMemoryPairs found;
        {
            // The inner block ends the engine access before the arrays are built, so the engine is
            // not held during work that needs only the copied results.
            EngineAccess access(EnsurePreferences().get());
            found = access.Wrapper().FindSimilarMemoryPairs(Text(srcText), nMinSim, nMax);
        }
        // Made whole before any result is written, so that a failure leaves them all.
        Variant names, similarities, sources, targets;
        CheckResult(MakeInt32SafeArrayVariant(found.dictionaryIndexes, &names));
        CheckResult(MakeInt32SafeArrayVariant(found.similarities, &similarities));
        CheckResult(StringsToVariantOfVariants(found.sources, &sources));
        CheckResult(StringsToVariantOfVariants(found.targets, &targets));
        // From here on nothing can stop the work halfway: each detach hands its array to the
        // client, and the local variants no longer own them.
        names.detach(varDictNames);
        similarities.detach(varSims);
        sources.detach(varSimSrcs);
        targets.detach(varSimTgts);
    });
}

HRESULT TranslationEngine::MakeTargetBySim(BSTR srcText, BSTR srcSimText, BSTR trgSimText,
                                           BSTR* trgText, int* errCode) {
    if (!trgText) return E_POINTER;
    return EngineOperation(errCode, [&] {
        std::u16string made;
        {
            // Scoped like the access in FindSimilarSentences: the engine is let go before the text
            // is turned into a BSTR.
            EngineAccess access(EnsurePreferences().get());
            made = access.Wrapper().MakeTargetBySimilarity(Text(srcText), Text(srcSimText),
                                                           Text(trgSimText));
        }
        CheckResult(ReturnText(made, trgText));
    });
}

HRESULT TranslationEngine::GetFullPath(BSTR, BSTR*, int*) { return E_NOTIMPL; }

// ---- IZTDictionaryInformation

HRESULT TranslationEngine::GetErrorMessage(int errCode, BSTR UILanguage, BSTR* errMsg) {
    if (!errMsg) return E_POINTER;
    try {
        // compare_exchange_strong overwrites its first argument when the values differ, so a copy
        // is passed and errCode stays intact for the engine lookup below. Zero is excluded because
        // it is the value stored when no refusal is pending, and it would match.
        int expected = errCode;
        if (errCode != 0 && lastValidationError_.compare_exchange_strong(expected, 0)) {
            if (errCode & kInvalidCharacters) {
                // In English both validation codes share one text; for any other language name the
                // Japanese texts tell them apart.
                if (bstr_view(UILanguage) == u"English")
                    return ReturnText(u"Invalid Dictionary Name", errMsg);
                return ReturnText(
                    errCode == kInvalidCharacters
                        ? u"名前に使用できるのは、半角の英大文字（A-Z）と半角の数字（0-"
                          u"9）と半角のアンダーバー（_）だけです。"
                        : u"アンダーバー（_）は、名前の最初または最後には使用できません。",
                    errMsg);
            }
            return ReturnText(SystemErrorMessage(static_cast<DWORD>(errCode)), errMsg);
        }
        return GetErrorMessage(errCode, errMsg);
    } catch (...) {
        return E_FAIL;
    }
}

// Condition files are listed straight from their folder, while the engine's kinds need an engine
// access and have the built-in dictionaries filtered out. A type that belongs to neither group,
// such as 1, gives an empty list with errCode 0.
HRESULT TranslationEngine::GetAvailableDictionaries(LONG typeDict, VARIANT* varMangledNameDicts,
                                                    int* errCode) {
    if (!varMangledNameDicts) return E_POINTER;
    return EngineOperation(errCode, [&] {
        std::vector<std::u16string> names;
        if (const DataFileKind* kind = ConditionFileKind(typeDict)) {
            names = EngineDataFiles(JEFolders()).ListDataFiles(*kind);
        } else if (typeDict == 2 || typeDict == 4 || typeDict == 64 || typeDict == 128) {
            EngineAccess access(CloneStyleWithDictionaries({}).get());
            switch (typeDict) {
                case 2:
                    names =
                        FilterOutBuiltInDictionaries(access.GetUserDictionaryNames(), kUserSuffix);
                    break;
                case 4:
                    names = FilterOutBuiltInDictionaries(access.GetTranslationMemoryList(),
                                                         kMemorySuffix);
                    break;
                case 64:
                    names = FilterOutBuiltInDictionaries(access.GetTechnicalDictionaryNames(),
                                                         kTechnicalSuffix);
                    break;
                default:
                    names = FilterOutBuiltInDictionaries(access.GetLearningDictionaryNames(),
                                                         kUserSuffix);
            }
        }
        CheckResult(StringsToVariantOfVariants(names, varMangledNameDicts));
    });
}

// Calls the virtual file operations, so an override in a derived class would take effect here.
// Types without a case, among them 1 and 64, return E_FAIL and leave errCode unwritten. Keep the
// cases in step with DeleteDictionary.
HRESULT TranslationEngine::CreateDictionary(LONG typeDict, BSTR dictName, int* errCode) {
    switch (typeDict) {
        case 2:
            return CreateUserDictionaryFile(dictName, errCode);
        case 4:
            return CreateTranslationMemoryFile(dictName, errCode);
        case 8:
            return CreateSEFFile(dictName, errCode);
        case 16:
            return CreatePreEditFile(dictName, errCode);
        case 32:
            return CreatePostEditFile(dictName, errCode);
        case 128:
            return CreateLearningData(dictName, errCode);
        default:
            return E_FAIL;
    }
}

HRESULT TranslationEngine::DeleteDictionary(LONG typeDict, BSTR dictName, int* errCode) {
    switch (typeDict) {
        case 2:
            return DeleteUserDictionaryFile(dictName, errCode);
        case 4:
            return DeleteTranslationMemoryFile(dictName, errCode);
        case 8:
            return DeleteSEFFile(dictName, errCode);
        case 16:
            return DeletePreEditFile(dictName, errCode);
        case 32:
            return DeletePostEditFile(dictName, errCode);
        case 128:
            return DeleteLearningData(dictName, errCode);
        default:
            return E_FAIL;
    }
}

HRESULT TranslationEngine::RenameDictionary(LONG, BSTR, BSTR, int*) { return E_FAIL; }

// Only the condition kinds 8, 16 and 32 have a path to give. Other types and names that are not
// plain file names get an empty text instead of an error code, so clients must test the text.
HRESULT TranslationEngine::GetDictionaryFilePath(LONG typeDict, BSTR dictName, BSTR* bstrFullPath) {
    const DataFileKind* kind = ConditionFileKind(typeDict);
    const std::u16string name = Text(dictName);
    if (!kind || !IsPlainFileName(name)) return ReturnText(u"", bstrFullPath);
    return ReturnText(EngineDataFiles(JEFolders()).DataFilePath(*kind, name), bstrFullPath);
}

// Builds the name under which a dictionary appears in a style. For type 128, "ABC" becomes "ABC_"
// plus the user suffix, as a file URL; "ABC_" is not given a second "_". A name with a backslash
// counts as a path and is cut to its base name before the suffix is added.
HRESULT TranslationEngine::GetDictionaryMangledName(LONG typeDict, BSTR dictName,
                                                    BSTR* bstrMangledName) {
    std::u16string name = Text(dictName);
    if (typeDict == 128 && !name.starts_with(u"file:///") &&
        !(!name.empty() && name.back() == u'_'))
        name += u'_';
    const std::u16string_view suffix = SuffixOf(typeDict);
    std::u16string base;
    if (name.find(u'\\') == std::u16string::npos) {
        base = name;
        // Technical dictionaries have a display name that differs from their file name, so the
        // name is looked up without regard to ASCII case and replaced by the base name of its
        // file. The first match wins; a name not in the list is used as it stands. The two vectors
        // must stay parallel.
        if (suffix == kTechnicalSuffix)
            for (std::size_t i = 0; i < technicalDictionaryNames_.size(); ++i)
                if (EqualIgnoringAsciiCase(technicalDictionaryNames_[i], name)) {
                    base = FileNamePart(technicalDictionaryValues_[i]);
                    break;
                }
    } else {
        base = FileNamePart(name);
    }
    base += suffix;
    if (EqualIgnoringAsciiCase(suffix, kSystemSuffix))
        return ReturnText(u"builtin://" + base, bstrMangledName);
    return ReturnText(MakeFileURL(base), bstrMangledName);
}

HRESULT TranslationEngine::LimitNewFileName(LONG typeDict, int* nLimit) {
    if (!nLimit) return E_POINTER;
    switch (typeDict) {
        case 2:
        case 4:
            *nLimit = 15;
            break;
        case 8:
        case 16:
        case 32:
            *nLimit = 32;
            break;
        // One less than for types 2 and 4, which leaves room for the "_" added to learning data:
        // 14 + 1 = 15.
        case 128:
            *nLimit = 14;
            break;
        // Other types are no failure: the client gets -1 with S_OK.
        default:
            *nLimit = -1;
    }
    return S_OK;
}

// Only the kinds the engine creates are held to the strict character rule; other types get 0. The
// refusal is reported through errCode, and the call itself succeeds.
HRESULT TranslationEngine::IsValidNewFileName(LONG typeDict, BSTR prettyName, int* errCode) {
    if (!errCode) return E_POINTER;
    const int code = typeDict == 2 || typeDict == 4 || typeDict == 128
                         ? ValidateNewFileName(bstr_view(prettyName))
                         : 0;
    // Kept so that GetErrorMessage can explain the code. A valid name stores 0 and so drops an
    // earlier refusal. The member is shared by all callers of this object, and only the last check
    // counts.
    lastValidationError_ = code;
    *errCode = code;
    return S_OK;
}

// ---- Data files

HRESULT TranslationEngine::UserDictionaryOperation(BSTR dictName, int* errCode, bool create,
                                                   bool learning) {
    if (!dictName) return E_FAIL;
    // Folder and suffix are dropped before the "_" is added, so for learning data "C:\D\ABC.x"
    // becomes "ABC" and then "ABC_". Adding it first would put it behind the suffix, where it
    // would be cut off again.
    std::u16string name = FileNamePart(bstr_view(dictName));
    if (learning && (name.empty() || name.back() != u'_')) name += u'_';
    return EngineOperation(errCode, [&] {
        ComPtr<IDispatch> style = CloneStyleWithDictionaries({});
        // Learning off, so that the engine neither makes nor names learning data for this use.
        if (learning) TranslationPreferencesRef(style.get()).SetPreference(u"UseLearning", u"0");
        // The style must be complete before the access is made from it, which is why the learning
        // preference is set above.
        EngineAccess access(style.get());
        if (create)
            access.Wrapper().CreateUserDictionary(name);
        else
            access.Wrapper().DeleteUserDictionaryFiles(name);
    });
}

// The last two arguments of these four calls are create and learning.
HRESULT TranslationEngine::CreateUserDictionaryFile(BSTR dictName, int* errCode) {
    return UserDictionaryOperation(dictName, errCode, true, false);
}
HRESULT TranslationEngine::DeleteUserDictionaryFile(BSTR dictName, int* errCode) {
    return UserDictionaryOperation(dictName, errCode, false, false);
}
HRESULT TranslationEngine::CreateLearningData(BSTR dictName, int* errCode) {
    return UserDictionaryOperation(dictName, errCode, true, true);
}
HRESULT TranslationEngine::DeleteLearningData(BSTR dictName, int* errCode) {
    return UserDictionaryOperation(dictName, errCode, false, true);
}

// Accepts a path as well as a name, since only the base name reaches the engine. A null name is
// refused with E_FAIL before errCode is looked at.
HRESULT TranslationEngine::CreateTranslationMemoryFile(BSTR dictName, int* errCode) {
    if (!dictName) return E_FAIL;
    const std::u16string name = FileNamePart(bstr_view(dictName));
    return EngineOperation(errCode, [&] {
        EngineAccess access(CloneStyleWithDictionaries({}).get());
        access.Wrapper().CreateTranslationMemory(name);
    });
}
HRESULT TranslationEngine::DeleteTranslationMemoryFile(BSTR dictName, int* errCode) {
    if (!dictName) return E_FAIL;
    const std::u16string name = FileNamePart(bstr_view(dictName));
    return EngineOperation(errCode, [&] {
        EngineAccess access(CloneStyleWithDictionaries({}).get());
        access.Wrapper().DeleteTranslationMemoryFiles(name);
    });
}

// Plain file work that needs no engine, so there is no code-page check and no EngineOperation. A
// refused name is reported as ERROR_INVALID_NAME in errCode with S_OK, the same channel that
// carries the result of the file operation.
HRESULT TranslationEngine::ConditionFileOperation(LONG type, bool create, BSTR dictName,
                                                  int* errCode) {
    if (!dictName) return E_FAIL;
    if (!errCode) return E_POINTER;
    const std::u16string name = Text(dictName);
    if (!IsPlainFileName(name)) {
        *errCode = ERROR_INVALID_NAME;
        return S_OK;
    }
    // Dereferenced without a test: type must be 8, 16 or 32, which the six callers below guarantee
    // by passing constants. A new caller with another type needs an entry in kConditionFileKinds
    // first.
    const DataFileKind& kind = *ConditionFileKind(type);
    const EngineDataFiles files(JEFolders());
    // The name is the file's base name: a dot in it is kept, not taken for a suffix.
    const std::u16string file = name + std::u16string(kind.suffix);
    *errCode = static_cast<int>(create ? files.CreateEmptyFile(kind, file)
                                       : files.DeleteExistingFile(kind, file));
    return S_OK;
}

// The number in each of these six calls must match the kind's code in kConditionFileKinds and its
// case in CreateDictionary and DeleteDictionary.
HRESULT TranslationEngine::CreateSEFFile(BSTR dictName, int* errCode) {
    return ConditionFileOperation(8, true, dictName, errCode);
}
HRESULT TranslationEngine::DeleteSEFFile(BSTR dictName, int* errCode) {
    return ConditionFileOperation(8, false, dictName, errCode);
}
HRESULT TranslationEngine::CreatePreEditFile(BSTR dictName, int* errCode) {
    return ConditionFileOperation(16, true, dictName, errCode);
}
HRESULT TranslationEngine::DeletePreEditFile(BSTR dictName, int* errCode) {
    return ConditionFileOperation(16, false, dictName, errCode);
}
HRESULT TranslationEngine::CreatePostEditFile(BSTR dictName, int* errCode) {
    return ConditionFileOperation(32, true, dictName, errCode);
}
HRESULT TranslationEngine::DeletePostEditFile(BSTR dictName, int* errCode) {
    return ConditionFileOperation(32, false, dictName, errCode);
}

}  // namespace je
