// The Japanese-to-English server as a program: its registry entries, and
// another process (this test) driving it by its ProgID over the session bus
// with its own source, sink, progress and error objects.
#include <gtest/gtest.h>

#include "engine-server/pipeline/chain_test_objects.h"
#include "engine-server/server/engine_registration.h"
#include "framework/alternate_words_info_interface.h"
#include "framework/translation_engine_remoting.h"
#include "je-server/server/je_engine_identity.h"
#include "je-server/server/server_test_support.h"
#include "platform/com/activation.h"
#include "platform/com/remote_object.h"
#include "platform/com/session_bus_test_support.h"
#include "platform/win32/codepage.h"

namespace {

using engine_testing::RunProgram;
using server_testing::ServerTest;
using server_testing::WaitingProgress;

// The build compiles this path in. It both starts the program and is the expected LocalServer32
// value, so registration must write the path exactly as given here.
const std::string kProgram = ZT_JE_ENGINE_PROGRAM;

// Dumps a whole hive, or just one key of it when subKey is given. The exit code is not looked at,
// so a failed dump shows up as a text mismatch in the comparison.
std::string Dump(const char* hive, const char* subKey = nullptr) {
    std::vector<std::string> argv{ZT_REGDUMP_PROGRAM, hive};
    if (subKey) argv.push_back(subKey);
    return RunProgram(argv).output;
}

const std::string kClass = "HKEY_CLASSES_ROOT\\CLSID\\{89560F10-2120-4D59-878D-9A94B10AC0F7}";
const std::string kAppID = "{27638C3B-9519-4999-8C5F-D748BABF1531}";
const std::string kDescription = "Zentrovia PRO J to E TranslationEngine Class";

// Put together at start-up from the strings above. Such initialization follows the order of
// definition within a file, so those strings must stay above this one. The whole text is compared,
// so the order of the keys, the blank line between them and the single newline at the end all
// count.
const std::string kClassesAfterRegistration =
    "HKEY_CLASSES_ROOT\n\nHKEY_CLASSES_ROOT\\AppID\n\n"
    "HKEY_CLASSES_ROOT\\AppID\\ZPJETranslationEngine.exe\nAppID = REG_SZ:" +
    kAppID +
    "\n\n"
    "HKEY_CLASSES_ROOT\\AppID\\" +
    kAppID +
    "\n@ = REG_SZ:ZPJETranslationEngine\n\n"
    "HKEY_CLASSES_ROOT\\CLSID\n\n" +
    kClass + "\n@ = REG_SZ:" + kDescription + "\nAppID = REG_SZ:" + kAppID + "\n\n" + kClass +
    "\\LocalServer32\n@ = REG_SZ:" + kProgram + "\n\n" + kClass +
    "\\ProgID\n@ = REG_SZ:ZPJETranslationEngine.TranslationEngine.1\n\n" + kClass +
    "\\VersionIndependentProgID\n@ = REG_SZ:ZPJETranslationEngine.TranslationEngine\n\n"
    "HKEY_CLASSES_ROOT\\ZPJETranslationEngine.TranslationEngine\n@ = REG_SZ:" +
    kDescription +
    "\n\nHKEY_CLASSES_ROOT\\ZPJETranslationEngine.TranslationEngine\\CLSID\n"
    "@ = REG_SZ:{89560F10-2120-4D59-878D-9A94B10AC0F7}\n\n"
    "HKEY_CLASSES_ROOT\\ZPJETranslationEngine.TranslationEngine.1\n@ = REG_SZ:" +
    kDescription +
    "\n\nHKEY_CLASSES_ROOT\\ZPJETranslationEngine.TranslationEngine.1\\CLSID\n"
    "@ = REG_SZ:{89560F10-2120-4D59-878D-9A94B10AC0F7}\n";

// The dump starts at the ZTPro key itself, so its parents do not appear. Component's subkey is
// expected to exist without values; the engine's details all stand under its display name in
// TranslationEngines.
const std::string kProductAfterRegistration =
    "HKEY_LOCAL_MACHINE\\Software\\Zentrovia\\ZTPro\n\n"
    "HKEY_LOCAL_MACHINE\\Software\\Zentrovia\\ZTPro\\Component\n\n"
    "HKEY_LOCAL_MACHINE\\Software\\Zentrovia\\ZTPro\\Component\\"
    "ZPJETranslationEngine.TranslationEngine\n\n"
    "HKEY_LOCAL_MACHINE\\Software\\Zentrovia\\ZTPro\\TranslationEngines\n\n"
    "HKEY_LOCAL_MACHINE\\Software\\Zentrovia\\ZTPro\\TranslationEngines\\"
    "Zentrovia PRO J to E Translation Engine 6.0\n"
    "SourceLanguage = REG_SZ:Japanese\n"
    "TranslationLanguage = REG_SZ:English\n"
    "TranslationEngine = REG_SZ:ZPJETranslationEngine.TranslationEngine.1\n"
    "PreferencesEditor = REG_SZ:ZPJEOptionsEditor.OptionsEditor.1\n"
    "DictionaryBrowser = REG_SZ:ZPDictionaryBrowser.Application\n"
    "UDEditor = REG_SZ:ZPDictionaryBrowser.Application\n"
    "TMAEditor = REG_SZ:ZPJETMAEditor.Application\n"
    "FuzzyEditor = REG_SZ:ZPJEFuzzyEditor.Application\n";

// Comparing whole dumps catches an extra entry as well as a missing one. The environment comes
// first because it must be in place before the first program runs.
TEST(JEEngineServerProgram, RegistersExactlyItsEntriesAndUnregistersThem) {
    engine_testing::EngineEnvironment environment;
    ASSERT_EQ(RunProgram({kProgram, "-RegServer"}).exitCode, 0);
    EXPECT_EQ(Dump("HKCR"), kClassesAfterRegistration);
    EXPECT_EQ(Dump("HKLM", "Software\\Zentrovia\\ZTPro"), kProductAfterRegistration);
    ASSERT_EQ(RunProgram({kProgram, "-UnregServer"}).exitCode, 0);
    // The AppID and CLSID keys remain, now empty: unregistering removes what it wrote below them
    // but not these two parents.
    EXPECT_EQ(Dump("HKCR"),
              "HKEY_CLASSES_ROOT\n\nHKEY_CLASSES_ROOT\\AppID\n\nHKEY_CLASSES_ROOT\\CLSID\n");
    // An unknown option must be refused with exit code 2, not ignored.
    EXPECT_EQ(RunProgram({kProgram, "--frobnicate"}).exitCode, 2);
}

using JEEngineLocalServer = ServerTest;

TEST_F(JEEngineLocalServer, AnotherProcessTranslatesJapaneseWithTheClientsObjects) {
    ComPtr<ITranslationEngine3> engine;
    ASSERT_NO_FATAL_FAILURE(server_testing::CreateEngineInServerProgram(kProgram, nullptr, engine));
    ComPtr<com::IRemoteProxy> remote;
    // An answer to this interface shows that engine is a proxy, so the calls below really cross to
    // the other process.
    EXPECT_EQ(engine->QueryInterface(com::IID_IRemoteProxy, remote.put_void()), S_OK);
    auto log = make_com<RecordingErrorLog>();
    ASSERT_EQ(engine->put_ErrorInterface(log.get()), S_OK);

    BStr translated;
    ASSERT_EQ(engine->Translate(BStr(u"猫が寝る。犬が走る。").get(), translated.put()), S_OK);
    // Each sentence's English is followed by a space, the last one's too.
    EXPECT_EQ(bstr_view(translated.get()), u"The cat sleeps. The dog runs. ");

    // The sentence is split over two pieces, yet the sink must receive it as one: the end of a
    // piece is not the end of a sentence.
    auto source = make_com<PieceSource>(std::vector<std::u16string>{u"今日は", u"晴れ。"});
    auto sink = make_com<FancySink>();
    auto progress = make_com<WaitingProgress>();
    ComPtr<IDispatch> job;
    ASSERT_EQ(
        engine->StartTranslation(source.get(), static_cast<IFancyTranslationSink*>(sink.get()),
                                 progress.get(), nullptr, job.put()),
        S_OK);
    LONG success = 0;
    // The translation goes on in the background after StartTranslation returns, so the sink may be
    // read only once this wait is over.
    ASSERT_TRUE(progress->WaitDone(&success));
    EXPECT_EQ(success, 1);
    ASSERT_EQ(sink->sentences.size(), 1u);
    EXPECT_EQ(sink->sentences[0].output, u"Today it is sunny. ");
    EXPECT_EQ(sink->sentences[0].source.size(), 2u);  // 今日 and 晴れ; は has no English
    EXPECT_EQ(sink->sentences[0].target.size(), 2u);
    EXPECT_TRUE(log->reports.empty());
    job.reset();

    // The other interfaces of the engine across the bus.
    auto ends = engine.As<ISentenceEndFinder3>();
    ASSERT_TRUE(ends);
    auto text = make_com<PieceSource>(std::vector<std::u16string>{u"「はい。」と言った。"});
    UINT end = 0;
    ASSERT_EQ(ends->FindNextEnd(text.get(), 0, nullptr, &end), S_OK);
    // Counted in UTF-16 units, 「 is 0, は 1, い 2, 。 3 and 」 4, so 5 is the place just after the
    // closing bracket. The end is not put at 4, between the full stop and the bracket.
    EXPECT_EQ(end, 5u);

    auto words = engine.As<IAlternateWord3>();
    ASSERT_TRUE(words);
    ComPtr<IDispatch> info;
    ASSERT_EQ(words->GenerateAlternateWords(BStr(u"猫が寝る。").get(), 0, 1, 0, nullptr, 0, 0,
                                            info.put()),
              S_OK);
    auto alternatives = info.As<IAlternateWordsInfo2>();
    ASSERT_TRUE(alternatives);
    BStr word;
    ASSERT_EQ(alternatives->GetTrgText(0, word.put()), S_OK);
    // The word comes back with its article, as it stands in the translated sentence.
    EXPECT_EQ(bstr_view(word.get()), u"The cat");
    alternatives.reset();
    info.reset();

    auto dictionaries = engine.As<IZTDictionaryInformation>();
    ASSERT_TRUE(dictionaries);
    // Starts at a value that no check below expects, so a call that succeeds without writing the
    // code is noticed.
    int code = -1;
    // S_OK says only that the check was made; the verdict on the name is in code, which
    // GetErrorMessage then turns into text.
    ASSERT_EQ(dictionaries->IsValidNewFileName(2, BStr(u"lower").get(), &code), S_OK);
    EXPECT_EQ(code, 0x20000000);
    ASSERT_EQ(dictionaries->GetErrorMessage(code, BStr(u"English").get(), word.put()), S_OK);
    EXPECT_EQ(bstr_view(word.get()), u"Invalid Dictionary Name");
    auto memories = engine.As<ITMAEditing>();
    ASSERT_TRUE(memories);
    VARIANT list;
    // VARIANT is a plain struct without a destructor: it has to be initialized before the call
    // fills it, and VariantClear frees the array it receives.
    VariantInit(&list);
    ASSERT_EQ(memories->GetDictionariesList(&list, &code), S_OK);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(list.vt, VT_ARRAY | VT_VARIANT);
    VariantClear(&list);
    engine.reset();
}

}  // namespace
