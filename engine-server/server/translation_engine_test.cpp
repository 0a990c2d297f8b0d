/*
 * Drives the engine's COM object as a client would and checks its answers, its error codes and the
 * files it leaves on disk. The fixture registers the server, starts COM, publishes the class
 * object in the same process and then creates the engine by ProgID, so the tests go through the
 * normal activation path. Test bodies call the interfaces directly or, through CallByName, by
 * member name as a script does. Setup and teardown depend on their order: registration comes
 * before the ProgID lookup, and the interface pointers are released before COM is shut down.
 */
#include "engine-server/server/translation_engine.h"

#include <gtest/gtest.h>

#include <cctype>

#include "ej-engine/dictionary/tbe_file.h"
#include "ej-engine/dictionary/ud_file.h"
#include "engine-server/frame/engine_identity.h"
#include "engine-server/frame/engine_test_support.h"
#include "engine-server/server/engine_registration.h"
#include "engine-server/server/engine_server.h"
#include "engine-server/server/translation_engine_specification.h"
#include "framework/dictionary_browsing_interfaces.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/bstr.h"
#include "platform/com/safearray.h"
#include "platform/win32/codepage.h"
#include "platform/win32/paths.h"
#include "platform/win32/registry.h"

using engine_testing::EngineEnvironment;
using engine_testing::ReadFile;
using engine_testing::WriteFile;

namespace {

// Used for failure messages, and for turning expected names into file system paths.
std::string Narrow(std::u16string_view text) { return Utf16ToUtf8(text); }

// The texts of a VT_ARRAY | VT_VARIANT of strings.
std::vector<std::u16string> Texts(const VARIANT& value) {
    std::vector<std::u16string> texts;
    // An ASSERT macro cannot be used in a function that returns a value. The expectation only
    // records the failure, and the return after it keeps the code from reading parray of a VARIANT
    // that holds something else.
    EXPECT_EQ(value.vt, VT_ARRAY | VT_VARIANT);
    if (value.vt != (VT_ARRAY | VT_VARIANT)) return texts;
    // The start values describe an empty array, whose bounds are 0 and -1, so the loop below does
    // not run for one.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(value.parray, 1, &lower);
    SafeArrayGetUBound(value.parray, 1, &upper);
    EXPECT_EQ(lower, 0);
    for (LONG i = lower; i <= upper; ++i) {
        // Made anew in each pass because SafeArrayGetElement hands out a copy, which has to be
        // freed before the next one is fetched.
        Variant item;
        SafeArrayGetElement(value.parray, &i, &item);
        EXPECT_EQ(item.vt, VT_BSTR);
        texts.emplace_back(bstr_view(item.bstrVal));
    }
    return texts;
}

// A late-bound call as a script makes it: by name, arguments in call order.
struct NamedCall {
    // The start values are ones a successful call does not leave behind, so a field that Invoke
    // did not write can be recognised.
    HRESULT hr = E_UNEXPECTED;
    Variant result;
    // No call here has that many arguments, so an index of 0 in a test shows that Invoke really
    // wrote it.
    UINT argError = 999;
    SCODE raised = S_OK;
};

NamedCall CallByName(IDispatch* object, const char16_t* name, std::vector<Variant> args) {
    NamedCall call;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << Narrow(name);
    // DISPPARAMS expects the last argument first. For {8, "Rules", errCode} the reference ends up
    // at index 0 and the 8 at index 2, and argError counts in this reversed order too.
    std::reverse(args.begin(), args.end());
    DISPPARAMS params{args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    // Zeroed so that the strings are null when nothing is raised; SysFreeString accepts null.
    EXCEPINFO exception{};
    call.hr = object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &call.result, &exception,
                             &call.argError);
    call.raised = exception.scode;
    // After a raised exception these strings belong to the caller of Invoke, so they are freed
    // here and only the code is kept.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return call;
}

// By-reference arguments.
template <class T>
Variant Ref(VARTYPE type, T& target) {
    // The VARIANT stores the address only, so target must outlive the call, and clearing the
    // VARIANT does not free what target holds. Nothing checks that type fits T: the pairs used
    // here are VT_INT with int, VT_I4 with LONG, VT_BSTR with BSTR and VT_VARIANT with Variant.
    Variant reference;
    reference.vt = VT_BYREF | type;
    reference.byref = &target;
    return reference;
}

// Gives every test a registered server, a live engine and a second pointer to the same object for
// its dictionary interface. The helpers check the HRESULT themselves and return what the method
// delivered, which keeps the test bodies down to the expected values.
class TranslationEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Two rows, each a file name, a tab and a display name. The test of mangled names looks
        // dictionaries up by these display names.
        WriteFile(environment.InstallFolder() / "TechDicts.ztinf",
                  "Legal.TD\tLegal terms\r\nMedical.TD\t\x88\xe3\x8a\x77\r\n");
        // Must come before the ProgID is looked up, since CLSIDFromProgID reads what the
        // registration wrote.
        ASSERT_EQ(RegisterEngineServer(u"/opt/ztpro/bin/ZPEJTranslationEngine"), S_OK);
        ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
        // What the server program does when it starts.
        ASSERT_EQ(
            CoRegisterClassObject(CLSID_TranslationEngine, MakeTranslationEngineClassObject().get(),
                                  CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie),
            S_OK);
        // The ProgID without a version number, while the specification reports the one that ends
        // in ".1".
        engine = CreateByProgID(u"ZPEJTranslationEngine.TranslationEngine");
        // A fatal failure in SetUp skips the test body, so the tests can use engine and info
        // without checking them again.
        ASSERT_TRUE(engine);
        info = engine.As<IZTDictionaryInformation>();
        ASSERT_TRUE(info);
    }
    // Both pointers are released while COM is still running. Left to the destructors of the
    // members, the release would come after CoUninitialize. A test may already have reset them,
    // and then these resets do nothing.
    void TearDown() override {
        info.reset();
        engine.reset();
        CoRevokeClassObject(cookie);
        CoUninitialize();
    }

    // As a client does.
    static ComPtr<ITranslationEngine3> CreateByProgID(const char16_t* progID) {
        // Looking the class up by name first also checks that the registration leads to the right
        // CLSID.
        CLSID clsid = CLSID_NULL;
        EXPECT_EQ(CLSIDFromProgID(progID, &clsid), S_OK);
        EXPECT_EQ(clsid, CLSID_TranslationEngine);
        ComPtr<ITranslationEngine3> created;
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_ITranslationEngine3,
                                   created.put_void()),
                  S_OK);
        return created;
    }

    // Puts the path together independently of the engine, so a wrong folder in the engine's
    // answers shows up as a difference.
    std::filesystem::path KindFolder(const char* name) const {
        return environment.UserDataFolder() / "EJTranslation" / name;
    }

    std::vector<std::u16string> Available(LONG kind) {
        Variant list;
        // Starts at -1 so that the 0 expected below proves that the method wrote the code.
        int error = -1;
        EXPECT_EQ(info->GetAvailableDictionaries(kind, &list, &error), S_OK);
        EXPECT_EQ(error, 0);
        return Texts(list);
    }

    // Expects S_OK even when no dictionary could be made, because trouble with a file is reported
    // through the error code: a second Create of the same name returns ERROR_FILE_EXISTS here.
    // Calls that should fail as a whole go to info directly.
    int Create(LONG kind, const char16_t* name) {
        int error = -1;
        BStr text(name);
        EXPECT_EQ(info->CreateDictionary(kind, text.get(), &error), S_OK);
        return error;
    }

    // Works as Create does: a missing file is S_OK with ERROR_FILE_NOT_FOUND as the returned code.
    int Delete(LONG kind, const char16_t* name) {
        int error = -1;
        BStr text(name);
        EXPECT_EQ(info->DeleteDictionary(kind, text.get(), &error), S_OK);
        return error;
    }

    // A refused name gives an empty path with S_OK, so tests compare with an empty string rather
    // than expecting a failure.
    std::u16string FilePath(LONG kind, const char16_t* name) {
        BStr path, text(name);
        EXPECT_EQ(info->GetDictionaryFilePath(kind, text.get(), path.put()), S_OK);
        return std::u16string(path.View());
    }

    // Declared first and therefore destroyed last, after the COM pointers below.
    EngineEnvironment environment;
    DWORD cookie = 0;
    ComPtr<ITranslationEngine3> engine;
    ComPtr<IZTDictionaryInformation> info;
};

}  // namespace

