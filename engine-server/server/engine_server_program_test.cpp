/*
 * Tests the server program both as a child process, judged by exit code and registry dump, and
 * inside the test process, where it serves on the test's thread or on a thread of its own. Whole
 * dumps are compared, so a surplus key fails a test just as a missing one does. Tests that expect
 * a bare HKEY_CLASSES_ROOT depend on an environment in which nothing was registered before. For
 * the threaded run, tasks posted to the server's message loop show whether it is still serving.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "engine-server/frame/engine_test_support.h"
#include "engine-server/server/engine_registration.h"
#include "engine-server/server/engine_server.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/win32/errors.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/registry.h"

using engine_testing::EngineEnvironment;
using engine_testing::RunProgram;

namespace {

// Reads the registry through a separate program, so it sees what a registering process left behind
// after its exit. Without a subkey the whole hive is dumped.
std::string Dump(const char* hive, const char* subKey = nullptr) {
    std::vector<std::string> argv{ZT_REGDUMP_PROGRAM, hive};
    if (subKey) argv.push_back(subKey);
    return RunProgram(argv).output;
}

// Must stay above the expected dump, which splices it in: globals in one source file are
// initialized in order of definition.
const std::string kProgram = ZT_ENGINE_PROGRAM;

// The whole HKCR hive, parent keys included. Keys are separated by a blank line and "@" marks a
// key's default value. LocalServer32 must hold the path of the very program that was run.
const std::string kClassesAfterRegistration =
    "HKEY_CLASSES_ROOT\n"
    "\n"
    "HKEY_CLASSES_ROOT\\AppID\n"
    "\n"
    "HKEY_CLASSES_ROOT\\AppID\\ZPEJTranslationEngine.exe\n"
    "AppID = REG_SZ:{83B91994-736D-4f53-B460-D5D809E2FAE3}\n"
    "\n"
    "HKEY_CLASSES_ROOT\\AppID\\{83B91994-736D-4f53-B460-D5D809E2FAE3}\n"
    "@ = REG_SZ:ZPEJTranslationEngine\n"
    "\n"
    "HKEY_CLASSES_ROOT\\CLSID\n"
    "\n"
    "HKEY_CLASSES_ROOT\\CLSID\\{91680970-0E12-4347-A301-A067E21EB5F4}\n"
    "@ = REG_SZ:Zentrovia PRO E to J TranslationEngine Class\n"
    "AppID = REG_SZ:{83B91994-736D-4f53-B460-D5D809E2FAE3}\n"
    "\n"
    "HKEY_CLASSES_ROOT\\CLSID\\{91680970-0E12-4347-A301-A067E21EB5F4}\\LocalServer32\n"
    "@ = REG_SZ:" +
    kProgram +
    "\n"
    "\n"
    "HKEY_CLASSES_ROOT\\CLSID\\{91680970-0E12-4347-A301-A067E21EB5F4}\\ProgID\n"
    "@ = REG_SZ:ZPEJTranslationEngine.TranslationEngine.1\n"
    "\n"
    "HKEY_CLASSES_ROOT\\CLSID\\{91680970-0E12-4347-A301-A067E21EB5F4}\\VersionIndependentProgID\n"
    "@ = REG_SZ:ZPEJTranslationEngine.TranslationEngine\n"
    "\n"
    "HKEY_CLASSES_ROOT\\ZPEJTranslationEngine.TranslationEngine\n"
    "@ = REG_SZ:Zentrovia PRO E to J TranslationEngine Class\n"
    "\n"
    "HKEY_CLASSES_ROOT\\ZPEJTranslationEngine.TranslationEngine\\CLSID\n"
    "@ = REG_SZ:{91680970-0E12-4347-A301-A067E21EB5F4}\n"
    "\n"
    "HKEY_CLASSES_ROOT\\ZPEJTranslationEngine.TranslationEngine.1\n"
    "@ = REG_SZ:Zentrovia PRO E to J TranslationEngine Class\n"
    "\n"
    "HKEY_CLASSES_ROOT\\ZPEJTranslationEngine.TranslationEngine.1\\CLSID\n"
    "@ = REG_SZ:{91680970-0E12-4347-A301-A067E21EB5F4}\n";

// The key under Component is expected without values. TranslationEngine names the versioned
// ProgID, the same one HKCR maps to the class.
const std::string kProductAfterRegistration =
    "HKEY_LOCAL_MACHINE\\Software\\Zentrovia\\ZTPro\n"
    "\n"
    "HKEY_LOCAL_MACHINE\\Software\\Zentrovia\\ZTPro\\Component\n"
    "\n"
    "HKEY_LOCAL_MACHINE\\Software\\Zentrovia\\ZTPro\\Component\\"
    "ZPEJTranslationEngine.TranslationEngine\n"
    "\n"
    "HKEY_LOCAL_MACHINE\\Software\\Zentrovia\\ZTPro\\TranslationEngines\n"
    "\n"
    "HKEY_LOCAL_MACHINE\\Software\\Zentrovia\\ZTPro\\TranslationEngines\\"
    "Zentrovia PRO E to J Translation Engine 6.0\n"
    "SourceLanguage = REG_SZ:English\n"
    "TranslationLanguage = REG_SZ:Japanese\n"
    "TranslationEngine = REG_SZ:ZPEJTranslationEngine.TranslationEngine.1\n"
    "PreferencesEditor = REG_SZ:ZPEJOptionsEditor.OptionsEditor.1\n"
    "DictionaryBrowser = REG_SZ:ZPDictionaryBrowser.Application\n"
    "UDEditor = REG_SZ:ZPDictionaryBrowser.Application\n"
    "TMAEditor = REG_SZ:ZPEJTMAEditor.Application\n"
    "FuzzyEditor = REG_SZ:ZPEJFuzzyEditor.Application\n";

class EngineServerProgram : public ::testing::Test {
  protected:
    // A server run in this process ends as the program does, with the process's
    // class objects suspended; the tests after it register class objects of their own.
    void TearDown() override { CoResumeClassObjects(); }

    // GoogleTest builds a new fixture object for each test, so each gets its own environment,
    // destroyed after TearDown has run.
    EngineEnvironment environment;
};

// Work posted to the server's thread. Its message loop runs it; a task still
// queued when the loop has ended is dropped with the thread, and says so.
class LoopProbe final : public win32::ThreadTask {
  public:
    explicit LoopProbe(std::promise<bool> ran) : ran_(std::move(ran)) {}
    ~LoopProbe() override {
        // The flag guards against a second set_value, which would throw, and from a destructor
        // that ends the process.
        if (!answered_) ran_.set_value(false);
    }
    void Run() override {
        answered_ = true;
        ran_.set_value(true);
    }

  private:
    std::promise<bool> ran_;
    bool answered_ = false;
};

// Whether the server's message loop runs a task posted now. It enters the
// loop only once its class object is registered, and leaves it to end.
bool ServerLoopAnswers(DWORD serverThread) {
    std::promise<bool> ran;
    // Taken before the promise is moved into the task, since a moved-from promise has no shared
    // state.
    std::future<bool> answer = ran.get_future();
    win32::PostThreadTask(serverThread, std::make_unique<LoopProbe>(std::move(ran)));
    // False means either that the task was dropped unrun or that 30 seconds passed without an
    // answer. get() is reached only when the result is ready, so it does not block.
    return answer.wait_for(std::chrono::seconds(30)) == std::future_status::ready && answer.get();
}

}  // namespace

TEST_F(EngineServerProgram, RegistersExactlyItsEntriesAndUnregistersThem) {
    ASSERT_EQ(RunProgram({kProgram, "-RegServer"}).exitCode, 0);
    EXPECT_EQ(Dump("HKCR"), kClassesAfterRegistration);
    EXPECT_EQ(Dump("HKLM", "Software\\Zentrovia\\ZTPro"), kProductAfterRegistration);

    // Registering again replaces the entries: the same state, nothing doubled.
    ASSERT_EQ(RunProgram({kProgram, "/regserver"}).exitCode, 0);
    // The second run spelled the switch "/regserver": a slash and lower case must work like
    // "-RegServer".
    EXPECT_EQ(Dump("HKCR"), kClassesAfterRegistration);

    ASSERT_EQ(RunProgram({kProgram, "-UnregServer"}).exitCode, 0);
    // The engine's own keys go, while the shared parents AppID and CLSID stay behind, empty.
    EXPECT_EQ(Dump("HKCR"),
              "HKEY_CLASSES_ROOT\n\nHKEY_CLASSES_ROOT\\AppID\n\nHKEY_CLASSES_ROOT\\CLSID\n");
    EXPECT_EQ(Dump("HKLM", "Software\\Zentrovia\\ZTPro"),
              "HKEY_LOCAL_MACHINE\\Software\\Zentrovia\\ZTPro\n\n"
              "HKEY_LOCAL_MACHINE\\Software\\Zentrovia\\ZTPro\\Component\n\n"
              "HKEY_LOCAL_MACHINE\\Software\\Zentrovia\\ZTPro\\TranslationEngines\n");
}

TEST_F(EngineServerProgram, UnregistrationWinsAndLeavesOtherEnginesAlone) {
    ASSERT_EQ(RunProgram({kProgram, "-RegServer"}).exitCode, 0);
    // Another engine's entry beside ours.
    HKEY key = nullptr;
    // The key needs no values; its presence in the later dump is all that is checked.
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE,
                              "Software\\Zentrovia\\ZTPro\\TranslationEngines\\Other Engine", 0,
                              nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);

    // "-RegServer" comes first here, so the outcome shows that the order of the arguments does not
    // decide.
    ASSERT_EQ(RunProgram({kProgram, "-RegServer", "-UnregServer"}).exitCode, 0);
    EXPECT_EQ(Dump("HKLM", "Software\\Zentrovia\\ZTPro\\TranslationEngines"),
              "HKEY_LOCAL_MACHINE\\Software\\Zentrovia\\ZTPro\\TranslationEngines\n\n"
              "HKEY_LOCAL_MACHINE\\Software\\Zentrovia\\ZTPro\\TranslationEngines\\Other Engine\n");
}

TEST_F(EngineServerProgram, FilesNamedLikeSwitchesRegisterNothingAndAnIdleServerEnds) {
    // Each path contains the switch's name without being the switch. None begins with "-", so none
    // is refused as an unknown option either, and the program goes on to serve.
    const std::vector<std::string> arguments{"/tmp/RegServer", "./-RegServer", "/RegServer/x"};
    // Runs on this thread: no client comes within 20 ms, the timer posts WM_QUIT, and the idle end
    // counts as success.
    EXPECT_EQ(RunEngineServerProgram(arguments, std::chrono::milliseconds(20)), 0);
    EXPECT_EQ(Dump("HKCR"), "HKEY_CLASSES_ROOT\n");
}

TEST_F(EngineServerProgram, OptionsOtherThanItsSwitchesEndAtOnceAndRegisterNothing) {
    // Help and version give 0, an unknown option 2. "-RegServer2" must not match as a longer form
    // of "-RegServer", and in the mixed cases the valid "-RegServer" must have no effect.
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
    } cases[] = {
        {{"--help"}, 0},      {{"-RegServer", "--help"}, 0}, {{"--version"}, 0},
        {{"-RegServer2"}, 2}, {{"--frobnicate"}, 2},         {{"-RegServer", "-x"}, 2},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{kProgram};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        // The last argument is printed on failure to tell the cases apart.
        EXPECT_EQ(RunProgram(argv).exitCode, c.exitCode) << c.arguments.back();
    }
    // One dump covers all the cases, since a registration by any of them would still show here.
    EXPECT_EQ(Dump("HKCR"), "HKEY_CLASSES_ROOT\n");
}

TEST_F(EngineServerProgram, ServesUntilTheLastObjectAndLockAreReleased) {
    // Supplies the ProgID entry that CLSIDFromProgID looks up below.
    ASSERT_EQ(RegisterEngineServer(u"/opt/ztpro/bin/ZPEJTranslationEngine"), S_OK);
    std::promise<DWORD> serverThread;
    std::promise<int> exitCode;
    // The server blocks its thread until it ends, so it gets one of its own.
    std::thread server([&] {
        // The queue must exist before the id is handed out, because posting to a thread without
        // one fails.
        win32::EnsureMessageQueue();
        serverThread.set_value(GetCurrentThreadId());
        // COM passes "-Embedding" when it starts a local server, so it must lead to serving. The
        // 30 seconds keep the first-client timer from ending the run before the test connects.
        exitCode.set_value(RunEngineServerProgram({"-Embedding"}, std::chrono::seconds(30)));
    });
    const DWORD serverThreadId = serverThread.get_future().get();
    std::future<int> ended = exitCode.get_future();
    // An answer proves that the class object is registered, so the lookup below cannot come too
    // early.
    ASSERT_TRUE(ServerLoopAnswers(serverThreadId));

    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CLSID clsid = CLSID_NULL;
    ASSERT_EQ(CLSIDFromProgID(u"ZPEJTranslationEngine.TranslationEngine.1", &clsid), S_OK);
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(clsid, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                               factory.put_void()),
              S_OK);
    ComPtr<ITranslationEngine3> engine;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_ITranslationEngine3, engine.put_void()), S_OK);
    // From here two things hold the server, the object and this lock.
    ASSERT_EQ(factory->LockServer(TRUE), S_OK);
    // Releasing the last object while the lock is held leaves the server serving.
    engine.reset();
    EXPECT_TRUE(ServerLoopAnswers(serverThreadId));

    // Drops the count to zero, which suspends the class objects and posts WM_QUIT. The factory
    // pointer is still held, so the server must end in spite of it.
    ASSERT_EQ(factory->LockServer(FALSE), S_OK);
    // The bounded wait turns a server that does not end into a failed assertion instead of a hang
    // in get().
    ASSERT_EQ(ended.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(ended.get(), 0);
    server.join();
    // Once ending, the server takes no new clients.
    ComPtr<IUnknown> late;
    // The registry entries are still there, so the refusal does not come from a missing
    // registration.
    EXPECT_NE(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, late.put_void()),
              S_OK);
    // Released before CoUninitialize, while COM is still running on this thread.
    factory.reset();
    CoUninitialize();
}