TEST_F(TranslationEngineTest, SpecificationDescribesTheEngine) {
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(engine->get_TranslationEngineSpecification(dispatch.put()), S_OK);
    auto spec = dispatch.As<ITranslationEngineSpecification>();
    ASSERT_TRUE(spec);
    using Getter = HRESULT (ITranslationEngineSpecification::*)(BSTR*);
    // Pairs each getter with its text, so a new property needs only a new row. The dictionary
    // browser and the user dictionary editor share one ProgID.
    const std::pair<Getter, const char16_t*> expected[] = {
        {&ITranslationEngineSpecification::get_FullName,
         u"Zentrovia PRO E to J Translation Engine 6.0"},
        {&ITranslationEngineSpecification::get_VersionIndependentFullName,
         u"Zentrovia PRO E to J Translation Engine"},
        {&ITranslationEngineSpecification::get_FamilyName, u"Zentrovia"},
        {&ITranslationEngineSpecification::get_MajorVersionName, u"6.0"},
        {&ITranslationEngineSpecification::get_LanguagePair, u"English to Japanese"},
        {&ITranslationEngineSpecification::get_SourceLanguage, u"English"},
        {&ITranslationEngineSpecification::get_TargetLanguage, u"Japanese"},
        {&ITranslationEngineSpecification::get_TranslationEngineProgID,
         u"ZPEJTranslationEngine.TranslationEngine.1"},
        {&ITranslationEngineSpecification::get_PreferencesEditorProgID,
         u"ZPEJOptionsEditor.OptionsEditor.1"},
        {&ITranslationEngineSpecification::get_DictionaryBrowserProgID,
         u"ZPDictionaryBrowser.Application"},
        {&ITranslationEngineSpecification::get_UserDictionaryEditorProgID,
         u"ZPDictionaryBrowser.Application"},
        {&ITranslationEngineSpecification::get_TMAEditorProgID, u"ZPEJTMAEditor.Application"},
        {&ITranslationEngineSpecification::get_FuzzyMatchEditorProgID,
         u"ZPEJFuzzyEditor.Application"},
    };
    for (const auto& [getter, text] : expected) {
        BStr value;
        // The member pointer names the interface's virtual method, so the call still reaches the
        // engine's implementation.
        EXPECT_EQ(((*spec).*getter)(value.put()), S_OK);
        EXPECT_EQ(value.View(), text);
    }
    BStr detailed;
    ASSERT_EQ(spec->get_DetailedVersionInfo(detailed.put()), S_OK);
    // The build date is "Mmm dd yyyy", the day padded with a blank.
    const std::string text = Narrow(detailed.View());
    const std::string prefix = "Zentrovia PRO E to J Translation Engine [6.0.7.532] [";
    // Twelve characters follow the prefix: eleven for the date and one for the closing bracket.
    // This is an ASSERT because the substr and the indexing below rely on that length.
    ASSERT_EQ(text.size(), prefix.size() + 12) << text;
    EXPECT_EQ(text.substr(0, prefix.size()), prefix);
    const std::string date = text.substr(prefix.size(), 11);
    // Letters stand at 0 to 2, blanks at 3 and 6, the day at 4 and 5 and the year from 7 to 10.
    // Position 4 may be a blank, as in "Aug  2 2004". Only the shape is checked, since the date
    // changes with the build.
    EXPECT_TRUE(std::isupper(date[0]) && std::islower(date[1]) && std::islower(date[2]) &&
                date[3] == ' ' && (date[4] == ' ' || std::isdigit(date[4])) &&
                std::isdigit(date[5]) && date[6] == ' ' && std::isdigit(date[7]) &&
                std::isdigit(date[10]))
        << text;
    EXPECT_EQ(text.back(), ']');
    // A given date makes the whole text predictable, including the double blank before a one-digit
    // day, whatever the day of the build.
    EXPECT_EQ(DetailedVersionInfoText(u"Aug  2 2004"),
              u"Zentrovia PRO E to J Translation Engine [6.0.7.532] [Aug  2 2004]");

    // The specification leads back to its engine and keeps it alive.
    ComPtr<IDispatch> remote;
    ASSERT_EQ(spec->GetRemoteTranslationEngine(remote.put()), S_OK);
    // COM promises a stable pointer per object only for IUnknown, so both sides are converted
    // before they are compared.
    EXPECT_EQ(remote.As<IUnknown>(), engine.As<IUnknown>());

    // Late-bound callers reach the same texts by name.
    LPOLESTR name = const_cast<LPOLESTR>(u"LanguagePair");
    DISPID id = 0;
    ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
    // Clients may have stored the number, so it is checked as a fixed value and not merely used.
    EXPECT_EQ(id, 106);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    Variant result;
    // A property is read with DISPATCH_PROPERTYGET, so CallByName, which passes DISPATCH_METHOD,
    // is not used here. The two null pointers mean that no error details are wanted.
    ASSERT_EQ(
        dispatch->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
        S_OK);
    EXPECT_EQ(bstr_view(result.bstrVal), u"English to Japanese");
}

TEST_F(TranslationEngineTest, AnswersEveryInterfaceOfItsTable) {
    const IID interfaces[] = {
        IID_ITranslationEngine3,
        IID_IAlternateWord3,
        IID_IAlternateTranslation2,
        IID_IScanForUndefinedWords,
        IID_IPOSSettingRegistry,
        IID_IFinePOSInfo,
        IID_ISentenceEndFinder3,
        IID_IFeaturesSupported,
        IID_ITranslationContextProducer,
        IID_IZentroviaFileAnalyzer,
        IID_IDictionaryBrowsingFinder,
        IID_ITokenInfo,
        IID_ITMAEditing,
        IID_IZTDictionaryInformation,
        IID_ISupportErrorInfo,
    };
    // An expectation instead of an assertion lets the loop go on, so one run names every interface
    // that is not answered.
    for (const IID& iid : interfaces) {
        ComPtr<IUnknown> found;
        EXPECT_EQ(engine->QueryInterface(iid, found.put_void()), S_OK) << guid_to_string(iid);
    }
    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(engine->QueryInterface(IID_IDispatch, dispatch.put_void()), S_OK);
    // Several of the engine's interfaces have an IDispatch part of their own. A query for
    // IDispatch has to return the one of ITranslationEngine3, because late-bound callers see the
    // members of whichever they get.
    EXPECT_EQ(dispatch.get(), static_cast<IDispatch*>(engine.get()));

    auto errorInfo = engine.As<ISupportErrorInfo>();
    EXPECT_EQ(errorInfo->InterfaceSupportsErrorInfo(IID_ITranslationEngine3), S_OK);
    // S_FALSE is a success code, so a check with SUCCEEDED could not tell the two answers apart.
    EXPECT_EQ(errorInfo->InterfaceSupportsErrorInfo(IID_IAlternateWord3), S_FALSE);

    // The same DISPID means different members on different interfaces.
    LPOLESTR name = const_cast<LPOLESTR>(u"FeatureSupported");
    DISPID id = 0;
    // The name is known to the IDispatch of IFeaturesSupported but not to the main one, which
    // shows that names are resolved per interface.
    EXPECT_EQ(engine.As<IFeaturesSupported>()->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
    EXPECT_NE(engine->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
}

TEST_F(TranslationEngineTest, FeaturesAreNamedInAnyLetterCase) {
    auto features = engine.As<IFeaturesSupported>();
    // Letter case is ignored, but the whole name must match: "UD" is only the start of "UDs", and
    // "UDs " has a blank too many, so both give 0.
    const std::pair<const char16_t*, LONG> cases[] = {
        {u"TMAs", 1},
        {u"tmas", 1},
        {u"TMAS", 1},
        {u"UDs", 1},
        {u"AddWordToUDCommand", 1},
        {u"AddSentencesToTMA", 1},
        {u"DisableSpecificWordFromAlternateWord", 1},
        {u"inflectotherwordfromalternateword", 1},
        {u"UD", 0},
        {u"UDs ", 0},
        {u"", 0},
        {u"Translate", 0},
    };
    for (const auto& [name, answer] : cases) {
        BStr text(name);
        LONG supported = -1;
        EXPECT_EQ(features->FeatureSupported(text.get(), &supported), S_OK);
        EXPECT_EQ(supported, answer) << Narrow(name);
    }
    LONG supported = -1;
    // A null name is answered like an unknown one, with 0 and S_OK.
    EXPECT_EQ(features->FeatureSupported(nullptr, &supported), S_OK);
    EXPECT_EQ(supported, 0);
}

TEST_F(TranslationEngineTest, PreferencesAreMadeOnceAndReplaceable) {
    ComPtr<IDispatch> first, second;
    ASSERT_EQ(engine->get_Preferences(first.put()), S_OK);
    ASSERT_EQ(engine->get_Preferences(second.put()), S_OK);
    // Two reads give the same object, so a change made through one pointer is visible through the
    // other.
    EXPECT_EQ(first, second);
    auto prefs = first.As<ITranslationPreferences2>();
    ASSERT_TRUE(prefs);
    BStr name(u"Dictionary_0"), value;
    ASSERT_EQ(prefs->get_Preference(name.get(), value.put()), S_OK);
    EXPECT_EQ(value.View(), u"builtin://Zentrovia E to J Dictionary.sdej");

    // Setting null drops the current object, and the next read makes a new one.
    EXPECT_EQ(engine->put_Preferences(nullptr), S_OK);
    ComPtr<IDispatch> fresh;
    ASSERT_EQ(engine->get_Preferences(fresh.put()), S_OK);
    // first is still held here, so the new object cannot have been placed at the old address and
    // the comparison means something.
    EXPECT_NE(fresh, first);

    ComPtr<IDispatch> defaults;
    ASSERT_EQ(engine->GetDefaultPreferences(defaults.put()), S_OK);
    // Default preferences are a separate object and do not become the engine's until they are put.
    EXPECT_NE(defaults, fresh);
    EXPECT_EQ(engine->GetDefaultPreferences(nullptr), E_INVALIDARG);
    EXPECT_EQ(engine->put_Preferences(defaults.get()), S_OK);
    ComPtr<IDispatch> current;
    ASSERT_EQ(engine->get_Preferences(current.put()), S_OK);
    EXPECT_EQ(current, defaults);

    ComPtr<IDispatch> clone;
    EXPECT_EQ(engine->ShallowClone(clone.put()), E_NOTIMPL);
}

TEST_F(TranslationEngineTest, ObjectsKeepTheServerRunning) {
    // The lock count is taken as a starting point, and the checks below look at the difference
    // from it.
    const LONG withEngine = EngineModuleLock().GetLockCount();
    EXPECT_GE(withEngine, 1);
    ComPtr<IDispatch> spec, prefs;
    engine->get_TranslationEngineSpecification(spec.put());
    engine->get_Preferences(prefs.put());
    // The specification and the preferences object add one lock each. Releasing them later has to
    // take both off again.
    EXPECT_EQ(EngineModuleLock().GetLockCount(), withEngine + 2);

    int shutdowns = 0;
    // Stands in for the server's shutdown: the callback runs when the last lock goes.
    EngineModuleLock().SetLastUnlockCallback([&] { ++shutdowns; });
    ComPtr<IClassFactory> factory = MakeTranslationEngineClassObject();
    // With this lock in place, dropping all objects must not end the server.
    factory->LockServer(TRUE);
    spec.reset();
    prefs.reset();
    engine.reset();
    // info refers to the same object as engine, so the engine goes away only after both are reset.
    info.reset();
    EXPECT_EQ(shutdowns, 0);
    factory->LockServer(FALSE);
    // The factory itself still exists at this point, so holding a factory alone does not keep the
    // server running.
    EXPECT_EQ(shutdowns, 1);
    // The callback refers to the local variable shutdowns, so it has to be removed before this
    // function returns.
    EngineModuleLock().SetLastUnlockCallback({});

    ComPtr<IUnknown> aggregated;
    // An outer object, here simply the factory, asks for aggregation, which the class refuses.
    EXPECT_EQ(factory->CreateInstance(factory.get(), IID_IUnknown, aggregated.put_void()),
              CLASS_E_NOAGGREGATION);
    // An interface the engine does not have. The lock count of 0 checked below shows that the
    // failed creation left nothing behind.
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, aggregated.put_void()),
              E_NOINTERFACE);
    EXPECT_EQ(EngineModuleLock().GetLockCount(), 0);
}

TEST_F(TranslationEngineTest, ListsCreatesAndDeletesEveryKind) {
    struct Kind {
        LONG code;
        const char* folder;
        const char16_t* file;
        const char16_t* listed;
    };
    // One row per kind: its code, its folder, the file made for the name "Words", and the entry
    // that lists it. The last kind has no extension.
    const Kind kinds[] = {
        {2, "USER", u"Words.ZPUEJ", u"file:///Words.ZPUEJ"},
        {4, "TMA", u"Words.ZPMEJ", u"file:///Words.ZPMEJ"},
        {8, "SEF", u"Words.SEFEJ", u"file:///Words.SEFEJ"},
        {16, "PRE", u"Words.PREEJ", u"file:///Words.PREEJ"},
        {32, "POST", u"Words.PSTEJ", u"file:///Words.PSTEJ"},
        {128, "LEARNING", u"Words", u"file:///Words"},
    };
    for (const Kind& kind : kinds) {
        // Adds the folder name to failure messages, since the same expectations run for each kind.
        SCOPED_TRACE(kind.folder);
        EXPECT_TRUE(Available(kind.code).empty());
        // The steps form a circle of an empty list, a new file, its path, its entry, its deletion
        // and an empty list again, so nothing is left over for the checks after the loop.
        EXPECT_EQ(Create(kind.code, u"Words"), 0);
        const std::filesystem::path file = KindFolder(kind.folder) / Narrow(kind.file);
        EXPECT_TRUE(std::filesystem::exists(file));
        EXPECT_EQ(FilePath(kind.code, u"Words"), WidePathOf(file));
        EXPECT_EQ(Available(kind.code), std::vector<std::u16string>{kind.listed});
        EXPECT_EQ(Delete(kind.code, u"Words"), 0);
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_TRUE(Available(kind.code).empty());
    }
    // A stray file among learning data, and a folder among condition files, are not listed.
    WriteFile(KindFolder("LEARNING") / "stray.txt", "x");
    std::filesystem::create_directories(KindFolder("SEF") / "folder.SEFEJ");
    // The file b is written before a, yet a is expected first, so the list has to be sorted. The
    // extension matches in any letter case, and the name is listed as it is stored.
    WriteFile(KindFolder("SEF") / "b.sefej", "");
    WriteFile(KindFolder("SEF") / "a.SEFEJ", "");
    WriteFile(KindFolder("SEF") / "c.txt", "");
    EXPECT_TRUE(Available(128).empty());
    EXPECT_EQ(Available(8), (std::vector<std::u16string>{u"file:///a.SEFEJ", u"file:///b.sefej"}));
    // Codes 1 and 3 are answered with an empty list and error 0, not with a failure.
    EXPECT_TRUE(Available(1).empty());
    EXPECT_TRUE(Available(3).empty());
}

TEST_F(TranslationEngineTest, ExistingFilesAreNeverReplaced) {
    // Kind 128 is left out because it makes folders, whose content cannot be read back as one
    // file.
    for (LONG kind : {2, 4, 8, 16, 32}) {
        EXPECT_EQ(Create(kind, u"Mine"), 0);
        // The path comes from the engine in its own form and is converted to one the host system
        // can open.
        std::filesystem::path file(win32::SystemPath(FilePath(kind, u"Mine")));
        // Content that a new dictionary would not have, so an overwrite would show in the
        // comparison below.
        WriteFile(file, "kept");
        EXPECT_EQ(Create(kind, u"Mine"), ERROR_FILE_EXISTS) << kind;
        EXPECT_EQ(ReadFile(file), "kept");
    }
    EXPECT_EQ(Delete(8, u"Missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Delete(2, u"Missing"), ERROR_FILE_NOT_FOUND);
}

TEST_F(TranslationEngineTest, NewUserDictionariesAreEmptyDictionaries) {
    ASSERT_EQ(Create(2, u"Fresh"), 0);
    // The file is opened with the dictionary class itself, so this checks the format on disk and
    // not just that a file exists.
    ej::UDFile_EX_50 dictionary(Narrow(FilePath(2, u"Fresh")), false);
    EXPECT_EQ(dictionary.GetEntryCount(), 0u);
    EXPECT_TRUE(dictionary.IsModifiable());
}

TEST_F(TranslationEngineTest, NamesAreReducedToBaseNamesInsideTheKindFolder) {
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"C:\\Other\\My Words.txt", "My Words.ZPUEJ"},
        {u"/tmp/elsewhere/Mine.ZPUEJ", "Mine.ZPUEJ"},
        {u"../../escape", "escape.ZPUEJ"},
        {u"my.words", "my.ZPUEJ"},
        {u"file:///Listed.ZPUEJ", "Listed.ZPUEJ"},
    };
    for (const auto& [name, file] : cases) {
        EXPECT_EQ(Create(2, name), 0) << Narrow(name);
        EXPECT_TRUE(std::filesystem::exists(KindFolder("USER") / file)) << file;
        // Deleting with the same unreduced name has to find the file, so both methods must reduce
        // names alike.
        EXPECT_EQ(Delete(2, name), 0);
    }
    // Nothing usable is left of these names once the folder part is gone: they are empty, a dot,
    // two dots, or end in a separator.
    for (const char16_t* refused : {u"", u".", u"..", u"/tmp/..", u"C:\\x\\"}) {
        for (LONG kind : {2, 4, 8, 16, 32, 128}) {
            EXPECT_EQ(Create(kind, refused), ERROR_INVALID_NAME) << Narrow(refused) << kind;
            EXPECT_EQ(Delete(kind, refused), ERROR_INVALID_NAME);
            EXPECT_EQ(FilePath(kind, refused), u"");
        }
    }
    // The only dot is the first character, so no base name remains in front of the extension.
    EXPECT_EQ(Create(2, u".hidden"), ERROR_INVALID_NAME);
    // 0xD800 is the first half of a surrogate pair with no second half after it, so the name is
    // not valid UTF-16.
    const char16_t loneSurrogate[] = {u'a', 0xD800, 0};
    EXPECT_EQ(Create(8, loneSurrogate), ERROR_INVALID_NAME);  // no name left before the extension
    // Learning data keep the extension: they are folders, not files.
    EXPECT_EQ(Create(128, u"/x/Style.data"), 0);
    // Where a user dictionary would lose ".data", the folder keeps it: only the path in front is
    // cut off.
    EXPECT_TRUE(std::filesystem::is_directory(KindFolder("LEARNING") / "Style.data"));
    // The iterator does not descend into folders, so this counts the top level only. Something
    // created directly in the root would raise the count to 4.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(environment.Root()),
                            std::filesystem::directory_iterator()),
              3);  // home, install, data: nothing made beside them
}

TEST_F(TranslationEngineTest, WithoutADataFolderNothingIsMadeElsewhere) {
    // The data folder's place is taken by a file.
    WriteFile(environment.Root() / "blocked", "");
    ::setenv("XDG_DATA_HOME", (environment.Root() / "blocked").c_str(), 1);
    for (LONG kind : {4, 8, 16, 32, 128}) EXPECT_EQ(Create(kind, u"Words"), ERROR_PATH_NOT_FOUND);
    // Kind 2 answers with the engine's own code instead of the system's; the test of error
    // messages shows the text that belongs to it.
    EXPECT_EQ(Create(2, u"Words"), 0x20000001);
    EXPECT_EQ(FilePath(8, u"Words"), u"");
    EXPECT_TRUE(Available(8).empty());
    // If a missing data folder were treated as an empty prefix, the file would end up in the root
    // of the file system.
    EXPECT_FALSE(std::filesystem::exists("/Words.SEFEJ"));
}

// A name the file system cannot hold gives the system's own code for it, and
// nothing is made.
TEST_F(TranslationEngineTest, OverlongNamesAreReportedAsSuch) {
    // Common file systems allow 255 bytes for a name, so 300 letters are too many even before an
    // extension is added.
    const std::u16string overlong(300, u'w');
    // One kind that makes a file and one that makes a folder.
    for (LONG kind : {2, 128}) {
        EXPECT_EQ(Create(kind, overlong.c_str()), ERROR_FILENAME_EXCED_RANGE) << kind;
    }
    // is_empty throws for a path that does not exist, so this also requires that the folder of the
    // kind was made although the dictionary was not.
    EXPECT_TRUE(std::filesystem::is_empty(KindFolder("USER")));
    EXPECT_TRUE(std::filesystem::is_empty(KindFolder("LEARNING")));
}

TEST_F(TranslationEngineTest, LearningDataKeepAFolderThatHoldsASubfolder) {
    ASSERT_EQ(Create(128, u"Kept"), 0);
    const std::filesystem::path folder = KindFolder("LEARNING") / "Kept";
    WriteFile(folder / "weights", "1");
    std::filesystem::create_directories(folder / "sub");
    // Deleting removes the files directly inside and reports 0, even though the subfolder keeps
    // the folder itself in place.
    EXPECT_EQ(Delete(128, u"Kept"), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "weights"));
    EXPECT_TRUE(std::filesystem::exists(folder / "sub"));

    // A learning folder that is a link is not followed.
    const std::filesystem::path outside = environment.Root() / "outside";
    WriteFile(outside / "precious", "1");
    // Following this link would delete a file outside the learning folder. The call reports 0 all
    // the same.
    std::filesystem::create_directory_symlink(outside, KindFolder("LEARNING") / "Link");
    EXPECT_EQ(Delete(128, u"Link"), 0);
    EXPECT_TRUE(std::filesystem::exists(outside / "precious"));
}

TEST_F(TranslationEngineTest, KindsWithoutFilesOfTheirOwnAreRefused) {
    // An arbitrary value that the failing calls must leave alone; it is checked after the last of
    // them.
    int error = 7;
    BStr name(u"Words");
    for (LONG kind : {1, 64, 3, 0}) {
        // Here the method itself fails with E_FAIL, unlike a file problem, which is S_OK with an
        // error code.
        EXPECT_EQ(info->CreateDictionary(kind, name.get(), &error), E_FAIL);
        EXPECT_EQ(info->DeleteDictionary(kind, name.get(), &error), E_FAIL);
        EXPECT_EQ(FilePath(kind, u"Words"), u"");
    }
    EXPECT_EQ(info->CreateDictionary(8, nullptr, &error), E_FAIL);
    // Renaming fails even for kind 8, which can be created and deleted.
    EXPECT_EQ(info->RenameDictionary(8, name.get(), name.get(), &error), E_FAIL);
    EXPECT_EQ(error, 7);

    // The six kinds that can be created report 32, the others -1.
    const std::pair<LONG, int> limits[] = {{1, -1},  {2, 32},  {4, 32},   {8, 32},  {16, 32},
                                           {32, 32}, {64, -1}, {128, 32}, {256, -1}};
    for (const auto& [kind, limit] : limits) {
        int found = 0;
        EXPECT_EQ(info->LimitNewFileName(kind, &found), S_OK);
        EXPECT_EQ(found, limit) << kind;
    }
    BStr longName(u"a name that is much longer than thirty-two characters");
    // The name is longer than the 32 reported above and is still accepted, so the limit is
    // information for the client and not enforced by this method. The 0 in error replaces the 7
    // from before.
    EXPECT_EQ(info->IsValidNewFileName(2, longName.get(), &error), S_OK);
    EXPECT_EQ(error, 0);
}

TEST_F(TranslationEngineTest, TechnicalDictionariesComeFromTheirInstallFolder) {
    const std::filesystem::path folder = environment.Root() / "techdicts";
    WriteFile(folder / "Legal.TD", "");
    WriteFile(folder / "Medical.td", "");
    WriteFile(folder / "Notes.txt", "");
    RegKey key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Zentrovia\\ZTPro\\TechDict\\EtoJ", 0,
                              nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr),
              ERROR_SUCCESS);
    // The trailing slash is part of the stored value.
    const std::string value = folder.string() + "/";
    // The size of a REG_SZ value includes the terminating zero, hence the + 1.
    RegSetValueExA(key.get(), "InstallFolder", 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    // The extension matches in any letter case and Notes.txt is left out. The entries come from
    // the files in this folder.
    EXPECT_EQ(Available(64),
              (std::vector<std::u16string>{u"file:///Legal.TD", u"file:///Medical.td"}));

    // Set but empty: there are none.
    RegSetValueExA(key.get(), "InstallFolder", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
    EXPECT_TRUE(Available(64).empty());
}

TEST_F(TranslationEngineTest, MangledNamesNameTheFileOfEachKind) {
    // A bare name is taken whole, so "Words.ZPUEJ" gets a second extension, while a name with a
    // folder is treated as a path and keeps the one it has. Kind 64 looks the name up among the
    // display names written by SetUp, in any letter case, and falls back to the name with ".TD".
    // Kinds 128 and 999 add no extension. No file is created, so the answer does not depend on
    // one.
    const std::tuple<LONG, const char16_t*, const char16_t*> cases[] = {
        {2, u"Words", u"file:///Words.ZPUEJ"},
        {2, u"Words.ZPUEJ", u"file:///Words.ZPUEJ.ZPUEJ"},
        {2, u"C:\\Dicts\\Words.ZPUEJ", u"file:///Words.ZPUEJ"},
        {2, u"/home/me/Words.ZPUEJ", u"file:///Words.ZPUEJ"},
        {2, u"file:///Words", u"file:///Words.ZPUEJ"},
        {1, u"Zentrovia E to J Dictionary", u"builtin://Zentrovia E to J Dictionary.SDEJ"},
        {64, u"legal TERMS", u"file:///Legal.TD"},
        {64, u"医学", u"file:///Medical.TD"},
        {64, u"Unknown", u"file:///Unknown.TD"},
        {128, u"Style", u"file:///Style"},
        {999, u"Odd", u"file:///Odd"},
    };
    for (const auto& [kind, name, mangled] : cases) {
        BStr text(name), result;
        EXPECT_EQ(info->GetDictionaryMangledName(kind, text.get(), result.put()), S_OK);
        EXPECT_EQ(result.View(), mangled) << Narrow(name);
    }
}

TEST_F(TranslationEngineTest, ErrorMessagesByCodeAndLanguage) {
    // The language must be exactly "English"; "english" already gets the Japanese text. System
    // codes such as 2 and 80 have the same English message in either language, and a code without
    // a message gives an empty text with S_OK.
    const std::tuple<int, const char16_t*, const char16_t*> cases[] = {
        {0x20000000, u"English", u"GetAvailableDictionaries() Error"},
        {0x20000000, u"english", u"GetAvailableDictionaries() に失敗"},
        {0x20000001, u"English", u"CreateNewUserDictionary() Error"},
        {0x20000001, u"Japanese", u"CreateNewUserDictionary() に失敗"},
        {0x20000002, u"English", u""},
        {2, u"English", u"The system cannot find the file specified."},
        {80, u"Japanese", u"The file exists."},
        {99999, u"English", u""},
    };
    for (const auto& [code, language, text] : cases) {
        BStr ui(language), message;
        EXPECT_EQ(info->GetErrorMessage(code, ui.get(), message.put()), S_OK);
        EXPECT_EQ(message.View(), text) << code;
    }
    BStr message;
    // A null language is treated like one that is not "English".
    EXPECT_EQ(info->GetErrorMessage(0x20000000, nullptr, message.put()), S_OK);
    EXPECT_EQ(message.View(), u"GetAvailableDictionaries() に失敗");
}

TEST_F(TranslationEngineTest, ExampleArchivesThroughTheirOwnInterface) {
    auto archives = engine.As<ITMAEditing>();
    ASSERT_TRUE(archives);
    Variant list;
    int error = -1;
    ASSERT_EQ(archives->GetDictionariesList(&list, &error), S_OK);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(Texts(list).empty());

    // The folder and the foreign extension are dropped here as well, which leads to
    // "Phrases.ZPMEJ".
    BStr name(u"C:\\Archives\\Phrases.tmx"), path;
    ASSERT_EQ(archives->CreateDictionary(name.get(), &error), S_OK);
    EXPECT_EQ(error, 0);
    // A new archive is a real one at once: even a reader opens it.
    const std::filesystem::path created = KindFolder("TMA") / "Phrases.ZPMEJ";
    {
        // The inner block closes the file before the archive is created again and removed.
        ej::TBE_File file;
        EXPECT_FALSE(file.Open(created.string(), false));
        EXPECT_EQ(file.GetRecordCount(), 0u);
    }
    // Kept for a comparison after the refused second creation, which must not change a byte.
    const std::string empty = ReadFile(created);
    ASSERT_EQ(archives->CreateDictionary(name.get(), &error), S_OK);
    EXPECT_EQ(error, ERROR_FILE_EXISTS);
    EXPECT_EQ(ReadFile(created), empty);
    ASSERT_EQ(archives->GetFullPath(name.get(), path.put(), &error), S_OK);
    EXPECT_EQ(path.View(), WidePathOf(KindFolder("TMA") / "Phrases.ZPMEJ"));
    Variant names;
    ASSERT_EQ(archives->GetDictionariesList(&names, &error), S_OK);
    EXPECT_EQ(Texts(names), std::vector<std::u16string>{u"file:///Phrases.ZPMEJ"});
    ASSERT_EQ(archives->RemoveDictionary(name.get(), &error), S_OK);
    EXPECT_EQ(error, 0);
    // Removing it again is S_OK too; only the code tells that there was nothing to remove.
    ASSERT_EQ(archives->RemoveDictionary(name.get(), &error), S_OK);
    EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(archives->CreateDictionary(nullptr, &error), E_FAIL);

    error = 5;
    BStr message;
    // This interface has no text for code 2, whereas IZTDictionaryInformation returns the system's
    // message for it.
    EXPECT_EQ(archives->GetErrorMessage(2, message.put()), S_OK);
    EXPECT_EQ(message.View(), u"");
    // Members that are not implemented must leave the error variable alone, so it still holds 5 at
    // the end.
    EXPECT_EQ(archives->AddEntry(name.get(), name.get(), name.get(), &error), E_NOTIMPL);
    EXPECT_EQ(archives->Import(name.get(), name.get(), name.get(), nullptr, &error), E_NOTIMPL);
    EXPECT_EQ(error, 5);
}

TEST_F(TranslationEngineTest, DictionaryInterfacesAnswerByName) {
    ComPtr<IDispatch> archives(engine.As<ITMAEditing>().get());
    // The order of the names matters: the position plus one is the expected DISPID. Number 5, for
    // example, is RenameDictionary on the first interface and Import on the second.
    const std::pair<IDispatch*, std::vector<const char16_t*>> interfaces[] = {
        {info.get(),
         {u"GetErrorMessage", u"GetAvailableDictionaries", u"CreateDictionary", u"DeleteDictionary",
          u"RenameDictionary", u"GetDictionaryFilePath", u"GetDictionaryMangledName",
          u"LimitNewFileName", u"IsValidNewFileName"}},
        {archives.get(),
         {u"GetErrorMessage", u"GetDictionariesList", u"CreateDictionary", u"RemoveDictionary",
          u"Import", u"Export", u"AddEntry", u"DelEntry", u"FindSimilarSentences",
          u"MakeTargetBySim", u"GetFullPath"}},
    };
    for (const auto& [object, members] : interfaces) {
        for (std::size_t i = 0; i < members.size(); ++i) {
            LPOLESTR name = const_cast<LPOLESTR>(members[i]);
            DISPID id = 0;
            EXPECT_EQ(object->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
            EXPECT_EQ(id, static_cast<DISPID>(i + 1)) << Narrow(members[i]);
        }
    }
}

TEST_F(TranslationEngineTest, DictionaryToolsCallByNameWithOutParameters) {
    // errCode through a reference, as a script passes its variable, or as the result.
    int errCode = -1;
    // With the reference supplied the code goes there, and the call's own result stays empty.
    NamedCall first = CallByName(info.get(), u"CreateDictionary",
                                 {Variant(8), Variant(u"Rules"), Ref(VT_INT, errCode)});
    ASSERT_EQ(first.hr, S_OK);
    EXPECT_EQ(errCode, 0);
    EXPECT_EQ(first.result.vt, VT_EMPTY);
    NamedCall second = CallByName(info.get(), u"CreateDictionary",
                                  {Variant(8), Variant(u"Rules"), Ref(VT_INT, errCode)});
    ASSERT_EQ(second.hr, S_OK);
    EXPECT_EQ(errCode, ERROR_FILE_EXISTS);
    // A script variable arrives as a reference to a VARIANT. Its old string is replaced, and its
    // type changes to VT_INT.
    Variant variable(u"old");
    ASSERT_EQ(CallByName(info.get(), u"CreateDictionary",
                         {Variant(8), Variant(u"Rules"), Ref(VT_VARIANT, variable)})
                  .hr,
              S_OK);
    EXPECT_EQ(variable.vt, VT_INT);
    EXPECT_EQ(variable.intVal, ERROR_FILE_EXISTS);
    // The last argument is left out, so the code becomes the result of the call.
    NamedCall third = CallByName(info.get(), u"CreateDictionary", {Variant(8), Variant(u"Rules")});
    ASSERT_EQ(third.hr, S_OK);
    EXPECT_EQ(third.result.vt, VT_INT);
    EXPECT_EQ(third.result.intVal, ERROR_FILE_EXISTS);

    // The list comes through its [out] VARIANT.
    Variant list;
    // Both ways in one call: the list goes through the reference, and the omitted code comes back
    // as the result.
    NamedCall listed =
        CallByName(info.get(), u"GetAvailableDictionaries", {Variant(8), Ref(VT_VARIANT, list)});
    ASSERT_EQ(listed.hr, S_OK);
    EXPECT_EQ(listed.result.vt, VT_INT);
    EXPECT_EQ(listed.result.intVal, 0);
    EXPECT_EQ(Texts(list), std::vector<std::u16string>{u"file:///Rules.SEFEJ"});
    // A reference to a BSTR cannot take a list. The reported index is 0 because arguments are
    // counted from the last one, and the variable stays null.
    BSTR notAList = nullptr;
    NamedCall mismatch =
        CallByName(info.get(), u"GetAvailableDictionaries", {Variant(8), Ref(VT_BSTR, notAList)});
    EXPECT_EQ(mismatch.hr, DISP_E_TYPEMISMATCH);
    EXPECT_EQ(mismatch.argError, 0u);
    EXPECT_EQ(notAList, nullptr);

    NamedCall path =
        CallByName(info.get(), u"GetDictionaryFilePath", {Variant(8), Variant(u"Rules")});
    ASSERT_EQ(path.hr, S_OK);
    EXPECT_EQ(bstr_view(path.result.bstrVal), FilePath(8, u"Rules"));
    NamedCall limit = CallByName(info.get(), u"LimitNewFileName", {Variant(64)});
    EXPECT_EQ(limit.result.intVal, -1);

    // A failing method raises its code and leaves the reference alone.
    errCode = -7;
    // Through Invoke a failing HRESULT turns into DISP_E_EXCEPTION, with the method's own code in
    // the exception record.
    NamedCall rename =
        CallByName(info.get(), u"RenameDictionary",
                   {Variant(8), Variant(u"New"), Variant(u"Rules"), Ref(VT_INT, errCode)});
    EXPECT_EQ(rename.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(rename.raised, E_FAIL);
    EXPECT_EQ(errCode, -7);
    // A failure is raised in the same way when the error argument is left out.
    EXPECT_EQ(CallByName(info.get(), u"CreateDictionary", {Variant(64), Variant(u"Rules")}).raised,
              E_FAIL);

    // The first pass deletes the file and the second finds it gone, so both codes are seen in
    // turn.
    for (int expected : {0, ERROR_FILE_NOT_FOUND}) {
        ASSERT_EQ(CallByName(info.get(), u"DeleteDictionary",
                             {Variant(8), Variant(u"Rules"), Ref(VT_INT, errCode)})
                      .hr,
                  S_OK);
        EXPECT_EQ(errCode, expected);
    }
}

TEST_F(TranslationEngineTest, ExampleArchivesCallByNameWithOutParameters) {
    ComPtr<IDispatch> archives(engine.As<ITMAEditing>().get());
    // LONG with VT_I4 here, where the calls on the other dictionary interface use int with VT_INT.
    LONG errCode = -1;
    // The same call twice: the first creates the archive, the second finds it there.
    for (LONG expected : {0, ERROR_FILE_EXISTS}) {
        ASSERT_EQ(CallByName(archives.get(), u"CreateDictionary",
                             {Variant(u"Phrases"), Ref(VT_I4, errCode)})
                      .hr,
                  S_OK);
        EXPECT_EQ(errCode, expected);
    }
    BSTR path = nullptr;
    NamedCall located =
        CallByName(archives.get(), u"GetFullPath", {Variant(u"Phrases"), Ref(VT_BSTR, path)});
    ASSERT_EQ(located.hr, S_OK);
    EXPECT_EQ(located.result.intVal, 0);
    EXPECT_EQ(bstr_view(path), WidePathOf(KindFolder("TMA") / "Phrases.ZPMEJ"));
    // The string returned through the reference belongs to the caller, and a plain BSTR has
    // nothing else to free it.
    SysFreeString(path);
    Variant names;
    ASSERT_EQ(CallByName(archives.get(), u"GetDictionariesList", {Ref(VT_VARIANT, names)}).hr,
              S_OK);
    EXPECT_EQ(Texts(names), std::vector<std::u16string>{u"file:///Phrases.ZPMEJ"});

    // Unsupported members touch none of their out parameters.
    Variant outs[4] = {Variant(u"kept"), Variant(u"kept"), Variant(u"kept"), Variant(u"kept")};
    NamedCall similar =
        CallByName(archives.get(), u"FindSimilarSentences",
                   {Variant(u"text"), Variant(50), Variant(5), Ref(VT_VARIANT, outs[0]),
                    Ref(VT_VARIANT, outs[1]), Ref(VT_VARIANT, outs[2]), Ref(VT_VARIANT, outs[3])});
    EXPECT_EQ(similar.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(similar.raised, E_NOTIMPL);
    // All four variables still hold their strings, so the call neither cleared nor replaced them
    // before it failed.
    for (const Variant& out : outs) EXPECT_EQ(bstr_view(out.bstrVal), u"kept");
    int dumpItems = 3;
    NamedCall exported = CallByName(archives.get(), u"Export",
                                    {Variant(u"Phrases"), Variant(u"out.tmx"), Variant(0),
                                     Ref(VT_INT, dumpItems), Ref(VT_I4, errCode)});
    EXPECT_EQ(exported.raised, E_NOTIMPL);
    EXPECT_EQ(dumpItems, 3);
    // The value left by the second creation above, which shows that Export did not write to it.
    EXPECT_EQ(errCode, ERROR_FILE_EXISTS);
}

TEST_F(TranslationEngineTest, HandsOutADictionaryBrowsingManagerOverTheGivenStyle) {
    ComPtr<IDictionaryBrowsingFinder> finder = engine.As<IDictionaryBrowsingFinder>();
    ASSERT_TRUE(finder);
    ComPtr<IDispatch> style;
    ASSERT_EQ(engine->GetDefaultPreferences(style.put()), S_OK);
    ComPtr<IDispatch> manager;
    // A missing style and a missing result pointer are both refused with E_INVALIDARG.
    EXPECT_EQ(finder->GetDictionaryBrowsingInterface(nullptr, manager.put()), E_INVALIDARG);
    EXPECT_EQ(finder->GetDictionaryBrowsingInterface(style.get(), nullptr), E_INVALIDARG);
    ASSERT_EQ(finder->GetDictionaryBrowsingInterface(style.get(), manager.put()), S_OK);
    ComPtr<IDictionaryBrowsing> browsing = manager.As<IDictionaryBrowsing>();
    ASSERT_TRUE(browsing);
    ComPtr<IDispatch> held;
    ASSERT_EQ(browsing->get_TranslationPreferencesObject(held.put()), S_OK);
    // The manager hands back the very object it was given and not a copy, so later changes to the
    // style reach it.
    EXPECT_EQ(held.get(), style.get());
}
